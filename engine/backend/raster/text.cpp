/*
 * Draws or measures text through three tables: fonts by path, and finished images and sizes under
 * one shared key. Both public calls get the font first, then let keyOf fill key_, then look it up,
 * so key_ holds only the latest request.
 */
#include "engine/backend/raster/text.h"

namespace raster {

const Font* TextRenderer::font(const std::string& path, std::string& error) {
    auto it = fonts_.find(path);
    if (it != fonts_.end()) return it->second.get();
    auto f = std::make_unique<Font>();
    if (!f->load(path, &error)) f.reset();  // kept as missing: said once, not for every text
    return fonts_.emplace(path, std::move(f)).first->second.get();
}

// The path ends in a zero byte, each number in a space, and the two colours take exactly eight
// bytes, so the text can follow last without a length or an escape.
void TextRenderer::keyOf(const std::string& fontPath, const std::string& text,
                         const TextLook& look) {
    key_.assign(fontPath).push_back('\0');
    key_.append(std::to_string(look.pixelSize)).push_back(' ');
    key_.append(std::to_string(look.outlineWidth)).push_back(' ');
    for (const Rgba& c : {look.color, look.outlineColor})
        for (uint8_t v : {c.r, c.g, c.b, c.a})
            key_.push_back(static_cast<char>(v));
    key_.append(text);
}

Image TextRenderer::render(const std::string& fontPath, const std::string& text,
                           const TextLook& look, std::string& error) {
    const Font* f = font(fontPath, error);
    if (!f) return {};
    keyOf(fontPath, text, look);
    auto it = drawn_.find(key_);
    if (it != drawn_.end()) return it->second;
    Image img = f->render(text, look.pixelSize, look.color, look.outlineWidth, look.outlineColor);
    if (img.empty()) return img;
    // At the limit the whole table goes: the 513th distinct text finds 512 entries, clears them
    // and becomes the only one.
    if (drawn_.size() >= kTextsKept) drawn_.clear();
    return drawn_.emplace(key_, std::move(img)).first->second;
}

bool TextRenderer::measure(const std::string& fontPath, const std::string& text,
                           const TextLook& look, int& width, int& height, std::string& error) {
    width = height = 0;
    const Font* f = font(fontPath, error);
    if (!f) return false;
    keyOf(fontPath, text, look);
    auto it = measured_.find(key_);
    if (it == measured_.end()) {
        f->measure(text, look.pixelSize, look.outlineWidth, width, height);
        if (measured_.size() >= kSizesKept) measured_.clear();
        it = measured_.emplace(key_, std::make_pair(width, height)).first;
    }
    width = it->second.first;
    height = it->second.second;
    return width > 0 && height > 0;
}

}  // namespace raster
