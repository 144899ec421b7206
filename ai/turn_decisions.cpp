// The three questions the table asks during the computer's turn, answered by
// the strategy of the current level. Strategies receive the hand data as
// read-only references: they never change the computer player, so a reference
// and a copy taken at the call cannot be told apart.
#include "ai/card_lookup.h"
#include "ai/card_set.h"
#include "ai/cpu_player.h"

void CpuPlayer::SetAILevel(int level) {
    if (level >= 0 && level <= 4) aiLevel = level;
}

bool CpuPlayer::MasterPlays(const ai::CardList& pile) const {
    return masterOpponent && !cardset::HoldsJoker(playerHandAux) && !cardset::HoldsJoker(pile) &&
           !cardset::HoldsJoker(opponentTakenCards);
}

bool CpuPlayer::IsValidCard(const Card* top, const ai::CardList& pile) {
    if (!top) return false;
    if (MasterPlays(pile))
        return masterAI.IsValidCard(top, {playerHandAux, pile, opponentTakenCards, totalPoints, 0});
    switch (PlayingLevel()) {
        case 0:
            return basicAI.IsValidCard(top, groups);
        case 1:
            FindAlmostCombinations();
            return normalAI.IsValidCard(top, groups, almostCombinations);
        case 2:
            FindAlmostCombinations();
            return hardAI.IsValidCard(top, groups, almostCombinations);
        case 3: {
            FindAlmostCombinations();
            // The probe: what the computer would throw from its present ten cards.
            const Card* probe = veryHardAI.ThrowCard(bestPlay->meldIndices, playerHandAux, groups,
                                                     almostCombinations, pile);
            if (!probe) return false;
            return veryHardAI.IsValidCard(top, bestPlay->meldIndices, groups, almostCombinations,
                                          GetDeadwood(), probe->value);
        }
        case 4: {
            FindAlmostCombinations();
            const Card* probe = extremeAI.ThrowCard(bestPlay->meldIndices, playerHandAux, groups,
                                                    almostCombinations, pile);
            if (!probe) return false;
            return extremeAI.IsValidCard(top, bestPlay->meldIndices, groups, almostCombinations,
                                         GetDeadwood(), probe->value);
        }
        default:
            return false;
    }
}

Card* CpuPlayer::ThrowCard(const ai::CardList& pile, const int& opponentPoints) {
    FindAlmostCombinations();
    Card* chosen = nullptr;
    if (MasterPlays(pile)) {
        lastThrowByFirstStage_ = true;
        chosen = masterAI.ThrowCard(
            {playerHandAux, pile, opponentTakenCards, totalPoints, opponentPoints});
    } else {
        chosen = ChooseDiscard(pile, opponentPoints);
    }
    if (chosen && lastThrowByFirstStage_) LogDiscard(chosen);
    return chosen;
}

Card* CpuPlayer::ChooseDiscard(const ai::CardList& pile, int opponentPoints) {
    const std::vector<int>& meldIndices = bestPlay->meldIndices;
    const ai::CardList& hand = playerHandAux;
    const int discardCount = static_cast<int>(pile.size());
    Card* first = nullptr;
    lastThrowByFirstStage_ = true;
    switch (PlayingLevel()) {
        case 1:
            first = normalAI.GetUnusefulCard(groups, hand, almostCombinations, pile);
            if (first) return first;
            lastThrowByFirstStage_ = false;
            return normalAI.ThrowCard(meldIndices, hand, groups, almostCombinations, pile);
        case 2:
            SetCardInfo(pile);
            first = hardAI.GetUnusefulCard(cardInfo, groups, hand, almostCombinations, pile);
            if (first) return first;
            lastThrowByFirstStage_ = false;
            return hardAI.ThrowCard(meldIndices, hand, groups, almostCombinations, pile);
        case 3:
            SetCardInfo(pile);
            veryHardAI.UpdateBehavior(*bestPlay, hand, cardInfo, groups, discardCount, totalPoints,
                                      opponentPoints);
            first = veryHardAI.GetUnusefulCard(cardInfo, groups, hand, almostCombinations, pile,
                                               *bestPlay, opponentTakenCards);
            if (first) return first;
            lastThrowByFirstStage_ = false;
            return veryHardAI.ThrowCard(meldIndices, hand, groups, almostCombinations, pile);
        case 4:
            SetCardInfo(pile);
            SetTriangleCards();
            extremeAI.UpdateBehavior(*bestPlay, hand, cardInfo, groups, discardCount, totalPoints,
                                     opponentPoints);
            first = extremeAI.GetUnusefulCard(cardInfo, groups, hand, almostCombinations, pile,
                                              *bestPlay, opponentTakenCards, triangleCards);
            if (first) return first;
            // The top level falls back on the very hard strategy's discard.
            lastThrowByFirstStage_ = false;
            return veryHardAI.ThrowCard(meldIndices, hand, groups, almostCombinations, pile);
        default:
            first = basicAI.GetUnusefulCard(groups, hand);
            if (first) return first;
            lastThrowByFirstStage_ = false;
            return basicAI.ThrowCard(meldIndices, hand, groups);
    }
}

bool CpuPlayer::CpuCanClose(const ai::CardList& pile, int opponentPoints) {
    if (!masterOpponent) return CpuCanClose();
    if (!CanClose()) return false;
    if (Gin() || BigGin() || !MasterPlays(pile)) return true;
    return masterAI.WantsToClose(
        {playerHandAux, pile, opponentTakenCards, totalPoints, opponentPoints});
}

bool CpuPlayer::CpuCanClose() const {
    char style = 'k';
    if (aiLevel == 3) style = veryHardAI.GetBehavvior();
    if (aiLevel == 4) style = extremeAI.GetBehavvior();
    if (style == 'g' || style == 'G') {
        // Playing for gin: never knock, close only with gin or big gin.
        if (Gin() || BigGin()) return true;
        // Jokers count as melded, so a hand whose every other card sits in a
        // best meld is the computer's gin: it has nothing it may discard, and
        // closes as the hand allows rather than wait with nothing to throw.
        for (const Card* card : playerHandAux)
            if (!ai::IsJoker(card) && !ai::InMelds(card, bestPlay->meldIndices, groups))
                return false;
        return CanClose();
    }
    return CanClose();
}
