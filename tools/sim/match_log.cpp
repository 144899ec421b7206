/*
 * Records a match deal by deal and finds the first point where two recordings part. A deal is
 * opened with its deck and starter, gains moves singly or a step at a time, and is ended as drawn
 * or scored. Moves and endings go to the last deal in the list, so calls must come in playing
 * order. The comparison walks two logs in that same order and puts the first mismatch into words.
 */
#include "tools/sim/match_log.h"

#include <algorithm>

namespace sim {

namespace {

const char* SideName(int side) {
    return side == rules::kComputer ? "the computer" : "the person";
}

std::string CardsText(const std::vector<rules::CardId>& cards) {
    std::string text;
    for (rules::CardId card : cards) {
        if (!text.empty()) text += ' ';
        text += rules::NameOf(card);
    }
    return text;
}

// FirstDifference compares endings through this text, so only what is written here counts: a drawn
// deal's match points play no part. The unfinished test comes first because such a deal still has
// scorer -1.
std::string EndText(const LoggedDeal& d) {
    if (!d.finished) return "unfinished";
    if (d.drawn) return "drawn";
    return std::string(SideName(d.scorer)) + " scores " + std::to_string(d.points) + ", " +
           std::to_string(d.matchPoints[0]) + "-" + std::to_string(d.matchPoints[1]);
}

}  // namespace

void MatchLog::StartDeal(std::span<const rules::CardId> deck, int starter) {
    LoggedDeal d;
    d.deck.assign(deck.begin(), deck.end());
    d.starter = starter;
    deals_.push_back(std::move(d));
}

void MatchLog::Add(int side, rules::Move move) {
    // A move that comes before any StartDeal opens a deal with an empty deck, so that back() is
    // valid.
    if (deals_.empty()) deals_.emplace_back();
    deals_.back().moves.push_back({side, move});
}

void MatchLog::AddStep(int side, std::span<const rules::Move> moves) {
    if (deals_.empty()) deals_.emplace_back();
    std::vector<LoggedMove>& list = deals_.back().moves;
    // Sorting begins here, so lay-offs of earlier steps keep their places.
    const std::size_t from = list.size();
    for (const rules::Move& m : moves)
        list.push_back({side, m});
    // A run of lay-offs in one step, by id.
    for (std::size_t i = from; i < list.size();) {
        std::size_t j = i;
        while (j < list.size() && list[j].move.kind == rules::MoveKind::kLayOff)
            ++j;
        std::sort(
            list.begin() + static_cast<std::ptrdiff_t>(i),
            list.begin() + static_cast<std::ptrdiff_t>(j),
            [](const LoggedMove& a, const LoggedMove& b) { return a.move.card < b.move.card; });
        // When i is not a lay-off, j equals i and i must still advance, or the loop would never
        // end. A discard followed by lay-offs of ids 9 and 4 becomes the discard, 4, 9.
        i = j == i ? i + 1 : j;
    }
}

void MatchLog::NameLaidDown(rules::CardId card) {
    if (deals_.empty()) return;
    std::vector<LoggedMove>& moves = deals_.back().moves;
    // The search runs backwards to reach the latest close; with no close in the deal, nothing
    // changes.
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        if (it->move.kind == rules::MoveKind::kClose) {
            it->move.card = card;
            return;
        }
}

void MatchLog::EndDrawn() {
    if (deals_.empty()) return;
    deals_.back().finished = true;
    deals_.back().drawn = true;
}

void MatchLog::EndScored(int scorer, int points, std::array<int, 2> matchPoints) {
    if (deals_.empty()) return;
    LoggedDeal& d = deals_.back();
    d.finished = true;
    d.scorer = scorer;
    d.points = points;
    d.matchPoints = matchPoints;
}

std::string MoveText(const LoggedMove& move) {
    return std::string(SideName(move.side)) + ": " + rules::MoveName(move.move);
}

std::string FirstDifference(const MatchLog& table, const MatchLog& model) {
    const std::vector<LoggedDeal>& a = table.deals();
    const std::vector<LoggedDeal>& b = model.deals();
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string deal = "deal " + std::to_string(i + 1);
        if (i >= a.size()) return deal + ": the table played no such deal, the model did";
        if (i >= b.size()) return deal + ": the model played no such deal, the table did";
        const LoggedDeal& t = a[i];
        const LoggedDeal& m = b[i];
        if (t.deck != m.deck)
            return deal + ": dealt otherwise: the table " + CardsText(t.deck) + ", the model " +
                   CardsText(m.deck);
        if (t.starter != m.starter)
            return deal + ": the table's starter is " + SideName(t.starter) + ", the model's " +
                   SideName(m.starter);
        for (std::size_t k = 0; k < std::max(t.moves.size(), m.moves.size()); ++k) {
            // Both bounds are tested before indexing. If one side has four moves and the other the
            // same four and a fifth, k = 4 falls through and move 5 is reported against "no more
            // moves".
            if (k < t.moves.size() && k < m.moves.size() && t.moves[k] == m.moves[k]) continue;
            const std::string tm = k < t.moves.size() ? MoveText(t.moves[k]) : "no more moves";
            const std::string mm = k < m.moves.size() ? MoveText(m.moves[k]) : "no more moves";
            return deal + ", move " + std::to_string(k + 1) + ": the table " + tm + ", the model " +
                   mm;
        }
        if (EndText(t) != EndText(m))
            return deal + ": the table's deal ends " + EndText(t) + ", the model's " + EndText(m);
    }
    return "";
}

}  // namespace sim
