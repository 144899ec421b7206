/*
 * Lets tests state hands and expected results as plain text: Ids makes the input for an analysis,
 * and the other helpers turn its cards, groups and arrangements into strings and index lists that
 * compare directly.
 */
#pragma once
// Hands written as the table names cards ("7S 13H 52J"), read as ids, and the
// analysis' answers written back as names.
#include <sstream>
#include <string>
#include <vector>

#include "rules/cards.h"
#include "rules/melds.h"

namespace hand_ids {

inline std::vector<rules::CardId> Ids(const std::string& names) {
    std::vector<rules::CardId> ids;
    std::istringstream in(names);
    // A word that names no card goes in as kNoCard and is not dropped; an empty text gives an
    // empty list.
    for (std::string name; in >> name;)
        ids.push_back(rules::IdOfName(name));
    return ids;
}

template <class Cards>
std::string Names(const Cards& cards) {
    std::string out;
    for (rules::CardId card : cards) {
        if (!out.empty()) out += ' ';
        out += rules::NameOf(card);
    }
    return out;
}

inline std::string NameOrDash(rules::CardId card) {
    return card == rules::kNoCard ? "-" : rules::NameOf(card);
}

inline std::vector<std::string> GroupNames(const rules::HandAnalysis& analysis) {
    std::vector<std::string> out;
    for (const rules::MeldGroup& group : analysis.groups())
        out.push_back(Names(group));
    return out;
}

// Each number is an index into analysis.groups(), and so also into the list GroupNames returns.
inline std::vector<std::vector<int32_t>> Arrangements(const rules::HandAnalysis& analysis) {
    std::vector<std::vector<int32_t>> out;
    for (std::size_t i = 0; i < analysis.arrangementCount(); ++i)
        out.push_back(analysis.arrangement(i).meldIndices);
    return out;
}

}  // namespace hand_ids
