#include "engine/label.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace engine {

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                   float fontSize, const Size& dimensions, TextHAlignment h,
                                   TextVAlignment v) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    RefPtr<Label> label(new Label());
    label->style_.fontPath = e->resolvePath(fontFile);
    label->style_.size = std::max(1, static_cast<int>(fontSize));
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->text_ = text;
    label->rerender();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rerender();
}

void Label::setTextColor(const Color4B& color) {
    if (color == style_.color) return;
    style_.color = color;
    rerender();
}

void Label::enableOutline(const Color4B& color, int width) {
    style_.outlineColor = color;
    style_.outlineWidth = std::max(0, width);
    rerender();
}

void Label::setSmoothGlyphs(bool smooth) {
    if (smooth != smooth_) markChanged();
    smooth_ = smooth;
    if (texture_) texture_->setSmooth(smooth);
}

void Label::rerender() {
    markChanged();
    texture_.reset();
    Engine* e = Engine::current();
    Size size = dimensions_;
    if (e && !text_.empty()) {
        int w = 0, h = 0;
        std::string error;
        const TextureId id = e->backend().renderText(style_, text_, w, h, error);
        if (id != 0) {
            texture_ = RefPtr<Texture>(new Texture(id, w, h, std::string()));
            texture_->setSmooth(smooth_);
            if (dimensions_.width <= 0 || dimensions_.height <= 0)
                size = texture_->getContentSize();
        } else if (!error.empty()) {
            e->log(error);
        }
    }
    setContentSize(size);
}

void Label::draw(Renderer& renderer, const Affine& world) {
    if (!texture_) return;
    const Size content = getContentSize();
    const Size text = texture_->getContentSize();
    // Inside a fixed box the alignment places the text; otherwise the box is the text.
    float x = 0, y = 0;
    if (hAlign_ == TextHAlignment::Center) x = (content.width - text.width) / 2;
    if (hAlign_ == TextHAlignment::Right) x = content.width - text.width;
    if (vAlign_ == TextVAlignment::Top) y = content.height - text.height;
    if (vAlign_ == TextVAlignment::Center) y = (content.height - text.height) / 2;
    const Affine at = world * Affine{1, 1, x, y};
    const Color3B c = getColor();
    renderer.drawTexture(*texture_, {0, 0, text.width, text.height}, text, at, isFlippedX(),
                         isFlippedY(), {c.r, c.g, c.b, getOpacity()});
}

}  // namespace engine
