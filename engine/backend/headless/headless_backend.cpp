/*
 * Draws frames into an image in memory and keeps sounds, opened addresses and log lines in lists
 * instead of sending them to a device. Pictures and texts share one id counter, but a text is only
 * measured at first and gets its pixels when drawQuad first asks texture() for them. beginFrame
 * has to come before drawQuad, since it sizes and clears the frame. Every drawn pixel, whether
 * copied by blitExact or sampled, ends in blend. Settings go to a file store or to a string in
 * memory.
 */
#include "engine/backend/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/backend/raster/file.h"

namespace engine {
namespace {

// Texel i covers i up to i + 1, so u = 3.7 reads column 3. The clamp lets u equal to the width
// read the last column; the image must not be empty, which drawQuad checks first.
raster::Rgba sampleNearest(const raster::Image& img, float u, float v) {
    const int x = std::clamp(static_cast<int>(std::floor(u)), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(v)), 0, img.height - 1);
    return img.get(x, y);
}

// Bilinear sampling with alpha-weighted colour, so transparent texels do not
// bleed dark fringes into the edges of a picture.
raster::Rgba sampleLinear(const raster::Image& img, float u, float v) {
    // Texel centres lie at half positions, hence the shift: u = 2.25 gives fx = 1.75, so x0 = 1
    // and tx = 0.75, a quarter of texel 1 and three quarters of texel 2.
    const float fx = u - 0.5f, fy = v - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    float acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const float w = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const raster::Rgba c = img.get(std::clamp(x0 + i, 0, img.width - 1),
                                           std::clamp(y0 + j, 0, img.height - 1));
            // An opaque red texel and a transparent one, half each, sum to alpha 127.5; dividing
            // by that sum keeps red at 255 and only the alpha drops, to 128.
            const float a = w * c.a;
            acc[0] += a * c.r;
            acc[1] += a * c.g;
            acc[2] += a * c.b;
            acc[3] += a;
        }
    }
    // With no alpha at all there is no colour to recover, and the division below would be by zero.
    if (acc[3] <= 0) return {};
    auto ch = [](float x) { return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L)); };
    return {ch(acc[0] / acc[3]), ch(acc[1] / acc[3]), ch(acc[2] / acc[3]), ch(acc[3])};
}

}  // namespace

HeadlessBackend::HeadlessBackend() : HeadlessBackend(Options{}) {}

HeadlessBackend::HeadlessBackend(Options options) : options_(options) {
    // A null fileStore_ is what sends readStore and writeStore to the bytes in memory.
    if (!options_.memoryStore) fileStore_ = std::make_unique<FileStore>();
    if (fileStore_ && !fileStore_->folderProblem().empty())
        log("settings: " + fileStore_->folderProblem());
}

HeadlessBackend::~HeadlessBackend() = default;

TextureId HeadlessBackend::loadTexture(const std::string& path, int& width, int& height,
                                       std::string& error) {
    raster::Image img;
    if (!raster::loadImage(path, img, &error)) return 0;
    width = img.width;
    height = img.height;
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(img));
    // The path is kept so that pictureState can ask about a picture by its file.
    picturePaths_.emplace(id, path);
    return id;
}

PictureState HeadlessBackend::pictureState(TextureId texture, std::string& error) {
    const auto it = picturePaths_.find(texture);
    // Texts have no path here, so they always count as being at hand.
    if (it == picturePaths_.end() || !pictureStates_) return PictureState::Here;
    return pictureStates_(it->second, error);
}

void HeadlessBackend::showWaiting(bool waiting) {
    // Counts the starts of waits, not the calls: true, true, false, true adds two when no wait was
    // on.
    if (waiting && !waiting_) ++waits_;
    waiting_ = waiting;
}

TextureId HeadlessBackend::renderText(const TextStyle& style, const std::string& text, int& width,
                                      int& height, std::string& error) {
    // Only its size is needed now; the pixels are drawn when a frame first
    // shows the text (a simulation that draws no frames never draws a text).
    ++textsRendered_;
    const raster::TextLook look = lookOf(style);
    // A failed measurement returns before an id or a slot is taken.
    if (!text_.measure(style.fontPath, text, look, width, height, error)) return 0;
    const TextureId id = nextId_++;
    uint32_t slot;
    // Slots of drawn or destroyed texts are used again, and assign can reuse the storage their
    // strings already hold.
    if (!freePendingSlots_.empty()) {
        slot = freePendingSlots_.back();
        freePendingSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(pendingSlots_.size());
        pendingSlots_.emplace_back();
    }
    PendingText& p = pendingSlots_[slot];
    p.fontPath.assign(style.fontPath);
    p.text.assign(text);
    p.look = look;
    pendingTexts_.emplace(id, slot);
    return id;
}

void HeadlessBackend::forgetPending(
    std::pmr::unordered_map<TextureId, uint32_t>::iterator pending) {
    // The slot number must be read before the erase, which invalidates the iterator.
    freePendingSlots_.push_back(pending->second);
    pendingTexts_.erase(pending);
}

const raster::Image* HeadlessBackend::texture(TextureId id) {
    auto it = textures_.find(id);
    if (it != textures_.end()) return &it->second;
    auto pending = pendingTexts_.find(id);
    if (pending == pendingTexts_.end()) return nullptr;
    const PendingText& p = pendingSlots_[pending->second];
    std::string error;
    // Rendering comes before forgetPending, which gives up the slot p refers to. The image is
    // stored whatever error says, so later calls find it above and a text is rendered at most
    // once.
    raster::Image img = text_.render(p.fontPath, p.text, p.look, error);
    forgetPending(pending);
    return &textures_.emplace(id, std::move(img)).first->second;
}

void HeadlessBackend::destroyTexture(TextureId texture) {
    // The id may belong to a picture, a drawn text or one still pending; erasing it where it is
    // absent does nothing.
    textures_.erase(texture);
    picturePaths_.erase(texture);
    if (auto pending = pendingTexts_.find(texture); pending != pendingTexts_.end())
        forgetPending(pending);
}

void HeadlessBackend::beginFrame(Color4B clear) {
    ++framesDrawn_;
    const int w = static_cast<int>(options_.frame.width),
              h = static_cast<int>(options_.frame.height);
    // The image is allocated again only when the size changes. The clear colour's alpha is
    // ignored: the frame stays opaque.
    if (frame_.width != w || frame_.height != h) frame_ = raster::Image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame_.set(x, y, {clear.r, clear.g, clear.b, 255});
}

void HeadlessBackend::drawQuad(const Quad& q) {
    if (frame_.empty()) return;
    const raster::Image* found = texture(q.texture);
    if (!found || found->empty()) return;
    const raster::Image& tex = *found;
    const Rect& d = q.dest;
    // Rounded outwards, then clipped to the frame. A quad from 10.7 to 12.6 tries columns 10 to
    // 12, and the centre test below drops 10, whose centre is 10.5.
    const int x0 = std::max(0, static_cast<int>(std::floor(d.minX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(d.minY())));
    const int x1 = std::min(frame_.width, static_cast<int>(std::ceil(d.maxX())));
    const int y1 = std::min(frame_.height, static_cast<int>(std::ceil(d.maxY())));
    // Drawn at its own size, a picture is copied texel for texel from a whole
    // pixel: sampling at a half-pixel offset would double some columns and drop
    // others, which shows as seams between the letters of a centred label.
    const bool exact = std::abs(d.size.width - q.source.size.width) < 0.01f &&
                       std::abs(d.size.height - q.source.size.height) < 0.01f;
    if (exact) {
        blitExact(tex, q);
        return;
    }
    for (int py = y0; py < y1; ++py) {
        const float cy = static_cast<float>(py) + 0.5f;
        if (cy < d.minY() || cy > d.maxY()) continue;
        float fv = (cy - d.minY()) / d.size.height;
        if (q.flipY) fv = 1 - fv;
        // With dest from 0 to 100 and source rows 32 to 82, pixel row 25 gives fv = 0.255 and v =
        // 44.75; flipped, fv = 0.745 and v = 69.25.
        const float v = q.source.minY() + fv * q.source.size.height;
        for (int px = x0; px < x1; ++px) {
            const float cx = static_cast<float>(px) + 0.5f;
            if (cx < d.minX() || cx > d.maxX()) continue;
            float fu = (cx - d.minX()) / d.size.width;
            if (q.flipX) fu = 1 - fu;
            const float u = q.source.minX() + fu * q.source.size.width;
            blend(px, py, q.smooth ? sampleLinear(tex, u, v) : sampleNearest(tex, u, v), q.tint);
        }
    }
}

// Puts a tinted texel over the opaque frame; px and py must lie inside it, which both callers
// ensure. Source 200 at alpha 128 over 100, untinted, gives (25600 + 12700 + 127) / 255 = 150; the
// 127 rounds to nearest.
void HeadlessBackend::blend(int px, int py, raster::Rgba s, Color4B tint) {
    const int a = s.a * tint.a / 255;
    if (a == 0) return;
    const raster::Rgba o = frame_.get(px, py);
    auto mix = [a](int src, int t, int dst) {
        const int c = src * t / 255;
        return static_cast<uint8_t>((c * a + dst * (255 - a) + 127) / 255);
    };
    frame_.set(px, py, {mix(s.r, tint.r, o.r), mix(s.g, tint.g, o.g), mix(s.b, tint.b, o.b), 255});
}

// Rounds the quad to whole pixels, so a left edge at 10.4 starts in column 10, and uses the source
// size for both sides, as the two differ by less than 0.01.
void HeadlessBackend::blitExact(const raster::Image& tex, const Quad& q) {
    const int ox = static_cast<int>(std::lround(q.dest.minX()));
    const int oy = static_cast<int>(std::lround(q.dest.minY()));
    const int sx = static_cast<int>(std::lround(q.source.minX()));
    const int sy = static_cast<int>(std::lround(q.source.minY()));
    const int w = static_cast<int>(std::lround(q.source.size.width));
    const int h = static_cast<int>(std::lround(q.source.size.height));
    for (int j = 0; j < h; ++j) {
        const int py = oy + j;
        if (py < 0 || py >= frame_.height) continue;
        // A flip reads from the far end: with h = 4, row 0 takes source row 3. The clamp repeats
        // the edge texel if rounding steps past the picture.
        const int ty = std::clamp(sy + (q.flipY ? h - 1 - j : j), 0, tex.height - 1);
        for (int i = 0; i < w; ++i) {
            const int px = ox + i;
            if (px < 0 || px >= frame_.width) continue;
            const int tx = std::clamp(sx + (q.flipX ? w - 1 - i : i), 0, tex.width - 1);
            blend(px, py, tex.get(tx, ty), q.tint);
        }
    }
}

void HeadlessBackend::playSound(const std::string& path, const SoundParams& params) {
    sounds_.push_back({path, params});
}

bool HeadlessBackend::pollEvent(InputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void HeadlessBackend::openUrl(const std::string& url) {
    urls_.push_back(url);
    // The address is recorded either way; the failure waits in a queue until takeUrlFailure hands
    // it out, oldest first.
    if (noBrowser_) urlFailures_.push_back("cannot open '" + url + "': no browser");
}

bool HeadlessBackend::takeUrlFailure(std::string& error) {
    if (urlFailures_.empty()) return false;
    error = urlFailures_.front();
    urlFailures_.erase(urlFailures_.begin());
    return true;
}

bool HeadlessBackend::readText(const std::string& path, std::string& text, std::string& error) {
    return raster::readWholeText(path, text, error, raster::kMaxTextBytes);
}

bool HeadlessBackend::readStore(std::string& bytes, std::string& error) {
    if (fileStore_) return fileStore_->read(bytes, error);
    error.clear();
    bytes = memoryStore_;
    // The flag tells an empty string that was stored from nothing stored yet.
    return memoryStoreWritten_;
}

bool HeadlessBackend::writeStore(const std::string& bytes, std::string& error) {
    // Counts attempts, refused ones included. A full store is refused before either store is
    // touched, so the old bytes remain.
    ++storeWrites_;
    if (storeFull_) {
        error = "no room left for the settings";
        return false;
    }
    if (fileStore_) return fileStore_->write(bytes, error);
    memoryStore_ = bytes;
    memoryStoreWritten_ = true;
    return true;
}

void HeadlessBackend::log(const std::string& line) {
    debugLog(line, true);
}

void HeadlessBackend::debugLog(const std::string& line, bool shown) {
    // Each line is kept even when not shown; shown and echoLog only decide whether it is printed
    // too.
    logLines_.push_back(line);
    if (options_.echoLog && shown) {
        std::fputs(line.c_str(), stdout);
        // The empty test comes first because back() needs at least one character.
        if (line.empty() || line.back() != '\n') std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

bool HeadlessBackend::saveFrame(const std::string& pngPath, std::string* error) const {
    // Saves the frame as it stands, with whatever has been drawn since the last beginFrame.
    return raster::savePng(pngPath, frame_, error);
}

}  // namespace engine
