/*
 * Checks sound output without a loudspeaker by choosing SDL's "dummy" audio driver through the
 * environment before a device is opened. The first test covers the arithmetic of mixLevels alone;
 * the fixture then writes a playable WAV file and several bad paths for SdlSound to play. Results
 * are read from the value play returns, from the lines collected by the log callback and from
 * SDL_mixer's own channel state. ScopedEnv and the log are declared before SdlSound, so both
 * outlive it.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/backend/raster/wav.h"
#include "engine/backend/sdl/sdl_sound.h"
#include "tests/sdl/test_env.h"

namespace fs = std::filesystem;
using engine::MixLevels;
using engine::mixLevels;
using engine::SdlSound;
using engine::SoundParams;

namespace {

TEST(SdlSound, GainAndPanBecomeChannelVolumeAndSides) {
    // NaN compares false with every number, so it can slip through a plain range check, and
    // converting it to an integer is undefined. It needs handling of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float pan, gain;
        MixLevels want;
    };
    // Volume runs to 128 and each side to 255. For pan 0.5 the left side is 255 * (1 - 0.5) =
    // 127.5, rounded to 128, while the right stays full. For gain 0.25 the volume is 128 * 0.25 =
    // 32, whatever the pan.
    const Case cases[] = {
        {0, 1, {128, 255, 255}},         // centre, full: no panning effect at all
        {-1, 1, {128, 255, 0}},          // hard left
        {1, 1, {128, 0, 255}},           // hard right
        {0.5f, 1, {128, 128, 255}},      // the far side fades linearly
        {-0.5f, 0.25f, {32, 255, 128}},  // a quarter of the volume, half to the left
        {0, 0, {0, 255, 255}},           // silent
        {3, 2, {128, 0, 255}},           // out of range: clamped
        {-2, -1, {0, 255, 0}},           // likewise
        {nan, nan, {0, 255, 255}},       // nonsense plays nothing, centred
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pan) + " / " + std::to_string(c.gain));
        const MixLevels got = mixLevels(c.pan, c.gain);
        EXPECT_EQ(got.volume, c.want.volume);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.right, c.want.right);
    }
}

// 50 ms of a quiet tone, 16-bit mono PCM at 44100 Hz.
void writeWav(const fs::path& path) {
    std::vector<int16_t> samples(2205);
    // 0.06 radians per sample is about 421 Hz at 44100 samples a second. The peak of 3000 stays
    // well inside the 16-bit range, so the cast cannot overflow.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(3000 * std::sin(static_cast<double>(i) * 0.06));
    const std::vector<uint8_t> bytes = raster::encodeWavMono16(samples, 44100);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

class SoundFiles : public ::testing::Test {
  protected:
    // Prepares one path of each kind: a playable file, a damaged one, a folder with a sound's
    // name, and missing_, which is not created.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velantra_sound_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        good_ = (dir_ / "good.wav").string();
        broken_ = (dir_ / "broken.wav").string();
        missing_ = (dir_ / "missing.wav").string();
        folder_ = (dir_ / "folder.wav").string();
        fs::create_directories(folder_);
        writeWav(good_);
        const char junk[] = "RIFF\x24\0\0\0WAVEfmt junk that is no sound";
        // The junk contains NUL bytes, so its length comes from sizeof, less the closing NUL; as a
        // C string it would end after 5 bytes.
        std::ofstream(broken_, std::ios::binary).write(junk, sizeof junk - 1);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string good_, broken_, missing_, folder_;
};

TEST_F(SoundFiles, ProblemsAreOneLineEachAndNeverStopThePlay) {
    enum File { Good, Broken, Missing, Folder };
    struct Case {
        const char* what;
        const char* driver;  // SDL_AUDIODRIVER
        bool device;
        std::vector<File> plays;
        std::vector<bool> heard;         // per play: a channel was started
        std::vector<std::string> lines;  // the log, each line found by its part
    };
    // In the first case nine plays give three lines: a bad path is reported at its first failure
    // and then stays quiet, and later good files still play. In the second the absent device is
    // the one thing reported, even for the missing and broken files.
    const std::vector<Case> cases = {
        {"a device: bad files named once each, good ones play",
         "dummy",
         true,
         {Good, Missing, Missing, Broken, Good, Broken, Missing, Folder, Folder},
         {true, false, false, false, true, false, false, false, false},
         {"cannot play '" + missing_ + "'", "cannot play '" + broken_ + "'",
          "cannot play '" + folder_ + "': a folder, not a file"}},
        {"no device: one line, however much is played",
         "velantra-no-such-driver",
         false,
         {Good, Good, Missing, Broken},
         {false, false, false, false},
         {"sound: no audio device"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv env;
        env.set("SDL_AUDIODRIVER", c.driver);
        std::vector<std::string> log;
        {
            // The callback keeps a reference to log. The inner block destroys SdlSound before the
            // lines are counted, so anything said during shutdown counts too, and the next case
            // opens its own driver.
            SdlSound sound([&log](const std::string& line) { log.push_back(line); });
            EXPECT_EQ(sound.open(), c.device);
            EXPECT_EQ(sound.open(), c.device) << "asked again, the same answer";
            for (size_t i = 0; i < c.plays.size(); ++i) {
                const std::string& path = c.plays[i] == Good     ? good_
                                          : c.plays[i] == Broken ? broken_
                                          : c.plays[i] == Folder ? folder_
                                                                 : missing_;
                // Channel 0 is a valid answer, so success is tested as not negative.
                EXPECT_EQ(sound.play(path, SoundParams{}) >= 0, c.heard[i]) << "play " << i;
            }
        }
        // Fatal, because the loop below uses one index for both vectors.
        ASSERT_EQ(log.size(), c.lines.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_NE(log[i].find(c.lines[i]), std::string::npos) << log[i];
            EXPECT_EQ(log[i].find('\n'), std::string::npos) << log[i];
        }
    }
}

TEST_F(SoundFiles, EachEffectGetsItsOwnChannelAtItsGain) {
    ScopedEnv env;
    env.set("SDL_AUDIODRIVER", "dummy");
    std::vector<std::string> log;
    SdlSound sound([&log](const std::string& line) { log.push_back(line); });
    ASSERT_TRUE(sound.open());
    struct Case {
        float gain;
        bool loop;
        int volume;
    };
    std::vector<int> channels;
    // The first two effects loop, so they are still sounding when later ones start and their
    // channels must not be reused. The expected volumes are 128 * gain; the pan of -0.5 leaves
    // them alone.
    for (const Case& c : {Case{1, true, 128}, Case{0.5f, true, 64}, Case{0.25f, false, 32}}) {
        SoundParams params;
        params.gain = c.gain;
        params.loop = c.loop;
        params.pan = -0.5f;
        params.pitch = 2;  // ignored: the game only plays at pitch 1
        const int channel = sound.play(good_, params);
        ASSERT_GE(channel, 0);
        for (int other : channels)
            EXPECT_NE(channel, other) << "a sounding channel was taken";
        // A volume of -1 asks SDL_mixer for the current value without changing it.
        EXPECT_EQ(Mix_Volume(channel, -1), c.volume);
        channels.push_back(channel);
    }
    // Looped effects sound until they are halted.
    EXPECT_TRUE(Mix_Playing(channels[0]));
    // The third channel is not asked: its 50 ms tone is not looped and may have ended by now.
    EXPECT_TRUE(Mix_Playing(channels[1]));
    EXPECT_TRUE(log.empty());
}

}  // namespace
