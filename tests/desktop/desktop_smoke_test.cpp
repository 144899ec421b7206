// The real program in a private X server, played by real pointer clicks
// through a seeded game: the main menu, Play, New Game, the options panel, one
// deal to its score, home and Escape. The clicks and the waits come from the
// same game played headless beforehand; the window's screenshots at the still
// moments must show the frames drawn headless there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/desktop/desktop_harness.h"

namespace fs = std::filesystem;

namespace {

// A window dump as xwd writes it: the header's numbers most significant byte
// first, the window name, no colour map entries, then rows `rowBytes` apart of
// pixels least significant byte first.
std::string xwdFile(int bitsPerPixel, int rowBytes, const std::vector<uint32_t>& pixels, int w) {
    const int h = static_cast<int>(pixels.size()) / w;
    const std::string name = "Velantra";
    uint32_t header[25] = {};
    header[0] = static_cast<uint32_t>(100 + name.size() + 1);  // the header's size
    header[1] = 7;                                             // the file version
    header[2] = 2;                                             // ZPixmap
    header[3] = 24;                                            // the depth
    header[4] = header[20] = static_cast<uint32_t>(w);
    header[5] = header[21] = static_cast<uint32_t>(h);
    header[8] = header[10] = 32;  // bitmap unit and pad
    header[11] = static_cast<uint32_t>(bitsPerPixel);
    header[12] = static_cast<uint32_t>(rowBytes);
    header[13] = 4;  // true colour
    header[14] = 0xff0000;
    header[15] = 0xff00;
    header[16] = 0xff;
    header[17] = 8;    // bits per colour
    header[18] = 256;  // colour map entries, none of them written (ncolors, [19], is 0)
    std::string out;
    for (uint32_t v : header)
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>(v >> shift & 0xff);
    out += name + '\0';
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            for (int b = 0; b < bitsPerPixel / 8; ++b)
                row += static_cast<char>(pixels[static_cast<std::size_t>(y * w + x)] >> (8 * b));
        row.resize(static_cast<std::size_t>(rowBytes), '\x55');  // the padding is not read
        out += row;
    }
    return out;
}

// Both layouts Xvfb writes: 32 bits a pixel, and 24 bits a pixel (3 bytes)
// with rows padded to 4 bytes.
TEST(XwdReader, ReadsThreeAndFourBytePixelsInPaddedRows) {
    const std::string folder = desktop::makeTempFolder("desktop-xwd");
    ASSERT_FALSE(folder.empty());
    const desktop::RemovedAtEnd removeFolder{folder};
    const std::vector<uint32_t> pixels = {0xff0000, 0x00ff00, 0x0000ff,
                                          0x123456, 0xfedcba, 0x000000};
    for (const auto& [bits, rowBytes] : {std::pair{24, 12}, std::pair{32, 12}}) {
        SCOPED_TRACE(std::to_string(bits) + " bits a pixel");
        const std::string path = folder + "/window.xwd";
        ASSERT_TRUE(desktop::writeFile(path, xwdFile(bits, rowBytes, pixels, 3)));
        raster::Image img;
        std::string error;
        ASSERT_TRUE(desktop::readXwd(path, img, error)) << error;
        ASSERT_EQ(img.width, 3);
        ASSERT_EQ(img.height, 2);
        for (int i = 0; i < 6; ++i) {
            const uint32_t p = pixels[static_cast<std::size_t>(i)];
            EXPECT_EQ(img.get(i % 3, i / 3),
                      (raster::Rgba{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                    static_cast<uint8_t>(p), 255}))
                << "pixel " << i;
        }
        // Cut short by one byte, it is refused.
        std::string cut = xwdFile(bits, rowBytes, pixels, 3);
        cut.pop_back();
        ASSERT_TRUE(desktop::writeFile(path, cut));
        EXPECT_FALSE(desktop::readXwd(path, img, error));
    }
}

// The game's environment in a sanitizer build: leak checking stays on for the desktop program,
// with the leaks of the system libraries SDL loads suppressed by name (the program itself keeps
// the GL driver loaded to the end in that build, so what the driver holds is never reported).
desktop::EnvChanges withLeakChecks(desktop::EnvChanges env) {
#if defined(__SANITIZE_ADDRESS__)
    env.push_back({"LSAN_OPTIONS", std::string("suppressions=") + VELANTRA_LSAN_SUPPRESSIONS});
#endif
    return env;
}

// A seed that is not a number of 32 bits stops the program before any window:
// one line on the error stream and exit status 2.
TEST(DesktopProgram, ABadSeedIsOneLineAndStatusTwo) {
    const std::string folder = desktop::makeTempFolder("desktop-seed");
    ASSERT_FALSE(folder.empty());
    const desktop::RemovedAtEnd removeFolder{folder};
    for (const char* seed : {"", "x", "-1", "12x", "4294967296", " 7"}) {
        SCOPED_TRACE(std::string("--seed '") + seed + "'");
        desktop::Process p;
        std::string error;
        // A display that cannot exist: a seed that were accepted would fail later, with 1.
        ASSERT_TRUE(p.start({VELANTRA_PROGRAM, "--seed", seed}, {{"DISPLAY", ":none"}},
                            folder + "/said", error))
            << error;
        int status = 0;
        ASSERT_TRUE(p.wait(10, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "wait status " << status;
        const std::string said = desktop::readFile(folder + "/said");
        EXPECT_EQ(said.rfind("velantra: --seed wants a number", 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

// A display that does not answer (a DISPLAY left from a closed session, an X server that has
// gone) ends the program with one line and status 1: it does not play on where nobody sees it.
TEST(DesktopProgram, ADisplayThatDoesNotAnswerIsOneLineAndStatusOne) {
    const std::string folder = desktop::makeTempFolder("desktop-gone");
    ASSERT_FALSE(folder.empty());
    const desktop::RemovedAtEnd removeFolder{folder};
    desktop::Process p;
    std::string error;
    ASSERT_TRUE(p.start({VELANTRA_PROGRAM},
                        withLeakChecks({{"DISPLAY", ":velantra-none"},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"SDL_VIDEODRIVER", std::nullopt},
                                        {"SDL_AUDIODRIVER", "dummy"},
                                        {"XDG_DATA_HOME", folder}}),
                        folder + "/said", error))
        << error;
    int status = 0;
    ASSERT_TRUE(p.wait(60, status)) << "the program played on without a display";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    const std::string said = desktop::readFile(folder + "/said");
    EXPECT_NE(said.find("velantra: cannot start the display: the display ':velantra-none' does "
                        "not answer\n"),
              std::string::npos)
        << said;
}

// Without a display the program says so in one line and nothing else; the debug log comes too
// only when asked for.
TEST(DesktopProgram, NoDisplayIsOneLineAndTheDebugLogOnlyWhenAskedFor) {
    const std::string folder = desktop::makeTempFolder("desktop-debug");
    ASSERT_FALSE(folder.empty());
    const desktop::RemovedAtEnd removeFolder{folder};
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> variable;  // VELANTRA_DEBUG
        bool debug;
    };
    const Case cases[] = {
        {{}, std::nullopt, false},
        {{}, "0", false},
        {{"--debug"}, std::nullopt, true},
        {{}, "1", true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {VELANTRA_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE((c.args.empty() ? "" : c.args[0]) +
                     " VELANTRA_DEBUG=" + c.variable.value_or("(unset)"));
        desktop::Process p;
        std::string error;
        const desktop::EnvChanges env = {{"DISPLAY", std::nullopt},
                                         {"WAYLAND_DISPLAY", std::nullopt},
                                         {"SDL_VIDEODRIVER", std::nullopt},
                                         {"VELANTRA_DEBUG", c.variable}};
        ASSERT_TRUE(p.start(argv, env, folder + "/said", error)) << error;
        int status = 0;
        ASSERT_TRUE(p.wait(10, status));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
        const std::string said = desktop::readFile(folder + "/said");
        EXPECT_NE(said.find("velantra: no display"), std::string::npos) << said;
        EXPECT_EQ(said.find("main: velantraMain\n") != std::string::npos, c.debug) << said;
        const auto lines = std::count(said.begin(), said.end(), '\n');
        EXPECT_EQ(lines, c.debug ? 2 : 1) << said;
    }
}

// A private X server keeps answering new clients after one has left, even when its socket file
// has gone. Without -noreset it reset when the client left and answered nobody after that.
TEST(DesktopWindow, ThePrivateXServerAnswersAfterAClientLeftAndItsSocketFileWentAway) {
    desktop::Xvfb x;
    std::string why;
    if (!x.start(320, 200, why)) GTEST_SKIP() << why;
    if (!desktop::onPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const desktop::EnvChanges env = desktop::displayEnv(x, "/nonexistent");
    fs::remove("/tmp/.X11-unix/X" + x.display().substr(1));
    EXPECT_TRUE(desktop::displayAnswers(env));
    EXPECT_TRUE(desktop::displayAnswers(env)) << "no answer after the first client left";
}

TEST(DesktopWindow, PlaysASeededDealByClicksAndShowsTheHeadlessFrames) {
    desktop::Xvfb x;
    std::string why;
    if (!x.start(1280, 800, why)) GTEST_SKIP() << why;
    for (const char* tool : {"xdotool", "xwd"})
        if (!desktop::onPath(tool))
            GTEST_SKIP() << tool
                         << " is not installed: install the Debian packages xdotool and x11-apps "
                            "to run this test";

    // The pictures stay in the build folder for a person to look at.
    const std::string shots = VELANTRA_DESKTOP_SHOTS;
    fs::remove_all(shots);
    fs::create_directories(shots);
    std::string said, error;
    ASSERT_TRUE(
        desktop::run({VELANTRA_PLAN_PROGRAM, "--seed", desktop::kSeed, "--speed", "10", shots}, {},
                     said, error, 120))
        << error;
    std::vector<desktop::Step> plan;
    ASSERT_TRUE(desktop::readPlan(shots + "/plan.txt", plan, error)) << error;

    // The program's own data folder, holding only the game speed of the plan.
    const std::string dataHome = desktop::makeTempFolder("desktop-data");
    ASSERT_FALSE(dataHome.empty());
    const desktop::RemovedAtEnd removeDataHome{dataHome};
    ASSERT_EQ(::mkdir((dataHome + "/velantra").c_str(), 0700), 0);
    ASSERT_TRUE(desktop::writeFile(dataHome + "/velantra/settings",
                                   "velantra-store 1\ni percentSliderGameSpeed 10\n"));
    desktop::EnvChanges env = desktop::displayEnv(x, dataHome);
    desktop::Process game;
    const std::string log = shots + "/velantra.log";
    desktop::Window window;
    // The wait ends as soon as the window shows, or the game ends; the bound is
    // generous because the sanitizer build, sharing two cores with the rest of
    // the suite, can take over a minute to load every picture before its first
    // frame (alone on two cores the whole test takes about 58 s).
    // Beside the whole suite the game has found no X server at its start
    // (before the server ran with -noreset, see desktop_harness.cpp): if it
    // ends saying so while the server answers other clients, it is started
    // again, at most twice.
    bool shown = false;
    for (int start = 0; start < 3 && !shown; ++start) {
        if (start > 0) desktop::sleepFor(1.0);
        ASSERT_TRUE(game.start({VELANTRA_PROGRAM, "--seed", desktop::kSeed}, withLeakChecks(env),
                               log, error))
            << error;
        shown = desktop::findWindow(env, "Velantra", 180, window, error, &game);
        const bool refused = !shown && !game.running() &&
                             desktop::readFile(log).find("does not answer") != std::string::npos;
        if (!refused || !desktop::displayAnswers(env)) break;
        std::printf("the game found no X server, which answers other clients: started again\n");
    }
    ASSERT_TRUE(shown) << error << " (the X server "
                       << (desktop::displayAnswers(env) ? "answers" : "does not answer")
                       << "); the game said:\n"
                       << desktop::readFile(log);
    desktop::sleepFor(1.0);  // the first frames reach the screen

    std::set<std::string> seen;
    // The plan's waits are the animations' own lengths; a game slowed by a busy
    // machine may still be moving at a shot, so the window is looked at again
    // until it shows the headless frame, for at most 30 s.
    auto atShot = [&](const std::string& name, std::string& problem) {
        raster::Image drawn, want;
        const std::string drawnPng = shots + "/desktop-" + name + ".png",
                          wantPng = shots + "/headless-" + name + ".png";
        if (!raster::loadImage(wantPng, want, &problem)) return false;
        desktop::Likeness l;
        for (int look = 0; look < 120; ++look) {
            if (look > 0) desktop::sleepFor(0.25);
            if (!desktop::screenshot(env, window, shots + "/desktop.xwd", drawn, problem))
                return false;
            if (drawn.width != want.width || drawn.height != want.height) break;
            l = desktop::compare(drawn, want);
            if (l.meanDifference < 2.0 && l.shareWithin8 >= 0.99) break;
        }
        if (!raster::savePng(drawnPng, drawn, &problem)) return false;
        seen.insert(name);
        SCOPED_TRACE("the " + name + " screenshot " + drawnPng + " against " + wantPng);
        EXPECT_EQ(drawn.width, want.width);
        EXPECT_EQ(drawn.height, want.height);
        std::printf("%-8s mean difference %.3f, %.3f %% of pixels within 8\n", name.c_str(),
                    l.meanDifference, 100 * l.shareWithin8);
        EXPECT_LT(l.meanDifference, 2.0);
        EXPECT_GE(l.shareWithin8, 0.99);
        return true;
    };
    ASSERT_TRUE(desktop::playPlan(plan, env, window, game, atShot, error))
        << error << "; the game said:\n"
        << desktop::readFile(log);
    fs::remove(shots + "/desktop.xwd");
    EXPECT_EQ(seen, (std::set<std::string>{"menu", "dealt", "options", "scored"}));

    EXPECT_EQ(desktop::readFile(log).find("Error while loading"), std::string::npos)
        << desktop::readFile(log);
    // The computer's hand and the other diagnostics stay off the player's terminal.
    for (const char* diagnostic : {"Mano de la cpu", "Carta desechada", "main: velantraMain"})
        EXPECT_EQ(desktop::readFile(log).find(diagnostic), std::string::npos)
            << diagnostic << " in:\n"
            << desktop::readFile(log);

    // Escape on the main menu ends the program, and it ends well.
    int status = 0;
    ASSERT_TRUE(game.wait(30, status)) << "Escape on the main menu did not end the game";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "wait status " << status << "; it said:\n"
        << desktop::readFile(log);
}

}  // namespace
