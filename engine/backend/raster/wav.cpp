/*
 * Builds a whole WAV file in memory, a 44-byte header and then the samples, with small lambdas
 * that append values lowest byte first by shifting, so the byte order does not depend on the
 * machine.
 */
#include "engine/backend/raster/wav.h"

namespace raster {

std::vector<std::uint8_t> encodeWavMono16(const std::vector<std::int16_t>& samples,
                                          std::uint32_t sampleRate) {
    constexpr std::uint32_t kHeaderBytes = 44;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kHeaderBytes + dataBytes);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // This size leaves out the RIFF tag and the size field itself, 8 bytes: three samples make 6
    // data bytes, so 36 + 6 = 42 is written.
    u32(kHeaderBytes - 8 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);  // the size of the PCM format block
    u16(1);   // PCM
    u16(1);   // mono
    u32(sampleRate);
    u32(sampleRate * 2);  // bytes per second
    u16(2);               // bytes per sample frame
    u16(16);              // bits per sample
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return bytes;
}

}  // namespace raster
