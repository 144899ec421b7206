#pragma once
// The advice behind the table's Hint (and the review of a deal, ai/review.h): one suggested action
// for the human, decided by the strongest computer strategy from exactly what the human can see:
// the human's own hand, the discard pile, and the cards the computer took from the pile and still
// holds. The stock and the rest of the computer's hand never reach it, so exchanging hidden cards
// cannot change the advice.
#include <memory>
#include <vector>

class Card;
class CpuPlayer;

enum class HintAction { None, TakeUpcard, Pass, DrawStock, TakeDiscard, Discard, Close };

struct HintAdvice {
    HintAction action = HintAction::None;
    Card* card = nullptr;  // the card to discard, or the pile card to take
};

// What the human knows at the moment of asking.
struct HintView {
    enum class Phase { UpcardOffer, Draw, Discard };
    Phase phase = Phase::Draw;
    const std::vector<Card*>* hand = nullptr;             // the human's cards
    const std::vector<Card*>* pile = nullptr;             // bottom first, top last
    const std::vector<Card*>* takenByOpponent = nullptr;  // the computer's pile cards
    bool pileAllowed = true;  // false for the up-card both sides passed on
    bool mayClose = false;    // a closing button is shown
    int ownPoints = 0, opponentPoints = 0;
};

// The hint is the Master opponent's advice (the strongest player the game
// has); a position with a joker in sight is played by this level's rules.
inline constexpr int kHintLevel = 4;

HintAdvice AdviseFromView(const HintView& view);

// The advisor the advice comes from, holding the view's hand and knowing only
// the view: the review asks the same player for the values of its options.
std::unique_ptr<CpuPlayer> AdvisorFor(const HintView& view);
