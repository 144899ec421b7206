// What a defender can lay off onto the closer's melds.
#include <gtest/gtest.h>

#include "hand/player.h"
#include "tests/hand/hand_fixture.h"

using hand_test::CardBox;
using hand_test::Deal;

namespace {

TEST(LayOff, CardsThatExtendTheClosersMelds) {
    struct Case {
        const char* closer;
        const char* card;
        bool fits;
    };
    const Case cases[] = {
        // Melds 4S 5S 6S and 7C 7D 7H.
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "7S", true},  // the set, and the run too
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "3S", true},  // below the run
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "8S", false},
        {"7C 7D 7H 4S 5S 6S 1D 9H 12C 2H", "4H", false},
        // The run JH QH KH: below it, but nothing above the king, no wrap-around.
        {"11H 12H 13H 2C 5D 8S", "10H", true},
        {"11H 12H 13H 2C 5D 8S", "1H", false},
        {"11H 12H 13H 2C 5D 8S", "9H", false},
        {"11H 12H 13H 2C 5D 8S", "12C", false},  // a rank of the run never fits it
        // A set of four takes nothing.
        {"8C 8D 8H 8S 1C 3D", "7C", false},
        {"8C 8D 8H 8S 1C 3D", "9C", false},
        // The joker meld is a run of its card: its neighbours in its suit.
        {"5H 52J 53J 1C 2D", "4H", true},
        {"5H 52J 53J 1C 2D", "6H", true},
        {"5H 52J 53J 1C 2D", "5C", false},
        // No melds, no lay-offs.
        {"1C 5D 9H", "2C", false},
    };
    CardBox box;
    for (const Case& c : cases) {
        Player closer;
        Deal(closer, box.Hand(c.closer));
        EXPECT_EQ(closer.CardCanCombineWithClosePlay(box[c.card]), c.fits)
            << c.closer << " + " << c.card;
    }
}

TEST(LayOff, ACardFitsOnceItsNeighbourIsLaidOff) {
    CardBox box;
    Player closer;
    Deal(closer, box.Hand("4S 5S 6S 1D 9H 12C"));
    EXPECT_FALSE(closer.CardCanCombineWithClosePlay(box["8S"]));
    ASSERT_TRUE(closer.CardCanCombineWithClosePlay(box["7S"]));
    closer.playerHand.pushBack(box["7S"]);
    closer.FindBestPlay();
    EXPECT_TRUE(closer.CardCanCombineWithClosePlay(box["8S"]));
}

TEST(LayOff, DeadwoodPositionsInTheWorkingCopy) {
    struct Case {
        const char* hand;
        std::vector<int32_t> positions;
    };
    const Case cases[] = {
        // Seven of ten melded: 1D 2H 12C stay, at positions 0, 1 and 9.
        {"7C 7D 7H 4S 5S 6S 1D 12C 2H 7S", {0, 1, 9}},
        {"1C 2C 3C 5D 5H 5S 9H 10H 11H 12H", {}},
        {"1C 5D 9H", {0, 1, 2}},
    };
    CardBox box;
    for (const Case& c : cases) {
        Player player;
        Deal(player, box.Hand(c.hand));
        EXPECT_EQ(player.GetListIndexOfDeadwoodCards(), c.positions) << c.hand;
    }
}

}  // namespace
