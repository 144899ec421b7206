/*
 * Runs programs on a private X server and drives them from outside, as a user would: it starts
 * them, finds their window, sends mouse and key input through xdotool and reads window dumps back
 * as images. Each child goes through one fork-and-exec helper that gives it its own process group,
 * so stopping it also stops what it started. A typical run starts Xvfb, builds an environment from
 * its display, starts the program, finds its window and then plays a plan of steps. Most calls
 * report failure by returning false with a text in an error argument.
 */
#include "tests/desktop/desktop_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace desktop {

namespace fs = std::filesystem;

// The error_code form of remove_all does not report a failed removal by throwing, which would end
// the program if it left a destructor.
RemovedAtEnd::~RemovedAtEnd() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Seconds on the steady clock, so a change of the system time cannot stretch or cut a deadline.
// Only differences between two calls mean anything.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    // Empty entries in PATH are skipped, although a shell would take them as the current folder.
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// A file that cannot be opened gives an empty string, the same as an empty file; callers here test
// the content or its size.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string makeTempFolder(const std::string& tag) {
    // mkdtemp replaces the six X characters in place, so the same string holds the real folder
    // name afterwards. An empty result means that no folder was made.
    std::string pattern = (fs::temp_directory_path() / ("velantra-" + tag + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return "";
    return pattern;
}

namespace {

// The environment of a child, built before the fork.
std::vector<std::string> childEnvironment(const EnvChanges& changes) {
    // Inherited entries named in the changes are dropped first and those with a value are added
    // back, so no changed name appears twice. A change without a value therefore removes the
    // variable.
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const auto& c) { return c.first == name; });
        if (!changed) out.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) out.push_back(name + "=" + *value);
    return out;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the exec.
// The closing null marks the end of the list for execvpe.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings)
        p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Forks and runs `argv`; in the child, fd 1 and 2 go to `out`, `extraFd` (if
// not -1) becomes fd 3. Returns the pid, or -1 with `error` set.
pid_t spawn(std::vector<std::string> argv, const EnvChanges& env, int out, int extraFd,
            std::string& error) {
    // All allocation happens before the fork: in a program with threads, another thread may hold
    // the allocator's lock at the fork, and the child could then wait for it forever. execvpe
    // looks for the program in this process's PATH, not in the one passed to the child.
    std::vector<std::string> envStrings = childEnvironment(env);
    std::vector<char*> args = pointers(argv), envp = pointers(envStrings);
    int failed[2];  // errno of a failed exec
    if (::pipe2(failed, O_CLOEXEC) != 0) {
        error = "no pipe";
        return -1;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal will come, so the child
        // notices its changed parent and leaves.
        if (::getppid() != parent) ::_exit(1);
        ::setpgid(0, 0);  // its own group: ending it ends what it started
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        // Must follow the copies onto 1 and 2, since `out` may itself be descriptor 3 and would be
        // overwritten here. The copy does not inherit close-on-exec, so it stays open in the new
        // program.
        if (extraFd >= 0) ::dup2(extraFd, 3);
        ::execvpe(args[0], args.data(), envp.data());
        const int e = errno;
        [[maybe_unused]] const ssize_t n = ::write(failed[1], &e, sizeof e);
        ::_exit(127);
    }
    ::close(failed[1]);
    int execError = 0;
    // A successful exec closes the child's end of the pipe and read returns 0; a failed one sends
    // its errno first. The parent's own write end must be closed by now, or this read would never
    // see the end.
    const bool execFailed = pid > 0 && ::read(failed[0], &execError, sizeof execError) > 0;
    ::close(failed[0]);
    if (pid < 0 || execFailed) {
        // The child that could not exec has exited with 127 and is collected here, so it does not
        // stay behind as a zombie.
        if (pid > 0) ::waitpid(pid, nullptr, 0);
        error = "cannot run " + argv[0] + ": " + std::strerror(execFailed ? execError : errno);
        return -1;
    }
    return pid;
}

// Polls every 5 ms, and looks at least once even when `seconds` is 0. It returns false both on a
// timeout and when there is no such child; on success the child has been collected and its pid
// must not be used again.
bool waitFor(pid_t pid, double seconds, int& status) {
    const double end = now() + seconds;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return true;
        if (r < 0) return false;
        if (now() >= end) return false;
        sleepFor(0.005);
    }
}

// Asks the group to end and allows it 3 seconds before SIGKILL, which cannot be ignored. The last
// waitpid can then block without a limit. On return the leader has been collected, so callers that
// keep the pid set it to -1.
void endGroup(pid_t pid) {
    ::kill(-pid, SIGTERM);
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!waitFor(pid, 3, status)) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

std::string describe(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("signal ") + ::strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

// Ends a process still held from an earlier start and forgets its status, so one object can be
// used again. Standard output and errors share the file, which is emptied first; an empty path
// discards them.
bool Process::start(const std::vector<std::string>& argv, const EnvChanges& env,
                    const std::string& outputPath, std::string& error) {
    stop();
    ended_.reset();
    const int out = outputPath.empty() ? ::open("/dev/null", O_WRONLY | O_CLOEXEC)
                                       : ::open(outputPath.c_str(),
                                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        error = "cannot write '" + outputPath + "': " + std::strerror(errno);
        return false;
    }
    pid_ = spawn(argv, env, out, -1, error);
    ::close(out);
    return pid_ > 0;
}

// This check also collects a child that has ended. The system hands out its status only once, so
// it is kept in `ended_` for a later wait().
bool Process::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
    ended_ = status;
    pid_ = -1;
    return false;
}

// Works in either order with running(): if that call has already collected the child, the kept
// status is returned at once. After a timeout the process is still held and can be waited for
// again.
bool Process::wait(double seconds, int& status) {
    if (pid_ > 0 && waitFor(pid_, seconds, status)) {
        ended_ = status;
        pid_ = -1;
    }
    if (!ended_) return false;
    status = *ended_;
    return true;
}

// Keeps no exit status, so a wait() after stopping a live process returns false.
void Process::stop() {
    if (pid_ <= 0) return;
    endGroup(pid_);
    pid_ = -1;
}

// Gathers standard output and errors together in `out` and succeeds only on exit status 0. Reading
// goes on while the program runs, because a full pipe would otherwise block it before it could
// exit.
bool run(const std::vector<std::string>& argv, const EnvChanges& env, std::string& out,
         std::string& error, double seconds) {
    out.clear();
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = "no pipe";
        return false;
    }
    // The parent's copy of the write end is closed right after this, since the read loop ends only
    // when no process holds one. A grandchild that keeps its output open delays that end too.
    const pid_t pid = spawn(argv, env, pipeFds[1], -1, error);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return false;
    }
    const double end = now() + seconds;
    bool timedOut = false;
    for (;;) {
        pollfd p{pipeFds[0], POLLIN, 0};
        // Each pass waits for what is left of the limit, not for a new one: with 10 s given and 4
        // s gone, poll gets about 6000 ms.
        const int left = static_cast<int>(std::max(0.0, (end - now()) * 1000));
        if (::poll(&p, 1, left) <= 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    // The end of the output may come just before the exit, so the child gets at least half a
    // second more even when the limit is nearly used up.
    if (timedOut || !waitFor(pid, std::max(0.5, end - now()), status)) {
        endGroup(pid);
        error = argv[0] + " took more than " + std::to_string(static_cast<int>(seconds)) + " s";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = argv[0] + " ended with " + describe(status) + ": " + out.substr(0, 400);
        return false;
    }
    return true;
}

// The server is ended before its log is removed, and the log goes even when the start failed.
Xvfb::~Xvfb() {
    if (pid_ > 0) endGroup(pid_);
    if (!log_.empty()) ::unlink(log_.c_str());
}

bool Xvfb::start(int width, int height, std::string& why) {
    log_ = (fs::temp_directory_path() /
            ("velantra_desktop_xvfb_" + std::to_string(::getpid()) + ".log"))
               .string();
    const int err = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int ready[2];  // the display number, once it accepts clients
    if (err < 0 || ::pipe2(ready, O_CLOEXEC) != 0) {
        why = "no log file or pipe for Xvfb";
        if (err >= 0) ::close(err);
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: an X server resets when its last client leaves, and one whose
    // socket file has gone answers no new client after that reset (the test
    // ThePrivateXServerAnswers... shows it). Beside the whole suite the game
    // has found no X server behind the window searches, which connect and
    // leave; without resets the server answers for as long as it runs.
    pid_ =
        spawn({"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", screen, "-nolisten", "tcp"},
              {}, err, ready[1], why);
    ::close(err);
    ::close(ready[1]);
    // The write end is already closed on this side, so a server that dies without giving a number
    // shows as the end of the pipe rather than as a full wait.
    if (pid_ < 0) {
        ::close(ready[0]);
        why = "Xvfb cannot start (" + why.substr(why.rfind(": ") + 2) +
              "): install the Debian package xvfb to run this";
        return false;
    }
    std::string number;
    char ch;
    pollfd p{ready[0], POLLIN, 0};
    // Reads one byte at a time up to the line end, with up to 10 seconds for each byte. A timeout
    // or a closed pipe leaves the loop too, and the digits are checked next.
    while (::poll(&p, 1, 10000) > 0 && ::read(ready[0], &ch, 1) == 1 && ch != '\n')
        number += ch;
    ::close(ready[0]);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        // Ended before the log is read, so the message can include what the server wrote on its
        // way out.
        endGroup(pid_);
        pid_ = -1;
        std::string said = readFile(log_);
        std::replace(said.begin(), said.end(), '\n', ' ');
        why = "Xvfb did not start: " + said.substr(0, 300);
        return false;
    }
    display_ = ":" + number;
    return true;
}

// Without the Wayland variable and a forced video driver, SDL chooses for itself and finds this X
// display. The dummy audio driver needs no sound device, and the data folder keeps the program's
// files apart from the user's own.
EnvChanges displayEnv(const Xvfb& x, const std::string& dataHome) {
    return {{"DISPLAY", x.display()},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"SDL_VIDEODRIVER", std::nullopt},
            {"SDL_AUDIODRIVER", "dummy"},
            {"XDG_DATA_HOME", dataHome}};
}

// xdotool has to connect to the display to ask for its size, so its exit status tells whether the
// server accepts a new client.
bool displayAnswers(const EnvChanges& env) {
    std::string out, error;
    return run({"xdotool", "getdisplaygeometry"}, env, out, error);
}

// Repeats the search until a visible window has exactly this title, then asks for its place and
// size. The deadline is checked after a search, so even a limit of 0 makes one attempt. With an
// `owner`, the wait ends early once that process has ended.
bool findWindow(const EnvChanges& env, const std::string& title, double seconds, Window& out,
                std::string& error, Process* owner) {
    const double end = now() + seconds;
    std::string ids;
    for (;;) {
        std::string ignored;
        // xdotool search exits with 1 while nothing matches.
        if (run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, env, ids,
                ignored) &&
            !ids.empty())
            break;
        if (now() >= end) {
            error = "no visible window titled '" + title + "' after " +
                    std::to_string(static_cast<int>(seconds)) + " s";
            return false;
        }
        if (owner && !owner->running()) {
            error = "the program ended before a window titled '" + title + "' showed";
            return false;
        }
        sleepFor(0.02);
    }
    // Several windows may match, one id to a line; the first is taken.
    out.id = ids.substr(0, ids.find('\n'));
    std::string shell;
    if (!run({"xdotool", "getwindowgeometry", "--shell", out.id}, env, shell, error)) return false;
    std::stringstream lines(shell);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The answer is a list of lines such as WIDTH=1136; keys other than the four below are
        // passed over.
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") out.x = value;
        if (key == "Y") out.y = value;
        if (key == "WIDTH") out.width = value;
        if (key == "HEIGHT") out.height = value;
    }
    if (out.width <= 0 || out.height <= 0) {
        error = "no window size in: " + shell;
        return false;
    }
    return true;
}

// Maps a point of the 1136 by 640 design, whose y grows upwards, to screen pixels, whose y grows
// downwards. The picture keeps its shape and is centred. In a 2272 by 1380 window at 0,0 the scale
// is min(2, 2.16) = 2 and the bars above and below are 50 each, so 568,320 lands on 1136, 50 + 320
// * 2 = 690.
std::pair<int, int> screenPoint(const Window& w, float designX, float designY) {
    constexpr float kWidth = 1136, kHeight = 640;
    const float scale =
        std::min(static_cast<float>(w.width) / kWidth, static_cast<float>(w.height) / kHeight);
    const float ox = (static_cast<float>(w.width) - kWidth * scale) / 2;
    const float oy = (static_cast<float>(w.height) - kHeight * scale) / 2;
    return {w.x + static_cast<int>(std::lround(ox + designX * scale)),
            w.y + static_cast<int>(std::lround(oy + (kHeight - designY) * scale))};
}

bool click(const EnvChanges& env, std::pair<int, int> at, std::string& error) {
    std::string out;
    // With --sync xdotool waits for the pointer to move before it goes on to the click.
    return run({"xdotool", "mousemove", "--sync", std::to_string(at.first),
                std::to_string(at.second), "click", "1"},
               env, out, error);
}

bool drag(const EnvChanges& env, std::pair<int, int> from, std::pair<int, int> to,
          std::string& error) {
    std::string out;
    // Stopping halfway gives the program a movement with the button held before the final place.
    // From 100,200 to 301,400 it is 200,300, rounded to whole pixels.
    const std::pair<int, int> half{(from.first + to.first) / 2, (from.second + to.second) / 2};
    return run({"xdotool", "mousemove", "--sync", std::to_string(from.first),
                std::to_string(from.second), "mousedown", "1", "mousemove", "--sync",
                std::to_string(half.first), std::to_string(half.second), "mousemove", "--sync",
                std::to_string(to.first), std::to_string(to.second), "mouseup", "1"},
               env, out, error);
}

bool pressKey(const EnvChanges& env, const std::string& key, std::string& error) {
    std::string out;
    return run({"xdotool", "key", key}, env, out, error);
}

bool screenshot(const EnvChanges& env, const Window& w, const std::string& xwdPath,
                raster::Image& out, std::string& error) {
    std::string said;
    if (!run({"xwd", "-id", w.id, "-silent", "-out", xwdPath}, env, said, error)) return false;
    return readXwd(xwdPath, out, error);
}

bool readXwd(const std::string& path, raster::Image& out, std::string& error) {
    const std::string bytes = readFile(path);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr std::size_t kFields = 25;
    if (bytes.size() < kFields * 4) {
        error = "'" + path + "' is too short for a window dump";
        return false;
    }
    // The header is 25 32-bit numbers, most significant byte first; a file
    // written the other way round is read the other way round.
    bool bigEndian = true;
    auto field = [&](std::size_t i) {
        const unsigned char* p = data + i * 4;
        return bigEndian ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) |
                               uint32_t{p[3]}
                         : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) |
                               uint32_t{p[0]};
    };
    // The version number shows the byte order: a 7 stored the other way round reads as 0x07000000.
    // `field` refers to the flag itself, so the second test already reads in the new order.
    if (field(1) != 7) bigEndian = false;
    if (field(1) != 7) {
        error = "'" + path + "' is not a version 7 window dump";
        return false;
    }
    const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5),
                   byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12),
                   visualClass = field(13), ncolors = field(19);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    // Format 2 stores whole pixels one after another, and classes 4 and 5 are TrueColor and
    // DirectColor, where the masks cut each channel out of the pixel value.
    if (format != 2 || (visualClass != 4 && visualClass != 5)) {
        error = "'" + path + "' is not a true-colour picture (format " + std::to_string(format) +
                ", visual class " + std::to_string(visualClass) + ")";
        return false;
    }
    // The bounds also keep the arithmetic small: 16384 pixels of 4 bytes make 65536 bytes a row. A
    // row may be longer than its pixels need because of padding, but not shorter.
    if (bitsPerPixel % 8 || bitsPerPixel < 16 || bitsPerPixel > 32 || width == 0 || width > 16384 ||
        height == 0 || height > 16384 || bytesPerLine < width * (bitsPerPixel / 8)) {
        error = "'" + path + "' has an unusable layout (" + std::to_string(bitsPerPixel) +
                " bits a pixel, " + std::to_string(bytesPerLine) + " bytes a row)";
        return false;
    }
    // The pixels follow the header and a colour table of 12 bytes an entry. The sums use size_t
    // because a row length from the file times the height can pass 32 bits.
    const std::size_t start = std::size_t{headerSize} + std::size_t{ncolors} * 12;
    if (start + std::size_t{bytesPerLine} * height > bytes.size()) {
        error = "'" + path + "' is cut short";
        return false;
    }
    int shift[3], bits[3];
    for (int c = 0; c < 3; ++c) {
        // An empty mask has no lowest bit, and __builtin_ctz is undefined for 0.
        if (!masks[c]) {
            error = "'" + path + "' has an empty colour mask";
            return false;
        }
        // A mask of 0xf800 gives shift 11 and 5 bits.
        shift[c] = __builtin_ctz(masks[c]);
        bits[c] = __builtin_popcount(masks[c]);
    }
    const uint32_t pixelBytes = bitsPerPixel / 8;
    raster::Image img(static_cast<int>(width), static_cast<int>(height));
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = data + start + std::size_t{y} * bytesPerLine;
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t{x} * pixelBytes;
            uint32_t v = 0;
            // Puts the pixel together from its bytes: 10 20 30 in hexadecimal becomes 0x302010
            // when the least significant byte comes first (order 0), and 0x102030 otherwise.
            for (uint32_t b = 0; b < pixelBytes; ++b)
                v |= uint32_t{p[b]} << (8 * (byteOrder == 0 ? b : pixelBytes - 1 - b));
            uint8_t rgb[3];
            for (int c = 0; c < 3; ++c) {
                const uint32_t level = (v & masks[c]) >> shift[c];
                const uint32_t top = (1u << bits[c]) - 1;
                // Scales the level to 0..255, rounding to the nearest. With 5 bits `top` is 31 and
                // level 16 gives (4080 + 15) / 31 = 132; with 8 bits the level is unchanged.
                rgb[c] = static_cast<uint8_t>((level * 255 + top / 2) / top);
            }
            img.set(static_cast<int>(x), static_cast<int>(y), {rgb[0], rgb[1], rgb[2], 255});
        }
    }
    out = std::move(img);
    return true;
}

Likeness compare(const raster::Image& a, const raster::Image& b) {
    Likeness l;
    // Pictures of different sizes, or empty ones, are not compared; they give a Likeness as it is
    // constructed.
    if (a.width != b.width || a.height != b.height || a.empty()) return l;
    double sum = 0;
    std::size_t close = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &a.pixels[i * 4];
        const uint8_t* q = &b.pixels[i * 4];
        int largest = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(p[c] - q[c]);
            sum += d;
            largest = std::max(largest, d);
        }
        // A pixel counts as close only if its worst channel differs by 8 or less. Alpha is not
        // looked at.
        close += largest <= 8;
    }
    // The mean is over channels and the share over pixels. With two pixels, one equal and one off
    // by 30 in red alone, the mean is 30 / 6 = 5 and the share 0.5.
    l.meanDifference = sum / (3.0 * static_cast<double>(pixels));
    l.shareWithin8 = static_cast<double>(close) / static_cast<double>(pixels);
    return l;
}

// Reads one step a line and stops at the first bad one, naming its line number; the steps before
// it stay in `steps`.
bool readPlan(const std::string& path, std::vector<Step>& steps, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the plan '" + path + "'";
        return false;
    }
    steps.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Only an empty line or a # in the first column is skipped. A line of blanks has no kind
        // and is reported as an error.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        Step s;
        bool ok = false;
        if (kind == "shot") {
            s.kind = Step::Shot;
            ok = static_cast<bool>(words >> s.name);
        } else if (kind == "key") {
            s.kind = Step::Key;
            ok = static_cast<bool>(words >> s.name);
        } else if (kind == "tap") {
            s.kind = Step::Tap;
            // Settled before the name is read, so a tap or drag without a name is still valid. The
            // name takes the rest of the line and may hold spaces, while a shot or key takes one
            // word.
            ok = static_cast<bool>(words >> s.x >> s.y >> s.wait);
            std::getline(words >> std::ws, s.name);
        } else if (kind == "drag") {
            s.kind = Step::Drag;
            ok = static_cast<bool>(words >> s.x >> s.y >> s.toX >> s.toY >> s.wait);
            std::getline(words >> std::ws, s.name);
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": not a step: " + line;
            return false;
        }
        steps.push_back(s);
    }
    return true;
}

// Plays the steps in order and stops at the first failure, including one from `atShot`. Points are
// worked out from the geometry in `w`, so the window must not move or change size during the plan.
bool playPlan(const std::vector<Step>& plan, const EnvChanges& env, const Window& w, Process& game,
              const ShotHandler& atShot, std::string& error) {
    for (const Step& step : plan) {
        // Checked before each step, so a game that has ended is reported as such and not as a
        // failed click or key.
        if (!game.running()) {
            error = "the game ended before the step '" + step.name + "'";
            return false;
        }
        switch (step.kind) {
            case Step::Tap:
                if (!click(env, screenPoint(w, step.x, step.y), error)) return false;
                sleepFor(step.wait);
                break;
            case Step::Drag:
                if (!drag(env, screenPoint(w, step.x, step.y), screenPoint(w, step.toX, step.toY),
                          error))
                    return false;
                sleepFor(step.wait);
                break;
            case Step::Key:
                if (!pressKey(env, step.name, error)) return false;
                break;
            case Step::Shot:
                if (!atShot(step.name, error)) return false;
                break;
        }
    }
    return true;
}

// The colon is part of the match, so a field does not match a longer name that begins with it. For
// "VmRSS:  1234 kB" atol skips the blanks and stops at the unit, giving 1234. A process that is
// gone, or a field that is missing, gives -1.
long statusKb(pid_t pid, const std::string& field) {
    std::istringstream lines(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

double cpuSeconds(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may hold spaces: the fields are counted after it.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string f;
    unsigned long long user = 0, system = 0;
    // Counting starts at 3 because the process id and the name are the first two fields. Fields 14
    // and 15 are the time in user and in system mode.
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) user = std::stoull(f);
        if (i == 15) system = std::stoull(f);
    }
    // Both are in clock ticks: 250 and 50 at 100 ticks a second make 3 seconds.
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace desktop
