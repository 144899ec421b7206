#pragma once
// The player's statistics over every match: matches won and lost at each
// level and against the Master opponent, deals won and how, the best and the
// average match score and the hints used. Reset clears them, after asking.
#include <array>

#include "engine/node.h"
#include "engine/scene.h"
#include "table/save_notice.h"
#include "table/statistics.h"

namespace engine {
class Sprite;
class Button;
class Label;
}  // namespace engine

class StatisticsScreen : public engine::Node {
  public:
    static engine::RefPtr<engine::Scene> createScene();
    ~StatisticsScreen() override;

    virtual bool init();
    // The felt fills the screen, whatever its shape.
    void onScreenAreaChanged(const engine::ScreenArea& area) override;
    // The table worded again when the language changed.
    void update(float dt) override;
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void GoBack();
    void HandleKey(int key);
    // Puts the stored numbers in the labels.
    void ShowNumbers();
    bool Asking() const { return asking_; }

    PlayerStatistics shown;
    // The deal of the day: the days played in a row up to today, and the longest run.
    int dayStreak = 0, dayBestStreak = 0;
    std::array<engine::Label*, 52> cells{};  // the two tables, cell by cell
    engine::Label* question = nullptr;
    engine::Button* resetButton = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    // Reset stores: the line that it could not be kept.
    SaveNotice* saveNotice = nullptr;

  protected:
    StatisticsScreen() = default;

  private:
    unsigned language_ = 0;
    engine::Sprite* felt_ = nullptr;  // owned as a child
    void ShowQuestion(bool on);
    bool asking_ = false;
};
