#pragma once
// The headless backend: no display and no sound device. It decodes pictures for
// real (so sizes are true), draws frames in software when asked, writes a frame
// to PNG, records the sounds played and the addresses opened, and takes input
// from a queue that tests fill. The store is kept in memory unless the desktop
// store file is asked for, so a tool or a test never touches the player's own
// settings by accident.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/backend/common/file_store.h"
#include "engine/backend/common/text_look.h"
#include "engine/backend/raster/image.h"
#include "engine/backend/raster/text.h"

namespace engine {

class HeadlessBackend final : public Backend {
  public:
    struct Options {
        Size frame{1136, 640};
        bool memoryStore = true;  // false: the desktop store file in the user's data folder
        bool echoLog = true;      // also print problems (and a shown debug log) to standard output
        bool drawFrames = false;  // draw every frame step, as a window does
    };
    HeadlessBackend();
    explicit HeadlessBackend(Options options);
    ~HeadlessBackend() override;

    const char* name() const override { return "headless"; }
    TextureId loadTexture(const std::string& path, int& width, int& height,
                          std::string& error) override;
    TextureId renderText(const TextStyle& style, const std::string& text, int& width, int& height,
                         std::string& error) override;
    void destroyTexture(TextureId texture) override;
    PictureState pictureState(TextureId texture, std::string& error) override;
    void showWaiting(bool waiting) override;

    Size frameSize() const override { return options_.frame; }
    Insets safeInsets() const override { return safe_; }
    // A turned phone or a resized window, and a phone's notch, for tests.
    void setFrameSize(const Size& frame, const Insets& safe = {}) {
        options_.frame = frame;
        safe_ = safe;
    }
    bool wantsFrames() const override { return options_.drawFrames; }
    void beginFrame(Color4B clear) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override {}

    void playSound(const std::string& path, const SoundParams& params) override;
    bool pollEvent(InputEvent& event) override;
    void setTitle(const std::string& title) override { title_ = title; }
    void openUrl(const std::string& url) override;
    bool takeUrlFailure(std::string& error) override;
    bool readText(const std::string& path, std::string& text, std::string& error) override;
    bool readStore(std::string& bytes, std::string& error) override;
    bool writeStore(const std::string& bytes, std::string& error) override;
    bool canVibrate() const override { return vibrates_; }
    void vibrate(const std::vector<int>& pattern) override { vibrations_.push_back(pattern); }
    bool installOffered() override { return installOffered_; }
    // An offer serves one prompt, as a browser's does.
    void askToInstall() override {
        ++installAsks_;
        installOffered_ = false;
    }
    // The calendar as a test sets it (setUtcSeconds), else the machine's.
    int64_t utcSeconds() override { return utcSeconds_ ? *utcSeconds_ : Backend::utcSeconds(); }
    // Kept, as a clipboard would keep it (sharedTexts), unless sharing is refused.
    bool shareText(const std::string& text, std::string& error) override {
        if (shareRefused_) {
            error = "the clipboard cannot be reached";
            return false;
        }
        shared_.push_back(text);
        return true;
    }
    void log(const std::string& line) override;
    // Debug lines are kept with the others, for tests; printed only when shown.
    void debugLog(const std::string& line, bool shown) override;
    // A clock that moves only when the loop idles: headless runs take no real time.
    double seconds() override { return clock_; }
    void idle(double seconds) override { clock_ += seconds > 0 ? seconds : 0; }
    // Pending input ends the wait at once, as a window's does.
    void waitForInput(double seconds) override {
        if (events_.empty()) idle(seconds);
    }

    // --- for tests and tools -------------------------------------------------
    struct PlayedSound {
        std::string path;
        SoundParams params;
    };
    const std::vector<PlayedSound>& sounds() const { return sounds_; }
    void clearSounds() { sounds_.clear(); }
    const std::vector<std::string>& urls() const { return urls_; }
    const std::string& title() const { return title_; }
    // Every address opened from now on fails, as on a machine without a browser.
    void setNoBrowser(bool none) { noBrowser_ = none; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    void clearLog() { logLines_.clear(); }
    void pushEvent(const InputEvent& event) { events_.push_back(event); }
    // From now on every frame step draws (or only drawScene does), as a
    // window does: a run can skip the frames it does not look at.
    void setDrawFrames(bool draw) { options_.drawFrames = draw; }
    std::size_t textureCount() const { return textures_.size() + pendingTexts_.size(); }
    long textsRendered() const { return textsRendered_; }  // renderText calls so far
    int framesDrawn() const { return framesDrawn_; }
    // The last frame drawn (after Director::drawScene).
    const raster::Image& frame() const { return frame_; }
    bool saveFrame(const std::string& pngPath, std::string* error = nullptr) const;
    const FileStore* fileStore() const { return fileStore_.get(); }
    // How many times the store was written: each is a moment the table stored.
    long storeWrites() const { return storeWrites_; }
    // Pictures on their way, as a browser still fetching the game's files has
    // them: what `state` says of a picture's path is what pictureState says
    // of it (by default every picture is here).
    using PictureStates = std::function<PictureState(const std::string& path, std::string& error)>;
    void setPictureStates(PictureStates state) { pictureStates_ = std::move(state); }
    // Whether the game holds for pictures now (showWaiting), and how many times it began to.
    bool waitingShown() const { return waiting_; }
    int waitsShown() const { return waits_; }
    // The device has a vibrator from now on, as a phone's browser has; every pattern asked
    // for is kept, whether or not there is one.
    void setVibrates(bool vibrates) { vibrates_ = vibrates; }
    const std::vector<std::vector<int>>& vibrations() const { return vibrations_; }
    // The platform offers to install the game from now on, as a phone's browser may.
    void setInstallOffered(bool offered) { installOffered_ = offered; }
    int installAsks() const { return installAsks_; }
    // The wall clock reads this from now on (seconds since 1970, UTC).
    void setUtcSeconds(int64_t seconds) { utcSeconds_ = seconds; }
    const std::vector<std::string>& sharedTexts() const { return shared_; }
    void setShareRefused(bool refused) { shareRefused_ = refused; }
    // Every store write from now on fails, as on a full disk or a browser's storage at its
    // quota, and leaves what was stored as it was.
    void setStoreFull(bool full) { storeFull_ = full; }

  private:
    void blend(int px, int py, raster::Rgba texel, Color4B tint);
    void blitExact(const raster::Image& texture, const Quad& quad);

    Options options_;

    Insets safe_;
    std::unordered_map<TextureId, raster::Image> textures_;
    std::unordered_map<TextureId, std::string> picturePaths_;
    PictureStates pictureStates_;
    bool waiting_ = false;
    int waits_ = 0;
    // Texts measured but not drawn yet: drawn the first time a frame shows them.
    // A label makes one at each change of its text, so they are kept in slots
    // that keep their strings for the next one, found by id through a map whose
    // entries come from a pool: a table in play allocates nothing for them.
    struct PendingText {
        std::string fontPath, text;
        raster::TextLook look;
    };
    std::vector<PendingText> pendingSlots_;
    std::vector<uint32_t> freePendingSlots_;
    std::pmr::unsynchronized_pool_resource pendingPool_;
    std::pmr::unordered_map<TextureId, uint32_t> pendingTexts_{&pendingPool_};
    const raster::Image* texture(TextureId id);
    void forgetPending(std::pmr::unordered_map<TextureId, uint32_t>::iterator pending);
    TextureId nextId_ = 1;
    long textsRendered_ = 0;
    raster::TextRenderer text_;
    raster::Image frame_;
    std::vector<PlayedSound> sounds_;
    std::vector<std::string> urls_;
    std::string title_;
    std::vector<std::string> urlFailures_;
    bool noBrowser_ = false;
    std::vector<std::string> logLines_;
    std::deque<InputEvent> events_;
    std::unique_ptr<FileStore> fileStore_;
    std::string memoryStore_;
    bool memoryStoreWritten_ = false;
    long storeWrites_ = 0;
    bool storeFull_ = false;
    bool vibrates_ = false;
    std::vector<std::vector<int>> vibrations_;
    bool installOffered_ = false;
    int installAsks_ = 0;
    std::optional<int64_t> utcSeconds_;
    std::vector<std::string> shared_;
    bool shareRefused_ = false;
    double clock_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace engine
