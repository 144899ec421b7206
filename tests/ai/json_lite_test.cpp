// The small JSON reader and writer of the hand tool's batch mode.
#include <gtest/gtest.h>

#include "tools/json_lite.h"

namespace {

using json_lite::Parse;
using json_lite::Value;

TEST(JsonLite, ReadsObjectsArraysStringsIntegersAndLiterals) {
    // The raw literal leaves its backslashes to the parser, so the escapes are decoded by Parse
    // and not by the C++ compiler. The space before the brace and the line break between members
    // must be skipped as whitespace.
    json_lite::ParseResult r = Parse(
        R"( {"level": -3, "hand": ["1C", "13S"], "ok": true, "no": false, "none": null,
             "nested": {"a": []}, "text": "q\"\\\/\n\t\u00e9\ud83c\udca1"} )");
    // Stops the test on a failed parse, because the next line dereferences the value. v then
    // refers into r, so r has to outlive it.
    ASSERT_TRUE(r.value) << r.error;
    const Value& v = *r.value;
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.find("level")->asInteger(), -3);
    ASSERT_EQ(v.find("hand")->asArray().size(), 2u);
    EXPECT_EQ(v.find("hand")->asArray()[1].asString(), "13S");
    EXPECT_TRUE(v.find("ok")->asBool());
    EXPECT_FALSE(v.find("no")->asBool());
    EXPECT_TRUE(v.find("none")->isNull());
    EXPECT_TRUE(v.find("nested")->find("a")->asArray().empty());
    // U+00E9 becomes the two bytes C3 A9. The surrogate pair joins into one code point: 0x10000 +
    // (0x3C << 10) + 0xA1 = 0x1F0A1, four bytes in UTF-8.
    EXPECT_EQ(v.find("text")->asString(), "q\"\\/\n\t\xc3\xa9\xf0\x9f\x82\xa1");
    // An absent member gives a null pointer, unlike "none" above, which is found and holds a JSON
    // null.
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(v.asObject()[0].first, "level");  // members keep their order
}

TEST(JsonLite, ReadsTheExtremeIntegers) {
    EXPECT_EQ(Parse("9223372036854775807").value->asInteger(), INT64_MAX);
    // The magnitude here is one more than INT64_MAX, so reading the digits as a positive int64_t
    // and negating afterwards would overflow.
    EXPECT_EQ(Parse("-9223372036854775808").value->asInteger(), INT64_MIN);
    EXPECT_EQ(Parse("0").value->asInteger(), 0);
    EXPECT_EQ(Parse("-0").value->asInteger(), 0);
}

TEST(JsonLite, RejectsMalformedInputWithAReason) {
    struct Case {
        const char* text;
        // A fragment looked for anywhere in the error, so the wording around it may change freely.
        const char* reason;
    };
    // A trailing comma counts as a missing member name, since a comma promises another member. The
    // two surrogate rows cover a high half with no low half after it and a low half on its own.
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
        json_lite::ParseResult r = Parse(c.text);
        EXPECT_FALSE(r.value) << c.text;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << " gave: " << r.error;
    }
}

TEST(JsonLite, RefusesNestingDeeperThanAnyRequestNeeds) {
    // The brackets balance, so depth is the only thing to refuse. The pair of sizes fixes the
    // limit only loosely: 20 levels must pass and 200 must not.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    json_lite::ParseResult r = Parse(deep);
    EXPECT_FALSE(r.value);
    EXPECT_NE(r.error.find("nesting too deep"), std::string::npos);
    std::string fine(20, '[');
    fine += std::string(20, ']');
    EXPECT_TRUE(Parse(fine).value);
}

TEST(JsonLite, WritesOneLineObjectsThatReadBack) {
    std::string line = json_lite::ObjectWriter()
                           .add("throw", "5H")
                           .addNull("none")
                           .add("take", false)
                           .add("odd", "a\"b\\c\nd\x01")
                           .str();
    EXPECT_EQ(line, R"({"throw": "5H", "none": null, "take": false, "odd": "a\"b\\c\nd\u0001"})");
    json_lite::ParseResult back = Parse(line);
    ASSERT_TRUE(back.value) << back.error;
    EXPECT_EQ(back.value->find("odd")->asString(), "a\"b\\c\nd\x01");
    EXPECT_EQ(json_lite::ObjectWriter().str(), "{}");
}

// Bytes that are not well-formed UTF-8 become U+FFFD in a literal and \xNN in a printed line;
// well-formed text passes through both.
TEST(JsonLite, QuotesAndPrintsAnyBytesAsValidText) {
    struct Case {
        std::string bytes;
        const char* quoted;
        const char* printed;
    };
    // Each ill-formed byte is replaced separately: the three bytes ED A0 80 give three U+FFFD.
    // After C3 the "(" is kept, because only the stray lead byte is bad.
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
        EXPECT_EQ(json_lite::Quote(c.bytes), c.quoted) << c.printed;
        EXPECT_EQ(json_lite::Printable(c.bytes), c.printed);
        // Only checks that the literal parses. The content is not compared, since a byte replaced
        // by U+FFFD cannot come back.
        json_lite::ParseResult back = Parse(json_lite::Quote(c.bytes));
        EXPECT_TRUE(back.value) << c.printed << ": " << back.error;
    }
}

}  // namespace
