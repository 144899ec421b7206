// velantra-web-compare: how far a browser screenshot of the game's design area
// is from the frame drawn headless in the same state. The screenshot is scaled
// to the frame's size first (a phone draws at its own pixel size) and both are
// softened by a small blur. Prints one
// line of JSON: the mean difference per channel (0 to 255) and the share of
// pixels whose largest channel difference is over 48.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/backend/raster/draw.h"
#include "engine/backend/raster/image.h"

int main(int argc, char** argv) {
    // --region X Y W H: only that part of the frame (frame pixels) is measured.
    int rx = 0, ry = 0, rw = 1 << 20, rh = 1 << 20;
    if (argc == 8 && std::string(argv[3]) == "--region") {
        rx = std::atoi(argv[4]);
        ry = std::atoi(argv[5]);
        rw = std::atoi(argv[6]);
        rh = std::atoi(argv[7]);
        argc = 3;
    }
    if (argc != 3 && argc != 4) {
        std::fputs(
            "usage: velantra-web-compare SHOT.png HEADLESS.png [DIFF.png | --region X Y W H]\n",
            stderr);
        return 2;
    }
    raster::Image shot, frame;
    std::string error;
    if (!raster::loadImage(argv[1], shot, &error) || !raster::loadImage(argv[2], frame, &error)) {
        std::fprintf(stderr, "velantra-web-compare: %s\n", error.c_str());
        return 1;
    }
    if (shot.width != frame.width || shot.height != frame.height)
        shot = raster::resized(shot, frame.width, frame.height);
    // A phone draws at another scale: every edge lands a little apart. Both are
    // softened alike first, so what counts is what is drawn, not its resampling.
    raster::blur(shot, 2);
    raster::blur(frame, 2);
    raster::Image diff(frame.width, frame.height);
    double sum = 0;
    long over = 0;
    const int x0 = std::clamp(rx, 0, frame.width), y0 = std::clamp(ry, 0, frame.height);
    const int x1 = std::clamp(rx + rw, x0, frame.width), y1 = std::clamp(ry + rh, y0, frame.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const raster::Rgba a = shot.get(x, y), b = frame.get(x, y);
            const int dr = std::abs(a.r - b.r), dg = std::abs(a.g - b.g), db = std::abs(a.b - b.b);
            sum += dr + dg + db;
            const int most = std::max({dr, dg, db});
            if (most > 48) ++over;
            const auto v = static_cast<uint8_t>(std::min(255, most * 3));
            diff.set(x, y, {v, v, v, 255});
        }
    }
    const double pixels = std::max(1.0, static_cast<double>(x1 - x0) * (y1 - y0));
    if (argc == 4 && !raster::savePng(argv[3], diff, &error)) {
        std::fprintf(stderr, "velantra-web-compare: %s\n", error.c_str());
        return 1;
    }
    std::printf("{\"mean\": %.3f, \"over\": %.5f}\n", sum / (pixels * 3), over / pixels);
    return 0;
}
