/*
 * Draws a check box as two sprites, the background at order 0 and the tick above it at order 1,
 * and flips its state on a tap. Both the tap and outside code change the state through
 * setSelected, which redraws only on a real change. updateLook derives the whole look from the
 * enabled, highlighted and selected flags.
 */
#include "engine/ui/check_box.h"

#include "engine/touch_targets.h"

namespace engine {

RefPtr<CheckBox> CheckBox::create(const std::string& background,
                                  const std::string& backgroundSelected, const std::string& cross,
                                  const std::string& backgroundDisabled,
                                  const std::string& crossDisabled) {
    Texture* back = loadPicture(background, "CheckBox");
    Texture* tick = loadPicture(cross, "CheckBox");
    if (!back || !tick) return nullptr;
    RefPtr<CheckBox> c(new CheckBox());
    c->background_ = back;
    c->backgroundPressed_ = loadPicture(backgroundSelected, "CheckBox");
    c->backgroundDisabled_ = loadPicture(backgroundDisabled, "CheckBox");
    c->cross_ = tick;
    c->crossDisabled_ = loadPicture(crossDisabled, "CheckBox");
    c->setContentSize(back->getContentSize());
    c->backgroundPicture_ = c->addPicture(back, 0);
    c->crossPicture_ = c->addPicture(tick, 1);
    // The box starts unselected, so this first pass hides the tick.
    c->updateLook();
    touch_targets::setName(c.get(), "check box");
    return c;
}

void CheckBox::setCaption(Node* caption) {
    touch_targets::setCaption(this, caption);
}

void CheckBox::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    updateLook();
}

void CheckBox::onTapped() {
    // The state and the look are settled before the callback runs; setSelected itself stays
    // silent, so a listener may call it without being called again.
    setSelected(!selected_);
    if (eventCallback_)
        eventCallback_(this,
                       selected_ ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
}

void CheckBox::updateLook() {
    Texture* back = background_.get();
    Texture* tick = cross_.get();
    if (!isEnabled()) {
        // Each disabled picture falls back by itself: with only a disabled tick given, it lies on
        // the normal background.
        if (backgroundDisabled_) back = backgroundDisabled_.get();
        if (crossDisabled_) tick = crossDisabled_.get();
    } else if (isHighlighted() && backgroundPressed_) {
        back = backgroundPressed_.get();
    }
    showPicture(backgroundPicture_.get(), back);
    showPicture(crossPicture_.get(), tick);
    crossPicture_->setVisible(selected_);
}

}  // namespace engine
