/*
 * Starts a program with a checked address as its argument and finds out later whether it failed.
 * An address passes the character and scheme checks first, then the program is spawned and its pid
 * kept in children_. Reaping takes ended children off that list and turns the bad endings into
 * lines in failures_, which are handed out one at a time, oldest first. Nothing runs in the
 * background, so an ended child is noticed only when a call here reaps.
 */
#include "engine/backend/sdl/url_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {
namespace {

// Counted in bytes as written, so a %XX escape costs three; an address of exactly 4096 bytes still
// passes.
constexpr std::size_t kMaxUrl = 4096;

// Only the characters of `s` are folded, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986's unreserved and reserved characters; '%' is checked apart.
bool isAddressChar(unsigned char c) {
    if (c >= 0x80) return true;  // UTF-8 of an internationalised address
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the string's closing zero, so without the second test a zero byte inside
    // an address would pass and cut the argument short there.
    return std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr && c != '\0';
}

}  // namespace

// The characters are checked before the scheme, so an address with both faults is refused for its
// character. `reason` stays empty when the result is true.
bool openableUrl(const std::string& url, std::string& reason) {
    reason.clear();
    if (url.empty()) {
        reason = "empty address";
        return false;
    }
    if (url.size() > kMaxUrl) {
        reason = "address too long";
        return false;
    }
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == '%') {
            // The length is tested first, so both digits are read inside the string: in "a%4" the
            // '%' is at 1 and 1 + 2 reaches the size 3, so it is refused, while "a%41" passes.
            if (i + 2 >= url.size() || !isHex(url[i + 1]) || !isHex(url[i + 2])) {
                reason = "broken %-escape";
                return false;
            }
            i += 2;
        } else if (!isAddressChar(c)) {
            reason = "character not allowed in an address";
            return false;
        }
    }
    // Stays 0 for an address that is neither http nor https, which sends it on to the file tests.
    std::size_t rest = 0;  // where the host starts
    if (startsWithNoCase(url, "https://"))
        rest = 8;
    else if (startsWithNoCase(url, "http://"))
        rest = 7;
    if (rest) {
        if (rest == url.size() || std::strchr("/?#", url[rest])) {
            reason = "no host";
            return false;
        }
        return true;
    }
    if (startsWithNoCase(url, "file:///") || startsWithNoCase(url, "file://localhost/"))
        return true;
    if (startsWithNoCase(url, "file:")) {
        reason = "a file address must be file:///path";
        return false;
    }
    reason = "only http, https and file addresses are opened";
    return false;
}

// Refused addresses are printed through here too, so any byte may come in. The cut is made at 160
// bytes: an address of 161 gives 160 and "...". Bytes from 0x80 up are kept for UTF-8.
std::string printableUrl(const std::string& url) {
    constexpr std::size_t kShown = 160;
    std::string out = url.substr(0, kShown);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    if (url.size() > kShown) out += "...";
    return out;
}

UrlOpener::UrlOpener(std::string program) : program_(std::move(program)) {}

UrlOpener::~UrlOpener() {
    // The game never waits for the browser: what still runs is adopted by init.
    reap(false);
}

// True means only that the program was started; a failure after that comes out through
// takeFailure().
bool UrlOpener::open(const std::string& url, std::string& error) {
    reap(false);
    std::string reason;
    if (!openableUrl(url, reason)) {
        error = "not opening '" + printableUrl(url) + "': " + reason;
        return false;
    }

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attr);
    // The browser reads nothing from the game's terminal and writes nothing to
    // it: what xdg-open or a browser says goes to /dev/null, and a failure is
    // the game's own one line (takeFailure). It gets the default signal
    // dispositions and mask, and lives in its own process group so that an
    // interrupt of the game does not close it.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Blocked and ignored signals are inherited through an exec, so without the empty mask and
    // this list the browser would keep whatever the game had blocked or ignored.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    // Each attribute set above takes effect only when its flag is given here.
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    // argv wants writable strings, hence the copies; they need to live only until posix_spawnp
    // returns.
    std::string program = program_, argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &files, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawnp returns the error number itself, so strerror gets `rc` and not errno.
    if (rc != 0) {
        error = "cannot open '" + printableUrl(url) + "': cannot run " + program_ + ": " +
                std::strerror(rc);
        return false;
    }
    children_.push_back({pid, url});
    return true;
}

// Gives one failure per call, so several need several calls; `error` is left alone when there is
// none.
bool UrlOpener::takeFailure(std::string& error) {
    reap(false);
    if (failures_.empty()) return false;
    error = failures_.front();
    failures_.erase(failures_.begin());
    return true;
}

void UrlOpener::reap(bool wait) {
    std::erase_if(children_, [this, wait](const Child& child) {
        int status = 0;
        pid_t r;
        do {
            // With WNOHANG a child still running gives 0 and stays in the list; with `wait` each
            // child is waited for in turn.
            r = waitpid(child.pid, &status, wait ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        // Only an exit with status 0 counts as success. A child that was collected elsewhere
        // leaves the list without a failure line, since its status is unknown.
        if (r == child.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            const std::string how = WIFEXITED(status)
                                        ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                        : "was stopped by a signal";
            failures_.push_back("cannot open '" + printableUrl(child.url) + "': " + program_ + " " +
                                how);
        }
        // Ended (r == pid), or no longer ours to collect (r < 0: someone reaped it).
        return r != 0;
    });
}

}  // namespace engine
