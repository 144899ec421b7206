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
// A text marked for the catalogue with a context that tells two uses of the same
// English words apart ("Gin" the button, "Gin" the close in a sentence).
#define NC_(context, text) text

namespace engine {

// The text in the chosen language; the text itself when the catalogue has none.
inline const char* tr(const char* msgid) {
    return msgid;
}

// The text of `msgid` in `context` (the catalogue's msgctxt).
inline const char* trc(const char* context, const char* msgid) {
    (void)context;
    return msgid;
}

// The form of a text that goes with the number `n` ("1 point", "5 points"):
// languages differ in which numbers take which form.
inline const char* trn(const char* singular, const char* plural, long n) {
    return n == 1 ? singular : plural;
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

// A whole number as the chosen language writes it.
inline std::string FormatNumber(long n) {
    return std::to_string(n);
}

// `text` with its first letter a capital, for a sentence that starts with a
// card's name ("the 10 of hearts does not fit..."). Letters outside ASCII and
// the Latin-1 block stay as they are.
inline std::string CapitalFirst(std::string text) {
    if (text.empty()) return text;
    unsigned char& c = reinterpret_cast<unsigned char&>(text[0]);
    if (c >= 'a' && c <= 'z') {
        c = static_cast<unsigned char>(c - 'a' + 'A');
    } else if (c == 0xC3 && text.size() > 1) {
        // U+00E0..U+00FE (but U+00F7, the division sign) are U+00C0..U+00DE
        // in capitals: the second byte loses 0x20.
        unsigned char& d = reinterpret_cast<unsigned char&>(text[1]);
        if (d >= 0xA0 && d <= 0xBE && d != 0xB7) d = static_cast<unsigned char>(d - 0x20);
    }
    return text;
}

}  // namespace engine
