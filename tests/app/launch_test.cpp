// What the desktop program settles before it opens a window: where its files
// are, and whether there is a desktop session to open one in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/asset_folder.h"
#include "app/desktop_display.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/store.h"
#include "tests/support/test_engine.h"

namespace fs = std::filesystem;

namespace {

// A fake installation: the program's folder and the game files where a case puts them.
class Install : public ::testing::Test {
  protected:
    void SetUp() override { root = testing_support::makeTempFolder("install"); }
    void TearDown() override {
        // With an error code the removal reports failure without throwing, so a failed clean-up
        // cannot fail a test.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Results are compared as strings, so every path is put in normal form first. This works on
    // the text alone and the folder need not exist yet.
    std::string folder(const std::string& relative) const {
        return (fs::path(root) / relative).lexically_normal().string();
    }
    // The picture and the font stand for a complete set of game files. Without the font the fonts
    // folder is still made, so the copy lacks only the file itself.
    void putGameFiles(const std::string& relative, bool withFont = true) const {
        fs::create_directories(folder(relative) + "/fonts");
        std::ofstream(folder(relative) + "/Background.png") << "png";
        if (withFont) std::ofstream(folder(relative) + "/fonts/arial.ttf") << "ttf";
    }
    std::string root;
};

TEST_F(Install, TheGameFilesAreFoundNextToTheProgramThenInTheInstalledDataFolder) {
    fs::create_directories(folder("bin"));
    std::string error;
    // With nothing installed the result is empty, and the single-line error must name both places
    // searched and the option that overrides them.
    EXPECT_EQ(findAssetFolder("", folder("bin"), error), "");
    EXPECT_NE(error.find(folder("bin/assets")), std::string::npos) << error;
    EXPECT_NE(error.find(folder("share/velantra")), std::string::npos) << error;
    EXPECT_NE(error.find("--assets"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);

    putGameFiles("share/velantra");
    // The message from the failed search is still in the string, so it is emptied to show that a
    // successful search adds none.
    error.clear();
    EXPECT_EQ(findAssetFolder("", folder("bin"), error), folder("share/velantra"));
    EXPECT_TRUE(error.empty());

    putGameFiles("bin/assets");  // a build folder: the copy beside the program wins
    EXPECT_EQ(findAssetFolder("", folder("bin"), error), folder("bin/assets"));
}

// The Debian layout: the program in games/, its files in share/velantra, the font
// a link to the system's copy, which goes when the font package is removed.
TEST_F(Install, AnInstalledGameFindsItsFilesFromGamesWithTheFontLinkedToTheSystemCopy) {
    fs::create_directories(folder("games"));
    putGameFiles("share/velantra", /*withFont=*/false);
    fs::create_directories(folder("share/fonts/truetype/liberation"));
    const std::string systemFont = folder("share/fonts/truetype/liberation/Sans.ttf");
    std::ofstream(systemFont) << "ttf";
    fs::create_symlink("../../fonts/truetype/liberation/Sans.ttf",
                       folder("share/velantra/fonts/arial.ttf"));
    std::string error;
    EXPECT_EQ(findAssetFolder("", folder("games"), error), folder("share/velantra")) << error;

    fs::remove(systemFont);
    EXPECT_EQ(findAssetFolder("", folder("games"), error), "");
    EXPECT_NE(error.find("fonts/arial.ttf"), std::string::npos) << error;
}

TEST_F(Install, AFolderGivenIsTheOnlyOneAskedAndAHalfCopiedOneIsPassedOver) {
    // A complete set lies beside the program on purpose: the empty result below shows that a given
    // folder is not replaced by the usual ones when it fails.
    putGameFiles("bin/assets");
    putGameFiles("elsewhere", /*withFont=*/false);
    std::string error;
    EXPECT_EQ(findAssetFolder(folder("elsewhere"), folder("bin"), error), "");
    EXPECT_NE(error.find(folder("elsewhere")), std::string::npos) << error;
    EXPECT_EQ(error.find("bin/assets"), std::string::npos) << error;
    putGameFiles("mine");
    EXPECT_EQ(findAssetFolder(folder("mine"), folder("bin"), error), folder("mine"));
}

TEST(ProgramFolder, IsTheFolderOfTheRunningTestProgram) {
    // The argument names no useful folder, so the right answer cannot have come from it. The check
    // relies on the test program being called app_test.
    const std::string f = programFolder("ignored");
    EXPECT_TRUE(fs::exists(fs::path(f) / "app_test")) << f;
}

// Sets or unsets one variable for the life of the object.
class EnvVar {
  public:
    // The old value is copied at once because the pointer from getenv may not survive the setenv
    // that follows. A null value unsets the variable.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again, not set to an empty string.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DesktopDisplay, ADesktopSessionIsAnyOfTheThreeVariablesSetAndNotEmpty) {
    struct Case {
        const char *display, *wayland, *driver;
        bool present;
    };
    // Empty counts the same as unset, and any one variable is enough without the other two.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false}, {"", "", "", false},
        {":0", nullptr, nullptr, true},     {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "x11", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.display ? c.display : "-") + " " +
                     (c.wayland ? c.wayland : "-") + " " + (c.driver ? c.driver : "-"));
        // All three are controlled in every case, so the session the tests run in cannot affect
        // the answer. They are restored at the end of each pass.
        EnvVar d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland),
            v("SDL_VIDEODRIVER", c.driver);
        std::string error;
        EXPECT_EQ(desktopDisplayPresent(error), c.present);
        EXPECT_EQ(error, c.present ? "" : "no display: set DISPLAY or run under a desktop session");
    }
}

// A tool that makes a headless backend and stores options must leave the
// player's own settings file alone.
TEST(HeadlessStore, ByDefaultTheStoreIsInMemoryAndNoFileIsWritten) {
    const std::string dataHome = testing_support::makeTempFolder("tool-data");
    // The data folder is pointed at an empty temporary one, where a file written by mistake would
    // show up.
    EnvVar xdg("XDG_DATA_HOME", dataHome.c_str());
    {
        engine::HeadlessBackend::Options quiet;
        // Only the echo is changed; the kind of store is left at its default, since that is what
        // is being tested.
        quiet.echoLog = false;
        engine::HeadlessBackend backend(quiet);
        engine::Store store(backend);
        store.setIntegerForKey("percentAI", 4);
        EXPECT_TRUE(store.flush());
        // The second store shares nothing with the first except the backend, so the 4 must have
        // been kept there.
        engine::Store again(backend);  // the same backend keeps what was stored
        EXPECT_EQ(again.getIntegerForKey("percentAI", 1), 4);
        EXPECT_EQ(backend.fileStore(), nullptr);
    }
    // This is checked after the backend is gone, so a file written during its destruction would be
    // caught as well.
    EXPECT_TRUE(fs::is_empty(dataHome));
    fs::remove_all(dataHome);
}

}  // namespace
