/*
 * Draws a rectangle of a texture as a scene node. Loading goes through the current engine's
 * texture cache into setTexture, which may pass the whole picture to setTextureRect; that also
 * sets the node's size, which draw and coverArea read.
 */
#include "engine/sprite.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

RefPtr<Sprite> Sprite::create() {
    return RefPtr<Sprite>(new Sprite());
}

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    RefPtr<Sprite> s(new Sprite());
    if (!s->initWithFile(fileName)) return nullptr;
    return s;
}

bool Sprite::initWithFile(const std::string& fileName) {
    Engine* e = Engine::current();
    Texture* t = e ? e->textures().addImage(fileName) : nullptr;
    if (!t) return false;
    setTexture(t, true);
    return true;
}

void Sprite::setTexture(Texture* texture, bool resetRect) {
    // Read before the assignment: a first picture is shown whole even without resetRect. Setting
    // null keeps the old rectangle and size, but the next picture then counts as a first one.
    const bool hadNone = !texture_;
    if (texture_.get() != texture) markChanged();
    texture_ = texture;
    if (texture && (resetRect || hadNone))
        setTextureRect({0, 0, texture->getContentSize().width, texture->getContentSize().height});
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!(textureRect_ == rect)) markChanged();
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Affine& world) {
    if (!texture_) return;
    const Color3B c = getColor();
    renderer.drawTexture(*texture_, textureRect_, getContentSize(), world, isFlippedX(),
                         isFlippedY(), {c.r, c.g, c.b, getOpacity()});
}

void coverArea(Sprite& sprite, const Vec2& centre, const Rect& area) {
    const Size& size = sprite.getContentSize();
    sprite.setPosition(centre);
    if (size.width <= 0 || size.height <= 0) return;
    // The anchor is the middle, so the farther edge decides: centre 40 in an area from 0 to 200
    // needs 2 * 160 = 320, scale 3.2 for a width of 100.
    const float needW = 2 * std::max(centre.x - area.minX(), area.maxX() - centre.x);
    const float needH = 2 * std::max(centre.y - area.minY(), area.maxY() - centre.y);
    sprite.setScale(std::max({1.0f, needW / size.width, needH / size.height}));
}

}  // namespace engine
