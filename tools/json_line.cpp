#include "tools/json_line.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace json_line {

namespace {

// Nesting deeper than this is refused rather than followed: no request needs
// it, and a hostile line must not build a value without end.
constexpr std::size_t kMaxDepth = 64;

// Names the first thing in `text` that keeps it from being a request value, in
// the words of the error answers; empty when it finds nothing wrong. It runs
// only once the parser has refused a line, to say where and why.
class FaultFinder {
  public:
    explicit FaultFinder(std::string_view text) : text_(text) {}

    std::string run() {
        skipSpace();
        if (atEnd()) return "empty input, expected a JSON value";
        if (!value(0)) return error_;
        skipSpace();
        if (!atEnd()) return "unexpected text after the value at offset " + offset();
        return {};
    }

  private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    std::string offset() const { return std::to_string(pos_); }

    bool fail(const std::string& message) {
        error_ = message + " at offset " + offset();
        return false;
    }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }

    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    bool value(std::size_t depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        skipSpace();
        if (atEnd()) return fail("unexpected end of input, expected a value");
        const char c = peek();
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return string();
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (literal("true") || literal("false") || literal("null")) return true;
        return fail(std::string("unexpected character '") + c + "'");
    }

    bool object(std::size_t depth) {
        ++pos_;  // '{'
        skipSpace();
        if (!atEnd() && peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipSpace();
            if (atEnd() || peek() != '"') return fail("expected a member name in quotes");
            if (!string()) return false;
            skipSpace();
            if (atEnd() || peek() != ':') return fail("expected ':' after a member name");
            ++pos_;
            if (!value(depth + 1)) return false;
            skipSpace();
            if (atEnd()) return fail("unexpected end of input inside an object");
            if (peek() == '}') {
                ++pos_;
                return true;
            }
            if (peek() != ',') return fail("expected ',' or '}' in an object");
            ++pos_;
        }
    }

    bool array(std::size_t depth) {
        ++pos_;  // '['
        skipSpace();
        if (!atEnd() && peek() == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            if (!value(depth + 1)) return false;
            skipSpace();
            if (atEnd()) return fail("unexpected end of input inside an array");
            if (peek() == ']') {
                ++pos_;
                return true;
            }
            if (peek() != ',') return fail("expected ',' or ']' in an array");
            ++pos_;
        }
    }

    bool digitAt(std::size_t at) const {
        return at < text_.size() && text_[at] >= '0' && text_[at] <= '9';
    }

    bool number() {
        const std::size_t start = pos_;
        const bool negative = peek() == '-';
        if (negative) ++pos_;
        if (!digitAt(pos_)) return fail("expected a digit");
        if (peek() == '0' && digitAt(pos_ + 1)) return fail("leading zeros are not allowed");
        // Accumulate as a negative number so the most negative value fits.
        std::int64_t n = 0;
        constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
        while (digitAt(pos_)) {
            const int digit = peek() - '0';
            if (n < (kMin + digit) / 10) {
                pos_ = start;
                return fail("integer out of range");
            }
            n = n * 10 - digit;
            ++pos_;
        }
        if (!atEnd() && (peek() == '.' || peek() == 'e' || peek() == 'E'))
            return fail("only whole numbers are accepted");
        if (!negative && n == kMin) {
            pos_ = start;
            return fail("integer out of range");
        }
        return true;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The code unit of a \u escape's four hex digits, which it moves past.
    std::optional<unsigned> hex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        unsigned u = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int d = hexDigit(text_[pos_ + i]);
            if (d < 0) return std::nullopt;
            u = u * 16 + static_cast<unsigned>(d);
        }
        pos_ += 4;
        return u;
    }

    bool escape() {
        if (atEnd()) return fail("unterminated escape");
        const char e = peek();
        if (std::string_view("\"\\/bfnrt").find(e) != std::string_view::npos) {
            ++pos_;
            return true;
        }
        if (e != 'u') return fail(std::string("unknown escape '\\") + e + "'");
        ++pos_;
        const std::optional<unsigned> cp = hex4();
        if (!cp) return fail("bad \\u escape");
        if (*cp >= 0xDC00 && *cp <= 0xDFFF) return fail("lone surrogate in \\u escape");
        if (*cp < 0xD800 || *cp > 0xDBFF) return true;
        // A high surrogate must be followed by its low half.
        if (!literal("\\u")) return fail("lone surrogate in \\u escape");
        const std::optional<unsigned> low = hex4();
        if (!low || *low < 0xDC00 || *low > 0xDFFF) return fail("lone surrogate in \\u escape");
        return true;
    }

    bool string() {
        ++pos_;  // the opening quote
        for (;;) {
            if (atEnd()) return fail("unterminated string");
            const char c = peek();
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character inside a string");
            ++pos_;
            if (c == '\\' && !escape()) return false;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

// The positions of the opening and closing quote of each string in `text`, in
// order. Only asked of the part the parser has accepted, where every quote
// outside a string opens one.
std::vector<std::pair<std::size_t, std::size_t>> StringSpans(std::string_view text) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '"') continue;
        const std::size_t open = i++;
        while (i < text.size() && text[i] != '"')
            i += text[i] == '\\' ? 2 : 1;
        spans.emplace_back(open, i);
    }
    return spans;
}

// The text a string literal's body stands for; `body` is one the parser accepted.
std::string Unescape(std::string_view body) {
    const Json s = Json::parse("\"" + std::string(body) + "\"", nullptr, false);
    return s.is_string() ? s.get<std::string>() : std::string(body);
}

// Builds the value as the parser reads it, refusing what a request may not hold:
// fractions, integers past 64 bits, repeated members and deep nesting. The parser
// reads `masked`, the line with '?' for each byte that is not UTF-8 (`badBytes`);
// the strings get those bytes back from `text`, the line as it came.
class Builder {
  public:
    Builder(std::string_view text, std::string_view masked,
            const std::vector<std::size_t>& badBytes)
        : text_(text), masked_(masked), badBytes_(badBytes) {}

    Json take() { return std::move(root_); }
    // Why the builder stopped the parser, when it said so itself; empty otherwise.
    const std::string& refusal() const { return refusal_; }

    bool null() { return put(nullptr); }
    bool boolean(bool b) { return put(b); }
    bool number_integer(std::int64_t n) { return put(n); }
    bool number_unsigned(std::uint64_t n) {
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        return put(static_cast<std::int64_t>(n));
    }
    bool number_float(double, const std::string&) { return false; }
    bool string(std::string& s) { return put(restored(std::move(s))); }
    bool binary(Json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(std::string& k) {
        std::string name = restored(std::move(k));
        if (open_.back()->contains(name)) {
            const std::size_t end = span(strings_ - 1).second + 1;
            refusal_ = "repeated member \"" + name + "\" at offset " + std::to_string(end);
            return false;
        }
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    Json* place(Json v) {
        if (open_.size() > kMaxDepth) return nullptr;
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        return &(parent[key_] = std::move(v));
    }
    bool put(Json v) { return place(std::move(v)) != nullptr; }
    bool open(Json container) {
        Json* placed = place(std::move(container));
        if (placed) open_.push_back(placed);
        return placed != nullptr;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    std::pair<std::size_t, std::size_t> span(std::size_t index) {
        if (spans_.empty()) spans_ = StringSpans(masked_);
        return spans_.at(index);
    }

    // The string the parser read as `decoded`, with the bytes that are not UTF-8
    // put back in the places of their '?'.
    std::string restored(std::string decoded) {
        const std::size_t index = strings_++;
        if (badBytes_.empty()) return decoded;
        const auto [opening, closing] = span(index);
        auto bad = std::lower_bound(badBytes_.begin(), badBytes_.end(), opening);
        if (bad == badBytes_.end() || *bad > closing) return decoded;
        std::string out;
        std::size_t from = opening + 1;
        for (; bad != badBytes_.end() && *bad < closing; ++bad) {
            out += Unescape(text_.substr(from, *bad - from));
            out += text_[*bad];
            from = *bad + 1;
        }
        out += Unescape(text_.substr(from, closing - from));
        return out;
    }

    std::string_view text_;
    std::string_view masked_;
    const std::vector<std::size_t>& badBytes_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    std::size_t strings_ = 0;  // the strings and member names read so far
    Json root_;
    std::vector<Json*> open_;
    std::string key_;
    std::string refusal_;
};

// `text` as the parser should read it. Each byte that is not part of
// well-formed UTF-8 becomes '?' and its position goes to `badBytes`: the parser
// refuses such bytes, a request may hold them in strings. A NUL byte, where the
// parser would end its input, becomes another control character, which it
// refuses inside and outside strings alike, as a request does a NUL.
std::string MaskBadBytes(std::string_view text, std::vector<std::size_t>& badBytes) {
    std::string masked(text);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            masked[i] = '?';
            badBytes.push_back(i);
        } else if (text[i] == '\0') {
            masked[i] = '\x01';
        }
        i += n == 0 ? 1 : n;
    }
    return masked;
}

bool StartsWithByteOrderMark(std::string_view text) {
    return text.substr(0, 3) == "\xef\xbb\xbf";
}

void Write(std::string& out, const Json& value) {
    if (value.is_object()) {
        out += '{';
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin()) out += ", ";
            out += Quote(it.key());
            out += ": ";
            Write(out, it.value());
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it != value.begin()) out += ", ";
            Write(out, *it);
        }
        out += ']';
    } else if (value.is_string()) {
        out += Quote(value.get_ref<const std::string&>());
    } else {
        out += value.dump();
    }
}

}  // namespace

ParseResult Parse(std::string_view text) {
    ParseResult result;
    // The parser skips a leading byte order mark, where a request may not have
    // one: the fault finder names it at once.
    if (!StartsWithByteOrderMark(text)) {
        std::vector<std::size_t> badBytes;
        const std::string masked = MaskBadBytes(text, badBytes);
        Builder builder(text, masked, badBytes);
        if (Json::sax_parse(masked, &builder)) {
            result.value = builder.take();
            return result;
        }
        result.error = builder.refusal();
    }
    if (result.error.empty()) result.error = FaultFinder(text).run();
    // The parser and the fault finder agree on what a request is; should they
    // not, the line is still refused.
    if (result.error.empty()) result.error = "not a value a request can be";
    return result;
}

std::string Line(const Json& value) {
    std::string out;
    Write(out, value);
    return out;
}

std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned c = byte(at);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    return n;
}

std::string Printable(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        const std::size_t n = u >= 0x80 ? Utf8Length(text, i) : 1;
        if (u == '\n') {
            out += "\\n";
        } else if (u == '\r') {
            out += "\\r";
        } else if (u == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F || n == 0) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out.append(text.substr(i, n));
            i += n - 1;
        }
    }
    return out;
}

std::string Quote(std::string_view text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            // A byte that starts no valid UTF-8 sequence would make the line invalid JSON.
            const std::size_t n = Utf8Length(text, i);
            if (n == 0) {
                out += "\\ufffd";
            } else {
                out.append(text.substr(i, n));
                i += n - 1;
            }
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

}  // namespace json_line
