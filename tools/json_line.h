#pragma once
// The batch mode's JSON lines: requests read by nlohmann-json with the tool's
// own strictness on top, answers written one object to a line.
//
// A request is one complete value: objects, arrays, strings, integers (no
// fractions or exponents: the tool only ever needs whole numbers, and none
// beyond 64 bits), true, false and null, with the usual whitespace around
// them. An object that repeats a key is refused (a request with two "hand"
// members has no single meaning), and so is nesting deeper than any request
// needs. Anything else, or anything left over after the value, is rejected with
// a message that names the position and what was wrong, so a person can fix
// the request line. Bytes that are not UTF-8 are kept as they came inside
// strings, so an answer can quote them back.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace json_line {

// Objects keep their members in the order they were written or added.
using Json = nlohmann::ordered_json;

// The outcome of reading: a value, or the reason it could not be read.
struct ParseResult {
    std::optional<Json> value;
    std::string error;
};

// Reads exactly one JSON value from `text`.
ParseResult Parse(std::string_view text);

// `value` on one line in the form {"key": value, "other": [1, 2]}, strings as
// Quote writes them.
std::string Line(const Json& value);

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

}  // namespace json_line
