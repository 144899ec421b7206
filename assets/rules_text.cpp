// The rules page as plain text, for the rules screen inside the game: the same words as the
// page, one paragraph a line, so that the game can wrap them to its own width.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/rules.h"
#include "engine/translate.h"

namespace art {
namespace {

struct Entity {
    const char* name;
    const char* text;
};

const Entity kEntities[] = {
    {"&mdash;", " \xE2\x80\x94 "},
    {"&rsquo;", "\xE2\x80\x99"},
    {"&lsquo;", "\xE2\x80\x98"},
    {"&ldquo;", "\xE2\x80\x9C"},
    {"&rdquo;", "\xE2\x80\x9D"},
    {"&clubs;", "\xE2\x99\xA3"},
    {"&diams;", "\xE2\x99\xA6"},
    {"&hearts;", "\xE2\x99\xA5"},
    {"&spades;", "\xE2\x99\xA0"},
    {"&times;", "\xC3\x97"},
    {"&amp;", "&"},
    {"&lt;", "<"},
    {"&gt;", ">"},
    {"&nbsp;", " "},
};

bool startsWith(const std::string& s, std::size_t at, const char* prefix) {
    return s.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// What a tag turns into: a line break before a block, a marker at its start.
std::string tagText(const std::string& tag) {
    const bool closing = !tag.empty() && tag[0] == '/';
    const std::string name =
        tag.substr(closing ? 1 : 0, tag.find_first_of(" >") - (closing ? 1 : 0));
    if (name == "h2") return closing ? "\n" : "\n# ";
    if (name == "h3") return closing ? "\n" : "\n## ";
    if (name == "li") return closing ? "\n" : "\n- ";
    if (name == "tr") return closing ? "\n" : "\n| ";
    if (name == "td") return closing ? " | " : "";
    // A heading cell carries a mark the rules screen draws as a heading row.
    if (name == "th") return closing ? " | " : "\x02";
    if (name == "p" || name == "ul" || name == "ol" || name == "table" || name == "section")
        return "\n";
    if (name == "span" && !closing && tag.find("card") != std::string::npos) return " ";
    return "";
}

// Collapses runs of blanks, trims each line and drops empty ones.
std::string tidyLines(const std::string& raw) {
    std::string out, line;
    auto endLine = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        while (line.size() >= 2 && line.compare(line.size() - 2, 2, " |") == 0) {
            line.resize(line.size() - 2);
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
        }
        if (!line.empty() && line != "|") out += line + "\n";
        line.clear();
    };
    for (char c : raw) {
        if (c == '\n') {
            endLine();
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!line.empty() && line.back() != ' ') line += ' ';
            continue;
        }
        line += c;
    }
    endLine();
    return out;
}

}  // namespace

std::string rulesText(const Translate& translate) {
    const std::string page = rulesPage(translate);
    std::size_t at = page.find("<section");
    if (at == std::string::npos) at = 0;
    const std::size_t end = page.find("<footer");
    // TRANSLATORS: the heading of the rules screen inside the game.
    const char* heading = N_("Velantra: the rules");
    std::string raw = std::string("# ") + (translate ? translate(heading) : heading) + "\n";
    while (at < page.size() && at != end) {
        if (page[at] == '<') {
            const std::size_t close = page.find('>', at);
            if (close == std::string::npos) break;
            raw += tagText(page.substr(at + 1, close - at - 1));
            at = close + 1;
            continue;
        }
        bool matched = false;
        if (page[at] == '&') {
            for (const Entity& e : kEntities) {
                if (!startsWith(page, at, e.name)) continue;
                raw += e.text;
                at += std::char_traits<char>::length(e.name);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        raw += page[at] == '\n' ? ' ' : page[at];
        ++at;
    }
    return tidyLines(raw);
}

void generateRulesText(const std::string& outDir, const std::string& name,
                       const Translate& translate) {
    std::filesystem::create_directories(outDir);
    const std::string path = outDir + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << rulesText(translate);
    if (!file.flush()) {
        std::fprintf(stderr, "velantra-assets: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace art
