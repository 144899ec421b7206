#pragma once
// The engine of one program run: the backend beneath it, the director with its
// view, the texture cache and the key-value store, and the folder the named
// files (pictures, sounds, the font) are read from.
//
// Exactly one engine exists at a time; `Engine::current()` finds it. All nodes
// must be released before their engine ends (a test fixture or the application
// owns both, the engine outermost).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/store.h"
#include "engine/texture.h"

namespace engine {

bool debugLogShown();

// The platform beneath (engine/backend/backend.h). Only the core and the
// backends see its interface; the game asks the engine.
class Backend;

class Engine {
  public:
    Engine(std::unique_ptr<Backend> backend, std::string resourceRoot);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current() { return current_; }
    // Counts engines ever made, so that a picture knows whether its engine still lives.
    static unsigned generation() { return generation_; }

    Backend& backend() { return *backend_; }
    Director& director() { return director_; }
    TextureCache& textures() { return textures_; }
    Store& store() { return store_; }

    const std::string& resourceRoot() const { return root_; }
    // A file name of the game, relative to the resource folder.
    std::string resolvePath(const std::string& fileName) const;
    // The whole of a text file of the game (a name relative to the resource folder); false,
    // with `error` set to a few words, when it cannot be had.
    bool readText(const std::string& fileName, std::string& text, std::string& error);
    void log(const std::string& line);
    void debugLog(const std::string& line);
    void openUrl(const std::string& url);
    bool takeUrlFailure(std::string& error);
    // A short vibration where the device has one (`pattern`: milliseconds, on and off in turn).
    bool canVibrate() const;
    void vibrate(const std::vector<int>& pattern);
    // Whether the platform offers to install the game as an app of its own now, and asking it to.
    bool installOffered();
    void askToInstall();
    // The platform's wall clock (seconds since 1970, UTC), for the calendar only.
    int64_t utcSeconds();
    // A text handed to the clipboard or the share sheet; false, with `error`, when it was not.
    bool shareText(const std::string& text, std::string& error);

  private:
    std::unique_ptr<Backend> backend_;
    std::string root_;
    Director director_;
    TextureCache textures_;
    Store store_;
    static inline Engine* current_ = nullptr;
    static inline unsigned generation_ = 0;
};

// A real problem, one line, through the running engine (standard output when there is none).
void log(const std::string& line);

// The debug log: diagnostics for a developer, never shown to the player unless asked for,
// by the game's --debug (setDebugLogShown) or by the environment variable VELANTRA_DEBUG set
// to anything but "" or "0".
void debugLog(const std::string& line);
bool debugLogShown();
void setDebugLogShown(bool shown);

}  // namespace engine
