#include "engine/backend/raster/font.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "engine/backend/raster/file.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

namespace raster {

namespace {

// FreeType is usually built without FT_Error_String; its error list is an X-macro made for
// exactly this kind of table.
std::string freetypeError(FT_Error code) {
#undef FTERRORS_H_
#define FT_ERROR_START_LIST switch (code) {
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return "FreeType error " + std::to_string(code);
}

// Decodes UTF-8 into `lines`, one vector of code points a line, and returns how
// many lines the text has (the vectors past them are kept, like the others'
// storage, for the next text); malformed bytes become U+FFFD so that bad input
// still draws something.
std::size_t splitLines(const std::string& text, std::vector<std::vector<char32_t>>& lines) {
    if (lines.empty()) lines.emplace_back();
    lines[0].clear();
    std::size_t count = 1;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        char32_t cp = 0xFFFD;
        int extra = 0;
        const unsigned char c = s[i];
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        bool ok = c < 0x80 || extra > 0;
        for (int k = 0; k < extra && ok; ++k) {
            if (i >= n || (s[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i] & 0x3F);
            ++i;
        }
        if (!ok) cp = 0xFFFD;
        if (cp == '\n') {
            if (count == lines.size()) lines.emplace_back();
            lines[count++].clear();
        } else if (cp != '\r') {
            lines[count - 1].push_back(cp);
        }
    }
    return count;
}

constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

}  // namespace

// Where a text's glyphs go (the font keeps the last one it laid out).
struct PlacedGlyph {
    FT_UInt index;
    int x;     // pen position in whole pixels from the left of the text box
    int line;  // 0-based line number
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;       // widest line advance
    int lineHeight = 0;  // distance between baselines
    int ascent = 0;      // baseline offset from the top of a line
    int lines = 0;
};

// A glyph's coverage as rendered once: labels are made of few distinct
// glyphs, so each is rasterised (and stroked, for an outline) only the first
// time a size and outline ask for it.
struct GlyphMask {
    std::vector<uint8_t> coverage;
    int width = 0, rows = 0, left = 0, top = 0;
};

struct CachedGlyph {
    GlyphMask fill, border;  // the border is empty without an outline
};

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    int strokerPad = -1;
    // By (pixel size, outline width, glyph index).
    mutable std::unordered_map<uint64_t, CachedGlyph> glyphs;
    // Advances in 26.6 units, by (pixel size, glyph index); -1 when the glyph cannot load.
    mutable std::unordered_map<uint64_t, FT_Pos> advances;
    // The glyphs of the first 128 code points (0 until asked: FreeType's own
    // answer is kept, 0 included), and the kerning of the pairs met, by (pixel
    // size, left glyph, right glyph): a text measured for the first time asks
    // for each of its characters and pairs, and the same few come back.
    std::array<FT_UInt, 128> asciiGlyphs{};
    std::array<bool, 128> asciiKnown{};
    struct Kerning {
        bool found;
        FT_Pos x;
    };
    std::unordered_map<uint64_t, Kerning> kernings;
    int currentSize = 0;
    std::vector<std::vector<char32_t>> lines;  // the last text laid out, and its layout
    TextLayout laidOut;

    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool setSize(int pixelSize) {
        if (pixelSize == currentSize) return true;
        if (pixelSize <= 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            return false;
        currentSize = pixelSize;
        return true;
    }

    static uint64_t key(int size, int pad, FT_UInt index) {
        return static_cast<uint64_t>(size) << 44 | static_cast<uint64_t>(pad) << 32 | index;
    }

    FT_UInt glyphOf(char32_t cp) {
        if (cp >= asciiGlyphs.size()) return FT_Get_Char_Index(face, cp);
        if (!asciiKnown[cp]) {
            asciiGlyphs[cp] = FT_Get_Char_Index(face, cp);
            asciiKnown[cp] = true;
        }
        return asciiGlyphs[cp];
    }

    // The pair's kerning at the current size; false when FreeType has none to give.
    bool kerning(FT_UInt left, FT_UInt right, FT_Pos& x) {
        const uint64_t k = static_cast<uint64_t>(currentSize) << 40 |
                           static_cast<uint64_t>(left & 0xFFFFF) << 20 | (right & 0xFFFFF);
        if (left > 0xFFFFF || right > 0xFFFFF) {
            FT_Vector delta;
            if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) != 0) return false;
            x = delta.x;
            return true;
        }
        auto [it, fresh] = kernings.try_emplace(k, Kerning{false, 0});
        if (fresh) {
            FT_Vector delta;
            if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) == 0)
                it->second = {true, delta.x};
        }
        x = it->second.x;
        return it->second.found;
    }

    FT_Pos advance(FT_UInt index) {
        auto [it, fresh] = advances.try_emplace(key(currentSize, 0, index), -1);
        if (fresh && FT_Load_Glyph(face, index, kLoadFlags) == 0)
            it->second = face->glyph->advance.x;
        return it->second;
    }

    const CachedGlyph& glyph(FT_UInt index, int pad) {
        auto [it, fresh] = glyphs.try_emplace(key(currentSize, pad, index));
        if (fresh) rasterise(index, pad, it->second);
        return it->second;
    }

    void rasterise(FT_UInt index, int pad, CachedGlyph& out) {
        if (FT_Load_Glyph(face, index, kLoadFlags | FT_LOAD_NO_BITMAP) != 0) return;
        FT_Glyph g = nullptr;
        if (FT_Get_Glyph(face->glyph, &g) != 0) return;
        if (pad > 0 && strokerFor(pad)) {
            // The outer border of the stroke is the glyph grown by the outline width:
            // filling it gives the outline with no gap under the glyph's own edge.
            FT_Glyph border = nullptr;
            if (FT_Glyph_Copy(g, &border) == 0) {
                if (FT_Glyph_StrokeBorder(&border, stroker, 0, 1) == 0 &&
                    FT_Glyph_To_Bitmap(&border, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
                    keep(reinterpret_cast<FT_BitmapGlyph>(border), out.border);
                FT_Done_Glyph(border);
            }
        }
        if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0)
            keep(reinterpret_cast<FT_BitmapGlyph>(g), out.fill);
        FT_Done_Glyph(g);
    }

    bool strokerFor(int pad) {
        if (!stroker && FT_Stroker_New(library, &stroker) != 0) {
            stroker = nullptr;
            return false;
        }
        if (pad != strokerPad) {
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(pad) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            strokerPad = pad;
        }
        return true;
    }

    static void keep(FT_BitmapGlyph bg, GlyphMask& out) {
        const FT_Bitmap& bmp = bg->bitmap;
        out.width = static_cast<int>(bmp.width);
        out.rows = static_cast<int>(bmp.rows);
        out.left = bg->left;
        out.top = bg->top;
        out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.rows));
        for (int row = 0; row < out.rows; ++row) {
            const unsigned char* src = bmp.buffer + static_cast<ptrdiff_t>(row) * bmp.pitch;
            std::copy(src, src + out.width, out.coverage.begin() + row * out.width);
        }
    }

    // The layout of `text`, in storage kept from one text to the next: valid
    // until the next call.
    const TextLayout& layout(const std::string& text) {
        TextLayout& out = laidOut;
        out.glyphs.clear();
        out.width = 0;
        const FT_Size_Metrics& m = face->size->metrics;
        out.ascent = static_cast<int>((m.ascender + 63) >> 6);
        out.lineHeight = static_cast<int>((m.height + 63) >> 6);
        out.lines = static_cast<int>(splitLines(text, lines));
        const bool kerns = FT_HAS_KERNING(face);
        for (int li = 0; li < out.lines; ++li) {
            FT_Pos pen = 0;
            FT_UInt previous = 0;
            for (char32_t cp : lines[li]) {
                const FT_UInt index = glyphOf(cp);
                FT_Pos kern = 0;
                if (kerns && previous && index && kerning(previous, index, kern)) pen += kern;
                const FT_Pos step = advance(index);
                if (step < 0) continue;
                out.glyphs.push_back({index, static_cast<int>((pen + 32) >> 6), li});
                pen += step;
                previous = index;
            }
            out.width = std::max(out.width, static_cast<int>((pen + 63) >> 6));
        }
        return out;
    }
};

Font::Font() = default;
Font::~Font() = default;

// A font that cannot be read leaves the labels blank with one line; nothing escapes from here.
bool Font::load(const std::string& ttfPath, std::string* error) try {
    return open(ttfPath, error);
} catch (const std::exception& e) {
    if (error) *error = ttfPath + ": cannot read: " + e.what();
    return false;
}

bool Font::open(const std::string& ttfPath, std::string* error) {
    if (const std::string problem = fileProblem(ttfPath); !problem.empty()) {
        if (error) *error = ttfPath + ": " + problem;
        return false;
    }
    auto impl = std::make_unique<Impl>();
    FT_Error err = FT_Init_FreeType(&impl->library);
    if (err == 0) err = FT_New_Face(impl->library, ttfPath.c_str(), 0, &impl->face);
    if (err == 0 && !FT_IS_SCALABLE(impl->face)) {
        if (error) *error = ttfPath + ": not a scalable font";
        return false;
    }
    if (err != 0) {
        if (error) *error = ttfPath + ": " + freetypeError(err);
        return false;
    }
    impl_ = std::move(impl);
    return true;
}

bool Font::loaded() const {
    return impl_ != nullptr;
}

bool Font::hasGlyph(char32_t codePoint) const {
    return impl_ && impl_->glyphOf(codePoint) != 0;
}

void Font::measure(const std::string& text, int pixelSize, int outlineWidth, int& width,
                   int& height) const {
    width = height = 0;
    if (!impl_ || text.empty() || !impl_->setSize(pixelSize)) return;
    const TextLayout& lay = impl_->layout(text);
    if (lay.width <= 0) return;  // nothing but line breaks: render() draws nothing either
    const int pad = std::max(outlineWidth, 0);
    width = lay.width + 2 * pad;
    height = lay.lines * lay.lineHeight + 2 * pad;
}

namespace {

// Adds a glyph's coverage into a w*h mask with its origin at (originX, originY), keeping the
// larger value where glyphs overlap so that kerned pairs do not darken at the seam.
void stamp(std::vector<uint8_t>& mask, int w, int h, const GlyphMask& g, int originX, int originY) {
    const int left = originX + g.left, top = originY - g.top;
    for (int row = 0; row < g.rows; ++row) {
        const int y = top + row;
        if (y < 0 || y >= h) continue;
        const uint8_t* src = g.coverage.data() + static_cast<ptrdiff_t>(row) * g.width;
        for (int col = 0; col < g.width; ++col) {
            const int x = left + col;
            if (x < 0 || x >= w) continue;
            uint8_t& d = mask[static_cast<size_t>(y) * w + x];
            d = std::max(d, src[col]);
        }
    }
}

}  // namespace

Image Font::render(const std::string& text, int pixelSize, Rgba color, int outlineWidth,
                   Rgba outlineColor) const {
    if (!impl_ || text.empty() || !impl_->setSize(pixelSize)) return {};
    const TextLayout& lay = impl_->layout(text);
    const int pad = std::max(outlineWidth, 0);
    const int w = lay.width + 2 * pad;
    const int h = lay.lines * lay.lineHeight + 2 * pad;
    if (w <= 0 || h <= 0) return {};

    std::vector<uint8_t> fill(static_cast<size_t>(w) * h, 0);
    std::vector<uint8_t> outline;
    if (pad > 0) outline.assign(fill.size(), 0);
    for (const PlacedGlyph& g : lay.glyphs) {
        const CachedGlyph& cached = impl_->glyph(g.index, pad);
        const int originX = pad + g.x;
        const int originY = pad + g.line * lay.lineHeight + lay.ascent;
        if (pad > 0) stamp(outline, w, h, cached.border, originX, originY);
        stamp(fill, w, h, cached.fill, originX, originY);
    }

    // Glyph over outline, both in straight alpha.
    Image img(w, h);
    const float ca = color.a / 255.0f, oa = outlineColor.a / 255.0f;
    for (size_t i = 0; i < fill.size(); ++i) {
        const float f = fill[i] / 255.0f * ca;
        const float o = outline.empty() ? 0.0f : outline[i] / 255.0f * oa * (1.0f - f);
        const float a = f + o;
        if (a <= 0.0f) continue;
        uint8_t* p = &img.pixels[i * 4];
        p[0] = static_cast<uint8_t>((color.r * f + outlineColor.r * o) / a + 0.5f);
        p[1] = static_cast<uint8_t>((color.g * f + outlineColor.g * o) / a + 0.5f);
        p[2] = static_cast<uint8_t>((color.b * f + outlineColor.b * o) / a + 0.5f);
        p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
    return img;
}

}  // namespace raster
