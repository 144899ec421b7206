#include "assets/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "assets/art.h"
#include "engine/backend/raster/wav.h"

namespace art {

namespace {

constexpr int kRate = 44100;

// RBJ band-pass with 0 dB peak gain.
class BandPass {
  public:
    BandPass(float centre, float q) {
        const float w0 = 2 * kPi * centre / kRate;
        const float alpha = std::sin(w0) / (2 * q);
        const float a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w0) / a0;
        a2_ = (1 - alpha) / a0;
    }
    float operator()(float x) {
        const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    float b0_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

void normalise(std::vector<float>& s, float peak) {
    float max = 0;
    for (float v : s)
        max = std::max(max, std::fabs(v));
    if (max > 0)
        for (float& v : s)
            v *= peak / max;
    // Short fades so neither end clicks.
    const int fade = std::min<int>(static_cast<int>(s.size()) / 4, kRate / 400);
    for (int i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / fade;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void writeWav(const std::string& dir, const std::string& name, const std::vector<float>& samples) {
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float v : samples)
        pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    const std::vector<uint8_t> bytes = raster::encodeWavMono16(pcm, kRate);
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    const bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f) std::fclose(f);
    if (!ok) {
        std::fprintf(stderr, "velantra-assets: %s: cannot write\n", path.string().c_str());
        std::exit(1);
    }
}

// A card flicked off the deck: a bright noise snap that dies away in a few tens of
// milliseconds, with a soft knock of the card landing under it.
std::vector<float> cardFlip() {
    const int n = static_cast<int>(0.12f * kRate);
    std::vector<float> s(static_cast<size_t>(n));
    Rng rng(0xF11Bu);
    BandPass snap(3200, 0.8f), air(7000, 1.2f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float attack = std::min(1.0f, t / 0.0015f);
        const float env = attack * std::exp(-t / 0.022f);
        const float noise = rng.uniform() * 2 - 1;
        const float knock = 0.35f * std::sin(2 * kPi * 170 * t) * std::exp(-t / 0.012f);
        s[i] = env * (snap(noise) * 1.0f + air(noise) * 0.4f) + knock * attack;
    }
    normalise(s, 0.8f);
    return s;
}

// A riffle: dozens of tiny clicks as the cards interleave, sparse at first, a rush in the
// middle, then tailing off, over a soft rustle and a final tap as the deck is squared.
std::vector<float> cardsShuffle() {
    const float duration = 1.2f;
    const int n = static_cast<int>(duration * kRate);
    std::vector<float> s(static_cast<size_t>(n), 0.0f);
    Rng rng(0x5AFF1Eu);
    auto density = [&](float t) {
        const float x = std::clamp(t / 1.05f, 0.0f, 1.0f);
        // sin(pi) comes out a hair below zero in float; pow() of that would be NaN.
        return std::pow(std::max(0.0f, std::sin(kPi * std::pow(x, 0.8f))), 1.5f);
    };
    // Click times by rejection sampling against the density.
    std::vector<float> clicks;
    while (clicks.size() < 95) {
        const float t = rng.range(0.01f, 1.06f);
        if (rng.uniform() < density(t)) clicks.push_back(t);
    }
    std::sort(clicks.begin(), clicks.end());
    for (float start : clicks) {
        BandPass tone(rng.range(1800, 5200), rng.range(0.7f, 1.6f));
        const float amp = rng.range(0.35f, 1.0f) * (0.5f + 0.5f * density(start));
        const float tau = rng.range(0.0008f, 0.0020f);
        const int first = static_cast<int>(start * kRate);
        const int length = static_cast<int>(tau * 7 * kRate);
        for (int i = 0; i < length && first + i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            s[first + i] += amp * std::exp(-t / tau) * tone(rng.uniform() * 2 - 1) * 2.5f;
        }
    }
    BandPass rustle(2500, 0.5f);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] += 0.12f * density(t) * rustle(rng.uniform() * 2 - 1);
    }
    BandPass tapTone(900, 0.9f);
    const int tap = static_cast<int>(1.11f * kRate);
    for (int i = 0; tap + i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[tap + i] += (0.5f * std::sin(2 * kPi * 140 * t) * std::exp(-t / 0.015f) +
                       0.6f * tapTone(rng.uniform() * 2 - 1) * std::exp(-t / 0.008f));
    }
    normalise(s, 0.85f);
    return s;
}

}  // namespace

void generateSounds(const std::string& outDir) {
    writeWav(outDir, "CardFlip.wav", cardFlip());
    writeWav(outDir, "CardsShuffle.wav", cardsShuffle());
}

}  // namespace art
