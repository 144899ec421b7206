/*
 * Plays matches through the runner and, in the hook before each frame, stops at the moments when
 * the computer is about to decide. There it asks the computer twice, once on the table as dealt
 * and once while an Exchange holds the hidden cards shuffled, and counts a difference when the two
 * answers are unequal. The match goes on afterwards, so both helpers undo their work: ask puts the
 * computer's memory back, and the Exchange returns the cards when it goes out of scope.
 */
#include "tools/sim/fairness.h"

#include <algorithm>
#include <random>
#include <vector>

#include "table/hello_world.h"
#include "tools/sim/summary.h"

namespace sim {

namespace {

// What the computer would do at this moment: close or not; with ten cards
// whether it takes the top discard (and then what it throws and whether it
// closes); with eleven what it throws.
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

// The computer decides in the coming frame.
bool computerDecidesNow(HelloWorld& h) {
    // The pile must hold a card because ask looks at its top.
    if (h.turn != table_side::kComputer || h.CheckAnimations() || h.discardPile.empty())
        return false;
    // At the up-card offer the computer decides at once when the human did not start, otherwise
    // after the human has decided.
    if (h.gameState == table_state::kUpCardOffer) return !h.humanStarts || h.humanUpcardDecided;
    return h.gameState == table_state::kTurns && !h.discardPending && h.stock.size() > 2;
}

// The computer's memory as it was before a question: asking must not change
// what it would decide later.
struct Memory {
    explicit Memory(CpuPlayer& c)
        : triangles(c.triangleCards),
          taken(c.opponentTakenCards),
          info(c.cardInfo),
          nearMelds(c.almostCombinations) {}
    // The best play is worked out again last, from the lists just put back. The hand is not part
    // of the copy, so it must already be as it was.
    void restore(CpuPlayer& c) const {
        c.triangleCards = triangles;
        c.opponentTakenCards = taken;
        c.cardInfo = info;
        c.almostCombinations = nearMelds;
        c.FindBestPlay();
    }
    TriangleList triangles;
    ai::CardList taken;
    CardInfoTable info;
    std::vector<AlmostCombine> nearMelds;
};

// The leak runs after the memory is copied, so whatever it writes into the copied lists is gone
// again when ask returns.
Answers ask(HelloWorld& h, const Leak& leak) {
    CpuPlayer& cpu = h.cpu;
    const Memory memory(cpu);
    if (leak) leak(h);
    Answers a;
    cpu.FindBestPlay();
    // The table's own question: the Master weighs the knock by the pile and the points.
    const int humanPoints = h.player.totalPoints;
    a.close = cpu.CpuCanClose(h.discardPile, humanPoints);
    Card* top = h.discardPile.back();
    if (cpu.playerHand.size() == 10) {
        a.take = cpu.IsValidCard(top, h.discardPile);
        if (a.take && h.gameState == table_state::kTurns) {
            // The top discard is lent to the hand while it also stays on the pile, to see the
            // throw and the close that would follow. It must still be the last card at popBack,
            // and must leave before the restore, which works out the best play for ten cards.
            cpu.playerHand.pushBack(top);
            cpu.FindBestPlay();
            const Card* t = cpu.ThrowCard(h.discardPile, h.player.totalPoints);
            a.thrown = t ? t->name : "";
            a.closeAfterTaking = cpu.CpuCanClose(h.discardPile, humanPoints);
            cpu.playerHand.popBack();
        }
    } else if (cpu.playerHand.size() == 11) {
        const Card* t = cpu.ThrowCard(h.discardPile, h.player.totalPoints);
        a.thrown = t ? t->name : "";
    }
    memory.restore(cpu);
    return a;
}

bool faceUp(const Card* c) {
    const engine::Texture* t = c->getTexture();
    return t && (t == c->frontTexture || t == c->alternativeFrontTexture);
}

// The cards the computer cannot know, exchanged among themselves and put back.
class Exchange {
  public:
    // Slots are numbered with the stock first, then the hidden cards of the hand, the order in
    // which place hands them out. With 30 cards in stock and two of ten hand cards known, slots 0
    // to 29 are stock and 30 to 37 the hand.
    Exchange(HelloWorld& h, std::mt19937& random) : h_(h), stock_(h.stock) {
        for (Card* c : h.player.playerHand)
            hand_.push_back(c);
        for (Card* c : h.stock)
            slots_.push_back(c);
        for (Card* c : h.player.playerHand)
            if (std::find(h.cpu.opponentTakenCards.begin(), h.cpu.opponentTakenCards.end(), c) ==
                h.cpu.opponentTakenCards.end())
                slots_.push_back(c);
        // Looks belong to slots, not cards, and are read before anything moves.
        for (Card* c : slots_)
            looks_.push_back({c->getPosition(), faceUp(c)});
        std::vector<Card*> shuffled = slots_;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        place(shuffled);
    }
    // Needs the stock's size, the hand's order and the computer's list of taken cards to be as
    // they were at construction, since place finds the slots by them.
    ~Exchange() { place(slots_); }

  private:
    struct Look {
        engine::Vec2 position;
        bool faceUp;
    };
    // Card k of `cards` takes the place, position and face of slot k's card.
    void place(const std::vector<Card*>& cards) {
        std::size_t k = 0;
        for (; k < stock_.size(); ++k)
            h_.stock[k] = cards[k];
        for (std::size_t i = 0; i < hand_.size(); ++i) {
            const bool known =
                std::find(h_.cpu.opponentTakenCards.begin(), h_.cpu.opponentTakenCards.end(),
                          hand_[i]) != h_.cpu.opponentTakenCards.end();
            if (known) continue;
            // Erasing and inserting at the same index leaves the other cards of the hand where
            // they were.
            h_.player.playerHand.erase(i);
            h_.player.playerHand.insert(i, cards[k++]);
        }
        for (std::size_t j = 0; j < cards.size(); ++j) {
            cards[j]->setPosition(looks_[j].position);
            if (looks_[j].faceUp)
                cards[j]->SetFrontCardTexture();
            else
                cards[j]->SetBackCardTexture();
        }
        h_.player.FindBestPlay();
    }

    HelloWorld& h_;
    std::vector<Card*> stock_;
    std::vector<Card*> hand_;
    std::vector<Card*> slots_;
    std::vector<Look> looks_;
};

}  // namespace

// Goes through the levels match by match until enough positions are asked or a match fails;
// `levels` must not be empty, as the match number is taken modulo its size. With the five default
// levels, level 0 has the human starting in match 0 and the computer in match 5.
FairnessResult CheckFairness(Runner& runner, long positions, uint64_t seed, const Leak& leak,
                             const std::vector<int>& levels) {
    FairnessResult result;
    std::mt19937 random(static_cast<uint32_t>(seed));
    for (long match = 0; result.positions < positions && result.fault.empty(); ++match) {
        MatchSetup setup;
        setup.cpuLevel = levels[static_cast<std::size_t>(match) % levels.size()];
        setup.humanStarts = match % 2 == 0;
        // The -2 just keeps these seeds apart from those of pairs with a human level of -1 or
        // more.
        setup.seed = MatchSeed(seed, -2, setup.cpuLevel, match);
        auto atPosition = [&](HelloWorld& h) {
            if (!computerDecidesNow(h)) return false;
            const Answers dealt = ask(h, leak);
            Answers exchanged;
            {
                // The inner block ends the exchange before the match moves on.
                Exchange exchange(h, random);
                exchanged = ask(h, leak);
            }
            ++result.positions;
            ++result.perLevel[setup.cpuLevel];
            if (!(dealt == exchanged)) {
                if (result.differing++ == 0)
                    result.firstDifference =
                        "computer " + LevelName(setup.cpuLevel) + ", match " +
                        std::to_string(match) + ", position " + std::to_string(result.positions) +
                        ": as dealt '" + dealt.text() + "', exchanged '" + exchanged.text() + "'";
            }
            // True ends the match early, once the wanted number is reached.
            return result.positions >= positions;
        };
        const MatchResult r = runner.PlayMatch(setup, atPosition);
        if (!r.fault.empty()) result.fault = r.fault;
    }
    return result;
}

}  // namespace sim
