// Radio buttons in a group: exactly one is on, a tap moves the choice, and the
// group survives its buttons going (and they it).
#include "engine/ui/radio_button.h"

#include <vector>

#include "tests/ui/ui_fixture.h"

using namespace engine;
using namespace ui_test;

namespace {

class RadioTest : public UiTest {
  protected:
    // Three 30 x 30 buttons at x 100, 200, 300 (y 300) in one group that is in
    // the scene; red when off, green when on.
    RadioTest() : group_(RadioButtonGroup::create()) {
        scene_->addChild(group_.get());
        for (int i = 0; i < 3; ++i) {
            auto b = RadioButton::create("off.png", "on.png");
            EXPECT_TRUE(b);
            b->setPosition(static_cast<float>(100 * (i + 1)), 300);
            scene_->addChild(b.get());
            group_->addRadioButton(b.get());
            buttons_.push_back(b);
        }
    }
    static Vec2 at(int i) { return {static_cast<float>(100 * (i + 1)), 300}; }
    std::vector<bool> onStates() const {
        std::vector<bool> on;
        for (const auto& b : buttons_)
            on.push_back(b->isSelected());
        return on;
    }

    RefPtr<RadioButtonGroup> group_;
    std::vector<RefPtr<RadioButton>> buttons_;
};

TEST_F(RadioTest, ATapOnAnOffButtonTurnsItOnAndTheOthersOff) {
    EXPECT_EQ(group_->getSelectedButtonIndex(), 0);
    EXPECT_EQ(onStates(), (std::vector<bool>{true, false, false}));
    std::vector<int> seenOnEnded;
    for (auto& b : buttons_)
        b->addTouchEventListener([this, &seenOnEnded](Ref*, TouchEventType t) {
            if (t == TouchEventType::Ended) seenOnEnded.push_back(group_->getSelectedButtonIndex());
        });
    struct Case {
        int tapped;
        std::vector<bool> on;
    };
    const Case cases[] = {
        {2, {false, false, true}},
        {2, {false, false, true}},  // on already: stays on
        {1, {false, true, false}},
        {0, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        tap(at(c.tapped));
        EXPECT_EQ(onStates(), c.on);
        EXPECT_EQ(group_->getSelectedButtonIndex(), c.tapped);
    }
    EXPECT_EQ(seenOnEnded, (std::vector<int>{2, 2, 1, 0}));
    // What is drawn follows.
    EXPECT_EQ(pixelAt(at(0)), kGreen);
    EXPECT_EQ(pixelAt(at(1)), kRed);
    EXPECT_EQ(pixelAt(at(2)), kRed);
}

TEST_F(RadioTest, SetSelectedButtonByIndexOrButtonIgnoringStrangers) {
    auto stranger = RadioButton::create("off.png", "on.png");
    struct Case {
        const char* what;
        int index;  // used when `button` is null
        RadioButton* button;
        int expected;
    };
    const Case cases[] = {
        {"index 2", 2, nullptr, 2},
        {"index past the end", 3, nullptr, 2},
        {"negative index", -1, nullptr, 2},
        {"second button", 0, buttons_[1].get(), 1},
        {"a button of no group", 0, stranger.get(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.button)
            group_->setSelectedButton(c.button);
        else
            group_->setSelectedButton(c.index);
        EXPECT_EQ(group_->getSelectedButtonIndex(), c.expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(buttons_[i]->isSelected(), i == c.expected);
    }
    EXPECT_FALSE(stranger->isSelected());
}

TEST_F(RadioTest, ADestroyedButtonLeavesTheGroup) {
    group_->setSelectedButton(2);
    auto destroy = [this](int i) {
        buttons_[static_cast<std::size_t>(i)]->removeFromParent();
        buttons_[static_cast<std::size_t>(i)].reset();  // the last owner lets go
    };
    destroy(0);  // an off one: the choice stays, its index shifts
    EXPECT_EQ(group_->getNumberOfRadioButtons(), 2);
    EXPECT_EQ(group_->getRadioButtonByIndex(1), buttons_[2].get());
    EXPECT_EQ(group_->getSelectedButtonIndex(), 1);
    destroy(2);  // the chosen one: the first remaining takes over
    EXPECT_EQ(group_->getNumberOfRadioButtons(), 1);
    EXPECT_EQ(group_->getSelectedButtonIndex(), 0);
    EXPECT_TRUE(buttons_[1]->isSelected());
    tap(at(2));  // where it was: nothing there
    EXPECT_FALSE(eventDispatcher().touchClaimed());
    destroy(1);
    EXPECT_EQ(group_->getNumberOfRadioButtons(), 0);
    EXPECT_EQ(group_->getSelectedButtonIndex(), -1);
    EXPECT_EQ(group_->getRadioButtonByIndex(0), nullptr);
}

TEST_F(RadioTest, ButtonsOutliveTheirGroupAndMayChangeGroups) {
    auto other = RadioButtonGroup::create();
    other->addRadioButton(buttons_[0].get());  // it was on in the first group
    EXPECT_EQ(buttons_[0]->getGroup(), other.get());
    EXPECT_EQ(group_->getNumberOfRadioButtons(), 2);
    EXPECT_EQ(group_->getSelectedButtonIndex(), 0);
    EXPECT_TRUE(buttons_[1]->isSelected());
    EXPECT_EQ(other->getSelectedButtonIndex(), 0);
    EXPECT_TRUE(buttons_[0]->isSelected());

    group_->removeFromParent();
    group_.reset();
    EXPECT_EQ(buttons_[1]->getGroup(), nullptr);
    EXPECT_EQ(buttons_[2]->getGroup(), nullptr);
    tap(at(2));  // on its own now: the tap turns it on, nothing else changes
    EXPECT_TRUE(buttons_[2]->isSelected());
    EXPECT_TRUE(buttons_[1]->isSelected());
    EXPECT_TRUE(buttons_[0]->isSelected());
}

}  // namespace
