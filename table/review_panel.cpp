// The Master's review of the human's decisions: recorded as the table applies
// them, reviewed a decision a frame, and shown on the deal's result panel
// behind its Review button.
#include <algorithm>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::show;

// The most costly disagreements the panel lists; the rest are counted.
constexpr std::size_t kListed = 2;

std::string Cost(const review::Finding& f) {
    // "3.5" in English, "3,5" where the comma is the decimal sign.
    return engine::Substitute(
        f.unit == review::Unit::kDeadwood ? engine::tr("{0} deadwood") : engine::tr("{0} points"),
        {engine::FormatDecimal(static_cast<double>(f.cost), 1)});
}

}  // namespace

void HelloWorld::NoteDecision(rules::Move move) {
    // Only a move the rules take is a decision made.
    if (reviewing && review::IsDecision(model, move) && model.IsLegal(move))
        review::Note(model, move, reviewRecord);
}

void HelloWorld::ClearReview() {
    reviewRecord.views.clear();
    dealReview = {};
    reviewShown = false;
}

void HelloWorld::StepReview() {
    if (dealReview.reviewed >= static_cast<int>(reviewRecord.views.size())) return;
    if (!reviewCards[0])
        for (Card* card : deck.cards)
            if (rules::IsCard(card->id)) reviewCards[static_cast<std::size_t>(card->id)] = card;
    review::ReviewNext(reviewRecord, reviewCards, dealReview);
}

void HelloWorld::FinishReview() {
    while (dealReview.reviewed < static_cast<int>(reviewRecord.views.size()))
        StepReview();
}

std::string HelloWorld::ReviewText() const {
    const auto card = [this](rules::CardId id) { return CardInWords(CardOfId(id)); };
    // What a move did, as the line names it.
    const auto did = [&card](rules::Move m, review::Decision d) -> std::string {
        switch (m.kind) {
            case rules::MoveKind::kPass:
                return engine::tr("pass the up-card");
            case rules::MoveKind::kTakePile:
                return d == review::Decision::kUpCard ? engine::tr("take the up-card")
                                                      : engine::tr("take the top discard");
            case rules::MoveKind::kDrawStock:
                return engine::tr("draw from the stock");
            case rules::MoveKind::kDiscard:
                return engine::Substitute(engine::tr("throw {0}"), {card(m.card)});
            case rules::MoveKind::kClose:
                return engine::tr("close");
            case rules::MoveKind::kLayOff:
                return engine::Substitute(engine::tr("lay off {0}"), {card(m.card)});
            case rules::MoveKind::kEndLayOffs:
                return engine::tr("stop laying off");
            default:
                return engine::tr("play on");
        }
    };
    const review::DealReview& r = dealReview;
    if (r.decisions == 0) return engine::tr("No decision of yours to review in this deal");
    std::string text =
        engine::Substitute(engine::tr("Your accuracy: {0} % (the Master agrees with {1} of {2})"),
                           {std::to_string(static_cast<int>(r.Accuracy() + 0.5f)),
                            std::to_string(r.agreed), std::to_string(r.decisions)});
    std::vector<const review::Finding*> worst;
    for (const review::Finding& f : r.findings)
        worst.push_back(&f);
    std::stable_sort(
        worst.begin(), worst.end(),
        [](const review::Finding* a, const review::Finding* b) { return a->cost > b->cost; });
    for (std::size_t i = 0; i < worst.size() && i < kListed; ++i) {
        const review::Finding& f = *worst[i];
        // A knock the Master would not make, or one it would: play on against close.
        rules::Move mine = f.chosen;
        if (mine.kind == rules::MoveKind::kDiscard && f.master.kind == rules::MoveKind::kClose)
            mine.kind = rules::MoveKind::kEndTurn;  // "play on"
        text += '\n';
        text += engine::Substitute(engine::tr("You: {0}"), {did(mine, f.decision)});
        text += '\n';
        text += engine::Substitute(engine::tr("Master: {0} ({1})"),
                                   {did(f.master, f.decision), Cost(f)});
    }
    if (worst.size() > kListed) {
        text += '\n';
        text += engine::Substitute(engine::tr("and {0} more"),
                                   {std::to_string(worst.size() - kListed)});
    }
    return text;
}

void HelloWorld::BuildReviewButton() {
    engine::RefPtr<engine::Button> b = engine::Button::create("Review.png");
    if (!b) {
        engine::log("Error while loading: 'Review.png'");
        return;
    }
    table_nodes::AddCaption(b.get(), "Review");
    b->setVisible(false);
    addChild(b.get(), layer::kButtons);
    reviewButton = b.get();
    reviewButton->addTouchEventListener([this](engine::Ref*, engine::TouchEventType type) {
        if (type == engine::TouchEventType::Ended) ToggleReview();
    });
}

void HelloWorld::ShowReviewButton() {
    if (!reviewButton) return;
    const bool atResult = gameState == table_state::kDealScored && resultPanel &&
                          resultPanel->isVisible() && continueButton && continueButton->isVisible();
    if (!atResult) {
        reviewShown = false;
        show(reviewButton, false);
        return;
    }
    // Left of Continue, on the panel's lower edge; at the deal of the day,
    // whose note and Share stand beside Continue, smaller in the title's corner.
    const engine::Rect box = resultPanel->getBoundingBox();
    if (DayDeal()) {
        reviewButton->setScale(layout::kReviewButtonDayScale);
        reviewButton->setPosition(box.maxX() - layout::kReviewButtonDayInset,
                                  box.maxY() - layout::kReviewButtonDayDrop);
    } else {
        reviewButton->setScale(1.0f);
        reviewButton->setPosition(box.minX() + layout::kReviewButtonInset,
                                  box.minY() + layout::kResultContinueRise);
    }
    show(reviewButton, true);
}

void HelloWorld::ToggleReview() {
    if (!reviewButton || !reviewButton->isVisible()) return;
    reviewShown = !reviewShown;
    FinishReview();
    if (resultDetailLabel) {
        if (reviewShown)
            resultDetailLabel->setTextSource([this] { return ReviewText(); });
        else
            resultDetailLabel->setTextSource(resultText);
    }
    // The score's sum under the panel's lines gives the review its room.
    show(scoreLabel, !reviewShown);
}
