#pragma once

#include <functional>
#include <string>

namespace art {

// A text of the rules in a language: its catalogue's translation, or the text itself.
using Translate = std::function<const char*(const char*)>;

// The rules page the main menu's Rules button opens: one self-contained HTML file (inline
// style, no scripts, nothing fetched), the same bytes on every run. In `language`, whose
// texts `translate` gives; without one, English.
std::string rulesPage(const Translate& translate = {}, const std::string& language = "en");
// Writes rulesPage() to `name` (rules.html, rules.de.html) in `outDir`; exits with a message
// when it cannot.
void generateRules(const std::string& outDir, const std::string& name = "rules.html",
                   const Translate& translate = {}, const std::string& language = "en");
// The same rules as plain text for the game's own rules screen: one paragraph a line, headings
// after "# " and "## ", list items after "- ", table rows between "|" marks (a heading
// cell starts with the byte 0x02).
std::string rulesText(const Translate& translate = {});
// Writes rulesText() to `name` (rules.txt, rules.de.txt) in `outDir`; exits with a message
// when it cannot.
void generateRulesText(const std::string& outDir, const std::string& name = "rules.txt",
                       const Translate& translate = {});

}  // namespace art
