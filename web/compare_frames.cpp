// velantra-web-compare: how far a browser screenshot of the game's design area
// is from the frame drawn headless in the same state. The screenshot is scaled
// to the frame's size first (a phone draws at its own pixel size). Prints one
// line of JSON: the mean difference per channel (0 to 255) and the share of
// pixels whose largest channel difference is over 48.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/backend/raster/draw.h"
#include "engine/backend/raster/image.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fputs("usage: velantra-web-compare SHOT.png HEADLESS.png [DIFF.png]\n", stderr);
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
    raster::Image diff(frame.width, frame.height);
    double sum = 0;
    long over = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const raster::Rgba a = shot.get(x, y), b = frame.get(x, y);
            const int dr = std::abs(a.r - b.r), dg = std::abs(a.g - b.g), db = std::abs(a.b - b.b);
            sum += dr + dg + db;
            const int most = std::max({dr, dg, db});
            if (most > 48) ++over;
            const auto v = static_cast<uint8_t>(std::min(255, most * 3));
            diff.set(x, y, {v, v, v, 255});
        }
    }
    const double pixels = static_cast<double>(frame.width) * frame.height;
    if (argc == 4 && !raster::savePng(argv[3], diff, &error)) {
        std::fprintf(stderr, "velantra-web-compare: %s\n", error.c_str());
        return 1;
    }
    std::printf("{\"mean\": %.3f, \"over\": %.5f}\n", sum / (pixels * 3), over / pixels);
    return 0;
}
