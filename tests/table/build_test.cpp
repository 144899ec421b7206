// Building the table: defaults on a first start, the stored options and match,
// damaged or out-of-range stored values, missing pictures.
#include <filesystem>
#include <fstream>

#include "engine/label.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/radio_button.h"
#include "engine/ui/slider.h"
#include "tests/table/table_fixture.h"

using table_testing::Table;

namespace {

// Nothing is written to the store before build(), so the values checked here are the fallbacks for
// absent keys. Fields and widgets are checked side by side, since a slider or check box could show
// something other than the option in force.
TEST(TableBuild, FirstStartUsesTheDefaultsAndOffersNoResume) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    EXPECT_TRUE(h.sortByRank);
    EXPECT_FALSE(h.sortBySuit);
    EXPECT_TRUE(h.sortByMelds);
    EXPECT_TRUE(h.sound);
    EXPECT_EQ(h.percentSliderGameSpeed, 5);
    // Speed maps to seconds in a falling line: the tests in this file pin 0 to 1.5, 5 to 1.0 and
    // 10 to 0.5, a tenth of a second less for each step.
    EXPECT_FLOAT_EQ(h.moveDuration, 1.0f);
    EXPECT_EQ(h.percentAI, 1);
    EXPECT_EQ(h.cpu.aiLevel, 1);
    EXPECT_FALSE(h.alternativeCards);
    // The slider has two ends: 0 while sorting by rank, 1 while sorting by suit.
    EXPECT_EQ(h.sortSlider->getPercent(), 0);
    EXPECT_TRUE(h.soundCheckBox->isSelected());
    EXPECT_TRUE(h.separateMeldsCheckBox->isSelected());
    EXPECT_EQ(h.gameSpeedSlider->getPercent(), 5);
    EXPECT_EQ(h.gameSpeedLabel->getString(), "5");
    EXPECT_EQ(h.difficultySlider->getPercent(), 1);
    EXPECT_EQ(h.difficultyLabel->getString(), "Easy");
    EXPECT_EQ(h.cardStyleGroup->getSelectedButtonIndex(), 0);
    EXPECT_EQ(h.gameState, table_state::kStartScreen);
    t.frame();
    EXPECT_TRUE(h.newGameButton->isVisible());
    EXPECT_FALSE(h.resumeButton->isVisible());
    // Every card is on the table, face down at the stock.
    for (Card* c : h.deck.cards) {
        EXPECT_EQ(c->getParent(), &h);
        EXPECT_EQ(c->getPosition(), engine::Vec2(200, 305));
        EXPECT_EQ(c->getTexture(), c->backTexture);
    }
}

// The keys go in before build(), because that is when the table takes its options and the match
// from the store. Most values differ from the defaults, so a key that was not read shows up as a
// failure.
TEST(TableBuild, StoredOptionsAndAnInterruptedMatchAreLoaded) {
    Table t;
    engine::Store& s = t.t.engine().store();
    // Rank and suit are two separate keys, so both are set, as opposites, to describe one choice.
    s.setBoolForKey("sortByRank", false);
    s.setBoolForKey("sortBySuit", true);
    s.setBoolForKey("alternativeCards", true);
    s.setIntegerForKey("percentSliderGameSpeed", 10);
    s.setIntegerForKey("percentAI", 4);
    s.setIntegerForKey("totalPointsCpu", 37);
    s.setIntegerForKey("roundsCpuWon", 2);
    s.setIntegerForKey("totalWinMatchesPlayer", 5);
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    EXPECT_EQ(h.sortSlider->getPercent(), 1);
    EXPECT_FLOAT_EQ(h.moveDuration, 0.5f);
    EXPECT_EQ(h.cpu.aiLevel, 4);
    EXPECT_EQ(h.difficultyLabel->getString(), "Very Hard");
    EXPECT_EQ(h.cardStyleGroup->getSelectedButtonIndex(), 1);
    EXPECT_TRUE(h.deck.cards[0]->isAlternative);
    EXPECT_FLOAT_EQ(h.deck.cards[0]->getScale(), 0.95f);
    EXPECT_EQ(h.cpu.totalPoints, 37);
    EXPECT_EQ(h.roundsCpuWon, 2);
    EXPECT_EQ(h.totalWinMatchesPlayer, 5);
    t.frame();
    EXPECT_TRUE(h.resumeButton->isVisible());
    // Resume continues the stored match and shows its points.
    t.tap(h.resumeButton);
    EXPECT_EQ(h.gameState, table_state::kShuffle);
    EXPECT_EQ(h.pointsLabelCpu->getString(), "37");
    EXPECT_FALSE(h.resumeButton->isVisible());
    // Checked a second time after the tap: resuming must carry the 37 points on, not start them
    // from zero.
    EXPECT_EQ(h.cpu.totalPoints, 37);
}

TEST(TableBuild, OutOfRangeStoredNumbersAreBroughtIntoTheirRanges) {
    struct Case {
        int speed, ai;
        float duration;
        int level;
    };
    // Each case puts one number below its range and the other above, so two cases cover all four
    // ends. Speed -3 counts as 0 and gives 1.5 seconds, where the plain formula would give 1.8;
    // speed 40 counts as 10 and gives 0.5, not a negative time. Levels 9 and -2 become 4 and 0.
    for (const Case& c : {Case{-3, 9, 1.5f, 4}, Case{40, -2, 0.5f, 0}}) {
        // A new table for each case brings its own data folder, so the second case starts without
        // the first one's numbers.
        Table t;
        t.t.engine().store().setIntegerForKey("percentSliderGameSpeed", c.speed);
        t.t.engine().store().setIntegerForKey("percentAI", c.ai);
        ASSERT_TRUE(t.build());
        EXPECT_FLOAT_EQ(t.table->moveDuration, c.duration) << c.speed;
        EXPECT_EQ(t.table->cpu.aiLevel, c.level) << c.ai;
        EXPECT_FALSE(t.table->difficultyLabel->getString().empty());
    }
}

TEST(TableBuild, AGarbageSettingsFileGivesTheDefaults) {
    Table t;
    // An ofstream does not create folders. Without this line the write would fail silently and the
    // test would only repeat a first start.
    std::filesystem::create_directories(t.t.dataHome() + "/velantra");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // build() runs.
    std::ofstream(t.t.storePath()) << "\x7f\x45LF garbage\n\x01\x02\x03";
    ASSERT_TRUE(t.build());
    EXPECT_TRUE(t.table->sortByRank);
    EXPECT_EQ(t.table->percentAI, 1);
    EXPECT_EQ(t.table->player.totalPoints, 0);
}

// A copy of the asset folder without some pictures.
std::string assetsWithout(const std::vector<std::string>& missing) {
    namespace fs = std::filesystem;
    const std::string folder = testing_support::makeTempFolder("assets");
    // The walk gives a folder before its contents, so each folder exists by the time its files are
    // linked into it.
    for (const auto& entry : fs::recursive_directory_iterator(VELANTRA_TEST_ASSET_DIR)) {
        const fs::path rel = fs::relative(entry.path(), VELANTRA_TEST_ASSET_DIR);
        // Names are compared as paths relative to the asset folder: "H12.png" leaves out only the
        // one at the top, not a namesake in a subfolder. Name files, not folders, since a skipped
        // folder is still walked into and its files would have nowhere to go.
        if (std::find(missing.begin(), missing.end(), rel.string()) != missing.end()) continue;
        if (entry.is_directory())
            fs::create_directories(folder / rel);
        else
            fs::create_symlink(entry.path(), folder / rel);
    }
    // The caller deletes the folder. remove_all takes away the links themselves and does not
    // follow them, so the real assets stay.
    return folder;
}

TEST(TableBuild, AMissingTablePictureIsReportedAndTheTableStillPlays) {
    const std::string folder = assetsWithout({"Knock.png", "Deadwood.png", "bocadillo.png"});
    {
        // The inner block destroys the table and its engine before the folder they load from is
        // removed.
        Table t(folder);
        ASSERT_TRUE(t.build());
        EXPECT_TRUE(t.logged("Error while loading: 'Knock.png'"));
        EXPECT_TRUE(t.logged("Error while loading: 'bocadillo.png'"));
        EXPECT_EQ(t.table->knockButton, nullptr);
        EXPECT_EQ(t.table->deadwoodIconPlayer, nullptr);
        ASSERT_NE(t.table->deadwoodLabelPlayer, nullptr);  // stands where its icon would
        // Dealing and then running on takes the game through play with the null button and icon,
        // which building alone would not do.
        t.dealNewMatch();
        EXPECT_EQ(t.table->player.playerHand.size(), 10u);
        t.run(2);
    }
    std::filesystem::remove_all(folder);
}

TEST(TableBuild, AMissingCardPictureMeansNoTable) {
    const std::string folder = assetsWithout({"H12.png"});
    {
        Table t(folder);
        EXPECT_FALSE(t.build());
        int lines = 0;
        for (const auto& l : t.t.backend().logLines())
            lines += l.find("H12.png") != std::string::npos;
        // Exactly one line: the missing picture must be reported, but not repeated.
        EXPECT_EQ(lines, 1);
    }
    std::filesystem::remove_all(folder);
}

TEST(TableBuild, LayersAndPositionsOfTheActionButtons) {
    Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    // Knock and big gin share one spot at the middle of the 1136-wide table; gin stands at 0.8 of
    // that width, 908.8.
    EXPECT_EQ(h.knockButton->getPosition(), engine::Vec2(568, 320));
    EXPECT_EQ(h.bigGinButton->getPosition(), engine::Vec2(568, 320));
    EXPECT_FLOAT_EQ(h.ginButton->getPositionX(), 908.8f);
    EXPECT_EQ(h.knockButton->getLocalZOrder(), 900);
    EXPECT_EQ(h.stockHighlight->getPosition(), engine::Vec2(201, 305));
    // The score stands with the deal's result, high enough to leave the hand in sight.
    EXPECT_EQ(h.scoreLabel->getPosition(), engine::Vec2(568, layout::kResultPanelY - 10));
    // The two win counts stand 120 to either side of the middle, 568.
    EXPECT_EQ(h.winsLabelPlayer->getPosition(), engine::Vec2(448, 214));
    EXPECT_EQ(h.winsLabelCpu->getPosition(), engine::Vec2(688, 214));
    // "Rank" and "Suit" over the sort slider's two ends.
    EXPECT_EQ(h.optionCaptions[6]->getPosition(), engine::Vec2(460, 512));
    EXPECT_EQ(h.optionCaptions[7]->getPosition(), engine::Vec2(760, 512));
    // Back sits below the card-style pictures, clear of them.
    EXPECT_EQ(h.backButton->getPositionX(), 568);
    EXPECT_FALSE(h.backButton->getBoundingBox().containsPoint(
        {h.cardStyleAButton->getBoundingBox().minX(),
         h.cardStyleAButton->getBoundingBox().minY()}));
    // y grows upwards, so the top edge of Back must lie under the bottom edge of the picture.
    EXPECT_LT(h.backButton->getBoundingBox().maxY(), h.cardStyleAButton->getBoundingBox().minY());
    // Before a deal the piles' highlights are hidden, and pulse for nobody.
    t.run(1.0f, 1.0f / 64);
    EXPECT_FALSE(h.stockHighlight->isVisible());
    // Being hidden is not enough: an action could go on running on a node nobody sees, so the
    // count must be zero as well.
    EXPECT_EQ(h.stockHighlight->getNumberOfRunningActions(), 0);
}

}  // namespace
