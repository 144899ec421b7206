#include "hand/player.h"

#include <bit>

Player::Player() : bestPlay(&noMelds_) {}

// playerHand lets go of its cards here; the deck still owns them.
Player::~Player() = default;

void Player::Init(const std::string& playerName, int, int, int) {
    name = playerName;
    totalPoints = 0;
    roundPoints = 0;
    noMelds_.Reset(pointsHand);
    bestPlay = &noMelds_;
    analysis_.ForgetBest();
}

void Player::ResetRound() {
    roundPoints = 0;
    pointsHand = 0;
    plays.clear();
    noMelds_.Reset(0);
    bestPlay = &noMelds_;
    playerHandAux.clear();
    playerHand.clear();
    groups.clear();
    analysis_.Clear();
}

void Player::InitPlayerHandAux() {
    playerHandAux.clear();
    for (Card* card : playerHand)
        playerHandAux.push_back(card);
    SortOneList(playerHandAux);
}

void Player::SetPointsHand() {
    pointsHand = CalculateHandPoints();
}

int32_t Player::CalculateHandPoints() const {
    int32_t sum = 0;
    for (const Card* card : playerHandAux)
        sum += card->value;
    return sum;
}

Card* Player::GetCardAtIndex(int32_t index) const {
    // A negative index wraps to a huge one, which at() refuses too.
    return playerHand.at(static_cast<std::size_t>(index));
}

// A group's cards stand in working-copy order, so its positions name them.
void Player::AdoptGroups(std::size_t groupCount) {
    groups.resize(groupCount);
    for (std::size_t x = 0; x < groupCount; ++x) {
        CardGroup& group = groups[x];
        group.clear();
        for (std::uint64_t left = analysis_.groupPositions(x); left; left &= left - 1) {
            const int p = std::countr_zero(left);
            group.Add(playerHandAux[static_cast<std::size_t>(p)], p);
        }
    }
}

void Player::AdoptPlays(std::size_t playCount) {
    plays.clear();
    for (std::size_t i = 0; i < playCount; ++i) {
        PlayCards& play = plays.Append();
        const std::span<const int32_t> melds = analysis_.meldIndicesOf(i);
        for (int32_t m : melds)  // two or three: a loop beats a call to memmove
            play.meldIndices.push_back(m);
        play.meldedCards = analysis_.meldedCardsOf(i);
        play.deadwoodCards = analysis_.deadwoodCardsOf(i);
        play.deadwood = analysis_.deadwoodOf(i);
    }
}
