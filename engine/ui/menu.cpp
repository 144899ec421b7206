/*
 * Shows picture items and turns touches on them into callbacks. The items register a touch area
 * but hold no listener; the menu's single listener receives the touch and finds the item under the
 * finger with itemAt. From touchBegan on, tracked_ is the item that looks pressed, and it follows
 * the finger until the touch ends or is cancelled. Activation comes last, after tracked_ is
 * cleared, because a callback may change or drop the menu and its items.
 */
#include "engine/ui/menu.h"

#include "engine/engine.h"
#include "engine/touch_targets.h"

namespace engine {

namespace {

// An empty name gives null without a log line, since the selected picture may be left out; a name
// that fails to load is logged.
Texture* loadItemPicture(const std::string& fileName) {
    Engine* e = Engine::current();
    if (fileName.empty() || !e) return nullptr;
    Texture* t = e->textures().addImage(fileName);
    // The cache keeps quiet; a menu item without its picture is worth a log line.
    if (!t) log("MenuItemImage: no picture: " + e->textures().lastError());
    return t;
}

}  // namespace

// --- MenuItemImage -----------------------------------------------------------

MenuItemImage::MenuItemImage() {
    setAnchorPoint({0.5f, 0.5f});
    touch_targets::add(this, [this] {
        // The parent is looked up on each call, because an item is built before a menu takes it
        // in. Outside a Menu only the item's own flag counts.
        const auto* menu = dynamic_cast<const Menu*>(getParent());
        return enabled_ && (!menu || menu->isEnabled());
    });
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalPicture,
                                            const std::string& selectedPicture, Callback callback) {
    Texture* normal = loadItemPicture(normalPicture);
    if (!normal) return nullptr;
    RefPtr<MenuItemImage> item(new MenuItemImage());
    item->normal_ = normal;
    item->selectedPicture_ = loadItemPicture(selectedPicture);
    item->callback_ = std::move(callback);
    item->setContentSize(normal->getContentSize());
    item->picture_ = Sprite::create();
    item->addChild(item->picture_.get());
    item->showPicture();
    touch_targets::setName(item.get(), normalPicture);
    return item;
}

void MenuItemImage::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The pressed look is dropped at once, as itemAt passes over a disabled item from now on.
    if (!enabled) unselected();
}

void MenuItemImage::selected() {
    selected_ = true;
    showPicture();
}

void MenuItemImage::unselected() {
    selected_ = false;
    showPicture();
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItemImage> keep(this);  // the callback may take the item off the screen
    callback_(this);
}

bool MenuItemImage::hitTest(const Vec2& worldPoint) const {
    return touch_targets::hits(this, worldPoint);
}

void MenuItemImage::showPicture() {
    Texture* shown = selected_ && selectedPicture_ ? selectedPicture_.get() : normal_.get();
    if (picture_->getTexture() != shown) picture_->setTexture(shown, true);
    // The box keeps the normal picture's size, so a selected picture of another size is still
    // placed at the same middle point.
    const Size& size = getContentSize();
    picture_->setPosition(size.width / 2, size.height / 2);
}

// --- Menu --------------------------------------------------------------------

Menu::Menu() : listener_(TouchListener::create()) {
    // The listener calls back into this menu; the node's destructor takes it out
    // of the dispatcher. Each call holds a reference, so an item's callback that
    // drops the menu's last owner cannot pull it away mid-handler.
    listener_->onTouchBegan = [this](Touch* t) {
        RefPtr<Menu> keep(this);
        return touchBegan(*t);
    };
    listener_->onTouchMoved = [this](Touch* t) {
        RefPtr<Menu> keep(this);
        touchMoved(*t);
    };
    listener_->onTouchEnded = [this](Touch* t) {
        RefPtr<Menu> keep(this);
        touchEnded(*t);
    };
    listener_->onTouchCancelled = [this](Touch*) {
        RefPtr<Menu> keep(this);
        touchCancelled();
    };
    eventDispatcher().addTouchListener(listener_.get(), this);
}

RefPtr<Menu> Menu::create(const std::vector<RefPtr<MenuItemImage>>& items) {
    RefPtr<Menu> menu(new Menu());
    for (const auto& item : items)
        menu->addChild(item.get());
    return menu;
}

void Menu::setEnabled(bool enabled) {
    // The state is kept twice: the listener's flag for the dispatcher, and enabled_ for
    // touchBegan, touchEnded and the items' touch areas.
    enabled_ = enabled;
    listener_->enabled = enabled;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<MenuItemImage*> items;
    // Each item adds one padding, so starting one below zero leaves a gap only between items. Two
    // items 40 high with padding 5 give -5 + 45 + 45 = 85; top starts at 42.5 and the centres land
    // at 22.5 and -22.5.
    float height = -padding;
    for (const auto& child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItemImage*>(child.get())) {
            items.push_back(item);
            height += item->getContentSize().height * item->getScaleY() + padding;
        }
    }
    float top = height / 2;
    for (MenuItemImage* item : items) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, top - h / 2);
        top -= h + padding;
    }
}

MenuItemImage* Menu::itemAt(const Vec2& worldPoint) {
    // Walked backwards, because the child drawn last lies on top and must win where touch areas
    // overlap.
    const auto& children = childrenInDrawOrder();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(worldPoint))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    if (!enabled_) return false;
    MenuItemImage* item = itemAt(touch.getLocation());
    if (!item) return false;
    // A touch that begins while another item is still tracked takes over, so two items do not look
    // pressed together.
    if (tracked_) tracked_->unselected();
    tracked_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    // Null when the finger is off the items: nothing looks pressed then, but the touch stays with
    // the menu, and sliding onto an item, even a different one, selects it.
    MenuItemImage* item = itemAt(touch.getLocation());
    if (item == tracked_.get()) return;
    if (tracked_) tracked_->unselected();
    tracked_ = item;
    if (item) item->selected();
}

void Menu::touchEnded(const Touch& touch) {
    // A menu disabled while the finger was down takes the touch back.
    RefPtr<MenuItemImage> item = enabled_ ? itemAt(touch.getLocation()) : nullptr;
    // The pressed look and tracked_ are cleared before activate, so the callback finds the menu at
    // rest. The item lifted on is looked up afresh and held by a local reference meanwhile.
    if (tracked_) tracked_->unselected();
    tracked_.reset();
    if (item) item->activate();
}

void Menu::touchCancelled() {
    if (tracked_) tracked_->unselected();
    tracked_.reset();
}

}  // namespace engine
