#include "tools/duel.h"

#include <algorithm>
#include <chrono>

#include "ai/card_lookup.h"
#include "ai/card_set.h"
#include "cards/card.h"
#include "rules/scoring.h"
#include "tools/human_driver.h"

namespace duel {

bool plantLeak = false;
unsigned leakQuestions = 7;

namespace {

constexpr int kMaxTurns = 400;  // a deal that never ends is a fault; stop it drawn

void RemoveByName(ai::CardList& list, const Card* card) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->name == card->name) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace

std::string Seat::Name() const {
    if (kind == Kind::Master) return "Master";
    if (kind == Kind::Simple) return "simple";
    static const char* const kLabels[] = {"Very Easy", "Easy", "Normal", "Hard", "Very Hard"};
    return kLabels[level];
}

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

float MasterProbe::FeedRate(const MasterAI& master, int card) {
    if (master.worldCount_ == 0) return 0.0f;
    int fed = 0;
    for (int w = 0; w < master.worldCount_; ++w)
        if (cardset::MeldsWith(card, master.worlds_[static_cast<std::size_t>(w)])) ++fed;
    return static_cast<float>(fed) / static_cast<float>(master.worldCount_);
}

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
    const float worlds = static_cast<float>(master.worldCount_ ? master.worldCount_ : 1);
    if (meanDeadwood) *meanDeadwood = static_cast<float>(deadwood) / worlds;
    return static_cast<float>(undercut) / worlds;
}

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

std::string Ask(CpuPlayer& cpu, Question question, const TableState& state) {
    // What a person at the computer's seat could see: its own hand, the pile,
    // the other side's pile cards it still holds, the scores. The stock and
    // the other hand stay out, unless the test plants a leak.
    ai::CardList savedTaken;
    const bool leak = plantLeak && (leakQuestions >> static_cast<int>(question) & 1u);
    if (leak) {
        savedTaken = cpu.opponentTakenCards;
        for (Card* card : *state.otherHand)
            if (!ai::ListHasCard(cpu.opponentTakenCards, card))
                cpu.opponentTakenCards.push_back(card);
    }
    std::string answer;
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
    if (leak) cpu.opponentTakenCards = savedTaken;
    return answer;
}

BlindnessResult CheckBlindness(int positions, std::uint64_t seed) {
    BlindnessResult result;
    std::mt19937_64 exchange(seed ^ 0x5eedull);
    Table table;
    table.onMasterQuestion = [&](CpuPlayer& cpu, Question q, const TableState& state) {
        if (result.positions >= positions) return;
        ai::CardList kept;
        ai::CardList hidden;
        for (Card* card : *state.otherHand)
            (ai::ListHasCard(cpu.opponentTakenCards, card) ? kept : hidden).push_back(card);
        const std::size_t inHand = hidden.size();
        hidden.insert(hidden.end(), state.stock->begin(), state.stock->end());
        const std::string dealt = Ask(cpu, q, state);
        std::shuffle(hidden.begin(), hidden.end(), exchange);
        ai::CardList otherHand = kept;
        otherHand.insert(otherHand.end(), hidden.begin(),
                         hidden.begin() + static_cast<long>(inHand));
        const ai::CardList stock(hidden.begin() + static_cast<long>(inHand), hidden.end());
        const TableState exchanged{state.pile, &stock, &otherHand, state.otherPoints};
        if (Ask(cpu, q, exchanged) != dealt) ++result.changed;
        ++result.positions;
        result.withTaken += !kept.empty();
        ++result.asked[static_cast<int>(q)];
    };
    static const char* const kOpponents[] = {"simple", "0", "1", "2", "3", "4"};
    for (int match = 0; result.positions < positions; ++match) {
        Seat other;
        ParseSeat(kOpponents[match % 6], other);
        table.SetSeats({Kind::Master, 4}, other);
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
    for (SeatPlayer& seat : seats_)
        seat.player.SetLogSink([](const std::string&) {});
}

Table::~Table() {
    for (SeatPlayer& seat : seats_)
        seat.player.ResetRound();
}

void Table::SetSeats(const Seat& a, const Seat& b) {
    const Seat seats[2] = {a, b};
    for (int s = 0; s < 2; ++s) {
        seats_[s].seat = seats[s];
        seats_[s].player.SetMasterOpponent(seats[s].kind == Kind::Master);
        seats_[s].player.SetAILevel(seats[s].level);
    }
}

void Table::Add(int s, Card* card) {
    seats_[s].player.playerHand.pushBack(card);
    seats_[s].player.FindBestPlay();
}

void Table::Remove(int s, Card* card) {
    seats_[s].player.playerHand.eraseObject(card);
    seats_[s].player.FindBestPlay();
}

void Table::Take(int s) {
    if (tally_) ++tally_->pileTakes[s];
    Card* card = pile_.back();
    NoteTake(s, card);
    pile_.pop_back();
    seats_[1 - s].player.opponentTakenCards.push_back(card);
    Add(s, card);
}

void Table::StartFilters(Card* upcard) {
    for (int s = 0; s < 2; ++s) {
        filters_[s].active = false;
        if (filterParticles <= 0 || seats_[s].seat.kind != Kind::Master) continue;
        filters_[s].particles = filterParticles;
        filters_[s].mismatch = filterMismatch;
        const cardset::CardSet own = cardset::SetOf(seats_[s].player.playerHandAux);
        filters_[s].Start(own, cardset::BitOf(upcard), own * 0x9e3779b97f4a7c15ull + 17);
    }
}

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

void Table::NoteTake(int s, const Card* card) {
    const int bit = cardset::BitOf(card);
    if (filters_[1 - s].active && tally_) {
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
        tally_->modelOffersMatched +=
            !filters_[1 - s].WouldTake(cardset::SetOf(seats_[s].player.playerHandAux), bit);
    }
    filters_[1 - s].OtherPasses(bit);
}

void Table::NoteDraw(int s, const Card* card) {
    if (filters_[s].active) filters_[s].OwnDraws(cardset::BitOf(card));
    if (filters_[1 - s].active) filters_[1 - s].OtherDraws();
}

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

void Table::CountFeeding(int s, const Card* card) {
    const cardset::CardSet other = cardset::SetOf(seats_[1 - s].player.playerHandAux);
    const cardset::CardSet own = cardset::SetOf(seats_[s].player.playerHandAux);
    int melding = 0;
    for (cardset::CardSet rest = own; rest; rest &= rest - 1) {
        const int bit = cardset::Lowest(rest);
        const bool melds = cardset::MeldsWith(bit, other);
        melding += melds;
        if (seats_[s].seat.kind != Kind::Master) continue;
        const float worldRate = MasterProbe::FeedRate(seats_[s].player.masterAI, bit);
        tally_->predictedFeeding[melds] += worldRate;
        ++tally_->predictedCards[melds];
        if (!filters_[s].active) continue;
        ++tally_->feedRateCards[0][melds][static_cast<std::size_t>(worldRate * 100.0f + 0.5f)];
        ++tally_->feedRateCards[1][melds][static_cast<std::size_t>(
            filters_[s].FeedRate(bit) * 100.0f + 0.5f)];
    }
    ++tally_->throws[s];
    tally_->fedThrows[s] += cardset::MeldsWith(cardset::BitOf(card), other);
    tally_->fedByAverageCard[s] += static_cast<double>(melding) / cardset::Count(own);
}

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
    Remove(s, card);
    pile_.push_back(card);
    RemoveByName(seats_[1 - s].player.opponentTakenCards, card);
}

std::string Table::AskTimed(int s, Question q) {
    CpuPlayer& cpu = seats_[s].player;
    const TableState state{&pile_, &stock_, &seats_[1 - s].player.playerHandAux,
                           seats_[1 - s].player.totalPoints};
    if (seats_[s].seat.kind != Kind::Master) return Ask(cpu, q, state);
    if (onMasterQuestion) onMasterQuestion(cpu, q, state);
    const bool fromFilter = q == Question::Throw && filterPlays && filters_[s].active;
    const auto ask = [&] { return fromFilter ? ThrowFromFilter(s) : Ask(cpu, q, state); };
    if (!timeDecisions) return ask();
    const auto start = std::chrono::steady_clock::now();
    std::string answer = ask();
    decisionSeconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return answer;
}

bool Table::Decide(int s, Question q) {
    Player& p = seats_[s].player;
    if (seats_[s].seat.kind == Kind::Simple) {
        if (q == Question::Take) return human_driver::LowersDeadwood(p, pile_.back());
        return p.CanClose();
    }
    const std::string answer = AskTimed(s, q);
    return answer == "take" || answer == "close";
}

int Table::FinishTurn(int s) {
    Player& p = seats_[s].player;
    if (Decide(s, Question::Close)) return 1;
    Card* card = nullptr;
    if (seats_[s].seat.kind == Kind::Simple) {
        card = human_driver::HighestDeadwoodCard(p);
    } else {
        const std::string name = AskTimed(s, Question::Throw);
        for (Card* c : p.playerHandAux)
            if (c->name == name) card = c;
    }
    if (!card) return 1;  // every card melded: the hand can close
    Discard(s, card);
    return 0;
}

int Table::UpcardOffer(int starter, bool& bothPassed) {
    bothPassed = false;
    for (int k = 0; k < 2; ++k) {
        const int s = k == 0 ? starter : 1 - starter;
        if (Decide(s, Question::Take)) {
            Take(s);
            if (FinishTurn(s)) return 10 + s;
            return 20 + (1 - s);  // the other seat plays next
        }
        NotePass(s, pile_.back());
    }
    bothPassed = true;
    return 20 + starter;
}

int Table::CpuTurn(int s) {
    CpuPlayer& cpu = seats_[s].player;
    if (Decide(s, Question::Close)) return 1;
    if (!pile_.empty() && Decide(s, Question::Take)) {
        const int melded = cpu.bestPlay->meldedCards;
        Card* top = pile_.back();
        Add(s, top);
        const std::string name = AskTimed(s, Question::Throw);
        if (Decide(s, Question::Close)) {
            if (tally_) CountCloseOnTake(s, top);
            pile_.pop_back();
            seats_[1 - s].player.opponentTakenCards.push_back(top);
            return 1;
        }
        if (cpu.bestPlay->meldedCards > melded) {
            NoteTake(s, top);
            pile_.pop_back();
            seats_[1 - s].player.opponentTakenCards.push_back(top);
            if (tally_) ++tally_->pileTakes[s];
            Card* card = nullptr;
            for (Card* c : cpu.playerHandAux)
                if (c->name == name) card = c;
            if (!card) return 1;
            Discard(s, card);
            return 0;
        }
        Remove(s, top);
    }
    // A top discard still on the pile was passed on: the history filter learns from it.
    if (!pile_.empty()) NotePass(s, pile_.back());
    Card* drawn = stock_.back();
    stock_.pop_back();
    NoteDraw(s, drawn);
    Add(s, drawn);
    return FinishTurn(s);
}

int Table::SimpleTurn(int s, bool bothPassed) {
    Player& p = seats_[s].player;
    if (p.CanClose()) return 1;
    const bool mayTake = !pile_.empty() && !(pile_.size() == 1 && bothPassed);
    if (mayTake && human_driver::LowersDeadwood(p, pile_.back())) {
        Take(s);
    } else {
        if (mayTake) NotePass(s, pile_.back());
        Card* drawn = stock_.back();
        stock_.pop_back();
        NoteDraw(s, drawn);
        Add(s, drawn);
    }
    return FinishTurn(s);
}

int Table::Turn(int s, bool bothPassed) {
    if (seats_[s].seat.kind == Kind::Simple) return SimpleTurn(s, bothPassed);
    return CpuTurn(s);
}

void Table::ResetDeal() {
    for (SeatPlayer& seat : seats_) {
        seat.player.ResetRound();
        seat.player.ResetAI();
    }
    ai::CardList order;
    for (auto& card : deck_)
        order.push_back(card.get());
    std::shuffle(order.begin(), order.end(), random_);
    stock_.clear();
    pile_.clear();
    for (int i = 0; i < 20; ++i)
        seats_[i % 2].player.playerHand.pushBack(order[static_cast<std::size_t>(i)]);
    for (SeatPlayer& seat : seats_)
        seat.player.FindBestPlay();
    pile_.push_back(order[20]);
    for (std::size_t i = 21; i < order.size(); ++i)
        stock_.push_back(order[i]);
    StartFilters(order[20]);
}

void Table::Close(int s, MatchTally& tally) {
    Player& closer = seats_[s].player;
    Player& defender = seats_[1 - s].player;
    rules::CloseType type = rules::CloseType::kKnock;
    if (closer.playerHand.size() == 11 && closer.BigGin()) {
        type = rules::CloseType::kBigGin;
    } else {
        if (closer.playerHand.size() == 11) {
            if (Card* laid = closer.GetCardCloseGame()) Remove(s, laid);
        }
        if (closer.Gin()) type = rules::CloseType::kGin;
    }
    const int closerDeadwood = closer.GetDeadwood();
    if (type == rules::CloseType::kKnock) {
        for (bool laid = true; laid;) {
            laid = false;
            for (int index : defender.GetListIndexOfDeadwoodCards()) {
                Card* card = defender.playerHandAux[static_cast<std::size_t>(index)];
                if (!closer.CardCanCombineWithClosePlay(card)) continue;
                Add(s, card);
                Remove(1 - s, card);
                laid = true;
                break;
            }
        }
    }
    const rules::DealScore score = rules::ScoreDeal(type, closerDeadwood, defender.GetDeadwood());
    const int scorer = score.closerScores ? s : 1 - s;
    if (type != rules::CloseType::kKnock)
        ++tally.gins[s];
    else if (score.undercut)
        ++tally.undercuts[scorer];
    else
        ++tally.knocks[s];
    seats_[scorer].player.totalPoints += score.points;
    tally.dealPoints[scorer] += score.points;
    ++tally.dealsWon[scorer];
}

MatchTally Table::PlayMatch(int starter) {
    MatchTally tally;
    tally_ = &tally;
    for (SeatPlayer& seat : seats_)
        seat.player.totalPoints = 0;
    while (seats_[0].player.totalPoints <= 99 && seats_[1].player.totalPoints <= 99) {
        ++tally.deals;
        ResetDeal();
        bool bothPassed = false;
        const int offer = UpcardOffer(starter, bothPassed);
        int closer = offer >= 10 && offer < 20 ? offer - 10 : -1;
        int s = offer >= 20 ? offer - 20 : -1;
        for (int turns = 0; closer < 0; ++turns) {
            const bool drawn = stock_.size() <= 2 && seats_[0].player.playerHand.size() == 10 &&
                               seats_[1].player.playerHand.size() == 10;
            if (drawn || turns > kMaxTurns) break;
            if (Turn(s, bothPassed)) closer = s;
            s = 1 - s;
        }
        if (closer < 0) {
            ++tally.drawn;
            continue;  // the same seat starts again
        }
        Close(closer, tally);
        starter = 1 - closer;
    }
    tally_ = nullptr;
    tally.winner = seats_[0].player.totalPoints > 99 ? 0 : 1;
    for (int k = 0; k < 2; ++k)
        tally.points[k] = seats_[k].player.totalPoints;
    return tally;
}

}  // namespace duel
