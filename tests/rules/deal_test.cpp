#include "rules/deal.h"

#include "rules/twister.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using rules::CardId;
using rules::Deal;
using rules::Move;
using rules::MoveKind;
using rules::Phase;

CardId C(const char* name) {
    return rules::IdOfName(name);
}

// A deck whose first ten cards are the person's, the next ten the computer's,
// then the up-card; the rest of the deck follows in id order as the stock.
rules::DeckOrder Stacked(std::initializer_list<const char*> human,
                         std::initializer_list<const char*> computer, const char* up) {
    rules::DeckOrder order;
    std::vector<CardId> front;
    for (const char* n : human)
        front.push_back(C(n));
    for (const char* n : computer)
        front.push_back(C(n));
    front.push_back(C(up));
    std::size_t i = 0;
    for (CardId c : front)
        order.cards[i++] = c;
    for (CardId c = 0; c < rules::kRealCards; ++c)
        if (std::find(front.begin(), front.end(), c) == front.end()) order.cards[i++] = c;
    EXPECT_EQ(i, 52u);
    return order;
}

void Play(Deal& d, Move m) {
    std::string why;
    ASSERT_TRUE(d.Apply(m, &why)) << rules::MoveName(m) << ": " << why;
}

const auto kMeldedHuman = {"1C", "2C", "3C", "4D", "5D", "6D", "7H", "8H", "9H", "5S"};
const auto kComputer = {"10C", "11C", "12C", "1D", "1H", "1S", "10H", "11H", "2H", "3S"};

TEST(Deal, TheDealAndTheUpCardOffer) {
    Deal d;
    d.Start(Stacked(kMeldedHuman, kComputer, "13S"), rules::kHuman);
    EXPECT_EQ(d.phase(), Phase::kUpCardOffer);
    EXPECT_EQ(d.hand(0).size(), 10u);
    EXPECT_EQ(d.hand(1).size(), 10u);
    EXPECT_EQ(d.stock().size(), 31u);
    EXPECT_EQ(d.PileTop(), C("13S"));
    std::vector<Move> moves;
    d.LegalMoves(moves);
    EXPECT_EQ(moves, (std::vector<Move>{{MoveKind::kTakePile}, {MoveKind::kPass}}));
}

TEST(Deal, BothPassTheUpCardAndTheStarterDrawsFirst) {
    // The person started: it draws first and may not take the passed-on up-card.
    Deal d;
    d.Start(Stacked(kMeldedHuman, kComputer, "13S"), rules::kHuman);
    Play(d, {MoveKind::kPass});
    EXPECT_EQ(d.turn(), rules::kComputer);
    EXPECT_EQ(d.phase(), Phase::kUpCardOffer);
    Play(d, {MoveKind::kPass});
    EXPECT_EQ(d.phase(), Phase::kDraw);
    EXPECT_EQ(d.turn(), rules::kHuman);
    std::string why;
    EXPECT_FALSE(d.Apply({MoveKind::kTakePile}, &why));
    EXPECT_NE(why.find("passed on"), std::string::npos);
    // The computer started: it draws first, and may still take the up-card.
    d.Start(Stacked(kMeldedHuman, kComputer, "13S"), rules::kComputer);
    Play(d, {MoveKind::kPass});
    EXPECT_EQ(d.turn(), rules::kHuman);
    EXPECT_EQ(d.phase(), Phase::kUpCardOffer);
    Play(d, {MoveKind::kPass});
    EXPECT_EQ(d.turn(), rules::kComputer);
    EXPECT_EQ(d.phase(), Phase::kDraw);
    EXPECT_TRUE(d.IsLegal({MoveKind::kTakePile}));
}

// The computer passed, the person took the up-card: the pile's one card later
// is a discard, not the passed-on up-card, and the person may take it.
TEST(Deal, OnlyThePassedOnUpCardIsBarredFromTheFirstDraw) {
    Deal d;
    d.Start(Stacked(kMeldedHuman, kComputer, "13S"), rules::kComputer);
    Play(d, {MoveKind::kPass});
    Play(d, {MoveKind::kTakePile});  // the person takes the up-card
    Play(d, {MoveKind::kDiscard, C("13S")});
    Play(d, {MoveKind::kEndTurn});
    Play(d, {MoveKind::kTakePile});  // the computer takes it back
    Play(d, {MoveKind::kDiscard, C("3S")});
    Play(d, {MoveKind::kEndTurn});
    ASSERT_EQ(d.pile(), std::vector<CardId>{C("3S")});
    EXPECT_TRUE(d.humanDecidedUpCard());
    EXPECT_TRUE(d.computerPassedUpCard());
    EXPECT_TRUE(d.MayTakePile());
}

TEST(Deal, AnIllegalMoveIsRefusedAndChangesNothing) {
    Deal d;
    d.Start(Stacked(kMeldedHuman, kComputer, "13S"), rules::kHuman);
    const std::string before = d.Serialise();
    const Move illegal[] = {{MoveKind::kDrawStock},       {MoveKind::kDiscard, C("5S")},
                            {MoveKind::kEndTurn},         {MoveKind::kClose},
                            {MoveKind::kLayOff, C("5S")}, {MoveKind::kEndLayOffs}};
    for (const Move& m : illegal) {
        std::string why;
        EXPECT_FALSE(d.Apply(m, &why)) << rules::MoveName(m);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(d.Serialise(), before);
    }
    Play(d, {MoveKind::kTakePile});
    std::string why;
    EXPECT_FALSE(d.Apply({MoveKind::kDiscard, C("10C")}, &why)) << "the computer's card";
    EXPECT_EQ(why, "that card is not in the hand");
}

TEST(Deal, AKnockTheLayOffsAndTheUndercut) {
    Deal d;
    d.Start(Stacked(kMeldedHuman, kComputer, "13S"), rules::kHuman);
    Play(d, {MoveKind::kPass});
    Play(d, {MoveKind::kPass});
    ASSERT_TRUE(d.MayClose());
    Play(d, {MoveKind::kClose});  // ten cards, 5 of deadwood: the up-card is turned down
    EXPECT_EQ(d.closeType(), rules::CloseType::kKnock);
    EXPECT_EQ(d.closingCard(), C("13S"));
    EXPECT_TRUE(d.closingCardOnPile());
    EXPECT_EQ(d.phase(), Phase::kLayOff);
    EXPECT_EQ(d.turn(), rules::kComputer);
    EXPECT_FALSE(d.MayLayOff(C("2S")));
    EXPECT_FALSE(d.MayLayOff(C("11H"))) << "fits only once the 10 is laid off";
    Play(d, {MoveKind::kLayOff, C("10H")});
    Play(d, {MoveKind::kLayOff, C("11H")});
    EXPECT_EQ(d.DeadwoodOf(rules::kHuman), 5) << "the closer's count stays as it closed";
    EXPECT_EQ(d.DeadwoodOf(rules::kComputer), 5);
    Play(d, {MoveKind::kEndLayOffs});
    EXPECT_EQ(d.phase(), Phase::kScored);
    EXPECT_TRUE(d.score().undercut);
    EXPECT_EQ(d.scorer(), rules::kComputer);
    EXPECT_EQ(d.score().points, 10);
    EXPECT_EQ(d.match().points[rules::kComputer], 10);
    EXPECT_EQ(d.match().dealsWon[rules::kComputer], 1);
}

TEST(Deal, GinWithElevenCardsLaysTheLooseCardDown) {
    Deal d;
    d.Start(
        Stacked({"1C", "2C", "3C", "4D", "5D", "6D", "7S", "8S", "9S", "13H"}, kComputer, "10S"),
        rules::kHuman);
    Play(d, {MoveKind::kTakePile});
    EXPECT_EQ(d.CloseTypeOf(rules::kHuman), rules::CloseType::kGin);
    Play(d, {MoveKind::kClose});
    EXPECT_EQ(d.closingCard(), C("13H"));
    EXPECT_FALSE(d.closingCardOnPile());
    EXPECT_EQ(d.hand(0).size(), 10u);
    EXPECT_EQ(d.phase(), Phase::kScored);
    // 20 for gin and the computer's 10H 11H 2H 3S loose: 10 + 10 + 2 + 3.
    EXPECT_EQ(d.score().points, 20 + 25);
    EXPECT_EQ(d.scorer(), rules::kHuman);
}

// Both sides draw and throw the drawn card: the stock runs down to two.
TEST(Deal, TheDealIsDrawnAtTwoStockCardsOrTwentyPileTurns) {
    Deal d;
    d.Start(Stacked(kComputer, kMeldedHuman, "13S"), rules::kHuman);
    Play(d, {MoveKind::kPass});
    Play(d, {MoveKind::kPass});
    int turns = 0;
    while (d.phase() != Phase::kDrawn) {
        ASSERT_LT(++turns, 100);
        Play(d, {MoveKind::kDrawStock});
        Play(d, {MoveKind::kDiscard, d.hand(d.turn()).back()});
        Play(d, {MoveKind::kEndTurn});
    }
    EXPECT_EQ(d.stock().size(), 2u);
    EXPECT_EQ(turns, 29);
    // The computer takes the up-card, and from then on both only trade the pile's top.
    d.Start(Stacked(kComputer, kMeldedHuman, "13S"), rules::kComputer);
    Play(d, {MoveKind::kTakePile});
    for (turns = 0; d.phase() != Phase::kDrawn; ++turns) {
        ASSERT_LT(turns, 100);
        if (d.phase() == Phase::kDraw) Play(d, {MoveKind::kTakePile});
        Play(d, {MoveKind::kDiscard, d.hand(d.turn()).back()});
        Play(d, {MoveKind::kEndTurn});
    }
    EXPECT_EQ(turns, rules::kPileTurnsForDraw);
    EXPECT_EQ(d.stock().size(), 31u);
}

// Random playthroughs: every move the deal offers is legal, the stored form
// reads back to the same deal at every step, and every deal ends.
TEST(Deal, RandomPlaythroughsKeepEveryCardAndReadBack) {
    std::mt19937 random(2024);
    std::vector<Move> moves;
    int scored = 0, drawn = 0;
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        Deal d;
        d.Start(rules::ShuffledDeck(seed, seed % 3 == 0), static_cast<int>(seed % 2));
        for (int step = 0; !d.Over(); ++step) {
            ASSERT_LT(step, 2000) << "deal " << seed << " never ends";
            d.LegalMoves(moves);
            ASSERT_FALSE(moves.empty());
            for (const Move& m : moves)
                ASSERT_TRUE(d.IsLegal(m)) << rules::MoveName(m);
            // Mostly a plain player (throw the card closing would lay down,
            // close when it may), sometimes any legal move.
            Move m = moves[random() % moves.size()];
            const rules::CardId loose = d.analysis(d.turn()).CloseCard();
            if (random() % 4 != 0) {
                if (d.MayClose() && d.phase() != Phase::kAfterDiscard)
                    m = {MoveKind::kClose};
                else if (d.phase() == Phase::kDiscard && loose != rules::kNoCard)
                    m = {MoveKind::kDiscard, loose};
            }
            Play(d, m);
            const std::string record = d.Serialise();
            Deal back;
            std::string why;
            ASSERT_TRUE(back.Deserialise(record, &why)) << why << "\n" << record;
            ASSERT_EQ(back.Serialise(), record);
            std::size_t cards =
                d.hand(0).size() + d.hand(1).size() + d.stock().size() + d.pile().size();
            if (d.closer() >= 0 && !d.closingCardOnPile() && d.closingCard() != rules::kNoCard)
                ++cards;
            ASSERT_EQ(cards, 52u);
        }
        (d.phase() == Phase::kScored ? scored : drawn) += 1;
        if (d.phase() == Phase::kScored) {
            EXPECT_EQ(d.match().points[d.scorer()], d.score().points);
        }
    }
    EXPECT_GT(scored, 75);
    EXPECT_GT(drawn, 3);
}

TEST(Deal, ADamagedRecordIsRefusedAndTheDealKept) {
    Deal d;
    d.Start(rules::ShuffledDeck(7, false), rules::kHuman);
    Play(d, {MoveKind::kPass});
    const std::string good = d.Serialise();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::string hand = good.substr(good.find(",H=") + 3, 10);
    const std::string bad[] = {
        "",
        "deal2" + good.substr(5),
        good + ",Z=",
        good + ",q=1",
        replaced(",H=" + hand, ",H=" + hand.substr(0, 9) + hand[0]),  // a card twice
        replaced(",H=" + hand, ",H=" + hand.substr(0, 9)),            // a card lost
        replaced(",p=", ",p=9"),
        replaced(",t=", ",t=x"),
        good + ",p=1",
    };
    Deal kept;
    kept.Start(rules::ShuffledDeck(3, false), rules::kComputer);
    const std::string before = kept.Serialise();
    for (const std::string& record : bad) {
        std::string why;
        EXPECT_FALSE(kept.Deserialise(record, &why)) << record;
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(kept.Serialise(), before);
    }
    // A record cut short is refused, or reads as the same deal (it lost only
    // an empty list).
    for (std::size_t n = 0; n < good.size(); ++n) {
        Deal cut;
        if (cut.Deserialise(good.substr(0, n))) {
            EXPECT_EQ(cut.Serialise(), good) << n;
        }
    }
}

TEST(Deal, TheShuffleIsTheGames) {
    // 48 exchanges from a Mersenne Twister: the same order on every platform.
    const rules::DeckOrder a = rules::ShuffledDeck(42, false);
    const rules::DeckOrder b = rules::ShuffledDeck(42, false);
    EXPECT_EQ(a.cards, b.cards);
    EXPECT_NE(a.cards, rules::ShuffledDeck(43, false).cards);
    std::vector<CardId> sorted(a.cards.begin(), a.cards.begin() + 52);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
}

TEST(Deal, TheTwisterGivesTheStandardEnginesWords) {
    // Past the 227 words made one at a time as well: a shuffle that draws again
    // that often must still deal the game's order.
    for (std::uint32_t seed : {0u, 1u, 42u, 5489u, 0x80000000u, 0xffffffffu}) {
        rules::TwisterWords words(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 700; ++i)
            ASSERT_EQ(words(), static_cast<std::uint32_t>(standard()))
                << "seed " << seed << " word " << i;
    }
}

TEST(Deal, TheShuffleDealsWhatTheStandardEngineDeals) {
    // The shuffle as the game has always made it, on std::mt19937.
    const auto reference = [](std::vector<CardId> cards, std::uint32_t seed) {
        std::mt19937 generator(seed);
        const auto size = static_cast<std::uint32_t>(cards.size());
        for (std::uint32_t i = 0; i < 48 && i < size; ++i) {
            const std::uint32_t limit = UINT32_MAX - UINT32_MAX % size;
            std::uint32_t x = 0;
            do {
                x = static_cast<std::uint32_t>(generator());
            } while (x >= limit);
            std::swap(cards[i], cards[x % size]);
        }
        return cards;
    };
    for (std::size_t size : {std::size_t{3}, std::size_t{52}, std::size_t{54}})
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            std::vector<CardId> cards(size);
            for (std::size_t i = 0; i < size; ++i)
                cards[i] = static_cast<CardId>(i);
            const std::vector<CardId> expected = reference(cards, seed * 2654435761u);
            rules::Shuffle(cards, seed * 2654435761u);
            ASSERT_EQ(cards, expected) << size << " cards, seed " << seed;
        }
}

}  // namespace
