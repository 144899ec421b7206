// The computer's turn decisions at every level, on near-knock hands with a
// discard pile of the size a deal reaches mid-game. The hand analysis runs
// once before the loop, as the table runs it before asking; the loop measures
// the decision alone, and reports the allocations each call makes.
//
// The discard lines go to a sink that drops them, so the figures hold the
// building of the lines but not the terminal.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "ai/cpu_player.h"
#include "bench/support/alloc_counter.h"
#include "cards/card.h"

namespace {

class Deck {
  public:
    Deck() {
        for (const char* suit : {"C", "D", "H", "S"}) {
            for (int rank = 1; rank <= 13; ++rank) {
                engine::RefPtr<Card> card = Card::createWithoutPicture();
                card->InitCardValues(rank, suit);
                cards_.push_back(card);
            }
        }
    }
    std::vector<Card*> list(const std::string& names) const {
        std::vector<Card*> out;
        std::istringstream words(names);
        for (std::string w; words >> w;)
            for (const auto& card : cards_)
                if (card->name == w) out.push_back(card.get());
        return out;
    }

  private:
    std::vector<engine::RefPtr<Card>> cards_;
};

// Eleven cards: two melds, a near-meld, deadwood 18 that a discard brings to 8.
const char* kEleven = "3C 3D 3H 6S 7S 8S 9S 1H 2C 5D 11D";
// Ten cards: the same melds and deadwood 12, one card from a knock.
const char* kTen = "3C 3D 3H 6S 7S 8S 9S 1H 5D 6D";
// Sixteen discards, bottom first; the top 4D fills the near-meld 3D-5D.
const char* kPile = "13H 12C 10H 4H 11C 2D 8H 12H 13D 7C 1S 10C 4S 9H 13S 4D";
const char* kTaken = "12S 5H";

struct Setup {
    explicit Setup(int level, const char* hand) : pile(deck.list(kPile)) {
        cpu.SetLogSink([](const std::string&) {});
        cpu.SetAILevel(level);
        for (Card* card : deck.list(hand))
            cpu.playerHand.pushBack(card);
        cpu.opponentTakenCards = deck.list(kTaken);
        cpu.FindBestPlay();
    }
    Deck deck;
    CpuPlayer cpu;
    std::vector<Card*> pile;
};

void ReportAllocations(benchmark::State& state, long before) {
    long calls = static_cast<long>(state.iterations());
    state.counters["allocs/call"] =
        calls ? static_cast<double>(AllocationsSoFar() - before) / calls : 0.0;
}

void BM_ThrowCard(benchmark::State& state, const char* hand) {
    Setup s(static_cast<int>(state.range(0)), hand);
    const int opponentPoints = 40;
    // Warm the reused buffers and let the play style settle, as after a turn.
    s.cpu.ThrowCard(s.pile, opponentPoints);
    long before = AllocationsSoFar();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cpu.ThrowCard(s.pile, opponentPoints));
    ReportAllocations(state, before);
    // The hands hold no triangle, so every iteration is the same turn.
    if (!s.cpu.triangleCards.empty()) state.SkipWithError("the hand grew the triangle list");
}

void BM_IsValidCard(benchmark::State& state, const char* hand) {
    Setup s(static_cast<int>(state.range(0)), hand);
    Card* top = s.pile.back();
    s.cpu.IsValidCard(top, s.pile);
    long before = AllocationsSoFar();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cpu.IsValidCard(top, s.pile));
    ReportAllocations(state, before);
}

// A long session: the top level's triangle list holds `range(0)` entries from
// earlier turns, and the score of every paired candidate (5D, 6D of the ten
// cards) looks through it.
void BM_ThrowCardLongSession(benchmark::State& state) {
    Setup s(4, kTen);
    std::vector<Card*> old = s.deck.list("5D 6D 7D");
    for (long i = 0; i < state.range(0); ++i)
        s.cpu.triangleCards.push_back({old[0], old[1], old[2]});
    s.cpu.ThrowCard(s.pile, 40);
    long before = AllocationsSoFar();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cpu.ThrowCard(s.pile, 40));
    ReportAllocations(state, before);
}

// The Master opponent's three questions on the same positions. Its worlds are
// drawn afresh at every call (it keeps nothing between calls), so each
// iteration is a whole decision.
struct MasterSetup : Setup {
    explicit MasterSetup(const char* hand) : Setup(4, hand) { cpu.SetMasterOpponent(true); }
};

void BM_MasterThrowCard(benchmark::State& state) {
    MasterSetup s(kEleven);
    s.cpu.ThrowCard(s.pile, 40);
    long before = AllocationsSoFar();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cpu.ThrowCard(s.pile, 40));
    ReportAllocations(state, before);
}

// The same discard by the weighed sum, the evaluation the learned one replaced.
void BM_MasterThrowCardWeighed(benchmark::State& state) {
    MasterSetup s(kEleven);
    s.cpu.masterAI.tuning.evaluation = MasterEvaluation::kWeighed;
    s.cpu.ThrowCard(s.pile, 40);
    long before = AllocationsSoFar();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cpu.ThrowCard(s.pile, 40));
    ReportAllocations(state, before);
}

void BM_MasterIsValidCard(benchmark::State& state) {
    MasterSetup s(kTen);
    Card* top = s.pile.back();
    long before = AllocationsSoFar();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cpu.IsValidCard(top, s.pile));
    ReportAllocations(state, before);
}

// Eleven cards that knock with 3 after throwing the king: the knock is weighed
// over the sampled human hands and their lay-offs.
void BM_MasterCanClose(benchmark::State& state) {
    MasterSetup s("3C 3D 3H 6S 7S 8S 9S 1H 2H 13D 2C");
    if (!s.cpu.CanClose()) state.SkipWithError("the hand cannot knock");
    long before = AllocationsSoFar();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.cpu.CpuCanClose(s.pile, 40));
    ReportAllocations(state, before);
}

}  // namespace

BENCHMARK(BM_MasterThrowCard);
BENCHMARK(BM_MasterThrowCardWeighed);
BENCHMARK(BM_MasterIsValidCard);
BENCHMARK(BM_MasterCanClose);
BENCHMARK_CAPTURE(BM_ThrowCard, eleven_cards, kEleven)->DenseRange(0, 4)->ArgName("level");
BENCHMARK_CAPTURE(BM_ThrowCard, ten_cards, kTen)->DenseRange(0, 4)->ArgName("level");
BENCHMARK_CAPTURE(BM_IsValidCard, ten_cards, kTen)->DenseRange(0, 4)->ArgName("level");
BENCHMARK_CAPTURE(BM_IsValidCard, eleven_cards, kEleven)->DenseRange(0, 4)->ArgName("level");
BENCHMARK(BM_ThrowCardLongSession)->Arg(0)->Arg(100)->Arg(10000)->ArgName("triangles");

BENCHMARK_MAIN();
