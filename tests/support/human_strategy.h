#pragma once
// The plain strategy the test drivers play the human side with: take a card
// that lowers the deadwood, throw the highest-ranked deadwood card. Shared by
// the table tests' driver, the table benchmark and the desktop test's planner.
#include "hand/player.h"
#include "table/hello_world.h"

namespace human_strategy {

// Whether adding `card` lowers the hand's deadwood (counting, with eleven
// cards, the card that would be laid down as gone).
inline bool LowersDeadwood(Player& p, Card* card) {
    const int before = p.GetDeadwood();
    p.playerHand.pushBack(card);
    p.FindBestPlay();
    const Card* laidDown = p.GetCardCloseGame();
    const int after = p.GetDeadwood() - (laidDown ? laidDown->value : 0);
    p.playerHand.popBack();
    p.FindBestPlay();
    return after < before;
}

inline Card* HighestDeadwoodCard(Player& p) {
    Card* best = nullptr;
    for (int index : p.GetListIndexOfDeadwoodCards()) {
        Card* c = p.playerHandAux[static_cast<std::size_t>(index)];
        if (!best || c->rank > best->rank) best = c;
    }
    return best ? best : p.playerHand.back();
}

// The first deadwood card of the human that extends one of the computer's melds
// and that is not in `tried`; null when none is left.
template <class Set>
Card* NextLayOff(HelloWorld& h, const Set& tried) {
    for (int index : h.player.GetListIndexOfDeadwoodCards()) {
        Card* c = h.player.playerHandAux[static_cast<std::size_t>(index)];
        if (h.cpu.CardCanCombineWithClosePlay(c) && !tried.count(c)) return c;
    }
    return nullptr;
}

// The pile may be drawn from, except for the single up-card both sides passed on.
inline bool MayTakeFromPile(const HelloWorld& h) {
    return !h.discardPile.empty() &&
           !(h.discardPile.size() == 1 && h.humanUpcardDecided && h.cpuPassedUpcard);
}

}  // namespace human_strategy
