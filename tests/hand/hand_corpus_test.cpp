// The hand tool prints, for each recorded list of card names, exactly what it
// printed when the list was recorded: the description of a good hand, or the
// one line naming the problem of a bad one (stray bytes and newlines included).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/corpus_file.h"
#include "tools/hand_json.h"
#include "tools/json_line.h"

namespace {

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3u;
    }
    return h;
}

std::vector<std::string> SplitNames(const std::string& line) {
    std::vector<std::string> names;
    std::istringstream words(line);
    for (std::string w; std::getline(words, w, ' ');)
        names.push_back(corpus_file::Unescape(w));
    return names;
}

// What velantra-hand prints for `names`, with its exit status.
std::pair<std::string, int> RunTool(const hand_tool::CardSet& cards,
                                    const std::vector<std::string>& names) {
    std::vector<Card*> hand;
    std::string error;
    if (!hand_tool::ParseHand(cards, names, hand, error))
        return {"velantra-hand: " + json_line::Printable(error) + "\n", 2};
    return {hand_tool::DescribeHand(cards, hand) + "\n", 0};
}

TEST(HandTool, PrintsTheRecordedAnswersByteForByte) {
    // Names are written escaped, so the file's own spaces separate them.
    std::ifstream in(VELANTRA_HAND_CORPUS, std::ios::binary);
    const hand_tool::CardSet cards;
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# ", 0) == 0) continue;
        const std::size_t tab = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab + 1);
        ASSERT_NE(tab2, std::string::npos) << line;
        const std::string namesField = line.substr(0, tab);
        const std::vector<std::string> names =
            namesField.empty() ? std::vector<std::string>{} : SplitNames(namesField);
        const auto [printed, status] = RunTool(cards, names);
        EXPECT_EQ(status, std::stoi(line.substr(tab + 1, tab2 - tab - 1))) << namesField;
        std::ostringstream hash;
        hash << std::hex;
        hash.width(16);
        hash.fill('0');
        hash << Fnv1a(printed);
        EXPECT_EQ(hash.str(), line.substr(tab2 + 1)) << namesField << " printed " << printed;
        ++count;
    }
    EXPECT_GT(count, 400u) << "cannot read " << VELANTRA_HAND_CORPUS;
}

}  // namespace
