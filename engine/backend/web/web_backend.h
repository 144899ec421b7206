#pragma once
// The browser backend: the page's canvas drawn through WebGL, pictures decoded
// by the browser as the page fetches them (a picture still coming holds the
// game, with the page's loading screen), text drawn by the browser in the
// game's font (loaded as a web font), sound through Web Audio, the store in the
// page's local storage, the phone's vibrator and the browser's offer to install the game
// (web/install.js keeps it), pointer and touch events as the single touch, the back
// button and Escape as the back key, the page hidden and shown as background
// and foreground.
//
// The C++ side is thin: the page's script (library_velantra.js, linked into the
// program) does the work and keeps everything a lost WebGL context needs to be
// rebuilt, so a restored context draws the same frame again.
#include <memory>
#include <string>

#include "engine/backend/backend.h"

namespace engine {

class WebBackend final : public Backend {
  public:
    // Null, with `error` set to one line, when the page has no usable canvas.
    static std::unique_ptr<WebBackend> create(const std::string& title, std::string& error);
    ~WebBackend() override = default;

    const char* name() const override { return "web"; }
    TextureId loadTexture(const std::string& path, int& width, int& height,
                          std::string& error) override;
    TextureId renderText(const TextStyle& style, const std::string& text, int& width, int& height,
                         std::string& error) override;
    void destroyTexture(TextureId texture) override;
    PictureState pictureState(TextureId texture, std::string& error) override;
    void showWaiting(bool waiting) override;

    Size frameSize() const override;
    Insets safeInsets() const override;
    bool wantsFrames() const override { return true; }
    void beginFrame(Color4B clear) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;

    void playSound(const std::string& path, const SoundParams& params) override;
    bool pollEvent(InputEvent& event) override;
    void openUrl(const std::string& url) override;
    bool readText(const std::string& path, std::string& text, std::string& error) override;
    bool readStore(std::string& bytes, std::string& error) override;
    bool writeStore(const std::string& bytes, std::string& error) override;
    std::string storeWriteProblem() const override { return writeProblem_; }
    bool canVibrate() const override;
    void vibrate(const std::vector<int>& pattern) override;
    bool installOffered() override;
    void askToInstall() override;
    bool shareText(const std::string& text, std::string& error) override;
    int64_t utcSeconds() override;
    void log(const std::string& line) override;
    double seconds() override;
    void idle(double) override {}  // the browser paces the frames

  private:
    WebBackend() = default;

    std::string writeProblem_;
};

}  // namespace engine
