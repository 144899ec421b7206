#include "engine/backend/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/backend/raster/file.h"

namespace engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 16;  // effects that may sound at the same time

// SDL's messages are one line already; this keeps it so whatever they hold.
std::string sdlError() {
    std::string e = SDL_GetError();
    std::replace(e.begin(), e.end(), '\n', ' ');
    return e.empty() ? "unknown error" : e;
}

// alsa-lib reports a machine without a sound card on standard error, in a dozen lines of its
// own; while the device opens they go nowhere, and the one line of open() says what matters.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

MixLevels mixLevels(float pan, float gain) {
    if (!std::isfinite(pan)) pan = 0;
    if (!std::isfinite(gain)) gain = 0;
    pan = std::clamp(pan, -1.0f, 1.0f);
    gain = std::clamp(gain, 0.0f, 1.0f);
    auto side = [](float f) { return static_cast<uint8_t>(std::lround(255 * std::min(1.0f, f))); };
    return {static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), side(1 - pan), side(1 + pan)};
}

SdlSound::SdlSound(Log log) : log_(std::move(log)) {}

SdlSound::~SdlSound() {
    if (state_ == State::Open) {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open() {
    if (state_ != State::Unopened) return state_ == State::Open;
    state_ = State::Failed;  // one attempt, one line
    bool opened = false;
    {
        QuietStderr quiet;
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = subsystem_ && Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (!opened) {
        log_("sound: no audio device (" + sdlError() + "); the game plays without sound");
        return false;
    }
    Mix_AllocateChannels(kChannels);
    state_ = State::Open;
    return true;
}

int SdlSound::play(const std::string& path, const SoundParams& params) {
    // params.pitch is not used: the game only ever plays at pitch 1.
    if (!open()) return -1;
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        // Opened here rather than by Mix_LoadWAV, whose message for a missing file names no cause.
        // A folder in place of the file would open and then fail to read: say which it is.
        const std::string problem = raster::fileProblem(path);
        SDL_RWops* file = problem.empty() ? SDL_RWFromFile(path.c_str(), "rb") : nullptr;
        Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
        if (!chunk)
            log_("sound: cannot play '" + path + "': " + (problem.empty() ? sdlError() : problem));
        it = chunks_.emplace(path, chunk).first;
    }
    if (!it->second) return -1;
    // Volume and panning go on the free channel before it starts, so no sample
    // sounds at the settings of the effect that used the channel before.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return -1;
    const MixLevels levels = mixLevels(params.pan, params.gain);
    Mix_Volume(channel, levels.volume);
    Mix_SetPanning(channel, levels.left, levels.right);  // 255/255 removes the effect
    return Mix_PlayChannel(channel, it->second, params.loop ? -1 : 0);
}

}  // namespace engine
