#pragma once
// Whole matches on the deal model alone: the computer's seat (ai/computer_seat.h)
// against the person's strategies (tools/sim/model_human.h), the table's order
// of a deal, the table's shuffles and the table's match, without a scene, an
// engine or a frame. A match of the same setup is the match the table plays;
// `velantra-sim --compare` plays both and lays them side by side.
//
// The deck is shuffled as the table shuffles it: from one Mersenne Twister
// seeded by the match's seed, three shuffles before each deal (the two of the
// table's ResetRound and the one of its shuffle step), each of the deck as the
// last deal left it.
//
// A runner holds the match's cards and may play one match after another; one
// runner per thread.
#include <functional>
#include <string>
#include <vector>

#include "ai/computer_seat.h"
#include "engine/ref.h"
#include "rules/deal.h"
#include "tools/sim/match_log.h"
#include "tools/sim/match_runner.h"

namespace sim {

class ModelHuman;

// Called right before each decision of the computer (its up-card offer, each
// step of its turn) with the deal and the computer's seat; it may ask the
// computer questions as long as it leaves both as it found them, and returns
// true to end the match there.
using DecisionHook = std::function<bool(const rules::Deal& deal, ai::ComputerSeat& seat)>;
// Called right before each of the person's moves with the deal as it stands
// and the move (the review records its decisions here), and with a null move
// when a deal has ended.
using PersonHook = std::function<void(const rules::Deal& deal, const rules::Move* move)>;

class RulesRunner {
  public:
    RulesRunner();
    ~RulesRunner();
    RulesRunner(const RulesRunner&) = delete;
    RulesRunner& operator=(const RulesRunner&) = delete;

    // Plays the match of `setup` (its levels, jokers, starter, seed and
    // check); the frames, speed, drags and shots are the table's and not read.
    // The following of the table's Hint cannot be played here: that is a fault.
    MatchResult PlayMatch(const MatchSetup& setup, const DecisionHook& beforeComputer = {},
                          const PersonHook& beforePerson = {});
    const ai::CardsById& cards() const { return cards_; }

  private:
    std::vector<engine::RefPtr<Card>> owned_;
    ai::CardsById cards_{};
};

// The model's invariants after a move: every dealt card in one place, the
// hands as the phase holds them, the stored form read back the same, and the
// score adding up to `points` (the deals' scores so far in the match). Empty
// when all hold, else the first that does not.
std::string CheckModel(const rules::Deal& deal, const int points[2]);

}  // namespace sim
