// The best arrangement of a hand and the questions the table asks about it.
#include <bit>

#include "hand/player.h"

void Player::FindBestPlay() {
    InitPlayerHandAux();
    FindGroups();
    FindPlays();
    SetBestPlay();
    SettleBestPlay();
}

// The first arrangement of least deadwood in search order: a later one replaces
// the chosen one only when its deadwood is strictly smaller.
void Player::SetBestPlay() {
    for (PlayCards& play : plays)
        if (play.deadwood < bestPlay->deadwood) bestPlay = &play;
}

// The search above never forms the set of the first, second and fourth card of a
// rank held four times, and its greedy extension takes the first group that
// fits, so for some hands it misses the least deadwood. This settles it exactly:
//
// Candidates, in this order: the groups of three or more cards except the last
// entry, by index, then for each rank held four times (ranks ascending) the set
// of its first, second and fourth card in working-copy order. When some set of
// disjoint candidates has less deadwood than bestPlay, the lexicographically
// smallest list of candidate positions among those of least deadwood becomes a
// new entry of plays (meld indices ascending) and the best arrangement; the
// sets of a rank held four times that it uses are appended to groups first.
// Otherwise nothing changes.
//
// With eleven cards the card laid down when closing is not part of the count, so
// the arrangement to close with is the one with the least deadwood after its
// highest-ranked unmelded card is laid down; bestPlay when it is one of those,
// otherwise the one of least deadwood among them, then the lexicographically
// smallest list of candidate positions. Gin, Knock, CanClose and
// GetCardCloseGame read it; everything else reads bestPlay.
void Player::SettleBestPlay() {
    const std::size_t n = playerHandAux.size();
    closingKnown_ = false;
    packing_.Start(std::span<const int32_t>(values_.data(), n));
    candidateGroups_.clear();
    fourSets_.clear();
    std::uint64_t previous = 0;
    for (std::size_t x = 0; x + 1 < groups.size(); ++x) {
        const CardGroup& g = groups[x];
        if (g.size() < 3) continue;
        // The repeat of a grown group is the same meld; the earlier index is the
        // one a smallest list would name.
        if (g.positions() == previous) continue;
        previous = g.positions();
        packing_.AddCandidate(g.positions());
        candidateGroups_.push_back(static_cast<int32_t>(x));
    }
    for (std::size_t p = 0; p + 3 < n; ++p) {
        const int32_t rank = ranks_[p];
        const bool four = ranks_[p + 3] == rank && (p == 0 || ranks_[p - 1] != rank) &&
                          (p + 4 == n || ranks_[p + 4] != rank);
        if (!four) continue;
        const std::array<int, 3> set = {static_cast<int>(p), static_cast<int>(p + 1),
                                        static_cast<int>(p + 3)};
        packing_.AddCandidate((std::uint64_t{1} << p) | (std::uint64_t{1} << (p + 1)) |
                              (std::uint64_t{1} << (p + 3)));
        candidateGroups_.push_back(-1 - static_cast<int32_t>(fourSets_.size()));
        fourSets_.push_back(set);
    }

    const bool eleven = n == 11;
    std::uint64_t bestMelded = MeldedPositions(*bestPlay);
    int32_t bestLayDown = packing_.DeadwoodAfterLayDown(bestMelded);
    packing_.Search(bestPlay->deadwood, eleven, bestLayDown, bestPlay->deadwood);

    if (packing_.foundLess()) {
        PlayCards& play = plays.Append();
        for (int candidate : packing_.leastSet()) {
            const int32_t origin = candidateGroups_[static_cast<std::size_t>(candidate)];
            if (origin >= 0) {
                play.meldIndices.push_back(origin);
                continue;
            }
            CardGroup set;
            for (int p : fourSets_[static_cast<std::size_t>(-1 - origin)])
                set.Add(playerHandAux[static_cast<std::size_t>(p)], p);
            groups.push_back(set);
            play.meldIndices.push_back(static_cast<int32_t>(groups.size() - 1));
        }
        play.CalculateStats(groups, playerHandAux, pointsHand);
        bestPlay = &play;
        bestMelded = MeldedPositions(play);
        bestLayDown = packing_.DeadwoodAfterLayDown(bestMelded);
    }

    if (!eleven) return;
    closingKnown_ = true;
    if (bestLayDown == packing_.closingLayDown() || !packing_.foundClosing()) {
        closingMelded_ = bestMelded;
        closingLayDown_ = bestLayDown;
    } else {
        closingMelded_ = packing_.closingMelded();
        closingLayDown_ = packing_.closingLayDown();
    }
}

std::uint64_t Player::MeldedPositions(const PlayCards& play) const {
    std::uint64_t melded = 0;
    for (int32_t index : play.meldIndices)
        melded |= groups.at(static_cast<std::size_t>(index)).positions();
    return melded;
}

bool Player::InBestMelds(const Card* card) const {
    for (int32_t index : bestPlay->meldIndices)
        for (const Card* melded : groups.at(static_cast<std::size_t>(index)))
            if (melded->name == card->name) return true;
    return false;
}

int32_t Player::GetDeadwood() const {
    return bestPlay->deadwood;
}

bool Player::BigGin() const {
    return bestPlay->meldedCards == 11;
}

bool Player::Gin() const {
    if (closingKnown_) return std::popcount(closingMelded_) == 10;
    return bestPlay->meldedCards == 10;
}

bool Player::Knock() const {
    if (closingKnown_) return closingLayDown_ <= 10;
    return bestPlay->deadwood <= 10;
}

bool Player::CanClose() const {
    const int melded = closingKnown_ ? std::popcount(closingMelded_) : bestPlay->meldedCards;
    return melded == 10 || melded == 11 || Knock();
}

// The highest-ranked card outside the melds, by rank and not by value (a king
// beats a ten); among equal ranks the first in working-copy order.
Card* Player::GetCardCloseGame() const {
    Card* kept = nullptr;
    for (std::size_t p = 0; p < playerHandAux.size(); ++p) {
        Card* card = playerHandAux[p];
        const bool melded = closingKnown_ ? (closingMelded_ >> p & 1) != 0 : InBestMelds(card);
        if (melded) continue;
        if (!kept || card->rank > kept->rank) kept = card;
    }
    return kept;
}

int32_t Player::DeadwoodAfterLayDown() const {
    if (closingKnown_) return closingLayDown_;
    if (playerHand.size() != 11) return bestPlay->deadwood;
    const Card* laid = GetCardCloseGame();
    return bestPlay->deadwood - (laid ? laid->value : 0);
}

bool Player::isAnimating() const {
    for (const Card* card : playerHand)
        if (card->isFlipping || card->getNumberOfRunningActions() > 0) return true;
    return false;
}
