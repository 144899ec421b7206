#pragma once
// Everything a platform must provide to the engine, and nothing more.
//
// The engine core never touches a platform: it decodes no file, opens no window
// and reads no clock. A backend implements this one interface; the headless
// backend (tests, tools, screenshots) and the desktop window each do, and one
// factory picks the backend when the program starts.
//
// Coordinates handed to a backend are frame pixels: origin at the top left of
// the drawing surface, y growing downwards. The core converts from design space.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/drawing.h"
#include "engine/geometry.h"
#include "engine/keys.h"

namespace engine {

// Whether a picture's pixels are at hand (Backend::pictureState).
enum class PictureState { Here, Coming, Failed };

struct SoundParams {
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
};

// Exposed: the window's picture was lost or resized and must be drawn again.
enum class InputKind {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCancelled,
    KeyReleased,
    Hidden,
    Shown,
    Exposed,
    Quit
};

struct InputEvent {
    InputKind kind = InputKind::Quit;
    Vec2 point;   // frame pixels, for touches
    int key = 0;  // for key releases: one of engine::key, or a printable character
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    // Pictures. Returns 0 and fills `error` with one line when the file cannot be
    // decoded; otherwise the texture and its size in texels.
    virtual TextureId loadTexture(const std::string& path, int& width, int& height,
                                  std::string& error) = 0;
    // A platform that fetches the game's files while it runs (a browser on a slow
    // network) may hand out a picture before its pixels have come: it has its
    // size, and is `Coming` until they are here; `Failed`, with `error` set to
    // one line, when they never will be. The director does not let the game go
    // on with a picture it draws still coming.
    virtual PictureState pictureState(TextureId texture, std::string& error) {
        (void)texture;
        (void)error;
        return PictureState::Here;
    }
    // The game holds because a frame needs pictures still coming (`waiting`), or
    // goes on again now that they are here: meanwhile the platform shows that
    // the game is loading. Said between beginFrame and endFrame of the frame
    // that found them missing, or the first one drawn whole.
    virtual void showWaiting(bool waiting) { (void)waiting; }
    // One or more lines of text rendered into a new texture; 0 if the font is unusable.
    virtual TextureId renderText(const TextStyle& style, const std::string& text, int& width,
                                 int& height, std::string& error) = 0;
    virtual void destroyTexture(TextureId texture) = 0;

    // Frames.
    virtual Size frameSize() const = 0;
    // The strips of the frame a notch or rounded corners hide (frame pixels).
    virtual Insets safeInsets() const { return {}; }
    // Whether the frame step should draw at all (a headless run draws only on demand).
    virtual bool wantsFrames() const = 0;
    virtual void beginFrame(Color4B clear) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void endFrame() = 0;

    virtual void playSound(const std::string& path, const SoundParams& params) = 0;
    // Next pending input event, if any.
    virtual bool pollEvent(InputEvent& event) = 0;
    virtual void openUrl(const std::string& url) = 0;
    // The window's title, where the platform shows one.
    virtual void setTitle(const std::string& /*title*/) {}
    // Whether an address handed to openUrl could not be opened after all (no
    // browser, say): true once per failure, with `error` set to one line. The
    // platform may learn of it a while after openUrl returned.
    virtual bool takeUrlFailure(std::string& error) {
        (void)error;
        return false;
    }

    // The whole of one of the game's own text files (the rules text), by its resolved path.
    // False, with `error` set to a few words, when it cannot be had. The browser has no file
    // system: its page fetched the text with the pictures.
    virtual bool readText(const std::string& path, std::string& text, std::string& error) = 0;

    // The key-value store's bytes. `read` returns false with `error` empty when
    // nothing was ever stored, false with `error` set when the store is unreadable.
    // `write` replaces the stored bytes atomically: old or new content, never a mix.
    virtual bool readStore(std::string& bytes, std::string& error) = 0;
    virtual bool writeStore(const std::string& bytes, std::string& error) = 0;
    // Why the last writeStore failed, in the few words the player is shown ("the browser's
    // storage is full").
    virtual std::string storeWriteProblem() const { return "the settings file cannot be written"; }

    // A line about a real problem the player may need to know of (a picture that
    // failed to load, no display, no audio device); no trailing newline needed.
    virtual void log(const std::string& line) = 0;
    // A line of the debug log (the computer's discard, a touch that moved), for a
    // developer: shown only when asked for (`shown`). A backend may keep it anyway.
    virtual void debugLog(const std::string& line, bool shown) {
        if (shown) log(line);
    }

    // A phone's feel: a short vibration, where the device has one (a phone's browser; the
    // desktop has none). `pattern` holds milliseconds, on and off in turn, starting with on.
    virtual bool canVibrate() const { return false; }
    virtual void vibrate(const std::vector<int>& pattern) { (void)pattern; }

    // Installing the game as an app of its own: whether the platform offers it now (a
    // browser that would put the game on the home screen), and asking it to.
    virtual bool installOffered() { return false; }
    virtual void askToInstall() {}

    // The calendar's clock: seconds since 1 Jan 1970, UTC, as the platform's
    // wall clock reads it now (the deal of the day is dealt from its date). Only
    // the day's date is read from it, never a duration: time in the game comes
    // from the frame loop. In the browser the C library's clock is the page's
    // JavaScript Date.
    virtual int64_t utcSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    // Hands a short text to the player to pass on: the clipboard on a desktop,
    // a phone's share sheet where the browser has one. False, with `error` set
    // to a few words, when the platform could not take it.
    virtual bool shareText(const std::string& text, std::string& error) {
        (void)text;
        error = "this platform cannot share a text";
        return false;
    }

    // The clock of the frame loop, in seconds, and a pause until the next frame
    // is due. Only the loop that drives the director reads them; the game never does.
    virtual double seconds() = 0;
    virtual void idle(double seconds) = 0;
    // A pause of at most `seconds` that ends as soon as input is pending (a
    // touch, a key, the window exposed): the loop waits so while nothing moves.
    virtual void waitForInput(double seconds) { idle(seconds); }
};

}  // namespace engine
