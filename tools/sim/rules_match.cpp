/*
 * Plays whole matches on the deal model and can check the model after every step. RulesRunner
 * makes the cards once; each PlayMatch builds a RulesMatch, whose Play shuffles, deals, runs Step
 * until the deal is over and adds up the result. The model in `deal_` decides what is true, while
 * the computer and the person hold their own copies of their hands, which have to stay in step
 * with it. The first fault is kept in the result and ends every loop, as does a hook that asks to
 * stop.
 */
#include "tools/sim/rules_match.h"

#include <random>

#include "tools/human_driver.h"
#include "tools/sim/model_human.h"

namespace sim {

namespace {

using rules::Phase;

// Far more than any deal or match takes; past them the match is a fault.
constexpr int kMaxStepsPerDeal = 2000;
constexpr int kMaxDealsPerMatch = 500;
// Unlike the two limits above, reaching this one is no fault: the computer just stops laying off.
constexpr int kMaxLayOffRounds = 20;

bool InHand(const std::vector<rules::CardId>& hand, rules::CardId card) {
    for (rules::CardId c : hand)
        if (c == card) return true;
    return false;
}

// One match: the two sides, the deal, the shuffled deck and what is counted.
class RulesMatch {
  public:
    // The setup and both hooks are kept as references and must outlive the match. `cpu_` is
    // declared before `seat_`, so it exists when the seat is built on it.
    RulesMatch(const MatchSetup& setup, const ai::CardsById& cards, const DecisionHook& hook,
               const PersonHook& personHook)
        : setup_(setup),
          hook_(hook),
          personHook_(personHook),
          seat_(cpu_, cards),
          human_(setup.humanLevel, cards) {
        if (personHook_) human_.SetMoveHook(&personHook_);
        // The person is built after the seat, so the seat is told of the player here and not in
        // its constructor.
        seat_.SetPerson(&human_.player());
        // The Master plays as level 4 with the flag set, as in the table's settings.
        const bool master = setup.cpuLevel == human_driver::kMasterLevel;
        cpu_.SetAILevel(master ? 4 : setup.cpuLevel);
        cpu_.SetMasterOpponent(master);
        cpu_.SetLogSink([](const std::string&) {});
    }
    // Runs before any member is destroyed, so the round is reset while the seat, the person and
    // the runner's cards still exist.
    ~RulesMatch() { cpu_.ResetRound(); }

    MatchResult Play();

  private:
    void PlayDeal();
    void Step();
    void ComputerLaysOff();
    void Record(int side, const std::vector<rules::Move>& moves, const std::string& fault);
    void Check();
    void Tally();
    // Keeps the first fault, the one nearest the cause; what fails after it is dropped. The text
    // reads like "deal 3: the deal did not end", with deals counted from 1.
    void Fail(const std::string& what) {
        if (r_.fault.empty()) r_.fault = "deal " + std::to_string(deals_) + ": " + what;
    }

    const MatchSetup& setup_;
    const DecisionHook& hook_;
    const PersonHook& personHook_;
    bool stopped_ = false;  // the hook ended the match
    CpuPlayer cpu_;
    ai::ComputerSeat seat_;
    ModelHuman human_;
    rules::Deal deal_;
    MatchResult r_;
    // The match's points by side, added up apart from the model's own so that CheckModel can
    // compare the two. Tally adds a deal after its last Check, so during a deal they stand as they
    // did at its start.
    int points_[2] = {0, 0};
    int deals_ = 0;
    bool shown_ = false;  // the computer's hand laid open for the lay-offs
    // Keeps the computer's lay-off to one Step per deal; Play clears it and `shown_` for each new
    // deal.
    bool computerLaidOff_ = false;
    // Working memory lent to SyncHands and ApplyAtTable; nothing here reads it between calls.
    std::vector<rules::CardId> scratch_;
};

MatchResult RulesMatch::Play() {
    // Refused before anything is dealt, so the result holds the fault and no counts.
    if (setup_.humanLevel == human_driver::HumanDriver::kFollowsHint) {
        r_.fault = "following the Hint needs the table's Hint: play it without --rules";
        return r_;
    }
    // Folds the upper half of the seed into the lower, so both count: 0x100000002 gives 2 ^ 1 = 3.
    // A seed below 2^32 stays as it is.
    std::mt19937 shuffles(static_cast<uint32_t>(setup_.seed ^ (setup_.seed >> 32)));
    // The deck in the order of creation; every shuffle starts from the last.
    rules::DeckOrder order;
    // Without jokers the ids from kRealCards on stay out of the deck.
    order.size = setup_.jokers ? rules::kCardsWithJokers : rules::kRealCards;
    for (int i = 0; i < order.size; ++i)
        order.cards[static_cast<std::size_t>(i)] = i;
    // A view of the order's own array, so each shuffle changes `order` in place and both Start and
    // the log get the shuffled deck.
    const std::span<rules::CardId> deck(order.cards.data(), static_cast<std::size_t>(order.size));
    int starter = setup_.humanStarts ? rules::kHuman : rules::kComputer;
    deal_.ResetMatch();
    while (r_.fault.empty() && !stopped_ && deal_.match().Winner() < 0) {
        // Counted before the deal is made: the 501st is not dealt but reported.
        if (++deals_ > kMaxDealsPerMatch) {
            Fail("the match did not end");
            break;
        }
        // Three numbers are drawn for each deal whatever happens in it, so the decks depend on the
        // seed and the jokers, not on how the sides play.
        for (int k = 0; k < 3; ++k)
            rules::Shuffle(deck, static_cast<uint32_t>(shuffles()));
        // StepDeal: both hands dealt (the person's analysed and sorted), the
        // model started and handed both, then both analysed.
        deal_.Start(order, starter);
        seat_.StartDeal(deal_);
        human_.StartDeal(deal_);
        // Hands the model's cards to both players. The analyses below work on those hands, so they
        // have to come after it.
        ai::SyncHands(deal_, human_.player(), cpu_, scratch_);
        human_.AnalyseHand();
        seat_.AnalyseHand();
        if (setup_.log) setup_.log->StartDeal(deck, starter);
        shown_ = computerLaidOff_ = false;
        // A wrong start shows here, before a move could hide it.
        Check();
        PlayDeal();
        if (!r_.fault.empty() || stopped_) break;
        // Not reached when a fault or the hook ended the match, so the null move stands for a deal
        // played to its end.
        if (personHook_) personHook_(deal_, nullptr);
        Tally();
        // The side that did not close the deal starts the next one; after a
        // drawn deal the same side starts again.
        if (deal_.phase() == Phase::kScored)
            starter = deal_.closer() == rules::kComputer ? rules::kHuman : rules::kComputer;
    }
    return r_;
}

void RulesMatch::PlayDeal() {
    for (int steps = 0; !deal_.Over() && r_.fault.empty() && !stopped_; ++steps) {
        // Turns a deal that goes round without ending into a fault instead of a hang.
        if (steps > kMaxStepsPerDeal) {
            Fail("the deal did not end");
            return;
        }
        Step();
        Check();
    }
    // A deal broken off has no end to show or log.
    if (!r_.fault.empty() || stopped_) return;
    // The score's step shows the computer's hand after the person's gin.
    if (deal_.phase() == Phase::kScored && deal_.closer() == rules::kHuman &&
        deal_.closeType() != rules::CloseType::kKnock) {
        // A knock is left out because Step has already shown the hand in the lay-off phase.
        seat_.ShowHand();
    }
    if (setup_.log) {
        if (deal_.phase() == Phase::kDrawn)
            setup_.log->EndDrawn();
        else
            setup_.log->EndScored(deal_.scorer(), deal_.score().points,
                                  {deal_.match().points[0], deal_.match().points[1]});
    }
}

// One step of the table: the move of the side that makes it.
void RulesMatch::Step() {
    // Phase and side are read before the move, which may change both; the log needs the side that
    // moved, and the count of turns the phase it moved from.
    const Phase before = deal_.phase();
    const int side = deal_.turn();
    switch (before) {
        case Phase::kAfterDiscard:
            // The discard has landed: the table passes the turn.
            if (!ai::ApplyAtTable(deal_, {rules::MoveKind::kEndTurn}, human_.player(), cpu_,
                                  scratch_, nullptr))
                Fail("the model refused the end of the turn");
            Record(side, {{rules::MoveKind::kEndTurn}}, "");
            // An end of turn that leads anywhere but to a new draw starts no turn and is not
            // counted.
            if (deal_.phase() == Phase::kDraw) ++r_.turns;
            return;
        case Phase::kLayOff:
            // The lay-off takes separate steps: the hand is shown, then the computer lays off if
            // the person closed, and after that the sides move as usual. PlayDeal checks the model
            // after each.
            if (!shown_) {
                shown_ = true;
                seat_.ShowHand();
                return;
            }
            if (deal_.closer() == rules::kHuman && !computerLaidOff_) {
                computerLaidOff_ = true;
                ComputerLaysOff();
                return;
            }
            break;
        default:
            break;
    }
    if (ai::ComputerSeat::ToMove(deal_)) {
        // Asked before the move is made, so a match stopped here leaves the deal at the decision
        // the hook saw.
        if (hook_ && hook_(deal_, seat_)) {
            stopped_ = true;
            return;
        }
        const ai::SeatStep step = seat_.Move(deal_);
        Record(rules::kComputer, step.moves, step.fault);
    } else if (ModelHuman::ToMove(deal_)) {
        const PersonStep step = human_.Move(deal_, seat_);
        Record(side, step.moves, step.fault);
    } else {
        // Without this, a phase in which neither side can move would repeat until the step limit,
        // with a message that says less.
        Fail(std::string("nobody moves in the ") + rules::PhaseName(before));
        return;
    }
    // Both sides passed on the up-card: the first turn begins.
    if (before == Phase::kUpCardOffer && deal_.phase() == Phase::kDraw) ++r_.turns;
}

// After the person's knock the table's lay-off step runs again whenever the
// cards have come to rest, until the person presses Continue: each round lays
// off what fits now, and both hands are sorted after it. The rounds stop
// changing anything once a round lays nothing off.
void RulesMatch::ComputerLaysOff() {
    // The seat asks through these two whether a card fits the person's cards and hands over what
    // it lays off, so the person's side follows the model.
    const auto fits = [this](rules::CardId card) { return human_.Fits(card); };
    const auto laidOff = [this](rules::CardId card) { human_.TakeLaidOff(card); };
    for (int round = 0; round < kMaxLayOffRounds && r_.fault.empty(); ++round) {
        ai::SeatStep step;
        const bool any = seat_.LayOffRound(deal_, fits, laidOff, step);
        Record(rules::kComputer, step.moves, step.fault);
        // Sorted before the loop may end, so the round that lays nothing off is followed by a sort
        // too.
        human_.SortHand();
        if (!any) return;
    }
}

void RulesMatch::Record(int side, const std::vector<rules::Move>& moves, const std::string& fault) {
    // Comes before the test for a log, so a fault counts in matches that keep none.
    if (!fault.empty()) Fail(fault);
    if (!setup_.log || moves.empty()) return;
    setup_.log->AddStep(side, moves);
    // The log names the card a close laid down, as the table's record does.
    for (const rules::Move& m : moves)
        if (m.kind == rules::MoveKind::kClose && !deal_.closingCardOnPile())
            setup_.log->NameLaidDown(deal_.closingCard());
}

// Costs nothing unless the setup asks for it, and stays silent after a fault, since a broken match
// would go on failing.
void RulesMatch::Check() {
    if (!setup_.check || !r_.fault.empty()) return;
    // The model first: comparing hands with a model that is itself wrong would blame the wrong
    // side.
    const std::string broke = CheckModel(deal_, points_);
    if (!broke.empty()) {
        Fail(broke);
        return;
    }
    if (!ai::HoldsSameCards(cpu_, deal_.hand(rules::kComputer)))
        Fail("the computer's hand is not the model's");
    if (!ai::HoldsSameCards(human_.player(), deal_.hand(rules::kHuman)))
        Fail("the person's hand is not the model's");
}

// Runs once per finished deal. `r_.deals` counts scored deals and leaves the drawn ones to
// `drawnDeals`.
void RulesMatch::Tally() {
    if (deal_.phase() == Phase::kDrawn) {
        ++r_.drawnDeals;
        return;
    }
    const int scorer = deal_.scorer();
    const int closer = deal_.closer();
    const rules::DealScore& score = deal_.score();
    points_[scorer] += score.points;
    // The side that scores need not be the one that closed. When the computer undercuts the
    // person's knock, the person gets the knock and the computer the deal, the points and the
    // undercut.
    SideTally& winner = scorer == rules::kHuman ? r_.human : r_.cpu;
    SideTally& closing = closer == rules::kHuman ? r_.human : r_.cpu;
    ++winner.dealsWon;
    winner.pointsWon += score.points;
    switch (deal_.closeType()) {
        case rules::CloseType::kKnock:
            ++closing.knocks;
            break;
        case rules::CloseType::kGin:
            ++closing.gins;
            break;
        case rules::CloseType::kBigGin:
            ++closing.bigGins;
            break;
    }
    if (score.undercut) ++winner.undercuts;
    ++r_.deals;
    // Filled by the deciding deal alone, so a match stopped or broken off counts as won by nobody.
    const int matchWinner = deal_.match().Winner();
    if (matchWinner >= 0) {
        (matchWinner == rules::kHuman ? r_.human : r_.cpu).matchesWon = 1;
        r_.human.matchPoints = deal_.match().points[rules::kHuman];
        r_.cpu.matchPoints = deal_.match().points[rules::kComputer];
    }
}

}  // namespace

// Makes the jokers too, so one runner serves matches with and without them. `cards_` finds a card
// by its id through a plain pointer; `owned_` keeps the cards alive.
RulesRunner::RulesRunner() {
    for (int id = 0; id < rules::kCardsWithJokers; ++id) {
        engine::RefPtr<Card> card = Card::createWithoutPicture();
        card->InitCardValues(rules::RankOf(id),
                             std::string(1, rules::SuitLetter(rules::SuitOf(id))));
        cards_[static_cast<std::size_t>(id)] = card.get();
        owned_.push_back(card);
    }
}

RulesRunner::~RulesRunner() = default;

MatchResult RulesRunner::PlayMatch(const MatchSetup& setup, const DecisionHook& beforeComputer,
                                   const PersonHook& beforePerson) {
    // A fresh match for every call; just the cards carry over, and the match is gone before the
    // next one uses them.
    RulesMatch match(setup, cards_, beforeComputer, beforePerson);
    return match.Play();
}

std::string CheckModel(const rules::Deal& deal, const int points[2]) {
    using rules::CardSet;
    // Every card the deck dealt is in exactly one place.
    CardSet dealt = 0, placed = 0;
    const rules::DeckOrder& order = deal.deckOrder();
    // Only the first kDealtPlaces cards of the deck take part in a deal; a shorter deck takes part
    // whole.
    for (int i = 0; i < std::min(order.size, rules::kDealtPlaces); ++i)
        dealt |= rules::Bit(order.cards[static_cast<std::size_t>(i)]);
    std::string twice;
    auto place = [&](const std::vector<rules::CardId>& list) {
        for (rules::CardId card : list) {
            // A set cannot show a double: a card in a hand and on the pile sets one bit. So the
            // first one met twice is noted by name.
            if (rules::Has(placed, card) && twice.empty()) twice = rules::NameOf(card);
            placed |= rules::Bit(card);
        }
    };
    place(deal.hand(0));
    place(deal.hand(1));
    place(deal.stock());
    place(deal.pile());
    // A closing card laid down off the pile is in none of the four lists and would otherwise count
    // as lost.
    if (deal.closer() >= 0 && !deal.closingCardOnPile() && deal.closingCard() != rules::kNoCard)
        place({deal.closingCard()});
    if (!twice.empty()) return twice + " is in two places";
    // Unequal either way is wrong: a bit missing from `placed` is a lost card, an extra one a card
    // that was not dealt.
    if (placed != dealt) return "a dealt card is nowhere, or a card not dealt is in play";
    // The hands hold what the phase allows.
    const std::size_t mine = deal.hand(deal.turn()).size();
    const std::size_t other = deal.hand(1 - deal.turn()).size();
    const std::size_t laid = deal.laidOff().size();
    bool sizes = true;
    switch (deal.phase()) {
        case Phase::kUpCardOffer:
        case Phase::kDraw:
        case Phase::kAfterDiscard:
        case Phase::kDrawn:
            sizes = mine == rules::kHandSize && other == rules::kHandSize;
            break;
        case Phase::kDiscard:
            sizes = mine == rules::kHandSize + 1 && other == rules::kHandSize;
            break;
        case Phase::kLayOff:
        case Phase::kScored: {
            // Laid-off cards have gone from the defender's hand to the closer's, so they are
            // counted back. After two of them the closer holds two more than at the close and the
            // defender two fewer.
            const std::size_t closer = deal.hand(deal.closer()).size() - laid;
            sizes = (closer == rules::kHandSize || closer == rules::kHandSize + 1) &&
                    deal.hand(deal.defender()).size() + laid == rules::kHandSize;
            break;
        }
    }
    if (!sizes)
        return std::string("the hands hold ") + std::to_string(deal.hand(0).size()) + " and " +
               std::to_string(deal.hand(1).size()) + " cards in the " +
               rules::PhaseName(deal.phase());
    // A card that leaves a hand must leave that side's taken list as well.
    for (int side = 0; side < 2; ++side)
        for (rules::CardId card : deal.taken(side))
            if (!InHand(deal.hand(side), card))
                return "the taken " + rules::NameOf(card) + " is not in its hand";
    // The score adds up.
    int expected[2] = {points[0], points[1]};
    // In this phase the match already includes the deal but `points` does not, so the deal is
    // added here. With 30-45 before and 25 for side 0, the match must stand at 55-45. The score is
    // worked out afresh from the close and both deadwoods.
    if (deal.phase() == Phase::kScored) {
        const rules::DealScore s = rules::ScoreDeal(deal.closeType(), deal.closerDeadwood(),
                                                    deal.DeadwoodOf(deal.defender()));
        if (s.points != deal.score().points || s.points != s.bonus + s.difference ||
            (s.closerScores ? deal.closer() : deal.defender()) != deal.scorer())
            return "the deal's score does not add up";
        expected[deal.scorer()] += s.points;
    }
    for (int side = 0; side < 2; ++side)
        if (deal.match().points[side] != expected[side])
            return "the match's points are " + std::to_string(deal.match().points[0]) + "-" +
                   std::to_string(deal.match().points[1]) + ", the deals scored " +
                   std::to_string(expected[0]) + "-" + std::to_string(expected[1]);
    // The stored form reads back as the same deal.
    rules::Deal copy;
    std::string why;
    const std::string stored = deal.Serialise();
    if (!copy.Deserialise(stored, &why)) return "the stored deal does not read back: " + why;
    // The texts agree only if reading kept everything that writing puts out.
    if (copy.Serialise() != stored) return "the stored deal reads back otherwise";
    return "";
}

}  // namespace sim
