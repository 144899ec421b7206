#include "hand/player.h"

Player::Player() : bestPlay(&noMelds_) {}

// playerHand lets go of its cards here; the deck still owns them.
Player::~Player() = default;

void Player::Init(const std::string& playerName, int, int, int) {
    name = playerName;
    totalPoints = 0;
    roundPoints = 0;
    noMelds_.Reset(pointsHand);
    bestPlay = &noMelds_;
    closingKnown_ = false;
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
    closingKnown_ = false;
    closingMelded_ = 0;
    closingLayDown_ = 0;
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
