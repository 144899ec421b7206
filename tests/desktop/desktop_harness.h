#pragma once
// What the desktop smoke test and the desktop benchmarks share: a private X
// server, child processes, the X tools that click and take screenshots
// (xdotool, xwd), a reader of the screenshots, the plan of a seeded deal made
// headless beforehand, and the likeness of two pictures.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/raster/image.h"

namespace desktop {

// The seeded deal both the smoke test and the benchmarks play: the human takes
// the up-card, throws, draws from the stock, the computer knocks and the human
// lays off three cards, so it clicks on both piles, on hand cards and on buttons.
constexpr const char* kSeed = "38";

// A scratch folder, removed with everything in it when the object goes.
struct RemovedAtEnd {
    std::string folder;
    ~RemovedAtEnd();
};

// Seconds on a steady clock.
double now();
void sleepFor(double seconds);

// Whether `program` is found on the PATH.
bool onPath(const std::string& program);

// Environment changes for a child: a value sets the variable, none removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// One child process, ended (SIGTERM, then SIGKILL) when the object goes. It
// also ends when the process that started it dies.
class Process {
  public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { stop(); }

    // Starts `argv` with the environment changed as given, its standard output
    // and error into `outputPath` (or /dev/null when empty). False, with `error`
    // set to one line, when it cannot be started.
    bool start(const std::vector<std::string>& argv, const EnvChanges& env,
               const std::string& outputPath, std::string& error);
    pid_t pid() const { return pid_; }
    bool running();
    // Waits up to `seconds` for the end: true with the wait status when it ended.
    bool wait(double seconds, int& status);
    void stop();

  private:
    pid_t pid_ = -1;
    std::optional<int> ended_;  // the wait status, once reaped
};

// Runs a program to its end (at most `seconds`), its standard output into
// `out`; false with `error` set when it cannot run, fails or takes too long.
bool run(const std::vector<std::string>& argv, const EnvChanges& env, std::string& out,
         std::string& error, double seconds = 20);

// A private X server. It tells its display number through a pipe once it
// accepts clients (-displayfd), so nothing guesses a number or waits for a time.
class Xvfb {
  public:
    Xvfb() = default;
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb();
    // False with `why` set (one line) when the server cannot start.
    bool start(int width, int height, std::string& why);
    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
    std::string log_;
};

// The environment of a program on that display: no other display, the dummy
// sound driver (a test machine has no sound card), the data folder given.
EnvChanges displayEnv(const Xvfb& x, const std::string& dataHome);

// A window on the screen: its X id, its position and size in screen pixels.
struct Window {
    std::string id;
    int x = 0, y = 0, width = 0, height = 0;
};
// Waits up to `seconds` for a visible window of exactly this title; when
// `owner` is given, no longer than that program runs.
bool findWindow(const EnvChanges& env, const std::string& title, double seconds, Window& out,
                std::string& error, Process* owner = nullptr);
// Whether the display of `env` accepts a client now.
bool displayAnswers(const EnvChanges& env);
// The screen pixel of a design point (origin bottom left) of the 1136 x 640
// design area, which the view letterboxes into the window keeping its aspect.
std::pair<int, int> screenPoint(const Window& w, float designX, float designY);
// A left click at a screen pixel, through real pointer events.
bool click(const EnvChanges& env, std::pair<int, int> at, std::string& error);
// The left button pressed at `from`, the pointer moved halfway and on to
// `to`, and the button let go there.
bool drag(const EnvChanges& env, std::pair<int, int> from, std::pair<int, int> to,
          std::string& error);
bool pressKey(const EnvChanges& env, const std::string& key, std::string& error);
// The window's pixels now, through xwd.
bool screenshot(const EnvChanges& env, const Window& w, const std::string& xwdPath,
                raster::Image& out, std::string& error);

// Reads an X window dump (ZPixmap, true or direct colour). Rows are
// `bytes_per_line` apart and pixels `bits_per_pixel / 8` bytes wide, in the
// file's byte order; the channels are taken through the colour masks.
bool readXwd(const std::string& path, raster::Image& out, std::string& error);

// How alike two pictures of one size are: the mean absolute difference over the
// colour channels of every pixel, and the share of pixels whose largest channel
// difference is at most 8.
struct Likeness {
    double meanDifference = 255;
    double shareWithin8 = 0;
};
Likeness compare(const raster::Image& a, const raster::Image& b);

// A plan made headless by velantra-desktop-plan, one step a line:
//   shot NAME              a still moment: the reference is headless-NAME.png
//   tap X Y WAIT WHAT...   a tap at a design point, then WAIT seconds
//   drag X Y TO_X TO_Y WAIT WHAT...   the button held from one point to the
//                          other, then WAIT seconds
//   key NAME               a key pressed and released
struct Step {
    enum Kind { Shot, Tap, Drag, Key } kind = Shot;
    float x = 0, y = 0;
    float toX = 0, toY = 0;  // where a drag lifts
    double wait = 0;
    std::string name;  // the shot, the key, or what the tap is for
};
bool readPlan(const std::string& path, std::vector<Step>& steps, std::string& error);

// Carries a plan out in the game's window: real clicks at the screen points of
// its taps and real drags for its drags, each followed by its wait, its keys, and `atShot` at each
// still moment. False with `error` set at the first step that fails (also when the game has ended
// before its last step, or `atShot` says false).
using ShotHandler = std::function<bool(const std::string& shot, std::string& error)>;
bool playPlan(const std::vector<Step>& plan, const EnvChanges& env, const Window& w, Process& game,
              const ShotHandler& atShot, std::string& error);

// From /proc: a "Vm..." line of the process's status in kB (-1 when absent),
// and the processor time it has used (user + system) in seconds.
long statusKb(pid_t pid, const std::string& field);
double cpuSeconds(pid_t pid);

// The text of a file ("" when it cannot be read), and a file written whole.
std::string readFile(const std::string& path);
bool writeFile(const std::string& path, const std::string& text);
// A fresh folder under the temporary folder.
std::string makeTempFolder(const std::string& tag);

}  // namespace desktop
