/*
 * Looks up texts in compiled gettext catalogues and writes numbers, percentages and dates as the
 * current language does. AddCatalogue parses a catalogue into views of the caller's bytes,
 * SetLanguage points `current` at the chosen one, and tr, trc and trn search it, falling back to
 * the English they were given. They share the one state(), whose lock covers the pseudo-language's
 * texts but not the language or the catalogues. PickLanguage turns locale names, such as those
 * LanguagesFromEnvironment gathers, into a code SetLanguage accepts.
 */
#include "engine/translate.h"

#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

namespace engine {
namespace {

// One compiled catalogue: each msgid (with "context\x04" before it when it has
// one) to its translations, the plural forms one after another split by NULs.
struct Catalogue {
    // Both sides are views into the bytes given to AddCatalogue, so those bytes must stay in place
    // and unchanged as long as the catalogue is used.
    std::unordered_map<std::string_view, std::string_view> texts;
};

struct Translations {
    std::map<std::string, Catalogue> catalogues;
    std::string language = "en";
    // Points into `catalogues`, whose nodes keep their place when others are added. Null when the
    // language has no catalogue; lookups then give the English text.
    const Catalogue* current = nullptr;
    // Goes up when the language changes or its catalogue is loaded, so that whoever keeps a
    // translated text can tell it is out of date.
    unsigned generation = 0;
    // The pseudo-language's texts, made when first asked for; a node of the
    // map keeps its place, so the pointers handed out stay valid.
    std::unordered_map<std::string, std::string> pseudo;
    std::mutex pseudoLock;
};

Translations& state() {
    static Translations t;
    return t;
}

bool pseudo() {
    return state().language == kPseudoLanguage;
}

// Put together by shifts, so the machine's own byte order and alignment don't matter; unswapped
// means lowest byte first. The caller must have checked that four bytes are there.
uint32_t readWord(const unsigned char* bytes, std::size_t at, bool swapped) {
    const uint32_t b0 = bytes[at], b1 = bytes[at + 1], b2 = bytes[at + 2], b3 = bytes[at + 3];
    return swapped ? (b0 << 24) | (b1 << 16) | (b2 << 8) | b3
                   : (b3 << 24) | (b2 << 16) | (b1 << 8) | b0;
}

// Latin-1 letters the font has, standing in for the plain ones.
const char* accented(char c) {
    switch (c) {
        case 'a':
            return "\xC3\xA1";  // á
        case 'e':
            return "\xC3\xA9";  // é
        case 'i':
            return "\xC3\xAE";  // î
        case 'o':
            return "\xC3\xB6";  // ö
        case 'u':
            return "\xC3\xBC";  // ü
        case 'c':
            return "\xC3\xA7";  // ç
        case 'n':
            return "\xC3\xB1";  // ñ
        case 'y':
            return "\xC3\xBD";  // ý
        case 'A':
            return "\xC3\x85";  // Å
        case 'E':
            return "\xC3\x89";  // É
        case 'I':
            return "\xC3\x8E";  // Î
        case 'O':
            return "\xC3\x98";  // Ø
        case 'U':
            return "\xC3\x9C";  // Ü
        case 'C':
            return "\xC3\x87";  // Ç
        case 'N':
            return "\xC3\x91";  // Ñ
        default:
            return nullptr;
    }
}

// About 40 % longer: every letter in accented form, and two letters of every
// five written twice; placeholders, line breaks and other signs stay.
std::string Pseudo(const char* text) {
    std::string out;
    int letters = 0;
    for (const char* p = text; *p; ++p) {
        // Each test runs only if the one before it held, so a "{" at the end of the text is not
        // read past its NUL.
        if (p[0] == '{' && p[1] >= '0' && p[1] <= '9' && p[2] == '}') {
            out.append(p, 3);
            p += 2;
            continue;
        }
        const char c = *p;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const char* a = accented(c);
        const std::string one = a ? std::string(a) : std::string(1, c);
        out += one;
        // Only letters are counted, so signs and placeholders don't shift the pattern: in "Hello"
        // letters 0 and 1 are doubled, giving "HHééllö".
        if (letter && (letters++ % 5) < 2) out += a ? one : std::string(1, c);
    }
    return out;
}

const std::string_view* find(const char* key) {
    const Catalogue* c = state().current;
    if (!c) return nullptr;
    auto it = c->texts.find(key);
    return it == c->texts.end() ? nullptr : &it->second;
}

const char* pseudoText(const char* text) {
    Translations& t = state();
    std::lock_guard<std::mutex> hold(t.pseudoLock);
    auto it = t.pseudo.find(text);
    // Each text is made once and then kept, so asking again gives the same pointer.
    if (it == t.pseudo.end()) it = t.pseudo.emplace(text, Pseudo(text)).first;
    return it->second.c_str();
}

// French and Brazilian Portuguese say "0 point", "1 point", "2 points"; the others
// "0 points".
std::size_t pluralForm(long n) {
    const std::string& l = state().language;
    if (l == "fr" || l == "pt_BR") return n > 1 ? 1 : 0;
    return n == 1 ? 0 : 1;
}

// The separators of a language: thousands, decimal, and what stands between a
// number and its percent sign.
struct Signs {
    const char* thousands;
    const char* decimal;
    const char* beforePercent;
};

// A no-break space keeps "1 234" and "86 %" on one line.
constexpr const char* kNoBreakSpace = "\xC2\xA0";

Signs signs() {
    const std::string& l = state().language;
    if (l == "fr") return {kNoBreakSpace, ",", kNoBreakSpace};
    if (l == "de") return {".", ",", kNoBreakSpace};
    if (l == "es") return {".", ",", kNoBreakSpace};
    if (l == "it" || l == "pt_BR") return {".", ",", ""};
    return {",", ".", ""};
}

std::string grouped(unsigned long n, const char* separator, bool groupFour) {
    std::string digits = std::to_string(n);
    // Spanish leaves a number of four digits whole ("1234", "12.345").
    if (!groupFour && digits.size() <= 4) return digits;
    std::string out;
    // The leading group has 1 to 3 digits, never 0, so no separator comes first: "1234567" starts
    // with 1 and gives "1,234,567", "123456" starts with 3.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (std::size_t i = first; i < digits.size(); i += 3) {
        out += separator;
        out.append(digits, i, 3);
    }
    return out;
}

std::string formatWhole(long n) {
    const Signs s = signs();
    // The smallest long has no positive counterpart, so n + 1 is negated and the 1 added back as
    // unsigned: -5 gives 4, then 5.
    const unsigned long magnitude =
        n < 0 ? static_cast<unsigned long>(-(n + 1)) + 1 : static_cast<unsigned long>(n);
    return (n < 0 ? "-" : "") + grouped(magnitude, s.thousands, state().language != "es");
}

}  // namespace

// The result may be `msgid` itself, so it lives no longer than that does. An empty translation
// counts as none.
const char* tr(const char* msgid) {
    if (!msgid || !*msgid) return msgid;
    if (pseudo()) return pseudoText(msgid);
    const std::string_view* text = find(msgid);
    return text && !text->empty() ? text->data() : msgid;
}

const char* trc(const char* context, const char* msgid) {
    if (!msgid || !*msgid) return msgid;
    if (pseudo()) return pseudoText(msgid);
    if (!state().current) return msgid;
    // The same key the catalogue holds for a msgid with a context. It serves the search only: the
    // text returned lies in the catalogue, not in this string.
    std::string key = context;
    key += '\x04';
    key += msgid;
    const std::string_view* text = find(key.c_str());
    return text && !text->empty() ? text->data() : msgid;
}

const char* trn(const char* singular, const char* plural, long n) {
    const char* english = n == 1 ? singular : plural;
    if (pseudo()) return pseudoText(english);
    const std::string_view* text = find(singular);
    if (!text) return english;
    // The forms one after another, each ended by a NUL.
    std::size_t form = pluralForm(n);
    const char* p = text->data();
    const char* end = text->data() + text->size();
    // With "punto\0puntos" and n = 2, form is 1 and p moves 6 bytes on to "puntos". If the
    // translation has too few forms, p reaches or passes the end and the English is returned.
    while (form > 0 && p < end) {
        p += std::strlen(p) + 1;
        --form;
    }
    return p < end && *p ? p : english;
}

const std::vector<std::string>& Languages() {
    static const std::vector<std::string> codes = {"en", "es", "fr", "de", "it", "pt_BR"};
    return codes;
}

std::string LanguageName(const std::string& code) {
    if (code == "es") return "Español";
    if (code == "fr") return "Français";
    if (code == "de") return "Deutsch";
    if (code == "it") return "Italiano";
    if (code == "pt_BR") return "Português (Brasil)";
    if (code == kPseudoLanguage) return Pseudo("Pseudo");
    return "English";
}

const std::string& Language() {
    return state().language;
}

bool SetLanguage(const std::string& code) {
    Translations& t = state();
    bool known = code == kPseudoLanguage;
    for (const std::string& c : Languages())
        known |= c == code;
    if (!known) return false;
    // Choosing the language already in use succeeds without raising the generation or marking the
    // nodes changed.
    if (code == t.language) return true;
    t.language = code;
    auto it = t.catalogues.find(code);
    // A known language without a catalogue is still accepted; AddCatalogue sets the pointer if one
    // comes later.
    t.current = it == t.catalogues.end() ? nullptr : &it->second;
    ++t.generation;
    Node::markChanged();  // the frame shows other texts now
    return true;
}

unsigned LanguageGeneration() {
    return state().generation;
}

bool AddCatalogue(const std::string& code, const unsigned char* bytes, std::size_t size,
                  std::string& error) {
    // The header: magic, revision, count, offset of the originals, offset of
    // the translations; each table a (length, offset) pair per text.
    if (size < 28) {
        error = "the catalogue is too short";
        return false;
    }
    // Read lowest byte first whatever the file's order: if the magic comes out reversed, the file
    // was written the other way round and every later word is read swapped.
    const uint32_t magic = readWord(bytes, 0, false);
    bool swapped = false;
    if (magic == 0xde120495u) {
        swapped = true;
    } else if (magic != 0x950412deu) {
        error = "not a compiled catalogue";
        return false;
    }
    const uint32_t count = readWord(bytes, 8, swapped);
    const uint32_t originals = readWord(bytes, 12, swapped);
    const uint32_t translations = readWord(bytes, 16, swapped);
    // Divides the room left instead of multiplying the count, which could wrap in 32 bits. With
    // size 100 and a table at 28, 72 / 8 leaves room for 9 entries. The first test keeps the
    // subtraction from going below zero.
    auto tableFits = [size, count](uint32_t at) { return at <= size && (size - at) / 8 >= count; };
    if (!tableFits(originals) || !tableFits(translations)) {
        error = "the catalogue's tables run past its end";
        return false;
    }
    // Filled apart from the shared state, so a catalogue that fails halfway leaves the one loaded
    // before in use.
    Catalogue catalogue;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t idLength = readWord(bytes, originals + 8 * i, swapped);
        const uint32_t idAt = readWord(bytes, originals + 8 * i + 4, swapped);
        const uint32_t textLength = readWord(bytes, translations + 8 * i, swapped);
        const uint32_t textAt = readWord(bytes, translations + 8 * i + 4, swapped);
        // Each text is followed by a NUL that its length leaves out.
        if (idAt >= size || size - idAt <= idLength || textAt >= size ||
            size - textAt <= textLength || bytes[idAt + idLength] || bytes[textAt + textLength]) {
            error = "text " + std::to_string(i) + " of the catalogue runs past its end";
            return false;
        }
        const char* id = reinterpret_cast<const char*>(bytes + idAt);
        if (idLength == 0) continue;  // the header
        // A plural's msgid is "singular\0plural": looked up by the singular.
        const std::string_view key(id, std::strlen(id));
        // The text keeps its full length, inner NULs included, as trn steps through them to find a
        // plural form.
        catalogue.texts[key] =
            std::string_view(reinterpret_cast<const char*>(bytes + textAt), textLength);
    }
    Translations& t = state();
    t.catalogues[code] = std::move(catalogue);
    // The language may have been set before its catalogue came, with `current` still null.
    if (t.language == code) {
        t.current = &t.catalogues[code];
        ++t.generation;
    }
    return true;
}

// Takes the first wish that can be met: "pt-PT.UTF-8" is cut to "pt-PT", becomes "pt_PT", then
// "pt", and gives "pt_BR". Unknown languages are passed over, but English ends the search even if
// others follow.
std::string PickLanguage(const std::vector<std::string>& wanted) {
    for (const std::string& w : wanted) {
        std::string lang = w.substr(0, w.find_first_of(".@"));
        std::replace(lang.begin(), lang.end(), '-', '_');
        const std::string base = lang.substr(0, lang.find('_'));
        std::string lower;
        for (char c : base)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower == "c" || lower == "posix" || lower == "en") return "en";
        if (lower == "pt") return "pt_BR";
        for (const std::string& code : Languages())
            if (code == lower) return code;
    }
    return "en";
}

std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang) {
    std::vector<std::string> out;
    // The first that is neither null nor empty counts, in the order LC_ALL, LC_MESSAGES, LANG.
    const char* locale = lcAll && *lcAll             ? lcAll
                         : lcMessages && *lcMessages ? lcMessages
                         : lang && *lang             ? lang
                                                     : "";
    // gettext reads LANGUAGE only when a locale is set at all (not "C").
    const bool localeSet = *locale && std::strcmp(locale, "C") && std::strcmp(locale, "POSIX");
    if (language && *language && localeSet) {
        std::string list = language;
        std::size_t start = 0;
        // LANGUAGE "fr::de" gives "fr" and "de", the empty item being dropped. At the last item
        // `end` is the size, so `start` goes one past it and the loop stops.
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start) out.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    // Comes after the LANGUAGE list, as the last choice. "C" is passed on too; PickLanguage reads
    // it as English.
    if (*locale) out.push_back(locale);
    return out;
}

std::string FormatNumber(long n) {
    return formatWhole(n);
}

std::string FormatDecimal(double value, int decimals) {
    if (!std::isfinite(value)) return "-";
    decimals = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // Rounded once, before the split, so a carry reaches the whole part: 1.996 with 2 decimals
    // becomes 200, then "2.00". The sign is left out when all rounds to zero: -0.004 gives "0.00".
    const long long scaled = std::llround(std::fabs(value) * scale);
    const long long whole = scaled / static_cast<long long>(scale);
    std::string out =
        (value < 0 && scaled != 0 ? "-" : "") +
        grouped(static_cast<unsigned long>(whole), signs().thousands, state().language != "es");
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % static_cast<long long>(scale));
        out += signs().decimal;
        // The remainder has lost its leading zeros: 2.05 with 2 decimals leaves 5, which is filled
        // up to "05".
        out += std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return out;
}

// Takes the percentage itself, not a fraction: 86 gives "86%" in English.
std::string FormatPercent(long percent) {
    return formatWhole(percent) + signs().beforePercent + "%";
}

// Day 5 of month 3 begins "05.03." in German, "05/03/" in French and "Mar 5," in English, which
// the pseudo-language uses too. Only the English form checks the month, writing "?" outside 1 to
// 12.
std::string FormatDate(int year, int month, int day) {
    auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    const std::string& l = state().language;
    if (l == "de") return two(day) + "." + two(month) + "." + std::to_string(year);
    if (l == "es" || l == "fr" || l == "it" || l == "pt_BR")
        return two(day) + "/" + two(month) + "/" + std::to_string(year);
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* m = month >= 1 && month <= 12 ? months[month - 1] : "?";
    return std::string(m) + " " + std::to_string(day) + ", " + std::to_string(year);
}

}  // namespace engine
