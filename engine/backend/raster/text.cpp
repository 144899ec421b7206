#include "engine/backend/raster/text.h"

namespace raster {

const Font* TextRenderer::font(const std::string& path, std::string& error) {
    auto it = fonts_.find(path);
    if (it != fonts_.end()) return it->second.get();
    auto f = std::make_unique<Font>();
    if (!f->load(path, &error)) f.reset();  // kept as missing: said once, not for every text
    return fonts_.emplace(path, std::move(f)).first->second.get();
}

Image TextRenderer::render(const std::string& fontPath, const std::string& text,
                           const TextLook& look, std::string& error) {
    const Font* f = font(fontPath, error);
    if (!f) return {};
    return f->render(text, look.pixelSize, look.color, look.outlineWidth, look.outlineColor);
}

}  // namespace raster
