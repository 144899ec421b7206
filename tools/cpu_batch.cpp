/*
 * Answers a session of JSON request lines with one computer opponent, one answer line per request.
 * RunCpuBatch owns the card pool and the opponent and loops: ReadLine fetches a bounded line,
 * AnswerLine parses it, ReadRequest turns it into checked card pointers, and Answer loads these
 * into the opponent and puts the question. A fault in a request is thrown as BadRequest and
 * becomes an error line, so the session goes on, while a failed read or write ends it. Request
 * checks finish before the opponent is touched, so a refused request leaves its state as it was.
 */
#include "tools/cpu_batch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <ios>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ai/cpu_player.h"
#include "cards/card.h"
#include "tools/json_line.h"

namespace {

using json_line::Json;

// The member of that name, or null when the object has none.
const Json* Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Every card of a 54-card deck, made once for the whole session so that the
// cards the opponent remembers (taken cards, triangles) stay valid.
class CardPool {
  public:
    CardPool() {
        for (const char* suit : {"C", "D", "H", "S"})
            add(suit, 1, 13);
        // The two jokers take ranks 52 and 53, which brings the four suits' 52 cards to 54.
        add("J", 52, 53);
    }
    // Returns a pointer the pool still owns, valid as long as the pool lives. Looking up the same
    // name twice gives the same pointer, which RejectRepeats relies on.
    Card* find(std::string_view name) const {
        for (const engine::RefPtr<Card>& card : cards_)
            if (card->name == name) return card.get();
        return nullptr;
    }

  private:
    void add(const char* suit, int from, int to) {
        for (int rank = from; rank <= to; ++rank) {
            engine::RefPtr<Card> card = Card::createWithoutPicture();
            card->InitCardValues(rank, suit);
            cards_.push_back(card);
        }
    }
    std::vector<engine::RefPtr<Card>> cards_;
};

// A request line that cannot be answered; its text is the answer's message.
struct BadRequest {
    std::string message;
};

struct Request {
    int level = 0;
    std::vector<Card*> hand;
    std::vector<Card*> pile;
    std::vector<Card*> taken;
    int opponentPoints = 0;
    int ownPoints = 0;
    std::string ask;
};

// Reads 64 bits first and narrows only after the range check, so 3000000000 is refused instead of
// being cut to some other int. A number written as 1.0 is not an integer here.
int ReadInt(const Json& v, const char* key) {
    if (!v.is_number_integer()) throw BadRequest{std::string("\"") + key + "\" must be an integer"};
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        throw BadRequest{std::string("\"") + key + "\" is out of range"};
    return static_cast<int>(n);
}

// Keeps the order of the names, which matters for the pile: its last card is the top one. An empty
// array is accepted here, and the limits on size are checked later by ReadRequest.
std::vector<Card*> ReadCards(const Json& v, const char* key, const CardPool& pool) {
    if (!v.is_array())
        throw BadRequest{std::string("\"") + key + "\" must be an array of card names"};
    std::vector<Card*> cards;
    for (const Json& item : v) {
        if (!item.is_string())
            throw BadRequest{std::string("\"") + key + "\" must be an array of card names"};
        const std::string& name = item.get_ref<const std::string&>();
        Card* card = pool.find(name);
        if (!card) throw BadRequest{"unknown card \"" + name + "\""};
        cards.push_back(card);
    }
    return cards;
}

// Each card lies in exactly one place: the hand, the pile, or the human's hand.
void RejectRepeats(const Request& r) {
    // Comparing pointers is enough, since the pool hands out one object per name. The list cannot
    // outgrow the 54 cards of the pool: a 55th card must repeat one and throws.
    std::vector<const Card*> seen;
    for (const std::vector<Card*>* list : {&r.hand, &r.pile, &r.taken}) {
        for (const Card* card : *list) {
            for (const Card* other : seen)
                if (other == card) throw BadRequest{"card \"" + card->name + "\" is repeated"};
            seen.push_back(card);
        }
    }
}

// The hand as the table holds it when it asks: ten cards when the computer may take the top
// discard, eleven when it throws, ten at the start of its turn or eleven after taking when it
// may close.
void RejectHandSize(const Request& r) {
    const std::size_t n = r.hand.size();
    if (r.ask == "take" && n != 10)
        throw BadRequest{"\"take\" is asked of a hand of 10 cards, not " + std::to_string(n)};
    if (r.ask == "throw" && n != 11)
        throw BadRequest{"\"throw\" is asked of a hand of 11 cards, not " + std::to_string(n)};
    if (r.ask == "close" && n != 10 && n != 11)
        throw BadRequest{"\"close\" is asked of a hand of 10 or 11 cards, not " +
                         std::to_string(n)};
}

// Checks the members before their values: unknown names first, then missing ones, then types and
// ranges, then the rules that span several members. The first failure is the one reported.
Request ReadRequest(const Json& object, const CardPool& pool) {
    static constexpr std::string_view kKeys[] = {"level", "hand",           "pile",     "taken",
                                                 "ask",   "opponentPoints", "ownPoints"};
    for (auto m = object.begin(); m != object.end(); ++m) {
        bool known = false;
        for (std::string_view k : kKeys)
            known = known || m.key() == k;
        if (!known) throw BadRequest{"unknown member \"" + m.key() + "\""};
    }
    // From here on these three members exist, so the lookups below can be dereferenced without a
    // null test.
    for (const char* key : {"level", "hand", "ask"})
        if (!Member(object, key)) throw BadRequest{std::string("missing \"") + key + "\""};
    Request r;
    r.level = ReadInt(*Member(object, "level"), "level");
    if (r.level < 0 || r.level > 4) throw BadRequest{"\"level\" must be 0 to 4"};
    r.hand = ReadCards(*Member(object, "hand"), "hand", pool);
    if (const Json* v = Member(object, "pile")) r.pile = ReadCards(*v, "pile", pool);
    if (const Json* v = Member(object, "taken")) r.taken = ReadCards(*v, "taken", pool);
    if (const Json* v = Member(object, "opponentPoints"))
        r.opponentPoints = ReadInt(*v, "opponentPoints");
    if (const Json* v = Member(object, "ownPoints")) r.ownPoints = ReadInt(*v, "ownPoints");
    const Json& ask = *Member(object, "ask");
    if (!ask.is_string()) throw BadRequest{"\"ask\" must be \"take\", \"throw\" or \"close\""};
    r.ask = ask.get<std::string>();
    if (r.ask != "take" && r.ask != "throw" && r.ask != "close")
        throw BadRequest{"\"ask\" must be \"take\", \"throw\" or \"close\""};
    RejectRepeats(r);
    // Answer calls back() on the pile for this question, which an empty vector does not allow. The
    // other two questions accept an empty pile.
    if (r.ask == "take" && r.pile.empty()) throw BadRequest{"\"take\" needs a non-empty pile"};
    RejectHandSize(r);
    return r;
}

// Levels 3 and 4 each ask their own AI object for the letter; the lower levels have none to ask
// and report a fixed 'k'.
char BehaviorLetter(const CpuPlayer& cpu) {
    if (cpu.aiLevel == 3) return cpu.veryHardAI.GetBehavvior();
    if (cpu.aiLevel == 4) return cpu.extremeAI.GetBehavvior();
    return 'k';
}

// Replaces the hand, the taken cards and the opponent's own points on each request, while whatever
// else the opponent remembers carries over to the next line. The request must have passed
// ReadRequest, because nothing is checked again here.
std::string Answer(CpuPlayer& cpu, const Request& r) {
    cpu.SetAILevel(r.level);
    cpu.playerHand.clear();
    for (Card* card : r.hand)
        cpu.playerHand.pushBack(card);
    cpu.opponentTakenCards = r.taken;
    cpu.totalPoints = r.ownPoints;
    // Has to follow the filling of the hand, so that the question below is answered from the melds
    // of this hand and not of the previous request's.
    cpu.FindBestPlay();
    Json answer = Json::object();
    if (r.ask == "take") {
        answer["take"] = cpu.IsValidCard(r.pile.back(), r.pile);
    } else if (r.ask == "throw") {
        const Card* card = cpu.ThrowCard(r.pile, r.opponentPoints);
        // No card to throw is a valid answer and goes out as JSON null.
        answer["throw"] = card ? Json(card->name) : Json(nullptr);
        answer["stage"] = cpu.LastThrowByFirstStage() ? "first" : "fallback";
        answer["behavior"] = std::string(1, BehaviorLetter(cpu));
    } else {
        answer["close"] = cpu.CpuCanClose();
    }
    return json_line::Line(answer);
}

std::string ErrorLine(const std::string& message) {
    return json_line::Line(Json::object({{"error", message}}));
}

}  // namespace

namespace {

enum class Read { Line, TooLong, End };

// The next line of `in` without its '\n', cut at `cap` bytes: a line too long is read to its end
// and dropped, never held whole (a line of gigabytes would not fit in memory). A read error
// throws, as the stream's buffer does.
Read ReadLine(std::streambuf& in, std::string& line, std::size_t cap) {
    using Traits = std::streambuf::traits_type;
    line.clear();
    // Tells an empty line from the end of input: a lone '\n' sets it and returns Line with an
    // empty string, while end of file with nothing before it returns End. A last line without '\n'
    // is still returned.
    bool any = false, tooLong = false;
    for (;;) {
        const Traits::int_type c = in.sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) break;
        any = true;
        if (c == '\n') break;
        // With a cap of 4, "abcd" is kept whole and returned as Line; "abcde" stores "abcd", sets
        // tooLong and reads on to the newline, so the next call starts at a fresh line.
        if (line.size() < cap)
            line += Traits::to_char_type(c);
        else
            tooLong = true;
    }
    if (!any) return Read::End;
    return tooLong ? Read::TooLong : Read::Line;
}

// The answer to one request line, a reset replacing the opponent.
std::string AnswerLine(const std::string& line, std::unique_ptr<CpuPlayer>& cpu,
                       const std::function<std::unique_ptr<CpuPlayer>()>& fresh,
                       const CardPool& pool) {
    try {
        json_line::ParseResult parsed = json_line::Parse(line);
        if (!parsed.value) throw BadRequest{"not JSON: " + parsed.error};
        const Json& request = *parsed.value;
        if (!request.is_object()) throw BadRequest{"a request must be a JSON object"};
        if (const Json* reset = Member(request, "reset")) {
            // A reset must stand alone and be true, so a reset mixed into a question is refused
            // and not half obeyed.
            if (request.size() != 1 || !reset->is_boolean() || !reset->get<bool>())
                throw BadRequest{"a reset line is exactly {\"reset\": true}"};
            // The new opponent is built before the old one is released, so if building it throws,
            // the old one stays in place.
            cpu = fresh();
            return json_line::Line(Json::object({{"reset", true}}));
        }
        return Answer(*cpu, ReadRequest(request, pool));
    } catch (const BadRequest& bad) {
        return ErrorLine(bad.message);
    } catch (const std::exception& e) {
        return ErrorLine(std::string("internal error: ") + e.what());
    }
}

// What a failed read or write says: the system's reason when there is one.
std::string Reason(const std::exception& e) {
    if (const auto* failure = dynamic_cast<const std::ios_base::failure*>(&e)) {
        const std::error_code code = failure->code();
        // The code io_errc::stream only says that the stream failed, with no system reason behind
        // it, so what() is used in that case.
        if (code && code != std::io_errc::stream) return code.message();
    }
    return e.what();
}

}  // namespace

int RunCpuBatch(std::istream& in, std::ostream& out, std::ostream& err, bool debug) {
    // Declared before the opponent and so destroyed after it: the opponent keeps pointers to these
    // cards from one line to the next.
    CardPool pool;
    auto sink = [&err](const std::string& line) { err << line << '\n'; };
    const std::function<std::unique_ptr<CpuPlayer>()> fresh = [&sink, debug] {
        auto cpu = std::make_unique<CpuPlayer>();
        if (debug) cpu->SetLogSink(sink);
        return cpu;
    };
    std::unique_ptr<CpuPlayer> cpu = fresh();
    // Reading from the buffer directly lets its exceptions reach the handler below; the stream's
    // own input functions would catch them and only set a state bit.
    std::streambuf* requests = in.rdbuf();
    std::string line;
    for (;;) {
        Read read = Read::End;
        try {
            // A stream without a buffer counts as an empty input.
            read = requests ? ReadLine(*requests, line, kMaxRequestBytes) : Read::End;
        } catch (const std::exception& e) {
            err << "velantra-hand: cannot read the requests: " << Reason(e) << '\n';
            return 1;
        }
        if (read == Read::End) break;
        // Accepts lines that end in "\r\n". The '\r' still counts towards the byte limit, as it is
        // removed only after the line was read.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string answer = read == Read::TooLong
                                       ? ErrorLine("a request line is longer than " +
                                                   std::to_string(kMaxRequestBytes) + " bytes")
                                       : AnswerLine(line, cpu, fresh, pool);
        // Cleared so that a reason printed below comes from this write and not from some earlier
        // call.
        errno = 0;
        out << answer << '\n';
        // Flushing per answer lets a caller wait for each answer before it sends the next request,
        // and makes a write error show at the line it belongs to.
        out.flush();
        if (!out) {
            err << "velantra-hand: cannot write the answers"
                << (errno ? std::string(": ") + std::strerror(errno) : std::string()) << '\n';
            return 1;
        }
    }
    return 0;
}
