#pragma once
// Text lines drawn into images with the fonts they name, for every backend that
// draws its own text. Each font file is opened once; one that cannot be opened
// is said once and then passed over, not reported for every label. A table
// shows the same few texts again and again (the status lines of every deal,
// the scores), so each text in each look is drawn once and copied after that.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/backend/raster/font.h"
#include "engine/backend/raster/image.h"

namespace raster {

struct TextLook {
    int pixelSize = 0;
    Rgba color{255, 255, 255, 255};
    int outlineWidth = 0;
    Rgba outlineColor{0, 0, 0, 255};
};

class TextRenderer {
  public:
    // The text drawn with the font at `fontPath`; an empty image when there is
    // nothing to draw or the font is missing (`error` says why the first time).
    Image render(const std::string& fontPath, const std::string& text, const TextLook& look,
                 std::string& error);
    // The size render() would draw it at, without drawing; false when it would
    // draw nothing.
    bool measure(const std::string& fontPath, const std::string& text, const TextLook& look,
                 int& width, int& height, std::string& error);

  private:
    const Font* font(const std::string& path, std::string& error);
    void keyOf(const std::string& fontPath, const std::string& text, const TextLook& look);

    // Texts that change without end (counters) must not grow the cache for ever.
    static constexpr std::size_t kTextsKept = 512;
    // Sizes are small: a match's prompts, counts and results (a few thousand
    // texts) all stay measured.
    static constexpr std::size_t kSizesKept = 8192;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
    std::unordered_map<std::string, Image> drawn_;                   // by font, look and text
    std::unordered_map<std::string, std::pair<int, int>> measured_;  // sizes, by the same key
    std::string key_;
};

}  // namespace raster
