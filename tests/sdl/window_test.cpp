/*
 * Tests the SDL window backend through its public calls, using a private X server that the test
 * process starts for itself. Each drawing or sizing test first starts that server, then points the
 * environment at its display, and only then creates the backend, because SDL reads those variables
 * while it starts. Drawn frames are read back and compared pixel by pixel with the headless
 * backend's picture of the same quad. Local objects are declared so that the window goes before
 * the server it is connected to. Where the server cannot run, these tests are skipped and do not
 * fail.
 */
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/backend/raster/image.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "tests/sdl/test_env.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fs = std::filesystem;
using engine::HeadlessBackend;
using engine::Quad;
using engine::Rect;
using engine::SdlBackend;
using engine::Size;

namespace {

// The X and GL libraries (Mesa's shader compiler among them) keep allocations until the process
// ends, reported from modules unloaded by then; while a window lives the leak checker ignores
// what this thread allocates.
class LeaksOfTheDisplayLibraries {
  public:
    LeaksOfTheDisplayLibraries() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    // The leak checker counts these calls per thread, so every disable needs its enable on the
    // same thread. Declare the object before the backend: it is then destroyed after it, and the
    // window's shutdown is covered too.
    ~LeaksOfTheDisplayLibraries() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
};

TEST(SdlWindow, ADisplayThatCannotStartFailsWithOneLineAndLeavesNothingRunning) {
    struct Case {
        const char* what;
        const char* display;
        const char* driver;
    };
    const Case cases[] = {
        {"a video driver that does not exist", nullptr, "velantra-no-such-driver"},
        // SDL would fall back on a driver that draws nowhere: the game would
        // play on unseen.
        {"a display that does not answer", ":velantra-none", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh environment for each case, so that no setting of one case reaches the next.
        ScopedEnv env;
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", nullptr);
        env.set("SDL_VIDEODRIVER", c.driver);
        std::string error;
        EXPECT_EQ(SdlBackend::create("sdl_test", 64, 48, error), nullptr);
        // rfind with position 0 matches only at the very start, so this is a test for the prefix.
        EXPECT_EQ(error.rfind("cannot ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // The mask holds the subsystems still initialised; 0 means the failed create shut down
        // whatever it had started.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    }
}

// A private X server for one test. It tells its display number through a pipe once it accepts
// clients (-displayfd), so the test never guesses a number nor waits for a time.
class Xvfb {
  public:
    // The guard matters: kill with -1 would signal every process this user may signal. Waiting for
    // the server avoids a zombie and lets it finish with its log before the file is removed. The
    // error_code form of remove does not throw from a destructor over a missing file.
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove(log_, ec);
    }

    // Forks and execs the server, then blocks on two pipes in turn: the first tells whether exec
    // worked, the second gives the display number. On failure it returns false with the reason in
    // `why`, and pid_ is not left naming a process that has been reaped.
    bool start(std::string& why, const char* screen = "320x200x24") {
        log_ = fs::temp_directory_path() / ("velantra_xvfb_" + std::to_string(::getpid()) + ".log");
        int ready[2], failed[2];  // the display number; errno of a failed exec
        // Close-on-exec makes a successful exec close the child's end of `failed`, which the
        // parent reads as end of file. The copy of ready[1] placed on descriptor 3 does not carry
        // the flag, so the server keeps it.
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(failed, O_CLOEXEC) != 0) {
            why = "no pipe for Xvfb";
            return false;
        }
        // The 3 after -displayfd must match the descriptor the child copies the pipe onto. Without
        // -noreset the server would reset whenever its last client leaves, which happens here
        // between one window and the next.
        std::string args[] = {"Xvfb", "-displayfd", "3",         "-noreset", "-screen",
                              "0",    screen,       "-nolisten", "tcp"};
        // One slot more than the arguments, for the null pointer that ends the list for execvp.
        // The pointers refer into `args`, which must stay alive and unchanged until the exec.
        char* argv[std::size(args) + 1];
        for (size_t i = 0; i < std::size(args); ++i)
            argv[i] = args[i].data();
        argv[std::size(args)] = nullptr;
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server ends with the test, even when the test is killed.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent died between the fork and the prctl, the death signal would never
            // come; a changed parent id shows it, and the child leaves.
            if (::getppid() != parent) ::_exit(1);
            const int in = ::open("/dev/null", O_RDONLY), out = ::open("/dev/null", O_WRONLY);
            // Standard error goes to the log, which is read back below if the server gives no
            // display number.
            const int err = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(err, 2);
            ::dup2(ready[1], 3);
            ::execvp("Xvfb", argv);
            // Saved at once, since the write may change errno. _exit then ends the child without
            // running the test program's exit handlers or flushing its copied buffers.
            const int e = errno;
            [[maybe_unused]] const ssize_t n = ::write(failed[1], &e, sizeof e);
            ::_exit(127);
        }
        ::close(ready[1]);
        ::close(failed[1]);
        int execError = 0;
        // Blocks until the exec is decided: 0 bytes means it succeeded, an int means it failed
        // with that errno. The parent had to close its own write end first, or end of file would
        // never arrive.
        const bool execFailed = pid_ > 0 && ::read(failed[0], &execError, sizeof execError) > 0;
        ::close(failed[0]);
        if (pid_ < 0 || execFailed) {
            if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
            // The child has been reaped and its id may be given to another process, so the
            // destructor must not signal it.
            pid_ = -1;
            ::close(ready[0]);
            why = std::string("Xvfb cannot run (") + std::strerror(execFailed ? execError : errno) +
                  "): install the Debian package xvfb to run this test";
            return false;
        }
        std::string number;
        char ch;
        // Reads up to the newline, or to end of file if the server dies first: "99\n" gives "99"
        // and the display ":99", while a dead server leaves the number empty.
        while (::read(ready[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        ::close(ready[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            std::ifstream in(log_);
            std::string said((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            // Keeps the reason on one line; at most 300 characters of the log are quoted.
            std::replace(said.begin(), said.end(), '\n', ' ');
            why = "Xvfb did not start: " + said.substr(0, 300);
            return false;
        }
        display_ = ":" + number;
        return true;
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    fs::path log_;
};

// Red and green together are unique to each texel, so a shift or a flip shows: (3, 5) is 56/88/20.
// Blue alternates between 20 and 220 from texel to texel, so smoothing shows as well. The largest
// value, 15 * 16 + 8 = 248, fits a byte.
raster::Image pattern() {
    raster::Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.set(x, y,
                    {static_cast<uint8_t>(x * 16 + 8), static_cast<uint8_t>(y * 16 + 8),
                     static_cast<uint8_t>((x + y) % 2 ? 220 : 20), 255});
    return img;
}

// Alpha rises from 20 at the left to 20 + 29 * 7 = 223 at the right, and the corner texel is fully
// transparent; no texel is opaque, so each one that shows has to be blended.
raster::Image glass() {
    raster::Image img(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.set(x, y,
                    {200, static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30),
                     static_cast<uint8_t>(x == 0 && y == 0 ? 0 : 20 + 29 * x)});
    return img;
}

TEST(SdlWindow, DrawsTheSamePixelsAsTheHeadlessBackend) {
    Xvfb xvfb;
    std::string why;
    if (!xvfb.start(why)) GTEST_SKIP() << why;

    const fs::path dir =
        fs::temp_directory_path() / ("velantra_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string patternPng = (dir / "pattern.png").string(),
                      glassPng = (dir / "glass.png").string();
    ASSERT_TRUE(raster::savePng(patternPng, pattern()));
    ASSERT_TRUE(raster::savePng(glassPng, glass()));

    struct Case {
        const char* what;
        bool glass;
        Rect source, dest;
        bool flipX = false, flipY = false;
        engine::Color4B tint{255, 255, 255, 255};
        // Opaque copies must match exactly; only the two cases that blend are allowed a
        // difference, for rounding.
        int tolerance = 0;  // per colour channel
    };
    const Case cases[] = {
        {"copied texel for texel", false, {0, 0, 16, 16}, {4, 4, 16, 16}},
        {"enlarged without smoothing", false, {0, 0, 16, 16}, {30, 6, 48, 32}},
        {"mirrored both ways", false, {0, 0, 16, 16}, {90, 10, 16, 16}, true, true},
        {"mirrored left to right only", false, {0, 0, 16, 16}, {112, 10, 32, 16}, true},
        {"a part of the picture", false, {4, 2, 8, 8}, {110, 40, 32, 32}},
        {"a quarter pixel off the grid", false, {0, 0, 16, 16}, {20.25f, 70.25f, 16, 16}},
        {"cut by the edge of the frame", false, {0, 0, 16, 16}, {150, 90, 16, 16}},
        {"tinted and half faded",
         false,
         {0, 0, 16, 16},
         {8, 50, 32, 32},
         false,
         false,
         {255, 160, 80, 128},
         2},
        {"translucent texels", true, {0, 0, 8, 8}, {60, 50, 32, 32}, false, false, {}, 2},
    };
    const engine::Color4B clear{20, 90, 40, 255};
    const Size frame{160, 100};

    // A null driver leaves the choice of renderer to SDL. The cast gives both list elements the
    // type const char*, which the loop needs to deduce its list.
    for (const char* renderDriver : {static_cast<const char*>(nullptr), "software"}) {
        SCOPED_TRACE(renderDriver ? renderDriver : "the accelerated renderer");
        ScopedEnv env;
        env.set("DISPLAY", xvfb.display().c_str());
        env.set("WAYLAND_DISPLAY", nullptr);
        env.set("SDL_VIDEODRIVER", nullptr);
        env.set("SDL_AUDIODRIVER", "dummy");
        env.set("SDL_RENDER_DRIVER", renderDriver);
        std::string error;
        const LeaksOfTheDisplayLibraries quiet;
        auto sdl = SdlBackend::create("sdl_test", static_cast<int>(frame.width),
                                      static_cast<int>(frame.height), error);
        ASSERT_NE(sdl, nullptr) << error;
        ASSERT_EQ(sdl->frameSize(), frame);
        HeadlessBackend headless(HeadlessBackend::Options{frame, true, false});

        int w = 0, h = 0;
        const engine::TextureId sdlPattern = sdl->loadTexture(patternPng, w, h, error),
                                sdlGlass = sdl->loadTexture(glassPng, w, h, error);
        const engine::TextureId headlessPattern = headless.loadTexture(patternPng, w, h, error),
                                headlessGlass = headless.loadTexture(glassPng, w, h, error);
        ASSERT_TRUE(sdlPattern && sdlGlass && headlessPattern && headlessGlass) << error;

        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Quad q;
            q.source = c.source;
            q.dest = c.dest;
            q.flipX = c.flipX;
            q.flipY = c.flipY;
            q.tint = c.tint;
            // Texture ids belong to the backend that loaded them, so the same quad gets its id
            // replaced before it is drawn by the other one.
            q.texture = c.glass ? headlessGlass : headlessPattern;
            headless.beginFrame(clear);
            headless.drawQuad(q);
            q.texture = c.glass ? sdlGlass : sdlPattern;
            sdl->beginFrame(clear);
            sdl->drawQuad(q);
            raster::Image drawn;
            // Read before endFrame, because SDL leaves the back buffer undefined once it has been
            // presented.
            ASSERT_TRUE(sdl->readFrame(drawn, error)) << error;
            sdl->endFrame();

            const raster::Image& want = headless.frame();
            ASSERT_EQ(drawn.width, want.width);
            ASSERT_EQ(drawn.height, want.height);
            int covered = 0, wrong = 0;
            std::string first;
            for (int y = 0; y < want.height; ++y)
                for (int x = 0; x < want.width; ++x) {
                    const raster::Rgba a = want.get(x, y), b = drawn.get(x, y);
                    covered += a.r != clear.r || a.g != clear.g || a.b != clear.b;
                    // The largest channel difference decides: 200/90/40 against 199/92/40 gives 2,
                    // which passes a tolerance of 2 and fails one of 0. Alpha is not compared.
                    const int diff =
                        std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                    if (diff <= c.tolerance) continue;
                    if (!wrong++)
                        first = "at " + std::to_string(x) + "," + std::to_string(y) +
                                ": headless " + std::to_string(a.r) + "/" + std::to_string(a.g) +
                                "/" + std::to_string(a.b) + ", window " + std::to_string(b.r) +
                                "/" + std::to_string(b.g) + "/" + std::to_string(b.b);
                }
            // Without this, two empty frames would count as equal. The quad cut by the edge still
            // shows 10 by 10 = 100 pixels.
            EXPECT_GT(covered, 60) << "the quad must show";
            EXPECT_EQ(wrong, 0) << "pixels that differ; the first " << first;
        }
    }
    fs::remove_all(dir);
}

// The window can be made smaller only down to a size at which the table stays readable; a window
// opened smaller than that keeps its own size as the least.
TEST(SdlWindow, TheWindowCannotBeShrunkTillNothingCanBeRead) {
    Xvfb xvfb;
    std::string why;
    // The default screen of 320x200 is smaller than the 1136x640 window opened below.
    if (!xvfb.start(why, "1280x800x24")) GTEST_SKIP() << why;
    ScopedEnv env;
    env.set("DISPLAY", xvfb.display().c_str());
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    env.set("SDL_AUDIODRIVER", "dummy");
    env.set("SDL_RENDER_DRIVER", "software");
    const LeaksOfTheDisplayLibraries quiet;
    struct Case {
        int width, height;            // as opened
        int leastWidth, leastHeight;  // the least size it keeps
        int askWidth, askHeight;      // shrunk to, as a player drags its corner
    };
    // The first window is asked down to 400x300 and must stop at 800x450. The second opens below
    // that limit, so its own 160x100 is the least, and asking for 80x50 changes nothing.
    for (const Case c : {Case{1136, 640, 800, 450, 400, 300}, Case{160, 100, 160, 100, 80, 50}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string error;
        auto sdl = SdlBackend::create("sdl_test", c.width, c.height, error);
        ASSERT_NE(sdl, nullptr) << error;
        SDL_Window* window = sdl->window();
        ASSERT_NE(window, nullptr);
        int w = 0, h = 0;
        SDL_GetWindowMinimumSize(window, &w, &h);
        EXPECT_EQ(w, c.leastWidth);
        EXPECT_EQ(h, c.leastHeight);
        SDL_SetWindowSize(window, c.askWidth, c.askHeight);
        // Lets SDL handle the pending window events before the sizes are read.
        SDL_PumpEvents();
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, c.leastWidth);
        EXPECT_EQ(h, c.leastHeight);
        EXPECT_EQ(sdl->frameSize(),
                  Size(static_cast<float>(c.leastWidth), static_cast<float>(c.leastHeight)));
    }
}

}  // namespace
