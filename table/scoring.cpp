// Scoring a deal, the end of a match, the match statistics and the matches won.
#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/translate.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::show;

bool visible(const engine::Node* node) {
    return node && node->isVisible();
}

}  // namespace

void HelloWorld::StepScore() {
    if (CheckAnimations() || visible(continueButton)) return;  // scores once
    if (dayDealDrawn) {
        // Nobody scores: the result says so, and Share can tell it.
        show(continueButton, true);
        if (scoreLabel) scoreLabel->setString(engine::tr("A drawn deal: nobody scores"));
        if (resultDetailLabel)
            resultDetailLabel->setString(engine::tr("The deal ended without a close."));
        show(scorePanel, true);
        show(scoreLabel, true);
        return;
    }
    if (revealPending) {
        revealPending = false;
        cpu.FindBestPlay();
        for (Card* card : cpu.playerHand)
            card->StartFlipDownToUp();
        if (deadwoodLabelCpu) deadwoodLabelCpu->setString(std::to_string(DeadwoodOf(1)));
        SortHandCpu();
    }
    if (deadwoodLabelPlayer) deadwoodLabelPlayer->setString(std::to_string(DeadwoodOf(0)));
    show(continueButton, true);
    CalculateRoundPoints();
    show(scorePanel, true);
    show(scoreLabel, true);
    ReorderDrawCards();
    // The side that did not close the deal starts the next one.
    humanStarts = closer == table_side::kComputer;
    StoreScoredDeal();
}

// Stored the moment the deal is scored, so that leaving at the result keeps
// it. A deal that ends the match counts the match won at once and leaves no
// match to resume; the totals stay on the table for the statistics.
void HelloWorld::StoreScoredDeal() {
    if (DayDeal()) return;  // kept with its date as it was scored (NoteDayResult)
    const int winner = rules::MatchWonWith(player.totalPoints) ? 0
                       : rules::MatchWonWith(cpu.totalPoints)  ? 1
                                                               : -1;
    if (winner < 0) {
        WriteNextDeal();
        SavePoints();
        return;
    }
    CountMatchWon(winner);
    engine::Store& s = engine::Engine::current()->store();
    s.setIntegerForKey("dealStored", 0);
    for (const char* key :
         {"totalPointsPlayer", "totalPointsCpu", "roundsPlayerWon", "roundsCpuWon"})
        s.setIntegerForKey(key, 0);
    SaveMatches();
}

void HelloWorld::CalculateRoundPoints() {
    const int h = DeadwoodOf(0);
    const int c = DeadwoodOf(1);
    const bool humanClosed = closer == table_side::kHuman;
    const rules::DealScore score = rules::ScoreDeal(static_cast<rules::CloseType>(closeType),
                                                    humanClosed ? h : c, humanClosed ? c : h);
    const bool undercut = score.undercut;
    const bool humanScores = humanClosed == score.closerScores;
    roundBonus = score.bonus;
    deadwoodDifference = score.difference;
    if (undercut) (humanClosed ? undercutByCpu : undercutByHuman) = true;
    (humanScores ? roundsPlayerWon : roundsCpuWon) += 1;
    Player& scorer = humanScores ? static_cast<Player&>(player) : static_cast<Player&>(cpu);
    const int points = roundBonus + deadwoodDifference;
    scorer.roundPoints = points;
    const int loserDeadwood = humanScores ? c : h;
    const int winnerDeadwood = humanScores ? h : c;
    // TRANSLATORS: the deal's points as a sum on the result panel: {0} minus
    // {1} (the two deadwood counts), the bonus, {2} the points.
    const char* sum = undercut                           ? N_("{0} - {1} + Undercut(10) = {2}")
                      : closeType == close_type::kGin    ? N_("{0} - {1} + Gin(20) = {2}")
                      : closeType == close_type::kBigGin ? N_("{0} - {1} + Big Gin(31) = {2}")
                                                         : N_("{0} - {1} = {2}");
    if (scoreLabel)
        scoreLabel->setTextSource([sum, loserDeadwood, winnerDeadwood, points] {
            return engine::Substitute(engine::tr(sum), {engine::FormatNumber(loserDeadwood),
                                                        engine::FormatNumber(winnerDeadwood),
                                                        engine::FormatNumber(points)});
        });
    scorer.totalPoints += scorer.roundPoints;
    RecordScoredDeal(humanScores ? 0 : 1, undercut, points);
    if (DayDeal()) {
        day_deal::Result result;
        result.end = humanClosed ? day_deal::Result::End::kHumanClosed
                                 : day_deal::Result::End::kComputerClosed;
        result.closeType = closeType;
        result.undercut = undercut;
        result.closerDeadwood = humanClosed ? h : c;
        result.points = humanScores ? points : -points;
        NoteDayResult(result);
        // The review was finished as the deal was recorded (RecordScoredDeal).
        if (dealReview.decisions > 0)
            NoteDayAccuracy(static_cast<int>(review::DealAccuracy(dealReview) + 0.5f));
    }
    if (pointsLabelPlayer) pointsLabelPlayer->setString(std::to_string(player.totalPoints));
    if (pointsLabelCpu) pointsLabelCpu->setString(std::to_string(cpu.totalPoints));
}

void HelloWorld::ContinueAfterScore() {
    // The day's deal is one deal: after its result the menu comes back, at
    // the next frame: the tap that pressed Continue is still being answered
    // by this table, whose cards leave with its scene.
    if (DayDeal()) {
        leaveForMenu = true;
        return;
    }
    show(continueButton, false);
    show(statsPanel, false);
    // The match won was counted and stored when its last deal was scored.
    if (rules::MatchWonWith(player.totalPoints)) {
        gameState = table_state::kMatchStatistics;
        matchWinner = 0;
        ShowAd();
    } else if (rules::MatchWonWith(cpu.totalPoints)) {
        gameState = table_state::kMatchStatistics;
        matchWinner = 1;
        ShowAd();
    } else {
        gameState = table_state::kShuffle;
        ResetRound();
    }
    if (gameState == table_state::kMatchStatistics) RecordMatchEnd(matchWinner);
    show(scorePanel, false);
    show(scoreLabel, false);
}

// Waits and fires once in the same way as StepScore, with the Continue button as the mark.
void HelloWorld::StepStats() {
    if (CheckAnimations() || visible(continueButton)) return;
    show(continueButton, true);
    show(statsPanel, true);
    SetStatsGameOver();
}

void HelloWorld::SetStatsGameOver() {
    const engine::Vec2 panel = statsPanel
                                   ? statsPanel->getPosition()
                                   : engine::Vec2(static_cast<float>(constants.screenWidth / 2),
                                                  static_cast<float>(constants.screenHeight / 2));
    for (int k = 0; k < 10; ++k) {
        engine::Label* label = statsLabels[static_cast<std::size_t>(k)];
        if (!label) continue;
        const float column = k < 5 ? layout::kStatsHumanColumnX : layout::kStatsCpuColumnX;
        const int x = static_cast<int>(panel.x + column);
        const int y = static_cast<int>(panel.y - layout::kStatsFirstRowRise +
                                       layout::kStatsRowStep * (k % 5));
        label->setPosition(constants.ChangeCoord(x, y));
        label->setVisible(true);
    }
    if (matchWinner == 0) {
        const rules::MatchScore m =
            rules::ScoreMatch(player.totalPoints, cpu.totalPoints, roundsPlayerWon, roundsCpuWon);
        roundsBonus = m.dealsBonus;
        finalScorePlayer = m.winnerFinal;
        finalScoreCpu = m.loserFinal;
    } else {
        const rules::MatchScore m =
            rules::ScoreMatch(cpu.totalPoints, player.totalPoints, roundsCpuWon, roundsPlayerWon);
        roundsBonus = m.dealsBonus;
        finalScoreCpu = m.winnerFinal;
        finalScorePlayer = m.loserFinal;
    }
    const bool human = matchWinner == 0;
    const int texts[10] = {
        roundsPlayerWon,         player.totalPoints, human ? gameBonus : 0, human ? roundsBonus : 0,
        finalScorePlayer,        roundsCpuWon,       cpu.totalPoints,       human ? 0 : gameBonus,
        human ? 0 : roundsBonus, finalScoreCpu};
    for (std::size_t k = 0; k < 10; ++k)
        if (statsLabels[k]) statsLabels[k]->setString(std::to_string(texts[k]));
}

void HelloWorld::ContinueAfterStats() {
    gameState = table_state::kMatchesWon;
    ResetGameOver();
    for (engine::Label* label : statsLabels)
        show(label, false);
    show(statsPanel, false);
    // StepTotalWins returns at once while this button is visible, so leaving it on would keep the
    // matches won from appearing.
    show(continueButton, false);
}

void HelloWorld::StepTotalWins() {
    if (CheckAnimations() || visible(continueButton)) return;
    show(continueButton, true);
    ShowTotalWins();
}

void HelloWorld::ShowTotalWins() {
    show(totalWinsPanel, true);
    show(winsLabelPlayer, true);
    show(winsLabelCpu, true);
    if (winsLabelPlayer) winsLabelPlayer->setString(std::to_string(totalWinMatchesPlayer));
    if (winsLabelCpu) winsLabelCpu->setString(std::to_string(totalWinMatchesCpu));
}

void HelloWorld::UnshowTotalWins() {
    show(totalWinsPanel, false);
    show(winsLabelPlayer, false);
    show(winsLabelCpu, false);
}

void HelloWorld::ContinueAfterTotalWins() {
    UnshowTotalWins();
    gameState = table_state::kShuffle;  // a new match starts with a shuffle
    // Must be hidden before the next deal is scored, since StepScore takes a visible button to
    // mean that its work is done.
    show(continueButton, false);
}

// An ad is shown only if one is ready at this moment; otherwise play continues without waiting.
void HelloWorld::ShowAd() {
    engine::AdService& ads = engine::adService();
    if (ads.isReady("")) ads.show("");
}
