// The Master opponent: its bit-set deadwood search against the exact answer,
// lay-offs, a few decisions a strong player would make, and the blindness
// check over positions of real matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "ai/card_set.h"
#include "ai/cpu_player.h"
#include "cards/card.h"
#include "tests/ai/master_deck.h"
#include "tests/hand/exact_deadwood.h"
#include "tools/duel.h"

namespace {

using cardset::Bit;
using cardset::CardSet;

std::vector<exact::CardFact> FactsOf(CardSet cards) {
    static const char kSuits[] = {'C', 'D', 'H', 'S'};
    std::vector<exact::CardFact> facts;
    for (; cards; cards &= cards - 1) {
        const int bit = cardset::Lowest(cards);
        facts.push_back({cardset::RankOf(bit), kSuits[cardset::SuitOf(bit)]});
    }
    return facts;
}

CardSet RandomHand(std::mt19937& random, int size) {
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[static_cast<std::size_t>(i)] = i;
    std::shuffle(deck.begin(), deck.end(), random);
    CardSet hand = 0;
    for (int i = 0; i < size; ++i)
        hand |= Bit(deck[static_cast<std::size_t>(i)]);
    return hand;
}

// Bits from names such as "7H 8H 9H".
CardSet Cards(const std::string& names) {
    CardSet set = 0;
    std::istringstream words(names);
    for (std::string w; words >> w;) {
        const char suit = w.back();
        const int rank = std::stoi(w.substr(0, w.size() - 1));
        const int s = suit == 'C' ? 0 : suit == 'D' ? 1 : suit == 'H' ? 2 : 3;
        set |= Bit(s * 13 + rank - 1);
    }
    return set;
}

TEST(CardSet, DeadwoodEqualsTheExactSearchOnRandomHands) {
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        // Runs and sets come often only in hands dealt from a few suits or ranks.
        const int size = 10 + i % 2;
        const CardSet hand =
            RandomHand(random, size) & (i % 3 ? cardset::kFullDeck
                                              : Cards("1C 2C 3C 4C 5C 6C 7C 8C 9C 10C 1D 2D 3D 4D "
                                                      "5D 6D 7D 8D 9D 10D 1H 2H 3H 4H 5H 6H"));
        const auto facts = FactsOf(hand);
        ASSERT_EQ(cardset::Deadwood(hand), exact::LeastDeadwood(facts)) << std::hex << hand;
        if (facts.size() == 11) {
            ASSERT_EQ(cardset::DeadwoodAfterDiscard(hand, nullptr),
                      exact::LeastDeadwoodAfterLayDown(facts))
                << std::hex << hand;
        }
    }
}

TEST(CardSet, LayOffsGrowRunsCardByCardAndCompleteSets) {
    struct Case {
        const char* knocker;
        const char* defender;
        int deadwood;
    };
    const Case cases[] = {
        {"4S 5S 6S 7C 7D 7H", "8S 9S 7S 13D", 10},  // 7S to the set or the run, then 8S 9S
        {"4S 5S 6S", "3S 2S 13D 12C", 20},          // 3S then 2S below the run
        {"7C 7D 7H 7S", "8S 13D", 18},              // a set of four takes nothing
        {"1H 2H 3H", "4H 5H 6H 9C", 9},             // the defender's own meld stays its own
        {"9D 10D 11D", "8D 7D 12D 13D 1C", 1},
    };
    for (const Case& c : cases) {
        const cardset::Melds melds = cardset::ArrangementOf(Cards(c.knocker));
        EXPECT_EQ(cardset::DeadwoodAfterLayOffs(Cards(c.defender), melds), c.deadwood)
            << c.knocker << " / " << c.defender;
    }
}

TEST(CardSet, MeldsWithNeedsTwoPartners) {
    EXPECT_TRUE(cardset::MeldsWith(cardset::Lowest(Cards("7H")), Cards("7C 7S 2D")));
    EXPECT_TRUE(cardset::MeldsWith(cardset::Lowest(Cards("7H")), Cards("5H 6H")));
    EXPECT_TRUE(cardset::MeldsWith(cardset::Lowest(Cards("7H")), Cards("6H 8H")));
    EXPECT_TRUE(cardset::MeldsWith(cardset::Lowest(Cards("1H")), Cards("2H 3H")));
    EXPECT_FALSE(cardset::MeldsWith(cardset::Lowest(Cards("7H")), Cards("7C 6H 9H")));
    EXPECT_FALSE(cardset::MeldsWith(cardset::Lowest(Cards("1H")), Cards("13H 12H 2C")));
}

class MasterTable : public MasterDeck {
  protected:
    void Hold(const std::string& names) {
        cpu.ResetRound();
        for (Card* card : List(names))
            cpu.playerHand.pushBack(card);
        cpu.FindBestPlay();
    }
};

TEST_F(MasterTable, TakesTheCardThatMeldsAndThrowsTheLooseKing) {
    Hold("3C 3D 6S 7S 8S 9H 10H 1C 2D 13C");
    const ai::CardList pile = List("12D 5C 3H");
    EXPECT_TRUE(cpu.IsValidCard(pile.back(), pile));
    EXPECT_FALSE(cpu.IsValidCard(List("12H")[0], List("5C 12H")));
    Hold("3C 3D 3H 6S 7S 8S 9H 10H 1C 2D 13C");
    EXPECT_EQ(cpu.ThrowCard(List("12D 5C"), 0)->name, "13C");
}

TEST_F(MasterTable, NeverThrowsThePileCardItHasJustTaken) {
    // 13C was just taken (still on top of the pile copy): the discard is another card.
    Hold("3C 3D 3H 6S 7S 8S 4D 5D 1C 13C 13H");
    const Card* thrown = cpu.ThrowCard(List("2S 13C"), 0);
    ASSERT_NE(thrown, nullptr);
    EXPECT_NE(thrown->name, "13C");
}

TEST_F(MasterTable, GinAlwaysClosesAndTenCardsWaitForTheDraw) {
    Hold("3C 3D 3H 6S 7S 8S 9S 1H 2H 3S 13D");  // gin after throwing the king
    EXPECT_TRUE(cpu.CpuCanClose(List("12D"), 0));
    Hold("3C 3D 3H 6S 7S 8S 9S 1H 2H 4D");  // could knock with 10 cards: draws first
    EXPECT_TRUE(cpu.CanClose());
    EXPECT_FALSE(cpu.CpuCanClose(List("12D"), 0));
    Hold("3C 3D 3H 6S 7S 8S 9S 1H 12H 13D 13S");  // deadwood 11 after any throw
    EXPECT_FALSE(cpu.CpuCanClose(List("12D"), 0));
}

TEST_F(MasterTable, WithoutPlayoutsAHandThatMayKnockKnocks) {
    // Two runs and 2D after throwing 9C: one card from gin, the playouts play
    // on. (The weighed sum throws 9C; the learned evaluation keeps it for its
    // two cards to gin and throws 2D, and then knocks.)
    MasterTuning weighed;
    weighed.evaluation = MasterEvaluation::kWeighed;
    cpu.masterAI.tuning = weighed;
    Hold("4D 5D 6D 7D 8D 5S 6S 7S 8S 9C 2D");
    const ai::CardList pile = List("13D 1S 11D");
    ASSERT_TRUE(cpu.CanClose());
    EXPECT_FALSE(cpu.CpuCanClose(pile, 0));
    for (const auto field : {&MasterTuning::playoutWorlds, &MasterTuning::playoutCandidates}) {
        cpu.masterAI.tuning = weighed;
        cpu.masterAI.tuning.*field = 0;
        EXPECT_TRUE(cpu.CpuCanClose(pile, 0));
    }
    cpu.masterAI.tuning = MasterTuning{};
}

TEST_F(MasterTable, TheSameVisiblePositionGetsTheSameAnswerFromAFreshPlayer) {
    Hold("3C 3D 6S 7S 8S 9H 10H 1C 2D 13C 5H");
    const ai::CardList pile = List("12D 5C 4H 11S 2S");
    const std::string first = cpu.ThrowCard(pile, 40)->name;
    CpuPlayer fresh;
    fresh.SetLogSink([](const std::string&) {});
    fresh.SetMasterOpponent(true);
    for (Card* card : List("5H 13C 2D 1C 10H 9H 8S 7S 6S 3D 3C"))  // another display order
        fresh.playerHand.pushBack(card);
    fresh.FindBestPlay();
    EXPECT_EQ(fresh.ThrowCard(pile, 40)->name, first);
    EXPECT_EQ(cpu.ThrowCard(pile, 40)->name, first);
    fresh.ResetRound();
}

TEST_F(MasterTable, ACardBesideOneTheHumanKeptFromThePileIsSeenAsFeedingIt) {
    // The human kept 7H from the pile. With 7C and 7D in the pile and 8H in
    // the Master's hand, only 5H 6H can meld it, so the sampled hands that
    // meld around 7H hold them, and 8H (6H 7H 8H) feeds the human in nearly
    // all of them (a hand grown by greedy draws alone: about 4 in 5);
    // without 7H kept it feeds in fewer than half.
    Hold("3C 3D 3H 6S 7S 8S 8H 1C 2D 13C 12S");
    const ai::CardList pile = List("7C 12D 7D 4S 11S 2S");
    cpu.ThrowCard(pile, 0);
    const int eightOfHearts = cardset::Lowest(Cards("8H"));
    const float withoutEvidence = duel::MasterProbe::FeedRate(cpu.masterAI, eightOfHearts);
    cpu.opponentTakenCards = List("7H");
    cpu.ThrowCard(pile, 0);
    const float withTaken = duel::MasterProbe::FeedRate(cpu.masterAI, eightOfHearts);
    EXPECT_GT(withTaken, 0.9f);
    EXPECT_LT(withoutEvidence, 0.5f);
    cpu.opponentTakenCards.clear();
}

TEST_F(MasterTable, TurningItOffGivesTheLevelBack) {
    cpu.SetAILevel(2);
    cpu.SetMasterOpponent(false);
    EXPECT_EQ(cpu.aiLevel, 2);
    cpu.SetAILevel(7);  // still ignored
    EXPECT_EQ(cpu.aiLevel, 2);
}

// The history filter of velantra-duel (a measuring tool): its model of the
// top level's discard, and what a take or a pass tells it.
CardSet Cards(std::initializer_list<int> bits) {
    CardSet cards = 0;
    for (int bit : bits)
        cards |= Bit(bit);
    return cards;
}

// Bits: suit (clubs, diamonds, hearts, spades) x 13 + rank - 1.
constexpr int kTwoClubs = 1, kThreeClubs = 2, kFourClubs = 3, kEightClubs = 7;
constexpr int kNineDiamonds = 21, kJackDiamonds = 23, kSevenDiamonds = 19;
constexpr int kTwoHearts = 27, kFiveHearts = 30, kEightHearts = 33, kNineHearts = 34;
constexpr int kFiveSpades = 43, kNineSpades = 47, kKingSpades = 51, kKingDiamonds = 25;

TEST(HistoryFilter, ItsModelThrowsTheHighestLooseCardAndKeepsLivePairs) {
    duel::HandFilter filter;
    filter.particles = 10;
    filter.Start(Cards({kSevenDiamonds, kEightHearts}), kTwoHearts, 1);
    // Two melds, a live pair of fives, and the loose King, Jack and Eight.
    const CardSet hand =
        Cards({kTwoClubs, kThreeClubs, kFourClubs, kNineDiamonds, kNineHearts, kNineSpades,
               kFiveHearts, kFiveSpades, kKingSpades, kJackDiamonds, kEightClubs});
    const struct {
        int thrown;
        float likelihood;
    } cases[] = {
        {kKingSpades, 1.0f},             // the loose card of highest rank
        {kJackDiamonds, 0.5f},           // only the style that throws the highest value
        {kEightClubs, filter.mismatch},  // a higher loose card is there
        {kFiveHearts, filter.mismatch},  // a live pair is kept
        {kNineHearts, filter.mismatch},  // a melded card is never thrown
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(filter.ThrowLikelihood(hand, c.thrown), c.likelihood) << c.thrown;
}

TEST(HistoryFilter, ATakeRaisesAndAPassLowersTheFeedRateOfTheCardsAround) {
    const CardSet own = Cards({kKingDiamonds, kEightClubs, 0, 15, 36, 48, 24, 5, 42, 9});
    const auto filterFor = [&](int upcard, float mismatch) {
        duel::HandFilter filter;
        filter.particles = 4000;
        filter.mismatch = mismatch;
        filter.Start(own, upcard, 7);
        return filter;
    };
    // The up-card kept: the King of spades melds more, most likely with two
    // other Kings (a run needs the Queen and Jack of spades), so the King of
    // diamonds would meld far more often than beside a hand that just holds
    // the King of spades.
    duel::HandFilter took = filterFor(kKingSpades, 0.1f);
    duel::HandFilter blind = filterFor(kKingSpades, 1.0f);
    took.OtherTakes(kKingSpades);
    blind.OtherTakes(kKingSpades);
    EXPECT_GT(took.FeedRate(kKingDiamonds), blind.FeedRate(kKingDiamonds) + 0.1f);
    // The up-card passed on: few of the hands it would meld with are left.
    duel::HandFilter passed = filterFor(kEightHearts, 0.1f);
    const float before = passed.FeedRate(kEightHearts);
    passed.OtherPasses(kEightHearts);
    EXPECT_LT(passed.FeedRate(kEightHearts), 0.5f * before);
}

// The cards it cannot know, exchanged among themselves, change no answer; the
// same check with the other hand leaked into its memory does.
TEST(MasterBlindness, ExchangingTheHiddenCardsChangesNoAnswer) {
    const duel::BlindnessResult r = duel::CheckBlindness(400, 3);
    EXPECT_EQ(r.positions, 400);
    EXPECT_EQ(r.changed, 0);
    EXPECT_GT(r.withTaken, 20);
    for (int asked : r.asked)
        EXPECT_GT(asked, 20);
}

TEST(MasterBlindness, APlantedLeakIsCaught) {
    duel::plantLeak = true;
    const duel::BlindnessResult r = duel::CheckBlindness(400, 3);
    duel::plantLeak = false;
    EXPECT_EQ(r.positions, 400);
    EXPECT_GT(r.changed, 10);
}

}  // namespace
