// The deals of the match in play and the player's statistics: recorded when a
// deal is scored and when a match ends, kept in the store, and the result
// panel that shows how a deal's points came about.
#include <algorithm>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/translate.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::store;

// The first line of the deal result: who closed and how, and the undercut.
// TRANSLATORS: the first line of the deal result panel.
const char* ClosedHow(int closer, CloseKind kind, bool undercut) {
    static const char* const kLines[2][3][2] = {
        {{N_("You knocked"), N_("You knocked: the computer undercuts")},
         {N_("You went gin"), N_("You went gin")},
         {N_("You went big gin"), N_("You went big gin")}},
        {{N_("The computer knocked"), N_("The computer knocked: you undercut")},
         {N_("The computer went gin"), N_("The computer went gin")},
         {N_("The computer went big gin"), N_("The computer went big gin")}}};
    const int how = kind == CloseKind::Gin ? 1 : kind == CloseKind::BigGin ? 2 : 0;
    return engine::tr(kLines[closer == table_side::kHuman ? 0 : 1][how][undercut ? 1 : 0]);
}

}  // namespace

// A negative stored hint count is read as 0. The history, the hint count and the statistics all
// come from the same store.
void HelloWorld::LoadMatchHistory() {
    engine::Store& s = store();
    matchHistory.Load(s);
    hintsUsedInMatch = std::max(0, s.getIntegerForKey("matchHintsUsed", 0));
    statistics = PlayerStatistics::Load(s);
    LoadSeenTaken();
}

void HelloWorld::SaveMatchHistory() {
    if (DayDeal()) return;
    engine::Store& s = store();
    matchHistory.Save(s);
    s.setIntegerForKey("matchHintsUsed", hintsUsedInMatch);
    s.flush();
}

// The emptied history is saved at once, so a restart does not bring back the deals of a finished
// match. The statistics span matches and are left alone.
void HelloWorld::ClearMatchHistory() {
    matchHistory.Clear();
    hintsUsedInMatch = 0;
    SaveMatchHistory();
}

// The day's deal is kept with its date, apart from the statistics of the matches.
void HelloWorld::SaveStatistics() {
    if (DayDeal()) return;
    engine::Store& s = store();
    s.setIntegerForKey("matchHintsUsed", hintsUsedInMatch);
    statistics.Save(s);
}

void HelloWorld::RecordScoredDeal(int scorer, bool undercut, int points) {
    const CloseKind kind = undercut ? CloseKind::Undercut : static_cast<CloseKind>(closeType);
    matchHistory.Add({scorer, closer, kind, points});
    FinishReview();
    if (dealReview.decisions > 0) {
        matchHistory.SetLastReview(dealReview);
        statistics.CountReview(cpu.masterOpponent ? PlayerStatistics::kLevels : cpu.aiLevel,
                               dealReview.Accuracy());
    }
    if (scorer == 0) {
        ++statistics.dealsWon;
        if (kind == CloseKind::Gin) ++statistics.gins;
        if (kind == CloseKind::BigGin) ++statistics.bigGins;
        if (kind == CloseKind::Undercut) ++statistics.undercuts;
    }
    if (closer == table_side::kHuman && closeType == close_type::kKnock) ++statistics.knocks;
    SaveMatchHistory();
    SaveStatistics();
    // Worded again in a new language from the deal as it closed: the panel
    // shows while the deal stands still.
    resultText = [this, scorer, undercut, points] {
        return DealResultText(scorer, undercut, points);
    };
    reviewShown = false;
    if (resultDetailLabel) resultDetailLabel->setTextSource(resultText);
}

// A lost match counts the bare points. A won one adds 25 for each round won, or 50 if the computer
// won none, and then gameBonus: 104 points with 5 rounds against 2 give 104 + 125 + gameBonus, and
// against 0 they give 104 + 250 + gameBonus.
int HelloWorld::HumanMatchScore(int winner) const {
    if (winner != 0) return player.totalPoints;
    const int bonus = roundsPlayerWon * (roundsCpuWon == 0 ? 50 : 25);
    return player.totalPoints + bonus + gameBonus;
}

void HelloWorld::RecordMatchEnd(int winner) {
    // The opponent who plays the match's last deal is the one it counts against.
    if (cpu.masterOpponent) {
        ++(winner == 0 ? statistics.masterWon : statistics.masterLost);
    } else {
        const std::size_t level = static_cast<std::size_t>(std::clamp(cpu.aiLevel, 0, 4));
        ++(winner == 0 ? statistics.matchesWon : statistics.matchesLost)[level];
    }
    const int score = HumanMatchScore(winner);
    statistics.bestScore = std::max(statistics.bestScore, score);
    statistics.scoreSum = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(statistics.scoreSum) + score, INT32_MAX));
    ++statistics.scoredMatches;
    SaveStatistics();
    if (historyLabel) historyLabel->setTextSource([this] { return MatchHistoryText(); });
}

std::string HelloWorld::DealResultText(int scorer, bool undercut, int points) {
    const int defender = 1 - closer;
    const CloseKind kind = static_cast<CloseKind>(closeType);
    std::string text = ClosedHow(closer, kind, undercut);
    text += "\n";
    const std::string laidOff = LaidOffNames();
    auto deadwoodLine = [this, &laidOff](int side) {
        const std::string count = engine::FormatNumber(DeadwoodOf(side));
        // TRANSLATORS: a line of the deal result; {0} is the deadwood count,
        // {1} the cards laid off, short ("7\u2665 8\u2665").
        const char* pattern =
            side != closer && !laidOff.empty()
                ? (side == 0 ? N_("Your deadwood: {0} (laid off {1})")
                             : N_("Computer's deadwood: {0} (laid off {1})"))
                : (side == 0 ? N_("Your deadwood: {0}") : N_("Computer's deadwood: {0}"));
        return engine::Substitute(engine::tr(pattern), {count, laidOff}) + "\n";
    };
    text += deadwoodLine(closer);
    text += deadwoodLine(defender);
    const int difference = std::abs(DeadwoodOf(closer) - DeadwoodOf(defender));
    // TRANSLATORS: lines of the deal result; {0} is a number of points.
    text += engine::Substitute(engine::tr("Difference: {0}"), {engine::FormatNumber(difference)});
    text += "\n";
    const char* bonus = undercut                    ? N_("Undercut bonus: {0}")
                        : kind == CloseKind::Gin    ? N_("Gin bonus: {0}")
                        : kind == CloseKind::BigGin ? N_("Big gin bonus: {0}")
                                                    : nullptr;
    const int bonusPoints = undercut ? 10 : kind == CloseKind::Gin ? 20 : 31;
    if (bonus) {
        text += engine::Substitute(engine::tr(bonus), {engine::FormatNumber(bonusPoints)});
        text += "\n";
    }
    // TRANSLATORS: the last line of the deal result; {0} is a number of points.
    text += engine::Substitute(
        scorer == 0 ? engine::tr("You score {0}") : engine::tr("The computer scores {0}"),
        {engine::FormatNumber(points)});
    return text;
}

std::string HelloWorld::MatchHistoryText() const {
    // The panel holds this many lines (of 21 points, a phone's 12 CSS pixels); a
    // longer match shows its latest deals.
    // A line less when the match's accuracy is written under the list.
    const std::size_t kLines = matchHistory.MatchAccuracy() >= 0 ? 14 : 15;
    const std::vector<DealRecord>& deals = matchHistory.Deals();
    const std::size_t first = deals.size() > kLines ? deals.size() - (kLines - 1) : 0;
    std::string text;
    if (first > 0) {
        const long earlier = static_cast<long>(first);
        // TRANSLATORS: the first line of the match's deal list when the older
        // deals do not fit the panel.
        text +=
            engine::Substitute(engine::trn("({0} earlier deal)", "({0} earlier deals)", earlier),
                               {engine::FormatNumber(earlier)});
        text += '\n';
    }
    for (std::size_t n = first; n < deals.size(); ++n) {
        const DealRecord& d = deals[n];
        // The deals of the match name the computer short: a line fits the panel
        // at 21 points.
        // TRANSLATORS: a line of the match's deal list, at most about 24
        // letters: {0} the deal's number, {1} how it closed (Knock, Gin, Big
        // Gin, Undercut), {2} the points; "CPU" is the computer, short.
        const char* pattern =
            d.scorer == 0 ? (d.closer == 0 ? N_("{0}. You, {1}: +{2}") : N_("{0}. CPU, {1}: +{2}"))
                          : (d.closer == 0 ? N_("{0}. You, {1}: -{2}") : N_("{0}. CPU, {1}: -{2}"));
        text +=
            engine::Substitute(engine::tr(pattern), {engine::FormatNumber(static_cast<long>(n + 1)),
                                                     engine::trc("close", CloseKindName(d.kind)),
                                                     engine::FormatNumber(d.points)});
        if (const review::DealReview* r = matchHistory.ReviewOf(n))
            // TRANSLATORS: a deal's accuracy after its line in the match's list.
            text +=
                engine::Substitute(engine::tr(" {0}%"),
                                   {engine::FormatNumber(static_cast<int>(r->Accuracy() + 0.5f))});
        text += '\n';
    }
    if (deals.empty()) {
        text = engine::tr("No deal scored");
        text += '\n';
    }
    text +=
        engine::Substitute(engine::tr("Hints used: {0}"), {engine::FormatNumber(hintsUsedInMatch)});
    if (const int32_t accuracy = matchHistory.MatchAccuracy(); accuracy >= 0)
        text += '\n' +
                engine::Substitute(engine::tr("Accuracy: {0} %"), {engine::FormatNumber(accuracy)});
    return text;
}

// Has to be called in the laying-off state before the first card leaves the defender's hand, since
// only that first call takes the snapshot. A count of -1 means none was taken; gin and big gin
// skip the state and keep it so.
void HelloWorld::TrackLayOffs() {
    if (gameState <= table_state::kDeal) {
        layOffStartCards = -1;
        closeAnnounced = false;
        return;
    }
    if (gameState != table_state::kLayingOff) return;
    if (layOffStartCards >= 0) return;
    // The defender's hand as the lay-offs begin: what leaves it is laid off.
    const Player& defender = closer == table_side::kComputer ? static_cast<Player&>(player) : cpu;
    // Set to 0 before the loop, so that the snapshot counts as taken from here on. Cards beyond
    // the array's size are not recorded.
    layOffStartCards = 0;
    for (Card* c : defender.playerHand)
        if (layOffStartCards < static_cast<int>(layOffStart.size()))
            layOffStart[static_cast<std::size_t>(layOffStartCards++)] = c;
}

std::string HelloWorld::LaidOffNames() const {
    // TRANSLATORS: the short rank of a card beside its suit sign, as printed
    // in your language's card corners (ace, jack, queen, king).
    static const char* const ranks[] = {"",
                                        NC_("card corner", "A"),
                                        "2",
                                        "3",
                                        "4",
                                        "5",
                                        "6",
                                        "7",
                                        "8",
                                        "9",
                                        "10",
                                        NC_("card corner", "J"),
                                        NC_("card corner", "Q"),
                                        NC_("card corner", "K")};
    const Player& defender =
        closer == table_side::kComputer ? static_cast<const Player&>(player) : cpu;
    std::string names;
    for (int i = 0; i < layOffStartCards; ++i) {
        const Card* c = layOffStart[static_cast<std::size_t>(i)];
        if (defender.playerHand.contains(c) || c->rank < 1 || c->rank > 13) continue;
        const char* suit = c->suit == "C"   ? "\xE2\x99\xA3"
                           : c->suit == "D" ? "\xE2\x99\xA6"
                           : c->suit == "H" ? "\xE2\x99\xA5"
                                            : "\xE2\x99\xA0";
        if (!names.empty()) names += ' ';
        names += c->rank == 1 || c->rank > 10 ? engine::trc("card corner", ranks[c->rank])
                                              : ranks[c->rank];
        names += suit;
    }
    return names;
}

void HelloWorld::AnnounceClose() {
    // A gin or big gin gets its own moment: the result panel waits for the text.
    if (gameState != table_state::kDealScored || closeAnnounced || closeType == close_type::kKnock)
        return;
    closeAnnounced = true;
    // TRANSLATORS: the big text in the middle of the table after a gin.
    InitTextMsg(closeType == close_type::kBigGin ? engine::tr("BIG GIN!") : engine::tr("GIN!"));
}

void HelloWorld::ShowResultPanels() {
    const bool result = scorePanel && scorePanel->isVisible() && resultPanel;
    if (result) {
        // Drawn over the short score panel, which stays as the table's own.
        resultPanel->setVisible(true);
        const engine::Vec2 c = resultPanel->getPosition();
        if (resultDetailLabel) {
            resultDetailLabel->setPosition(c.x, c.y + layout::kResultDetailRise);
            resultDetailLabel->setVisible(true);
        }
        // The deal of the day's note stands beside Continue, under the sum's left end.
        const float drop = layout::kResultScoreDrop - (DayDeal() ? layout::kDayScoreRise : 0);
        if (scoreLabel) scoreLabel->setPosition(c.x, c.y - drop);
    } else if (resultPanel && resultPanel->isVisible()) {
        resultPanel->setVisible(false);
        if (resultDetailLabel) resultDetailLabel->setVisible(false);
    }
    ShowReviewButton();
    if (scorePanelTitle) scorePanelTitle->setVisible(!result);
    const bool stats = statsPanel && statsPanel->isVisible();
    if (historyPanel) historyPanel->setVisible(stats);
    if (historyLabel) {
        if (stats) historyLabel->setTextSource([this] { return MatchHistoryText(); });
        // The deals' accuracy makes the lines longer: they are drawn a little smaller to fit.
        historyLabel->setScale(matchHistory.MatchAccuracy() >= 0 ? layout::kHistoryReviewedScale
                                                                 : 1.0f);
        historyLabel->setVisible(stats);
    }
}

void HelloWorld::PlaceContinueButton() {
    if (!continueButton) return;
    // The options panel over the table changes nothing of where it stands.
    const int state = gameState == table_state::kOptionsOpen ? previousGameState : gameState;
    engine::Vec2 at(static_cast<float>(constants.screenWidth) / 2,
                    static_cast<float>(constants.screenHeight) / layout::kContinueButtonYDivisor);
    if (state == table_state::kLayingOff) {
        at = layout::kLayOffContinue;
    } else if (state == table_state::kDealScored && resultPanel && resultPanel->isVisible()) {
        at = {resultPanel->getPositionX(),
              resultPanel->getBoundingBox().minY() + layout::kResultContinueRise};
    }
    continueButton->setPosition(at);
}

void HelloWorld::BuildResultNodes() {
    const engine::Vec2 centre(static_cast<float>(constants.screenWidth / 2),
                              static_cast<float>(constants.screenHeight / 2));
    auto add = [this](const char* file, engine::Vec2 at) -> engine::Sprite* {
        engine::RefPtr<engine::Sprite> s = engine::Sprite::create(file);
        if (!s) {
            engine::log(std::string("Error while loading: '") + file + "'");
            return nullptr;
        }
        s->setPosition(at);
        s->setVisible(false);
        addChild(s.get(), layer::kPanels);
        return s.get();
    };
    resultPanel = add("ResultPanel.png", {centre.x, layout::kResultPanelY});
    historyPanel = add("HistoryPanel.png", {layout::kHistoryX, centre.y});
    auto label = [this](engine::Vec2 at, int size) -> engine::Label* {
        engine::RefPtr<engine::Label> l = engine::Label::createWithTTF(
            "", layout::kFont, static_cast<float>(size), {}, engine::TextHAlignment::Center);
        if (!l) return nullptr;
        l->setPosition(at);
        l->setVisible(false);
        addChild(l.get(), layer::kPanelText);
        return l.get();
    };
    resultDetailLabel = label(centre, layout::kResultDetailTextSize);
    // The score's lines and the review's, in a long language, smaller rather than wider.
    if (resultDetailLabel && resultPanel)
        resultDetailLabel->setMaxWidth(resultPanel->getContentSize().width - 32);
    if (scoreLabel) scoreLabel->setLocalZOrder(layer::kPanelText);
    // The list hangs from under the panel's title, however many deals it holds.
    const float listTop = historyPanel
                              ? historyPanel->getBoundingBox().maxY() - layout::kHistoryTitleHeight
                              : layout::kHistoryTopWithoutPanel;
    historyLabel = label({layout::kHistoryX, listTop}, layout::kHistoryTextSize);
    if (historyLabel) historyLabel->setAnchorPoint({0.5f, 1});
    // A language's longer lines are made smaller, not wider than the panel.
    if (historyLabel && historyPanel)
        historyLabel->setMaxWidth(historyPanel->getContentSize().width - 16);
    // TRANSLATORS: the title of the result panel shown after each deal.
    table_nodes::AddPanelText(resultPanel, {nullptr, N_("Deal result"), 320, 26, 28});
    // TRANSLATORS: the title of the narrow panel (250 px) that lists the
    // deals of the match.
    table_nodes::AddPanelText(historyPanel, {nullptr, N_("Deals"), 125, 26, 28});
    BuildReviewButton();
}
