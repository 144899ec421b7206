// The best arrangement of a hand and the questions the table asks about it, all
// read from the rules library's analysis.
#include "hand/player.h"

void Player::FindBestPlay() {
    ids_.clear();
    for (const Card* card : playerHand)
        ids_.push_back(card->id);
    analysis_.Analyse(ids_);
    playerHandAux.clear();
    for (int32_t p : analysis_.heldPositions())
        playerHandAux.push_back(playerHand[static_cast<std::size_t>(p)]);
    AdoptGroups(analysis_.groupCount());
    pointsHand = analysis_.handPoints();
    AdoptPlays(analysis_.arrangementCount());
    noMelds_.Reset(pointsHand);
    const int best = analysis_.bestIndex();
    bestPlay = best < 0 ? &noMelds_ : &plays[static_cast<std::size_t>(best)];
}

// The first arrangement of least deadwood in search order: a later one replaces
// the chosen one only when its deadwood is strictly smaller.
void Player::SetBestPlay() {
    for (PlayCards& play : plays)
        if (play.deadwood < bestPlay->deadwood) bestPlay = &play;
}

int32_t Player::GetDeadwood() const {
    return analysis_.Deadwood();
}

bool Player::BigGin() const {
    return analysis_.BigGin();
}

bool Player::Gin() const {
    return analysis_.Gin();
}

bool Player::Knock() const {
    return analysis_.Knock();
}

bool Player::CanClose() const {
    return analysis_.CanClose();
}

Card* Player::GetCardCloseGame() const {
    const rules::CardId laid = analysis_.CloseCard();
    for (Card* card : playerHandAux)
        if (card->id == laid) return card;
    return nullptr;
}

int32_t Player::DeadwoodAfterLayDown() const {
    return analysis_.DeadwoodAfterLayDown();
}

bool Player::isAnimating() const {
    for (const Card* card : playerHand)
        if (card->isFlipping || card->getNumberOfRunningActions() > 0) return true;
    return false;
}
