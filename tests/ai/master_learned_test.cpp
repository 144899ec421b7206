// The Master's learned evaluation: its terms restate the hand-weighed sum
// when the weights do, it stays blind, and its training is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "ai/cpu_player.h"
#include "cards/card.h"
#include "tests/ai/master_deck.h"
#include "tools/duel.h"
#include "tools/master_train.h"

namespace {

// The weighed sum as learned weights: the look-ahead's expected deadwood,
// a quarter of the kept deadwood and the feeding costs, with the stock, the
// human's tempo and the scores weighing nothing.
MasterTuning Weighed() {
    MasterTuning tuning;
    tuning.evaluation = MasterEvaluation::kWeighed;
    return tuning;
}

MasterTuning WeighedAsLearned() {
    MasterTuning tuning;
    tuning.evaluation = MasterEvaluation::kLearned;
    tuning.learnedWeights.fill(0.0f);
    const auto at = [&](int term) -> float& {
        return tuning
            .learnedWeights[static_cast<std::size_t>(term * master_weights::kPositionTerms)];
    };
    at(1) = -10.0f;  // expected deadwood / 10
    at(2) = -10.0f * tuning.keptDeadwoodWeight;
    at(3) = -tuning.feedPenalty;
    at(4) = -tuning.feedKnockCost;
    return tuning;
}

class LearnedTable : public MasterDeck {
  protected:
    std::string Throw(const MasterTuning& tuning, const std::string& hand, const std::string& pile,
                      const std::string& taken) {
        cpu.ResetRound();
        for (Card* card : List(hand))
            cpu.playerHand.pushBack(card);
        cpu.FindBestPlay();
        cpu.opponentTakenCards = List(taken);
        cpu.masterAI.tuning = tuning;
        const Card* thrown = cpu.ThrowCard(List(pile), 30);
        cpu.opponentTakenCards.clear();
        return thrown ? thrown->name : "none";
    }
};

TEST_F(LearnedTable, WeightsThatRestateTheWeighedSumThrowWhatItThrows) {
    const struct {
        const char* hand;
        const char* pile;
        const char* taken;
    } cases[] = {
        {"3C 3D 3H 6S 7S 8S 9H 10H 1C 2D 13C", "12D 5C", ""},
        {"3C 3D 3H 6S 7S 8S 8H 1C 2D 13C 12S", "7C 12D 7D 4S 11S 2S", "7H"},
        {"3C 3D 6S 7S 8S 9H 10H 1C 2D 13C 5H", "12D 5C 4H 11S 2S", ""},
        {"2C 4C 6D 8D 10H 12H 1S 3S 5S 7S 9C", "13C 11D", "9D"},
        {"5C 5D 9S 10S 4H 6H 8C 11C 12D 13H 2S", "1D 3H 7C", "12C"},
    };
    const MasterTuning learned = WeighedAsLearned();
    for (const auto& c : cases) {
        const std::string weighed = Throw(Weighed(), c.hand, c.pile, c.taken);
        EXPECT_NE(weighed, "none");
        EXPECT_EQ(Throw(learned, c.hand, c.pile, c.taken), weighed) << c.hand;
    }
    // And dealt positions: eleven cards, four in the pile, one of them taken.
    std::mt19937 random(11);
    for (int k = 0; k < 20; ++k) {
        std::vector<std::string> deck;
        for (const auto& card : deck_)
            deck.push_back(card->name);
        std::shuffle(deck.begin(), deck.end(), random);
        std::string hand, pile;
        for (int i = 0; i < 11; ++i)
            hand += deck[static_cast<std::size_t>(i)] + " ";
        for (int i = 11; i < 15; ++i)
            pile += deck[static_cast<std::size_t>(i)] + " ";
        const std::string weighed = Throw(Weighed(), hand, pile, deck[15]);
        EXPECT_EQ(Throw(learned, hand, pile, deck[15]), weighed) << hand;
    }
}

// The default, the learned evaluation, is checked by MasterBlindness
// (master_ai_test.cpp); the weighed sum, kept for measuring, here.
TEST(MasterWeighed, ExchangingTheHiddenCardsChangesNoAnswerAndALeakIsCaught) {
    const MasterTuning tuning = Weighed();
    const duel::BlindnessResult blind = duel::CheckBlindness(150, 5, tuning);
    EXPECT_EQ(blind.positions, 150);
    EXPECT_EQ(blind.changed, 0);
    for (int asked : blind.asked)
        EXPECT_GT(asked, 10);
    duel::plantLeak = true;
    const duel::BlindnessResult leak = duel::CheckBlindness(150, 5, tuning);
    duel::plantLeak = false;
    EXPECT_GT(leak.changed, 10);
}

// A small fit: one match against the plain strategy, a round of the weighed
// evaluation and one of its fit, with few worlds.
duel::TrainSettings SmallFit(int jobs) {
    duel::TrainSettings s;
    s.matches = 2;
    s.rounds = 2;
    s.seed = 7;
    s.jobs = jobs;
    s.tuning.worlds = 8;
    s.tuning.playoutWorlds = 8;
    s.against = {{duel::Kind::Simple, 0}};
    return s;
}

TEST(MasterTraining, ASmallFitFromAFixedSeedGivesTheSameNumbersOnAnyThreads) {
    const duel::TrainResult one = duel::TrainMaster(SmallFit(1), nullptr);
    const duel::TrainResult three = duel::TrainMaster(SmallFit(3), nullptr);
    EXPECT_EQ(one.records, three.records);
    for (std::size_t i = 0; i < one.weights.size(); ++i)
        EXPECT_EQ(one.weights[i], three.weights[i]) << i;
    EXPECT_GT(one.records, 50);
    EXPECT_LT(one.residual, one.baseline);
    ASSERT_EQ(one.won.size(), 2u);
    // The numbers this fit made when it was written: a change to the Master,
    // the harness or the fit shows here.
    EXPECT_EQ(one.records, 169);
    EXPECT_FLOAT_EQ(one.weights[0], -5.30886889f);
    EXPECT_FLOAT_EQ(one.weights[5], -34.374157f);
    EXPECT_FLOAT_EQ(one.weights[16], -19.9936752f);
    EXPECT_FLOAT_EQ(one.weights[34], 20.7654324f);
}

}  // namespace
