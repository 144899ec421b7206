// The phone's feel: the vibrations of the player's own moves and of the computer's close,
// and the option that turns them off (on the options' second page, only where the device
// has a vibrator: a phone's browser, never the desktop).
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/translate.h"
#include "engine/ui/check_box.h"
#include "table/hello_world.h"

// Milliseconds on and off in turn. A discard is a tick under the finger; a knock two
// knuckle raps; a gin a longer flourish, so that each is known without looking.
const std::vector<int>& HelloWorld::VibrationPattern(Feel move) {
    static const std::vector<int> discard = {15};
    static const std::vector<int> knock = {30, 60, 30};
    static const std::vector<int> gin = {40, 50, 40, 50, 80};
    switch (move) {
        case Feel::kDiscard:
            return discard;
        case Feel::kKnock:
            return knock;
        case Feel::kGin:
            break;
    }
    return gin;
}

HelloWorld::Feel HelloWorld::FeelOfClose(int type) {
    return type == close_type::kKnock ? Feel::kKnock : Feel::kGin;
}

void HelloWorld::Vibrate(Feel move) {
    engine::Engine* e = engine::Engine::current();
    if (!vibration || !e || !e->canVibrate()) return;
    e->vibrate(VibrationPattern(move));
}

void HelloWorld::BuildVibrationOption() {
    const engine::Vec2 captionAt =
        constants.ChangeCoord(layout::kOptionsCaptionX, layout::kVibrationRow);
    if (engine::RefPtr<engine::Label> l = engine::Label::createWithTTF(
            "", layout::kFont, static_cast<float>(layout::kOptionsTextSize), {},
            engine::TextHAlignment::Left)) {
        l->setTranslated("Vibration");
        l->setPosition(captionAt);
        l->setVisible(false);
        addChild(l.get(), layer::kOptionsPanel);
        vibrationCaption = l.get();
    }
    engine::RefPtr<engine::CheckBox> c = engine::CheckBox::create(
        "CheckBox_Normal.png", "CheckBox_Press.png", "CheckBoxNode_Normal.png",
        "CheckBox_Disable.png", "CheckBoxNode_Disable.png");
    if (!c) return;
    c->setSelected(vibration);
    c->setPosition(constants.ChangeCoord(layout::kOptionsControlX, layout::kVibrationRow));
    c->setVisible(false);
    addChild(c.get(), layer::kOptionsPanel);
    vibrationCheckBox = c.get();
    engine::CheckBox* box = vibrationCheckBox;
    box->addTouchEventListener([this, box](engine::Ref*, engine::TouchEventType type) {
        if (type != engine::TouchEventType::Ended) return;
        vibration = box->isSelected();
        // Turned on, it says so the way it will speak: one tick.
        Vibrate(Feel::kDiscard);
    });
}

void HelloWorld::ShowVibrationOption(bool shown) {
    engine::Engine* e = engine::Engine::current();
    const bool here = shown && e && e->canVibrate();
    if (vibrationCaption) vibrationCaption->setVisible(here);
    if (vibrationCheckBox) vibrationCheckBox->setVisible(here);
}
