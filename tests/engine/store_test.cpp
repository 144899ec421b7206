// The key-value store: defaults, round trip, damaged files, atomic flush.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>

#include "engine/backend/common/file_store.h"
#include "engine/store.h"
#include "tests/support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Temporary files of the store left in `folder`.
int tempFilesIn(const std::string& folder) {
    int n = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++n;
    return n;
}

constexpr int kCannotDrop = 77;

// Runs `body` in a child process and returns its exit status. As root the child first becomes
// "nobody" and takes over `folder`, because root ignores the file modes the case relies on.
int runUnprivileged(const std::string& folder, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            std::error_code ec;
            lchown(folder.c_str(), nobody, nobody);
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
                lchown(entry.path().c_str(), nobody, nobody);
            if (setgid(nobody) != 0 || setuid(nobody) != 0 || geteuid() == 0) _exit(kCannotDrop);
        }
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Files written while it lives may not grow past `bytes`: a write beyond fails as on a full disk.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

TEST(Store, MissingKeysReadAsTheirDefaults) {
    TestEngine t;
    Store& s = t.engine().store();
    EXPECT_TRUE(s.getBoolForKey("sound", true));
    EXPECT_FALSE(s.getBoolForKey("jokers", false));
    EXPECT_EQ(s.getIntegerForKey("percentAI", 1), 1);
    EXPECT_TRUE(t.backend().logLines().empty());  // a first start is not an error
}

TEST(Store, FlushedValuesSurviveARestartInAPrivateFile) {
    std::string dataHome;
    {
        TestEngine t;
        Store& s = t.engine().store();
        s.setBoolForKey("sound", false);
        s.setIntegerForKey("totalWinMatchesPlayer", 123456);
        s.setIntegerForKey("negative", -7);
        ASSERT_TRUE(s.flush());
        struct stat st {};
        ASSERT_EQ(stat(t.storePath().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // A second engine on the same folder reads what the first stored.
        Store again(t.backend());
        EXPECT_FALSE(again.getBoolForKey("sound", true));
        EXPECT_EQ(again.getIntegerForKey("totalWinMatchesPlayer", 0), 123456);
        EXPECT_EQ(again.getIntegerForKey("negative", 0), -7);
    }
}

TEST(Store, UnflushedWritesAreNotOnDisk) {
    TestEngine t;
    t.engine().store().setIntegerForKey("percentAI", 4);
    Store other(t.backend());
    EXPECT_EQ(other.getIntegerForKey("percentAI", 1), 1);
}

struct Damaged {
    const char* what;
    std::string bytes;
    int percentAI;  // what survives
    bool sound;
    bool diagnostic;
};

// Test listings name a case by what it damages, not by its raw bytes.
void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.what;
}

class DamagedFile : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedFile, ReadsAsDefaultsOrKeepsTheGoodLinesWithOneDiagnostic) {
    const Damaged& d = GetParam();
    TestEngine t;
    writeFile(t.storePath(), d.bytes);
    Store& s = t.engine().store();
    EXPECT_EQ(s.getIntegerForKey("percentAI", 1), d.percentAI) << d.what;
    EXPECT_EQ(s.getBoolForKey("sound", true), d.sound) << d.what;
    EXPECT_EQ(t.backend().logLines().size(), d.diagnostic ? 1u : 0u) << d.what;
    // Asking again does not repeat the diagnostic.
    s.getIntegerForKey("percentAI", 1);
    EXPECT_EQ(t.backend().logLines().size(), d.diagnostic ? 1u : 0u) << d.what;
    // The next flush stores the values that survived and the new one, in a healthy file.
    s.setIntegerForKey("totalWinMatchesPlayer", 5);
    ASSERT_TRUE(s.flush()) << d.what;
    Store again(t.backend());
    EXPECT_EQ(again.getIntegerForKey("percentAI", 1), d.percentAI) << d.what;
    EXPECT_EQ(again.getBoolForKey("sound", true), d.sound) << d.what;
    EXPECT_EQ(again.getIntegerForKey("totalWinMatchesPlayer", 0), 5) << d.what;
    EXPECT_EQ(t.backend().logLines().size(), d.diagnostic ? 1u : 0u) << d.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(
        Damaged{"healthy", "velantra-store 1\ni percentAI 3\nb sound 0\n", 3, false, false},
        Damaged{"empty", "", 1, true, false},
        Damaged{"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\xff garbage", 20), 1, true, true},
        Damaged{"truncated in a value", "velantra-store 1\nb sound 0\ni percentAI 3", 1, false,
                true},
        Damaged{"one bad line among good", "velantra-store 1\ni percentAI 2\nzz\nb sound 0\n", 2,
                false, true},
        Damaged{"bool out of range", "velantra-store 1\nb sound 7\ni percentAI 4\n", 4, true, true},
        Damaged{"number too large", "velantra-store 1\ni percentAI 99999999999\n", 1, true, true},
        Damaged{"Windows line ends", "velantra-store 1\r\ni percentAI 3\r\nb sound 0\r\n", 3, false,
                false},
        Damaged{"blanks round the fields",
                "velantra-store 1 \n  i  percentAI\t 3  \nb sound 0 \n\n", 3, false, false},
        Damaged{"Windows line ends cut short", "velantra-store 1\r\nb sound 0\r\ni percentAI 3\r",
                1, false, true},
        Damaged{"a fourth field", "velantra-store 1\ni percentAI 3 4\nb sound 0\n", 1, false,
                true}));

TEST(Store, UnreadableFileReadsAsDefaultsAndSaysSo) {
    // Root reads every file, so the case runs as "nobody" there.
    TestEngine t;
    writeFile(t.storePath(), "velantra-store 1\ni percentAI 3\n");
    const int status = runUnprivileged(t.dataHome(), [&] {
        chmod(t.storePath().c_str(), 0);
        if (t.engine().store().getIntegerForKey("percentAI", 1) != 1) return 1;
        if (t.backend().logLines().size() != 1u) return 2;
        // What the file holds is not written over while it cannot be read...
        t.engine().store().setBoolForKey("sound", false);
        if (t.engine().store().flush()) return 3;
        if (t.backend().logLines().size() != 1u) return 4;
        chmod(t.storePath().c_str(), 0600);
        if (readFile(t.storePath()) != "velantra-store 1\ni percentAI 3\n") return 5;
        // ...and once it can be read, the next flush keeps its values with the new ones.
        if (!t.engine().store().flush()) return 6;
        Store again(t.backend());
        if (again.getIntegerForKey("percentAI", 1) != 3 || again.getBoolForKey("sound", true))
            return 7;
        return 0;
    });
    if (status == kCannotDrop) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(status, 0);
}

TEST(Store, AFolderInPlaceOfTheFileIsLeftAloneWithOneLineAndTheNextGoodFlushStoresAll) {
    TestEngine t;
    std::filesystem::create_directories(t.storePath() + "/inside");
    Store& s = t.engine().store();
    EXPECT_EQ(s.getIntegerForKey("percentAI", 1), 1);
    ASSERT_EQ(t.backend().logLines().size(), 1u);
    EXPECT_NE(t.backend().logLines()[0].find(t.storePath()), std::string::npos);
    s.setIntegerForKey("percentAI", 4);
    std::string told;
    int times = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.flush());
        times += s.takeSaveFailure(told) ? 1 : 0;
    }
    EXPECT_EQ(times, 1);
    EXPECT_EQ(told, "Your progress cannot be saved: the stored settings cannot be read");
    EXPECT_EQ(t.backend().logLines().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(t.storePath() + "/inside"));
    EXPECT_EQ(tempFilesIn(t.storePath() + "/.."), 0);
    std::filesystem::remove_all(t.storePath());
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(Store(t.backend()).getIntegerForKey("percentAI", 1), 4);
}

// What stands at a path, enough to tell whether anything changed it: its kind, its size, and
// where a link points.
std::string whatIsAt(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "nothing";
    std::string what = std::to_string(st.st_mode & S_IFMT) + " " + std::to_string(st.st_size);
    if (S_ISLNK(st.st_mode)) what += " -> " + std::filesystem::read_symlink(path).string();
    return what;
}

// Whatever is put at the settings' name that is not a settings file (a named pipe would block
// the open until some writer came, a link to a device never ends) is refused on sight with one
// line naming it: the game starts with the defaults and never writes over it.
TEST(Store, WhatIsNotASettingsFileIsRefusedWithOneLineAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        const char* said;
    };
    const Case cases[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "a named pipe"},
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }, "a device"},
        {"a link to /dev/urandom",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/urandom", p.c_str()), 0); },
         "a device"},
        {"a file over the size limit",
         [](const std::string& p) {
             writeFile(p, "velantra-store 1\ni percentAI 3\n");
             ASSERT_EQ(truncate(p.c_str(), (4L << 20) + 1), 0);
         },
         "larger than a settings file can be"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p); },
         "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEngine t;
        std::filesystem::create_directories(t.dataHome() + "/velantra");
        c.make(t.storePath());
        const std::string before = whatIsAt(t.storePath());
        Store& s = t.engine().store();
        EXPECT_EQ(s.getIntegerForKey("percentAI", 1), 1);
        ASSERT_EQ(t.backend().logLines().size(), 1u);
        const std::string& line = t.backend().logLines()[0];
        EXPECT_NE(line.find("'" + t.storePath() + "'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        s.setIntegerForKey("percentAI", 4);
        EXPECT_FALSE(s.flush());
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(s.getIntegerForKey("percentAI", 1), 4);
        EXPECT_EQ(t.backend().logLines().size(), 1u);
        EXPECT_EQ(whatIsAt(t.storePath()), before);
        EXPECT_EQ(tempFilesIn(t.dataHome() + "/velantra"), 0);
    }
}

TEST(Store, AReadOnlyFolderRefusesTheFlushWithOneLineAndKeepsTheFile) {
    TestEngine t;
    const std::string old = "velantra-store 1\ni percentAI 3\n";
    writeFile(t.storePath(), old);
    const std::string folder = t.dataHome() + "/velantra";
    const int status = runUnprivileged(t.dataHome(), [&] {
        Store& s = t.engine().store();
        s.setIntegerForKey("totalPointsPlayer", 40);
        chmod(folder.c_str(), 0500);
        const bool refused = !s.flush() && !s.flush();
        chmod(folder.c_str(), 0700);
        if (!refused) return 1;
        if (t.backend().logLines().size() != 1u) return 2;
        if (readFile(t.storePath()) != old) return 3;
        if (!s.flush()) return 4;
        Store again(t.backend());
        if (again.getIntegerForKey("percentAI", 1) != 3) return 5;
        if (again.getIntegerForKey("totalPointsPlayer", 0) != 40) return 6;
        return 0;
    });
    if (status == kCannotDrop) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(status, 0);
}

// A file made read-only is still read, and a flush replaces it whole (the folder is writable),
// private again.
TEST(Store, AReadOnlyFileIsReadAndReplacedWhole) {
    TestEngine t;
    writeFile(t.storePath(), "velantra-store 1\ni percentAI 3\n");
    chmod(t.storePath().c_str(), 0400);
    Store& s = t.engine().store();
    EXPECT_EQ(s.getIntegerForKey("percentAI", 1), 3);
    s.setBoolForKey("sound", false);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readFile(t.storePath()), "velantra-store 1\ni percentAI 3\nb sound 0\n");
    struct stat st {};
    ASSERT_EQ(stat(t.storePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(t.backend().logLines().empty());
}

// A full disk, made by a file size limit: the write fails part-way, the old file stays whole.
TEST(Store, AFullDiskAtAFlushKeepsTheOldFileAndTheNextGoodFlushStoresAll) {
    TestEngine t;
    const std::string old = "velantra-store 1\ni percentAI 3\n";
    writeFile(t.storePath(), old);
    Store& s = t.engine().store();
    for (int i = 0; i < 40; ++i)
        s.setIntegerForKey("key" + std::to_string(i), i);
    {
        FileSizeLimit limit(64);
        EXPECT_FALSE(s.flush());
        EXPECT_FALSE(s.flush());
    }
    std::string told;
    EXPECT_TRUE(s.takeSaveFailure(told));
    EXPECT_EQ(told, "Your progress cannot be saved: the settings file cannot be written");
    EXPECT_EQ(t.backend().logLines().size(), 1u);
    EXPECT_EQ(readFile(t.storePath()), old);
    EXPECT_EQ(tempFilesIn(t.dataHome() + "/velantra"), 0);
    ASSERT_TRUE(s.flush());
    Store again(t.backend());
    EXPECT_EQ(again.getIntegerForKey("percentAI", 1), 3);
    EXPECT_EQ(again.getIntegerForKey("key39", 0), 39);
}

// A store whose writes fail (a full disk, a browser's storage at its quota): every flush tries
// again and leaves what was stored; the player is told once in each run of failed flushes, and
// a run a good flush ends before it was told is not told at all.
TEST(Store, AStoreThatCannotBeWrittenTellsThePlayerOnceARunAndKeepsWhatWasStored) {
    TestEngine t;
    Store& s = t.engine().store();
    s.setIntegerForKey("percentAI", 3);
    ASSERT_TRUE(s.flush());
    const std::string old = readFile(t.storePath());
    std::string line;
    EXPECT_FALSE(s.takeSaveFailure(line));
    t.backend().setStoreFull(true);
    s.setIntegerForKey("totalPointsPlayer", 40);
    const long writes = t.backend().storeWrites();
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.saveFailing());
    ASSERT_TRUE(s.takeSaveFailure(line));
    EXPECT_EQ(line, "Your progress cannot be saved: the settings file cannot be written");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(s.flush());
        EXPECT_FALSE(s.takeSaveFailure(line)) << "told again at flush " << i + 2;
    }
    EXPECT_EQ(t.backend().storeWrites() - writes, 4) << "every flush tries again";
    EXPECT_EQ(readFile(t.storePath()), old);
    EXPECT_EQ(t.backend().logLines().size(), 1u);

    t.backend().setStoreFull(false);
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.saveFailing());
    EXPECT_FALSE(s.takeSaveFailure(line));
    Store again(t.backend());
    EXPECT_EQ(again.getIntegerForKey("percentAI", 1), 3);
    EXPECT_EQ(again.getIntegerForKey("totalPointsPlayer", 0), 40);

    t.backend().setStoreFull(true);
    s.setIntegerForKey("totalPointsPlayer", 41);
    EXPECT_FALSE(s.flush());
    t.backend().setStoreFull(false);
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.takeSaveFailure(line)) << "a run ended before it was told";
    t.backend().setStoreFull(true);
    s.setIntegerForKey("totalPointsPlayer", 42);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.takeSaveFailure(line)) << "a new run is told again";
    EXPECT_EQ(Store(t.backend()).getIntegerForKey("totalPointsPlayer", 0), 41);
}

// The stored text is kept up to date line by line: after any mix of new keys
// (before, between and after the ones held), values of another width and
// values of another type, texts among them (by key or through a kept place),
// a flush writes exactly what a fresh write of all the entries would.
TEST(Store, ValuesAndKeysWrittenInPlaceGiveTheTextOfAFreshWrite) {
    TestEngine t;
    Store& s = t.engine().store();
    Store::Entries model;
    std::map<std::string, Store::KeyPlace> places;
    std::mt19937 random(7);
    const char* const words[] = {"a", "deal", "dealPile", "zeta", "m n"};
    const int32_t values[] = {-1, 0, 1, 7, 42, 113, 4000, -2147483647 - 1, 2147483647};
    const char* const texts[] = {"x", "deal1,p=3", "deal1,p=4,H=ABCDEFGHIJ;table1,s=4", "-12"};
    for (int round = 0; round < 80; ++round) {
        for (int i = 0; i < 1 + round % 7; ++i) {
            const std::string key = words[random() % 5] + std::to_string(random() % 14);
            if (random() % 4 == 0) {
                const bool on = random() % 2 == 1;
                s.setBoolForKey(key, on);
                model[key] = {'b', on ? 1 : 0};
            } else {
                const int32_t value = values[random() % 9];
                s.setIntegerForKey(key, value);
                model[key] = {'i', value};
            }
        }
        for (int i = 0; i < round % 3; ++i) {
            const std::string key = words[random() % 5] + std::to_string(random() % 14);
            const char* text = texts[random() % 4];
            if (random() % 2 == 0)
                ASSERT_TRUE(s.setStringForKey(key, text));
            else
                ASSERT_TRUE(s.setStringForKey(key, text, places[key]));
            model[key] = {'s', 0};
            model[key].text = text;
        }
        ASSERT_TRUE(s.flush());
        ASSERT_EQ(readFile(t.storePath()), Store::serialize(model)) << "after round " << round;
    }
    Store again(t.backend());
    for (const auto& [key, e] : model) {
        if (e.type == 's')
            EXPECT_EQ(again.getStringForKey(key, "none"), e.text) << key;
        else
            EXPECT_EQ(again.getIntegerForKey(key, -5), e.value) << key;
    }
}

// A key's place, kept by a caller that writes the same keys at every move,
// writes like the key itself, and is found again in another store.
TEST(Store, AKeyPlaceWritesItsKeyAndIsFoundAgainInAnotherStore) {
    TestEngine t;
    Store& s = t.engine().store();
    Store::KeyPlace place;
    s.setIntegerForKey("dealPile3", 113, place);
    s.setIntegerForKey("dealPile3", 2147483647, place);  // another width
    s.setIntegerForKey("dealPile0", 7);                  // a line before it
    s.setIntegerForKey("dealPile3", 5, place);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readFile(t.storePath()), "velantra-store 1\ni dealPile0 7\ni dealPile3 5\n");
    Store other(t.backend());
    other.setIntegerForKey("dealPile3", 9, place);  // a place of the first store
    EXPECT_EQ(other.getIntegerForKey("dealPile3", 0), 9);
    EXPECT_EQ(s.getIntegerForKey("dealPile3", 0), 5);
    Store::KeyPlace refused;
    s.setIntegerForKey(" pile", 1, refused);  // a key that could not be read back
    s.setIntegerForKey(" pile", 2, refused);
    EXPECT_EQ(s.getIntegerForKey(" pile", -1), -1);
}

// A text value (the stored deal's one record) lives beside the numbers: it is
// written in place as it changes length, read back after a restart, and a
// text that could not be read back as one field is not stored.
TEST(Store, ATextValueIsWrittenInPlaceAndReadBack) {
    TestEngine t;
    Store& s = t.engine().store();
    s.setIntegerForKey("a", 1);
    EXPECT_TRUE(s.setStringForKey("deal", "deal1,p=3"));
    s.setIntegerForKey("z", 2);
    EXPECT_TRUE(s.setStringForKey("deal", "deal1,p=4,H=ABCDEFGHIJ"));
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readFile(t.storePath()),
              "velantra-store 1\ni a 1\ns deal deal1,p=4,H=ABCDEFGHIJ\ni z 2\n");
    EXPECT_TRUE(s.setStringForKey("deal", "x"));
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readFile(t.storePath()), "velantra-store 1\ni a 1\ns deal x\ni z 2\n");
    for (const char* bad : {"", "two words", "tab\tbed", "line\nend", "\x7f"})
        EXPECT_FALSE(s.setStringForKey("deal", bad)) << bad;
    Store again(t.backend());
    EXPECT_EQ(again.getStringForKey("deal", "none"), "x");
    // A number is not a text, nor a text a number.
    EXPECT_EQ(again.getStringForKey("a", "none"), "none");
    EXPECT_EQ(again.getIntegerForKey("deal", -7), -7);
}

// Every byte at every place of a text as long as the deal's record's words
// and their tail: only '!' to '~' may be stored.
TEST(Store, OnlyPrintableTextsWithoutBlanksMayBeStored) {
    for (std::size_t length : {1u, 7u, 8u, 9u, 16u, 23u}) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string text(length, 'k');
                text[at] = static_cast<char>(byte);
                EXPECT_EQ(Store::IsStorableText(text), byte >= '!' && byte <= '~')
                    << length << " bytes, " << byte << " at " << at;
            }
        }
    }
    EXPECT_FALSE(Store::IsStorableText(""));
}

TEST(Store, ParseAndSerializeRoundTrip) {
    Store::Entries in{{"a", {'b', 1}}, {"b", {'i', -2147483647 - 1}}, {"c", {'i', 2147483647}}};
    Store::Entries out;
    EXPECT_EQ(Store::parse(Store::serialize(in), out), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out["b"].value, -2147483647 - 1);
    EXPECT_EQ(out["c"].value, 2147483647);
}

TEST(Store, KeysOfSeveralWordsRoundTrip) {
    Store::Entries in{{"Master opponent", {'b', 1}}, {"a b c", {'i', -5}}};
    Store::Entries out;
    EXPECT_EQ(Store::parse(Store::serialize(in), out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out["Master opponent"].value, 1);
    EXPECT_EQ(out["a b c"].value, -5);
    // Blanks between the words of a hand-edited line read as one space.
    Store::Entries edited;
    EXPECT_EQ(Store::parse("velantra-store 1\nb  Master \t opponent  1\r\n", edited), 0);
    EXPECT_EQ(edited["Master opponent"].value, 1);
    // A word that starts like a number is no part of a key: the line is damaged.
    Store::Entries bad;
    EXPECT_EQ(Store::parse("velantra-store 1\nb 1\ni percentAI 3 4\nb Master 2nd 1\n", bad), 3);
    EXPECT_TRUE(bad.empty());
    TestEngine t;
    Store& s = t.engine().store();
    s.setBoolForKey(" edge", true);  // refused: it could not be read back
    s.setBoolForKey("Master opponent", true);
    ASSERT_TRUE(s.flush());
    Store again(t.backend());
    EXPECT_TRUE(again.getBoolForKey("Master opponent", false));
    EXPECT_FALSE(again.getBoolForKey(" edge", false));
}

// Two large contents that a mix of could not be taken for either.
struct TwoContents {
    std::string a = "velantra-store 1\n" + std::string(200000, 'a') + "\n";
    std::string b = "velantra-store 1\n" + std::string(300000, 'b') + "\n";
    bool either(const std::string& bytes) const { return bytes == a || bytes == b; }
};

// A child writing `a` and `b` in turn, for ever.
pid_t startWriter(const FileStore& store, const TwoContents& c, int first) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::string e;
        for (int i = first;; ++i)
            store.write(i % 2 ? c.a : c.b, e);
    }
    return child;
}

void stop(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Writers killed at random moments, alone or while another writes, never leave a mix of old
// and new content, nor an empty file; the next write clears what they left behind.
TEST(FileStore, AKillDuringAFlushLeavesTheOldOrTheNewContent) {
    const std::string folder = testing_support::makeTempFolder("atomic");
    FileStore store("settings", folder);
    const TwoContents c;
    std::string error;
    ASSERT_TRUE(store.write(c.a, error)) << error;
    std::mt19937 random(20261224);
    for (int round = 0; round < 60; ++round) {
        const pid_t one = startWriter(store, c, round);
        const pid_t two = round % 2 ? startWriter(store, c, round + 1) : -1;
        ASSERT_GE(one, 0);
        usleep(static_cast<useconds_t>(500 + random() % 4000));
        stop(one);
        if (two > 0) stop(two);
        std::string bytes;
        ASSERT_TRUE(store.read(bytes, error));
        ASSERT_TRUE(c.either(bytes)) << "round " << round << ": " << bytes.size() << " bytes";
    }
    ASSERT_TRUE(store.write(c.b, error)) << error;
    EXPECT_EQ(tempFilesIn(folder), 0);
    std::filesystem::remove_all(folder);
}

// Two copies of the game flushing at once: every read sees one whole file; the last writer wins.
TEST(FileStore, TwoWritersAtOnceNeverShowAReaderAMix) {
    const std::string folder = testing_support::makeTempFolder("writers");
    FileStore store("settings", folder);
    const TwoContents c;
    std::string error;
    ASSERT_TRUE(store.write(c.a, error)) << error;
    const pid_t one = startWriter(store, c, 0);
    const pid_t two = startWriter(store, c, 1);
    ASSERT_GE(one, 0);
    ASSERT_GE(two, 0);
    int mixed = 0, reads = 0;
    for (; reads < 1500; ++reads) {
        std::string bytes;
        if (!store.read(bytes, error) || !c.either(bytes)) ++mixed;
    }
    stop(one);
    stop(two);
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    std::filesystem::remove_all(folder);
}

// A link planted where the temporary file used to be is never followed: its target is untouched.
TEST(FileStore, ALinkAtTheOldTemporaryNameIsNotFollowed) {
    const std::string folder = testing_support::makeTempFolder("link");
    const std::string victim = folder + "/victim";
    writeFile(victim, "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), (folder + "/settings.tmp").c_str()), 0);
    FileStore store("settings", folder);
    std::string error;
    ASSERT_TRUE(store.write("velantra-store 1\ni percentAI 2\n", error)) << error;
    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_EQ(readFile(folder + "/settings"), "velantra-store 1\ni percentAI 2\n");
    struct stat st {};
    ASSERT_EQ(lstat((folder + "/settings").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::filesystem::remove_all(folder);
}

TEST(FileStore, FolderFollowsXdgDataHomeElseHome) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(FileStore::defaultFolder(), "/tmp/xdg-test/velantra");
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(FileStore::defaultFolder(), "/home/someone/.local/share/velantra");
}

// HOME and XDG_DATA_HOME as a case sets them (nullptr: unset), put back as they were after it.
class ScopedHomes {
  public:
    ScopedHomes(const char* xdg, const char* home) {
        for (auto& [name, value, had] : saved_) {
            const char* now = std::getenv(name);
            had = now != nullptr;
            if (had) value = now;
        }
        set("XDG_DATA_HOME", xdg);
        set("HOME", home);
    }
    ~ScopedHomes() {
        for (auto& [name, value, had] : saved_)
            set(name, had ? value.c_str() : nullptr);
    }
    ScopedHomes(const ScopedHomes&) = delete;
    ScopedHomes& operator=(const ScopedHomes&) = delete;

  private:
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    struct Saved {
        const char* name;
        std::string value;
        bool had = false;
    };
    Saved saved_[2] = {{"XDG_DATA_HOME", "", false}, {"HOME", "", false}};
};

// The settings never land under whatever folder the game was started from: an empty or
// relative XDG_DATA_HOME or HOME counts as unset, and without either the password database
// names the home.
TEST(FileStore, TheFolderIsNeverRelativeToWhereTheGameWasStarted) {
    const passwd* user = getpwuid(getuid());
    const std::string fromDatabase = user && user->pw_dir[0] == '/'
                                         ? std::string(user->pw_dir) + "/.local/share/velantra"
                                         : std::string();
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    const Case cases[] = {
        {"/data", "/home/a", "/data/velantra"},
        {"/data", nullptr, "/data/velantra"},
        {nullptr, "/home/a", "/home/a/.local/share/velantra"},
        {"", "/home/a", "/home/a/.local/share/velantra"},
        {"data", "/home/a", "/home/a/.local/share/velantra"},
        {"./data", "/home/a", "/home/a/.local/share/velantra"},
        {nullptr, nullptr, fromDatabase},
        {"", "", fromDatabase},
        {nullptr, "home", fromDatabase},
        {"data", "./home", fromDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        const ScopedHomes homes(c.xdg, c.home);
        EXPECT_EQ(FileStore::defaultFolder(), c.folder);
    }
}

// A user the password database does not know, started without HOME or XDG_DATA_HOME: the
// settings live in memory for the run, said in one line, and nothing is written anywhere.
TEST(FileStore, WithNoHomeAnywhereTheSettingsAreKeptInMemoryWithOneLine) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can become a user the system does not know";
    uid_t stranger = 40000;
    while (getpwuid(stranger))
        ++stranger;
    const std::string folder = testing_support::makeTempFolder("nohome");
    ASSERT_EQ(chown(folder.c_str(), stranger, stranger), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(stranger) != 0 || setuid(stranger) != 0 || chdir(folder.c_str()) != 0)
            _exit(kCannotDrop);
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        HeadlessBackend::Options options;
        options.memoryStore = false;
        options.echoLog = false;
        HeadlessBackend backend(options);
        if (backend.logLines().size() != 1u ||
            backend.logLines()[0].find("kept for this run only") == std::string::npos)
            _exit(1);
        Store s(backend);
        if (s.getIntegerForKey("percentAI", 1) != 1) _exit(2);
        s.setIntegerForKey("percentAI", 4);
        if (!s.flush() || !s.flush()) _exit(3);
        if (Store(backend).getIntegerForKey("percentAI", 1) != 4) _exit(4);
        if (backend.logLines().size() != 1u) _exit(5);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const bool empty = std::filesystem::is_empty(folder);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    if (WEXITSTATUS(status) == kCannotDrop) GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(empty) << "something was written where the game was started";
}

}  // namespace
