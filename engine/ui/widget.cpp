#include "engine/ui/widget.h"

#include "engine/engine.h"
#include "engine/touch_targets.h"

namespace engine {

Widget::Widget() : listener_(TouchListener::create()) {
    setAnchorPoint({0.5f, 0.5f});
    // The listener calls back into this control; the node's destructor takes it
    // out of the dispatcher, so it never outlives us there. Each call holds a
    // reference, so a callback that drops the last owner cannot pull the
    // control away while its handler still runs.
    listener_->onTouchBegan = [this](Touch* t) {
        RefPtr<Widget> keep(this);
        const bool claimed = touchBegan(*t);
        // A Began listener that took us off the screen leaves `keep` the last
        // owner: we die on return, and the dispatcher would hand the rest of
        // the touch to our dead listener, so we decline it instead.
        return claimed && referenceCount() > 1;
    };
    listener_->onTouchMoved = [this](Touch* t) {
        RefPtr<Widget> keep(this);
        touchMoved(*t);
    };
    listener_->onTouchEnded = [this](Touch* t) {
        RefPtr<Widget> keep(this);
        touchEnded(*t);
    };
    listener_->onTouchCancelled = [this](Touch* t) {
        RefPtr<Widget> keep(this);
        touchCancelled(*t);
    };
    eventDispatcher().addTouchListener(listener_.get(), this);
    touch_targets::add(this, [this] { return enabled_; });
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    listener_->enabled = enabled;
    highlighted_ = false;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLook();
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    return touch_targets::hits(this, worldPoint);
}

void Widget::report(TouchEventType type) {
    if (touchCallback_) touchCallback_(this, type);
}

bool Widget::touchBegan(const Touch& touch) {
    if (!enabled_ || !hitTest(touch.getLocation())) return false;
    setHighlighted(true);
    report(TouchEventType::Began);
    return true;
}

void Widget::touchMoved(const Touch& touch) {
    if (!enabled_) return;
    setHighlighted(hitTest(touch.getLocation()));
    report(TouchEventType::Moved);
}

void Widget::touchEnded(const Touch& touch) {
    const bool inside = enabled_ && hitTest(touch.getLocation());
    setHighlighted(false);
    if (!inside) {
        report(TouchEventType::Canceled);
        return;
    }
    onTapped();
    report(TouchEventType::Ended);
}

void Widget::touchCancelled(const Touch&) {
    setHighlighted(false);
    report(TouchEventType::Canceled);
}

Texture* Widget::loadPicture(const std::string& fileName, const char* control) {
    if (fileName.empty()) return nullptr;
    Engine* e = Engine::current();
    if (!e) return nullptr;
    Texture* t = e->textures().addImage(fileName);
    // The cache keeps quiet; a control without its picture is worth a line in
    // the log, as the game's layout was made for the picture.
    if (!t) log(std::string(control) + ": no picture: " + e->textures().lastError());
    return t;
}

RefPtr<Sprite> Widget::addPicture(Texture* texture, int z) {
    RefPtr<Sprite> sprite = Sprite::create();
    showPicture(sprite.get(), texture);
    addChild(sprite.get(), z);
    return sprite;
}

void Widget::showPicture(Sprite* sprite, Texture* texture) {
    if (!sprite || !texture) return;
    if (sprite->getTexture() != texture) sprite->setTexture(texture, true);
    const Size& size = getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
}

}  // namespace engine
