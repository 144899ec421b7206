// The guidance beside the rules: the prompt line in each state, the marks on
// the cards that matter, the answers to taps that do nothing, the deadwood pair
// label, the computer's melds at the close, and the switch that turns it off.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/table/guided_table.h"

// Its own namespace: the suite builds several test files as one unit.
namespace guidance_test {

using table_testing::Guided;
using table_testing::Names;
using table_testing::Shown;

namespace {

// A human hand with no group at all (deadwood 66) and a computer hand the
// Very Easy level plays simply; none of the stock cards forms a group with it.
const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
const Names kHuman = {"1H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"};
const Names kStock = {"5H", "1S", "3H", "8D", "8H"};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

TEST(Guidance, ThePromptSaysWhatTheHumanMayDoThroughATurn) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    g.t.frame();
    EXPECT_EQ(g.prompt(), "Take the up-card, the 10 of hearts, or Pass");
    EXPECT_TRUE(Shown(h.promptLabel));
    EXPECT_TRUE(Shown(h.upcardGlow)) << "the offered up-card is marked";
    EXPECT_EQ(h.upcardGlow->getPosition(), h.discardPile.back()->getPosition());
    EXPECT_TRUE(Shown(h.hintButton));
    // The prompt line lies between the computer's cards and the piles.
    const engine::Rect line = h.promptPlate->getBoundingBox();
    for (const Card* c : h.cpu.playerHand)
        EXPECT_FALSE(Overlap(line, c->getBoundingBox())) << c->name;
    for (const Card* c : h.player.playerHand)
        EXPECT_FALSE(Overlap(line, c->getBoundingBox())) << c->name;
    EXPECT_FALSE(Overlap(line, h.discardPile.back()->getBoundingBox()));

    g.t.tap(h.passButton);
    ASSERT_TRUE(g.humanToPlay());
    g.t.frame();
    EXPECT_FALSE(Shown(h.hintButton) && h.turn != table_side::kHuman);
    // Both passed: the up-card may not be taken as the first draw.
    EXPECT_EQ(g.prompt(), "Draw a card from the stock");
    g.t.tap(h.stockSprite);
    ASSERT_TRUE(g.still());
    g.t.frame();
    EXPECT_EQ(g.prompt(), "Tap a card to discard it");
    Card* drawn = g.t.card("5H");
    ASSERT_TRUE(Shown(h.drawnMark)) << "the drawn card is marked";
    EXPECT_NEAR(h.drawnMark->getPositionX(), drawn->getBoundingBox().minX() + 40, 2);
    EXPECT_GT(h.drawnMark->getPositionY(), drawn->getBoundingBox().maxY());
    // With eleven cards the label shows the deadwood and what the best discard leaves.
    EXPECT_EQ(h.deadwoodLabelPlayer->getString(),
              std::to_string(h.player.GetDeadwood()) + " -> " +
                  std::to_string(h.player.DeadwoodAfterLayDown()));
    EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "71 -> 61");

    g.tapCard("13D");
    g.t.frame();
    EXPECT_FALSE(Shown(h.drawnMark));
    EXPECT_EQ(h.deadwoodLabelPlayer->getString(), std::to_string(h.player.GetDeadwood()));
    EXPECT_EQ(g.prompt(), "The computer is playing");
    EXPECT_FALSE(Shown(h.hintButton));
    // Its turn: taps on the human's cards get an answer.
    g.tapCard("1H");
    g.t.frame();
    EXPECT_EQ(g.prompt(), "Wait: the computer is playing");

    ASSERT_TRUE(g.humanToPlay());
    g.t.run(2);  // the answer has gone
    g.t.frame();
    EXPECT_EQ(g.prompt(), "Draw from the stock or take the king of spades from the pile")
        << "it names the computer's discard, a face card in small letters mid-sentence";
}

TEST(Guidance, TapsThatDoNothingGetAnAnswerThatGoesAway) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    struct Case {
        const char* what;
        std::function<void()> tap;
        std::string answer;
    };
    const Case cases[] = {
        {"the stock during the offer", [&] { g.t.tap(h.stockSprite); },
         "First take the up-card or press Pass"},
        {"a hand card during the offer", [&] { g.tapCard("7S"); },
         "First take the up-card or press Pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.t.run(2);
        g.t.tapAt({5, 300});  // the bare felt: no answer
        g.t.frame();
        EXPECT_EQ(g.prompt(), "Take the up-card, the 10 of hearts, or Pass");
        c.tap();
        g.t.frame();
        EXPECT_EQ(h.gameState, table_state::kUpCardOffer);
        EXPECT_EQ(g.prompt(), c.answer);
        EXPECT_EQ(h.promptLabel->getTextColor().g, 196) << "an answer stands out";
        g.t.run(2);
        EXPECT_EQ(g.prompt(), "Take the up-card, the 10 of hearts, or Pass");
    }
    // A tap that does act gets no answer.
    g.t.tap(h.discardPile.back());
    g.t.frame();
    EXPECT_EQ(g.prompt(), "Tap a card to discard it");
    EXPECT_EQ(h.player.playerHand.size(), 11u);
    g.t.run(0.1f);
    ASSERT_TRUE(g.still());
    g.t.frame();
    // The taken up-card is the drawn card, wherever sorting put it.
    Card* up = g.t.card("10H");
    ASSERT_TRUE(Shown(h.drawnMark));
    EXPECT_NEAR(h.drawnMark->getPositionX(), up->getBoundingBox().minX() + 40, 2);
    g.t.tap(h.stockSprite);
    g.t.frame();
    EXPECT_EQ(g.prompt(), "You hold eleven cards: tap one of yours to discard it");
}

TEST(Guidance, LayOffsMarkTheCardsThatFitAndTheComputersMelds) {
    Guided g(false);
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    g.t.frame();
    g.t.tap(h.passButton);
    ASSERT_TRUE(g.until([&] { return h.gameState == table_state::kLayingOff && !h.revealPending; },
                        "the knock"));
    ASSERT_TRUE(g.still());
    g.t.frame();
    EXPECT_EQ(g.prompt(),
              "Tap your marked cards to lay them off on the computer's melds, then Continue");
    auto marked = [&] {
        Names out;
        for (const engine::Sprite* m : h.fitMarks) {
            if (!Shown(m)) continue;
            for (const Card* c : h.player.playerHand) {
                const engine::Rect b = c->getBoundingBox();
                if (std::abs(m->getPositionX() - (b.minX() + 40)) < 2) out.push_back(c->name);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(marked(), (Names{"2C", "6C", "7C"}));
    // Every card of the computer's three melds carries a marker; the 1S does not.
    int markers = 0;
    for (const engine::Sprite* m : h.cpuMeldMarkers)
        markers += Shown(m);
    EXPECT_EQ(markers, 9);
    // A card that does not fit is answered; one that fits is laid off.
    g.tapCard("9S");
    g.t.frame();
    EXPECT_EQ(g.prompt(), "The 9 of spades does not fit the computer's melds");
    g.t.run(2);
    g.tapCard("2C");
    ASSERT_TRUE(g.still());
    g.t.frame();
    EXPECT_EQ(marked(), (Names{"6C", "7C"}));
    g.tapCard("6C");
    ASSERT_TRUE(g.still());
    g.tapCard("7C");
    ASSERT_TRUE(g.still());
    g.t.frame();
    EXPECT_EQ(marked(), Names{});
    EXPECT_EQ(g.prompt(), "No card of yours fits the computer's melds: press Continue");
}

TEST(Guidance, TurnedOffInTheOptionsNothingOfItShowsAndTheChoiceIsStored) {
    Guided g(true, false);
    HelloWorld& h = g.h();
    EXPECT_FALSE(h.guidance);
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    g.t.frame();
    EXPECT_FALSE(Shown(h.promptLabel));
    EXPECT_FALSE(Shown(h.hintButton));
    EXPECT_FALSE(Shown(h.upcardGlow)) << "the offer looks as it did without guidance";
    g.t.tap(h.discardPile.back());
    ASSERT_TRUE(g.still());
    g.t.frame();
    EXPECT_FALSE(Shown(h.drawnMark));
    EXPECT_EQ(h.deadwoodLabelPlayer->getString(), std::to_string(h.player.GetDeadwood()));
    g.t.tap(h.stockSprite);
    g.t.frame();
    EXPECT_FALSE(Shown(h.promptLabel)) << "no answer either";

    // On the options panel's second page, ticked again, and kept.
    g.t.tap(h.optionsButton);
    g.t.frame();
    EXPECT_FALSE(Shown(h.guidanceCheckBox));
    g.t.tap(h.moreButton);
    g.t.frame();
    ASSERT_TRUE(Shown(h.guidanceCheckBox));
    for (const engine::Node* n : std::initializer_list<const engine::Node*>{
             h.soundCheckBox, h.masterCheckBox, h.masterCaption, h.difficultySlider,
             h.cardStyleAButton})
        EXPECT_FALSE(Shown(n)) << "the first page's rows are put away";
    EXPECT_FALSE(Shown(h.moreButton));
    g.t.tap(h.guidanceCheckBox);
    EXPECT_TRUE(h.guidance);
    g.t.tap(h.firstPageButton);
    EXPECT_TRUE(Shown(h.soundCheckBox));
    EXPECT_FALSE(Shown(h.guidanceCheckBox));
    g.t.tap(h.backButton);
    EXPECT_FALSE(Shown(h.moreButton));
    EXPECT_TRUE(g.t.t.engine().store().getBoolForKey("guidance", false));
    g.t.frame();
    EXPECT_TRUE(Shown(h.promptLabel));
}

// The prompt names cards inside its sentences: face cards and aces in small
// letters like the words around them; a sentence that starts with a card
// starts with a capital all the same.
TEST(Guidance, CardsAreNamedInTheSentencesOwnLetters) {
    Guided g;
    ASSERT_TRUE(g.built);
    const std::pair<const char*, const char*> cases[] = {
        {"1S", "the ace of spades"},    {"2C", "the 2 of clubs"},
        {"10H", "the 10 of hearts"},    {"11C", "the jack of clubs"},
        {"12H", "the queen of hearts"}, {"13D", "the king of diamonds"},
    };
    for (const auto& [name, words] : cases)
        EXPECT_EQ(CardInWords(g.t.card(name)), words);

    // After the computer's knock, a tap on a jack that fits none of its melds.
    Guided k(false);
    HelloWorld& h = k.h();
    ASSERT_TRUE(k.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(k.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    k.t.frame();
    k.t.tap(h.passButton);
    ASSERT_TRUE(k.until([&] { return h.gameState == table_state::kLayingOff && !h.revealPending; },
                        "the knock"));
    ASSERT_TRUE(k.still());
    k.t.frame();
    k.tapCard("11S");
    k.t.frame();
    EXPECT_EQ(k.prompt(), "The jack of spades does not fit the computer's melds");
}

}  // namespace guidance_test
