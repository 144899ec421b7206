/*
 * Plays whole matches between two seats and gathers figures on how they play. PlayMatch shuffles
 * and calls PlayDeal, which looks at the deal's turn and phase and lets that seat decide; each
 * decision ends in Play, which applies the move to the rules model and then mirrors it into the
 * seats' own hands. Model and hands must hold the same cards before and after a move, or Fault
 * throws. Around the moves, the Note methods feed the history filters and the tally, and
 * CheckBlindness uses the question hook to test whether the Master seat's answers change with
 * cards it cannot see.
 */
#include "tools/duel.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <stdexcept>

#include "ai/card_lookup.h"
#include "ai/card_set.h"
#include "cards/card.h"
#include "rules/scoring.h"
#include "tools/human_driver.h"

namespace duel {

// When set, Ask shows the computer the other hand for the length of a question, so a test can
// confirm that CheckBlindness notices it.
bool plantLeak = false;
// A bit mask over the Question values: bit n lets the leak into the question with value n, and 7
// sets bits 0, 1 and 2.
unsigned leakQuestions = 7;

namespace {

// Removes the first card of that name and does nothing when there is none, which Mirror needs:
// most discards were never taken from the pile.
void RemoveByName(ai::CardList& list, const Card* card) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->name == card->name) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace

// The level indexes five labels, so it must be 0 to 4 for a seat that is neither Master nor
// simple.
std::string Seat::Name() const {
    if (kind == Kind::Master) return "Master";
    if (kind == Kind::Simple) return "simple";
    static const char* const kLabels[] = {"Very Easy", "Easy", "Normal", "Hard", "Very Hard"};
    return kLabels[level];
}

// Leaves the seat unchanged when it returns false. The text "3" gives a level seat with level 3;
// "5" and "33" are refused.
bool ParseSeat(const std::string& text, Seat& seat) {
    if (text == "master") {
        seat = {Kind::Master, 4};
        return true;
    }
    if (text == "simple") {
        seat = {Kind::Simple, 0};
        return true;
    }
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '4') {
        seat = {Kind::Level, text[0] - '0'};
        return true;
    }
    return false;
}

// The share of the master's current worlds in which the card would meld with the other hand: 2 of
// 8 worlds give 0.25. It samples nothing itself, so it speaks for whatever worlds the master last
// held.
float MasterProbe::FeedRate(const MasterAI& master, int card) {
    if (master.worldCount_ == 0) return 0.0f;
    int fed = 0;
    for (int w = 0; w < master.worldCount_; ++w)
        if (cardset::MeldsWith(card, master.worlds_[static_cast<std::size_t>(w)])) ++fed;
    return static_cast<float>(fed) / static_cast<float>(master.worldCount_);
}

// Samples worlds for the view and returns the share in which closing now would score below zero.
// The closing hand is the one left after the discard DeadwoodAfterDiscard picks. The mean deadwood
// of the sampled hands is written only if the caller passes a place for it.
float MasterProbe::UndercutShare(MasterAI& master, const MasterView& view, int growth,
                                 float* meanDeadwood) {
    const MasterAI::Position position = master.Read(view);
    int laid = -1;
    const int own = cardset::DeadwoodAfterDiscard(position.hand, &laid);
    master.SampleWorlds(position, growth);
    int undercut = 0;
    int deadwood = 0;
    for (int w = 0; w < master.worldCount_; ++w) {
        const cardset::CardSet theirs = master.worlds_[static_cast<std::size_t>(w)];
        deadwood += cardset::Deadwood(theirs);
        if (MasterAI::ClosingPoints(position.hand & ~cardset::Bit(laid), own, theirs) < 0)
            ++undercut;
    }
    // With no worlds both sums are 0, and dividing by 1 gives 0 instead of a division by zero.
    const float worlds = static_cast<float>(master.worldCount_ ? master.worldCount_ : 1);
    if (meanDeadwood) *meanDeadwood = static_cast<float>(deadwood) / worlds;
    return static_cast<float>(undercut) / worlds;
}

// Lets the master choose a throw against hands supplied by the caller instead of its own samples.
// The hands overwrite the master's worlds, at most kMaxWorlds of them, and stay there afterwards.
// Returns null when the view holds no hand.
Card* MasterProbe::ThrowWeighing(MasterAI& master, const MasterView& view,
                                 const cardset::CardSet* hands, int n) {
    const MasterAI::Position position = master.Read(view);
    if (!position.hand) return nullptr;
    master.worldCount_ = n < MasterAI::kMaxWorlds ? n : MasterAI::kMaxWorlds;
    for (int w = 0; w < master.worldCount_; ++w)
        master.worlds_[static_cast<std::size_t>(w)] = hands[w];
    master.WeighStock(position);
    return master.ThrowByWorlds(view, position);
}

void MasterProbe::LearnedTerms(MasterAI& master, const MasterView& view, int card,
                               master_weights::Table& terms) {
    const MasterAI::Position position = master.Read(view);
    master.SampleWorlds(position, master.tuning.maxGrowth);
    // The threat is handed over through the master's own field, so it is set before the terms are
    // worked out.
    master.threat_ = master.KnockThreat(position);
    master.LearnedTerms(position.hand, card, position, terms);
}

std::string Ask(CpuPlayer& cpu, Question question, const TableState& state) {
    // What a person at the computer's seat could see: its own hand, the pile,
    // the other side's pile cards it still holds, the scores. The stock and
    // the other hand stay out, unless the test plants a leak.
    ai::CardList savedTaken;
    // The shift binds tighter than the mask: a value of 2 in leakQuestions leaks only into the
    // question whose value is 1.
    const bool leak = plantLeak && (leakQuestions >> static_cast<int>(question) & 1u);
    if (leak) {
        savedTaken = cpu.opponentTakenCards;
        for (Card* card : *state.otherHand)
            if (!ai::ListHasCard(cpu.opponentTakenCards, card))
                cpu.opponentTakenCards.push_back(card);
    }
    std::string answer;
    // Refreshes the best play before each question, since the hand may have changed since the last
    // one.
    cpu.FindBestPlay();
    switch (question) {
        case Question::Take:
            answer = cpu.IsValidCard(state.pile->back(), *state.pile) ? "take" : "keep";
            break;
        case Question::Throw: {
            const Card* card = cpu.ThrowCard(*state.pile, state.otherPoints);
            answer = card ? card->name : "none";
            break;
        }
        case Question::Close:
            answer = cpu.CpuCanClose(*state.pile, state.otherPoints) ? "close" : "wait";
            break;
    }
    // The leak lasts for one question only; the real list is put back before the game goes on.
    if (leak) cpu.opponentTakenCards = savedTaken;
    return answer;
}

// Asks each question twice, once with the real hidden cards and once after redealing them between
// the other hand and the stock, and counts the answers that differ. Pile, scores and known cards
// stay the same, so a player that judges by these alone has no reason to answer differently.
BlindnessResult CheckBlindness(int positions, std::uint64_t seed, const MasterTuning& tuning) {
    BlindnessResult result;
    // A generator apart from the table's own, so the redealing does not disturb the shuffles of
    // the matches being played.
    std::mt19937_64 exchange(seed ^ 0x5eedull);
    Table table;
    table.onMasterQuestion = [&](CpuPlayer& cpu, Question q, const TableState& state) {
        // The match in progress still plays to its end after the last wanted position, but its
        // questions are no longer checked.
        if (result.positions >= positions) return;
        ai::CardList kept;
        ai::CardList hidden;
        for (Card* card : *state.otherHand)
            (ai::ListHasCard(cpu.opponentTakenCards, card) ? kept : hidden).push_back(card);
        // Taken before the stock joins the list, as it marks where to cut after the shuffle. If
        // the other side holds 10 cards, 2 of them known, this is 8: with a stock of 31 the list
        // grows to 39, the first 8 complete the hand and 31 form the new stock.
        const std::size_t inHand = hidden.size();
        hidden.insert(hidden.end(), state.stock->begin(), state.stock->end());
        const std::string dealt = Ask(cpu, q, state);
        std::shuffle(hidden.begin(), hidden.end(), exchange);
        ai::CardList otherHand = kept;
        otherHand.insert(otherHand.end(), hidden.begin(),
                         hidden.begin() + static_cast<long>(inHand));
        const ai::CardList stock(hidden.begin() + static_cast<long>(inHand), hidden.end());
        const TableState exchanged{state.pile, &stock, &otherHand, state.otherPoints};
        // Both answers come from Ask directly and not from the history filter, whatever the
        // table's filter settings are.
        if (Ask(cpu, q, exchanged) != dealt) ++result.changed;
        ++result.positions;
        result.withTaken += !kept.empty();
        ++result.asked[static_cast<int>(q)];
    };
    static const char* const kOpponents[] = {"simple", "0", "1", "2", "3", "4"};
    // Cycles through the six opponents and swaps the starter each match: match 7 is played against
    // level 0, started by seat 1, with the seed raised by 7.
    for (int match = 0; result.positions < positions; ++match) {
        Seat other;
        ParseSeat(kOpponents[match % 6], other);
        table.SetSeats({Kind::Master, 4}, other);
        table.SetMasterTuning(tuning);
        table.Seed(seed + static_cast<std::uint64_t>(match));
        table.PlayMatch(match % 2);
    }
    return result;
}

Table::Table() {
    for (const char* suit : {"C", "D", "H", "S"}) {
        for (int rank = 1; rank <= 13; ++rank) {
            engine::RefPtr<Card> card = Card::createWithoutPicture();
            card->InitCardValues(rank, suit);
            deck_.push_back(card);
        }
    }
    // CardOf uses a card's id as its index into the deck, so the two must agree: the first heart
    // follows 26 clubs and diamonds and must have id 26.
    for (std::size_t id = 0; id < deck_.size(); ++id)
        if (deck_[id]->id != static_cast<rules::CardId>(id))
            Fault("the deck is not in the order of the card ids");
    // Swallows the players' log lines, which would otherwise come out for every decision of every
    // deal.
    for (SeatPlayer& seat : seats_)
        seat.player.SetLogSink([](const std::string&) {});
}

// The body runs before the members are destroyed, so the players are reset while the deck still
// exists.
Table::~Table() {
    for (SeatPlayer& seat : seats_)
        seat.player.ResetRound();
}

// The level is set for a simple seat too, although human_driver and the player's own CanClose
// decide for it.
void Table::SetSeats(const Seat& a, const Seat& b) {
    const Seat seats[2] = {a, b};
    for (int s = 0; s < 2; ++s) {
        seats_[s].seat = seats[s];
        seats_[s].player.SetMasterOpponent(seats[s].kind == Kind::Master);
        seats_[s].player.SetAILevel(seats[s].level);
    }
}

// The bounds check turns a bad id into a named fault before it can index outside the deck.
Card* Table::CardOf(rules::CardId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= deck_.size())
        Fault("the deal names a card the deck does not hold: " + std::to_string(id));
    return deck_[static_cast<std::size_t>(id)].get();
}

// Does not return, so callers need no fallback after it. The exception leaves the whole match, not
// just the move.
void Table::Fault(const std::string& what) const {
    throw std::logic_error("duel: " + what);
}

// Recomputes the best play with each card added, so that a caller may read bestPlay straight
// afterwards. Remove does the same.
void Table::Add(int s, Card* card) {
    seats_[s].player.playerHand.pushBack(card);
    seats_[s].player.FindBestPlay();
}

void Table::Remove(int s, Card* card) {
    seats_[s].player.playerHand.eraseObject(card);
    seats_[s].player.FindBestPlay();
}

// Compares the hands in order and, where they differ, gives the deal the player's order. A
// different order is harmless, but different cards mean that mirror and model have drifted apart,
// and that ends the match.
void Table::AlignHands(const char* when) {
    for (int side = 0; side < 2; ++side) {
        const Player& p = seats_[side].player;
        held_.clear();
        for (const Card* card : p.playerHand)
            held_.push_back(card->id);
        if (held_ == deal_.hand(side)) continue;
        if (!deal_.Reorder(side, held_))
            Fault("seat " + std::to_string(side) + " holds other cards than the deal " + when);
    }
}

// The one way a move enters the game: the rules model judges and applies it first, and only then
// do the players' hands follow. Returns the card that a take or a draw brought in, and null for
// the other moves.
Card* Table::Play(int s, rules::Move move) {
    if (s != deal_.turn())
        Fault("seat " + std::to_string(s) + " moved (" + rules::MoveName(move) +
              ") on the other seat's turn");
    AlignHands("before a move");
    // Kept from before Apply, so that the fault names the phase in which the move was tried.
    const rules::Phase phase = deal_.phase();
    std::string why;
    if (!deal_.Apply(move, &why))
        Fault("seat " + std::to_string(s) + " made a move the rules refuse: " +
              rules::MoveName(move) + " in the " + rules::PhaseName(phase) + " (" + why + ")");
    Mirror(s, move);
    AlignHands("after a move");
    const bool brought =
        move.kind == rules::MoveKind::kTakePile || move.kind == rules::MoveKind::kDrawStock;
    return brought ? CardOf(deal_.hand(s).back()) : nullptr;
}

// Repeats in the players' hands what the model has just done. It reads the deal's new state, such
// as the last card of the hand, so it must run after Apply and once per move.
void Table::Mirror(int s, rules::Move move) {
    switch (move.kind) {
        case rules::MoveKind::kTakePile: {
            // The model puts the card it hands over at the end of the hand.
            Card* card = CardOf(deal_.hand(s).back());
            // The other seat saw this card being taken and may count on it being held until it is
            // thrown.
            seats_[1 - s].player.opponentTakenCards.push_back(card);
            Add(s, card);
            break;
        }
        case rules::MoveKind::kDrawStock:
            Add(s, CardOf(deal_.hand(s).back()));
            break;
        case rules::MoveKind::kDiscard: {
            Card* card = CardOf(move.card);
            Remove(s, card);
            // Once thrown, the card is no longer in this hand, so the other seat must stop
            // counting it there.
            RemoveByName(seats_[1 - s].player.opponentTakenCards, card);
            break;
        }
        case rules::MoveKind::kClose:
            // There is a card to remove only if the close itself put one aside; a closing card
            // already on the pile left the hand with its discard.
            if (!deal_.closingCardOnPile() && deal_.closingCard() != rules::kNoCard)
                Remove(s, CardOf(deal_.closingCard()));
            break;
        case rules::MoveKind::kLayOff: {
            Card* card = CardOf(move.card);
            Remove(s, card);
            // A card laid off joins the closer's hand, in step with the model, which AlignHands
            // checks right after.
            Add(deal_.closer(), card);
            break;
        }
        case rules::MoveKind::kPass:
        case rules::MoveKind::kEndTurn:
        case rules::MoveKind::kEndLayOffs:
            break;
    }
    ShowPiles();
}

// Rebuilds both lists from the model after each move, so pile_.back() is the top discard. Copy
// that pointer before calling Play if it is needed later.
void Table::ShowPiles() {
    pile_.clear();
    for (rules::CardId id : deal_.pile())
        pile_.push_back(CardOf(id));
    stock_.clear();
    for (rules::CardId id : deal_.stock())
        stock_.push_back(CardOf(id));
}

// The filters are told first, because Play takes the card off pile_ and changes the hand they are
// compared with.
void Table::Take(int s) {
    if (tally_) ++tally_->pileTakes[s];
    NoteTake(s, pile_.back());
    Play(s, rules::MoveKind::kTakePile);
}

// Runs a filter only for Master seats, and only when particles are asked for. Clearing the flag
// first keeps a filter from an earlier deal from living on.
void Table::StartFilters(Card* upcard) {
    for (int s = 0; s < 2; ++s) {
        filters_[s].active = false;
        if (filterParticles <= 0 || seats_[s].seat.kind != Kind::Master) continue;
        filters_[s].particles = filterParticles;
        filters_[s].mismatch = filterMismatch;
        const cardset::CardSet own = cardset::SetOf(seats_[s].player.playerHandAux);
        // The seed comes from the hand itself, so the same hand starts with the same seed and no
        // number is drawn from the generator that shuffles the deck.
        filters_[s].Start(own, cardset::BitOf(upcard), own * 0x9e3779b97f4a7c15ull + 17);
    }
}

// Chooses a throw against 128 hands drawn from the seat's history filter in place of the master's
// own samples. It answers like Ask, with a card name or "none", so AskTimed can use either.
std::string Table::ThrowFromFilter(int s) {
    cardset::CardSet hands[128];
    filters_[s].SampleHands(hands, 128);
    CpuPlayer& cpu = seats_[s].player;
    cpu.FindBestPlay();
    const MasterView view{cpu.playerHandAux, pile_, cpu.opponentTakenCards, cpu.totalPoints,
                          seats_[1 - s].player.totalPoints};
    const Card* card = MasterProbe::ThrowWeighing(cpu.masterAI, view, hands, 128);
    return card ? card->name : "none";
}

// The other seat's filter is a model of this seat, so its guess is scored before it learns what
// happened; the other way round it would be judged on something it already knew.
void Table::NoteTake(int s, const Card* card) {
    const int bit = cardset::BitOf(card);
    if (filters_[1 - s].active && tally_) {
        // The card is masked out because CpuTurn already holds it on trial when it calls this; the
        // model must judge the hand as it was before the take.
        const cardset::CardSet before =
            cardset::SetOf(seats_[s].player.playerHandAux) & ~cardset::Bit(bit);
        ++tally_->modelOffers;
        tally_->modelOffersMatched += filters_[1 - s].WouldTake(before, bit);
    }
    if (filters_[s].active) filters_[s].OwnTakes(bit);
    if (filters_[1 - s].active) filters_[1 - s].OtherTakes(bit);
}

void Table::NotePass(int s, const Card* card) {
    if (!filters_[1 - s].active) return;
    const int bit = cardset::BitOf(card);
    if (tally_) {
        ++tally_->modelOffers;
        // A pass counts as matched when the model would not have taken the card, hence the
        // negation.
        tally_->modelOffersMatched +=
            !filters_[1 - s].WouldTake(cardset::SetOf(seats_[s].player.playerHandAux), bit);
    }
    filters_[1 - s].OtherPasses(bit);
}

// The drawing seat's filter learns the card, the other one only that a draw took place, which is
// all that seat could see.
void Table::NoteDraw(int s, const Card* card) {
    if (filters_[s].active) filters_[s].OwnDraws(cardset::BitOf(card));
    if (filters_[1 - s].active) filters_[1 - s].OtherDraws();
}

// Must run before the discard is played, since the likelihood is worked out for the hand that
// still holds the card.
void Table::NoteThrow(int s, const Card* card) {
    const int bit = cardset::BitOf(card);
    if (filters_[s].active) filters_[s].OwnThrows(bit);
    if (!filters_[1 - s].active) return;
    if (tally_) {
        const cardset::CardSet hand = cardset::SetOf(seats_[s].player.playerHandAux);
        ++tally_->modelThrows;
        tally_->modelThrowsMatched += filters_[1 - s].ThrowLikelihood(hand, bit) >= 1.0f;
    }
    filters_[1 - s].OtherThrows(bit);
}

// Compares the thrown card with the other seat's real hand, and with how often an average card of
// this hand would have fed it. Needs a tally, which Discard checks, and a hand that still holds
// the card.
void Table::CountFeeding(int s, const Card* card) {
    const cardset::CardSet other = cardset::SetOf(seats_[1 - s].player.playerHandAux);
    const cardset::CardSet own = cardset::SetOf(seats_[s].player.playerHandAux);
    int melding = 0;
    // Clearing the lowest set bit visits each card once: 10100 in binary becomes 10000, then 0.
    for (cardset::CardSet rest = own; rest; rest &= rest - 1) {
        const int bit = cardset::Lowest(rest);
        const bool melds = cardset::MeldsWith(bit, other);
        melding += melds;
        // The predictions below exist only for a Master seat; the count of melding cards above is
        // kept for both seats.
        if (seats_[s].seat.kind != Kind::Master) continue;
        const float worldRate = MasterProbe::FeedRate(seats_[s].player.masterAI, bit);
        tally_->predictedFeeding[melds] += worldRate;
        ++tally_->predictedCards[melds];
        if (!filters_[s].active) continue;
        // Rounds the rate to a whole per cent as an index: 0.25 lands in place 25, and 1.0 in
        // place 100. The first index tells the sampled worlds from the filter, the second whether
        // the card really melds.
        ++tally_->feedRateCards[0][melds][static_cast<std::size_t>(worldRate * 100.0f + 0.5f)];
        ++tally_->feedRateCards[1][melds][static_cast<std::size_t>(
            filters_[s].FeedRate(bit) * 100.0f + 0.5f)];
    }
    ++tally_->throws[s];
    tally_->fedThrows[s] += cardset::MeldsWith(cardset::BitOf(card), other);
    // With 3 melding cards in a hand of 11, this adds about 0.27, the chance that a throw picked
    // at random would have fed the other seat.
    tally_->fedByAverageCard[s] += static_cast<double>(melding) / cardset::Count(own);
}

// Expects the taken card to be in the hand already, so it is masked out before testing whether it
// melds with the rest.
void Table::CountCloseOnTake(int s, const Card* top) {
    ++tally_->closesOnTake[s];
    const int bit = cardset::BitOf(top);
    const cardset::CardSet before =
        cardset::SetOf(seats_[s].player.playerHandAux) & ~cardset::Bit(bit);
    if (!cardset::MeldsWith(bit, before)) ++tally_->closesOnLooseTake[s];
}

void Table::Discard(int s, Card* card) {
    if (tally_ && cardset::BitOf(card) >= 0) CountFeeding(s, card);
    NoteThrow(s, card);
    Play(s, rules::MoveKind::kDiscard, card);
}

// Puts a question to a computer seat. For the Master it also runs the hooks and may answer a throw
// from the filter; the hooks stay outside the timed stretch, so decisionSeconds holds thinking
// time only.
std::string Table::AskTimed(int s, Question q) {
    CpuPlayer& cpu = seats_[s].player;
    const TableState state{&pile_, &stock_, &seats_[1 - s].player.playerHandAux,
                           seats_[1 - s].player.totalPoints};
    if (seats_[s].seat.kind != Kind::Master) return Ask(cpu, q, state);
    if (onMasterQuestion) onMasterQuestion(cpu, q, state);
    const bool fromFilter = q == Question::Throw && filterPlays && filters_[s].active;
    const auto ask = [&] { return fromFilter ? ThrowFromFilter(s) : Ask(cpu, q, state); };
    std::string answer;
    if (!timeDecisions) {
        answer = ask();
    } else {
        const auto start = std::chrono::steady_clock::now();
        answer = ask();
        decisionSeconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (onMasterAnswer) onMasterAnswer(s, cpu, q, state, answer);
    return answer;
}

// For yes-or-no questions only: "take" and "close" mean yes, while "keep" and "wait" mean no. A
// throw needs a card name and goes through AskTimed.
bool Table::Decide(int s, Question q) {
    Player& p = seats_[s].player;
    if (seats_[s].seat.kind == Kind::Simple) {
        if (q == Question::Take) return human_driver::LowersDeadwood(p, pile_.back());
        return p.CanClose();
    }
    const std::string answer = AskTimed(s, q);
    return answer == "take" || answer == "close";
}

void Table::ThrowOrClose(int s, Card* card) {
    if (card) {
        Discard(s, card);
        return;
    }
    // Nothing the strategy may throw: every card it keeps is melded.
    if (deal_.MayClose()) {
        Play(s, rules::MoveKind::kClose);
        return;
    }
    // The turn still has to end with a discard, so the card comes from the deal's own analysis of
    // the hand.
    Discard(s, CardOf(deal_.analysis(s).CloseCard()));
}

// Ends a turn that already has its extra card: closing is considered first, then a throw.
void Table::FinishTurn(int s) {
    Player& p = seats_[s].player;
    if (Decide(s, Question::Close)) {
        Play(s, rules::MoveKind::kClose);
        return;
    }
    Card* card = nullptr;
    if (seats_[s].seat.kind == Kind::Simple) {
        card = human_driver::HighestDeadwoodCard(p);
    } else {
        const std::string name = AskTimed(s, Question::Throw);
        // Turns the name back into a card of the hand. The answer "none" matches nothing and
        // leaves null, which ThrowOrClose handles.
        for (Card* c : p.playerHandAux)
            if (c->name == name) card = c;
    }
    ThrowOrClose(s, card);
}

void Table::UpCardOffer(int s) {
    if (Decide(s, Question::Take)) {
        Take(s);  // the seat throws in its next step
        return;
    }
    NotePass(s, pile_.back());
    Play(s, rules::MoveKind::kPass);
}

// Considers closing, then the pile, then the stock. A card from the pile is first tried in the
// hand without telling the model, and kept only if the seat can close with it or melds more cards
// than before.
void Table::CpuTurn(int s) {
    CpuPlayer& cpu = seats_[s].player;
    if (Decide(s, Question::Close)) {
        Play(s, rules::MoveKind::kClose);
        return;
    }
    // The up-card both sides passed on is not seat 0's to take: it is not asked.
    const bool mayTake = deal_.MayTakePile();
    if (mayTake && Decide(s, Question::Take)) {
        // Read before the card is added, as Add recomputes the best play. Going from 6 melded
        // cards to 7 keeps the card; staying at 6 puts it back.
        const int melded = cpu.bestPlay->meldedCards;
        Card* top = pile_.back();
        Add(s, top);  // on trial: the card stays on the pile unless it is kept
        // Asked while the card is on trial, and used only if the card is then kept without
        // closing.
        const std::string name = AskTimed(s, Question::Throw);
        if (Decide(s, Question::Close)) {
            if (tally_) CountCloseOnTake(s, top);
            // The trial card must leave the hand before Play, which checks the hand against a
            // model that knows nothing of the trial; the take then adds it again through Mirror.
            Remove(s, top);
            Play(s, rules::MoveKind::kTakePile);
            Play(s, rules::MoveKind::kClose);
            return;
        }
        if (cpu.bestPlay->meldedCards > melded) {
            NoteTake(s, top);
            // Undone and replayed for the same reason as in the closing case. The hand ends up
            // with the same cards, so the throw chosen on trial can still be found in it by name.
            Remove(s, top);
            Play(s, rules::MoveKind::kTakePile);
            if (tally_) ++tally_->pileTakes[s];
            Card* card = nullptr;
            for (Card* c : cpu.playerHandAux)
                if (c->name == name) card = c;
            ThrowOrClose(s, card);
            return;
        }
        // Ends the trial, so that hand and model agree again before the draw.
        Remove(s, top);
    }
    // A top discard still on the pile was passed on: the history filter learns from it.
    if (mayTake) NotePass(s, pile_.back());
    // The inner Play runs first, so the filters hear of the draw when the card is already in the
    // hand.
    NoteDraw(s, Play(s, rules::MoveKind::kDrawStock));
    FinishTurn(s);
}

// Follows the same order as CpuTurn, but decides on the pile card by its effect on the deadwood,
// with no trial in the hand.
void Table::SimpleTurn(int s) {
    Player& p = seats_[s].player;
    if (p.CanClose()) {
        Play(s, rules::MoveKind::kClose);
        return;
    }
    const bool mayTake = deal_.MayTakePile();
    if (mayTake && human_driver::LowersDeadwood(p, pile_.back())) {
        Take(s);
    } else {
        if (mayTake) NotePass(s, pile_.back());
        NoteDraw(s, Play(s, rules::MoveKind::kDrawStock));
    }
    FinishTurn(s);
}

void Table::Turn(int s) {
    if (seats_[s].seat.kind == Kind::Simple)
        SimpleTurn(s);
    else
        CpuTurn(s);
}

// The defender lays off a loose card that fits the closer's melds, one at a
// time, looking again after each: a card laid off may make room for another.
void Table::LayOffs(int s) {
    for (bool laid = true; laid;) {
        laid = false;
        Player& defender = seats_[s].player;
        for (int index : defender.GetListIndexOfDeadwoodCards()) {
            Card* card = defender.playerHandAux[static_cast<std::size_t>(index)];
            if (!deal_.MayLayOff(card->id)) continue;
            Play(s, rules::MoveKind::kLayOff, card);
            laid = true;
            // Laying off changes the hand and makes the remaining indices stale, so the list is
            // fetched again. Each further round has one card less, so the loop ends.
            break;
        }
    }
    Play(s, rules::MoveKind::kEndLayOffs);
}

// The harness's own seeded shuffle of the ids, laid out as it has always dealt
// its cards: alternately to the seats, the next one up, and the stock drawn from
// the shuffle's end, so that a seed deals what it always dealt.
rules::DeckOrder Table::ShuffledOrder() {
    std::vector<rules::CardId> ids(deck_.size());
    std::iota(ids.begin(), ids.end(), 0);
    std::shuffle(ids.begin(), ids.end(), random_);
    rules::DeckOrder order;
    order.size = static_cast<int>(ids.size());
    // Places are filled by seat: with hands of 10 and a deck of 52, places 0 to 9 take ids[0],
    // ids[2] up to ids[18], places 10 to 19 take the odd ones, place 20 takes ids[20], and the
    // stock runs from ids[51] down to ids[21].
    std::size_t place = 0;
    for (std::size_t side = 0; side < 2; ++side)
        for (std::size_t i = 0; i < rules::kHandSize; ++i)
            order.cards[place++] = ids[2 * i + side];
    order.cards[place++] = ids[2 * rules::kHandSize];
    for (std::size_t i = ids.size(); i > 2 * rules::kHandSize + 1; --i)
        order.cards[place++] = ids[i - 1];
    return order;
}

// The model deals first and the players copy their hands and points from it. Filters come last,
// because they start from the finished hands and the up-card.
void Table::StartDeal(const rules::DeckOrder& order, int starter) {
    deal_.Start(order, starter);
    for (int s = 0; s < 2; ++s) {
        CpuPlayer& p = seats_[s].player;
        p.ResetRound();
        p.ResetAI();
        p.totalPoints = deal_.match().points[s];
        for (rules::CardId id : deal_.hand(s))
            p.playerHand.pushBack(CardOf(id));
        p.FindBestPlay();
    }
    ShowPiles();
    StartFilters(CardOf(deal_.upCard()));
}

// Called only for a deal that was closed. A close that is not a knock counts as a gin for the
// closer, an undercut counts for the seat that scored, and the points go to the scorer in each
// case.
void Table::Score(MatchTally& tally) {
    const int s = deal_.closer();
    const rules::DealScore& score = deal_.score();
    const int scorer = deal_.scorer();
    if (deal_.closeType() != rules::CloseType::kKnock)
        ++tally.gins[s];
    else if (score.undercut)
        ++tally.undercuts[scorer];
    else
        ++tally.knocks[s];
    tally.dealPoints[scorer] += score.points;
    ++tally.dealsWon[scorer];
}

void Table::PlayDeal(const rules::DeckOrder& order, int starter, MatchTally& tally) {
    // Clears tally_ however the deal ends, even by a Fault, so the member does not keep pointing
    // at a tally that belongs to the caller.
    struct Counting {
        MatchTally*& into;
        ~Counting() { into = nullptr; }
    } counting{tally_};
    tally_ = &tally;
    StartDeal(order, starter);
    while (!deal_.Over()) {
        // Turn and phase are read anew in each round, since one step may play several moves and
        // pass the turn on.
        const int s = deal_.turn();
        // A script replaces the decisions of both seats. Its moves go straight to Play, so they
        // are checked and mirrored, but the filters and the counts of takes and throws hear
        // nothing of them.
        if (script) {
            Play(s, script(s, deal_));
            continue;
        }
        switch (deal_.phase()) {
            case rules::Phase::kUpCardOffer:
                UpCardOffer(s);
                break;
            case rules::Phase::kDraw:
                Turn(s);
                break;
            case rules::Phase::kDiscard:
                FinishTurn(s);
                break;
            case rules::Phase::kAfterDiscard:
                Play(s, rules::MoveKind::kEndTurn);
                break;
            case rules::Phase::kLayOff:
                LayOffs(s);
                break;
            case rules::Phase::kScored:
            case rules::Phase::kDrawn:
                break;
        }
    }
    if (deal_.phase() == rules::Phase::kDrawn)
        ++tally.drawn;  // the same seat starts again
    else
        Score(tally);
    // Runs before the players' points are brought up to date; the deal passed to it already holds
    // the result.
    if (onDealEnd) onDealEnd(deal_);
    for (int s = 0; s < 2; ++s)
        seats_[s].player.totalPoints = deal_.match().points[s];
}

// Deals until the match has a winner, counting drawn deals too. The table's generator runs on from
// match to match, so call Seed first to repeat a match.
MatchTally Table::PlayMatch(int starter) {
    MatchTally tally;
    deal_.ResetMatch();
    while (deal_.match().Winner() < 0) {
        ++tally.deals;
        PlayDeal(ShuffledOrder(), starter, tally);
        // The seat that did not close starts the next deal: after a close by seat 0, seat 1
        // starts. A drawn deal has no closer and leaves the starter as it was.
        if (deal_.closer() >= 0) starter = 1 - deal_.closer();
    }
    tally.winner = deal_.match().Winner();
    for (int k = 0; k < 2; ++k)
        tally.points[k] = deal_.match().points[k];
    return tally;
}

}  // namespace duel
