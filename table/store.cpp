// Settings and statistics: the options, the unfinished match and the matches
// won, read from and written to the key-value store.
#include <algorithm>
#include <limits>
#include <utility>

#include "engine/engine.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

using table_nodes::store;

float HelloWorld::MoveDurationForSpeed(int speed) const {
    return static_cast<float>(speed) * -10 / 100 + 1.5f;
}

void HelloWorld::LoadOptions() {
    engine::Store& s = store();
    sortByRank = s.getBoolForKey("sortByRank", true);
    sortBySuit = s.getBoolForKey("sortBySuit", false);
    sortByMelds = s.getBoolForKey("sortByMelds", true);
    sound = s.getBoolForKey("sound", true);
    // Stored numbers outside their ranges (a hand-edited or damaged file) are
    // brought back in: a speed of 40 would make card moves take negative time.
    percentSliderGameSpeed = std::clamp(s.getIntegerForKey("percentSliderGameSpeed", 5), 0, 10);
    percentAI = std::clamp(s.getIntegerForKey("percentAI", 1), 0, 4);
    alternativeCards = s.getBoolForKey("alternativeCards", false);
    // Absent from settings written before the Master opponent existed.
    masterOpponent = s.getBoolForKey("Master opponent", false);
    guidance = s.getBoolForKey("guidance", true);
    fourColourCards = s.getBoolForKey("fourColourCards", false);
    largeCards = s.getBoolForKey("largeCards", false);
    // Absent from settings written before the game could vibrate: on, as for a new player.
    vibration = s.getBoolForKey("vibration", true);
}

void HelloWorld::SaveOptions() {
    engine::Store& s = store();
    s.setBoolForKey("sortByRank", sortByRank);
    s.setBoolForKey("sortBySuit", sortBySuit);
    // The hand needs some order: with neither chosen, rank it is (in memory only).
    if (!sortByRank && !sortBySuit) sortByRank = true;
    s.setBoolForKey("sortByMelds", sortByMelds);
    s.setBoolForKey("sound", sound);
    s.setIntegerForKey("percentSliderGameSpeed", percentSliderGameSpeed);
    s.setIntegerForKey("percentAI", percentAI);
    s.setBoolForKey("alternativeCards", alternativeCards);
    s.setBoolForKey("Master opponent", masterOpponent);
    s.setBoolForKey("guidance", guidance);
    s.setBoolForKey("fourColourCards", fourColourCards);
    s.setBoolForKey("largeCards", largeCards);
    s.setBoolForKey("vibration", vibration);
    s.flush();
}

void HelloWorld::LoadPoints() {
    engine::Store& s = store();
    player.totalPoints = s.getIntegerForKey("totalPointsPlayer", 0);
    cpu.totalPoints = s.getIntegerForKey("totalPointsCpu", 0);
    roundsPlayerWon = s.getIntegerForKey("roundsPlayerWon", 0);
    roundsCpuWon = s.getIntegerForKey("roundsCpuWon", 0);
    storedDeal = s.getIntegerForKey("dealStored", 0);
    if (!StoredMatchIsPossible())
        DropStoredMatch("totalPointsPlayer " + std::to_string(player.totalPoints) +
                        ", totalPointsCpu " + std::to_string(cpu.totalPoints) +
                        ", roundsPlayerWon " + std::to_string(roundsPlayerWon) + ", roundsCpuWon " +
                        std::to_string(roundsCpuWon));
}

// An unfinished match has at most 99 points a side (past that it is over),
// and every deal won scores at least one point: a side has won no more deals
// than it has points.
bool HelloWorld::StoredMatchIsPossible() const {
    auto possible = [](int32_t points, int rounds) {
        return points >= 0 && points <= 99 && rounds >= 0 && rounds <= points;
    };
    return possible(player.totalPoints, roundsPlayerWon) && possible(cpu.totalPoints, roundsCpuWon);
}

// Only the unfinished match goes; the options and the matches won stay.
void HelloWorld::DropStoredMatch(const std::string& why) {
    engine::log("settings: the stored match cannot be (" + why +
                "); it is dropped, everything else is kept");
    player.totalPoints = cpu.totalPoints = 0;
    roundsPlayerWon = roundsCpuWon = 0;
    storedDeal = 0;
    store().setIntegerForKey("dealStored", 0);
    SavePoints();
}

void HelloWorld::SavePoints() {
    if (DayDeal()) return;  // the stored match is not the day's
    engine::Store& s = store();
    s.setIntegerForKey("totalPointsPlayer", player.totalPoints);
    s.setIntegerForKey("totalPointsCpu", cpu.totalPoints);
    s.setIntegerForKey("roundsPlayerWon", roundsPlayerWon);
    s.setIntegerForKey("roundsCpuWon", roundsCpuWon);
    s.flush();
}

void HelloWorld::LoadMatches() {
    engine::Store& s = store();
    totalWinMatchesPlayer = s.getIntegerForKey("totalWinMatchesPlayer", 0);
    totalWinMatchesCpu = s.getIntegerForKey("totalWinMatchesCpu", 0);
    // A count below zero cannot come from play; it starts again from zero.
    for (auto [count, key] : {std::pair{&totalWinMatchesPlayer, "totalWinMatchesPlayer"},
                              std::pair{&totalWinMatchesCpu, "totalWinMatchesCpu"}}) {
        if (*count >= 0) continue;
        engine::log(std::string("settings: ") + key + " " + std::to_string(*count) +
                    " cannot be; it is read as 0, everything else is kept");
        *count = 0;
    }
}

// The counts are stored as 32-bit numbers: they stop at the largest.
void HelloWorld::CountMatchWon(int winner) {
    long long& count = winner == 0 ? totalWinMatchesPlayer : totalWinMatchesCpu;
    if (count < std::numeric_limits<int32_t>::max()) ++count;
}

void HelloWorld::SaveMatches() {
    if (DayDeal()) return;
    engine::Store& s = store();
    s.setIntegerForKey("totalWinMatchesPlayer", static_cast<int32_t>(totalWinMatchesPlayer));
    s.setIntegerForKey("totalWinMatchesCpu", static_cast<int32_t>(totalWinMatchesCpu));
    s.flush();
}

std::string HelloWorld::SetDifficultyLabel(int level) const {
    static const char* const names[] = {"Very Easy", "Easy", "Normal", "Hard", "Very Hard"};
    return level >= 0 && level <= 4 ? names[level] : "";
}

std::string HelloWorld::DifficultyText() const {
    return masterOpponent ? "Master" : SetDifficultyLabel(percentAI);
}

void HelloWorld::SetAlternativeCards(bool flag) {
    alternativeCards = flag;
    deck.SetAlternativeCards(flag);
}
