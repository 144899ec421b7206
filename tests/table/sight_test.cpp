// What a player sees on the table: the deadwood from the moment the hand is
// dealt, the loose cards in the chosen order, an options panel nothing is drawn
// over, the closing buttons in the frame the turn begins, and the computer's
// fanned hand closing up after it plays a card.
#include "engine/label.h"
#include "engine/touch_targets.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "tests/table/table_fixture.h"

// Its own namespace: the suite builds several test files as one unit.
namespace sight_test {

using table_testing::Table;

namespace {

using Names = std::vector<std::string>;

std::string NamesOf(const engine::RefVector<Card>& cards) {
    std::string out;
    for (const Card* c : cards)
        out += (out.empty() ? "" : " ") + c->name;
    return out;
}

// The computer's hand of the scripted deals (Very Easy): it wants any Two and
// throws the highest-ranked card in no group, here the King of spades.
const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
// A human hand that can knock at once: deadwood 1.
const Names kKnocker = {"1H", "2H", "3H", "10C", "11C", "12C", "5S", "6S", "7S", "1D"};
const Names kStock = {"5H", "1S", "12D"};

Names Deck(const Names& human, const Names& cpu, const std::string& up, const Names& stock) {
    Names top = human;
    top.insert(top.end(), cpu.begin(), cpu.end());
    top.push_back(up);
    top.insert(top.end(), stock.begin(), stock.end());
    return top;
}

class Sight {
  public:
    explicit Sight(bool humanStarts = true) {
        t.t.engine().store().setIntegerForKey("percentAI", 0);
        t.t.engine().store().setIntegerForKey("percentSliderGameSpeed", 10);
        built = t.build();
        if (built) t.table->humanStarts = humanStarts;
    }
    HelloWorld& h() { return *t.table; }
    // Starts a match with the deck arranged; returns before the deal.
    void deal(const Names& top) {
        t.frame();
        t.tap(h().newGameButton);
        t.frame();
        t.arrangeDeck(top);
    }
    Table t;
    bool built = false;
};

TEST(Sight, TheHumansDeadwoodShowsFromTheMomentTheHandIsDealt) {
    Sight s;
    ASSERT_TRUE(s.built);
    HelloWorld& h = s.h();
    s.t.dealArranged(Deck({"1H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"}, kCpu,
                          "12H", kStock));
    ASSERT_EQ(h.gameState,
              table_state::kUpCardOffer);  // the up-card offer is decided on this number
    EXPECT_EQ(h.player.GetDeadwood(), 66);
    EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "66");
}

// The loose cards by suit and then rank, the melds first (Separate melds on),
// also for a card drawn onto the end of the hand.
TEST(Sight, SortBySuitPutsTheMeldsFirstThenTheLooseCardsBySuitAndRank) {
    Sight s;
    ASSERT_TRUE(s.built);
    HelloWorld& h = s.h();
    s.t.dealArranged(Deck({"13C", "7C", "5D", "5H", "5S", "10C", "3C", "1C", "12D", "3D"}, kCpu,
                          "12H", {"6C", "12S", "4H"}));
    s.t.tap(h.optionsButton);
    s.t.slide(h.sortSlider, 1);
    s.t.tap(h.backButton);
    ASSERT_TRUE(h.sortByMelds);
    EXPECT_EQ(NamesOf(h.player.playerHand), "5D 5H 5S 1C 3C 7C 10C 13C 3D 12D");
    s.t.frame();
    s.t.tap(h.passButton);
    ASSERT_TRUE(s.t.runUntil(
        [&] { return h.gameState == table_state::kTurns && h.turn == table_side::kHuman; }));
    s.t.tap(h.stockSprite);
    EXPECT_EQ(NamesOf(h.player.playerHand), "5D 5H 5S 1C 3C 6C 7C 10C 13C 3D 12D");
}

// At the deal result, the options panel opened: Continue is neither drawn over
// the panel nor pressed through it, and comes back when the panel closes.
TEST(Sight, NothingOfTheTableIsDrawnOverTheOpenOptionsPanelOrTakesItsTouches) {
    Sight s;
    ASSERT_TRUE(s.built);
    HelloWorld& h = s.h();
    s.t.dealArranged(Deck(kKnocker, kCpu, "12H", kStock));
    s.t.frame();
    s.t.tap(h.passButton);
    ASSERT_TRUE(s.t.runUntil(
        [&] { return h.gameState == table_state::kTurns && h.turn == table_side::kHuman; }));
    ASSERT_TRUE(h.knockButton->isVisible());
    s.t.tap(h.knockButton);
    ASSERT_TRUE(s.t.runUntil(
        [&] { return h.continueButton->isVisible() && h.gameState == table_state::kLayingOff; }));
    s.t.tap(h.continueButton);
    ASSERT_TRUE(s.t.runUntil(
        [&] { return h.gameState == table_state::kDealScored && h.continueButton->isVisible(); }));
    const std::string result = h.scoreLabel->getString();
    s.t.tap(h.optionsButton);
    ASSERT_EQ(h.gameState, table_state::kOptionsOpen);
    s.t.frame();
    const int panelLayer = h.optionsPanel->getLocalZOrder();
    for (const auto& child : h.getChildren())
        if (child->isVisible() && child->getLocalZOrder() > panelLayer)
            ADD_FAILURE() << "a node drawn over the panel at layer " << child->getLocalZOrder();
    // Taps where Continue stood (outside the Back button's touch area, which
    // is the panel's), and on a hand card under the panel.
    const engine::Rect c = h.continueButton->getBoundingBox();
    const engine::Rect back = engine::touch_targets::touchRect(h.backButton);
    for (float x = c.minX() + 2; x < c.maxX(); x += 8)
        for (float y = c.minY() + 2; y < c.maxY(); y += 8)
            if (!back.containsPoint({x, y})) s.t.tapAt({x, y});
    s.t.tap(h.player.playerHand[0]);
    EXPECT_EQ(h.gameState, table_state::kOptionsOpen);
    EXPECT_EQ(h.selectedCard, nullptr);
    s.t.tap(h.backButton);
    EXPECT_EQ(h.gameState, table_state::kDealScored);
    EXPECT_TRUE(h.continueButton->isVisible());
    EXPECT_EQ(h.scoreLabel->getString(), result);
    s.t.tap(h.continueButton);
    EXPECT_EQ(h.gameState, table_state::kShuffle);
}

// The turn begins inside a frame's step (the computer passes on the up-card,
// or its discard lands): the frame that shows the human's turn shows Knock.
TEST(Sight, TheKnockButtonShowsInTheFrameTheHumansTurnBegins) {
    Sight s;
    ASSERT_TRUE(s.built);
    HelloWorld& h = s.h();
    s.t.dealArranged(Deck(kKnocker, kCpu, "12H", kStock));
    s.t.frame();
    s.t.tap(h.passButton);
    auto humanTurnBegins = [&] {
        for (int f = 0; f < 64 * 20; ++f) {
            const bool before = h.gameState == table_state::kTurns &&
                                h.turn == table_side::kHuman && !h.discardPending;
            s.t.frame();
            if (!before && h.gameState == table_state::kTurns && h.turn == table_side::kHuman &&
                !h.discardPending)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(humanTurnBegins());  // the computer passed on the up-card
    EXPECT_TRUE(h.knockButton->isVisible());
    s.t.tap(h.stockSprite);  // 5H
    ASSERT_TRUE(s.t.runUntil([&] { return !h.CheckAnimations(); }));
    const engine::Vec2 p = s.t.card("5H")->getPosition();
    s.t.tapAt({p.x - 10, p.y});
    ASSERT_TRUE(h.discardPending);
    ASSERT_TRUE(humanTurnBegins());  // the computer's discard landed
    EXPECT_TRUE(h.knockButton->isVisible());
}

// The computer took the up-card into an eleventh place and throws a card from
// the middle of its fan: the others close up.
TEST(Sight, TheComputersHandClosesUpAfterItPlaysACard) {
    Sight s(false);
    ASSERT_TRUE(s.built);
    HelloWorld& h = s.h();
    s.deal(Deck({"1H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"}, kCpu, "2H",
                {"5H", "1S", "3H"}));
    ASSERT_TRUE(s.t.runUntil([&] { return h.discardPending; }));
    ASSERT_EQ(h.discardPile.back()->name, "13S");
    ASSERT_TRUE(s.t.runUntil([&] { return !h.CheckAnimations(); }));
    ASSERT_EQ(h.cpu.playerHand.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(h.cpu.playerHand[i]->getPosition(), h.CpuSlot(static_cast<int>(i)))
            << h.cpu.playerHand[i]->name;
}

}  // namespace

}  // namespace sight_test
