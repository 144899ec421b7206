/*
 * Runs a two-sided card deal as a state machine and keeps the match's running points. Start() lays
 * out a deck order; Apply() then checks a move with IsLegal(), carries it out and moves phase_ and
 * turn_ on, until the deal is drawn or a close leads to ScoreTheDeal(), after a knock by way of
 * the lay-offs. The rules read a hand through Analysed(), a cached analysis, so code that changes
 * hands_ must call HandChanged() before the next question. Restore() and Deserialise() fill a
 * separate Deal and take it over once Consistent() accepts it.
 */
#include "rules/deal.h"

#include <algorithm>

#include "rules/twister.h"

namespace rules {

namespace {

// A place below `count`, evenly. Not std::uniform_int_distribution: its
// algorithm is each standard library's own, and one seed must deal the same
// game on the desktop (libstdc++) as in the browser (libc++).
std::size_t DrawBelow(TwisterWords& generator, std::uint32_t count) {
    // For a count of 52 the remainder is 47 and the limit 4294967248, which is 52 x 82595524, so
    // each place answers to equally many words. The count must not be 0, as it is a divisor.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % count;  // the uneven top is drawn again
    std::uint32_t x = 0;
    do {
        x = static_cast<std::uint32_t>(generator());
    } while (x >= limit);
    return x % count;
}

// Takes out the first match and keeps the order of the rest, so a hand stays as it was arranged. A
// card that is absent changes nothing, which Apply() relies on when it clears a card from taken_
// without knowing whether it came from the pile.
bool Erase(std::vector<CardId>& list, CardId card) {
    const auto it = std::find(list.begin(), list.end(), card);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool Holds(const std::vector<CardId>& list, CardId card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

}  // namespace

// The texts are literals, so the pointer stays valid; a value that no case names reads "?".
const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::kUpCardOffer:
            return "up-card offer";
        case Phase::kDraw:
            return "draw";
        case Phase::kDiscard:
            return "discard";
        case Phase::kAfterDiscard:
            return "after the discard";
        case Phase::kLayOff:
            return "lay-offs";
        case Phase::kScored:
            return "scored";
        case Phase::kDrawn:
            return "drawn";
    }
    return "?";
}

// The card is read for a discard and a lay-off alone: discarding id 35 reads "discard 10H".
std::string MoveName(Move move) {
    switch (move.kind) {
        case MoveKind::kPass:
            return "pass";
        case MoveKind::kTakePile:
            return "take the pile";
        case MoveKind::kDrawStock:
            return "draw from the stock";
        case MoveKind::kDiscard:
            return "discard " + NameOf(move.card);
        case MoveKind::kEndTurn:
            return "end the turn";
        case MoveKind::kClose:
            return "close";
        case MoveKind::kLayOff:
            return "lay off " + NameOf(move.card);
        case MoveKind::kEndLayOffs:
            return "end the lay-offs";
    }
    return "?";
}

// Works in place, and the result follows from the seed, the size and the starting order. Changing
// the number or the order of the draws would deal another game for the same seed.
void Shuffle(std::span<CardId> cards, std::uint32_t seed) {
    TwisterWords generator(seed);
    const auto size = static_cast<std::uint32_t>(cards.size());
    if (size == 0) return;
    // Exactly 48 exchanges, whatever the deck's size: places 48 and above move
    // only when a draw picks them.
    for (std::uint32_t i = 0; i < 48 && i < size; ++i)
        std::swap(cards[i], cards[DrawBelow(generator, size)]);
}

// The ids are laid out in ascending order first, because the shuffle's result depends on where it
// starts. The span covers order.size places, so without jokers places 52 and 53 take no part.
DeckOrder ShuffledDeck(std::uint32_t seed, bool jokers) {
    DeckOrder order;
    order.size = jokers ? kCardsWithJokers : kRealCards;
    for (int i = 0; i < order.size; ++i)
        order.cards[static_cast<std::size_t>(i)] = i;
    Shuffle(std::span<CardId>(order.cards.data(), static_cast<std::size_t>(order.size)), seed);
    return order;
}

// The person's points are tested first, which decides the answer should both totals qualify. The
// result is -1 while neither does.
int MatchRecord::Winner() const {
    if (MatchWonWith(points[kHuman])) return kHuman;
    if (MatchWonWith(points[kComputer])) return kComputer;
    return -1;
}

// Room is set aside here so that moves seldom need to allocate. A closer with eleven cards and ten
// laid off onto them holds 21, within the 24.
Deal::Deal() {
    for (auto& hand : hands_)
        hand.reserve(24);
    stock_.reserve(kCardsWithJokers);
    pile_.reserve(kCardsWithJokers);
    laidOff_.reserve(kHandSize);
}

// Start() leaves match_ alone, so points and deals won run on from deal to deal until this is
// called.
void Deal::ResetMatch() {
    match_ = MatchRecord{};
}

// Deals from the front of the order: a full hand to side 0, a full hand to side 1, the up-card,
// then the stock as far as kDealtPlaces. With hands of ten, places 0 to 9 and 10 to 19 are the
// hands and place 20 is the up-card. Cards past kDealtPlaces stay out of the deal. An order that
// is too short gives shorter lists, since each place is checked against order.size.
void Deal::Start(const DeckOrder& order, int starter) {
    deck_ = order;
    for (int side = 0; side < 2; ++side) {
        hands_[side].clear();
        taken_[side].clear();
    }
    stock_.clear();
    pile_.clear();
    laidOff_.clear();
    int place = 0;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < kHandSize && place < order.size; ++i)
            hands_[side].push_back(order.cards[static_cast<std::size_t>(place++)]);
    upCard_ = place < order.size ? order.cards[static_cast<std::size_t>(place++)] : kNoCard;
    if (upCard_ != kNoCard) pile_.push_back(upCard_);
    for (; place < kDealtPlaces && place < order.size; ++place)
        stock_.push_back(order.cards[static_cast<std::size_t>(place)]);
    phase_ = Phase::kUpCardOffer;
    // A starter other than kComputer counts as the person, so turn_ can be used as an index into
    // hands_.
    starter_ = turn_ = starter == kComputer ? kComputer : kHuman;
    humanDecided_ = computerPassed_ = false;
    pileTurns_ = 0;
    closer_ = -1;
    closeType_ = CloseType::kKnock;
    closingCard_ = kNoCard;
    closingOnPile_ = false;
    closerDeadwood_ = 0;
    looseDuringLayOffs_ = 0;
    score_ = DealScore{};
    scorer_ = -1;
    // The hands were refilled directly, so the analyses of the deal before must not be used again.
    HandChanged(kHuman);
    HandChanged(kComputer);
}

// Only marks the side; the work waits for Analysed(), so several changes in a row cost one
// analysis.
void Deal::HandChanged(int side) {
    stale_[side] = true;
}

// Although const, this refreshes the cache on the first question after a change. The reference
// points into that cache, so its contents change when the side is analysed again; do not keep it
// across a move.
const HandAnalysis& Deal::Analysed(int side) const {
    if (stale_[side]) {
        analyses_[side].Analyse(hands_[side]);
        stale_[side] = false;
    }
    return analyses_[side];
}

// Returns false in all cases, so a check can give its reason and its answer in one return
// statement. A null `why` means that the caller does not want the reason.
bool Deal::Refuse(std::string* why, const char* reason) const {
    if (why) *why = reason;
    return false;
}

// Asked when a turn ends. Both hands must be back at kHandSize, and then either the stock is down
// to the cards that are not drawn or enough turns have ended since the last draw from it.
bool Deal::DrawConditionHolds() const {
    return hands_[kHuman].size() == kHandSize && hands_[kComputer].size() == kHandSize &&
           (static_cast<int>(stock_.size()) <= kStockKept || pileTurns_ >= kPileTurnsForDraw);
}

// A refusal leaves the present deal as it was, because the parts go into `d` and replace it at the
// very end.
bool Deal::Restore(const DealParts& p, std::string* why) {
    Deal d;
    d.deck_ = p.deck;
    d.hands_ = p.hands;
    d.stock_ = p.stock;
    d.pile_ = p.pile;
    d.taken_ = p.taken;
    d.laidOff_ = p.laidOff;
    d.phase_ = p.phase;
    d.turn_ = p.turn;
    d.starter_ = p.starter;
    d.humanDecided_ = p.humanDecided;
    d.computerPassed_ = p.computerPassed;
    d.upCard_ = p.upCard;
    d.pileTurns_ = p.pileTurns;
    d.closer_ = p.closer;
    d.closeType_ = p.closeType;
    d.closingCard_ = p.closingCard;
    d.closingOnPile_ = p.closingOnPile;
    d.closerDeadwood_ = p.closerDeadwood;
    d.looseDuringLayOffs_ = p.looseDuringLayOffs;
    d.match_ = p.match;
    // These tests must come before Consistent(), which uses turn_ as an index into hands_ and
    // reads deck_.cards as far as deck_.size.
    if ((d.turn_ != kHuman && d.turn_ != kComputer) ||
        (d.starter_ != kHuman && d.starter_ != kComputer) || d.deck_.size < 0 ||
        d.deck_.size > kCardsWithJokers)
        return Refuse(why, "the deal names a side that does not play");
    if (!d.Consistent(why)) return false;
    d.HandChanged(kHuman);
    d.HandChanged(kComputer);
    // The parts carry no score, so it is worked out again from the close. It is not added to
    // match_, whose points already include this deal; going through ScoreTheDeal() would count it
    // twice.
    if (d.phase_ == Phase::kScored) {
        d.score_ = ScoreDeal(d.closeType_, d.closerDeadwood_, d.Analysed(1 - d.closer_).Deadwood());
        d.scorer_ = d.score_.closerScores ? d.closer_ : 1 - d.closer_;
    }
    *this = std::move(d);
    return true;
}

// The comparison is strict: if two cards are kept, a stock of three allows a draw and a stock of
// two does not. Apply() can therefore take the stock's front without a test of its own.
bool Deal::MayDrawStock() const {
    return phase_ == Phase::kDraw && static_cast<int>(stock_.size()) > kStockKept;
}

bool Deal::MayTakePile() const {
    // This comes first because pile_[0] below, and pile_.back() in Apply(), need a card to be
    // there.
    if (pile_.empty()) return false;
    if (phase_ == Phase::kUpCardOffer) return true;
    if (phase_ != Phase::kDraw) return false;
    // The up-card that both sides passed on cannot be the person's first draw;
    // the rule holds whenever the pile is down to that one card. Another card
    // alone on the pile (the computer took the up-card or a discard, and
    // threw this one) may be taken.
    return !(turn_ == kHuman && pile_.size() == 1 && pile_[0] == upCard_ && humanDecided_ &&
             computerPassed_);
}

// Walks the set from its lowest bit: the count of trailing zeros is the card's id, and rest &
// (rest - 1) drops that bit. With ids 5 and 52 loose, 5 comes up first and the answer is false. A
// hand with nothing loose gives true.
bool Deal::OnlyJokersLoose(int side) const {
    const CardSet loose = Analysed(side).DeadwoodCards();
    for (CardSet rest = loose; rest; rest &= rest - 1)
        if (!IsJoker(__builtin_ctzll(rest))) return false;
    return true;
}

// Asks about the side whose turn it is. The up-card offer is left out, so no hand closes before
// both sides have passed or one has taken the card.
bool Deal::MayClose() const {
    if (phase_ != Phase::kDraw && phase_ != Phase::kDiscard && phase_ != Phase::kAfterDiscard)
        return false;
    // The computer never throws a joker: with nothing else loose it closes as
    // its hand stands.
    return Analysed(turn_).CanClose() || (turn_ == kComputer && OnlyJokersLoose(turn_));
}

// Big gin is asked first, so a hand that meets both tests counts as big gin. What meets neither is
// called a knock; whether it may close at all is for MayClose() to say.
CloseType Deal::CloseTypeOf(int side) const {
    const HandAnalysis& a = Analysed(side);
    if (a.BigGin()) return CloseType::kBigGin;
    if (a.Gin()) return CloseType::kGin;
    return CloseType::kKnock;
}

// The closer's figure was fixed at the close. Cards laid off later join its hand, so a fresh
// analysis would no longer give what it closed with.
int Deal::DeadwoodOf(int side) const {
    if (closer_ == side) return closerDeadwood_;
    return Analysed(side).Deadwood();
}

bool Deal::MayLayOff(CardId card) const {
    // closer_ is tested before it is used to find the other side, and the card before its id is
    // used as a shift in Has().
    if (phase_ != Phase::kLayOff || closer_ < 0 || !IsCard(card)) return false;
    const int side = 1 - closer_;
    if (!Holds(hands_[side], card)) return false;
    // A card counts as loose if it is so now or was at an earlier point of these lay-offs. Taking
    // one card away can regroup the others into a meld, and a card that was loose before may still
    // be laid off.
    const bool loose = Has(looseDuringLayOffs_, card) || Has(Analysed(side).DeadwoodCards(), card);
    // The closer's hand includes the cards laid off so far, so the answer for a card can change
    // after each lay-off.
    return loose && Analysed(closer_).Fits(card);
}

// Lists by phase what IsLegal() accepts, and the two must agree: a rule changed in one has to
// change in the other, since Apply() asks IsLegal(). A finished deal leaves the list empty.
void Deal::LegalMoves(std::vector<Move>& out) const {
    out.clear();
    const std::vector<CardId>& hand = hands_[turn_];
    switch (phase_) {
        case Phase::kUpCardOffer:
            if (MayTakePile()) out.push_back({MoveKind::kTakePile});
            out.push_back({MoveKind::kPass});
            break;
        case Phase::kDraw:
            if (MayDrawStock()) out.push_back({MoveKind::kDrawStock});
            if (MayTakePile()) out.push_back({MoveKind::kTakePile});
            if (MayClose()) out.push_back({MoveKind::kClose});
            break;
        case Phase::kDiscard:
            if (MayClose()) out.push_back({MoveKind::kClose});
            // The card just drawn or taken is listed too; nothing here bars throwing it straight
            // back.
            for (CardId card : hand)
                out.push_back({MoveKind::kDiscard, card});
            break;
        case Phase::kAfterDiscard:
            out.push_back({MoveKind::kEndTurn});
            if (MayClose()) out.push_back({MoveKind::kClose});
            break;
        case Phase::kLayOff:
            for (CardId card : hands_[1 - closer_])
                if (MayLayOff(card)) out.push_back({MoveKind::kLayOff, card});
            out.push_back({MoveKind::kEndLayOffs});
            break;
        case Phase::kScored:
        case Phase::kDrawn:
            break;
    }
}

// Tests the phase before the card, so the reason names the first obstacle. Nothing in the deal
// changes, and `why` is left untouched when the move is legal.
bool Deal::IsLegal(Move move, std::string* why) const {
    switch (move.kind) {
        case MoveKind::kPass:
            if (phase_ != Phase::kUpCardOffer) return Refuse(why, "only the up-card can be passed");
            return true;
        case MoveKind::kTakePile:
            if (phase_ != Phase::kUpCardOffer && phase_ != Phase::kDraw)
                return Refuse(why, "a card is taken only before the discard");
            if (pile_.empty()) return Refuse(why, "the pile is empty");
            // The phase is right and the pile holds a card by now, so the passed up-card is the
            // one ground left for MayTakePile() to say no.
            if (!MayTakePile())
                return Refuse(why, "the up-card both sides passed on is not the first draw");
            return true;
        case MoveKind::kDrawStock:
            if (phase_ != Phase::kDraw)
                return Refuse(why, "a card is drawn only before the discard");
            if (!MayDrawStock()) return Refuse(why, "the stock's last two cards are never drawn");
            return true;
        case MoveKind::kDiscard:
            if (phase_ != Phase::kDiscard) return Refuse(why, "a card is thrown only with eleven");
            if (!Holds(hands_[turn_], move.card))
                return Refuse(why, "that card is not in the hand");
            return true;
        case MoveKind::kEndTurn:
            if (phase_ != Phase::kAfterDiscard) return Refuse(why, "the turn ends with a discard");
            return true;
        case MoveKind::kClose:
            if (!MayClose()) return Refuse(why, "the hand cannot close");
            return true;
        case MoveKind::kLayOff:
            if (phase_ != Phase::kLayOff)
                return Refuse(why, "cards are laid off only after a knock");
            if (!MayLayOff(move.card))
                return Refuse(why, "that card does not fit the closer's melds");
            return true;
        case MoveKind::kEndLayOffs:
            if (phase_ != Phase::kLayOff) return Refuse(why, "there are no lay-offs to end");
            return true;
    }
    return Refuse(why, "no such move");
}

// A refused move changes nothing. The side is kept in a local because some branches hand turn_
// over, and branches that change a hand call HandChanged() before they ask for its analysis.
bool Deal::Apply(Move move, std::string* why) {
    if (!IsLegal(move, why)) return false;
    const int side = turn_;
    switch (move.kind) {
        // If the person starts, its pass leaves the phase at the offer and gives the computer the
        // turn; the computer's pass then sets kDraw with the person to move. If the computer
        // starts, the same happens with the sides exchanged.
        case MoveKind::kPass:
            if (side == kHuman) {
                humanDecided_ = true;
                turn_ = kComputer;
                // The computer started and has passed already: it draws first.
                if (starter_ == kComputer) phase_ = Phase::kDraw;
            } else {
                computerPassed_ = true;
                turn_ = kHuman;
                // The person passed first: now it must draw.
                if (starter_ == kHuman) phase_ = Phase::kDraw;
            }
            break;
        case MoveKind::kTakePile: {
            const CardId card = pile_.back();
            pile_.pop_back();
            hands_[side].push_back(card);
            taken_[side].push_back(card);
            // The person counts as having decided whether it passes or takes, while the computer's
            // flag stands for a pass alone. MayTakePile() needs both flags to bar the up-card.
            if (phase_ == Phase::kUpCardOffer) {
                if (side == kHuman)
                    humanDecided_ = true;
                else
                    computerPassed_ = false;
            }
            // Set after the test above, which still needs the phase the card was taken in.
            phase_ = Phase::kDiscard;
            HandChanged(side);
            break;
        }
        case MoveKind::kDrawStock:
            // Start() fills the stock in deck order, so taking from the front draws the cards in
            // that order.
            hands_[side].push_back(stock_.front());
            stock_.erase(stock_.begin());
            pileTurns_ = 0;
            phase_ = Phase::kDiscard;
            HandChanged(side);
            break;
        case MoveKind::kDiscard:
            Erase(hands_[side], move.card);
            // taken_ lists the cards from the pile that are still in the hand. Consistent()
            // refuses a deal where one has left the hand, so a card that leaves must be cleared
            // here too.
            Erase(taken_[side], move.card);
            pile_.push_back(move.card);
            phase_ = Phase::kAfterDiscard;
            HandChanged(side);
            break;
        case MoveKind::kEndTurn:
            turn_ = 1 - side;
            // Counted before the draw test below reads it. A turn that drew from the stock set the
            // count to 0 and so ends with 1; a following turn on the pile ends with 2.
            ++pileTurns_;
            phase_ = DrawConditionHolds() ? Phase::kDrawn : Phase::kDraw;
            break;
        // The order of steps matters: the kind of close and the card to throw are read from the
        // hand as it stands, and the deadwood after that card has gone.
        case MoveKind::kClose: {
            closer_ = side;
            closeType_ = CloseTypeOf(side);
            const bool eleven = hands_[side].size() == kHandSize + 1;
            // With ten cards there is nothing to throw, and big gin keeps all eleven. In both
            // cases the pile's top stands as the closing card; otherwise the analysis names the
            // card to throw.
            closingOnPile_ = !eleven || closeType_ == CloseType::kBigGin;
            closingCard_ = closingOnPile_ ? PileTop() : Analysed(side).CloseCard();
            // The thrown card goes into no list: closingCard_ alone keeps it, and Consistent()
            // counts it from there. If the analysis names no card, the hand stays at eleven.
            if (!closingOnPile_ && closingCard_ != kNoCard) {
                Erase(hands_[side], closingCard_);
                Erase(taken_[side], closingCard_);
                HandChanged(side);
            }
            // Taken before any lay-off adds cards to this hand; the score and DeadwoodOf() use
            // this figure from here on.
            closerDeadwood_ = Analysed(side).Deadwood();
            EnterLayOffsOrScore();
            break;
        }
        case MoveKind::kLayOff: {
            const int from = 1 - closer_;
            Erase(hands_[from], move.card);
            Erase(taken_[from], move.card);
            hands_[closer_].push_back(move.card);
            laidOff_.push_back(move.card);
            HandChanged(from);
            HandChanged(closer_);
            // Adds what is loose in the regrouped hand and drops nothing. The bit of the card just
            // laid off stays set, but MayLayOff() first asks whether the hand still holds the
            // card.
            looseDuringLayOffs_ |= Analysed(from).DeadwoodCards();
            break;
        }
        case MoveKind::kEndLayOffs:
            ScoreTheDeal();
            break;
    }
    return true;
}

// Lay-offs follow a knock alone, with the turn going to the other side. Any other close is scored
// at once and leaves turn_ with the closer.
void Deal::EnterLayOffsOrScore() {
    if (closeType_ != CloseType::kKnock) {
        ScoreTheDeal();
        return;
    }
    phase_ = Phase::kLayOff;
    turn_ = 1 - closer_;
    looseDuringLayOffs_ = Analysed(turn_).DeadwoodCards();
}

// The defender's deadwood is read now, after its lay-offs. Each call adds to match_, so it must
// run once per deal; kScored ensures this, as IsLegal() accepts no move in that phase. When
// closerScores is false, the points and the deal go to the defender.
void Deal::ScoreTheDeal() {
    score_ = ScoreDeal(closeType_, closerDeadwood_, Analysed(1 - closer_).Deadwood());
    scorer_ = score_.closerScores ? closer_ : 1 - closer_;
    match_.points[scorer_] += score_.points;
    ++match_.dealsWon[scorer_];
    phase_ = Phase::kScored;
}

// Accepts nothing but a rearrangement of the same cards: equal count, no id twice, equal sets. For
// a hand of 3 and 7, the order 3, 3 is refused at the second 3. A refusal leaves the hand as it
// was. `order` must not view the hand's own storage, because assign() may not copy from its own
// elements.
bool Deal::Reorder(int side, std::span<const CardId> order) {
    if (side != kHuman && side != kComputer) return false;
    std::vector<CardId>& hand = hands_[side];
    if (order.size() != hand.size()) return false;
    CardSet had = 0, given = 0;
    for (CardId card : hand)
        had |= Bit(card);
    for (CardId card : order) {
        // IsCard() has to come first, since Has() and Bit() shift by the id.
        if (!IsCard(card) || Has(given, card)) return false;
        given |= Bit(card);
    }
    if (had != given) return false;
    hand.assign(order.begin(), order.end());
    HandChanged(side);
    return true;
}

}  // namespace rules

// --- the stored form -----------------------------------------------------------
//
// One line without blanks (it is stored as one text of the settings): "deal1",
// then fields separated by commas, each a letter, '=' and its value. Card lists are one character
// per card (A-Z the ids 0 to 25, a-z 26 to 51, 0 and 1 the jokers), so a whole deal and its deck
// take about 150 bytes.

namespace rules {

namespace {

// Deserialise() refuses a text that starts with another word, so a change in what the fields mean
// needs a new one here.
constexpr std::string_view kRecordVersion = "deal1";

// Field 'H' with the ids 0, 26 and 52 is written as ",H=Aa0"; an empty list leaves nothing after
// the '='.
void PutCards(std::string& out, char field, std::span<const CardId> cards) {
    out += ',';
    out += field;
    out += '=';
    for (CardId card : cards)
        out += CardLetter(card);
}

// A negative value keeps its sign, so kNoCard for the up-card is written as ",u=-1".
void PutNumber(std::string& out, char field, long long value) {
    out += ',';
    out += field;
    out += '=';
    out += std::to_string(value);
}

// The length is tested before any letter is read. Empty text is a valid empty list.
bool ReadCards(std::string_view text, std::vector<CardId>& out, std::size_t most) {
    return text.size() <= most && ReadCardLetters(text, out);
}

// Eighteen characters hold at most 999999999999999999, which fits a long long, so the sum below
// cannot overflow. A lone '-' is refused, and `out` is written on success only.
bool ReadNumber(std::string_view text, long long low, long long high, long long& out) {
    if (text.empty() || text.size() > 18) return false;
    bool negative = text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

std::string Deal::Serialise() const {
    std::string out;
    SerialiseInto(out);
    return out;
}

// Replaces what `out` held. The phase and the kind of close are stored as their enumerators'
// numbers, so renumbering either would change the meaning of stored deals. The score is left out
// because Deserialise() works it out again.
void Deal::SerialiseInto(std::string& out) const {
    out.assign(kRecordVersion);
    PutNumber(out, 'p', static_cast<int>(phase_));
    PutNumber(out, 't', turn_);
    PutNumber(out, 's', starter_);
    // Three flags share one number as 1, 2 and 4: a person who has decided and a computer that has
    // passed give 3.
    PutNumber(out, 'f',
              (humanDecided_ ? 1 : 0) | (computerPassed_ ? 2 : 0) | (closingOnPile_ ? 4 : 0));
    PutNumber(out, 'n', pileTurns_);
    PutNumber(out, 'u', upCard_);
    PutNumber(out, 'c', closer_);
    PutNumber(out, 'k', static_cast<int>(closeType_));
    PutNumber(out, 'x', closingCard_);
    PutNumber(out, 'd', closerDeadwood_);
    PutNumber(out, 'a', match_.points[0]);
    PutNumber(out, 'b', match_.points[1]);
    PutNumber(out, 'w', match_.dealsWon[0]);
    PutNumber(out, 'v', match_.dealsWon[1]);
    // Keeps bits 0 to 53, one for each card id, which is the range that the reader accepts.
    PutNumber(out, 'm', static_cast<long long>(looseDuringLayOffs_ & ((CardSet{1} << 54) - 1)));
    PutCards(out, 'D',
             std::span<const CardId>(deck_.cards.data(), static_cast<std::size_t>(deck_.size)));
    PutCards(out, 'H', hands_[0]);
    PutCards(out, 'C', hands_[1]);
    PutCards(out, 'S', stock_);
    PutCards(out, 'P', pile_);
    PutCards(out, 'T', taken_[0]);
    PutCards(out, 'U', taken_[1]);
    PutCards(out, 'L', laidOff_);
}

// Fields may come in any order. They are read into `d`, so a text that is refused at any point
// leaves the present deal untouched.
bool Deal::Deserialise(std::string_view text, std::string* why) {
    if (text.substr(0, kRecordVersion.size()) != kRecordVersion ||
        (text.size() > kRecordVersion.size() && text[kRecordVersion.size()] != ','))
        return Refuse(why, "the stored deal is not of a version this game reads");
    Deal d;
    d.match_ = match_;
    unsigned seen = 0, seenLists = 0;  // the fields read, one bit per letter
    std::vector<CardId> cards;
    std::size_t at = kRecordVersion.size();
    // `at` rests on the comma before a field. In ",p=1,t=0" the first pass cuts out "p=1" and the
    // next starts at the second comma. A comma at the very end gives an empty field, which is
    // refused; the bare version word skips the loop and fails the count of fields below.
    while (at < text.size()) {
        if (text[at] != ',') return Refuse(why, "the stored deal is damaged");
        const std::size_t end = std::min(text.find(',', at + 1), text.size());
        const std::string_view field = text.substr(at + 1, end - at - 1);
        at = end;
        if (field.size() < 2 || field[1] != '=') return Refuse(why, "the stored deal is damaged");
        const char name = field[0];
        const std::string_view value = field.substr(2);
        // Numbers are lower-case letters, card lists upper-case.
        const bool numeric = name >= 'a' && name <= 'z';
        const bool list = name >= 'A' && name <= 'Z';
        if (!numeric && !list) return Refuse(why, "the stored deal is damaged");
        // Separate marks keep 'd' and 'D' apart, which both fall on bit 3.
        unsigned& marks = numeric ? seen : seenLists;
        const unsigned slot = 1u << (numeric ? name - 'a' : name - 'A');
        if (marks & slot) return Refuse(why, "the stored deal names a field twice");
        marks |= slot;
        // A failed read leaves this at 0 and the case still stores it, but in `d`, which is given
        // up when `ok` is tested after the switch.
        long long n = 0;
        bool ok = true;
        switch (name) {
            case 'p':
                // kDrawn is the upper bound, so a phase numbered above it would be refused until
                // this bound moves.
                ok = ReadNumber(value, 0, static_cast<int>(Phase::kDrawn), n);
                d.phase_ = static_cast<Phase>(n);
                break;
            case 't':
                ok = ReadNumber(value, 0, 1, n);
                d.turn_ = static_cast<int>(n);
                break;
            case 's':
                ok = ReadNumber(value, 0, 1, n);
                d.starter_ = static_cast<int>(n);
                break;
            case 'f':
                ok = ReadNumber(value, 0, 7, n);
                d.humanDecided_ = (n & 1) != 0;
                d.computerPassed_ = (n & 2) != 0;
                d.closingOnPile_ = (n & 4) != 0;
                break;
            case 'n':
                ok = ReadNumber(value, 0, 1000, n);
                d.pileTurns_ = static_cast<int>(n);
                break;
            case 'u':
                ok = ReadNumber(value, -1, kCardsWithJokers - 1, n);
                d.upCard_ = static_cast<int>(n);
                break;
            case 'c':
                ok = ReadNumber(value, -1, 1, n);
                d.closer_ = static_cast<int>(n);
                break;
            case 'k':
                ok = ReadNumber(value, 0, 2, n);
                d.closeType_ = static_cast<CloseType>(n);
                break;
            case 'x':
                ok = ReadNumber(value, -1, kCardsWithJokers - 1, n);
                d.closingCard_ = static_cast<int>(n);
                break;
            case 'd':
                ok = ReadNumber(value, 0, 200, n);
                d.closerDeadwood_ = static_cast<int>(n);
                break;
            case 'a':
                ok = ReadNumber(value, 0, 100000, n);
                d.match_.points[0] = static_cast<int>(n);
                break;
            case 'b':
                ok = ReadNumber(value, 0, 100000, n);
                d.match_.points[1] = static_cast<int>(n);
                break;
            case 'w':
                ok = ReadNumber(value, 0, 100000, n);
                d.match_.dealsWon[0] = static_cast<int>(n);
                break;
            case 'v':
                ok = ReadNumber(value, 0, 100000, n);
                d.match_.dealsWon[1] = static_cast<int>(n);
                break;
            case 'm':
                ok = ReadNumber(value, 0, (1ll << 54) - 1, n);
                d.looseDuringLayOffs_ = static_cast<CardSet>(n);
                break;
            case 'D':
                // Goes through a separate list because the count must be exactly 52 or 54 before
                // it is copied into the deck's own array.
                ok = ReadCards(value, cards, kCardsWithJokers) &&
                     (cards.size() == kRealCards || cards.size() == kCardsWithJokers);
                if (ok) {
                    d.deck_.size = static_cast<int>(cards.size());
                    std::copy(cards.begin(), cards.end(), d.deck_.cards.begin());
                }
                break;
            case 'H':
                // The limit here and in the lists below is the full deck; how many cards a hand
                // may hold in its phase is left to Consistent().
                ok = ReadCards(value, d.hands_[0], kCardsWithJokers);
                break;
            case 'C':
                ok = ReadCards(value, d.hands_[1], kCardsWithJokers);
                break;
            case 'S':
                ok = ReadCards(value, d.stock_, kCardsWithJokers);
                break;
            case 'P':
                ok = ReadCards(value, d.pile_, kCardsWithJokers);
                break;
            case 'T':
                ok = ReadCards(value, d.taken_[0], kCardsWithJokers);
                break;
            case 'U':
                ok = ReadCards(value, d.taken_[1], kCardsWithJokers);
                break;
            case 'L':
                ok = ReadCards(value, d.laidOff_, kCardsWithJokers);
                break;
            default:
                return Refuse(why, "the stored deal has a field this game does not know");
        }
        if (!ok) return Refuse(why, "the stored deal holds a value out of range");
    }
    // Each number that SerialiseInto() writes must be present, so a new one needs its letter here
    // as well as a case above. Of the lists, the deck alone is required: another that is absent
    // stays empty, and Consistent() judges the result.
    constexpr const char kNumbers[] = "ptsfnucxkdabwvm";
    for (const char* c = kNumbers; *c; ++c)
        if (!(seen & (1u << (*c - 'a')))) return Refuse(why, "the stored deal lacks a field");
    if (!(seenLists & (1u << ('D' - 'A')))) return Refuse(why, "the stored deal lacks its deck");
    // Has to pass before the score is worked out, since it makes sure that a scored deal has a
    // closer to take as an index.
    if (!d.Consistent(why)) return false;
    d.HandChanged(kHuman);
    d.HandChanged(kComputer);
    if (d.phase_ == Phase::kScored) {
        d.score_ = ScoreDeal(d.closeType_, d.closerDeadwood_, d.Analysed(1 - d.closer_).Deadwood());
        d.scorer_ = d.score_.closerScores ? d.closer_ : 1 - d.closer_;
    }
    *this = std::move(d);
    return true;
}

// Every card of the deck's dealt places is in exactly one place, and the hands
// hold what the phase allows.
bool Deal::Consistent(std::string* why) const {
    // Checks the deck first, then where the cards lie, then the close and the sizes of the hands;
    // the later steps build on the sets gathered in the earlier ones.
    CardSet deck = 0;
    for (int i = 0; i < deck_.size; ++i) {
        const CardId card = deck_.cards[static_cast<std::size_t>(i)];
        // In a deck of 52 a joker's id, 52 or 53, is refused here, as is an id that has come up
        // before.
        if (card >= deck_.size || Has(deck, card))
            return Refuse(why, "the stored deck does not hold every card once");
        deck |= Bit(card);
    }
    CardSet dealt = 0;
    // Cards past kDealtPlaces are left out of this set, so finding one in a hand, the stock or the
    // pile is an error.
    for (int i = 0; i < std::min(deck_.size, kDealtPlaces); ++i)
        dealt |= Bit(deck_.cards[static_cast<std::size_t>(i)]);
    CardSet placed = 0;
    // `placed` runs on through all the lists, so a card is caught whether it repeats within one
    // list or between two.
    auto place = [&](const std::vector<CardId>& list) {
        for (CardId card : list) {
            if (Has(placed, card) || !Has(dealt, card)) return false;
            placed |= Bit(card);
        }
        return true;
    };
    if (!place(hands_[0]) || !place(hands_[1]) || !place(stock_) || !place(pile_))
        return Refuse(why, "the stored deal holds a card twice or one the deck did not deal");
    // A closer must be named in exactly these two phases; the indexing by closer_ further down
    // depends on it.
    const bool closed = phase_ == Phase::kLayOff || phase_ == Phase::kScored;
    if (closed && closer_ < 0) return Refuse(why, "the stored deal was closed by nobody");
    if (!closed && closer_ >= 0) return Refuse(why, "the stored deal was closed but goes on");
    // A card thrown to close lies in none of the four lists, so it is added here; without this the
    // comparison with the dealt cards would find it lost.
    if (closed && closingCard_ != kNoCard && !closingOnPile_) {
        if (Has(placed, closingCard_))
            return Refuse(why, "the stored closing card is also elsewhere");
        placed |= Bit(closingCard_);
    }
    if (closed && closingOnPile_ && closingCard_ != kNoCard && !Holds(pile_, closingCard_))
        return Refuse(why, "the stored closing card is not on the pile");
    // The lists hold dealt cards only, so a difference means that a dealt card lies nowhere or
    // that the closing card was never dealt.
    if (placed != dealt) return Refuse(why, "the stored deal has lost a card");
    for (int side = 0; side < 2; ++side)
        for (CardId card : taken_[side])
            if (!Holds(hands_[side], card)) return Refuse(why, "a taken card is not in its hand");
    // `closed` is tested first because closer_ is negative while the deal is open and could not be
    // used as an index.
    for (CardId card : laidOff_)
        if (!closed || !Holds(hands_[closer_], card))
            return Refuse(why, "a card laid off is not with the closer");
    const std::size_t mine = hands_[turn_].size(), other = hands_[1 - turn_].size();
    bool sizes = true;
    switch (phase_) {
        case Phase::kUpCardOffer:
        case Phase::kDraw:
        case Phase::kAfterDiscard:
        case Phase::kDrawn:
            sizes = mine == kHandSize && other == kHandSize;
            break;
        case Phase::kDiscard:
            sizes = mine == kHandSize + 1 && other == kHandSize;
            break;
        case Phase::kLayOff:
        case Phase::kScored: {
            // The closer holds its ten or eleven and what was laid off onto its melds.
            const std::size_t both = hands_[0].size() + hands_[1].size();
            // A lay-off moves a card between the hands, so their sum stays at 20, or at 21 if the
            // closer kept eleven. After a knock with ten and two lay-offs the closer holds 12 and
            // the defender 8.
            sizes = hands_[closer_].size() >= kHandSize + laidOff_.size() &&
                    (both == 2 * kHandSize || both == 2 * kHandSize + 1);
            break;
        }
    }
    if (!sizes) return Refuse(why, "the stored hands do not hold what the deal allows");
    // A scored deal is not held to this, because a deal scored without lay-offs ends with the turn
    // still at the closer.
    if (phase_ == Phase::kLayOff && turn_ != 1 - closer_)
        return Refuse(why, "the stored lay-offs are not the defender's");
    return true;
}

}  // namespace rules
