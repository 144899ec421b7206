#pragma once
// The words of a Mersenne Twister (MT19937, 32 bits) seeded with one number,
// exactly as std::mt19937 gives them, made one at a time. A shuffle takes
// about 48 words; the standard engine seeds all 624 words of its state and
// twists them all before its first word, which costs more than the shuffle
// and the deal it starts. Here the state is seeded only as far as the next
// word needs, and each word twisted when it is asked for. Past the first
// twist's reach (227 words) the standard engine takes over.
#include <array>
#include <cstdint>
#include <optional>
#include <random>

namespace rules {

class TwisterWords {
  public:
    explicit TwisterWords(std::uint32_t seed) : seed_(seed) { state_[0] = seed; }

    std::uint32_t operator()() {
        if (next_ >= kLazyWords) return Standard();
        const int i = next_++;
        // The new word i reads the old words i, i + 1 and i + 397; the old word
        // i is read by nothing after it.
        Seed(i + kShift);
        const std::uint32_t y = (state_[i] & 0x80000000u) | (state_[i + 1] & 0x7fffffffu);
        std::uint32_t x = state_[i + kShift] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
        state_[i] = x;
        x ^= x >> 11;
        x ^= (x << 7) & 0x9d2c5680u;
        x ^= (x << 15) & 0xefc60000u;
        x ^= x >> 18;
        return x;
    }

  private:
    static constexpr int kWords = 624;
    static constexpr int kShift = 397;
    static constexpr int kLazyWords = kWords - kShift;

    void Seed(int upTo) {
        for (; seeded_ <= upTo; ++seeded_) {
            const std::uint32_t prev = state_[seeded_ - 1];
            state_[seeded_] =
                1812433253u * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(seeded_);
        }
    }
    std::uint32_t Standard() {
        if (!standard_) {
            standard_.emplace(seed_);
            standard_->discard(kLazyWords);
        }
        return static_cast<std::uint32_t>((*standard_)());
    }

    std::uint32_t seed_;
    std::array<std::uint32_t, kWords> state_;
    int seeded_ = 1;
    int next_ = 0;
    std::optional<std::mt19937> standard_;
};

}  // namespace rules
