/*
 * Implements radio buttons and the group that keeps one of them on. Button and group point at each
 * other with plain pointers, so each destructor must clear the other side. In a group every change
 * of choice runs through setSelectedButton, which passes the new state to each member; a button
 * without a group only switches itself on.
 */
#include "engine/ui/radio_button.h"

#include <algorithm>

#include "engine/touch_targets.h"

namespace engine {

RefPtr<RadioButton> RadioButton::create(const std::string& offPicture,
                                        const std::string& onPicture) {
    Texture* off = loadPicture(offPicture, "RadioButton");
    Texture* on = loadPicture(onPicture, "RadioButton");
    if (!off || !on) return nullptr;
    RefPtr<RadioButton> r(new RadioButton());
    r->off_ = off;
    r->on_ = on;
    r->setContentSize(off->getContentSize());
    r->picture_ = r->addPicture(off, 0);
    touch_targets::setName(r.get(), offPicture);
    return r;
}

RadioButton::~RadioButton() {
    // The group's list does not own the button, so the entry must go before the button does.
    if (group_) group_->forget(this);
}

void RadioButton::setSelectedState(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    updateLook();
}

void RadioButton::onTapped() {
    // The group has to make the change, so that the button chosen before goes off in the same
    // pass.
    if (group_)
        group_->setSelectedButton(this);
    else
        setSelectedState(true);
}

void RadioButton::updateLook() {
    showPicture(picture_.get(), selected_ ? on_.get() : off_.get());
}

RefPtr<RadioButtonGroup> RadioButtonGroup::create() {
    return RefPtr<RadioButtonGroup>(new RadioButtonGroup());
}

RadioButtonGroup::~RadioButtonGroup() {
    // Without this, a button outliving the group would call forget on a destroyed object.
    for (RadioButton* b : buttons_)
        b->group_ = nullptr;
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button || button->group_ == this) return;
    // Leaving the old group first lets it hand its choice on to a remaining button.
    if (button->group_) button->group_->forget(button);
    button->group_ = this;
    buttons_.push_back(button);
    // A button that arrives already on is turned off here when the group has a choice.
    if (!selected_)
        setSelectedButton(button);
    else
        button->setSelectedState(false);
}

void RadioButtonGroup::setSelectedButton(int index) {
    if (index >= 0 && index < getNumberOfRadioButtons())
        setSelectedButton(buttons_[static_cast<std::size_t>(index)]);
}

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
    if (!button || button->group_ != this) return;
    selected_ = button;
    // setSelectedState returns early when nothing changes, so only buttons that really switch are
    // redrawn.
    for (RadioButton* b : buttons_)
        b->setSelectedState(b == button);
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    // In an empty group selected_ is null and the search finds nothing, which gives -1.
    const auto it = std::find(buttons_.begin(), buttons_.end(), selected_);
    return it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    if (index < 0 || index >= getNumberOfRadioButtons()) return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

void RadioButtonGroup::forget(RadioButton* button) {
    // Erased before a successor is picked, so the leaving button cannot be chosen again. With A, B
    // and C in the group and B on, forgetting B turns A on; forgetting C changes no choice.
    std::erase(buttons_, button);
    button->group_ = nullptr;
    if (selected_ != button) return;
    selected_ = nullptr;
    if (!buttons_.empty()) setSelectedButton(buttons_.front());
}

}  // namespace engine
