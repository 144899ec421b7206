#include "engine/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/backend/raster/image.h"

namespace engine {

// Sound effects: each file is converted once to the device's format; playing
// one adds a voice that the audio callback mixes until its samples run out.
struct SdlBackend::Mixer {
    struct Clip {
        std::vector<int16_t> samples;  // interleaved stereo
    };
    struct Voice {
        const Clip* clip;
        std::size_t position;
        float left, right;
        bool loop;
    };
    SDL_AudioDeviceID device = 0;
    std::unordered_map<std::string, std::unique_ptr<Clip>> clips;
    std::vector<Voice> voices;  // touched only with the device locked

    static void callback(void* self, Uint8* stream, int length) {
        auto* m = static_cast<Mixer*>(self);
        auto* out = reinterpret_cast<int16_t*>(stream);
        const std::size_t frames = static_cast<std::size_t>(length) / 4;
        std::fill(out, out + frames * 2, int16_t{0});
        for (Voice& v : m->voices) {
            for (std::size_t f = 0; f < frames; ++f) {
                if (v.position + 1 >= v.clip->samples.size()) {
                    if (!v.loop) break;
                    v.position = 0;
                }
                const float l = out[2 * f] + v.left * v.clip->samples[v.position];
                const float r = out[2 * f + 1] + v.right * v.clip->samples[v.position + 1];
                out[2 * f] = static_cast<int16_t>(std::clamp(l, -32768.0f, 32767.0f));
                out[2 * f + 1] = static_cast<int16_t>(std::clamp(r, -32768.0f, 32767.0f));
                v.position += 2;
            }
        }
        std::erase_if(m->voices, [](const Voice& v) {
            return !v.loop && v.position + 1 >= v.clip->samples.size();
        });
    }

    const Clip* load(const std::string& path, std::string& error) {
        auto it = clips.find(path);
        if (it != clips.end()) return it->second.get();
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
            error = "cannot play '" + path + "': " + SDL_GetError();
            clips.emplace(path, nullptr);
            return nullptr;
        }
        SDL_AudioCVT cvt;
        SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, 44100);
        std::vector<Uint8> work(static_cast<std::size_t>(length) *
                                static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::copy(buffer, buffer + length, work.begin());
        SDL_FreeWAV(buffer);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (cvt.needed) SDL_ConvertAudio(&cvt);
        const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
        auto clip = std::make_unique<Clip>();
        clip->samples.resize(bytes / 2);
        std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * 2);
        return clips.emplace(path, std::move(clip)).first->second.get();
    }
};

std::unique_ptr<SdlBackend> SdlBackend::create(const std::string& title, int width, int height,
                                               std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    b->renderer_ =
        SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    b->mixer_ = std::make_unique<Mixer>();
    // A machine without sound still plays: the effects are simply not heard.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Mixer::callback;
        want.userdata = b->mixer_.get();
        b->mixer_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (b->mixer_->device) SDL_PauseAudioDevice(b->mixer_->device, 0);
    }
    return b;
}

SdlBackend::~SdlBackend() {
    if (mixer_ && mixer_->device) SDL_CloseAudioDevice(mixer_->device);
    for (auto& [id, t] : textures_)
        SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

TextureId SdlBackend::upload(const raster::Image& image, std::string& error) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        error = std::string("cannot make a texture: ") + SDL_GetError();
        return 0;
    }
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
    width = img.width;
    height = img.height;
    return upload(img, error);
}

TextureId SdlBackend::renderText(const TextStyle& style, const std::string& text, int& width,
                                 int& height, std::string& error) {
    auto it = fonts_.find(style.fontPath);
    if (it == fonts_.end()) {
        auto f = std::make_unique<raster::Font>();
        if (!f->load(style.fontPath, &error)) f.reset();
        it = fonts_.emplace(style.fontPath, std::move(f)).first;
    }
    if (!it->second) return 0;
    auto rgba = [](Color4B c) { return raster::Rgba{c.r, c.g, c.b, c.a}; };
    raster::Image img = it->second->render(text, style.size, rgba(style.color), style.outlineWidth,
                                           rgba(style.outlineColor));
    if (img.empty()) return 0;
    width = img.width;
    height = img.height;
    return upload(img, error);
}

void SdlBackend::destroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

Size SdlBackend::frameSize() const {
    int w = 0, h = 0;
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
    SDL_SetTextureColorMod(t, q.tint.r, q.tint.g, q.tint.b);
    SDL_SetTextureAlphaMod(t, q.tint.a);
    SDL_SetTextureScaleMode(t, q.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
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

void SdlBackend::playSound(const std::string& path, const SoundParams& params) {
    if (!mixer_ || !mixer_->device) return;
    std::string error;
    const Mixer::Clip* clip = mixer_->load(path, error);
    if (!clip) {
        if (!error.empty()) log(error);
        return;
    }
    const float pan = std::clamp(params.pan, -1.0f, 1.0f);
    const float gain = std::clamp(params.gain, 0.0f, 1.0f);
    SDL_LockAudioDevice(mixer_->device);
    mixer_->voices.push_back(
        {clip, 0, gain * std::min(1.0f, 1 - pan), gain * std::min(1.0f, 1 + pan), params.loop});
    SDL_UnlockAudioDevice(mixer_->device);
}

bool SdlBackend::pollEvent(InputEvent& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Mouse positions are window points; the drawing surface may have more pixels.
        auto toPixels = [this](int x, int y) {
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
                if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                event = {InputKind::TouchEnded, toPixels(e.button.x, e.button.y), 0};
                return true;
            case SDL_KEYUP:
                event = {InputKind::KeyReleased, {}, static_cast<int>(e.key.keysym.sym)};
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
    if (SDL_OpenURL(url.c_str()) != 0) log("cannot open " + url + ": " + SDL_GetError());
}

bool SdlBackend::readStore(std::string& bytes, std::string& error) {
    return fileStore_.read(bytes, error);
}

bool SdlBackend::writeStore(const std::string& bytes, std::string& error) {
    return fileStore_.write(bytes, error);
}

void SdlBackend::log(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    if (line.empty() || line.back() != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
}

double SdlBackend::seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlBackend::idle(double secondsToWait) {
    if (secondsToWait > 0.0005) SDL_Delay(static_cast<Uint32>(secondsToWait * 1000));
}

}  // namespace engine
