// The batch mode of the hand tool: one answer line per request line, one
// computer opponent across lines, resets, and bad lines answered in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ios>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "tools/cpu_batch.h"
#include "tools/json_line.h"

namespace {

// What one batch run leaves behind: the answers split into lines, the error stream's text kept
// whole, and the value RunCpuBatch returned.
struct Session {
    std::vector<std::string> answers;
    std::string log;
    // Starts at -1, so a 0 seen by a test must have come from the run itself.
    int status = -1;
};

Session RunLines(const std::vector<std::string>& lines, bool debug = false) {
    std::string input;
    for (const std::string& line : lines)
        input += line + "\n";
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Session s;
    s.status = RunCpuBatch(in, out, err, debug);
    std::istringstream answers(out.str());
    for (std::string line; std::getline(answers, line);)
        s.answers.push_back(line);
    s.log = err.str();
    return s;
}

// A request line for `level`, a hand of names separated by spaces, and `ask`.
std::string Ask(int level, const std::string& hand, const std::string& ask,
                const std::string& extra = "") {
    // Turns 1C 2C into "1C", "2C"; an empty hand leaves the array empty. Nothing is escaped, so
    // the words must not hold quotes or backslashes.
    std::string names;
    std::istringstream words(hand);
    for (std::string w; words >> w;)
        names += (names.empty() ? "\"" : ", \"") + w + "\"";
    // `extra` is pasted right before the closing brace, so it has to bring its own leading comma.
    return "{\"level\": " + std::to_string(level) + ", \"hand\": [" + names + "], \"ask\": \"" +
           ask + "\"" + extra + "}";
}

// At the top level these pairs all score 4 and 8D goes, unless a triangle
// recorded earlier (7D 7C 8D) protects 7D and 8D: then 3C goes.
const char* kPairs = "2C 3C 7D 8D 4S 5S 6S 7S 11H 12H 13H";
// 7D pairs with 7C by rank and with 8D by suit, so a top-level discard from this hand records the
// triangle. 12D, which has no partner, is the card thrown.
const char* kTriangle = "7C 7D 8D 2S 11H 1C 4H 9S 12D 13H 3D";
// Nine melded with 1S unplaced: the hard level's discard sets 'g', and the
// knock this hand allows is refused.
const char* kNineMelded = "1C 1D 1H 4S 5S 6S 7D 8D 9D 2S 13C";

// The same kPairs request gives 8D, then 3C once the triangle is recorded, then 8D again after the
// reset. The second half does this for the style: level 2 knocks with the very hand level 3
// refuses, the next level 3 request still refuses, so the question at another level did not clear
// 'g', and only after the reset does level 3 knock.
TEST(CpuBatch, KeepsTrianglesAndStylesAcrossLinesUntilAReset) {
    Session s = RunLines({
        Ask(4, kPairs, "throw"),
        Ask(4, kTriangle, "throw"),
        Ask(4, kPairs, "throw"),
        R"({"reset": true})",
        Ask(4, kPairs, "throw"),
        Ask(3, kNineMelded, "throw", R"(, "pile": ["10C", "12S"], "opponentPoints": 40)"),
        Ask(3, kNineMelded, "close"),
        Ask(2, kNineMelded, "close"),
        Ask(3, kNineMelded, "close"),
        R"({"reset": true})",
        Ask(3, kNineMelded, "close"),
    });
    EXPECT_EQ(s.status, 0);
    // A "close" answer carries no behavior member, so after the discard that reports 'g' the
    // stored style shows only through the refused knock.
    const std::vector<std::string> expected = {
        R"({"throw": "8D", "stage": "first", "behavior": "k"})",
        R"({"throw": "12D", "stage": "first", "behavior": "k"})",
        R"({"throw": "3C", "stage": "first", "behavior": "k"})",
        R"({"reset": true})",
        R"({"throw": "8D", "stage": "first", "behavior": "k"})",
        R"({"throw": "13C", "stage": "first", "behavior": "g"})",
        R"({"close": false})",
        R"({"close": true})",
        R"({"close": false})",
        R"({"reset": true})",
        R"({"close": true})",
    };
    EXPECT_EQ(s.answers, expected);
}

TEST(CpuBatch, AnswersTakeAndFallbackAndSendsTheLogLinesToTheErrorStream) {
    const char* queens = "2C 3C 4C 12C 12D 7H 5S 5D 5H 1S 1D";
    Session s = RunLines(
        {
            Ask(1, "5H 7H 1C 10S 12D 13C 13D 13S 2S 3S", "take", R"(, "pile": ["2C", "6H"])"),
            Ask(1, "5H 7H 1C 10S 12D 13C 13D 13S 2S 3S", "take", R"(, "pile": ["6H", "2C"])"),
            Ask(0, "2C 3C 4C 8H 8D 11S 12S 13C 13D 13H 13S",
                "throw"),                                         // the fallback breaks a pair
            Ask(0, "2C 3C 4C 9H 9D 9S 1H 2H 3H 4H 5H", "throw"),  // nothing to throw
            Ask(0, "13H 9S 2C 5S 9D 1D 2D 3D 6C 7C 8C", "throw"),
            // The taken card is held by the human: the Queens cannot grow.
            Ask(3, queens, "throw", R"(, "pile": ["12H"], "taken": ["12S"])"),
            Ask(3, queens, "throw", R"(, "pile": ["12H"])"),
            Ask(4, "52J 1C 2C 3C 4D 5D 6D 7H 8H 9H 10H", "throw"),
        },
        true);
    const std::vector<std::string> expected = {
        R"({"take": true})",
        R"({"take": false})",
        R"({"throw": "8H", "stage": "fallback", "behavior": "k"})",
        R"({"throw": null, "stage": "fallback", "behavior": "k"})",
        R"({"throw": "13H", "stage": "first", "behavior": "k"})",
        R"({"throw": "12C", "stage": "first", "behavior": "k"})",
        R"({"throw": "7H", "stage": "first", "behavior": "k"})",
        R"({"throw": null, "stage": "fallback", "behavior": "k"})",
    };
    EXPECT_EQ(s.answers, expected);
    EXPECT_EQ(s.log,
              "Mano de la cpu : 1D , 2C , 2D , 3D , 5S , 6C , 7C , 8C , 9S , 9D , 13H , \n"
              "Carta desechada : 13H \n"
              "Mano de la cpu : 1S , 1D , 2C , 3C , 4C , 5S , 5D , 5H , 7H , 12C , 12D , \n"
              "Carta desechada : 12C \n"
              "Mano de la cpu : 1S , 1D , 2C , 3C , 4C , 5S , 5D , 5H , 7H , 12C , 12D , \n"
              "Carta desechada : 7H \n");
}

// Each reason is looked for in the raw answer text, where quotes inside the message are escaped;
// that is why the table spells them with a backslash.
TEST(CpuBatch, AnswersEveryBadLineWithAnErrorAndGoesOn) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Many rows break a second rule as well, which pins down the error reported: a hand of just
    // 14C also has the wrong size, yet the answer must name the unknown card.
    const Case cases[] = {
        {"not json", "not JSON"},
        {"", "not JSON: empty input"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"level": 1, "hand": [], "ask": "close"} x)", "not JSON"},
        {R"({"hand": [], "ask": "close"})", "missing \\\"level\\\""},
        {R"({"level": 1, "ask": "close"})", "missing \\\"hand\\\""},
        {R"({"level": 1, "hand": []})", "missing \\\"ask\\\""},
        {R"({"level": 1, "hand": ["14C"], "ask": "close"})", "unknown card \\\"14C\\\""},
        {R"({"level": 1, "hand": ["5h"], "ask": "close"})", "unknown card"},
        {R"({"level": 1, "hand": ["54J"], "ask": "close"})", "unknown card"},
        {R"({"level": 1, "hand": ["5H", "5H"], "ask": "close"})", "\\\"5H\\\" is repeated"},
        {R"({"level": 1, "hand": ["5H"], "pile": ["5H"], "ask": "close"})", "repeated"},
        {R"({"level": 1, "hand": [], "pile": ["6H"], "taken": ["6H"], "ask": "close"})",
         "repeated"},
        {R"({"level": 1, "hand": ["5H"], "ask": "take"})", "non-empty pile"},
        {R"({"level": 1, "hand": ["5H"], "pile": [], "ask": "take"})", "non-empty pile"},
        {R"({"level": 1, "hand": ["5H"], "ask": "draw"})", "\\\"ask\\\" must be"},
        {R"({"level": 1, "hand": ["5H"], "ask": 2})", "\\\"ask\\\" must be"},
        {R"({"level": "3", "hand": [], "ask": "close"})", "\\\"level\\\" must be an integer"},
        {R"({"level": 1, "hand": "5H", "ask": "close"})", "must be an array of card names"},
        {R"({"level": 1, "hand": [5], "ask": "close"})", "must be an array of card names"},
        {R"({"level": 1, "hand": [], "ask": "close", "extra": 1})", "unknown member"},
        {R"({"level": 1, "hand": [], "ask": "close", "ownPoints": 1.5})", "whole numbers"},
        {R"({"level": 1, "hand": [], "ask": "close", "opponentPoints": 9999999999})",
         "out of range"},
        {R"({"reset": false})", "exactly {\\\"reset\\\": true}"},
        {R"({"reset": true, "level": 1})", "exactly {\\\"reset\\\": true}"},
        // The level and the size of the hand are those of a real question.
        {R"({"level": 5, "hand": [], "ask": "close"})", "\\\"level\\\" must be 0 to 4"},
        {R"({"level": -1, "hand": [], "ask": "close"})", "\\\"level\\\" must be 0 to 4"},
        {R"({"level": 0, "hand": [], "ask": "close"})", "10 or 11 cards, not 0"},
        {R"({"level": 0, "hand": ["1C", "2C", "3C"], "ask": "close"})", "10 or 11 cards, not 3"},
        {R"({"level": 0, "hand": ["1C"], "pile": ["2C"], "ask": "take"})", "10 cards, not 1"},
        {R"({"level": 0, "hand": [], "ask": "throw"})", "11 cards, not 0"},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.line);
    // A valid question after all the bad ones shows that the loop is still answering. Its ten
    // cards hold no set or run, so the answer is false.
    lines.push_back(Ask(0, "13H 9S 2C 5D 7C 11S 12D 4H 6S 8D", "close"));
    Session s = RunLines(lines);
    // Must be an ASSERT, since the loop below indexes the answers by request.
    ASSERT_EQ(s.answers.size(), lines.size());
    // Runs over `cases`, not `lines`, because the last line is the valid question.
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(s.answers[i].rfind("{\"error\": \"", 0), 0u) << cases[i].line;
        EXPECT_NE(s.answers[i].find(cases[i].reason), std::string::npos)
            << cases[i].line << " gave " << s.answers[i];
    }
    EXPECT_EQ(s.answers.back(), R"({"close": false})");
    EXPECT_TRUE(s.log.empty());
}

// The first request sets style 'g', and the last can be refused only if 'g' is still in place, as
// the same question knocks after a reset. The "throw" at level -1 in between must therefore leave
// the style alone.
TEST(CpuBatch, AnOutOfRangeLevelIsAnErrorAndNotAnAnswerAtAnotherLevel) {
    // The answer at level 9 is not the hard level's refusal to knock, nor any
    // other: it is an error, and the opponent plays on as it was.
    Session s = RunLines({
        Ask(3, kNineMelded, "throw"),
        Ask(9, kNineMelded, "close"),
        Ask(-1, kNineMelded, "throw"),
        Ask(3, kNineMelded, "close"),
    });
    ASSERT_EQ(s.answers.size(), 4u);
    EXPECT_NE(s.answers[0].find("\"behavior\": \"g\""), std::string::npos) << s.answers[0];
    EXPECT_EQ(s.answers[1], R"({"error": "\"level\" must be 0 to 4"})");
    EXPECT_EQ(s.answers[2], R"({"error": "\"level\" must be 0 to 4"})");
    EXPECT_EQ(s.answers[3], R"({"close": false})");
}

// Whether `text` is valid JSON text in well-formed UTF-8.
bool ValidJsonLine(const std::string& text) {
    // Steps one character at a time. A length of 0 marks an ill-formed sequence and has to end the
    // loop, as adding it would never move `i`.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = json_line::Utf8Length(text, i);
        if (n == 0) return false;
        i += n;
    }
    // JSON allows newlines between tokens, so parsing alone would not show that the text is one
    // line.
    return text.find('\n') == std::string::npos && json_line::Parse(text).value.has_value();
}

TEST(CpuBatch, EveryAnswerIsOneLineOfValidJsonWhateverBytesTheRequestHeld) {
    // The samples include a lead byte with nothing after it, a three-byte character cut to two
    // bytes, and a control character. The literal with \xaf is split because the C after it is a
    // hex digit and would be read as part of the escape.
    const std::vector<std::string> lines = {
        "{\"level\": 0, \"hand\": [\"\xff\xfe\"], \"ask\": \"close\"}",
        "{\"level\": 0, \"hand\": [\"1C\xc3\"], \"ask\": \"close\"}",
        "{\"\xe2\x82\": 1}",
        "{\"level\": 0, \"hand\": [\"\xed\xa0\x80\"], \"ask\": \"close\"}",  // a surrogate
        "{\"level\": 0, \"hand\": [\"\xc0\xaf"
        "C\"], \"ask\": \"close\"}",  // overlong '/'
        "\xff{}",
        "{\"level\": 0, \"hand\": [\"\x01\x7f\"], \"ask\": \"close\"}",
        "{\"caf\xc3\xa9\": 1}",  // well-formed UTF-8 is echoed as it is
    };
    Session s = RunLines(lines);
    ASSERT_EQ(s.answers.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(ValidJsonLine(s.answers[i])) << i << ": " << s.answers[i];
        EXPECT_EQ(s.answers[i].rfind("{\"error\": ", 0), 0u) << s.answers[i];
    }
    // The unknown member's name must come back byte for byte, so replacing everything outside
    // ASCII would fail here.
    EXPECT_NE(s.answers.back().find("caf\xc3\xa9"), std::string::npos) << s.answers.back();
}

// Calls RunCpuBatch directly because RunLines would end the last line with a newline, and here it
// must have none. Comparing the raw output also shows that both answers end in a plain newline,
// which RunLines would hide.
TEST(CpuBatch, AcceptsWindowsLineEndingsAndEndsAtTheEndOfInput) {
    std::istringstream in("{\"reset\": true}\r\n{\"reset\": true}");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCpuBatch(in, out, err), 0);
    EXPECT_EQ(out.str(), "{\"reset\": true}\n{\"reset\": true}\n");
}

// The computer's hand and discard are a developer's lines: the error stream carries real
// problems only, unless they are asked for.
TEST(CpuBatch, TheComputersLinesComeOnlyWithDebug) {
    const std::string request = Ask(0, "13H 9S 2C 5S 9D 1D 2D 3D 6C 7C 8C", "throw");
    const Session quiet = RunLines({request});
    const Session debug = RunLines({request}, true);
    EXPECT_EQ(quiet.answers, debug.answers);
    EXPECT_EQ(quiet.log, "");
    EXPECT_EQ(debug.log,
              "Mano de la cpu : 1D , 2C , 2D , 3D , 5S , 6C , 7C , 8C , 9S , 9D , 13H , \n"
              "Carta desechada : 13H \n");
}

// `request` padded with blanks inside its braces to `bytes` bytes: still a good request.
std::string PaddedTo(const std::string& request, std::size_t bytes) {
    return request.substr(0, request.size() - 1) + std::string(bytes - request.size(), ' ') + "}";
}

// A line past the limit is answered with an error, never held whole, and the batch goes on;
// a line right at the limit is an ordinary request.
TEST(CpuBatch, ALineOverTheLimitIsAnErrorAndTheNextLineIsRead) {
    const std::string request = Ask(0, "13H 9S 2C 5D 7C 11S 12D 4H 6S 8D", "close");
    const Session s = RunLines({
        request,
        PaddedTo(request, kMaxRequestBytes + 1),
        PaddedTo(request, kMaxRequestBytes),
        PaddedTo(request, 3 * kMaxRequestBytes),
        request,
    });
    const std::string tooLong = R"({"error": "a request line is longer than 65536 bytes"})";
    const std::vector<std::string> expected = {
        R"({"close": false})", tooLong, R"({"close": false})", tooLong, R"({"close": false})",
    };
    EXPECT_EQ(s.answers, expected);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.log, "");
}

// Requests that fail to be read after the first line, as a folder given as standard input
// fails: the read throws, as the buffer of a file stream does.
class FailingRequests : public std::streambuf {
  public:
    explicit FailingRequests(std::string first) : first_(std::move(first)) {
        setg(first_.data(), first_.data(), first_.data() + first_.size());
    }

  protected:
    int_type underflow() override {
        throw std::ios_base::failure("read", std::error_code(EISDIR, std::generic_category()));
    }

  private:
    std::string first_;
};

// Answers that cannot be written, as on a full disk.
class FullDevice : public std::streambuf {
  protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// A failed read or write ends the batch at once, said in one line, with status 1: a
// program reading the answers is not left to take a short batch for a whole one.
TEST(CpuBatch, AFailedReadOrWriteEndsTheBatchWithOneLineAndStatusOne) {
    FailingRequests failing("{\"reset\": true}\n");
    std::istream unreadable(&failing);
    std::ostringstream out, readErr;
    EXPECT_EQ(RunCpuBatch(unreadable, out, readErr), 1);
    EXPECT_EQ(out.str(), "{\"reset\": true}\n");
    EXPECT_EQ(readErr.str(), "velantra-hand: cannot read the requests: Is a directory\n");

    FullDevice full;
    std::ostream unwritable(&full);
    std::istringstream in("{\"reset\": true}\n{\"reset\": true}\n");
    std::ostringstream writeErr;
    EXPECT_EQ(RunCpuBatch(in, unwritable, writeErr), 1);
    const std::string said = writeErr.str();
    EXPECT_EQ(said.rfind("velantra-hand: cannot write the answers", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
