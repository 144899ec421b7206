#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace raster {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// RGBA8, row-major, top row first, straight (non-premultiplied) alpha.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width*height*4

    Image() = default;
    Image(int w, int h, Rgba fill = {});

    // Bounds are the caller's: these sit in every inner drawing loop.
    Rgba get(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Rgba c) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

// Decodes PNG or JPEG (chosen by the file's signature, not its name). On failure returns false
// and sets *error (if given) to one line naming the file and the problem.
bool loadImage(const std::string& path, Image& out, std::string* error = nullptr);

bool savePng(const std::string& path, const Image& img, std::string* error = nullptr);

// JPEG has no alpha channel: the colour channels are written as they are and alpha is dropped,
// so composite onto an opaque background first when that matters. `quality` is 1..100.
bool saveJpeg(const std::string& path, const Image& img, int quality, std::string* error = nullptr);

}  // namespace raster
