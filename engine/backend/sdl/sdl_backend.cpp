#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/backend/raster/file.h"

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The leak checker looks for pointers to memory in the libraries still loaded
// at exit. SDL unloads the GL driver when it quits, and the memory the driver
// keeps for the whole process then looks leaked, with no library left to name
// in a suppression. Worse, a library with thread-local storage unloaded before
// the check (the sound's, after a deal has played) leaves a stale entry in the
// main thread's TLS table that the checker's tracer reads and crashes on
// ("Tracer caught signal 11"), failing about one exit in three. So the
// sanitizer build keeps every library loaded until the process ends: once the
// window is open, once the sound is, and again before either is closed.
void keepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}
#else
void keepLibrariesLoaded() {}
#endif

// SDL's key numbers stop here: above the backend a key is one of engine::key.
int engineKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return key::Enter;
        case SDLK_SPACE:
            return key::Space;
        case SDLK_LEFT:
            return key::Left;
        case SDLK_RIGHT:
            return key::Right;
        case SDLK_UP:
            return key::Up;
        case SDLK_DOWN:
            return key::Down;
        case SDLK_PAGEUP:
            return key::PageUp;
        case SDLK_PAGEDOWN:
            return key::PageDown;
        case SDLK_HOME:
            return key::Home;
        case SDLK_END:
            return key::End;
        default:
            break;
    }
    // Printable keys are their own lower-case ASCII codes in SDL too.
    if (sym > ' ' && sym < 127) return static_cast<int>(sym);
    // Function keys and the like land here: SDL sets a high bit in their codes, which puts them
    // far above 126. Tab and Backspace fall below the space, and Delete is 127 itself.
    return key::Unknown;
}

// When no window system answers (a DISPLAY that points nowhere, an X server
// that has gone), SDL falls back on a driver that draws nowhere, and the game
// would play on where nobody can see it. Such a driver is only right when the
// player names it in SDL_VIDEODRIVER.
bool drawsNowhereUnasked(const char* driver) {
    if (!driver) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The variable may hold a list of drivers separated by commas, so the name is searched for
    // inside it: "x11,dummy" counts as asking for dummy.
    return !asked || std::string(asked).find(name) == std::string::npos;
}

// An empty DISPLAY is treated like an unset one, so a display is quoted only when there is a name
// to quote.
std::string unansweredDisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
        return std::string("cannot start the display: the display '") + display +
               "' does not answer";
    return "cannot start the display: no window system answers";
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const std::string& title, int width, int height,
                                               std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    if (drawsNowhereUnasked(SDL_GetCurrentVideoDriver())) {
        error = unansweredDisplay();
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Below this the table cannot be read; a window opened smaller (a test's)
    // keeps its own size as the least.
    SDL_SetWindowMinimumSize(b->window_, std::min(width, kMinimumWidth),
                             std::min(height, kMinimumHeight));
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    b->renderer_ =
        SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    keepLibrariesLoaded();
    // A machine without sound still plays: the effects are simply not heard.
    SdlBackend* self = b.get();
    b->sound_ = std::make_unique<SdlSound>([self](const std::string& line) { self->log(line); });
    b->sound_->open();
    keepLibrariesLoaded();
    if (!b->fileStore_.folderProblem().empty())
        b->log("settings: " + b->fileStore_.folderProblem());
    return b;
}

SdlBackend::~SdlBackend() {
    keepLibrariesLoaded();
    sound_.reset();  // before SDL_Quit ends the audio subsystem beneath it
    for (auto& [id, t] : textures_)
        SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

TextureId SdlBackend::upload(const raster::Image& image, std::string& error) {
    // RGBA32 names the byte order in memory, red first on every machine, which is how the image's
    // pixels are handed over below. Zero means failure and is never a real id, since nextId_
    // starts at 1.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        error = std::string("cannot make a texture: ") + SDL_GetError();
        return 0;
    }
    // The last argument is the length of a row in bytes: an image 100 pixels wide has rows of 400.
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const TextureId id = nextId_++;
    textures_.emplace(id, t);
    return id;
}

TextureId SdlBackend::loadTexture(const std::string& path, int& width, int& height,
                                  std::string& error) {
    raster::Image img;
    if (!raster::loadImage(path, img, &error)) return 0;
    // The size is written once the picture is decoded, so it can be set even when the upload then
    // fails and the result is 0.
    width = img.width;
    height = img.height;
    return upload(img, error);
}

TextureId SdlBackend::renderText(const TextStyle& style, const std::string& text, int& width,
                                 int& height, std::string& error) {
    raster::Image img = text_.render(style.fontPath, text, lookOf(style), error);
    // Zero covers both a missing font and a text with nothing to draw. A font already known to be
    // missing leaves error untouched, so a caller cannot count on a message with every zero.
    if (img.empty()) return 0;
    width = img.width;
    height = img.height;
    return upload(img, error);
}

void SdlBackend::destroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    // Unknown ids are ignored, so destroying the same texture twice does nothing the second time,
    // and a quad that still names it is skipped.
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

Size SdlBackend::frameSize() const {
    int w = 0, h = 0;
    // The size is in pixels of the drawing surface, not window points: on a high-density screen a
    // window of 800 points may give 1600.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlBackend::beginFrame(Color4B clear) {
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlBackend::drawQuad(const Quad& q) {
    auto it = textures_.find(q.texture);
    if (it == textures_.end()) return;
    SDL_Texture* t = it->second;
    // Tint, alpha and filter are kept by SDL on the texture, not on the draw, so all three are set
    // every time; otherwise a quad would inherit them from the last one that used the same
    // texture.
    SDL_SetTextureColorMod(t, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(t, q.tint.a);
    SDL_SetTextureScaleMode(t, q.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // SDL takes the source in whole pixels, so 31.6 becomes 32. The destination keeps its
    // fractions, which lets slow movement stay smooth.
    const SDL_Rect src{static_cast<int>(std::lround(q.source.minX())),
                       static_cast<int>(std::lround(q.source.minY())),
                       static_cast<int>(std::lround(q.source.size.width)),
                       static_cast<int>(std::lround(q.source.size.height))};
    const SDL_FRect dst{q.dest.minX(), q.dest.minY(), q.dest.size.width, q.dest.size.height};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlBackend::endFrame() {
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::readFrame(raster::Image& out, std::string& error) {
    const Size size = frameSize();
    raster::Image img(static_cast<int>(size.width), static_cast<int>(size.height));
    // The pixels go into a local image first, so out is left as it was when reading fails. The
    // rows are packed, four bytes to a pixel.
    if (img.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                            img.pixels.data(), img.width * 4) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    out = std::move(img);
    return true;
}

void SdlBackend::playSound(const std::string& path, const SoundParams& params) {
    if (sound_) sound_->play(path, params);
}

bool SdlBackend::pollEvent(InputEvent& event) {
    if (opener_.running()) opener_.reap();  // failures stay for takeUrlFailure
    SDL_Event e;
    // Events the engine has no use for break out of the switch and the loop takes the next one, so
    // false means the queue is empty, not that one event was skipped.
    while (SDL_PollEvent(&e)) {
        // Mouse positions are window points; the drawing surface may have more pixels.
        auto toPixels = [this](int x, int y) {
            // With a window 800 points wide and a surface of 1600 pixels, x = 100 becomes 100 *
            // 1600 / 800 = 200. The lower bound of 1 keeps a window of zero size from causing a
            // division by zero.
            int ww = 1, wh = 1;
            SDL_GetWindowSize(window_, &ww, &wh);
            const Size f = frameSize();
            return Vec2(static_cast<float>(x) * f.width / static_cast<float>(std::max(1, ww)),
                        static_cast<float>(y) * f.height / static_cast<float>(std::max(1, wh)));
        };
        switch (e.type) {
            case SDL_QUIT:
                event = {InputKind::Quit, {}, 0};
                return true;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                event = {InputKind::TouchBegan, toPixels(e.button.x, e.button.y), 0};
                return true;
            case SDL_MOUSEMOTION:
                if (!mouseDown_) break;
                event = {InputKind::TouchMoved, toPixels(e.motion.x, e.motion.y), 0};
                return true;
            case SDL_MOUSEBUTTONUP:
                // A release counts only if a press was reported before it, so after a cancelled
                // touch the late button-up is dropped.
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                event = {InputKind::TouchEnded, toPixels(e.button.x, e.button.y), 0};
                return true;
            case SDL_KEYUP:
                event = {InputKind::KeyReleased, {}, engineKey(e.key.keysym.sym)};
                return true;
            case SDL_MOUSEWHEEL:
                if (e.wheel.y == 0) break;
                // A wheel step becomes a key release, one per event however large the step. A
                // flipped wheel reports the opposite sign: y = -1 is turned into 1 and gives
                // WheelUp.
                event = {InputKind::KeyReleased,
                         {},
                         (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) > 0
                             ? key::WheelUp
                             : key::WheelDown};
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    event = {InputKind::Hidden, {}, 0};
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    event = {InputKind::Shown, {}, 0};
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    event = {InputKind::Exposed, {}, 0};
                    return true;
                }
                // The button may be released over another window, so a touch in progress is
                // cancelled here. Clearing mouseDown_ also silences later motion until the next
                // press.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    mouseDown_ = false;
                    event = {InputKind::TouchCancelled, {}, 0};
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

void SdlBackend::openUrl(const std::string& url) {
    std::string error;
    if (opener_.open(url, error)) return;
    // This failure is logged now and queued for takeUrlFailure, which therefore logs only those
    // that come from the opener.
    log(error);
    urlFailures_.push_back(error);
}

// The desktop's clipboard; the window must be open for it (SDL's video is up).
bool SdlBackend::shareText(const std::string& text, std::string& error) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = std::string("the clipboard cannot be reached (") + SDL_GetError() + ")";
    return false;
}

// A failure found at the start is reported first; one the opener ended with, when it has ended.
bool SdlBackend::takeUrlFailure(std::string& error) {
    if (urlFailures_.empty()) {
        if (!opener_.takeFailure(error)) return false;
        log(error);
        return true;
    }
    error = urlFailures_.front();
    urlFailures_.erase(urlFailures_.begin());
    return true;
}

bool SdlBackend::readText(const std::string& path, std::string& text, std::string& error) {
    return raster::readWholeText(path, text, error, raster::kMaxTextBytes);
}

bool SdlBackend::readStore(std::string& bytes, std::string& error) {
    return fileStore_.read(bytes, error);
}

bool SdlBackend::writeStore(const std::string& bytes, std::string& error) {
    return fileStore_.write(bytes, error);
}

// The terminal's error stream: what the player may need to know of, apart from any output.
void SdlBackend::log(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    if (line.empty() || line.back() != '\n') std::fputc('\n', stderr);
}

double SdlBackend::seconds() {
    // The counter starts at an arbitrary point, so only the difference between two calls means
    // anything.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::idle(double secondsToWait) {
    // Fractions of a millisecond are dropped: 0.0169 seconds sleeps for 16 ms. The test also keeps
    // negative waits away from the unsigned conversion.
    if (secondsToWait > 0.0005) SDL_Delay(static_cast<Uint32>(secondsToWait * 1000));
}

// The event stays queued for pollEvent; SDL sleeps on the display's connection
// meanwhile, so a resting window wakes for nothing but input and the timeout.
void SdlBackend::waitForInput(double secondsToWait) {
    if (secondsToWait > 0.0005)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(secondsToWait * 1000));
}

void SdlBackend::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace engine
