// The deck: its order and pictures, the 48-exchange shuffle, Reset.
#include <gtest/gtest.h>

#include <random>

#include "cards/deck.h"
#include "tests/support/test_engine.h"

using testing_support::TestEngine;

namespace {

std::vector<std::string> names(const Deck& d) {
    std::vector<std::string> out;
    // The names are copied, so an order taken before a shuffle still holds once the cards have
    // moved.
    for (Card* c : d.cards)
        out.push_back(c->name);
    return out;
}

TEST(Deck, FiftyTwoCardsInSuitOrderAceToKingWithTheirPictures) {
    // The engine is declared ahead of the deck, here and in the tests below, so it is there while
    // the deck is built and is destroyed after it.
    TestEngine t;
    Deck deck;
    ASSERT_TRUE(deck.IsComplete());
    ASSERT_EQ(deck.numberOfCards, 52);
    // An assertion that stops the test, because the loop below indexes up to 51.
    ASSERT_EQ(deck.cards.size(), 52u);
    const char* suits[] = {"C", "D", "H", "S"};
    const char* lower[] = {"c", "d", "h", "s"};
    for (int i = 0; i < 52; ++i) {
        const Card* c = deck.cards[static_cast<std::size_t>(i)];
        // Index 19 gives rank 19 % 13 + 1 = 7 and suit 19 / 13 = 1: the name "7D", the picture
        // "D7.png" and the alternative "res/d7.png". Names put the rank first, pictures the suit.
        const int rank = i % 13 + 1;
        EXPECT_EQ(c->name, std::to_string(rank) + suits[i / 13]);
        EXPECT_EQ(c->frontTexture->path(),
                  std::string(suits[i / 13]) + std::to_string(rank) + ".png");
        EXPECT_EQ(c->alternativeFrontTexture->path(),
                  "res/" + std::string(lower[i / 13]) + std::to_string(rank) + ".png");
    }
    EXPECT_EQ(deck.nextCardIndex, 0);
}

TEST(Deck, JokersFollowWhenTheStoredSettingSaysSo) {
    TestEngine t;
    // Stored before the deck is constructed, since no later call here could add the jokers.
    t.engine().store().setBoolForKey("jokers", true);
    Deck deck;
    ASSERT_EQ(deck.numberOfCards, 54);
    ASSERT_EQ(deck.cards.size(), 54u);
    // A joker's rank equals its index, while its value is 10. Both share one front picture but
    // have an alternative picture each.
    for (int rank : {52, 53}) {
        const Card* j = deck.cards[static_cast<std::size_t>(rank)];
        EXPECT_EQ(j->name, std::to_string(rank) + "J");
        EXPECT_EQ(j->rank, rank);
        EXPECT_EQ(j->value, 10);
        EXPECT_EQ(j->frontTexture->path(), "JokerBlack.png");
        EXPECT_EQ(j->alternativeFrontTexture->path(), "res/j" + std::to_string(rank) + ".png");
    }
}

// The expected order of a 48-exchange shuffle from a seed, worked out apart from the deck.
std::vector<std::string> expectedShuffle(std::vector<std::string> order, uint32_t seed, int swaps) {
    // The standard fixes the numbers mt19937 gives for a seed but not how its distributions use
    // them, so the draw below n is written out here.
    std::mt19937 g(seed);
    const auto n = static_cast<uint64_t>(order.size());
    // Evenly below n: draws in the top part that 2^32 - 1 leaves over are drawn again.
    auto pick = [&g, n] {
        for (;;) {
            const uint64_t x = g();
            // For n = 52 the remainder of 2^32 - 1 is 47, so draws from 4294967248 up are
            // repeated. Those below it fall 82595524 times on each index. An empty order would
            // divide by zero.
            if (x < 0xFFFFFFFFull - 0xFFFFFFFFull % n) return static_cast<std::size_t>(x % n);
        }
    };
    // Position i is exchanged with one drawn from the whole order, itself included. With 52 cards
    // and 48 exchanges the last four positions move only when drawn.
    for (int i = 0; i < swaps; ++i)
        std::swap(order[static_cast<std::size_t>(i)], order[pick()]);
    return order;
}

TEST(Deck, ShuffleMakesExactlyFortyEightExchangesAndLeavesTheNextIndex) {
    TestEngine t;
    Deck deck;
    for (uint32_t seed : {7u, 20261222u}) {
        // Taken anew for each seed: the second round starts from the order the first one left.
        const auto before = names(deck);
        deck.SetSeedSource([seed] { return seed; });
        // Any value but 0 would do: it shows that Shuffle does not rewind the index.
        deck.nextCardIndex = 13;
        deck.Shuffle();
        EXPECT_EQ(names(deck), expectedShuffle(before, seed, 48)) << seed;
        // The same seed with four more exchanges must end elsewhere, or the check above could not
        // tell 48 from 52.
        EXPECT_NE(names(deck), expectedShuffle(before, seed, 52)) << seed;
        EXPECT_EQ(deck.nextCardIndex, 13);
    }
}

// A seed is a whole game on every platform: the desktop's standard library and
// the browser's must shuffle it alike, so the order is pinned here.
TEST(Deck, ASeedShufflesTheSameOrderWithEveryStandardLibrary) {
    TestEngine t;
    Deck deck;
    deck.SetSeedSource([] { return 7u; });
    deck.Shuffle();
    const std::vector<std::string> all = names(deck);
    ASSERT_EQ(all.size(), 52u);
    const std::vector<std::string> top(all.begin(), all.begin() + 10);
    // Literal names, so this check does not lean on expectedShuffle, which could change together
    // with the deck.
    EXPECT_EQ(top, (std::vector<std::string>{"7D", "13C", "5D", "5C", "5H", "6H", "4C", "6C", "12D",
                                             "10C"}));
}

TEST(Deck, SameSeedSameDealDifferentSeedsDiffer) {
    TestEngine t;
    Deck a, b;
    a.SetSeedSource([] { return 99u; });
    b.SetSeedSource([] { return 99u; });
    a.Shuffle();
    b.Shuffle();
    EXPECT_EQ(names(a), names(b));
    // Both decks hold the same order here and differ only in their seed source, so a difference
    // after Reset has to come from the new seed.
    b.SetSeedSource([] { return 100u; });
    b.Reset();
    a.Reset();
    EXPECT_NE(names(a), names(b));
}

TEST(Deck, ResetShowsEveryBackAndDealsFromTheTop) {
    TestEngine t;
    Deck deck;
    auto& cache = t.engine().textures();
    deck.GetCardBackTexture(cache.addImage("CoverBlue.png"), cache.addImage("res/coverblue.png"));
    // Five cards are dealt, turned face up and made inactive, so that Reset has an index, pictures
    // and flags to put back.
    for (int i = 0; i < 5; ++i) {
        Card* c = deck.GetCard();
        c->SetFrontCardTexture();
        c->SetActive(false);
    }
    // Switched before Reset, so the backs expected below are the alternative ones.
    deck.SetAlternativeCards(true);
    deck.Reset();
    EXPECT_EQ(deck.nextCardIndex, 0);
    for (Card* c : deck.cards) {
        EXPECT_TRUE(c->isActive);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->getTexture(), c->alternativeBackTexture) << c->name;
        EXPECT_FLOAT_EQ(c->getScale(), 0.95f);
    }
    // Read after Reset, which may put another card first.
    Card* top = deck.cards[0];
    EXPECT_EQ(deck.GetCard(), top);
    EXPECT_EQ(deck.nextCardIndex, 1);
}

TEST(Deck, DesignSwitchTurnsBacksAndFacesToTheirAlternatives) {
    TestEngine t;
    Deck deck;
    auto& cache = t.engine().textures();
    deck.GetCardBackTexture(cache.addImage("CoverBlue.png"), cache.addImage("res/coverblue.png"));
    // One card face up and the rest left on their backs, so the switch is checked on both sides.
    deck.cards[3]->SetFrontCardTexture();
    deck.SetAlternativeCards(true);
    EXPECT_EQ(deck.cards[3]->getTexture(), deck.cards[3]->alternativeFrontTexture);
    EXPECT_EQ(deck.cards[4]->getTexture(), deck.cards[4]->alternativeBackTexture);
    deck.ResetCardsPosition({200, 305});
    for (Card* c : deck.cards)
        EXPECT_EQ(c->getPosition(), engine::Vec2(200, 305));
}

TEST(Deck, GetCardPastTheEndGivesNothing) {
    TestEngine t;
    Deck deck;
    for (int i = 0; i < 52; ++i)
        ASSERT_NE(deck.GetCard(), nullptr);
    EXPECT_EQ(deck.GetCard(), nullptr);
}

// A copy of the asset folder without one picture, or with a folder in its place: the deck says
// which and where, in one line.
TEST(Deck, MissingPictureIsReportedInOneLineAndNothingCrashes) {
    namespace fs = std::filesystem;
    struct Case {
        const char* missing;
        bool folderInItsPlace;
    };
    // A front and an alternative picture are tried for each kind of fault: no file at all, and a
    // folder under the file's name.
    for (const Case c : {Case{"D7.png", false}, Case{"res/s13.png", false}, Case{"H2.png", true},
                         Case{"res/c1.png", true}}) {
        const char* missing = c.missing;
        SCOPED_TRACE(missing);
        const std::string folder = testing_support::makeTempFolder("assets");
        // The iterator gives a folder before its contents, so each folder exists by the time links
        // are made inside it.
        for (const auto& entry : fs::recursive_directory_iterator(VELANTRA_TEST_ASSET_DIR)) {
            const fs::path rel = fs::relative(entry.path(), VELANTRA_TEST_ASSET_DIR);
            if (rel == missing) {
                if (c.folderInItsPlace) fs::create_directories(folder / rel);
                continue;
            }
            if (entry.is_directory())
                fs::create_directories(folder / rel);
            else
                fs::create_symlink(entry.path(), folder / rel);
        }
        {
            // The inner block ends the deck and the engine before their asset folder is removed.
            TestEngine t(folder);
            Deck deck;
            EXPECT_FALSE(deck.IsComplete());
            // Stops the test unless there is exactly one line, because the first is read next.
            ASSERT_EQ(t.backend().logLines().size(), 1u);
            const std::string& line = t.backend().logLines()[0];
            EXPECT_NE(line.find(missing), std::string::npos) << line;
            EXPECT_NE(line.find(folder), std::string::npos) << line;
            // An incomplete deck must still survive a Reset.
            deck.Reset();
        }
        fs::remove_all(folder);
    }
}

}  // namespace
