#include "rules/meld_packing.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace rules {

void MeldPacking::Start(std::span<const int32_t> values) {
    if (values.size() > values_.size()) throw std::length_error("MeldPacking: more than 64 cards");
    std::copy(values.begin(), values.end(), values_.begin());
    hand_ = values.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << values.size()) - 1;
    points_ = ValueOf(hand_);
    masks_.clear();
    meldValues_.clear();
}

void MeldPacking::AddCandidate(std::uint64_t positions) {
    positions &= hand_;
    // A meld holds three cards or more, so no set of them outgrows chosen_.
    if (std::popcount(positions) < 3)
        throw std::invalid_argument("MeldPacking: a meld holds three cards or more");
    masks_.push_back(positions);
    meldValues_.push_back(ValueOf(positions));
}

int32_t MeldPacking::ValueOf(std::uint64_t positions) const {
    int32_t sum = 0;
    for (positions &= hand_; positions; positions &= positions - 1)
        sum += values_[static_cast<std::size_t>(std::countr_zero(positions))];
    return sum;
}

int32_t MeldPacking::DeadwoodAfterLayDown(std::uint64_t melded) const {
    const std::uint64_t left = hand_ & ~melded;
    if (!left) return 0;
    const auto highest = static_cast<std::size_t>(63 - std::countl_zero(left));
    return ValueOf(left) - values_[highest];
}

void MeldPacking::Search(int32_t deadwoodToBeat, bool closing, int32_t layDownToBeat,
                         int32_t deadwoodToTie) {
    const std::size_t count = masks_.size();
    coverFrom_.assign(count + 1, 0);
    for (std::size_t c = count; c-- > 0;)
        coverFrom_[c] = coverFrom_[c + 1] | masks_[c];
    closing_ = closing;
    foundLess_ = false;
    leastDeadwood_ = deadwoodToBeat;
    leastCount_ = 0;
    foundClosing_ = false;
    closingLayDown_ = layDownToBeat;
    // One more than the tie limit, so that "strictly less" below admits the tie.
    closingDeadwood_ = deadwoodToTie + 1;
    closingMelded_ = 0;
    Visit(0, 0, 0, 0);
}

void MeldPacking::Visit(std::size_t next, std::uint64_t used, int32_t meldedValue,
                        std::size_t depth) {
    const int32_t deadwood = points_ - meldedValue;
    if (deadwood < leastDeadwood_) {
        leastDeadwood_ = deadwood;
        foundLess_ = true;
        std::copy(chosen_.begin(), chosen_.begin() + static_cast<std::ptrdiff_t>(depth),
                  leastSet_.begin());
        leastCount_ = depth;
    }
    if (closing_) {
        const std::uint64_t left = hand_ & ~used;
        const int32_t layDown =
            left ? deadwood - values_[static_cast<std::size_t>(63 - std::countl_zero(left))] : 0;
        if (layDown < closingLayDown_ ||
            (layDown == closingLayDown_ && deadwood < closingDeadwood_)) {
            closingLayDown_ = layDown;
            closingDeadwood_ = deadwood;
            closingMelded_ = used;
            foundClosing_ = true;
        }
    }
    for (std::size_t c = next; c < masks_.size(); ++c) {
        if (masks_[c] & used) continue;
        // Whatever is chosen from c on, these cards stay deadwood. The bound only
        // grows with c and the records only fall, so nothing later can pass either.
        const int32_t bound = ValueOf(hand_ & ~used & ~coverFrom_[c]);
        // A lay-down removes at most one card worth 10.
        if (bound >= leastDeadwood_ && (!closing_ || bound - 10 > closingLayDown_)) break;
        chosen_[depth] = static_cast<int>(c);
        Visit(c + 1, used | masks_[c], meldedValue + meldValues_[c], depth + 1);
    }
}

}  // namespace rules
