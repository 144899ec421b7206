// The key-value store: defaults, round trip, damaged files, atomic flush.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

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
        Damaged{"number too large", "velantra-store 1\ni percentAI 99999999999\n", 1, true, true}));

TEST(Store, UnreadableFileReadsAsDefaultsAndSaysSo) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    TestEngine t;
    writeFile(t.storePath(), "velantra-store 1\ni percentAI 3\n");
    chmod(t.storePath().c_str(), 0);
    EXPECT_EQ(t.engine().store().getIntegerForKey("percentAI", 1), 1);
    EXPECT_EQ(t.backend().logLines().size(), 1u);
}

TEST(Store, ParseAndSerializeRoundTrip) {
    Store::Entries in{{"a", {'b', 1}}, {"b", {'i', -2147483647 - 1}}, {"c", {'i', 2147483647}}};
    Store::Entries out;
    EXPECT_EQ(Store::parse(Store::serialize(in), out), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out["b"].value, -2147483647 - 1);
    EXPECT_EQ(out["c"].value, 2147483647);
}

TEST(Store, KeysOfSeveralWordsRoundTripAndEdgeSpacesAreRefused) {
    Store::Entries in{{"Master opponent", {'b', 1}}, {"a b c", {'i', -5}}};
    Store::Entries out;
    EXPECT_EQ(Store::parse(Store::serialize(in), out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out["Master opponent"].value, 1);
    EXPECT_EQ(out["a b c"].value, -5);
    Store::Entries bad;
    EXPECT_EQ(Store::parse("velantra-store 1\nb  lead 1\nb trail  1\nb 1\n", bad), 3);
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

// A writer killed at random moments never leaves a mix of old and new content.
TEST(FileStore, AKillDuringAFlushLeavesTheOldOrTheNewContent) {
    const std::string folder = testing_support::makeTempFolder("atomic");
    FileStore store("settings", folder);
    const std::string a = "velantra-store 1\n" + std::string(200000, 'a') + "\n";
    const std::string b = "velantra-store 1\n" + std::string(300000, 'b') + "\n";
    std::string error;
    ASSERT_TRUE(store.write(a, error)) << error;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string e;
            for (int i = 0;; ++i)
                store.write(i % 2 ? a : b, e);
        }
        usleep(static_cast<useconds_t>(2000 + round * 1500));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string bytes;
        ASSERT_TRUE(store.read(bytes, error));
        EXPECT_TRUE(bytes == a || bytes == b) << "round " << round << ": " << bytes.size();
    }
    std::filesystem::remove_all(folder);
}

TEST(FileStore, FolderFollowsXdgDataHomeElseHome) {
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(FileStore::defaultFolder(), "/tmp/xdg-test/velantra");
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(FileStore::defaultFolder(), "/home/someone/.local/share/velantra");
}

}  // namespace
