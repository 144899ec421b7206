#include "tools/sim/fairness.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "tools/sim/summary.h"

namespace sim {

namespace {

// What the computer would do at this moment, asked as its seat asks: on the
// up-card offer whether it takes the card; in its turn whether it closes, and
// with eleven cards what it throws, with ten whether it takes the top discard
// (and then what it throws and whether it closes).
struct Answers {
    bool close = false;
    bool take = false;
    std::string thrown;
    bool closeAfterTaking = false;

    bool operator==(const Answers& o) const {
        return close == o.close && take == o.take && thrown == o.thrown &&
               closeAfterTaking == o.closeAfterTaking;
    }
    std::string text() const {
        return std::string(close ? "close" : "play on") + (take ? ", take the discard" : "") +
               (thrown.empty() ? "" : ", throw " + thrown) +
               (closeAfterTaking ? ", then close" : "");
    }
};

// The computer's memory as it was before a question: asking must not change
// what it decides when it moves. The hand analysis is made again from the
// same hand in the same order, which gives the same analysis.
struct Memory {
    explicit Memory(const CpuPlayer& c)
        : triangles(c.triangleCards),
          taken(c.opponentTakenCards),
          info(c.cardInfo),
          nearMelds(c.almostCombinations),
          points(c.totalPoints),
          basic(c.basicAI),
          normal(c.normalAI),
          hard(c.hardAI),
          veryHard(c.veryHardAI),
          extreme(c.extremeAI),
          master(c.masterAI) {}
    void restore(CpuPlayer& c) const {
        c.FindBestPlay();
        c.triangleCards = triangles;
        c.opponentTakenCards = taken;
        c.cardInfo = info;
        c.almostCombinations = nearMelds;
        c.totalPoints = points;
        c.basicAI = basic;
        c.normalAI = normal;
        c.hardAI = hard;
        c.veryHardAI = veryHard;
        c.extremeAI = extreme;
        c.masterAI = master;
    }
    TriangleList triangles;
    ai::CardList taken;
    CardInfoTable info;
    std::vector<AlmostCombine> nearMelds;
    int points;
    BasicAI basic;
    NormalAI normal;
    HardAI hard;
    VeryHardAI veryHard;
    ExtremeAI extreme;
    MasterAI master;
};

// The seat's questions on `position`, with what the seat reads of it when it
// moves: the pile, the pile cards the human took and holds, the match points.
Answers ask(const rules::Deal& position, ai::ComputerSeat& seat, const Leak& leak,
            ai::CardList& pile) {
    CpuPlayer& cpu = seat.player();
    pile.clear();
    for (rules::CardId id : position.pile())
        pile.push_back(seat.CardOf(id));
    cpu.opponentTakenCards.clear();
    for (rules::CardId id : position.taken(rules::kHuman))
        cpu.opponentTakenCards.push_back(seat.CardOf(id));
    cpu.totalPoints = position.match().points[rules::kComputer];
    const int humanPoints = position.match().points[rules::kHuman];
    if (leak) leak(position, seat);
    Answers a;
    if (pile.empty()) return a;
    Card* top = pile.back();
    // The offer is decided on the analysis the deal started with.
    if (position.phase() == rules::Phase::kUpCardOffer) {
        a.take = cpu.IsValidCard(top, pile);
        return a;
    }
    cpu.FindBestPlay();
    a.close = cpu.CpuCanClose(pile, humanPoints);
    if (cpu.playerHand.size() == rules::kHandSize + 1) {
        const Card* t = cpu.ThrowCard(pile, humanPoints);
        a.thrown = t ? t->name : "";
    } else if (cpu.playerHand.size() == rules::kHandSize) {
        a.take = cpu.IsValidCard(top, pile);
        if (a.take) {
            cpu.playerHand.pushBack(top);
            cpu.FindBestPlay();
            const Card* t = cpu.ThrowCard(pile, humanPoints);
            a.thrown = t ? t->name : "";
            a.closeAfterTaking = cpu.CpuCanClose(pile, humanPoints);
            cpu.playerHand.popBack();
        }
    }
    return a;
}

template <typename List>
void Rename(List& cards, const std::array<rules::CardId, rules::kCardsWithJokers>& to) {
    for (rules::CardId& c : cards)
        if (c != rules::kNoCard) c = to[static_cast<std::size_t>(c)];
}

// A copy of `deal` in which the cards the other side cannot know (the hand of
// `side` but the pile cards it took, and the stock) are exchanged among
// themselves: each takes the place of the one it replaced, everywhere the deal
// names it, the deck's order included.
bool Exchanged(const rules::Deal& deal, std::mt19937& random, rules::Deal& out, std::string& why,
               int side = rules::kHuman) {
    std::vector<rules::CardId> hidden(deal.stock());
    const std::vector<rules::CardId>& taken = deal.taken(side);
    for (rules::CardId c : deal.hand(side))
        if (std::find(taken.begin(), taken.end(), c) == taken.end()) hidden.push_back(c);
    std::vector<rules::CardId> shuffled = hidden;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    std::array<rules::CardId, rules::kCardsWithJokers> to{};
    for (int c = 0; c < rules::kCardsWithJokers; ++c)
        to[static_cast<std::size_t>(c)] = c;
    for (std::size_t k = 0; k < hidden.size(); ++k)
        to[static_cast<std::size_t>(hidden[k])] = shuffled[k];

    rules::DealParts p;
    p.deck = deal.deckOrder();
    Rename(p.deck.cards, to);
    for (int s = 0; s < 2; ++s) {
        p.hands[s] = deal.hand(s);
        Rename(p.hands[s], to);
        p.taken[s] = deal.taken(s);
        Rename(p.taken[s], to);
    }
    p.stock = deal.stock();
    Rename(p.stock, to);
    p.pile = deal.pile();
    Rename(p.pile, to);
    p.laidOff = deal.laidOff();
    Rename(p.laidOff, to);
    p.phase = deal.phase();
    p.turn = deal.turn();
    p.starter = deal.starter();
    p.humanDecided = deal.humanDecidedUpCard();
    p.computerPassed = deal.computerPassedUpCard();
    p.upCard = deal.upCard() == rules::kNoCard ? rules::kNoCard
                                               : to[static_cast<std::size_t>(deal.upCard())];
    p.pileTurns = deal.pileTurns();
    // The computer decides before any close: there is no closing card nor
    // lay-off to carry over.
    p.closer = deal.closer();
    p.closeType = deal.closeType();
    p.closingCard = deal.closingCard();
    p.closingOnPile = deal.closingCardOnPile();
    p.closerDeadwood = deal.closerDeadwood();
    p.match = deal.match();
    return out.Restore(p, &why);
}

}  // namespace

FairnessResult CheckFairness(RulesRunner& runner, long positions, uint64_t seed, const Leak& leak,
                             const std::vector<int>& levels) {
    FairnessResult result;
    std::mt19937 random(static_cast<uint32_t>(seed));
    ai::CardList pile;
    rules::Deal exchanged;
    std::string why;
    for (long match = 0; result.positions < positions && result.fault.empty(); ++match) {
        MatchSetup setup;
        setup.cpuLevel = levels[static_cast<std::size_t>(match) % levels.size()];
        setup.humanStarts = match % 2 == 0;
        setup.seed = MatchSeed(seed, -2, setup.cpuLevel, match);
        auto atDecision = [&](const rules::Deal& deal, ai::ComputerSeat& seat) {
            CpuPlayer& cpu = seat.player();
            if (!Exchanged(deal, random, exchanged, why)) {
                result.fault =
                    "match " + std::to_string(match) + ": the exchanged deal does not hold: " + why;
                return true;
            }
            const Memory memory(cpu);
            const Answers asDealt = ask(deal, seat, leak, pile);
            memory.restore(cpu);
            const Answers asExchanged = ask(exchanged, seat, leak, pile);
            memory.restore(cpu);
            ++result.positions;
            ++result.perLevel[setup.cpuLevel];
            if (!(asDealt == asExchanged) && result.differing++ == 0)
                result.firstDifference =
                    "computer " + LevelName(setup.cpuLevel) + ", match " + std::to_string(match) +
                    ", position " + std::to_string(result.positions) + ": as dealt '" +
                    asDealt.text() + "', exchanged '" + asExchanged.text() + "'";
            return result.positions >= positions;
        };
        const MatchResult r = runner.PlayMatch(setup, atDecision);
        if (!r.fault.empty() && result.fault.empty()) result.fault = r.fault;
    }
    return result;
}

}  // namespace sim

namespace sim {

ReviewFairnessResult CheckReviewFairness(RulesRunner& runner, long decisions, uint64_t seed,
                                         const ReviewLeak& leak, int humanLevel, int cpuLevel) {
    ReviewFairnessResult result;
    std::mt19937 random(static_cast<uint32_t>(seed));
    rules::Deal exchanged;
    std::string why;
    const auto done = [&] { return result.decisions >= decisions || !result.fault.empty(); };
    for (long match = 0; !done(); ++match) {
        MatchSetup setup;
        setup.humanLevel = humanLevel;
        setup.cpuLevel = cpuLevel;
        setup.humanStarts = match % 2 == 0;
        setup.seed = MatchSeed(seed, humanLevel, -3, match);
        const auto person = [&](const rules::Deal& deal, const rules::Move* move) {
            // At the lay-offs every card but the stock lies open, and the
            // view reads nothing of the stock: the turns are where a leak
            // could hide.
            if (done() || !move || !review::IsDecision(deal, *move) ||
                deal.phase() == rules::Phase::kLayOff)
                return;
            if (!Exchanged(deal, random, exchanged, why, rules::kComputer)) {
                result.fault =
                    "match " + std::to_string(match) + ": the exchanged deal does not hold: " + why;
                return;
            }
            review::View asDealt = review::ViewOf(deal, *move);
            review::View asExchanged = review::ViewOf(exchanged, *move);
            if (leak) {
                leak(deal, asDealt);
                leak(exchanged, asExchanged);
            }
            review::Finding a, b;
            bool countedA = false, countedB = false;
            const bool differsA = review::Judge(asDealt, runner.cards(), a, countedA);
            const bool differsB = review::Judge(asExchanged, runner.cards(), b, countedB);
            ++result.decisions;
            if ((differsA != differsB || countedA != countedB || !(a == b)) &&
                result.differing++ == 0)
                result.firstDifference = "match " + std::to_string(match) + ", decision " +
                                         std::to_string(result.decisions) + ": as dealt " +
                                         rules::MoveName(a.master) + " (" + std::to_string(a.cost) +
                                         "), exchanged " + rules::MoveName(b.master) + " (" +
                                         std::to_string(b.cost) + ")";
        };
        const auto stop = [&](const rules::Deal&, ai::ComputerSeat&) { return done(); };
        const MatchResult r = runner.PlayMatch(setup, stop, person);
        if (!r.fault.empty() && result.fault.empty()) result.fault = r.fault;
    }
    return result;
}

}  // namespace sim
