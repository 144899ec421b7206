#pragma once
// A small JSON reader and writer for the hand tool's line-based requests.
//
// The reader accepts one complete value: objects, arrays, strings, integers
// (no fractions or exponents: the tool only ever needs whole numbers), true,
// false and null, with the usual whitespace around them. Anything else, or
// anything left over after the value, is rejected with a message that names
// the position and what was wrong, so a person can fix the request line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json_lite {

class Value {
  public:
    enum class Kind { Null, Bool, Integer, String, Array, Object };
    using Member = std::pair<std::string, Value>;

    Value() = default;
    static Value MakeBool(bool b);
    static Value MakeInteger(std::int64_t n);
    static Value MakeString(std::string s);
    static Value MakeArray(std::vector<Value> items);
    static Value MakeObject(std::vector<Member> members);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Each accessor expects its kind; asking a value of another kind is a
    // programming error and throws std::logic_error.
    bool asBool() const;
    std::int64_t asInteger() const;
    const std::string& asString() const;
    const std::vector<Value>& asArray() const;
    // Members in the order they were written.
    const std::vector<Member>& asObject() const;
    // The member of that key, or null when the object has none.
    const Value* find(std::string_view key) const;

  private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::int64_t integer_ = 0;
    std::string string_;
    std::vector<Value> array_;
    std::vector<Member> object_;
};

// The outcome of reading: a value, or the reason it could not be read.
struct ParseResult {
    std::optional<Value> value;
    std::string error;
};

// Reads exactly one JSON value from `text`. Objects that repeat a key are
// rejected too: a request with two "hand" members has no single meaning.
ParseResult Parse(std::string_view text);

// `text` as a JSON string literal, quotes included; control characters,
// quotes and backslashes are escaped, well-formed UTF-8 passes through, and
// each byte that is not part of well-formed UTF-8 becomes \ufffd, so the
// literal is valid JSON whatever bytes a request held.
std::string Quote(std::string_view text);

// `text` made safe for a one-line message on a terminal: control characters
// become \n, \r, \t or \xNN, and bytes that are not well-formed UTF-8 \xNN.
std::string Printable(std::string_view text);

// The length of the well-formed UTF-8 sequence at `at` in `text` (1 for ASCII),
// or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t at);

// Builds one JSON object on a single line, members in the order added, in the
// form {"key": value, "other": value}.
class ObjectWriter {
  public:
    ObjectWriter& add(std::string_view key, bool b);
    ObjectWriter& add(std::string_view key, std::string_view text);
    ObjectWriter& add(std::string_view key, const char* text) {
        return add(key, std::string_view(text));
    }
    ObjectWriter& addNull(std::string_view key);
    std::string str() const { return text_ + "}"; }

  private:
    void key(std::string_view k);
    std::string text_ = "{";
    bool first_ = true;
};

}  // namespace json_lite
