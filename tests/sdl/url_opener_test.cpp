/*
 * Checks which addresses may be handed to an external opener program, how that program is started
 * and how its failure is reported. One table of addresses goes through both the plain check and a
 * real launch, where a small shell script stands in for the opener and writes its arguments to a
 * file that the test reads back. Other tests redirect the process's own output to a file, turn
 * paths into file addresses, and run openers that fail or do not exist. A launch is followed by
 * collecting the child, because its output and exit status can be relied on only once it has
 * ended.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/backend/sdl/url_opener.h"

namespace fs = std::filesystem;
using engine::fileUrl;
using engine::openableUrl;
using engine::UrlOpener;

namespace {

// The last field is not compared with anything; it labels the case in the trace of a failed check.
struct UrlCase {
    std::string url;
    bool opened;
    const char* why;
};

// The NUL case gives its length, 25 characters of address plus the NUL itself. Built from the bare
// literal, the string would stop before the NUL and become an ordinary address that is accepted.
const UrlCase kUrls[] = {
    {"https://velantra.example/rules", true, "a web page"},
    {"http://localhost:8080/rules?lang=en#scoring", true, "port, query and fragment"},
    {"HTTPS://VELANTRA.EXAMPLE/", true, "schemes ignore case"},
    {"https://velantra.example/a;b?c=$d&e='f'(g)*+,=!~@", true, "every reserved character"},
    {"file:///usr/share/velantra/rules.html", true, "a local file"},
    {"file:///home/jos%C3%A9/rules%20page.html", true, "escaped bytes"},
    {"file:///home/jos\xc3\xa9/rules.html", true, "UTF-8 of a local name"},
    {"file://localhost/tmp/rules.html", true, "the local host named"},
    {"https://velantra.example/;touch$IFS'x'&a=$(id)*", true, "what a shell would run"},
    {"", false, "nothing"},
    {"-h", false, "an option of the opener"},
    {"--help", false, "a long option"},
    {"-https://velantra.example", false, "an option dressed as an address"},
    {" https://velantra.example", false, "leading space"},
    {"https://velantra.example/a b", false, "space inside"},
    {"https://velantra.example/\n--manual", false, "a line break"},
    {"https://velantra.example/\t", false, "a tab"},
    {std::string("https://velantra.example/\0x", 26), false, "a NUL byte"},
    {"https://velantra.example/\x7f", false, "DEL"},
    {"https://velantra.example/`id`", false, "backquotes"},
    {"https://velantra.example/\"", false, "a double quote"},
    {"https://velantra.example/<b>", false, "angle brackets"},
    {"https://velantra.example/a|b", false, "a pipe"},
    {"https://velantra.example/a\\b", false, "a backslash"},
    {"https://velantra.example/%zz", false, "a broken escape"},
    {"https://velantra.example/%4", false, "a cut escape"},
    {"https://", false, "no host"},
    {"https:///etc/passwd", false, "an empty host"},
    {"http:/velantra.example", false, "one slash"},
    {"httpx://velantra.example", false, "an unknown scheme close to http"},
    {"javascript:alert(1)", false, "script"},
    {"data:text/html,hello", false, "inline data"},
    {"mailto:someone@velantra.example", false, "mail"},
    {"ftp://velantra.example/rules", false, "another protocol"},
    {"smb://server/share", false, "a network share"},
    {"file:/etc/passwd", false, "a file address without //"},
    {"file://server/share/rules.html", false, "a file on another host"},
    {"/usr/share/velantra/rules.html", false, "a bare path"},
    {"rules.html", false, "a bare name"},
    {"https://velantra.example/" + std::string(5000, 'a'), false, "far too long"},
};

// A file that cannot be opened reads as an empty string, so a missing file looks the same as an
// empty one.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in for xdg-open that writes down how many arguments it got, and each of them.
class RecordingOpener : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder; the removal after it clears what an earlier process with the same id may have
        // left.
        dir_ = fs::temp_directory_path() / ("velantra_opener_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        script_ = dir_ / "opener";
        // The temporary stream closes at the end of the statement, so the script is complete on
        // disk before it is run. The script writes to a .tmp file and renames it, so the .out file
        // never appears half written. One argument x gives the lines "1" and "[x]".
        std::ofstream(script_) << "#!/bin/sh\n"
                                  "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
                                  "done; } > \"$0.tmp\"\n"
                                  "mv \"$0.tmp\" \"$0.out\"\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        fs::permissions(script_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_, script_;
};

TEST_F(RecordingOpener, OnlyWebAndFileAddressesReachTheOpenerAsOneArgument) {
    for (const UrlCase& c : kUrls) {
        SCOPED_TRACE(c.why);
        std::string reason;
        EXPECT_EQ(openableUrl(c.url, reason), c.opened);
        EXPECT_EQ(reason.empty(), c.opened) << reason;

        // Output left by the previous case would make a refused address look as if it had been
        // opened.
        fs::remove(fs::path(script_.string() + ".out"));
        UrlOpener opener(script_.string());
        std::string error;
        EXPECT_EQ(opener.open(c.url, error), c.opened) << error;
        if (c.opened) {
            EXPECT_TRUE(error.empty());
            // The child has to be waited for here, since its output file is read on the next line.
            opener.reap(true);
            // The address arrives unchanged, as a single argument: no shell split it.
            EXPECT_EQ(slurp(script_.string() + ".out"), "1\n[" + c.url + "]\n");
        } else {
            // The table holds an address of over 5000 characters and one with a line break, so the
            // message has to shorten the first and must not copy the second as it stands.
            EXPECT_EQ(error.rfind("not opening '", 0), 0u) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
            EXPECT_LT(error.size(), 300u);
            EXPECT_EQ(opener.running(), 0u);
            EXPECT_FALSE(fs::exists(script_.string() + ".out"));
        }
        EXPECT_EQ(opener.running(), 0u);
    }
    // Every child was collected: none is left as a zombie.
    errno = 0;
    // With WNOHANG, 0 would mean a child still running and a process id one that had ended
    // uncollected. Only -1 with ECHILD says that this process has no children left.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// What the opener or the browser prints goes nowhere: the player's terminal shows only the
// game's own line when the page could not be opened.
TEST_F(RecordingOpener, TheOpenersOwnOutputNeverReachesTheGamesTerminal) {
    // Rewriting the script keeps the execute permission given in SetUp. This one writes to both
    // output streams and ends with status 3, which the failure message must name.
    std::ofstream(script_) << "#!/bin/sh\n"
                              "echo 'xdg-open: no method available for opening' \"$1\"\n"
                              "echo 'Gtk-WARNING: cannot open display' >&2\n"
                              "printf '[%s]\\n' \"$@\" > \"$0.out\"\n"
                              "exit 3\n";
    const fs::path said = dir_ / "terminal";
    const std::string url = "file:///tmp/rules.html";
    // Text still buffered from before must go out now, or it would land in the file and be taken
    // for the opener's words.
    std::fflush(stdout);
    std::fflush(stderr);
    const int out = ::dup(STDOUT_FILENO), err = ::dup(STDERR_FILENO);
    const int terminal = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // This check comes before the redirection because a failed ASSERT returns at once and would
    // leave the streams pointing at the file.
    ASSERT_TRUE(out >= 0 && err >= 0 && terminal >= 0);
    ::dup2(terminal, STDOUT_FILENO);
    ::dup2(terminal, STDERR_FILENO);
    std::string error;
    // The results are kept in variables and checked after the streams are restored; a failure
    // reported earlier would be written into the file instead of the terminal.
    bool started = false, failed = false;
    {
        UrlOpener opener(script_.string());
        started = opener.open(url, error);
        opener.reap(true);
        failed = opener.takeFailure(error);
    }
    // Anything this process itself buffered meanwhile is pushed into the file as well, so the
    // check for an empty file covers it.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(out);
    ::close(err);
    ::close(terminal);
    ASSERT_TRUE(started) << error;
    EXPECT_EQ(slurp(script_.string() + ".out"), "[" + url + "]\n") << "the opener ran";
    EXPECT_EQ(slurp(said), "") << "the opener's own words reached the terminal";
    EXPECT_TRUE(failed);
    EXPECT_NE(error.find("ended with status 3"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(UrlOpener, FileAddressesOfPathsAreEscapedAndOpenable) {
    struct Case {
        std::string path, url;
    };
    // Escaping works byte by byte: the two bytes of the accented letter become %C3%A9, and a
    // percent sign in a name becomes %25 so that it is not read as an escape. The last path has 8
    // characters, counting its NUL.
    const Case cases[] = {
        {"/usr/share/velantra/rules.html", "file:///usr/share/velantra/rules.html"},
        {"/home/a b/My Games/rules.html", "file:///home/a%20b/My%20Games/rules.html"},
        {"/srv/100%/-rules;1.html", "file:///srv/100%25/-rules%3B1.html"},
        {"/home/jos\xc3\xa9/rules.html", "file:///home/jos%C3%A9/rules.html"},
        {"/tmp/`id`$(x)\n", "file:///tmp/%60id%60%24%28x%29%0A"},
        {std::string("/tmp/a\0b", 8), "file:///tmp/a%00b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(fileUrl(c.path), c.url);
        std::string reason;
        // Raw line breaks, backquotes and NUL bytes are refused in an address, so this holds for
        // such paths only because they were escaped first.
        EXPECT_TRUE(openableUrl(fileUrl(c.path), reason)) << reason;
    }
    // A relative path is taken from the current folder.
    EXPECT_EQ(fileUrl("rules.html"), fileUrl((fs::current_path() / "rules.html").string()));
}

// xdg-open ends with a non-zero status when no browser can be found; the game learns of it when
// the opener has ended, once, and in one line.
TEST(UrlOpener, AnOpenerThatFailsIsReportedOnceWhenItHasEnded) {
    struct Case {
        const char* program;
        bool fails;
    };
    for (const Case c : {Case{"false", true}, Case{"true", false}}) {
        UrlOpener opener(c.program);
        std::string error;
        ASSERT_TRUE(opener.open("file:///tmp/rules.html", error)) << error;
        bool failed = false;
        // Polls every 10 ms for at most 500 rounds, about 5 seconds, so an opener that never ends
        // cannot hang the test.
        for (int i = 0; i < 500 && !failed && opener.running() > 0; ++i) {
            failed = opener.takeFailure(error);
            usleep(10000);
        }
        // The child may end between the last poll and the running() check, leaving its failure
        // untaken. The call is skipped if a failure was already taken, since a second one would
        // return false.
        failed = failed || opener.takeFailure(error);
        EXPECT_EQ(failed, c.fails) << c.program;
        if (c.fails) {
            EXPECT_NE(error.find("cannot open 'file:///tmp/rules.html': false ended with status 1"),
                      std::string::npos)
                << error;
            EXPECT_EQ(error.find('\n'), std::string::npos);
        }
        EXPECT_FALSE(opener.takeFailure(error)) << "said once";
    }
}

TEST(UrlOpener, AMissingOpenerIsOneLineAndNoChild) {
    UrlOpener opener("velantra-no-such-opener");
    std::string error;
    // Unlike a program that starts and then fails, a missing one is reported by open() itself,
    // with no later takeFailure() needed.
    EXPECT_FALSE(opener.open("https://velantra.example/rules", error));
    EXPECT_NE(error.find("cannot run velantra-no-such-opener"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(opener.running(), 0u);
}

}  // namespace
