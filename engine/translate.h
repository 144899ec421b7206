#pragma once
// Every text a player reads goes through tr(), so that it can be shown in the
// player's language; log and terminal lines stay English and do not.
//
//   label->setString(engine::tr("New Game"));
//   text = engine::Substitute(engine::tr("The computer took {0}"), {cardWords});
//
// A sentence is translated whole, with {0}, {1}... where its parts go: word
// order differs between languages, so a sentence is never built by joining
// translated pieces. N_() marks a text for the catalogue where it is stored
// (a table of names) and translated where it is shown.
#include <initializer_list>
#include <string>
#include <string_view>

#define N_(text) text

namespace engine {

// The text in the chosen language; the text itself when the catalogue has none.
inline const char* tr(const char* msgid) {
    return msgid;
}

// `pattern` with each {N} replaced by values[N]; an unknown {N} stays as it is.
inline std::string Substitute(std::string_view pattern,
                              std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '0');
            if (n < values.size()) {
                out += *(values.begin() + n);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
