// The JSON lines of the hand tool's batch mode: what a request may be, the
// reasons a bad one is refused, and how answers are written.
#include <gtest/gtest.h>

#include "tools/json_line.h"

namespace {

using json_line::Json;
using json_line::Parse;

TEST(JsonLine, ReadsObjectsArraysStringsIntegersAndLiterals) {
    json_line::ParseResult r = Parse(
        R"( {"level": -3, "hand": ["1C", "13S"], "ok": true, "no": false, "none": null,
             "nested": {"a": []}, "text": "q\"\\\/\n\t\u00e9\ud83c\udca1"} )");
    ASSERT_TRUE(r.value) << r.error;
    const Json& v = *r.value;
    ASSERT_TRUE(v.is_object());
    EXPECT_EQ(v.at("level").get<std::int64_t>(), -3);
    ASSERT_EQ(v.at("hand").size(), 2u);
    EXPECT_EQ(v.at("hand").at(1).get<std::string>(), "13S");
    EXPECT_TRUE(v.at("ok").get<bool>());
    EXPECT_FALSE(v.at("no").get<bool>());
    EXPECT_TRUE(v.at("none").is_null());
    EXPECT_TRUE(v.at("nested").at("a").is_array());
    EXPECT_TRUE(v.at("nested").at("a").empty());
    EXPECT_EQ(v.at("text").get<std::string>(), "q\"\\/\n\t\xc3\xa9\xf0\x9f\x82\xa1");
    EXPECT_FALSE(v.contains("missing"));
    EXPECT_EQ(v.begin().key(), "level");  // members keep their order
}

TEST(JsonLine, ReadsTheExtremeIntegers) {
    EXPECT_EQ(Parse("9223372036854775807").value->get<std::int64_t>(), INT64_MAX);
    EXPECT_EQ(Parse("-9223372036854775808").value->get<std::int64_t>(), INT64_MIN);
    EXPECT_EQ(Parse("0").value->get<std::int64_t>(), 0);
    EXPECT_EQ(Parse("-0").value->get<std::int64_t>(), 0);
}

TEST(JsonLine, RejectsMalformedInputWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty input"},
        {"   ", "empty input"},
        {"{", "expected a member name"},
        {"{\"a\" 1}", "expected ':'"},
        {"{\"a\": 1,}", "expected a member name"},
        {"{\"a\": 1 \"b\": 2}", "expected ',' or '}'"},
        {"[1, 2", "end of input inside an array"},
        {"[1 2]", "expected ',' or ']'"},
        {"{\"a\": 1, \"a\": 2}", "repeated member \"a\""},
        {"\"abc", "unterminated string"},
        {"\"a\tb\"", "control character"},
        {"\"\\x\"", "unknown escape"},
        {"\"\\u12g4\"", "bad \\u escape"},
        {"\"\\ud83c\"", "lone surrogate"},
        {"\"\\udca1\"", "lone surrogate"},
        {"1.5", "only whole numbers"},
        {"1e3", "only whole numbers"},
        {"012", "leading zeros"},
        {"-", "expected a digit"},
        {"9223372036854775808", "out of range"},
        {"-9223372036854775809", "out of range"},
        {"tru", "unexpected character"},
        {"nul", "unexpected character"},
        {"'a'", "unexpected character"},
        {"{} x", "unexpected text after the value"},
        {"1 2", "unexpected text after the value"},
    };
    for (const Case& c : cases) {
        json_line::ParseResult r = Parse(c.text);
        EXPECT_FALSE(r.value) << c.text;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << " gave: " << r.error;
    }
}

TEST(JsonLine, RefusesNestingDeeperThanAnyRequestNeeds) {
    std::string deep(200, '[');
    deep += std::string(200, ']');
    json_line::ParseResult r = Parse(deep);
    EXPECT_FALSE(r.value);
    EXPECT_NE(r.error.find("nesting too deep"), std::string::npos);
    std::string fine(20, '[');
    fine += std::string(20, ']');
    EXPECT_TRUE(Parse(fine).value);
}

TEST(JsonLine, WritesOneLineObjectsThatReadBack) {
    std::string line = json_line::Line(Json::object(
        {{"throw", "5H"}, {"none", nullptr}, {"take", false}, {"odd", "a\"b\\c\nd\x01"}}));
    EXPECT_EQ(line, R"({"throw": "5H", "none": null, "take": false, "odd": "a\"b\\c\nd\u0001"})");
    json_line::ParseResult back = Parse(line);
    ASSERT_TRUE(back.value) << back.error;
    EXPECT_EQ(back.value->at("odd").get<std::string>(), "a\"b\\c\nd\x01");
    EXPECT_EQ(json_line::Line(Json::object()), "{}");
}

// The library's own parser would end the line at a NUL, skip a byte order mark,
// refuse bytes that are not UTF-8, and read fractions and integers past 64 bits;
// each line is refused, or read, as a request line always was, the reason and
// its offset exactly.
TEST(JsonLine, NamesTheSameFaultAtTheSameOffsetWhereTheLibraryWouldReadOtherwise) {
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {std::string("{\"a\": 1, \"a\": 2}\0", 17), "repeated member \"a\" at offset 12"},
        {std::string("\"a\0\"", 4), "control character inside a string at offset 2"},
        {std::string("{}\0", 3), "unexpected text after the value at offset 2"},
        {"\xef\xbb\xbf{}", "unexpected character '\xef' at offset 0"},
        {"{\"a\": 1, \"\\u0061\": 2}", "repeated member \"a\" at offset 17"},
        {"{\"\xff\": 1, \"\xff\": 2}", "repeated member \"\xff\" at offset 12"},
        {"[1.5, \"\xff\"]", "only whole numbers are accepted at offset 2"},
        {"[\"\xff\\u\"]", "bad \\u escape at offset 5"},
        {"[9223372036854775808]", "integer out of range at offset 1"},
        {"[18446744073709551616]", "integer out of range at offset 1"},
        {"[-9223372036854775809]", "integer out of range at offset 1"},
        {"[012]", "leading zeros are not allowed at offset 1"},
        {"[1.]", "only whole numbers are accepted at offset 2"},
        {"[\"\\ud83c\xff\\udca1\"]", "lone surrogate in \\u escape at offset 8"},
        {"[\xff]", "unexpected character '\xff' at offset 1"},
        {"[\xc3\xa9]", "unexpected character '\xc3' at offset 1"},
    };
    for (const Case& c : cases) {
        json_line::ParseResult r = Parse(c.text);
        EXPECT_FALSE(r.value) << json_line::Printable(c.text);
        EXPECT_EQ(r.error, c.error) << json_line::Printable(c.text);
    }
}

// A request may hold any bytes in its strings; they come back as they were, so
// an error can quote them, and two names differ when their bytes do.
TEST(JsonLine, KeepsBytesThatAreNotUtf8InStringsAndNames) {
    json_line::ParseResult r =
        Parse("{\"\xfe\": 1, \"\xff\": [\"a\xff\\nb\\u00e9\xc3\", \"?\"], \"?\": 3}");
    ASSERT_TRUE(r.value) << r.error;
    const Json& v = *r.value;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v.at("\xfe").get<std::int64_t>(), 1);
    EXPECT_EQ(v.at("\xff").at(0).get<std::string>(), "a\xff\nb\xc3\xa9\xc3");
    EXPECT_EQ(v.at("\xff").at(1).get<std::string>(), "?");
    EXPECT_EQ(v.at("?").get<std::int64_t>(), 3);
    EXPECT_EQ(json_line::Line(v), R"({"\ufffd": 1, "\ufffd": ["a\ufffd\nb)"
                                  "\xc3\xa9"
                                  R"(\ufffd", "?"], "?": 3})");
}

// Bytes that are not well-formed UTF-8 become U+FFFD in a literal and \xNN in a printed line;
// well-formed text passes through both.
TEST(JsonLine, QuotesAndPrintsAnyBytesAsValidText) {
    struct Case {
        std::string bytes;
        const char* quoted;
        const char* printed;
    };
    const Case cases[] = {
        {"5H", R"("5H")", "5H"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1\"",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x82\xa1"},
        {"\xff", R"("\ufffd")", R"(\xff)"},
        {"a\xc3", R"("a\ufffd")", R"(a\xc3)"},             // cut short at the end
        {"\xc3(", R"("\ufffd(")", R"(\xc3()"},             // a lead byte without its tail
        {"\xc0\xaf", R"("\ufffd\ufffd")", R"(\xc0\xaf)"},  // an overlong '/'
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")", R"(\xed\xa0\x80)"},  // a surrogate
        {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")", R"(\xf4\x90\x80\x80)"},  // > U+10FFFF
        {"\x80", R"("\ufffd")", R"(\x80)"},  // a lone continuation byte
        {"a\nb\r\t\x01\x7f", R"("a\nb\r\t\u0001\u007f")", R"(a\nb\r\t\x01\x7f)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(json_line::Quote(c.bytes), c.quoted) << c.printed;
        EXPECT_EQ(json_line::Printable(c.bytes), c.printed);
        json_line::ParseResult back = Parse(json_line::Quote(c.bytes));
        EXPECT_TRUE(back.value) << c.printed << ": " << back.error;
    }
}

}  // namespace
