/*
 * Turns a text and its style into a texture through the backend, and draws that texture aligned
 * within the label's box. Text comes either as a fixed string or from a source function; labels
 * with a source are kept in a shared set, which followLanguage walks when the language generation
 * has moved. A new text goes through applyString, which reuses the previous picture if it can, and
 * each change of picture ends in showTexture, which sets size and scale.
 */
#include "engine/label.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/translate.h"

namespace engine {
namespace {

// The labels with a text source, which a change of language makes again.
std::unordered_set<Label*>& sourced() {
    // Holds plain pointers and owns nothing: the destructor takes a label out.
    static std::unordered_set<Label*> labels;
    return labels;
}
unsigned followedGeneration = 0;

}  // namespace

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() {
    if (source_) sourced().erase(this);
}

void Label::setTextSource(std::function<std::string()> source) {
    source_ = std::move(source);
    if (source_) {
        sourced().insert(this);
        // Noted before the source runs, so followLanguage does not ask it again for the same
        // language.
        sourceGeneration_ = LanguageGeneration();
        applyString(source_());
    } else {
        sourced().erase(this);
    }
}

void Label::setTranslated(const char* msgid) {
    // Only the pointer is captured, so msgid must live as long as the source does; a string
    // literal will do.
    setTextSource([msgid] { return std::string(tr(msgid)); });
}

void Label::setMaxWidth(float width) {
    maxWidth_ = std::max(0.0f, width);
    showTexture();
}

void Label::followLanguage() {
    const unsigned now = LanguageGeneration();
    if (now == followedGeneration) return;
    followedGeneration = now;
    // A source may make or end labels: the list is copied first.
    const std::vector<Label*> labels(sourced().begin(), sourced().end());
    // An earlier source may have ended a label in the copy, so the set is asked before the pointer
    // is followed. A label made meanwhile already carries the current generation.
    for (Label* l : labels)
        if (sourced().count(l) && l->sourceGeneration_ != now) {
            l->sourceGeneration_ = now;
            l->applyString(l->source_());
        }
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                   float fontSize, const Size& dimensions, TextHAlignment h,
                                   TextVAlignment v) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    RefPtr<Label> label(new Label());
    label->style_.fontPath = e->resolvePath(fontFile);
    // The fraction is cut off and the size is at least 1: 17.9 gives 17, 0.5 gives 1.
    label->style_.size = std::max(1, static_cast<int>(fontSize));
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->text_ = text;
    label->rerender();
    return label;
}

void Label::setString(const std::string& text) {
    // A fixed text ends the source, or the next change of language would overwrite it.
    if (source_) setTextSource(nullptr);
    applyString(text);
}

void Label::applyString(const std::string& text) {
    if (text == text_) return;
    // Showing "A" with "B" kept, a call with "B" just swaps the two back. A call with "C" keeps
    // "A" as the previous text and drops the picture of "B".
    text_.swap(previousText_);
    std::swap(texture_, previousTexture_);
    // Back to the text shown before: its picture is still good, unless it
    // was made by an engine that has ended since.
    if (text == text_ && texture_ && texture_->engineGeneration() == Engine::generation()) {
        showTexture();
        return;
    }
    text_ = text;
    renderText();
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

// A change of style: no picture made before it is good any more.
void Label::rerender() {
    // previousText_ may stay: without its texture, applyString renders it anew.
    previousTexture_.reset();
    renderText();
}

void Label::renderText() {
    texture_.reset();
    Engine* e = Engine::current();
    if (e && !text_.empty()) {
        int w = 0, h = 0;
        std::string error;
        const TextureId id = e->backend().renderText(style_, text_, w, h, error);
        // With id 0 the label keeps its text but has no texture, and draw skips it.
        if (id != 0)
            texture_ = RefPtr<Texture>(new Texture(id, w, h, std::string()));
        else if (!error.empty())
            e->log(error);
    }
    showTexture();
}

void Label::showTexture() {
    markChanged();
    Size size = dimensions_;
    if (texture_) {
        texture_->setSmooth(smooth_);
        // One side of zero or less is enough to give up the fixed box and take the picture's size.
        if (dimensions_.width <= 0 || dimensions_.height <= 0) size = texture_->getContentSize();
    }
    setContentSize(size);
    // The limit scales the label as a whole, so its position and anchor hold.
    if (maxWidth_ > 0) {
        const float wide = texture_ ? texture_->getContentSize().width : 0;
        // A text 300 wide under a limit of 200 is scaled by 2/3, and a later one that fits returns
        // to 1. While a limit is set, this replaces any scale set from elsewhere.
        const float scale = wide > maxWidth_ ? maxWidth_ / wide : 1.0f;
        setScale(scale);
    }
}

Rect Label::getTextRect() const {
    if (!texture_) return {};
    const Size content = getContentSize();
    const Size text = texture_->getContentSize();
    // Inside a fixed box the alignment places the text; otherwise the box is the text.
    float x = 0, y = 0;
    // In a box 200 wide, a centred text of 120 starts at 40; one of 260 starts at -30 and sticks
    // out equally on both sides.
    if (hAlign_ == TextHAlignment::Center) x = (content.width - text.width) / 2;
    if (hAlign_ == TextHAlignment::Right) x = content.width - text.width;
    if (vAlign_ == TextVAlignment::Top) y = content.height - text.height;
    if (vAlign_ == TextVAlignment::Center) y = (content.height - text.height) / 2;
    return {x, y, text.width, text.height};
}

void Label::draw(Renderer& renderer, const Affine& world) {
    if (!texture_) return;
    const Rect place = getTextRect();
    const Size text = place.size;
    // The offset is applied inside the label's own space, so the world scale shrinks or stretches
    // it too: 40 becomes 20 at half scale.
    const Affine at = world * Affine{1, 1, place.minX(), place.minY()};
    const Color3B c = getColor();
    renderer.drawTexture(*texture_, {0, 0, text.width, text.height}, text, at, isFlippedX(),
                         isFlippedY(), {c.r, c.g, c.b, getOpacity()});
}

}  // namespace engine
