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
//
// The catalogues are GNU gettext's compiled ones (po/<lang>.po through msgfmt),
// built into the program and handed over by addCatalogue; a text a catalogue
// lacks is shown in English.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#define N_(text) text
// A text marked for the catalogue with a context that tells two uses of the same
// English words apart ("Gin" the button, "Gin" the close in a sentence).
#define NC_(context, text) text

namespace engine {

// The text in the chosen language; the text itself when the catalogue has none.
// The pointer stays valid for the program's life.
const char* tr(const char* msgid);

// The text of `msgid` in `context` (the catalogue's msgctxt).
const char* trc(const char* context, const char* msgid);

// The form of a text that goes with the number `n` ("1 point", "5 points"):
// languages differ in which numbers take which form.
const char* trn(const char* singular, const char* plural, long n);

// The languages a player can choose, English first: "en", "es", "fr", "de",
// "it", "pt_BR".
const std::vector<std::string>& Languages();
// A language's own name for itself ("Deutsch"), for the choice in Options.
std::string LanguageName(const std::string& code);
// A made-up language for the fit test, never offered to the player: every text
// some 40 % longer and full of accented letters, its placeholders kept.
constexpr const char* kPseudoLanguage = "qps";

// The chosen language (one of Languages(), or kPseudoLanguage); "en" at first.
const std::string& Language();
// False, and the language kept, for a code that is neither.
bool SetLanguage(const std::string& code);
// Counts the changes of language, so that a text shown can notice one.
unsigned LanguageGeneration();

// A compiled catalogue (a .mo file's bytes) for `code`; the bytes must live for
// the program's life. False with `error` for bytes that are not a catalogue.
bool AddCatalogue(const std::string& code, const unsigned char* bytes, std::size_t size,
                  std::string& error);

// The first of `wanted` (most wanted first) that the game speaks, by its
// language part ("fr_CA.UTF-8" is French, "pt" Brazilian Portuguese); "en"
// when none is.
std::string PickLanguage(const std::vector<std::string>& wanted);
// The languages of the desktop's environment in the gettext order: LANGUAGE
// (a list split by ':'), then the first set of LC_ALL, LC_MESSAGES, LANG.
// "C" and "POSIX" are English.
std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang);

// Numbers as the chosen language writes them: the thousands separator and the
// decimal sign ("1,234.5" / "1.234,5" / "1 234,5"), the percent sign ("86%" /
// "86 %"), a date ("Dec 31, 2026" / "31/12/2026" / "31.12.2026").
std::string FormatNumber(long n);
std::string FormatDecimal(double value, int decimals);
std::string FormatPercent(long percent);
std::string FormatDate(int year, int month, int day);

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
