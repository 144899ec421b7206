#include "tools/cpu_batch.h"

#include <cstdint>
#include <exception>
#include <istream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "ai/cpu_player.h"
#include "cards/card.h"
#include "tools/json_lite.h"

namespace {

using json_lite::Value;

// Every card of a 54-card deck, made once for the whole session so that the
// cards the opponent remembers (taken cards, triangles) stay valid.
class CardPool {
  public:
    CardPool() {
        for (const char* suit : {"C", "D", "H", "S"})
            add(suit, 1, 13);
        add("J", 52, 53);
    }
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

int ReadInt(const Value& v, const char* key) {
    if (!v.isInteger()) throw BadRequest{std::string("\"") + key + "\" must be an integer"};
    std::int64_t n = v.asInteger();
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max())
        throw BadRequest{std::string("\"") + key + "\" is out of range"};
    return static_cast<int>(n);
}

std::vector<Card*> ReadCards(const Value& v, const char* key, const CardPool& pool) {
    if (!v.isArray())
        throw BadRequest{std::string("\"") + key + "\" must be an array of card names"};
    std::vector<Card*> cards;
    for (const Value& item : v.asArray()) {
        if (!item.isString())
            throw BadRequest{std::string("\"") + key + "\" must be an array of card names"};
        Card* card = pool.find(item.asString());
        if (!card) throw BadRequest{"unknown card \"" + item.asString() + "\""};
        cards.push_back(card);
    }
    return cards;
}

// Each card lies in exactly one place: the hand, the pile, or the human's hand.
void RejectRepeats(const Request& r) {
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

Request ReadRequest(const Value& object, const CardPool& pool) {
    static constexpr std::string_view kKeys[] = {"level", "hand",           "pile",     "taken",
                                                 "ask",   "opponentPoints", "ownPoints"};
    for (const Value::Member& m : object.asObject()) {
        bool known = false;
        for (std::string_view k : kKeys)
            known = known || m.first == k;
        if (!known) throw BadRequest{"unknown member \"" + m.first + "\""};
    }
    for (const char* key : {"level", "hand", "ask"})
        if (!object.find(key)) throw BadRequest{std::string("missing \"") + key + "\""};
    Request r;
    r.level = ReadInt(*object.find("level"), "level");
    if (r.level < 0 || r.level > 4) throw BadRequest{"\"level\" must be 0 to 4"};
    r.hand = ReadCards(*object.find("hand"), "hand", pool);
    if (const Value* v = object.find("pile")) r.pile = ReadCards(*v, "pile", pool);
    if (const Value* v = object.find("taken")) r.taken = ReadCards(*v, "taken", pool);
    if (const Value* v = object.find("opponentPoints"))
        r.opponentPoints = ReadInt(*v, "opponentPoints");
    if (const Value* v = object.find("ownPoints")) r.ownPoints = ReadInt(*v, "ownPoints");
    const Value& ask = *object.find("ask");
    if (!ask.isString()) throw BadRequest{"\"ask\" must be \"take\", \"throw\" or \"close\""};
    r.ask = ask.asString();
    if (r.ask != "take" && r.ask != "throw" && r.ask != "close")
        throw BadRequest{"\"ask\" must be \"take\", \"throw\" or \"close\""};
    RejectRepeats(r);
    if (r.ask == "take" && r.pile.empty()) throw BadRequest{"\"take\" needs a non-empty pile"};
    RejectHandSize(r);
    return r;
}

char BehaviorLetter(const CpuPlayer& cpu) {
    if (cpu.aiLevel == 3) return cpu.veryHardAI.GetBehavvior();
    if (cpu.aiLevel == 4) return cpu.extremeAI.GetBehavvior();
    return 'k';
}

std::string Answer(CpuPlayer& cpu, const Request& r) {
    cpu.SetAILevel(r.level);
    cpu.playerHand.clear();
    for (Card* card : r.hand)
        cpu.playerHand.pushBack(card);
    cpu.opponentTakenCards = r.taken;
    cpu.totalPoints = r.ownPoints;
    cpu.FindBestPlay();
    json_lite::ObjectWriter answer;
    if (r.ask == "take") {
        answer.add("take", cpu.IsValidCard(r.pile.back(), r.pile));
    } else if (r.ask == "throw") {
        const Card* card = cpu.ThrowCard(r.pile, r.opponentPoints);
        if (card)
            answer.add("throw", card->name);
        else
            answer.addNull("throw");
        answer.add("stage", cpu.LastThrowByFirstStage() ? "first" : "fallback");
        const char letter[2] = {BehaviorLetter(cpu), '\0'};
        answer.add("behavior", letter);
    } else {
        answer.add("close", cpu.CpuCanClose());
    }
    return answer.str();
}

std::string ErrorLine(const std::string& message) {
    return json_lite::ObjectWriter().add("error", message).str();
}

}  // namespace

int RunCpuBatch(std::istream& in, std::ostream& out, std::ostream& err) {
    CardPool pool;
    auto sink = [&err](const std::string& line) { err << line << '\n'; };
    auto fresh = [&sink] {
        auto cpu = std::make_unique<CpuPlayer>();
        cpu->SetLogSink(sink);
        return cpu;
    };
    std::unique_ptr<CpuPlayer> cpu = fresh();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string answer;
        try {
            json_lite::ParseResult parsed = json_lite::Parse(line);
            if (!parsed.value) throw BadRequest{"not JSON: " + parsed.error};
            const Value& request = *parsed.value;
            if (!request.isObject()) throw BadRequest{"a request must be a JSON object"};
            if (const Value* reset = request.find("reset")) {
                if (request.asObject().size() != 1 || !reset->isBool() || !reset->asBool())
                    throw BadRequest{"a reset line is exactly {\"reset\": true}"};
                cpu = fresh();
                answer = json_lite::ObjectWriter().add("reset", true).str();
            } else {
                answer = Answer(*cpu, ReadRequest(request, pool));
            }
        } catch (const BadRequest& bad) {
            answer = ErrorLine(bad.message);
        } catch (const std::exception& e) {
            answer = ErrorLine(std::string("internal error: ") + e.what());
        }
        out << answer << '\n';
        out.flush();
    }
    return 0;
}
