#pragma once

#include <string>

namespace art {

// CardFlip.wav and CardsShuffle.wav: 16-bit mono PCM at 44100 Hz, from a fixed seed.
void generateSounds(const std::string& outDir);

}  // namespace art
