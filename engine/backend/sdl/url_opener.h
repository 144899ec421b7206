#pragma once
// Opening a web page or a local file in the desktop's browser: a fixed program
// (xdg-open) is started with the address as its one argument, never through a
// shell, with its input, output and errors on /dev/null (the player's terminal
// gets the game's one line, not the browser's chatter), and the game goes on
// without waiting for it. Children that have ended
// are collected at the next call, so none is left behind as a zombie.
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/url.h"

namespace engine {

// Whether `url` may be handed to the opener: an http or https address with a
// host, or a file address (file:///path or file://localhost/path), made only of
// the characters an address may hold (letters, digits, -._~:/?#[]@!$&'()*+,;=,
// %XX escapes and non-ASCII bytes). Anything else, notably a string starting
// with '-' that the opener would read as an option, is refused; `reason` then
// says why in a few words.
bool openableUrl(const std::string& url, std::string& reason);

// `url` cut to a printable line for a diagnostic: control bytes become '?' and
// a long address is shortened, so a crafted string cannot forge log lines.
std::string printableUrl(const std::string& url);

class UrlOpener {
  public:
    // `program` is looked up in PATH when it holds no '/'; tests pass their own.
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Checks the address and starts the program with it. False with `error` set
    // to one line when the address is refused or the program cannot start.
    bool open(const std::string& url, std::string& error);
    // Collects the children that have ended; with `wait`, waits until all have.
    void reap(bool wait = false);
    std::size_t running() const { return children_.size(); }
    // Whether an opener started earlier has ended in failure since the last call
    // (xdg-open ends with a non-zero status when no browser can be found): then
    // true, with `error` set to one line naming the address.
    bool takeFailure(std::string& error);

  private:
    struct Child {
        pid_t pid;
        std::string url;
    };
    std::string program_;
    std::vector<Child> children_;
    std::vector<std::string> failures_;
};

}  // namespace engine
