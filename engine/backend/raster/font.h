#pragma once

#include <memory>
#include <string>

#include "engine/backend/raster/image.h"

namespace raster {

// A TrueType face through FreeType. render() draws one or more lines ('\n') of UTF-8 text,
// anti-aliased, into a tight image: width = widest line advance, height = lines * line height,
// each line's baseline at the same distance from its top so that labels of one size line up.
// With outlineWidth > 0 the image grows by that many pixels on every side and an outline of
// that width in outlineColor lies beneath the glyphs.
class Font {
  public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool load(const std::string& ttfPath, std::string* error = nullptr);
    bool loaded() const;
    // Whether the face has a glyph of its own for the code point (in its character map).
    bool hasGlyph(char32_t codePoint) const;

    Image render(const std::string& text, int pixelSize, Rgba color, int outlineWidth = 0,
                 Rgba outlineColor = {0, 0, 0, 255}) const;
    // Size of what render() would produce, without drawing.
    void measure(const std::string& text, int pixelSize, int outlineWidth, int& width,
                 int& height) const;

  private:
    bool open(const std::string& ttfPath, std::string* error);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace raster
