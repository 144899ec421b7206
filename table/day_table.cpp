// The deal of the day on the table: one deal dealt from the date, its result
// kept with the date, and Share.
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

using table_nodes::show;
using table_nodes::store;

namespace {

// Beside Continue in the result panel: the note on its left, Share on its right.
constexpr float kDayBesideContinue = 215;
// During the deal the note stands in the felt right of the piles, below the
// buttons there (Pass, Knock) and clear of both hands; its right edge is kept.
const engine::Vec2 kDayNoteDuringDeal{995, 250};
constexpr int kDayTextSize = 22;

void SetText(engine::Label* label, const std::string& text) {
    if (label && label->getString() != text) label->setString(text);
}

}  // namespace

engine::RefPtr<HelloWorld> HelloWorld::createDayScene(day_deal::DateNumber date) {
    engine::RefPtr<HelloWorld> table(new HelloWorld());
    table->dayDate = date;
    // The day's cards are the date's, the same for everyone: no --seed changes them.
    const uint32_t seed = day_deal::SeedOf(date);
    table->deck.SetSeedSource([seed] { return seed; });
    if (!table->deck.IsComplete()) return nullptr;
    if (!table->init()) return nullptr;
    return table;
}

int HelloWorld::ChosenLevel() const {
    return masterOpponent ? day_deal::kMasterLevel : percentAI;
}

void HelloWorld::StartDayDeal() {
    player.totalPoints = cpu.totalPoints = 0;
    roundsPlayerWon = roundsCpuWon = 0;
    if (pointsLabelPlayer) pointsLabelPlayer->setString("0");
    if (pointsLabelCpu) pointsLabelCpu->setString("0");
    day_deal::Record record = day_deal::Record::Load(store());
    dayTryCounts = record.TryCounts(dayDate);
    if (dayTryCounts) {
        record.BeginTry(dayDate, ChosenLevel());
        record.Save(store());
    }
    if (const day_deal::Result* counted = record.ResultOf(dayDate)) dayResult = *counted;
    // Straight to the shuffle: the deck is in its built order, so that the one
    // shuffle from the date's seed deals the date's cards.
    humanStarts = true;
    gameState = table_state::kShuffle;
    engine::debugLog("day's deal " + std::to_string(dayDate) +
                     (dayTryCounts ? ": the try that counts" : ": a try for fun"));
}

void HelloWorld::BuildDayNodes() {
    if (!DayDeal()) return;
    dayLabel = AddLabel("", kDayTextSize, kDayNoteDuringDeal, layer::kIcons, true, false);
    if (dayLabel) {
        dayLabel->setAnchorPoint({1, 0.5f});
        dayLabel->enableOutline({0, 0, 0, 255}, 2);
    }
    dayNoteLabel = AddLabel("", 21, {0, 0}, layer::kButtons, true, false);
    if (dayNoteLabel) dayNoteLabel->setAnchorPoint({0.5f, 0.5f});
    engine::RefPtr<engine::Button> share = engine::Button::create("Share.png");
    if (!share) {
        engine::log("Error while loading: 'Share.png'");
        return;
    }
    table_nodes::AddCaption(share.get(), "Share");
    share->setVisible(false);
    share->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) ShareDayResult();
    });
    addChild(share.get(), layer::kButtons);
    shareButton = share.get();
}

void HelloWorld::NoteDayResult(day_deal::Result result) {
    result.date = dayDate;
    result.level = ChosenLevel();
    if (!dayTryCounts) return;
    day_deal::Record record = day_deal::Record::Load(store());
    if (record.Finish(result)) record.Save(store());
    if (const day_deal::Result* counted = record.ResultOf(dayDate)) dayResult = *counted;
}

void HelloWorld::NoteDayDrawn() {
    dayDealDrawn = true;
    day_deal::Result result;
    result.end = day_deal::Result::End::kDrawn;
    NoteDayResult(result);
}

void HelloWorld::NoteDayAccuracy(int accuracy) {
    if (!DayDeal() || !dayTryCounts) return;
    day_deal::Record record = day_deal::Record::Load(store());
    if (record.SetAccuracy(dayDate, accuracy)) record.Save(store());
    if (const day_deal::Result* counted = record.ResultOf(dayDate)) dayResult = *counted;
}

void HelloWorld::ShareDayResult() {
    if (!DayDeal() || gameState != table_state::kDealScored) return;
    std::string error;
    if (engine::Engine::current()->shareText(day_deal::ShareText(dayResult), error)) {
        shareAnswer = engine::tr("Ready to paste\nor send");
    } else {
        engine::log("share: " + error);
        shareAnswer = engine::tr("Sharing is not\navailable here");
    }
}

// The words are made again only when what they say changes: a still frame makes no text.
void HelloWorld::ShowDayNote() {
    if (!DayDeal()) return;
    const bool panelOpen = gameState == table_state::kOptionsOpen;
    const bool atResult = !panelOpen && gameState == table_state::kDealScored && continueButton &&
                          continueButton->isVisible();
    const int key = (dayResult.accuracy ? *dayResult.accuracy + 1 : 0) * 4 +
                    (shareAnswer.empty() ? 0 : 2) + (dayTryCounts ? 1 : 0);
    if (key != dayNoteKey) {
        dayNoteKey = key;
        const std::string date = day_deal::DateInWords(dayDate);
        SetText(dayLabel,
                dayTryCounts
                    ? engine::Substitute(engine::tr("The deal of the day, {0}\nThis try counts"),
                                         {date})
                    : engine::Substitute(
                          engine::tr("The deal of the day, {0}\nFor fun: the first try counted"),
                          {date}));
        std::string note =
            dayTryCounts && dayResult.accuracy
                ? engine::Substitute(
                      engine::tr("Deal of the day\n{0}\nThis try counts\nAccuracy {1} %"),
                      {date, engine::FormatNumber(*dayResult.accuracy)})
            : dayTryCounts
                ? engine::Substitute(engine::tr("Deal of the day\n{0}\nThis try counts"), {date})
                : engine::Substitute(
                      engine::tr("Deal of the day\n{0}\nFor fun: only the\nfirst try counts"),
                      {date});
        SetText(dayNoteLabel, shareAnswer.empty() ? note : shareAnswer);
    }
    show(dayLabel, !atResult && !panelOpen);
    if (atResult) {
        const engine::Vec2 at = continueButton->getPosition();
        // A little above Continue's middle: four lines keep inside the panel.
        if (dayNoteLabel) dayNoteLabel->setPosition(at.x - kDayBesideContinue, at.y + 4);
        if (shareButton) shareButton->setPosition({at.x + kDayBesideContinue, at.y});
    }
    show(dayNoteLabel, atResult);
    show(shareButton, atResult);
}
