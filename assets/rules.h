#pragma once

#include <string>

namespace art {

// The rules page the main menu's Rules button opens: one self-contained HTML file (inline
// style, no scripts, nothing fetched), the same bytes on every run.
std::string rulesPage();
// Writes rulesPage() to rules.html in `outDir`; exits with a message when it cannot.
void generateRules(const std::string& outDir);
// The same rules as plain text for the game's own rules screen: one paragraph a line, headings
// after "# " and "## ", list items after "- ", table rows between "|" marks (a heading
// cell starts with the byte 0x02).
std::string rulesText();
// Writes rulesText() to rules.txt in `outDir`; exits with a message when it cannot.
void generateRulesText(const std::string& outDir);

}  // namespace art
