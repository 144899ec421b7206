// What the computer did, told over the prompt: the sentence for each of its
// moves, the line at the table after each, forgotten at the player's next
// move; its speech bubble clear of the prompt; after the player's knock the
// card the table laid down, and the computer's lay-offs, tagged as its own.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/table/guided_table.h"

// Its own namespace: the suite builds several test files as one unit.
namespace computer_news_test {

using table_testing::Guided;
using table_testing::Names;
using table_testing::Shown;

namespace {

// The Very Easy computer holds 2C 2D and 9C 9D 9H: it takes a Two, from the
// pile or as the up-card, and throws the king of spades first.
const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
const Names kHuman = {"2H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"};
const Names kStock = {"5H", "1S", "3H", "8D", "8H"};

std::string News(Guided& g) {
    return Shown(g.h().newsLabel) ? g.h().newsLabel->getString() : "";
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

TEST(ComputerNews, EachMoveHasItsSentence) {
    Guided g;
    ASSERT_TRUE(g.built);
    Card* seven = g.t.card("7H");
    Card* king = g.t.card("13S");
    auto news = [](bool passed, Card* taken, bool upCard, bool drew, Card* thrown, int close) {
        ComputerNews n;
        n.passed = passed;
        n.taken = taken;
        n.tookUpCard = upCard;
        n.drew = drew;
        n.thrown = thrown;
        n.close = close;
        return n;
    };
    const int none = -1, knock = close_type::kKnock, gin = close_type::kGin,
              bigGin = close_type::kBigGin;
    struct Case {
        ComputerNews news;
        std::string text;
    };
    const Case cases[] = {
        {news(false, nullptr, false, false, nullptr, none), ""},
        {news(true, nullptr, false, false, nullptr, none), "The computer passed"},
        {news(false, seven, true, false, nullptr, none),
         "The computer took the up-card, the 7 of hearts"},
        {news(false, seven, true, false, king, none),
         "The computer took the up-card and threw the king of spades"},
        {news(false, seven, false, false, nullptr, none), "The computer took your 7 of hearts"},
        {news(false, seven, false, false, king, none),
         "The computer took your 7 of hearts and threw the king of spades"},
        {news(false, nullptr, false, true, nullptr, none), "The computer drew from the stock"},
        {news(false, nullptr, false, true, king, none),
         "The computer drew from the stock and threw the king of spades"},
        {news(false, nullptr, false, false, nullptr, knock), "The computer knocked"},
        {news(false, nullptr, false, true, nullptr, knock),
         "The computer drew from the stock and knocked"},
        {news(false, seven, false, false, nullptr, gin),
         "The computer took your 7 of hearts and went gin"},
        {news(false, seven, true, false, nullptr, knock),
         "The computer took the up-card, the 7 of hearts, and knocked"},
        {news(false, nullptr, false, true, nullptr, bigGin),
         "The computer drew from the stock and went big gin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputerNewsText(c.news), c.text);
    EXPECT_EQ(ComputerLayOffText(false, 0, nullptr),
              "The computer lays off its cards on your melds");
    EXPECT_EQ(ComputerLayOffText(true, 0, nullptr),
              "None of the computer's cards fits your melds: press Continue");
    EXPECT_EQ(ComputerLayOffText(true, 1, seven),
              "The computer laid off the 7 of hearts on your melds: press Continue");
    EXPECT_EQ(ComputerLayOffText(true, 2, seven),
              "The computer laid off 2 cards on your melds, marked CPU: press Continue");
    EXPECT_EQ(KnockCardText(king), "You knocked: your king of spades went face down on the pile");
}

// At the table: each of the computer's moves, told over the prompt (which
// still says what the player may do) until the player's next move.
TEST(ComputerNews, TheLineTellsTheComputersMoveUntilThePlayerMoves) {
    struct Case {
        const char* what;
        bool humanStarts;
        Names human, cpu;
        const char* up;
        Names stock;
        // The player's moves up to the computer's answer.
        std::function<void(Guided&)> play;
        std::string news, prompt;
    };
    auto pass = [](Guided& g) {
        g.t.frame();
        g.t.tap(g.h().passButton);
    };
    auto passDrawThrow = [pass](const char* card) {
        return [pass, card](Guided& g) {
            pass(g);
            ASSERT_TRUE(g.humanToPlay());
            g.t.tap(g.h().stockSprite);
            ASSERT_TRUE(g.still());
            g.tapCard(card);
        };
    };
    const Case cases[] = {
        {"a pass", true, kHuman, kCpu, "10H", kStock, pass, "The computer passed",
         "Draw a card from the stock"},
        {"the up-card taken and a throw", true, kHuman, kCpu, "2S", kStock, pass,
         "The computer took the up-card and threw the king of spades",
         "Draw from the stock or take the king of spades from the pile"},
        {"a draw and a throw", true, kHuman, kCpu, "10H", kStock, passDrawThrow("13D"),
         "The computer drew from the stock and threw the king of spades",
         "Draw from the stock or take the king of spades from the pile"},
        {"the player's discard taken and a throw", true, kHuman, kCpu, "10H", kStock,
         passDrawThrow("2H"), "The computer took your 2 of hearts and threw the king of spades",
         "Draw from the stock or take the king of spades from the pile"},
        {"a knock",
         false,
         table_testing::kKnockHuman,
         table_testing::kKnockCpu,
         "9D",
         {"12H"},
         [](Guided& g) {
             ASSERT_TRUE(g.until([&] { return g.h().turn == table_side::kHuman; }, "its pass"));
             g.t.frame();
             g.t.tap(g.h().passButton);
         },
         "The computer drew from the stock and knocked",
         "Tap your marked cards to lay them off on the computer's melds, then Continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Guided g(c.humanStarts);
        HelloWorld& h = g.h();
        ASSERT_TRUE(g.deal(c.human, c.cpu, c.up, c.stock));
        c.play(g);
        ASSERT_TRUE(g.until(
            [&] {
                const bool mine = h.gameState == table_state::kLayingOff
                                      ? !h.revealPending
                                      : h.turn == table_side::kHuman && !h.discardPending;
                return mine && !h.CheckAnimations();
            },
            "the player's turn"));
        g.t.frame();
        EXPECT_EQ(News(g), c.news);
        EXPECT_EQ(g.prompt(), c.prompt);
        EXPECT_EQ(h.newsLabel->getPositionX(), h.promptLabel->getPositionX());
        EXPECT_GT(h.newsLabel->getPositionY(), h.promptLabel->getPositionY()) << "over the prompt";
        // Both lines on the plate.
        const engine::Rect plate = h.promptPlate->getBoundingBox();
        for (const engine::Label* l : {h.newsLabel, h.promptLabel}) {
            EXPECT_LE(plate.minY(), l->getBoundingBox().minY());
            EXPECT_GE(plate.maxY(), l->getBoundingBox().maxY());
        }
        // Still between the computer's cards and the piles.
        for (const Card* card : h.cpu.playerHand)
            EXPECT_FALSE(Overlap(plate, card->getBoundingBox())) << card->name;
        EXPECT_FALSE(Overlap(plate, h.stockSprite->getBoundingBox()));
    }
    // The player's next move puts it away: the plate holds the prompt alone.
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    pass(g);
    ASSERT_TRUE(g.humanToPlay());
    g.t.frame();
    ASSERT_EQ(News(g), "The computer passed");
    const float twoLines = h.promptPlate->getBoundingBox().size.height;
    g.t.tap(h.stockSprite);
    ASSERT_TRUE(g.still());
    g.t.frame();
    EXPECT_EQ(News(g), "");
    EXPECT_EQ(g.prompt(), "Tap a card to discard it");
    EXPECT_EQ(h.promptLabel->getPositionY(), layout::kPromptY);
    EXPECT_LT(h.promptPlate->getBoundingBox().size.height, twoLines);
}

// The computer's bubble says what the line says, in its own short word, and
// stands clear of the prompt, which stays readable under it.
TEST(ComputerNews, TheBubbleLeavesThePromptInSight) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    g.t.frame();
    g.t.tap(h.passButton);
    ASSERT_TRUE(g.until([&] { return h.message.Active(); }, "the computer's answer"));
    g.t.frame();
    EXPECT_EQ(h.message.label->getString(), "Pass");
    ASSERT_TRUE(Shown(h.message.bubble));
    EXPECT_TRUE(Shown(h.promptLabel)) << "the prompt shows while the computer speaks";
    EXPECT_EQ(News(g), "The computer passed");
    EXPECT_FALSE(Overlap(h.message.bubble->getBoundingBox(), h.promptPlate->getBoundingBox()));
}

// The longest of the sentences, with the longest card name in each place,
// stays inside the plate.
TEST(ComputerNews, TheLongestSentencesFitThePlate) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(kHuman, kCpu, "10H", kStock));
    g.t.tap(h.passButton);
    ASSERT_TRUE(g.humanToPlay());
    g.t.frame();
    ASSERT_TRUE(Shown(h.newsLabel));
    Card* queen = g.t.card("12D");
    ComputerNews upAndThrow;
    upAndThrow.taken = queen;
    upAndThrow.tookUpCard = true;
    upAndThrow.thrown = queen;
    ComputerNews takeAndThrow = upAndThrow;
    takeAndThrow.tookUpCard = false;
    ComputerNews upAndBigGin = upAndThrow;
    upAndBigGin.thrown = nullptr;
    upAndBigGin.close = close_type::kBigGin;
    const float plate = h.promptPlate->getBoundingBox().size.width;
    for (const std::string& text :
         {ComputerNewsText(upAndThrow), ComputerNewsText(takeAndThrow),
          ComputerNewsText(upAndBigGin), ComputerLayOffText(true, 1, queen),
          ComputerLayOffText(true, 10, queen), KnockCardText(queen)}) {
        h.newsLabel->setString(text);
        EXPECT_LT(h.newsLabel->getBoundingBox().size.width, plate - 20) << text;
    }
}

// The player knocks with eleven cards: the table lays down the best card and
// says which; the computer lays off what fits, each card tagged as its own,
// or the line says that nothing fits.
TEST(ComputerNews, AfterThePlayersKnockTheLineSaysWhatWentAndWhatTheComputerLaidOff) {
    // Runs of hearts and of spades and the Sevens, the 2C loose; the up-card
    // KD makes eleven, and the table lays the KD down.
    const Names human = {"3H", "4H", "5H", "7C", "7D", "7S", "10S", "11S", "12S", "2C"};
    struct Case {
        const char* what;
        Names cpu;
        std::string prompt;
        Names tagged;
    };
    const Case cases[] = {
        {"nothing fits",
         {"2D", "8C", "9D", "12C", "11C", "6D", "4S", "1C", "3S", "12D"},
         "None of the computer's cards fits your melds: press Continue",
         {}},
        {"one card",
         {"6H", "8C", "9D", "12C", "11C", "6D", "4S", "1C", "3S", "12D"},
         "The computer laid off the 6 of hearts on your melds: press Continue",
         {"6H"}},
        {"two cards",
         {"6H", "8C", "9D", "12C", "11C", "6D", "4S", "1C", "3S", "13S"},
         "The computer laid off 2 cards on your melds, marked CPU: press Continue",
         {"13S", "6H"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Guided g;
        HelloWorld& h = g.h();
        ASSERT_TRUE(g.deal(human, c.cpu, "13D", {"5C", "9H", "10C"}));
        g.t.frame();
        g.t.tap(h.discardPile.back());
        ASSERT_TRUE(g.still());
        g.t.frame();
        ASSERT_TRUE(Shown(h.knockButton));
        g.t.tap(h.knockButton);
        ASSERT_TRUE(
            g.until([&] { return h.gameState == table_state::kLayingOff && h.cpuLayOffsDone; },
                    "the computer's lay-offs"));
        // Laid off once: the hands stand still while the player reads.
        ASSERT_TRUE(g.still());
        g.t.frame();
        EXPECT_EQ(News(g), "You knocked: your king of diamonds went face down on the pile");
        EXPECT_EQ(g.prompt(), c.prompt);
        Names tagged;
        for (const engine::Sprite* m : h.laidOffMarks) {
            if (!Shown(m)) continue;
            for (const Card* card : h.player.playerHand) {
                const engine::Rect b = card->getBoundingBox();
                if (std::abs(m->getPositionX() - (b.minX() + 40)) < 2 &&
                    m->getPositionY() > b.maxY())
                    tagged.push_back(card->name);
            }
        }
        std::sort(tagged.begin(), tagged.end());
        EXPECT_EQ(tagged, c.tagged);
        // Tagged also with the guidance off, in the deal's result.
        h.guidance = false;
        g.t.tap(h.continueButton);
        g.t.run(0.1f);
        EXPECT_EQ(h.gameState, table_state::kDealScored);
        std::size_t shown = 0;
        for (const engine::Sprite* m : h.laidOffMarks)
            shown += Shown(m);
        EXPECT_EQ(shown, c.tagged.size());
    }
}

}  // namespace computer_news_test
