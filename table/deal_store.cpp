// The deal in progress kept in the store, so that Home or the end of the
// program in the middle of a deal does not deal a new hand on Resume: the
// table is stored between two moves and put back exactly as it stood.
//
// Stored keys:
//   "dealStored"  0 nothing stored, 1 the last deal is finished (the next one
//                 is dealt on Resume), else the state of the stored deal: 3
//                 up-card offer, 4 turns, 6 laying off, 7 closed and waiting
//                 to be scored
//   "deal"        the deal as one record: the model's own line (rules/deal.h:
//                 "deal1,..."), then ';' and the table's view of it,
//                 "table1,s=<state>,h=<the person's hand as shown>,c=<the
//                 computer's as shown>,o=<1: the person's own order>". The
//                 model holds each hand in the order its last analysis read
//                 it (ties of the search go by it), the view as it is shown.
//                 A finished deal keeps the model's line alone, for its deck:
//                 a seeded match shuffles on from it as it would have.
//   "humanStarts"
//   "cpuStyleHard", "cpuStyleVeryHard"   the play style of those two levels
//   "cpuTrianglesC" ... "cpuTrianglesS"  the cards of the triangles found,
//                 one bit per rank (bit 0 the ace)
//
// A deal stored before the record, as about a hundred numbers, still resumes:
// a card is the number 100 x suit + rank (suit 1 clubs, 2 diamonds, 3 hearts,
// 4 spades, 5 joker), lists are "dealDeck<i>", "dealHuman<i>",
// "dealHumanSorted<i>", "dealCpu<i>", "dealCpuSorted<i>", "dealStock<i>",
// "dealPile<i>", "dealTaken<i>" each with its "...Count", and the numbers
// "dealClosingCard", "dealTurn", "dealHumanUpcardDecided",
// "dealCpuPassedUpcard", "dealCloser", "dealCloseType", "dealCloserDeadwood",
// "dealPileTurns", "dealHumanOwnOrder". Once the record is written they are no
// longer read.
#include <algorithm>
#include <map>
#include <tuple>

#include "engine/engine.h"
#include "engine/label.h"
#include "table/hello_world.h"
#include "table/node_helpers.h"

namespace {

using table_nodes::store;

constexpr int kNothingStored = 0;
constexpr int kNextDeal = 1;
constexpr const char kSuitLetters[] = "CDHSJ";

bool IsDealState(int state) {
    return state == table_state::kUpCardOffer || state == table_state::kTurns ||
           state == table_state::kLayingOff || state == table_state::kDealScored;
}

int SuitNumber(const std::string& suit) {
    if (suit.size() != 1) return 0;
    switch (suit[0]) {
        case 'C':
            return 1;
        case 'D':
            return 2;
        case 'H':
            return 3;
        case 'S':
            return 4;
        case 'J':
            return 5;
        default:
            return 0;
    }
}

int CardCode(const Card* card) {
    return SuitNumber(card->suit) * 100 + card->rank;
}

// The deal's keys, in dealKeyPlaces.
enum DealKey {
    kStoredKey,
    kRecordKey,
    kHumanStartsKey,
    kStyleHardKey,
    kStyleVeryHardKey,
    kTrianglesKey,  // four: clubs, diamonds, hearts, spades
    kDealKeys = kTrianglesKey + 4
};
static_assert(kDealKeys == std::tuple_size_v<decltype(HelloWorld::dealKeyPlaces)>);

constexpr std::string_view kViewVersion = "table1";

// Reads the stored card lists against one deck; the first fault found is kept.
class ListReader {
  public:
    ListReader(engine::Store& s, const engine::RefVector<Card>& cards) : s_(s) {
        for (Card* card : cards)
            byCode_[CardCode(card)] = card;
    }

    std::vector<Card*> Read(const std::string& key, int most) {
        std::vector<Card*> list;
        const int count = s_.getIntegerForKey(key + "Count", -1);
        if (count < 0 || count > most) {
            Fail(key + "Count is " + std::to_string(count));
            return list;
        }
        for (int i = 0; i < count; ++i) {
            const std::string name = key + std::to_string(i);
            const int code = s_.getIntegerForKey(name, -1);
            auto it = byCode_.find(code);
            if (it == byCode_.end()) {
                Fail(name + " names no card (" + std::to_string(code) + ")");
                return {};
            }
            list.push_back(it->second);
        }
        return list;
    }

    Card* ReadCard(const std::string& key) {
        const int code = s_.getIntegerForKey(key, 0);
        if (code == 0) return nullptr;
        auto it = byCode_.find(code);
        if (it == byCode_.end()) Fail(key + " names no card (" + std::to_string(code) + ")");
        return it == byCode_.end() ? nullptr : it->second;
    }

    int ReadNumber(const std::string& key, int low, int high) {
        const int value = s_.getIntegerForKey(key, low - 1);
        if (value < low || value > high) Fail(key + " is " + std::to_string(value));
        return value;
    }

    void Fail(const std::string& fault) {
        if (fault_.empty()) fault_ = fault;
    }
    const std::string& fault() const { return fault_; }

  private:
    engine::Store& s_;
    std::map<int, Card*> byCode_;
    std::string fault_;
};

std::vector<Card*> ListOf(const engine::RefVector<Card>& cards) {
    std::vector<Card*> list;
    for (Card* card : cards)
        list.push_back(card);
    return list;
}

bool SameCards(std::vector<Card*> a, std::vector<Card*> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

bool Contains(const std::vector<Card*>& list, const Card* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

// Puts the hand back so that its analysis reads the cards in the stored order
// and the player sees them in theirs.
void RestoreHand(Player& hand, const std::vector<Card*>& analysed,
                 const std::vector<Card*>& shown) {
    hand.ResetRound();
    for (Card* card : analysed)
        hand.playerHand.pushBack(card);
    hand.FindBestPlay();
    hand.playerHand.clear();
    for (Card* card : shown)
        hand.playerHand.pushBack(card);
}

void SetFace(Card* card, bool up) {
    if (up)
        card->SetFrontCardTexture();
    else
        card->SetBackCardTexture();
}

}  // namespace

// The day's deal stores none of this: the stored deal is the match's, kept for Resume.
void HelloWorld::WriteCpuMemory() {
    if (DayDeal()) return;
    engine::Store& s = store();
    auto& at = dealKeyPlaces;
    s.setIntegerForKey("cpuStyleHard", cpu.veryHardAI.behavior, at[kStyleHardKey]);
    s.setIntegerForKey("cpuStyleVeryHard", cpu.extremeAI.behavior, at[kStyleVeryHardKey]);
    // The list only grows (and the table's Remember adds to it only while
    // reading the store), so what it holds is known again from its size:
    // the cards are asked one by one only when triangles came.
    if (cpu.triangleCards.size() != triangleMasksFor) {
        triangleMasksFor = cpu.triangleCards.size();
        triangleMasks = {0, 0, 0, 0};
        for (Card* card : deck.cards) {
            const int suit = SuitNumber(card->suit);
            if (suit < 1 || suit > 4 || card->rank < 1 || card->rank > 13) continue;
            if (cpu.triangleCards.Holds(card))
                triangleMasks[static_cast<std::size_t>(suit - 1)] |= int32_t{1} << (card->rank - 1);
        }
    }
    static const char* const keys[4] = {"cpuTrianglesC", "cpuTrianglesD", "cpuTrianglesH",
                                        "cpuTrianglesS"};
    for (std::size_t i = 0; i < 4; ++i)
        s.setIntegerForKey(keys[i], triangleMasks[i], at[kTrianglesKey + i]);
}

void HelloWorld::ReadCpuMemory() {
    engine::Store& s = store();
    // A style the strategies do not know is read as the default one.
    auto style = [&s](const char* key, int current) {
        const int value = s.getIntegerForKey(key, current);
        return value >= 0 && value <= 4 ? value : 0;
    };
    cpu.veryHardAI.behavior = style("cpuStyleHard", cpu.veryHardAI.behavior);
    cpu.extremeAI.behavior = style("cpuStyleVeryHard", cpu.extremeAI.behavior);
    for (int i = 0; i < 4; ++i) {
        const int32_t mask = s.getIntegerForKey(std::string("cpuTriangles") + kSuitLetters[i], 0);
        for (Card* card : deck.cards)
            if (SuitNumber(card->suit) == i + 1 && card->rank >= 1 && card->rank <= 13 &&
                (mask >> (card->rank - 1) & 1) != 0)
                cpu.triangleCards.Remember(card);
    }
    triangleMasksFor = kNoTriangleMasks;  // remembered cards leave its size as it was
}

void HelloWorld::SaveDeal() {
    if (!IsDealState(gameState) || DayDeal()) return;
    engine::Store& s = store();
    auto& at = dealKeyPlaces;
    s.setIntegerForKey("dealStored", gameState, at[kStoredKey]);
    SyncModelHands();
    model.SerialiseInto(storedModelRecord);
    storedHumanCards = 0;
    for (rules::CardId id : model.hand(rules::kHuman))
        storedHumanCards |= rules::Bit(id);
    WriteDealRecord();
    s.setBoolForKey("humanStarts", humanStarts, at[kHumanStartsKey]);
    WriteCpuMemory();
    s.flush();
}

// The model's line as last stored, and the table's view as it is now.
void HelloWorld::WriteDealRecord() {
    recordText.assign(storedModelRecord);
    recordText += ';';
    recordText += kViewVersion;
    recordText += ",s=";
    recordText += std::to_string(gameState);
    recordText += ",h=";
    for (const Card* card : player.playerHand)
        recordText += rules::CardLetter(card->id);
    recordText += ",c=";
    for (const Card* card : cpu.playerHand)
        recordText += rules::CardLetter(card->id);
    recordText += ownHandOrder ? ",o=1" : ",o=0";
    store().setStringForKey("deal", recordText, dealKeyPlaces[kRecordKey]);
}

void HelloWorld::SaveHandOrder() {
    if (DayDeal()) return;
    engine::Store& s = store();
    if (!IsDealState(s.getIntegerForKey("dealStored", kNothingStored))) return;
    // A move made and not stored yet (a discard on its way, a lay-off) is
    // stored with its order when it is stored.
    rules::CardSet shown = 0;
    for (const Card* card : player.playerHand)
        shown |= rules::Bit(card->id);
    if (storedModelRecord.empty() || shown != storedHumanCards) return;
    WriteDealRecord();
}

void HelloWorld::WriteNextDeal() {
    if (DayDeal()) return;
    engine::Store& s = store();
    s.setIntegerForKey("dealStored", kNextDeal, dealKeyPlaces[kStoredKey]);
    model.SerialiseInto(storedModelRecord);
    storedHumanCards = 0;
    s.setStringForKey("deal", storedModelRecord, dealKeyPlaces[kRecordKey]);
    s.setBoolForKey("humanStarts", humanStarts, dealKeyPlaces[kHumanStartsKey]);
    WriteCpuMemory();
}

// The deck's order only matters to the next shuffle; a damaged one is ignored.
void HelloWorld::RestoreNextDeck() {
    engine::Store& s = store();
    std::vector<Card*> order;
    const std::string record = s.getStringForKey("deal", "");
    if (!record.empty()) {
        rules::Deal finished;
        if (finished.Deserialise(std::string_view(record).substr(0, record.find(';'))))
            order = CardsOfIds(finished.deckOrder().cards.data(), finished.deckOrder().size);
    } else {
        ListReader reader(s, deck.cards);
        order = reader.Read("dealDeck", deck.numberOfCards);
        if (!reader.fault().empty()) order.clear();
    }
    if (!order.empty() && SameCards(order, ListOf(deck.cards)))
        for (std::size_t i = 0; i < order.size(); ++i)
            deck.cards.swap(i, static_cast<std::size_t>(deck.cards.indexOf(order[i])));
}

void HelloWorld::ResumeStoredMatch() {
    engine::Store& s = store();
    ReadCpuMemory();
    humanStarts = s.getBoolForKey("humanStarts", humanStarts);
    const int stored = s.getIntegerForKey("dealStored", kNothingStored);
    if (IsDealState(stored)) {
        std::string fault;
        if (RestoreDeal(fault)) return;
        engine::log("settings: the stored deal does not add up (" + fault +
                    "); a new deal is dealt and the match points are kept");
    } else if (stored == kNextDeal) {
        RestoreNextDeck();
    }
    s.setIntegerForKey("dealStored", kNothingStored);
    gameState = table_state::kShuffle;
    ResetRound();
}

std::vector<Card*> HelloWorld::CardsOfIds(const rules::CardId* ids, int count) const {
    std::vector<Card*> cards;
    for (int i = 0; i < count; ++i) {
        Card* found = nullptr;
        for (Card* card : deck.cards)
            if (card->id == ids[i]) found = card;
        if (!found) return {};
        cards.push_back(found);
    }
    return cards;
}

bool HelloWorld::RestoreDeal(std::string& fault) {
    const std::string record = store().getStringForKey("deal", "");
    // Once the record is written, the numbers of an older game are not read.
    if (!record.empty()) return RestoreDealRecord(record, fault);
    return RestoreDealKeys(fault);
}

// The record: the model's line checked card by card, the table's view checked
// against it, and the table laid out from the model.
bool HelloWorld::RestoreDealRecord(const std::string& record, std::string& fault) {
    const std::size_t split = record.find(';');
    if (split == std::string::npos) {
        fault = "the stored deal has no view of the table";
        return false;
    }
    rules::Deal d;
    if (!d.Deserialise(std::string_view(record).substr(0, split), &fault)) return false;
    const std::string_view view = std::string_view(record).substr(split + 1);
    int state = -1, own = -1;
    std::vector<rules::CardId> shown[2];
    if (!ReadTableView(view, state, shown, own)) {
        fault = "the stored view of the table is damaged";
        return false;
    }
    const rules::Phase phase = d.phase();
    const bool fits = (state == table_state::kUpCardOffer && phase == rules::Phase::kUpCardOffer) ||
                      (state == table_state::kTurns &&
                       (phase == rules::Phase::kDraw || phase == rules::Phase::kDiscard)) ||
                      (state == table_state::kLayingOff && phase == rules::Phase::kLayOff) ||
                      (state == table_state::kDealScored && phase == rules::Phase::kScored);
    if (!fits) {
        fault = "the stored state " + std::to_string(state) + " is not the deal's " +
                rules::PhaseName(phase);
        return false;
    }
    if (d.deckOrder().size != deck.numberOfCards) {
        fault = "the stored deck is not this deck";
        return false;
    }
    const std::vector<Card*> order = CardsOfIds(d.deckOrder().cards.data(), d.deckOrder().size);
    std::vector<Card*> hands[2], analysed[2];
    for (int side = 0; side < 2; ++side) {
        hands[side] = CardsOfIds(shown[side].data(), static_cast<int>(shown[side].size()));
        const auto& ids = d.hand(side);
        analysed[side] = CardsOfIds(ids.data(), static_cast<int>(ids.size()));
        if (!SameCards(hands[side], analysed[side]) || hands[side].size() != ids.size()) {
            fault = "the stored hand as shown is not the deal's";
            return false;
        }
    }
    if (order.size() != deck.cards.size()) {
        fault = "the stored deck is not this deck";
        return false;
    }
    auto cardsOf = [this](const std::vector<rules::CardId>& ids) {
        return CardsOfIds(ids.data(), static_cast<int>(ids.size()));
    };
    for (Card* card : deck.cards) {
        card->stopAllActions();
        card->Reset();
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        deck.cards.swap(i, static_cast<std::size_t>(deck.cards.indexOf(order[i])));
    deck.nextCardIndex = constants.numberOfCardsTable;
    RestoreHand(player, analysed[0], hands[0]);
    RestoreHand(cpu, analysed[1], hands[1]);
    cpu.ResetAI();
    cpu.opponentTakenCards = cardsOf(d.taken(rules::kHuman));
    stock = cardsOf(d.stock());
    discardPile = cardsOf(d.pile());
    const bool closed = d.closer() >= 0;
    closingCard = nullptr;
    if (closed && d.closingCard() != rules::kNoCard) {
        const rules::CardId laid = d.closingCard();
        closingCard = CardsOfIds(&laid, 1).front();
        // The computer's card laid down at its close lies on the table's pile.
        if (!d.closingCardOnPile() && d.closer() == table_side::kComputer)
            discardPile.push_back(closingCard);
    }
    gameState = state;
    turn = closed ? d.closer() : d.turn();
    humanUpcardDecided = d.humanDecidedUpCard();
    cpuPassedUpcard = d.computerPassedUpCard();
    discardPending = false;
    if (closed) {
        closer = d.closer();
        closeType = static_cast<int>(d.closeType());
    }
    closerDeadwoodFixed = closed;
    closerDeadwood = closed ? d.closerDeadwood() : 0;
    turnsWithoutStockDraw = d.pileTurns();
    ownHandOrder = own == 1;
    model = std::move(d);
    model.match().points = {player.totalPoints, cpu.totalPoints};
    model.match().dealsWon = {roundsPlayerWon, roundsCpuWon};
    ShowRestoredTable(closed);
    return true;
}

// "table1,s=<state>,h=<cards>,c=<cards>,o=<0 or 1>", every field once.
bool HelloWorld::ReadTableView(std::string_view view, int& state,
                               std::vector<rules::CardId> (&shown)[2], int& own) {
    if (view.substr(0, kViewVersion.size()) != kViewVersion) return false;
    view.remove_prefix(kViewVersion.size());
    bool seenHuman = false, seenCpu = false;
    while (!view.empty()) {
        if (view[0] != ',' || view.size() < 3 || view[2] != '=') return false;
        const char name = view[1];
        view.remove_prefix(3);
        const std::size_t end = std::min(view.find(','), view.size());
        const std::string_view value = view.substr(0, end);
        view.remove_prefix(end);
        if (name == 's' && state < 0 && value.size() == 1 && value[0] >= '0' && value[0] <= '9') {
            state = value[0] - '0';
        } else if (name == 'o' && own < 0 && (value == "0" || value == "1")) {
            own = value[0] - '0';
        } else if ((name == 'h' && !seenHuman) || (name == 'c' && !seenCpu)) {
            (name == 'h' ? seenHuman : seenCpu) = true;
            if (!rules::ReadCardLetters(value, shown[name == 'h' ? 0 : 1])) return false;
        } else {
            return false;
        }
    }
    return state >= 0 && own >= 0 && seenHuman && seenCpu;
}

bool HelloWorld::RestoreDealKeys(std::string& fault) {
    engine::Store& s = store();
    ListReader r(s, deck.cards);
    const int dealt = constants.numberOfCardsTable;
    const int most = deck.numberOfCards;
    const std::vector<Card*> order = r.Read("dealDeck", most);
    const std::vector<Card*> human = r.Read("dealHuman", most);
    const std::vector<Card*> humanSorted = r.Read("dealHumanSorted", most);
    const std::vector<Card*> cpuHand = r.Read("dealCpu", most);
    const std::vector<Card*> cpuSorted = r.Read("dealCpuSorted", most);
    const std::vector<Card*> stockCards = r.Read("dealStock", most);
    const std::vector<Card*> pile = r.Read("dealPile", most);
    const std::vector<Card*> taken = r.Read("dealTaken", most);
    Card* closing = r.ReadCard("dealClosingCard");
    const int state = s.getIntegerForKey("dealStored", 0);
    const bool closed = state == 6 || state == 7;
    const int storedTurn = r.ReadNumber("dealTurn", 0, 1);
    const int storedCloser = r.ReadNumber("dealCloser", 0, 1);
    const int storedCloseType = r.ReadNumber("dealCloseType", 0, 2);
    const int storedCloserDeadwood = r.ReadNumber("dealCloserDeadwood", -1, 1000);
    const int pileTurns = r.ReadNumber("dealPileTurns", 0, kPileTurnsForDraw - 1);
    auto check = [&r](bool holds, const std::string& what) {
        if (!holds) r.Fail(what);
    };
    if (r.fault().empty()) {
        check(static_cast<int>(order.size()) == most && SameCards(order, ListOf(deck.cards)),
              "the deck's order is not this deck");
        // Every dealt card in exactly one place, and no card that was not dealt.
        std::map<const Card*, int> places;
        for (const auto* list : {&human, &cpuHand, &stockCards, &pile})
            for (const Card* card : *list)
                ++places[card];
        if (closing && !Contains(pile, closing)) ++places[closing];
        for (int i = 0; i < most && r.fault().empty(); ++i) {
            const Card* card = order[static_cast<std::size_t>(i)];
            const int expected = i < dealt ? 1 : 0;
            check(places[card] == expected,
                  "card " + card->name + " is in " + std::to_string(places[card]) + " places");
        }
        check(SameCards(human, humanSorted), "the human's two orders differ");
        check(SameCards(cpuHand, cpuSorted), "the computer's two orders differ");
        const auto size = [](const std::vector<Card*>& l) { return static_cast<int>(l.size()); };
        const bool tenOrEleven = size(human) >= 10 && size(human) <= 11 && size(cpuHand) >= 10 &&
                                 size(cpuHand) <= 11 && size(human) + size(cpuHand) <= 21;
        check(tenOrEleven, "hands of " + std::to_string(human.size()) + " and " +
                               std::to_string(cpuHand.size()) + " cards");
        check(size(stockCards) >= 2, "a stock of " + std::to_string(stockCards.size()));
        check(state != 3 || (pile.size() == 1 && human.size() == 10 && cpuHand.size() == 10),
              "an up-card offer without its up-card");
        check(closed || (!closing && storedCloserDeadwood < 0), "a closing card before the close");
        check(!closed || storedCloserDeadwood >= 0, "a closed deal without the closer's count");
        for (const Card* card : taken)
            check(std::count(taken.begin(), taken.end(), card) == 1 &&
                      (Contains(human, card) || card == closing),
                  "the human is said to hold " + card->name);
    }
    if (!r.fault().empty()) {
        fault = r.fault();
        return false;
    }

    for (Card* card : deck.cards) {
        card->stopAllActions();
        card->Reset();
    }
    for (std::size_t i = 0; i < order.size(); ++i)
        deck.cards.swap(i, static_cast<std::size_t>(deck.cards.indexOf(order[i])));
    deck.nextCardIndex = dealt;
    RestoreHand(player, humanSorted, human);
    RestoreHand(cpu, cpuSorted, cpuHand);
    cpu.ResetAI();
    cpu.opponentTakenCards = taken;
    stock = stockCards;
    discardPile = pile;
    closingCard = closing;
    gameState = state;
    turn = storedTurn;
    humanUpcardDecided = s.getBoolForKey("dealHumanUpcardDecided", false);
    cpuPassedUpcard = s.getBoolForKey("dealCpuPassedUpcard", false);
    discardPending = false;
    closer = storedCloser;
    closeType = storedCloseType;
    closerDeadwoodFixed = storedCloserDeadwood >= 0;
    closerDeadwood = std::max(storedCloserDeadwood, 0);
    turnsWithoutStockDraw = pileTurns;
    ownHandOrder = s.getBoolForKey("dealHumanOwnOrder", false);

    if (!RebuildModel(fault)) return false;
    ShowRestoredTable(closed);
    return true;
}

void HelloWorld::ShowRestoredTable(bool closed) {
    // A computer's gin or big gin has turned its hand up already; every other
    // closed deal turns it up in its next step.
    const bool cpuShown = gameState == table_state::kDealScored && closer == table_side::kComputer;
    revealPending = closed && !cpuShown;
    undercutByCpu = undercutByHuman = false;
    roundBonus = deadwoodDifference = 0;
    for (Card* card : player.playerHand)
        SetFace(card, true);
    for (Card* card : cpu.playerHand)
        SetFace(card, cpuShown);
    for (Card* card : discardPile)
        SetFace(card, true);
    // A closed deal lies with its closing card face down: the pile's top card,
    // or the card the human laid down beside the pile list.
    if (closed && !discardPile.empty() && (!closingCard || Contains(discardPile, closingCard)))
        SetFace(discardPile.back(), false);
    LayOutRestoredTable();
}

void HelloWorld::LayOutRestoredTable() {
    const engine::Vec2 stockPoint(static_cast<float>(constants.stockPositionX),
                                  static_cast<float>(constants.pilesPositionY));
    deck.ResetCardsPosition(stockPoint);
    const int humanCount = static_cast<int>(player.playerHand.size());
    for (int i = 0; i < humanCount; ++i)
        player.playerHand[static_cast<std::size_t>(i)]->setPosition(
            SlotInHand(&HelloWorld::HumanSlot, i, humanCount));
    const int cpuCount = static_cast<int>(cpu.playerHand.size());
    for (int i = 0; i < cpuCount; ++i)
        cpu.playerHand[static_cast<std::size_t>(i)]->setPosition(
            SlotInHand(&HelloWorld::CpuSlot, i, cpuCount));
    for (Card* card : discardPile)
        card->setPosition(DiscardPoint());
    if (closingCard) closingCard->setPosition(DiscardPoint());
    // The card drawn next lies on top of the stock.
    int z = static_cast<int>(stock.size()) + 1;
    for (Card* card : stock)
        card->setLocalZOrder(z--);
    if (closingCard && !Contains(discardPile, closingCard))
        closingCard->setLocalZOrder(layer::kClosingCard);
    ReorderDrawCards();
    if (deadwoodLabelPlayer) deadwoodLabelPlayer->setString(std::to_string(DeadwoodOf(0)));
    if (deadwoodLabelCpu) deadwoodLabelCpu->setString("?");
    if (pointsLabelPlayer) pointsLabelPlayer->setString(std::to_string(player.totalPoints));
    if (pointsLabelCpu) pointsLabelCpu->setString(std::to_string(cpu.totalPoints));
}
