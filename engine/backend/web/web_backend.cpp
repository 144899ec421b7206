/*
 * Passes the game's drawing, sound, input and storage calls on to the page's script, turning C++
 * values into plain numbers and pointers. Results come back as ids, status numbers or values
 * written through pointers. When a call that can explain itself fails, the reason is fetched with
 * velantraWebLastError straight after it. The one thing remembered on this side is the short text
 * about the last failed store write.
 */
#include "engine/backend/web/web_backend.h"

#include <emscripten.h>

#include <cstdlib>

// The page's side, in library_velantra.js. Strings cross as UTF-8 pointers; a
// string handed back is malloc'd by the script and freed here.
extern "C" {
// Returns 0 when the page cannot be drawn on.
int velantraWebStart(const char* title);
unsigned velantraWebLoadPicture(const char* path, int* width, int* height);
unsigned velantraWebRenderText(const char* fontPath, int size, unsigned color, unsigned outline,
                               int outlineWidth, const char* text, int* width, int* height);
void velantraWebDestroyTexture(unsigned texture);
int velantraWebPictureState(unsigned texture);
void velantraWebShowWaiting(int waiting);
void velantraWebFrameSize(int* width, int* height);
void velantraWebSafeInsets(int* insets);
void velantraWebBeginFrame(unsigned clear);
void velantraWebDrawQuad(unsigned texture, float sx, float sy, float sw, float sh, float dx,
                         float dy, float dw, float dh, int flips, unsigned tint, int smooth);
void velantraWebEndFrame();
void velantraWebPlaySound(const char* path, float gain, float pitch, float pan, int loop);
int velantraWebPollEvent(float* x, float* y, int* key);
void velantraWebOpenUrl(const char* url);
char* velantraWebReadText(const char* path);
char* velantraWebReadStore(int* status);
int velantraWebWriteStore(const char* bytes);
void velantraWebLog(const char* line);
int velantraWebCanVibrate();
void velantraWebVibrate(const int* pattern, int count);
int velantraWebInstallOffered();
void velantraWebAskToInstall();
int velantraWebShare(const char* text);
double velantraWebUtcSeconds();
char* velantraWebLastError();
}

namespace engine {
namespace {

// 0xRRGGBBAA, as the script reads it.
unsigned packColor(Color4B c) {
    // Red 0x12, green 0x34, blue 0x56 and alpha 0x78 give 0x12345678. The cast comes before the
    // shift so that a red of 0x80 or more does not land in the sign bit of an int.
    return (static_cast<unsigned>(c.r) << 24) | (static_cast<unsigned>(c.g) << 16) |
           (static_cast<unsigned>(c.b) << 8) | c.a;
}

// Takes ownership: `text` is freed here and must not be used afterwards. Null gives an empty
// string, and the copy ends at the first zero byte.
std::string takeString(char* text) {
    if (!text) return {};
    std::string s(text);
    std::free(text);
    return s;
}

}  // namespace

// The script is started before the object is made, so a WebBackend exists only once the page is
// ready.
std::unique_ptr<WebBackend> WebBackend::create(const std::string& title, std::string& error) {
    if (!velantraWebStart(title.c_str())) {
        error = takeString(velantraWebLastError());
        if (error.empty()) error = "the page has no canvas to draw on";
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<WebBackend>(new WebBackend());
}

TextureId WebBackend::loadTexture(const std::string& path, int& width, int& height,
                                  std::string& error) {
    // Id 0 means failure, and only then is `error` written. An id does not mean that the picture
    // has arrived: pictureState() tells that.
    const TextureId id = velantraWebLoadPicture(path.c_str(), &width, &height);
    if (!id) error = takeString(velantraWebLastError());
    return id;
}

TextureId WebBackend::renderText(const TextStyle& style, const std::string& text, int& width,
                                 int& height, std::string& error) {
    const TextureId id = velantraWebRenderText(
        style.fontPath.c_str(), style.size, packColor(style.color), packColor(style.outlineColor),
        style.outlineWidth, text.c_str(), &width, &height);
    if (!id) error = takeString(velantraWebLastError());
    return id;
}

void WebBackend::destroyTexture(TextureId texture) {
    velantraWebDestroyTexture(texture);
}

// `error` is written only for Failed; a picture still coming is no error, and the caller asks
// again.
PictureState WebBackend::pictureState(TextureId texture, std::string& error) {
    const int state = velantraWebPictureState(texture);  // 1 here, 0 coming, -1 never
    if (state > 0) return PictureState::Here;
    if (state == 0) return PictureState::Coming;
    error = takeString(velantraWebLastError());
    return PictureState::Failed;
}

void WebBackend::showWaiting(bool waiting) {
    velantraWebShowWaiting(waiting ? 1 : 0);
}

Size WebBackend::frameSize() const {
    // The zeros stand if the script writes nothing, giving an empty size rather than stray values.
    int w = 0, h = 0;
    velantraWebFrameSize(&w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Insets WebBackend::safeInsets() const {
    // The script must fill the four numbers in the order of the fields of Insets, as they are
    // passed on by position.
    int insets[4] = {0, 0, 0, 0};
    velantraWebSafeInsets(insets);
    return {static_cast<float>(insets[0]), static_cast<float>(insets[1]),
            static_cast<float>(insets[2]), static_cast<float>(insets[3])};
}

void WebBackend::beginFrame(Color4B clear) {
    velantraWebBeginFrame(packColor(clear));
}

void WebBackend::drawQuad(const Quad& q) {
    // Both rectangles cross as left, top or bottom edge at its least y, width and height. The
    // flips share one number, 1 for x and 2 for y, so a quad flipped both ways sends 3.
    velantraWebDrawQuad(q.texture, q.source.minX(), q.source.minY(), q.source.size.width,
                        q.source.size.height, q.dest.minX(), q.dest.minY(), q.dest.size.width,
                        q.dest.size.height, (q.flipX ? 1 : 0) | (q.flipY ? 2 : 0),
                        packColor(q.tint), q.smooth ? 1 : 0);
}

void WebBackend::endFrame() {
    velantraWebEndFrame();
}

void WebBackend::playSound(const std::string& path, const SoundParams& params) {
    velantraWebPlaySound(path.c_str(), params.gain, params.pitch, params.pan, params.loop ? 1 : 0);
}

// A negative kind means that no event is waiting, and `event` is then left as it was.
bool WebBackend::pollEvent(InputEvent& event) {
    float x = 0, y = 0;
    int keyCode = 0;
    const int kind = velantraWebPollEvent(&x, &y, &keyCode);
    if (kind < 0) return false;
    // The number is cast unchecked, so the script's kinds must match the values of InputKind.
    event.kind = static_cast<InputKind>(kind);
    event.point = {x, y};
    event.key = keyCode;
    return true;
}

void WebBackend::openUrl(const std::string& url) {
    velantraWebOpenUrl(url.c_str());
}

bool WebBackend::readText(const std::string& path, std::string& text, std::string& error) {
    char* got = velantraWebReadText(path.c_str());
    // Null is tested before takeString, which would make a failed read look like an empty file.
    if (!got) {
        error = takeString(velantraWebLastError());
        text.clear();
        return false;
    }
    text = takeString(got);
    return true;
}

// False has two meanings, told apart by `error`: empty when nothing is stored yet, set when the
// store could not be read.
bool WebBackend::readStore(std::string& bytes, std::string& error) {
    int status = 0;  // 1 read, 0 nothing stored yet, -1 unreadable
    // Taken before the status is looked at, so the script's string is freed whatever the outcome.
    bytes = takeString(velantraWebReadStore(&status));
    error.clear();
    if (status < 0) error = takeString(velantraWebLastError());
    return status > 0;
}

// The bytes cross without their length, so they must hold no zero byte. A failure leaves two
// texts: the script's own in `error` and a short one, chosen by the status, for
// storeWriteProblem().
bool WebBackend::writeStore(const std::string& bytes, std::string& error) {
    // 1 kept, 0 refused, -1 refused because the page's storage is at its quota.
    const int status = velantraWebWriteStore(bytes.c_str());
    if (status > 0) return true;
    error = takeString(velantraWebLastError());
    writeProblem_ =
        status < 0 ? "the browser's storage is full" : "the browser keeps no storage for this page";
    return false;
}

bool WebBackend::canVibrate() const {
    return velantraWebCanVibrate() != 0;
}

void WebBackend::vibrate(const std::vector<int>& pattern) {
    // An empty pattern never reaches the script, as its data() may be null.
    if (!pattern.empty()) velantraWebVibrate(pattern.data(), static_cast<int>(pattern.size()));
}

bool WebBackend::installOffered() {
    return velantraWebInstallOffered() != 0;
}

void WebBackend::askToInstall() {
    velantraWebAskToInstall();
}

bool WebBackend::shareText(const std::string& text, std::string& error) {
    if (velantraWebShare(text.c_str())) return true;
    error = "this browser can neither share nor copy a text";
    return false;
}

int64_t WebBackend::utcSeconds() {
    // The cast drops the fraction of a second; a double holds whole seconds of this size exactly.
    return static_cast<int64_t>(velantraWebUtcSeconds());
}

void WebBackend::log(const std::string& line) {
    velantraWebLog(line.c_str());
}

double WebBackend::seconds() {
    // Milliseconds become seconds, 2500 giving 2.5. This clock is for measuring spans;
    // utcSeconds() gives the date.
    return emscripten_get_now() / 1000.0;
}

}  // namespace engine
