// The table on screens of every shape: the felt fills the screen, the controls
// that belong at an edge stand at the screen's edges (clear of a notch) while
// the cards keep to the design area, every control has a thumb's room and every
// text can be read on a phone, and Continue and the deal's result leave the
// hand in sight.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/touch_targets.h"
#include "engine/ui/menu.h"
#include "tests/table/guided_table.h"

using table_testing::Guided;
using table_testing::Shown;

namespace {

// Phones in landscape at three frame pixels to a CSS pixel.
struct Phone {
    const char* name;
    engine::Size frame;
};
constexpr float kPixelsPerCss = 3;
const Phone kPhones[] = {{"844 x 390", {2532, 1170}}, {"667 x 375", {2001, 1125}}};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// What a thumb would find wrong on the screen now: a touch area under 44 CSS
// pixels either way, two that overlap, a text under 12 CSS pixels.
std::vector<std::string> ThumbFaults(engine::Director& d) {
    std::vector<std::string> faults;
    engine::Scene* scene = d.getRunningScene();
    const float css = d.getView().getScale() / kPixelsPerCss;  // CSS pixels per design point
    const std::vector<const engine::Node*> targets = engine::touch_targets::activeIn(scene);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const engine::Rect a = engine::touch_targets::touchRect(targets[i]);
        if (a.size.width * css < 44 || a.size.height * css < 44)
            faults.push_back("a control of " + std::to_string(a.size.width * css) + " x " +
                             std::to_string(a.size.height * css) + " at " +
                             std::to_string(a.minX()) + "," + std::to_string(a.minY()));
        for (std::size_t j = i + 1; j < targets.size(); ++j)
            if (Overlap(a, engine::touch_targets::touchRect(targets[j])))
                faults.push_back("two controls overlap at " + std::to_string(a.minX()) + "," +
                                 std::to_string(a.minY()));
    }
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (!n->isVisible()) return;
        if (auto* l = dynamic_cast<engine::Label*>(n); l && !l->getString().empty()) {
            const float em = static_cast<float>(l->getFontSize()) *
                             std::fabs(l->nodeToWorldTransform().sy) * css;
            if (em < 12) faults.push_back("\"" + l->getString() + "\" " + std::to_string(em));
        }
        for (const auto& c : n->getChildren())
            walk(c.get());
    };
    walk(scene);
    return faults;
}

engine::Rect WorldBox(const engine::Node* n) {
    return engine::touch_targets::drawnRect(n);
}

TEST(Screen, EdgeControlsStandAtTheScreensEdgesAndTheCardsInTheDesignArea) {
    table_testing::Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.frame();
    const engine::MenuItemImage* home =
        dynamic_cast<const engine::MenuItemImage*>(h.homeMenu->getChildren()[0].get());
    ASSERT_NE(home, nullptr);
    // 16:9 is the design area: the corners are its own, as they always were.
    EXPECT_FLOAT_EQ(WorldBox(home).minX(), 0);
    EXPECT_FLOAT_EQ(WorldBox(h.optionsButton).maxX(), 1136);
    EXPECT_FLOAT_EQ(h.playerIcon->getPositionX(), layout::kIconInset);
    // A 19.5:9 phone with a notch on its left (44 CSS pixels) and a 4:3 tablet.
    struct Case {
        engine::Size frame;
        engine::Insets notch;
    };
    for (const Case& c : {Case{{2532, 1170}, {132, 0, 0, 0}}, Case{{1024, 768}, {}}}) {
        SCOPED_TRACE(c.frame.width);
        t.t.backend().setFrameSize(c.frame, c.notch);
        t.frame();
        const engine::ScreenArea area = t.t.director().getView().getScreenArea();
        const engine::Rect& safe = area.safe;
        EXPECT_NEAR(WorldBox(home).minX(), safe.minX(), 0.01f);
        EXPECT_NEAR(WorldBox(home).maxY(), safe.maxY(), 0.01f);
        EXPECT_NEAR(WorldBox(h.optionsButton).maxX(), safe.maxX(), 0.01f);
        EXPECT_NEAR(WorldBox(h.optionsButton).maxY(), safe.maxY(), 0.01f);
        EXPECT_NEAR(h.playerIcon->getPositionX(), safe.minX() + layout::kIconInset, 0.01f);
        EXPECT_NEAR(h.cpuIcon->getPositionX(), safe.minX() + layout::kIconInset, 0.01f);
        EXPECT_NEAR(h.deadwoodIconPlayer->getPositionX(), safe.maxX() - layout::kDeadwoodInset,
                    0.01f);
        EXPECT_NEAR(h.hintButton->getPositionX(), safe.maxX() - layout::kDeadwoodInset, 0.01f);
        EXPECT_NEAR(h.pointsLabelPlayer->getPositionX(), h.playerIcon->getPositionX(), 0.01f);
        // The felt covers all the screen shows; the piles and the panels keep their places.
        const engine::Rect felt = h.tableBackground->getBoundingBox();
        EXPECT_LE(felt.minX(), area.visible.minX());
        EXPECT_GE(felt.maxX(), area.visible.maxX());
        EXPECT_LE(felt.minY(), area.visible.minY());
        EXPECT_GE(felt.maxY(), area.visible.maxY());
        EXPECT_EQ(h.stockHighlight->getPosition(), engine::Vec2(201, 305));
        EXPECT_EQ(h.knockButton->getPosition(), engine::Vec2(568, 320));
    }
    // The felt reaches the frame's edges: no black bars left and right (a 19.5:9
    // frame at a pixel to a CSS pixel: drawn in software, the small one will do).
    t.t.backend().setFrameSize({844, 390});
    t.frame();
    t.t.director().drawScene();
    const raster::Image& frame = t.t.backend().frame();
    for (const int x : {2, frame.width - 3}) {
        const raster::Rgba p = frame.get(x, frame.height / 2);
        EXPECT_GT(p.g, 40) << x;
    }
}

TEST(Screen, EveryControlOfTheTableHasAThumbsRoomAndEveryTextCanBeRead) {
    for (const Phone& phone : kPhones) {
        SCOPED_TRACE(phone.name);
        Guided g(false);  // the computer starts, and knocks at once
        ASSERT_TRUE(g.built);
        HelloWorld& h = g.h();
        g.t.t.backend().setFrameSize(phone.frame);
        const auto check = [&](const char* where) {
            g.t.frame();
            for (const std::string& fault : ThumbFaults(g.t.t.director()))
                ADD_FAILURE() << where << ": " << fault;
        };
        check("the start screen");
        ASSERT_TRUE(g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
        check("the up-card offer");
        g.t.tap(h.optionsButton);
        check("the options");
        g.t.tap(h.moreButton);
        check("the options' second page");
        g.t.tap(h.backButton);
        ASSERT_TRUE(g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
        g.t.frame();
        g.t.tap(h.passButton);
        ASSERT_TRUE(g.until(
            [&] { return h.gameState == table_state::kLayingOff && Shown(h.continueButton); },
            "knock"));
        ASSERT_TRUE(g.still());
        check("the lay-offs");
        g.t.tap(h.continueButton);
        ASSERT_TRUE(g.until(
            [&] { return h.gameState == table_state::kDealScored && Shown(h.continueButton); },
            "score"));
        check("the deal's result");
    }
}

TEST(Screen, ContinueAndTheDealsResultLeaveTheHandInSight) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large cards" : "normal cards");
        Guided g(false);  // the computer starts, and knocks at once
        ASSERT_TRUE(g.built);
        HelloWorld& h = g.h();
        h.SetLargeCards(large);
        ASSERT_TRUE(g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
        ASSERT_TRUE(g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
        g.t.frame();
        g.t.tap(h.passButton);
        ASSERT_TRUE(g.until(
            [&] { return h.gameState == table_state::kLayingOff && Shown(h.continueButton); },
            "knock"));
        ASSERT_TRUE(g.still());
        g.t.frame();
        const auto clearOfTheHand = [&](const engine::Node* n, const char* what) {
            const engine::Rect box = n->getBoundingBox();
            for (const Card* c : h.player.playerHand)
                EXPECT_FALSE(Overlap(box, c->getBoundingBox())) << what << " over " << c->name;
        };
        clearOfTheHand(h.continueButton, "Continue at the lay-offs");
        g.t.tap(h.continueButton);
        ASSERT_TRUE(g.until(
            [&] { return h.gameState == table_state::kDealScored && Shown(h.continueButton); },
            "score"));
        ASSERT_TRUE(g.still());
        g.t.frame();
        clearOfTheHand(h.continueButton, "Continue at the result");
        clearOfTheHand(h.resultPanel, "the result");
        clearOfTheHand(h.scorePanel, "the score panel");
    }
}

TEST(Screen, ATapOnACheckBoxsCaptionWorksTheBox) {
    table_testing::Table t;
    ASSERT_TRUE(t.build());
    HelloWorld& h = *t.table;
    t.frame();
    t.tap(h.optionsButton);
    t.frame();
    ASSERT_TRUE(h.sound);
    t.tap(h.optionCaptions[2]);  // "Sound"
    EXPECT_FALSE(h.sound);
    EXPECT_FALSE(h.soundCheckBox->isSelected());
    t.tap(h.moreButton);
    t.frame();
    ASSERT_FALSE(h.largeCards);
    t.tap(h.moreCaptions[3]);  // "Large cards"
    EXPECT_TRUE(h.largeCards);
}

}  // namespace
