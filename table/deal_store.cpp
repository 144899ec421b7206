// The deal in progress kept in the store, so that Home or the end of the
// program in the middle of a deal does not deal a new hand on Resume: the
// table is stored between two moves and put back exactly as it stood.
//
// Stored keys (all integers or booleans of the store; a card is the number
// 100 x suit + rank, suit 1 clubs, 2 diamonds, 3 hearts, 4 spades, 5 joker,
// so 113 is the king of clubs and 401 the ace of spades):
//   "dealStored"          0 nothing stored, 1 the last deal is finished (the
//                         next one is dealt on Resume), else the state of
//                         the stored deal: 3 up-card offer, 4 turns, 6 laying
//                         off, 7 closed and waiting to be scored
//   "dealDeck<i>"         the deck's order, "dealDeckCount" cards
//   "dealHuman<i>", "dealCpu<i>"              the hands in the order shown
//   "dealHumanSorted<i>", "dealCpuSorted<i>"  the hands in the order their last
//                         analysis read them (ties of its search go by it)
//   "dealHumanOwnOrder"   the human's hand is in the order the player dragged
//                         it to, and is not sorted (absent from deals stored
//                         before cards could be dragged: sorted)
//   "dealStock<i>"        the stock, the card drawn next first
//   "dealPile<i>"         the discard pile, its top card last
//   "dealTaken<i>"        the cards the computer knows the human took
//   each list with its "...Count"
//   "dealClosingCard"     the closing card laid down, 0 when none
//   "dealTurn", "dealHumanUpcardDecided", "dealCpuPassedUpcard", "dealCloser",
//   "dealCloseType", "dealCloserDeadwood", "dealPileTurns" (turns since the
//   last draw from the stock), "humanStarts"
//   "cpuStyleHard", "cpuStyleVeryHard"   the play style of those two levels
//   "cpuTrianglesC" ... "cpuTrianglesS"  the cards of the triangles found,
//                         one bit per rank (bit 0 the ace)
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

// The lists of the stored deal, in storedLists.
enum StoredListIndex { kDeck, kHuman, kHumanSorted, kCpu, kCpuSorted, kStock, kPile, kTaken };

// The deal's other keys, in dealKeyPlaces.
enum DealKey {
    kStoredKey,
    kClosingCardKey,
    kTurnKey,
    kUpcardDecidedKey,
    kPassedUpcardKey,
    kCloserKey,
    kCloseTypeKey,
    kCloserDeadwoodKey,
    kPileTurnsKey,
    kHumanStartsKey,
    kStyleHardKey,
    kStyleVeryHardKey,
    kOwnOrderKey,
    kTrianglesKey,  // four: clubs, diamonds, hearts, spades
    kDealKeys = kTrianglesKey + 4
};
static_assert(kDealKeys == std::tuple_size_v<decltype(HelloWorld::dealKeyPlaces)>);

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

// Writes the list's count and the codes of the cards that differ from what
// this table last stored under `key` (`stored`, updated): the deck and the
// analysed orders mostly stay as they were from one move to the next. The key
// names are made and found once per table, so that storing a move allocates
// nothing and looks nothing up.
template <class Cards>
void WriteList(engine::Store& s, const char* key, const Cards& cards,
               HelloWorld::StoredList& stored) {
    if (stored.countKey.empty()) stored.countKey = std::string(key) + "Count";
    s.setIntegerForKey(stored.countKey, static_cast<int32_t>(cards.size()), stored.countPlace);
    stored.cards.resize(cards.size(), nullptr);
    while (stored.entryKeys.size() < cards.size())
        stored.entryKeys.push_back(key + std::to_string(stored.entryKeys.size()));
    stored.entryPlaces.resize(stored.entryKeys.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Card* card = cards[i];
        if (stored.cards[i] == card) continue;
        s.setIntegerForKey(stored.entryKeys[i], CardCode(card), stored.entryPlaces[i]);
        stored.cards[i] = card;
    }
}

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

// SameCards of a hand's two orders without copying them: a hand is short, and
// this is asked at every move.
bool SameCardsAsShown(const std::vector<Card*>& analysed, const engine::RefVector<Card>& shown) {
    if (analysed.size() != shown.size()) return false;
    for (const Card* card : analysed) {
        std::ptrdiff_t inShown = 0;
        for (const Card* c : shown)
            inShown += c == card ? 1 : 0;
        if (inShown != std::count(analysed.begin(), analysed.end(), card)) return false;
    }
    return true;
}

// Stores the order the hand's last analysis read it in. A hand changed since
// (the computer's, after its discard) is analysed again before anything asks
// about it, so its own order serves.
void WriteAnalysedOrder(engine::Store& s, const char* key, const Player& hand,
                        HelloWorld::StoredList& stored) {
    if (SameCardsAsShown(hand.playerHandAux, hand.playerHand))
        WriteList(s, key, hand.playerHandAux, stored);
    else
        WriteList(s, key, hand.playerHand, stored);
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

void HelloWorld::WriteCpuMemory() {
    engine::Store& s = store();
    auto& at = dealKeyPlaces;
    s.setIntegerForKey("cpuStyleHard", cpu.veryHardAI.behavior, at[kStyleHardKey]);
    s.setIntegerForKey("cpuStyleVeryHard", cpu.extremeAI.behavior, at[kStyleVeryHardKey]);
    int32_t masks[4] = {0, 0, 0, 0};
    for (Card* card : deck.cards) {
        const int suit = SuitNumber(card->suit);
        if (suit < 1 || suit > 4 || card->rank < 1 || card->rank > 13) continue;
        if (cpu.triangleCards.Holds(card)) masks[suit - 1] |= int32_t{1} << (card->rank - 1);
    }
    static const char* const keys[4] = {"cpuTrianglesC", "cpuTrianglesD", "cpuTrianglesH",
                                        "cpuTrianglesS"};
    for (int i = 0; i < 4; ++i)
        s.setIntegerForKey(keys[i], masks[i], at[static_cast<std::size_t>(kTrianglesKey + i)]);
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
}

void HelloWorld::SaveDeal() {
    if (!IsDealState(gameState)) return;
    engine::Store& s = store();
    auto& at = dealKeyPlaces;
    s.setIntegerForKey("dealStored", gameState, at[kStoredKey]);
    WriteList(s, "dealDeck", deck.cards, storedLists[kDeck]);
    WriteList(s, "dealHuman", player.playerHand, storedLists[kHuman]);
    WriteAnalysedOrder(s, "dealHumanSorted", player, storedLists[kHumanSorted]);
    WriteList(s, "dealCpu", cpu.playerHand, storedLists[kCpu]);
    WriteAnalysedOrder(s, "dealCpuSorted", cpu, storedLists[kCpuSorted]);
    WriteList(s, "dealStock", stock, storedLists[kStock]);
    WriteList(s, "dealPile", discardPile, storedLists[kPile]);
    WriteList(s, "dealTaken", cpu.opponentTakenCards, storedLists[kTaken]);
    s.setIntegerForKey("dealClosingCard", closingCard ? CardCode(closingCard) : 0,
                       at[kClosingCardKey]);
    s.setIntegerForKey("dealTurn", turn, at[kTurnKey]);
    s.setBoolForKey("dealHumanUpcardDecided", humanUpcardDecided, at[kUpcardDecidedKey]);
    s.setBoolForKey("dealCpuPassedUpcard", cpuPassedUpcard, at[kPassedUpcardKey]);
    s.setIntegerForKey("dealCloser", closer, at[kCloserKey]);
    s.setIntegerForKey("dealCloseType", closeType, at[kCloseTypeKey]);
    s.setIntegerForKey("dealCloserDeadwood", closerDeadwoodFixed ? closerDeadwood : -1,
                       at[kCloserDeadwoodKey]);
    s.setIntegerForKey("dealPileTurns", turnsWithoutStockDraw, at[kPileTurnsKey]);
    s.setBoolForKey("humanStarts", humanStarts, at[kHumanStartsKey]);
    s.setBoolForKey("dealHumanOwnOrder", ownHandOrder, at[kOwnOrderKey]);
    WriteCpuMemory();
    s.flush();
}

void HelloWorld::SaveHandOrder() {
    engine::Store& s = store();
    if (!IsDealState(s.getIntegerForKey("dealStored", kNothingStored))) return;
    // A move made and not stored yet (a discard on its way, a lay-off) is
    // stored with its order when it is stored.
    ListReader r(s, deck.cards);
    const std::vector<Card*> stored = r.Read("dealHuman", deck.numberOfCards);
    if (!r.fault().empty() || !SameCards(stored, ListOf(player.playerHand))) return;
    WriteList(s, "dealHuman", player.playerHand, storedLists[kHuman]);
    s.setBoolForKey("dealHumanOwnOrder", ownHandOrder, dealKeyPlaces[kOwnOrderKey]);
}

void HelloWorld::WriteNextDeal() {
    engine::Store& s = store();
    s.setIntegerForKey("dealStored", kNextDeal, dealKeyPlaces[kStoredKey]);
    WriteList(s, "dealDeck", deck.cards, storedLists[kDeck]);
    s.setBoolForKey("humanStarts", humanStarts, dealKeyPlaces[kHumanStartsKey]);
    WriteCpuMemory();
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
        // The deck's order only matters to the next shuffle; a damaged one is ignored.
        ListReader reader(s, deck.cards);
        const std::vector<Card*> order = reader.Read("dealDeck", deck.numberOfCards);
        if (reader.fault().empty() && SameCards(order, ListOf(deck.cards)))
            for (std::size_t i = 0; i < order.size(); ++i)
                deck.cards.swap(i, static_cast<std::size_t>(deck.cards.indexOf(order[i])));
    }
    s.setIntegerForKey("dealStored", kNothingStored);
    gameState = table_state::kShuffle;
    ResetRound();
}

bool HelloWorld::RestoreDeal(std::string& fault) {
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
    // A computer's gin or big gin has turned its hand up already; every other
    // closed deal turns it up in its next step.
    const bool cpuShown = state == 7 && closer == table_side::kComputer;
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
    return true;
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
