// The hint: what it suggests at each decision, that it reads only what the
// human can see (exchanging hidden cards never changes it, as in the fairness
// check of the computer), that it is marked on the table, and that it is counted.
#include <fstream>
#include <iterator>

#include "engine/store.h"
#include "tests/table/guided_table.h"

// Its own namespace: the suite builds several test files as one unit.
namespace hint_test {

using table_testing::Guided;
using table_testing::Names;
using table_testing::Shown;

namespace {

const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
// A Two the Very Easy computer takes from the pile.
const Names kHuman = {"2H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"};
const Names kStock = {"5H", "1S", "3H", "8D", "8H", "12D", "6S"};

bool Same(const HintAdvice& a, const HintAdvice& b) {
    return a.action == b.action && a.card == b.card;
}

// Exchanges every card of the computer's hand that the human has not seen
// taken from the pile with a stock card, and turns the stock around: nothing
// the human sees changes.
void ExchangeHiddenCards(HelloWorld& h) {
    std::vector<Card*> hidden;
    for (Card* c : h.cpu.playerHand)
        if (std::find(h.cpuTakenCards.begin(), h.cpuTakenCards.end(), c) == h.cpuTakenCards.end())
            hidden.push_back(c);
    ASSERT_GE(h.stock.size(), hidden.size());
    for (std::size_t i = 0; i < hidden.size(); ++i) {
        Card* fromStock = h.stock[i];
        h.cpu.playerHand.eraseObject(hidden[i]);
        h.cpu.playerHand.pushBack(fromStock);
        h.stock[i] = hidden[i];
    }
    std::reverse(h.stock.begin(), h.stock.end());
    h.cpu.FindBestPlay();
}

}  // namespace

TEST(Hint, ExchangingHiddenCardsNeverChangesTheAdvice) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    struct Moment {
        const char* name;
        std::function<testing::AssertionResult()> reach;
    };
    const Moment moments[] = {
        {"the up-card offer", [&] { return testing::AssertionSuccess(); }},
        {"the first draw",
         [&] {
             g.t.tap(h.passButton);
             return g.humanToPlay();
         }},
        {"the discard",
         [&] {
             g.t.tap(h.stockSprite);
             return g.still();
         }},
        {"a draw after the computer took a pile card",
         [&] {
             g.tapCard("2H");  // the computer wants any Two
             testing::AssertionResult r = g.humanToPlay();
             if (!r) return r;
             g.t.frame();
             if (h.cpuTakenCards.size() != 1 || h.cpuTakenCards[0]->name != "2H")
                 return testing::AssertionFailure() << "the taken Two is not known";
             return testing::AssertionSuccess();
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(m.reach());
        ASSERT_TRUE(h.HintAvailable());
        const HintAdvice before = h.ComputeHint();
        EXPECT_NE(before.action, HintAction::None);
        for (int round = 0; round < 3; ++round) {
            ExchangeHiddenCards(h);
            EXPECT_TRUE(Same(h.ComputeHint(), before)) << "round " << round;
        }
    }
}

TEST(Hint, ItAdvisesOnEveryDecisionAndIsMarkedUntilTheNextMove) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    g.t.frame();
    ASSERT_TRUE(Shown(h.hintButton));
    g.t.tap(h.hintButton);
    g.t.frame();
    const HintAdvice offer = h.currentHint;
    ASSERT_TRUE(offer.action == HintAction::Pass || offer.action == HintAction::TakeUpcard);
    ASSERT_TRUE(Shown(h.hintGlow));
    const engine::Node* target = offer.action == HintAction::Pass
                                     ? static_cast<engine::Node*>(h.passButton)
                                     : h.discardPile.back();
    EXPECT_TRUE(target->getBoundingBox().containsPoint(h.hintGlow->getPosition()));
    EXPECT_EQ(h.hintsUsedInMatch, 1);
    EXPECT_EQ(g.t.t.engine().store().getIntegerForKey("statHintsUsed", 0), 1);
    EXPECT_EQ(g.t.t.engine().store().getIntegerForKey("matchHintsUsed", 0), 1);

    g.t.tap(h.passButton);
    g.t.frame();
    EXPECT_FALSE(Shown(h.hintGlow)) << "a move puts the advice away";
    ASSERT_TRUE(g.humanToPlay());
    g.t.tap(h.stockSprite);
    ASSERT_TRUE(g.still());
    h.RequestHint();
    g.t.frame();
    ASSERT_EQ(h.currentHint.action, HintAction::Discard);
    ASSERT_NE(h.currentHint.card, nullptr);
    EXPECT_TRUE(h.player.playerHand.contains(h.currentHint.card));
    ASSERT_TRUE(Shown(h.hintMark));
    EXPECT_NEAR(h.hintMark->getPositionX(), h.currentHint.card->getBoundingBox().minX() + 40, 2);
    EXPECT_EQ(h.hintsUsedInMatch, 2);
    // Not on the computer's turn.
    g.tapCard(h.currentHint.card->name);
    g.t.frame();
    EXPECT_FALSE(Shown(h.hintMark));
    EXPECT_FALSE(h.HintAvailable());
    h.RequestHint();
    EXPECT_EQ(h.hintsUsedInMatch, 2);
}

// With a knock in hand, the Master's close rule decides between the
// button and playing on.
TEST(Hint, AKnockableHandIsToldToCloseOrToPlayOn) {
    Guided g;
    HelloWorld& h = g.h();
    // Melds 3C 4C 5C, 7D 7H 7S, 12C 12D 12H; 1S loose: deadwood 1 before drawing.
    const Names human = {"3C", "4C", "5C", "7D", "7H", "7S", "12C", "12D", "12H", "1S"};
    const Names cpu = {"2D", "4D", "6C", "8H", "9S", "10H", "11H", "11S", "13D", "2S"};
    ASSERT_TRUE(g.deal(human, cpu, "13S", {"5H", "3H", "8D", "9D", "10S"}));
    g.t.tap(h.passButton);
    ASSERT_TRUE(g.humanToPlay());
    g.t.frame();
    ASSERT_TRUE(Shown(h.knockButton));
    h.RequestHint();
    g.t.frame();
    // Deadwood 1 before drawing: the Master never knocks before a draw, which
    // can only help, so the hint says to play on and marks the stock.
    ASSERT_EQ(h.currentHint.action, HintAction::DrawStock);
    ASSERT_TRUE(Shown(h.hintGlow));
    EXPECT_TRUE(h.stockSprite->getBoundingBox().containsPoint(h.hintGlow->getPosition()));
    EXPECT_NE(g.prompt().find("or Knock now"), std::string::npos) << g.prompt();
    g.t.tap(h.stockSprite);
    ASSERT_TRUE(g.still());
    g.t.frame();
    ASSERT_TRUE(Shown(h.knockButton));
    h.RequestHint();
    g.t.frame();
    // With eleven cards: knock now, or the discard that plays on.
    ASSERT_TRUE(h.currentHint.action == HintAction::Close ||
                h.currentHint.action == HintAction::Discard);
    if (h.currentHint.action == HintAction::Close) {
        EXPECT_TRUE(h.knockButton->getBoundingBox().containsPoint(h.hintGlow->getPosition()));
    } else {
        EXPECT_TRUE(Shown(h.hintMark));
        EXPECT_TRUE(h.player.playerHand.contains(h.currentHint.card));
    }
    EXPECT_EQ(g.prompt(), "Tap a card to discard it, or Knock now");
}

// Left and resumed, the hint still knows the pile card the computer was seen to take.
TEST(Hint, AResumedDealKeepsThePileCardsTheComputerWasSeenToTake) {
    std::string bytes;
    {
        Guided g;
        HelloWorld& h = g.h();
        ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
        g.t.tap(h.passButton);
        ASSERT_TRUE(g.humanToPlay());
        g.t.tap(h.stockSprite);
        ASSERT_TRUE(g.still());
        g.tapCard("2H");  // the computer wants any Two
        ASSERT_TRUE(g.humanToPlay());
        g.t.frame();
        ASSERT_EQ(h.cpuTakenCards.size(), 1u);
        std::ifstream in(g.t.t.storePath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    Guided again(true, true, bytes);
    HelloWorld& h = again.h();
    again.t.frame();
    ASSERT_TRUE(Shown(h.resumeButton));
    again.t.tap(h.resumeButton);
    ASSERT_TRUE(again.humanToPlay());
    again.t.frame();
    ASSERT_EQ(h.cpuTakenCards.size(), 1u);
    EXPECT_EQ(h.cpuTakenCards[0]->name, "2H");
}

}  // namespace hint_test
