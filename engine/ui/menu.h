#pragma once
// Menus of picture items.
//
// A MenuItemImage shows its normal picture, and its selected picture while the
// finger of a touch that began on it rests on it; activating it calls its
// callback. It takes no touches itself: the Menu that holds it does.
//
// A Menu is a node whose position is where (0, 0) of its items lies; it has no
// size and its anchor is (0, 0), so anchors never shift it. It owns its items
// as children and claims a touch that begins on a visible, enabled item (the
// one drawn on top first). While the touch lasts the item under the finger is
// selected; when the finger lifts, the item under it is activated. A cancelled
// touch activates nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

class MenuItemImage : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    // Null when the normal picture cannot be loaded; without the selected
    // picture the item simply has no pressed look.
    static RefPtr<MenuItemImage> create(const std::string& normalPicture,
                                        const std::string& selectedPicture, Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A disabled item takes no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // Driven by the menu: the finger came onto the item, left it, lifted on it.
    void selected();
    void unselected();
    void activate();

    // Whether a point in design coordinates lies in the item's touch area:
    // its picture, grown for a finger (engine/touch_targets.h).
    bool hitTest(const Vec2& worldPoint) const;

  protected:
    MenuItemImage();

  private:
    void showPicture();

    RefPtr<Texture> normal_, selectedPicture_;
    RefPtr<Sprite> picture_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class Menu : public Node {
  public:
    // Takes the items in, in the order given.
    static RefPtr<Menu> create(const std::vector<RefPtr<MenuItemImage>>& items = {});

    // A disabled menu takes no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Stacks the items top to bottom in the order given, centred on the menu's
    // origin, with `padding` between one item's box and the next. (The engine
    // keeps children in drawing order, so items given different drawing orders
    // stack in that order instead.)
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);

    static constexpr float kDefaultPadding = 5;

  protected:
    Menu();

  private:
    // The visible, enabled item under a point, the one drawn on top first.
    MenuItemImage* itemAt(const Vec2& worldPoint);
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled();

    RefPtr<TouchListener> listener_;
    // Held while the touch lasts, so an item removed meanwhile stays valid.
    RefPtr<MenuItemImage> tracked_;
    bool enabled_ = true;
};

}  // namespace engine
