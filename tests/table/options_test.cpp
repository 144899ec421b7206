// The options panel: opening freezes the deal, each control acts at once, the
// store is written only when the panel closes.
#include "engine/label.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/slider.h"
#include "tests/table/table_fixture.h"

using table_testing::Table;

namespace {

// The panel is opened after the shuffle but before a card is dealt, so an empty hand later proves
// that the deal stood still.
TEST(Options, OpeningFreezesTheDealAndClosingRestoresItsState) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.frame();
    t.tap(h.newGameButton);
    t.frame();  // shuffling: state 2
    ASSERT_EQ(h.gameState, table_state::kDeal);
    t.tap(h.optionsButton);
    EXPECT_EQ(h.gameState, table_state::kOptionsOpen);
    EXPECT_TRUE(h.optionsPanel->isVisible());
    EXPECT_FALSE(h.optionsButton->isVisible());
    t.run(10);
    EXPECT_TRUE(h.player.playerHand.empty());  // nothing was dealt while it was open
    t.tap(h.backButton);
    // Closing brings back the state that was interrupted, not a fixed one; reaching the up-card
    // offer afterwards shows that the deal really goes on.
    EXPECT_EQ(h.gameState, table_state::kDeal);
    EXPECT_FALSE(h.optionsPanel->isVisible());
    EXPECT_TRUE(h.optionsButton->isVisible());
    ASSERT_TRUE(t.runUntil([&] { return h.gameState == table_state::kUpCardOffer; }));
}

TEST(Options, GameSpeedSliderChangesTheLabelThroughEveryValueAndTheMoveDuration) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.tap(h.optionsButton);
    engine::Slider* s = h.gameSpeedSlider;
    // The label and the duration are checked after each step. The duration falls by 0.1 s per
    // unit: 6 gives 0.9 s and 10 gives 0.5 s.
    for (int v = 6; v <= 10; ++v) {
        t.slide(s, v);
        EXPECT_EQ(h.gameSpeedLabel->getString(), std::to_string(v));
        EXPECT_FLOAT_EQ(h.moveDuration, 1.5f - 0.1f * static_cast<float>(v));
    }
    EXPECT_EQ(h.percentSliderGameSpeed, 10);
    EXPECT_FLOAT_EQ(h.moveDuration, 0.5f);
    // The lowest value gives the longest move, 1.5 s, so the duration does not reach zero at
    // either end of the slider.
    t.slide(s, 0);
    EXPECT_FLOAT_EQ(h.moveDuration, 1.5f);
    EXPECT_EQ(h.gameSpeedLabel->getString(), "0");
}

TEST(Options, StoredOnlyWhenThePanelCloses) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.tap(h.optionsButton);
    // The slider acts on the computer and the label at once, while the stored level must wait for
    // the panel to close.
    t.slide(h.difficultySlider, 4);
    EXPECT_EQ(h.cpu.aiLevel, 4);  // at once
    EXPECT_EQ(h.difficultyLabel->getString(), "Very Hard");
    t.tap(h.soundCheckBox);
    EXPECT_FALSE(h.sound);
    EXPECT_TRUE(t.logged("checkbox 1 clicked"));
    {
        // A separate store on the same backend shows what has been written so far. Getting the
        // default of -1 back means that the key is not there yet.
        engine::Store disk(t.t.backend());
        EXPECT_EQ(disk.getIntegerForKey("percentAI", -1), -1);
    }
    t.tap(h.backButton);
    engine::Store disk(t.t.backend());
    EXPECT_EQ(disk.getIntegerForKey("percentAI", -1), 4);
    // The defaults passed in these checks differ from the expected values, so a key that was never
    // written fails the test instead of passing by its default.
    EXPECT_FALSE(disk.getBoolForKey("sound", true));
    // Closing with nothing changed writes all seven option keys again.
    EXPECT_TRUE(disk.getBoolForKey("sortByRank", false));
    EXPECT_FALSE(disk.getBoolForKey("sortBySuit", true));
    EXPECT_TRUE(disk.getBoolForKey("sortByMelds", false));
    EXPECT_EQ(disk.getIntegerForKey("percentSliderGameSpeed", -1), 5);
    EXPECT_FALSE(disk.getBoolForKey("alternativeCards", true));
}

TEST(Options, SortSliderSortsBySuitWithMeldsFirstEvenWithSeparateMeldsOff) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.dealNewMatch();
    t.tap(h.optionsButton);
    // Separate melds is switched off first, so that the sort slider has to switch it on again by
    // itself.
    t.tap(h.separateMeldsCheckBox);
    EXPECT_FALSE(h.sortByMelds);
    t.slide(h.sortSlider, 1);
    EXPECT_TRUE(h.sortBySuit);
    EXPECT_FALSE(h.sortByRank);
    EXPECT_TRUE(h.sortByMelds);
    EXPECT_TRUE(t.logged("slider moved"));
    // The melds lead; the rest is grouped by suit.
    const std::size_t melded = static_cast<std::size_t>(h.player.bestPlay->meldedCards);
    // Starting one past the first loose card keeps the last melded card out of the comparison.
    // With three melded cards the first pair compared is 3 and 4. Equal suits are allowed, the
    // order within a suit is not checked.
    for (std::size_t i = melded + 1; i < h.player.playerHand.size(); ++i)
        EXPECT_LE(h.player.playerHand[i - 1]->suit, h.player.playerHand[i]->suit);
    // At the default speed of 5 a move takes 1.5 - 0.5 = 1 s, so after this run the re-sorted
    // cards must have reached their slots.
    t.run(1.0f);
    for (std::size_t i = 0; i < h.player.playerHand.size(); ++i)
        EXPECT_EQ(h.player.playerHand[i]->getPosition(), h.HumanSlot(static_cast<int>(i)));
}

TEST(Options, CardStyleButtonsSwitchTheDesign) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.tap(h.optionsButton);
    t.tap(h.cardStyleBButton);
    EXPECT_TRUE(h.alternativeCards);
    // Nothing has been dealt, so the whole deck lies face down and must show the alternative back.
    for (Card* c : h.deck.cards)
        EXPECT_EQ(c->getTexture(), c->alternativeBackTexture);
    t.tap(h.cardStyleAButton);
    EXPECT_FALSE(h.alternativeCards);
    EXPECT_FLOAT_EQ(h.deck.cards[0]->getScale(), 1.0f);
}

TEST(Options, MasterOpponentTakesOverTheDifficultyRowAndIsStored) {
    Table t;
    // The level is stored before the build, so the table starts at 2, Normal, and the later checks
    // can tell a kept level from a changed one.
    t.t.engine().store().setIntegerForKey("percentAI", 2);
    ASSERT_TRUE(t.build());  // a settings file without the key: off
    HelloWorld& h = *t.table;
    EXPECT_FALSE(h.masterOpponent);
    EXPECT_FALSE(h.cpu.masterOpponent);
    t.tap(h.optionsButton);
    ASSERT_TRUE(h.masterCheckBox && h.masterCheckBox->isVisible());
    EXPECT_TRUE(h.difficultySlider->isEnabled());
    t.tap(h.masterCheckBox);
    EXPECT_TRUE(h.cpu.masterOpponent);  // at once
    EXPECT_EQ(h.difficultyLabel->getString(), "Master");
    EXPECT_FALSE(h.difficultySlider->isEnabled());
    // With the slider disabled this gesture must change neither the level nor the label; otherwise
    // the level to return to would be lost.
    t.slide(h.difficultySlider, 4);  // not used while the Master plays
    EXPECT_EQ(h.cpu.aiLevel, 2);
    EXPECT_EQ(h.difficultyLabel->getString(), "Master");
    t.tap(h.backButton);
    EXPECT_TRUE(engine::Store(t.t.backend()).getBoolForKey("Master opponent", false));
    // The Master is stored under its own key and leaves the level's key at 2, which is what allows
    // the level to come back later.
    EXPECT_EQ(engine::Store(t.t.backend()).getIntegerForKey("percentAI", -1), 2);
    // Off again: the level and its name come back, the slider works.
    t.tap(h.optionsButton);
    // Reopening the panel must not enable the slider again while the Master is still on.
    EXPECT_FALSE(h.difficultySlider->isEnabled());
    t.tap(h.masterCheckBox);
    EXPECT_FALSE(h.cpu.masterOpponent);
    EXPECT_EQ(h.difficultyLabel->getString(), "Normal");
    EXPECT_TRUE(h.difficultySlider->isEnabled());
    // The level's own names stay as they were.
    EXPECT_EQ(h.SetDifficultyLabel(2), "Normal");
}

TEST(Options, StoredMasterOpponentPlaysFromTheStart) {
    Table t;
    t.t.engine().store().setBoolForKey("Master opponent", true);
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    // No control is touched here: the build itself passes the stored flag to the computer and sets
    // the label, although the panel was never opened.
    EXPECT_TRUE(h.cpu.masterOpponent);
    EXPECT_EQ(h.difficultyLabel->getString(), "Master");
}

TEST(Options, DifficultyNamesAndRange) {
    Table t;
    ASSERT_TRUE(t.build());
    const char* names[] = {"Very Easy", "Easy", "Normal", "Hard", "Very Hard"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.table->SetDifficultyLabel(i), names[i]);
    // Levels just outside 0 to 4, on both sides, give an empty text.
    EXPECT_EQ(t.table->SetDifficultyLabel(5), "");
    EXPECT_EQ(t.table->SetDifficultyLabel(-1), "");
}

}  // namespace
