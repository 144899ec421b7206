// The table and its model deal: the deal started from the deck, moves applied
// as the table makes them, and the model put back from a restored table.
#include <algorithm>
#include <span>

#include "engine/engine.h"
#include "table/hello_world.h"

namespace {

template <class List>
std::vector<rules::CardId> idsOf(const List& cards) {
    std::vector<rules::CardId> ids;
    ids.reserve(cards.size());
    for (const Card* card : cards)
        ids.push_back(card->id);
    return ids;
}

template <class List>
bool sameIds(const List& cards, const std::vector<rules::CardId>& ids) {
    if (cards.size() != ids.size()) return false;
    std::size_t i = 0;
    for (const Card* card : cards)
        if (card->id != ids[i++]) return false;
    return true;
}

rules::DeckOrder deckOrderOf(const Deck& deck) {
    rules::DeckOrder order;
    order.size = static_cast<int>(std::min<std::size_t>(deck.cards.size(), order.cards.size()));
    for (int i = 0; i < order.size; ++i)
        order.cards[static_cast<std::size_t>(i)] = deck.cards[static_cast<std::size_t>(i)]->id;
    return order;
}

}  // namespace

void HelloWorld::StartModelDeal() {
    model.match().points = {player.totalPoints, cpu.totalPoints};
    model.match().dealsWon = {roundsPlayerWon, roundsCpuWon};
    model.Start(deckOrderOf(deck), humanStarts ? rules::kHuman : rules::kComputer);
    ForgetComputerNews();
    cpuLayOffsDone = false;
    SyncModelHands();
    ClearReview();
}

// The model judges a hand in the order the table's own analysis last read it
// (its rank-sorted working copy): ties of the search, such as which of two
// loose kings is laid down at a close, go by that order. A hand whose
// analysis is older than its cards gives its order as shown.
void HelloWorld::SyncModelHands() {
    for (int side = 0; side < 2; ++side) {
        const Player& p = side == rules::kHuman ? player : static_cast<const Player&>(cpu);
        const std::span<const rules::CardId> analysed = p.analysis().workingCopy();
        rules::CardSet shown = 0, read = 0;
        for (const Card* c : p.playerHand)
            shown |= rules::Bit(c->id);
        for (rules::CardId id : analysed)
            read |= rules::Bit(id);
        const bool fresh = analysed.size() == p.playerHand.size() && shown == read;
        const std::vector<rules::CardId>& held = model.hand(side);
        if (fresh ? std::equal(analysed.begin(), analysed.end(), held.begin(), held.end())
                  : sameIds(p.playerHand, held))
            continue;
        // Into the kept list: no allocation at a move.
        if (fresh) {
            syncOrder.assign(analysed.begin(), analysed.end());
        } else {
            syncOrder.clear();
            for (const Card* card : p.playerHand)
                syncOrder.push_back(card->id);
        }
        model.Reorder(side, syncOrder);
    }
}

Card* HelloWorld::CardOfId(rules::CardId id) const {
    for (Card* card : deck.cards)
        if (card->id == id) return card;
    return nullptr;
}

bool HelloWorld::HumanMayClose() const {
    return model.turn() == rules::kHuman && model.MayClose();
}

bool HelloWorld::HumanMayTakePile() const {
    return model.turn() == rules::kHuman && model.MayTakePile();
}

bool HelloWorld::ApplyMove(rules::Move move) {
    SyncModelHands();
    NoteDecision(move);
    // The player's own move: what the computer did before it has been answered.
    if (model.turn() == rules::kHuman && move.kind != rules::MoveKind::kEndTurn)
        ForgetComputerNews();
    std::string why;
    if (model.Apply(move, &why)) return true;
    ++modelRefusals;
    engine::log("the table made a move its rules refuse: " + rules::MoveName(move) + " in the " +
                rules::PhaseName(model.phase()) + " (" + why + ")");
    return false;
}

bool HelloWorld::ApplyMove(rules::MoveKind kind, const Card* card) {
    return ApplyMove(rules::Move{kind, card ? card->id : rules::kNoCard});
}

// The stored table's own keys say where every card lies and what was decided;
// the model is built from them and checked as a stored record is.
bool HelloWorld::RebuildModel(std::string& fault) {
    // A resumed deal is reviewed from the decisions made after it is resumed.
    ClearReview();
    rules::DealParts p;
    p.deck = deckOrderOf(deck);
    // The up-card is dealt after the two hands.
    if (p.deck.size > 2 * rules::kHandSize) p.upCard = p.deck.cards[2 * rules::kHandSize];
    p.hands = {idsOf(player.playerHand), idsOf(cpu.playerHand)};
    p.stock = idsOf(stock);
    p.pile = idsOf(discardPile);
    p.taken[rules::kHuman] = idsOf(cpu.opponentTakenCards);
    // The computer remembers the person's takes until the person throws them;
    // the model, only those still in the person's hand.
    std::vector<rules::CardId>& taken = p.taken[rules::kHuman];
    taken.erase(std::remove_if(taken.begin(), taken.end(),
                               [this](rules::CardId id) {
                                   for (const Card* c : player.playerHand)
                                       if (c->id == id) return false;
                                   return true;
                               }),
                taken.end());
    // What the human saw the computer take, as the older store kept it.
    for (const Card* c : cpu.playerHand)
        if (c->id < 52 && (pendingTakenMask >> c->id & 1))
            p.taken[rules::kComputer].push_back(c->id);
    p.turn = turn;
    p.starter = humanStarts ? rules::kHuman : rules::kComputer;
    p.humanDecided = humanUpcardDecided;
    p.computerPassed = cpuPassedUpcard;
    p.pileTurns = turnsWithoutStockDraw;
    p.match.points = {player.totalPoints, cpu.totalPoints};
    p.match.dealsWon = {roundsPlayerWon, roundsCpuWon};
    const bool closed =
        gameState == table_state::kLayingOff || gameState == table_state::kDealScored;
    if (gameState == table_state::kUpCardOffer) {
        p.phase = rules::Phase::kUpCardOffer;
    } else if (closed) {
        p.phase =
            gameState == table_state::kLayingOff ? rules::Phase::kLayOff : rules::Phase::kScored;
        p.closer = closer;
        p.closeType = static_cast<rules::CloseType>(closeType);
        p.closingCard = closingCard ? closingCard->id : rules::kNoCard;
        p.closingOnPile = closingCard && std::find(discardPile.begin(), discardPile.end(),
                                                   closingCard) != discardPile.end();
        p.closerDeadwood = closerDeadwood;
        if (p.phase == rules::Phase::kLayOff) p.turn = 1 - closer;
    } else {
        const std::size_t cards =
            (turn == table_side::kHuman ? player : static_cast<Player&>(cpu)).playerHand.size();
        p.phase = cards == 11 ? rules::Phase::kDiscard : rules::Phase::kDraw;
    }
    if (!model.Restore(p, &fault)) return false;
    // A deal closed before it was stored lets its defender lay off what is loose now.
    return true;
}

bool HelloWorld::ModelMatchesTable(std::string* why) const {
    auto fail = [why](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    if (gameState < table_state::kUpCardOffer || gameState == table_state::kMatchStatistics ||
        gameState == table_state::kMatchesWon || gameState == table_state::kOptionsOpen)
        return true;
    // The person's close is laid down in the step after the button: the model has it already.
    if (gameState == table_state::kShuffle || gameState == table_state::kDeal ||
        gameState == table_state::kHumanCloses)
        return true;
    std::vector<rules::CardId> human = idsOf(player.playerHand), mine = model.hand(rules::kHuman);
    std::vector<rules::CardId> comp = idsOf(cpu.playerHand), theirs = model.hand(rules::kComputer);
    std::sort(human.begin(), human.end());
    std::sort(mine.begin(), mine.end());
    std::sort(comp.begin(), comp.end());
    std::sort(theirs.begin(), theirs.end());
    if (human != mine) return fail("the person's hand is not the model's");
    if (comp != theirs) return fail("the computer's hand is not the model's");
    if (!sameIds(stock, model.stock())) return fail("the stock is not the model's");
    // The computer's card laid down at its close lies on the table's pile.
    std::vector<rules::CardId> pile = idsOf(discardPile);
    if (model.closer() >= 0 && !model.closingCardOnPile() && !pile.empty() &&
        pile.back() == model.closingCard())
        pile.pop_back();
    if (pile != model.pile()) return fail("the pile is not the model's");
    return true;
}
