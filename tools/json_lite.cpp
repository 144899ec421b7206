/*
 * Reads one JSON value from text into a tree of `Value` nodes, and writes text back as JSON
 * literals, terminal-friendly messages or comma-separated members. `Parse` makes a `Reader`, which
 * descends recursively through the text with one shared position; a failure at any depth records a
 * message, unwinds as an empty optional and ends up in the result's error string. Asking a `Value`
 * for the wrong kind is treated differently, as a caller's mistake that throws. The writing side
 * shares one UTF-8 check, which decides what passes through and what is escaped, and
 * `ObjectWriter` puts its names and strings through `Quote`.
 */
#include "tools/json_lite.h"

#include <limits>
#include <stdexcept>

namespace json_lite {

// The factories start from a default `Value`, which is also what the reader returns for null, then
// set the kind together with the one field that kind uses. The accessors trust the kind alone, so
// the two must be set together.
Value Value::MakeBool(bool b) {
    Value v;
    v.kind_ = Kind::Bool;
    v.bool_ = b;
    return v;
}

Value Value::MakeInteger(std::int64_t n) {
    Value v;
    v.kind_ = Kind::Integer;
    v.integer_ = n;
    return v;
}

Value Value::MakeString(std::string s) {
    Value v;
    v.kind_ = Kind::String;
    v.string_ = std::move(s);
    return v;
}

Value Value::MakeArray(std::vector<Value> items) {
    Value v;
    v.kind_ = Kind::Array;
    v.array_ = std::move(items);
    return v;
}

// Takes the members in the order given and does not look for repeated names; the reader has
// refused those before it calls this.
Value Value::MakeObject(std::vector<Member> members) {
    Value v;
    v.kind_ = Kind::Object;
    v.object_ = std::move(members);
    return v;
}

namespace {
// Guards the typed accessors. A mismatch throws, for example "json value is not an integer", so
// callers test the kind first when the input decides it.
void Expect(bool ok, const char* what) {
    if (!ok) throw std::logic_error(std::string("json value is not ") + what);
}
}  // namespace

bool Value::asBool() const {
    Expect(isBool(), "a boolean");
    return bool_;
}

std::int64_t Value::asInteger() const {
    Expect(isInteger(), "an integer");
    return integer_;
}

const std::string& Value::asString() const {
    Expect(isString(), "a string");
    return string_;
}

const std::vector<Value>& Value::asArray() const {
    Expect(isArray(), "an array");
    return array_;
}

const std::vector<Value::Member>& Value::asObject() const {
    Expect(isObject(), "an object");
    return object_;
}

// Gives null both for a missing member and for a value that is not an object, so lookups need no
// kind check first. A member whose value is JSON null still gives a non-null pointer. The pointer
// refers into this value and must not outlive it.
const Value* Value::find(std::string_view key) const {
    if (!isObject()) return nullptr;
    for (const Member& m : object_)
        if (m.first == key) return &m.second;
    return nullptr;
}

namespace {

// Nesting deeper than this is refused rather than followed: no request needs
// it, and a hostile line must not exhaust the stack.
constexpr int kMaxDepth = 64;

// A recursive descent parser for a single run: the position starts at zero and is not reset. Each
// parsing method starts at the first character of its construct and, on success, leaves the
// position just past the last one.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}

    ParseResult run() {
        ParseResult result;
        skipSpace();
        if (atEnd()) return fail("empty input, expected a JSON value");
        std::optional<Value> v = value(0);
        if (!v) return fail(error_);
        skipSpace();
        // A value must use up the whole text: "1 2" parses the 1, then fails here at offset 2.
        if (!atEnd()) return fail("unexpected text after the value at offset " + offset());
        result.value = std::move(v);
        return result;
    }

  private:
    ParseResult fail(std::string message) {
        ParseResult r;
        r.error = std::move(message);
        return r;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    // Requires that the end has not been reached; callers check `atEnd` first or have already seen
    // a character here.
    char peek() const { return text_[pos_]; }
    std::string offset() const { return std::to_string(pos_); }

    // Returns `nullopt` so that a parser of any result type can record the failure and return in
    // one statement. The offset is the position at the time of the call, so callers move it to the
    // offending place beforehand.
    std::nullopt_t error(std::string message) {
        error_ = std::move(message) + " at offset " + offset();
        return std::nullopt;
    }

    void skipSpace() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++pos_;
    }

    // Moves on only when the whole word matches; near the end `substr` yields a shorter piece,
    // which compares unequal. What follows the word is not examined: "truex" matches here and is
    // refused by the caller as leftover text.
    bool literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<Value> value(int depth) {
        // The outermost value has depth 0, so 65 nested empty arrays are accepted, the innermost
        // at depth 64. One more level, or a number inside the innermost array, is at depth 65 and
        // refused.
        if (depth > kMaxDepth) return error("nesting too deep");
        skipSpace();
        if (atEnd()) return error("unexpected end of input, expected a value");
        char c = peek();
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            std::optional<std::string> s = string();
            if (!s) return std::nullopt;
            return Value::MakeString(std::move(*s));
        }
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (literal("true")) return Value::MakeBool(true);
        if (literal("false")) return Value::MakeBool(false);
        if (literal("null")) return Value();
        return error(std::string("unexpected character '") + c + "'");
    }

    std::optional<Value> object(int depth) {
        ++pos_;  // '{'
        std::vector<Value::Member> members;
        skipSpace();
        if (!atEnd() && peek() == '}') {
            ++pos_;
            return Value::MakeObject(std::move(members));
        }
        for (;;) {
            skipSpace();
            if (atEnd() || peek() != '"') return error("expected a member name in quotes");
            std::optional<std::string> key = string();
            if (!key) return std::nullopt;
            for (const Value::Member& m : members)
                if (m.first == *key) return error("repeated member \"" + *key + "\"");
            skipSpace();
            if (atEnd() || peek() != ':') return error("expected ':' after a member name");
            ++pos_;
            std::optional<Value> v = value(depth + 1);
            if (!v) return std::nullopt;
            members.emplace_back(std::move(*key), std::move(*v));
            skipSpace();
            if (atEnd()) return error("unexpected end of input inside an object");
            // A comma commits the loop to another member, which is why a trailing comma fails:
            // {"a":1,} is refused at offset 7, where a quoted name was due.
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return Value::MakeObject(std::move(members));
            }
            return error("expected ',' or '}' in an object");
        }
    }

    std::optional<Value> array(int depth) {
        ++pos_;  // '['
        std::vector<Value> items;
        skipSpace();
        if (!atEnd() && peek() == ']') {
            ++pos_;
            return Value::MakeArray(std::move(items));
        }
        for (;;) {
            // After a comma a value is required, so "[1,]" fails inside this call with the
            // unexpected character ']' at offset 3.
            std::optional<Value> v = value(depth + 1);
            if (!v) return std::nullopt;
            items.push_back(std::move(*v));
            skipSpace();
            if (atEnd()) return error("unexpected end of input inside an array");
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return Value::MakeArray(std::move(items));
            }
            return error("expected ',' or ']' in an array");
        }
    }

    std::optional<Value> number() {
        // Kept so that a range error points at the start of the number, sign included, rather than
        // at the digit that overflowed.
        std::size_t start = pos_;
        bool negative = false;
        if (peek() == '-') {
            negative = true;
            ++pos_;
        }
        if (atEnd() || peek() < '0' || peek() > '9') return error("expected a digit");
        // A zero may stand alone or after a minus sign, but no digit may follow it: "0" and "-0"
        // both give 0, while "01" is refused.
        if (peek() == '0' && pos_ + 1 < text_.size() && text_[pos_ + 1] >= '0' &&
            text_[pos_ + 1] <= '9')
            return error("leading zeros are not allowed");
        // Accumulate as a negative number so the most negative value fits.
        std::int64_t n = 0;
        constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            int digit = peek() - '0';
            // Tests before multiplying, since signed overflow is undefined. Division rounds toward
            // zero, which gives the exact lower limit for `n`. With n at -922337203685477580, a
            // digit of 8 passes and lands on the minimum; for a digit of 9 the limit is
            // -922337203685477579, so it is refused.
            if (n < (kMin + digit) / 10) {
                pos_ = start;
                return error("integer out of range");
            }
            n = n * 10 - digit;
            ++pos_;
        }
        if (!atEnd() && (peek() == '.' || peek() == 'e' || peek() == 'E'))
            return error("only whole numbers are accepted");
        if (!negative) {
            // The minimum has no positive counterpart in 64 bits, so negating it would overflow:
            // 9223372036854775808 is refused here, though the same digits after a minus sign are
            // accepted.
            if (n == kMin) {
                pos_ = start;
                return error("integer out of range");
            }
            n = -n;
        }
        return Value::MakeInteger(n);
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::optional<unsigned> hex4() {
        if (pos_ + 4 > text_.size()) return std::nullopt;
        unsigned u = 0;
        for (int i = 0; i < 4; ++i) {
            int d = hexDigit(text_[pos_ + static_cast<std::size_t>(i)]);
            if (d < 0) return std::nullopt;
            u = u * 16 + static_cast<unsigned>(d);
        }
        pos_ += 4;
        return u;
    }

    // Appends one code point as one to four bytes, the lead byte holding the top bits and each
    // later byte six more. U+20AC becomes E2 82 AC. The caller has already ruled out surrogates,
    // which have no valid UTF-8 form.
    static void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Returns the decoded contents without the quotes. Bytes from 0x80 up are copied as they came,
    // with no UTF-8 check, so a parsed string may hold malformed sequences; `Quote` and
    // `Printable` deal with those on output.
    std::optional<std::string> string() {
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            if (atEnd()) {
                error("unterminated string");
                return std::nullopt;
            }
            char c = peek();
            if (c == '"') {
                ++pos_;
                return out;
            }
            // Without the cast, bytes of multi-byte characters would be negative where `char` is
            // signed and would be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                error("control character inside a string");
                return std::nullopt;
            }
            if (c != '\\') {
                out += c;
                ++pos_;
                continue;
            }
            ++pos_;
            if (atEnd()) {
                error("unterminated escape");
                return std::nullopt;
            }
            char e = peek();
            // Steps past the escape letter so that `hex4` starts on the digits; the default case
            // steps back so that its message points at the letter.
            ++pos_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::optional<unsigned> u = hex4();
                    if (!u) {
                        error("bad \\u escape");
                        return std::nullopt;
                    }
                    unsigned cp = *u;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        // A high surrogate must be followed by its low half.
                        if (!literal("\\u")) {
                            error("lone surrogate in \\u escape");
                            return std::nullopt;
                        }
                        std::optional<unsigned> low = hex4();
                        if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                            error("lone surrogate in \\u escape");
                            return std::nullopt;
                        }
                        // Each half carries ten bits above the 0x10000 base. For D83D DE00 that is
                        // 0x10000 + 0xF400 + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        error("lone surrogate in \\u escape");
                        return std::nullopt;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    --pos_;
                    error(std::string("unknown escape '\\") + e + "'");
                    return std::nullopt;
            }
        }
    }

    // The text is viewed, not copied, and must stay alive during the run; the resulting values own
    // their strings.
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

ParseResult Parse(std::string_view text) {
    return Reader(text).run();
}

std::size_t Utf8Length(std::string_view text, std::size_t at) {
    // Positions past the end read as 0, which is no continuation byte, so a sequence cut off by
    // the end of the text yields 0 without reading outside it.
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned c = byte(at);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
    // Lead bytes C0 and C1 are left out because they could only begin overlong forms of ASCII.
    // They fall to the final branch, as do stray continuation bytes and anything above F4.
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
    // The second byte has its own range, which depends on the lead byte; later bytes need only the
    // 10xxxxxx pattern. ED A0 80 fails here, since A0 is above 9F.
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
        // A length of 0 marks a byte that belongs to no valid sequence. It is then escaped alone
        // and the scan resumes at the next byte, so FF becomes \xff.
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
            // The loop adds the last step itself, so a three-byte character advances by two here.
            i += n - 1;
        }
    }
    return out;
}

// Backslashes and quotes are escaped here, unlike in `Printable`, because the result has to read
// back as the same string; malformed bytes are the exception and come back as U+FFFD.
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

// Writes the separator and the name, and must run once before each value. The flag keeps the comma
// off the first member, giving "a": true, "b": null. Names are not checked for repeats, and
// `Parse` refuses an object that has them.
void ObjectWriter::key(std::string_view k) {
    if (!first_) text_ += ", ";
    first_ = false;
    text_ += Quote(k);
    text_ += ": ";
}

ObjectWriter& ObjectWriter::add(std::string_view k, bool b) {
    key(k);
    text_ += b ? "true" : "false";
    return *this;
}

// The text becomes a quoted string literal, so JSON passed in here would appear as a string, not
// as a nested value.
ObjectWriter& ObjectWriter::add(std::string_view k, std::string_view text) {
    key(k);
    text_ += Quote(text);
    return *this;
}

ObjectWriter& ObjectWriter::addNull(std::string_view k) {
    key(k);
    text_ += "null";
    return *this;
}

}  // namespace json_lite
