/*
 * Builds a hidden line of text, on a plate if there is one, and lets the frame loop show and hide
 * it. AddTo hangs the node under its parent and schedules it; from then on update polls the
 * running engine's store. A failure taken there starts the countdown in left_, which runs out or
 * is cut to zero once the store stops failing.
 */
#include "table/save_notice.h"

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "table/layout_names.h"

namespace {

// The colour of the table's answers: something did not happen as the player meant.
const engine::Color4B kNoticeColour{255, 196, 64, 255};

}  // namespace

SaveNotice* SaveNotice::AddTo(engine::Node* parent, engine::Vec2 position, int zOrder) {
    if (!parent) return nullptr;
    engine::RefPtr<SaveNotice> notice(new SaveNotice());
    engine::RefPtr<engine::Label> label =
        engine::Label::createWithTTF("", layout::kFont, layout::kPromptTextSize);
    if (!label) {
        engine::log(std::string("Error while loading: '") + layout::kFont + "'");
        return nullptr;
    }
    if (engine::RefPtr<engine::Sprite> plate = engine::Sprite::create("PromptPlate.png")) {
        notice->addChild(plate.get(), 0);
    } else {
        engine::log("Error while loading: 'PromptPlate.png'");
    }
    label->setTextColor(kNoticeColour);
    notice->addChild(label.get(), 1);
    // Set before scheduleUpdate, since update and Text use label_ without a null test.
    notice->label_ = label.get();
    notice->setPosition(position);
    notice->Show(false);
    parent->addChild(notice.get(), zOrder);
    notice->scheduleUpdate();
    return notice.get();
}

void SaveNotice::Show(bool shown) {
    setVisible(shown);
}

void SaveNotice::update(float dt) {
    engine::Store& store = engine::Engine::current()->store();
    std::string line;
    // Asked first, so a new failure during the countdown replaces the line and starts the full
    // time again.
    if (store.takeSaveFailure(line)) {
        label_->setString(line);
        left_ = kSeconds;
        Show(true);
        return;
    }
    if (left_ <= 0) return;
    left_ = store.saveFailing() ? left_ - dt : 0;
    if (left_ <= 0) Show(false);
}

bool SaveNotice::Showing() const {
    return isVisible();
}

std::string SaveNotice::Text() const {
    return label_->getString();
}
