#pragma once
// Sound effects through SDL2_mixer: the device opened at 44100 Hz in stereo,
// every file loaded once and kept, each effect played on a free channel with its
// gain as the channel volume and its pan as the channel's panning. The game
// always plays at pitch 1; any other pitch is ignored.
//
// Nothing here stops the game: without an audio device it stays silent and says
// so in one line the first time, and a file that is missing or cannot be decoded
// is named in one line, once, and then skipped.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/backend/backend.h"

struct Mix_Chunk;

namespace engine {

// Channel settings for SDL2_mixer: volume 0..128 from the gain, left and right
// 0..255 from the pan (-1 left, 0 centre, 1 right; the far side fades linearly).
struct MixLevels {
    int volume = 128;
    uint8_t left = 255, right = 255;
    friend bool operator==(const MixLevels&, const MixLevels&) = default;
};
MixLevels mixLevels(float pan, float gain);

class SdlSound {
  public:
    using Log = std::function<void(const std::string&)>;
    explicit SdlSound(Log log);
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    // Opens the audio device on the first call; later calls only answer whether
    // it is open. The device's driver is SDL's choice (SDL_AUDIODRIVER steers it).
    bool open();
    // Plays the file once, or looped; returns the mixer channel, or -1 when
    // nothing plays (no device, a bad file, every channel busy).
    int play(const std::string& path, const SoundParams& params);

  private:
    enum class State { Unopened, Open, Failed };
    Log log_;
    State state_ = State::Unopened;
    bool subsystem_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: not loadable, said once
};

}  // namespace engine
