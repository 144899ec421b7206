#pragma once
// The desktop backend: a window through SDL2, hardware-accelerated drawing with
// a software fallback, sound effects through SDL2_mixer, the mouse as the single
// touch, addresses opened by xdg-open, the store file in the user's data folder.
// Pictures and text are decoded and rendered by the same raster code as the
// headless backend, so both show the same pixels.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/common/file_store.h"
#include "engine/backend/common/text_look.h"
#include "engine/backend/raster/image.h"
#include "engine/backend/raster/text.h"
#include "engine/backend/sdl/sdl_sound.h"
#include "engine/backend/sdl/url_opener.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlBackend final : public Backend {
  public:
    // Null, with `error` set to one line, when no window can be opened. Whether
    // a desktop session is there at all is the desktop program's question.
    static std::unique_ptr<SdlBackend> create(const std::string& title, int width, int height,
                                              std::string& error);
    ~SdlBackend() override;

    // The least size the window can be given, in window points. At 800 x 450
    // (16:9, as the 1136 x 640 design area nearly is) the design is drawn at
    // 0.7 of its size: the table's smallest texts (18 points: the options'
    // notes, the deals of the match) stand about 13 pixels high and the cards'
    // corners stay plain. At 400 x 300 they would be 6 pixels, unreadable.
    // 800 x 450 also leaves room on the smallest laptop screens (1280 x 720).
    static constexpr int kMinimumWidth = 800, kMinimumHeight = 450;
    // The window, for tests that work it as a window manager would.
    SDL_Window* window() const { return window_; }

    const char* name() const override { return "sdl"; }
    TextureId loadTexture(const std::string& path, int& width, int& height,
                          std::string& error) override;
    TextureId renderText(const TextStyle& style, const std::string& text, int& width, int& height,
                         std::string& error) override;
    void destroyTexture(TextureId texture) override;

    Size frameSize() const override;
    bool wantsFrames() const override { return true; }
    void beginFrame(Color4B clear) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;

    void playSound(const std::string& path, const SoundParams& params) override;
    bool pollEvent(InputEvent& event) override;
    void openUrl(const std::string& url) override;
    bool shareText(const std::string& text, std::string& error) override;
    void setTitle(const std::string& title) override;
    bool takeUrlFailure(std::string& error) override;
    bool readText(const std::string& path, std::string& text, std::string& error) override;
    bool readStore(std::string& bytes, std::string& error) override;
    bool writeStore(const std::string& bytes, std::string& error) override;
    void log(const std::string& line) override;
    double seconds() override;
    void idle(double seconds) override;
    void waitForInput(double seconds) override;

    // The pixels drawn so far in the current frame (call it before endFrame),
    // for tests and screenshots. False with `error` set when they cannot be read.
    bool readFrame(raster::Image& out, std::string& error);

  private:
    SdlBackend() = default;
    TextureId upload(const raster::Image& image, std::string& error);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<TextureId, SDL_Texture*> textures_;
    TextureId nextId_ = 1;
    raster::TextRenderer text_;
    std::unique_ptr<SdlSound> sound_;
    UrlOpener opener_;
    std::vector<std::string> urlFailures_;
    FileStore fileStore_;
    bool mouseDown_ = false;
};

}  // namespace engine
