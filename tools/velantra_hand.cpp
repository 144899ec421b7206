// velantra-hand: analyses one hand and prints what the game knows about it as
// one JSON object.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <iostream>

#include "engine/engine.h"
#include "tools/cpu_batch.h"
#include "tools/hand_json.h"
#include "tools/json_line.h"

namespace {

// Turns card names from the command line into one line of JSON, or with --batch hands the standard
// streams to RunCpuBatch. main reads all arguments before it chooses between the two. For a single
// hand, ParseHand fills a list of card pointers and DescribeHand makes the text, which is printed
// only once it is complete. Fail is the common way out for bad arguments and caught exceptions,
// with status 2. The help states formats, limits and exit statuses that callers may rely on, so it
// has to change together with the code.
const char kHelp[] =
    "usage: velantra-hand CARD...\n"
    "\n"
    "Analyses a hand of one to eleven cards, given in display order, as the game\n"
    "does after every change of a hand, and prints one JSON object on one line:\n"
    "  hand, sorted        the display order and the rank-sorted working copy\n"
    "  groups              the candidate groups, as lists of card names\n"
    "  plays, best         the arrangements in search order and the best one:\n"
    "                      melds (indices into groups), meldedCards,\n"
    "                      deadwoodCards, deadwood\n"
    "  deadwood, knock, gin, bigGin, canClose\n"
    "  closingCard         the card laid face down when closing, or null\n"
    "  deadwoodPositions   positions in sorted of the cards outside the melds\n"
    "  layoffs             the cards of the deck, in deck order, that would\n"
    "                      extend one of the best melds\n"
    "  byRank, bySuit, byMelds\n"
    "                      the display order after each sort of the game\n"
    "\n"
    "Cards are named as in the game: the rank 1 (ace) to 13 (king) followed by\n"
    "the suit C, D, H or S, such as 1C, 10D or 13S; the jokers are 52J and 53J.\n"
    "Example: velantra-hand 2S 3S 4D 4H 4S 4C 7C 7D 7H 7S\n"
    "\n"
    "A name that is not a card, a card given twice, no cards or more than\n"
    "eleven: one line on standard error and exit status 2.\n"
    "\n"
    "usage: velantra-hand --batch [--debug]\n"
    "\n"
    "Asks the computer opponent: reads one JSON object per line on standard\n"
    "input and writes one JSON line per input line, keeping one opponent across\n"
    "lines (its play style and triangles persist as in a game).\n"
    "  {\"level\": 0-4, \"hand\": [...], \"pile\": [...], \"taken\": [...],\n"
    "   \"opponentPoints\": n, \"ownPoints\": n, \"ask\": \"take\" | \"throw\" | \"close\"}\n"
    "  {\"reset\": true} starts over with a fresh opponent.\n"
    "The hand holds 10 cards to \"take\", 11 to \"throw\", 10 or 11 to \"close\".\n"
    "A bad line, or one longer than 65536 bytes, gets {\"error\": \"...\"} and the\n"
    "next line is read. A failed read or write ends the batch with one line on\n"
    "standard error and exit status 1.\n"
    "--debug (or VELANTRA_DEBUG=1) also prints the computer's hand and discard\n"
    "on standard error, which otherwise carries real problems only.\n";

// A string literal cannot follow the constant, so the build stops here if the limit changes while
// the help still gives the old number.
static_assert(kMaxRequestBytes == 65536, "the help names the limit");

// The problem may quote an argument: a newline or a stray byte in it stays inside the one line.
int Fail(const std::string& problem) {
    std::fprintf(stderr, "velantra-hand: %s\n", json_line::Printable(problem).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // An exception that left main would end the program abnormally; here it becomes one line on
    // standard error and status 2.
    try {
        std::vector<std::string> names;
        bool batch = false;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--help" || arg == "-h") {
                std::fputs(kHelp, stdout);
                return 0;
            }
            if (arg == "--batch") {
                batch = true;
            } else if (arg == "--debug") {
                engine::setDebugLogShown(true);
            } else if (arg.size() > 1 && arg[0] == '-') {
                // A lone "-" is too short to count as an option and goes to the names, for
                // ParseHand to judge.
                return Fail("unknown option " + arg + " (see --help)");
            } else {
                names.push_back(arg);
            }
        }
        if (batch) {
            // Checked after the loop, so names are refused both before and after --batch.
            if (!names.empty())
                return Fail("--batch reads its cards from standard input, not '" + names.front() +
                            "'");
            // The streams over the descriptors themselves: a failed read then stops the batch
            // as an error (the standard input bound to C's stdio reads it as the end).
            std::ios::sync_with_stdio(false);
            // The debug state is asked of the engine and not kept in a local flag, because by the
            // help the environment variable can switch it on too.
            return RunCpuBatch(std::cin, std::cout, std::cerr, engine::debugLogShown());
        }
        const hand_tool::CardSet cards;
        // Declared after cards, so the pointers are gone before the deck object is.
        std::vector<Card*> hand;
        std::string error;
        // An empty command line gets this far as well; ParseHand then reports the lack of cards
        // like any other bad hand.
        if (!hand_tool::ParseHand(cards, names, hand, error)) return Fail(error);
        const std::string json = hand_tool::DescribeHand(cards, hand);
        std::fputs(json.c_str(), stdout);
        std::fputc('\n', stdout);
        return 0;
    } catch (const std::exception& e) {
        return Fail(std::string("internal error: ") + e.what());
    }
}
