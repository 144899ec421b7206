// Settings and statistics: the options, the unfinished match and the matches
// won, read from and written to the key-value store.
#include <algorithm>

#include "engine/engine.h"
#include "table/hello_world.h"

namespace {

engine::Store& store() {
    return engine::Engine::current()->store();
}

}  // namespace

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
    guidance = s.getBoolForKey("guidance", true);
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
    s.setBoolForKey("guidance", guidance);
    s.flush();
}

void HelloWorld::LoadPoints() {
    engine::Store& s = store();
    player.totalPoints = s.getIntegerForKey("totalPointsPlayer", 0);
    cpu.totalPoints = s.getIntegerForKey("totalPointsCpu", 0);
    roundsPlayerWon = s.getIntegerForKey("roundsPlayerWon", 0);
    roundsCpuWon = s.getIntegerForKey("roundsCpuWon", 0);
}

void HelloWorld::SavePoints() {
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
}

void HelloWorld::SaveMatches() {
    engine::Store& s = store();
    s.setIntegerForKey("totalWinMatchesPlayer", static_cast<int32_t>(totalWinMatchesPlayer));
    s.setIntegerForKey("totalWinMatchesCpu", static_cast<int32_t>(totalWinMatchesCpu));
    s.flush();
}

std::string HelloWorld::SetDifficultyLabel(int level) const {
    static const char* const names[] = {"Very Easy", "Easy", "Normal", "Hard", "Very Hard"};
    return level >= 0 && level <= 4 ? names[level] : "";
}

void HelloWorld::SetAlternativeCards(bool flag) {
    alternativeCards = flag;
    deck.SetAlternativeCards(flag);
}
