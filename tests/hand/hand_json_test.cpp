// The pieces of the velantra-hand tool: reading card names, writing JSON and the
// description of a hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "hand/player.h"
#include "tests/hand/hand_fixture.h"
#include "tools/hand_json.h"

using hand_test::Names;

namespace {

TEST(HandTool, ReadsAHandOrNamesTheProblem) {
    struct Case {
        std::vector<std::string> names;
        const char* problem;  // empty when the hand is read
    };
    const Case cases[] = {
        {{"13S", "1C", "52J", "53J", "10D"}, ""},
        {{}, "no cards given"},
        {{"1C", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C", "11C", "12C"},
         "12 cards given"},
        {{"7H", "14C"}, "'14C' is not a card"},
        {{"0S"}, "'0S' is not a card"},
        {{"07H"}, "'07H' is not a card"},
        {{"7h"}, "'7h' is not a card"},
        {{"52S"}, "'52S' is not a card"},
        {{"54J"}, "'54J' is not a card"},
        {{"7"}, "'7' is not a card"},
        {{""}, "'' is not a card"},
        {{"7H", "8H", "7H"}, "7H is given twice"},
    };
    const hand_tool::CardSet cards;
    for (const Case& c : cases) {
        std::vector<Card*> hand;
        std::string error;
        const bool read = hand_tool::ParseHand(cards, c.names, hand, error);
        if (*c.problem == 0) {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(Names(hand), "13S 1C 52J 53J 10D");
        } else {
            EXPECT_FALSE(read) << c.problem;
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

TEST(HandTool, CardsInDeckOrder) {
    const hand_tool::CardSet cards;
    ASSERT_EQ(cards.DeckOrder().size(), 54u);
    EXPECT_EQ(cards.DeckOrder()[0]->name, "1C");
    EXPECT_EQ(cards.DeckOrder()[12]->name, "13C");
    EXPECT_EQ(cards.DeckOrder()[13]->name, "1D");
    EXPECT_EQ(cards.DeckOrder()[51]->name, "13S");
    EXPECT_EQ(cards.DeckOrder()[52]->name, "52J");
    EXPECT_EQ(cards.DeckOrder()[53]->name, "53J");
    EXPECT_EQ(cards.DeckOrder()[53]->value, 10);
}

// The description is written by nlohmann-json's compact form: members in the
// order added, nesting, and escapes as the tool has always printed them.
TEST(HandTool, CompactJsonNestsAndEscapes) {
    using Json = nlohmann::ordered_json;
    Json json = Json::object();
    json["a"] = Json::array({-3, true, nullptr, Json::array()});
    json["s"] = "q\"b\\n\nt\t\x01";
    json["o"] = Json::object();
    EXPECT_EQ(json.dump(), R"({"a":[-3,true,null,[]],"s":"q\"b\\n\nt\t\u0001","o":{}})");
}

TEST(HandTool, DescribesAHand) {
    const hand_tool::CardSet cards;
    std::vector<Card*> hand;
    std::string error;
    const std::vector<std::string> names = {"9C", "5H", "3H", "4H"};
    ASSERT_TRUE(hand_tool::ParseHand(cards, names, hand, error));
    // The run 3H 4H 5H (twice, then the pair 4H 5H); 9C is the deadwood. byMelds
    // brings 3H, 4H, 5H forward by exchanges and leaves 9C last.
    EXPECT_EQ(hand_tool::DescribeHand(cards, hand),
              R"({"hand":["9C","5H","3H","4H"],"sorted":["3H","4H","5H","9C"],)"
              R"("groups":[["3H","4H","5H"],["3H","4H","5H"],["4H","5H"]],)"
              R"("plays":[{"melds":[0],"meldedCards":3,"deadwoodCards":1,"deadwood":9},)"
              R"({"melds":[1],"meldedCards":3,"deadwoodCards":1,"deadwood":9}],)"
              R"("best":{"melds":[0],"meldedCards":3,"deadwoodCards":1,"deadwood":9},)"
              R"("deadwood":9,"knock":true,"gin":false,"bigGin":false,"canClose":true,)"
              R"("closingCard":"9C","deadwoodPositions":[3],"layoffs":["2H","6H"],)"
              R"("byRank":["3H","4H","5H","9C"],"bySuit":["9C","3H","4H","5H"],)"
              R"("byMelds":["3H","4H","5H","9C"]})");
}

}  // namespace
