#pragma once
// The one sound file format the game writes: RIFF/WAVE, 16-bit PCM, mono. The
// asset generator writes its sounds with it, and tests write small sounds too.
#include <cstdint>
#include <vector>

namespace raster {

// The whole file: the 44-byte header, then the samples in little-endian order.
std::vector<std::uint8_t> encodeWavMono16(const std::vector<std::int16_t>& samples,
                                          std::uint32_t sampleRate);

}  // namespace raster
