/*
 * Builds a push button in which one sprite stands for up to three textures: create loads them,
 * sizes the widget by the normal one, and updateLook later swaps the sprite's texture according to
 * the enabled and highlighted state.
 */
#include "engine/ui/button.h"

#include "engine/touch_targets.h"

namespace engine {

RefPtr<Button> Button::create(const std::string& normalPicture, const std::string& pressedPicture,
                              const std::string& disabledPicture) {
    Texture* normal = loadPicture(normalPicture, "Button");
    if (!normal) return nullptr;
    RefPtr<Button> b(new Button());
    b->normal_ = normal;
    b->pressed_ = loadPicture(pressedPicture, "Button");
    b->disabled_ = loadPicture(disabledPicture, "Button");
    b->setContentSize(normal->getContentSize());
    b->picture_ = b->addPicture(normal, 0);
    touch_targets::setName(b.get(), normalPicture);
    return b;
}

void Button::updateLook() {
    Texture* shown = normal_.get();
    // Both tests ask isEnabled, so a button disabled while highlighted does not show its pressed
    // picture.
    if (!isEnabled() && disabled_) shown = disabled_.get();
    if (isEnabled() && isHighlighted() && pressed_) shown = pressed_.get();
    showPicture(picture_.get(), shown);
}

}  // namespace engine
