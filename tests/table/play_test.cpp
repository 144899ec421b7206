// Scripted deals played by touches at the nodes' positions against the "Very
// Easy" computer, whose rules are simple enough to script: it takes a discard
// that extends any group it holds (pair, set or run) and throws the
// highest-ranked card in no group. Each deal walks one path of the turns,
// the closing and the lay-offs, checking the table's data, labels and
// messages on the way.
#include <algorithm>

#include "engine/store.h"
#include "tests/table/human_driver.h"

using engine::Vec2;
using table_testing::Table;

namespace {

using Names = std::vector<std::string>;

struct Hands {
    Names human, cpu;
    std::string up;
    Names stock;  // the first cards of the stock, in drawing order
};

// The computer's hand for the turns: it wants any Two, the Nine of spades and
// the Seven or Ten of clubs; its first throw is the King of spades.
const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
// A human hand with no group at all (deadwood 66).
const Names kHuman = {"1H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"};
// None of these forms a group with kCpu.
const Names kStock = {"5H", "1S", "3H"};

Names NamesOf(const std::vector<Card*>& cards) {
    Names out;
    for (const Card* c : cards)
        out.push_back(c->name);
    return out;
}

bool Holds(const engine::RefVector<Card>& hand, const std::string& name) {
    for (const Card* c : hand)
        if (c->name == name) return true;
    return false;
}

bool FaceUp(const Card* c) {
    return c->getTexture() == c->frontTexture;
}

bool FaceDown(const Card* c) {
    return c->getTexture() == c->backTexture;
}

// The top card of the discard pile, or null.
Card* Top(const HelloWorld& h) {
    return h.discardPile.empty() ? nullptr : h.discardPile.back();
}

bool Shown(const engine::Node* n) {
    return n && n->isVisible();
}

// A table against the Very Easy computer at game speed 10 (moves of 0.5 s).
class Play {
  public:
    explicit Play(bool humanStarts = true) {
        engine::Store& s = t.t.engine().store();
        s.setIntegerForKey("percentAI", 0);
        s.setIntegerForKey("percentSliderGameSpeed", 10);
        built_ = t.build();
        if (built_) t.table->humanStarts = humanStarts;
    }

    // Starts a new match with the deck arranged as given; returns as soon as
    // the deal is done (state 3), before the computer's first decision.
    testing::AssertionResult deal(const Hands& d) {
        if (!built_) return testing::AssertionFailure() << "no table";
        Names top = d.human;
        top.insert(top.end(), d.cpu.begin(), d.cpu.end());
        top.push_back(d.up);
        top.insert(top.end(), d.stock.begin(), d.stock.end());
        t.frame();
        t.tap(h().newGameButton);
        t.frame();  // shuffled; the deal has not begun yet
        if (h().gameState != table_state::kDeal) return testing::AssertionFailure() << "no shuffle";
        t.arrangeDeck(top);
        return until([this] { return h().gameState == table_state::kUpCardOffer; }, "the deal");
    }

    template <class Fn>
    testing::AssertionResult until(Fn done, const char* what) {
        if (t.runUntil(done)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "waited in vain for " << what << " (state "
                                           << h().gameState << ", turn " << h().turn << ")";
    }
    testing::AssertionResult still() {
        return until([this] { return !h().CheckAnimations(); }, "the table to stand still");
    }
    // The human's turn with nothing moving.
    testing::AssertionResult humanToPlay() {
        return until(
            [this] {
                return h().gameState == table_state::kTurns && h().turn == table_side::kHuman &&
                       !h().discardPending && !h().CheckAnimations();
            },
            "the human's turn");
    }

    // A tap on the part of a hand card that no other card covers: left of the
    // next card and right of the previous one.
    void tapCard(const std::string& name) {
        const Vec2 p = t.card(name)->getPosition();
        t.tapAt({p.x - 10, p.y});
    }
    // A tap on the left edge of a hand card, where the previous card lies under it.
    void tapLeftEdge(const std::string& name) {
        const engine::Rect b = t.card(name)->getBoundingBox();
        t.tapAt({b.minX() + layout::kHandCardTapInset, b.minY() + b.size.height / 2});
    }
    void tapPile() { t.tapAt(h().DiscardPoint()); }
    // After a test put the table's lists together by hand: its model deal is
    // put back from them, as from a store.
    testing::AssertionResult resync() {
        std::string why;
        if (h().RebuildModel(why)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the table is no deal: " << why;
    }
    void tapStock() { t.tap(h().stockSprite); }

    HelloWorld& h() { return *t.table; }
    Card* card(const std::string& name) { return t.card(name); }

    Table t;

  private:
    bool built_ = false;
};

bool CpuPassShown(HelloWorld& h) {
    return Shown(h.message.bubble) && h.message.label->getString() == "Pass";
}

// Both orders of the up-card offer, each answer of both sides, and the human's
// first draw that follows: whether the pile is highlighted and whether a tap on
// it takes its top card (otherwise the stock is drawn).
TEST(Play, UpCardOfferInBothOrdersAndTheHumansFirstDraw) {
    struct Case {
        const char* name;
        bool humanStarts;
        const char* up;
        bool humanTakesUp;  // when offered; otherwise the human passes
        bool cpuTakesUp;    // the computer's answer
        Names pileAtDraw;   // when the human first draws with ten cards
        bool pileHighlighted;
        bool pileTaken;
    };
    const Case cases[] = {
        {"human takes", true, "12H", true, false, {"12H", "13S"}, true, true},
        // The human passed, yet the computer took the up-card, so the pile's
        // card (its discard) may be taken, and is highlighted.
        {"human passes, computer takes", true, "2H", false, true, {"13S"}, true, true},
        {"both pass", true, "12H", false, false, {"12H"}, false, false},
        {"computer takes", false, "2H", false, true, {"13S"}, true, true},
        {"computer passes, human takes", false, "12H", true, false, {"12H", "13S"}, true, true},
        {"computer passes, human passes", false, "12H", false, false, {"12H", "13S"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p(c.humanStarts);
        HelloWorld& h = p.h();
        ASSERT_TRUE(p.deal({kHuman, kCpu, c.up, kStock}));
        Card* up = p.card(c.up);
        ASSERT_EQ(h.discardPile, std::vector<Card*>{up});
        EXPECT_EQ(h.turn, c.humanStarts ? 0 : 1);
        if (!c.humanStarts) {
            p.t.frame();
            EXPECT_FALSE(Shown(h.passButton));
            ASSERT_TRUE(p.until(
                [&] { return h.gameState == table_state::kTurns || h.turn == table_side::kHuman; },
                "its answer"));
            EXPECT_EQ(h.cpuPassedUpcard, !c.cpuTakesUp);
            if (c.cpuTakesUp) {
                EXPECT_EQ(h.turn, 1);  // it discards next
            } else {
                EXPECT_EQ(h.gameState, table_state::kUpCardOffer);
                EXPECT_TRUE(CpuPassShown(h));
            }
        }
        const bool humanOffered = c.humanStarts || !c.cpuTakesUp;
        if (humanOffered) {
            ASSERT_TRUE(p.still());  // the up-card has arrived
            p.t.frame();
            EXPECT_TRUE(Shown(h.passButton));
            if (c.humanTakesUp) {
                p.tapPile();
                EXPECT_EQ(h.gameState, table_state::kTurns);
                EXPECT_EQ(h.turn, 0);
                EXPECT_EQ(h.player.playerHand.size(), 11u);
                EXPECT_TRUE(h.discardPile.empty());
                EXPECT_EQ(NamesOf(h.cpu.opponentTakenCards), Names{c.up});
            } else {
                p.t.tap(h.passButton);
                EXPECT_EQ(h.turn, 1);
                if (c.humanStarts) {
                    EXPECT_EQ(h.gameState, table_state::kUpCardOffer);  // the computer decides next
                    ASSERT_TRUE(
                        p.until([&] { return h.gameState == table_state::kTurns; }, "its answer"));
                    EXPECT_EQ(h.cpuPassedUpcard, !c.cpuTakesUp);
                    EXPECT_EQ(h.turn, c.cpuTakesUp ? 1 : 0);
                    EXPECT_EQ(CpuPassShown(h), !c.cpuTakesUp);
                } else {
                    EXPECT_EQ(h.gameState, table_state::kTurns);  // the computer draws first
                }
            }
            EXPECT_TRUE(h.humanUpcardDecided);
        }
        if (c.cpuTakesUp) {
            EXPECT_EQ(h.cpu.playerHand.size(), 11u);
            EXPECT_TRUE(h.discardPile.empty());
            ASSERT_TRUE(p.until([&] { return h.discardPending; }, "its discard"));
            EXPECT_EQ(NamesOf(h.discardPile), Names{"13S"});
            // The up-card went face down to the slot after its ten cards.
            EXPECT_EQ(up->getPosition(), Vec2(975, 543));
            EXPECT_TRUE(FaceDown(up));
        }
        if (c.humanTakesUp) {
            // The human throws the card it took: the computer forgets it had it.
            ASSERT_TRUE(p.still());
            p.tapCard(c.up);
            EXPECT_TRUE(h.discardPending);
            EXPECT_EQ(Top(h), up);
            ASSERT_TRUE(
                p.until([&] { return h.turn == table_side::kComputer; }, "the computer's turn"));
            EXPECT_TRUE(h.cpu.opponentTakenCards.empty());
        }
        ASSERT_TRUE(p.humanToPlay());
        p.t.frame();
        EXPECT_EQ(h.player.playerHand.size(), 10u);
        EXPECT_EQ(NamesOf(h.discardPile), c.pileAtDraw);
        EXPECT_EQ(Shown(h.discardHighlight), c.pileHighlighted);
        EXPECT_TRUE(Shown(h.stockHighlight));
        const std::size_t stockBefore = h.stock.size();
        Card* top = Top(h);
        ASSERT_NE(top, nullptr);
        p.tapPile();
        if (c.pileTaken) {
            EXPECT_TRUE(h.player.playerHand.contains(top));
            EXPECT_EQ(h.discardPile.size(), c.pileAtDraw.size() - 1);
            EXPECT_EQ(NamesOf(h.cpu.opponentTakenCards), Names{top->name});
        } else {
            EXPECT_EQ(h.player.playerHand.size(), 10u);
            EXPECT_EQ(NamesOf(h.discardPile), c.pileAtDraw);
            Card* next = h.stock.front();
            p.tapStock();
            EXPECT_TRUE(h.player.playerHand.contains(next));
            EXPECT_EQ(h.stock.size(), stockBefore - 1);
            EXPECT_TRUE(h.cpu.opponentTakenCards.empty());
        }
        EXPECT_EQ(h.player.playerHand.size(), 11u);
        // With eleven cards neither source is offered, and the stock refuses.
        p.t.frame();
        EXPECT_FALSE(Shown(h.stockHighlight));
        p.tapStock();
        EXPECT_EQ(h.player.playerHand.size(), 11u);
        EXPECT_EQ(table_testing::cardsAccountedFor(h), "");
    }
}

// The human's turn to draw, the table waiting: both piles' highlights pulse
// for three seconds and hold still, and from then on the table draws no frame
// and lets the loop rest, until a tap draws a card.
TEST(Play, AWaitingTableDrawsNoFrameOnceItsHighlightsHoldStill) {
    Play p(false);  // the computer takes the up-card, so both piles are offered
    HelloWorld& h = p.h();
    ASSERT_TRUE(p.deal({kHuman, kCpu, "2H", kStock}));
    ASSERT_TRUE(p.until([&] { return Shown(h.stockHighlight); }, "the human's turn"));
    const engine::Color3B blue{120, 232, 254}, white{255, 255, 255};
    for (const engine::Sprite* s : {h.stockHighlight, h.discardHighlight}) {
        ASSERT_TRUE(Shown(s));
        EXPECT_EQ(s->getColor(), blue);
    }
    p.t.run(1);
    EXPECT_EQ(h.stockHighlight->getColor(), white);
    p.t.run(1);
    EXPECT_EQ(h.stockHighlight->getColor(), blue);
    p.t.run(1);
    for (const engine::Sprite* s : {h.stockHighlight, h.discardHighlight}) {
        EXPECT_EQ(s->getColor(), white);
        EXPECT_EQ(s->getNumberOfRunningActions(), 0);
    }
    // Drawn from here on as a window draws: one frame, then none.
    engine::HeadlessBackend& backend = p.t.t.backend();
    backend.setDrawFrames(true);
    p.t.run(2);
    EXPECT_EQ(backend.framesDrawn(), 1);
    EXPECT_TRUE(p.t.t.director().isResting());
    p.tapStock();
    p.t.frame();
    EXPECT_EQ(backend.framesDrawn(), 2);
    EXPECT_FALSE(p.t.t.director().isResting());
}

// The computer's draw when the human's discard extends one of its groups: taken
// and answered with a discard in the same step when it melds more cards, left
// on the pile for a stock card when it does not.
TEST(Play, TheComputerTakesADiscardOnlyWhenItMeldsMore) {
    struct Case {
        const char* discard;
        bool taken;
    };
    // 2H turns the pair of Twos into a set; 7C extends 8C 9C, but the run
    // 7C 8C 9C and the set of Nines cannot both be melded.
    for (const Case& c : {Case{"2H", true}, Case{"7C", false}}) {
        SCOPED_TRACE(c.discard);
        Play p;
        HelloWorld& h = p.h();
        const Names human = {"2H", "7C", "1H", "3D", "5S", "10D", "11C", "12S", "13D", "4C"};
        ASSERT_TRUE(p.deal({human, kCpu, "12H", kStock}));
        p.t.frame();
        p.t.tap(h.passButton);
        ASSERT_TRUE(p.humanToPlay());  // the computer passed too
        p.tapStock();
        ASSERT_TRUE(p.still());
        Card* thrown = p.card(c.discard);
        p.tapCard(c.discard);
        ASSERT_EQ(Top(h), thrown);
        ASSERT_TRUE(
            p.until([&] { return h.turn == table_side::kComputer; }, "the computer's turn"));
        const std::size_t stock = h.stock.size();
        ASSERT_TRUE(p.until([&] { return h.discardPending || h.cpu.playerHand.size() == 11; },
                            "the computer's draw"));
        Card* kingOfSpades = p.card("13S");
        if (c.taken) {
            // One step: the card joins its hand and its throw is on its way.
            EXPECT_TRUE(h.discardPending);
            EXPECT_TRUE(h.cpu.playerHand.contains(thrown));
            EXPECT_EQ(h.cpu.playerHand.size(), 10u);
            EXPECT_EQ(Top(h), kingOfSpades);
            EXPECT_FALSE(std::count(h.discardPile.begin(), h.discardPile.end(), thrown));
            EXPECT_EQ(h.stock.size(), stock);
            EXPECT_TRUE(thrown->isFlipping);
            EXPECT_TRUE(kingOfSpades->isFlipping);
            ASSERT_TRUE(p.humanToPlay());
            EXPECT_TRUE(FaceDown(thrown));
            EXPECT_EQ(thrown->getPosition(),
                      h.CpuSlot(static_cast<int>(h.cpu.playerHand.indexOf(thrown))));
        } else {
            EXPECT_FALSE(h.discardPending);
            EXPECT_EQ(Top(h), thrown);
            EXPECT_EQ(h.stock.size(), stock - 1);
            EXPECT_TRUE(Holds(h.cpu.playerHand, kStock[1]));
            EXPECT_FALSE(h.cpu.playerHand.contains(thrown));
            ASSERT_TRUE(p.humanToPlay());
            EXPECT_EQ(h.cpu.playerHand.size(), 10u);
            EXPECT_EQ(NamesOf(h.discardPile), (Names{"12H", c.discard, "13S"}));
        }
        EXPECT_TRUE(FaceUp(kingOfSpades));
        EXPECT_EQ(kingOfSpades->getPosition(), h.DiscardPoint());
        EXPECT_EQ(table_testing::cardsAccountedFor(h), "");
    }
}

// With two cards left in the stock after a discard and nobody closing, the deal
// is a draw: "DRAW GAME", no points, no deal won, and the same side starts again.
TEST(Play, TwoCardsLeftInTheStockMakeADrawGame) {
    for (bool humanStarts : {true, false}) {
        SCOPED_TRACE(humanStarts ? "the human started" : "the computer started");
        Play p(humanStarts);
        HelloWorld& h = p.h();
        ASSERT_TRUE(p.deal({kHuman, kCpu, "12H", kStock}));
        h.player.totalPoints = 30;
        h.cpu.totalPoints = 40;
        // As if 28 cards had been drawn and thrown: three are left in the stock.
        std::vector<Card*> gone(h.stock.begin() + 3, h.stock.end());
        h.stock.resize(3);
        for (Card* c : gone)
            c->setPosition(h.DiscardPoint());
        h.discardPile.insert(h.discardPile.begin(), gone.begin(), gone.end());
        ASSERT_TRUE(p.resync());
        ASSERT_EQ(table_testing::cardsAccountedFor(h), "");
        if (humanStarts) {
            p.t.frame();
            p.t.tap(h.passButton);
            ASSERT_TRUE(p.humanToPlay());
            p.tapStock();  // two left
            ASSERT_TRUE(p.still());
            p.tapCard(kStock[0]);
        } else {
            ASSERT_TRUE(p.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
            p.t.frame();
            p.t.tap(h.passButton);  // the computer draws the third-last card
        }
        ASSERT_TRUE(p.until([&] { return h.stock.size() == 2; }, "the draw"));
        EXPECT_EQ(h.gameState, table_state::kTurns);
        ASSERT_TRUE(
            p.until([&] { return h.gameState != table_state::kTurns; }, "the end of the deal"));
        EXPECT_EQ(h.gameState, table_state::kShuffle);
        EXPECT_EQ(h.statusLabel->getString(), "DRAW GAME");
        EXPECT_TRUE(Shown(h.statusLabel));
        EXPECT_FALSE(Shown(h.scorePanel));
        EXPECT_TRUE(h.player.playerHand.empty());
        EXPECT_TRUE(h.cpu.playerHand.empty());
        EXPECT_EQ(h.player.totalPoints, 30);
        EXPECT_EQ(h.cpu.totalPoints, 40);
        EXPECT_EQ(h.roundsPlayerWon + h.roundsCpuWon, 0);
        EXPECT_EQ(h.humanStarts, humanStarts);
        engine::Store disk(p.t.t.backend());
        EXPECT_EQ(disk.getIntegerForKey("totalPointsPlayer", 0), 30);
        EXPECT_EQ(disk.getIntegerForKey("totalPointsCpu", 0), 40);
        // The next deal is shuffled and dealt, and the same side starts it.
        ASSERT_TRUE(
            p.until([&] { return h.gameState == table_state::kUpCardOffer; }, "the next deal"));
        EXPECT_EQ(h.turn, humanStarts ? 0 : 1);
        EXPECT_EQ(h.stock.size(), 31u);
    }
}

// The computer's discard lands with two cards left in the stock: the turn passes
// to the human and the draw rule is decided in that same step, so a tap on the
// stock (or the pile) in the very next frame finds the deal already ended and
// the stock is never drawn below its last two cards.
TEST(Play, TheDrawRuleIsDecidedTheMomentTheTurnPasses) {
    for (bool onStock : {true, false}) {
        SCOPED_TRACE(onStock ? "a tap on the stock" : "a tap on the pile");
        Play p(false);
        HelloWorld& h = p.h();
        ASSERT_TRUE(p.deal({kHuman, kCpu, "12H", kStock}));
        std::vector<Card*> gone(h.stock.begin() + 3, h.stock.end());
        h.stock.resize(3);
        for (Card* c : gone)
            c->setPosition(h.DiscardPoint());
        h.discardPile.insert(h.discardPile.begin(), gone.begin(), gone.end());
        ASSERT_TRUE(p.resync());
        ASSERT_TRUE(p.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
        p.t.frame();
        p.t.tap(h.passButton);  // the computer draws the third-last card
        ASSERT_TRUE(p.until([&] { return h.discardPending; }, "its discard"));
        ASSERT_EQ(h.stock.size(), 2u);
        // The frame in which the discard lands and the turn passes.
        ASSERT_TRUE(p.until([&] { return !h.discardPending; }, "the turn to pass"));
        if (onStock)
            p.tapStock();
        else
            p.tapPile();
        EXPECT_EQ(h.gameState, table_state::kShuffle);
        EXPECT_EQ(h.statusLabel->getString(), "DRAW GAME");
        EXPECT_TRUE(h.player.playerHand.empty());
        EXPECT_TRUE(h.stock.empty());
        ASSERT_TRUE(
            p.until([&] { return h.gameState == table_state::kUpCardOffer; }, "the next deal"));
        EXPECT_EQ(h.stock.size(), 31u);
    }
}

// Sides that only trade pile cards would never end the deal: after that many
// turns in a row without a draw from the stock, the deal is a draw. A draw
// from the stock starts the count again.
TEST(Play, TurnsOfPileTradingOnlyEndInADraw) {
    struct Case {
        bool fromStock;
        int gameStateAfter;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 4}}) {
        SCOPED_TRACE(c.fromStock ? "drawn from the stock" : "taken from the pile");
        Play p;
        HelloWorld& h = p.h();
        ASSERT_TRUE(p.deal({kHuman, kCpu, "12H", kStock}));
        p.t.frame();
        p.t.tap(h.passButton);
        ASSERT_TRUE(p.humanToPlay());
        // As if the sides had traded pile cards for all but one of those turns.
        h.turnsWithoutStockDraw = HelloWorld::kPileTurnsForDraw - 1;
        h.cpuPassedUpcard = false;
        ASSERT_TRUE(p.resync());
        if (c.fromStock)
            p.tapStock();
        else
            p.tapPile();
        ASSERT_EQ(h.player.playerHand.size(), 11u);
        ASSERT_TRUE(p.still());
        p.tapCard("13D");
        ASSERT_TRUE(p.until([&] { return !h.discardPending; }, "the turn to pass"));
        EXPECT_EQ(h.gameState, c.gameStateAfter);
        EXPECT_EQ(h.turnsWithoutStockDraw, c.fromStock ? 1 : 0);
        EXPECT_EQ(h.statusLabel->getString() == "DRAW GAME", !c.fromStock);
    }
}

// A computer to draw with nothing on the pile (a table put together by hand or
// from a store) draws from the stock instead of waiting for ever.
TEST(Play, TheComputerDrawsFromTheStockWhenThePileIsEmpty) {
    Play p;
    HelloWorld& h = p.h();
    ASSERT_TRUE(p.deal({kHuman, kCpu, "12H", kStock}));
    h.stock.insert(h.stock.begin() + 3, h.discardPile.back());
    h.discardPile.clear();
    h.gameState = table_state::kTurns;
    h.turn = table_side::kComputer;
    ASSERT_TRUE(p.resync());
    ASSERT_TRUE(p.until([&] { return h.cpu.playerHand.size() == 11; }, "its draw"));
    EXPECT_TRUE(Holds(h.cpu.playerHand, kStock[0]));
    ASSERT_TRUE(
        p.until([&] { return h.turn == table_side::kHuman && !h.discardPending; }, "its discard"));
    EXPECT_EQ(h.discardPile.size(), 1u);
}

// The human closes: knocking before drawing or with eleven cards, gin, big gin,
// and the computer's lay-offs after a knock (a card that fits only after
// another is laid off in a later pass), or none when Continue comes first.
TEST(Play, TheHumanClosesAndTheComputerLaysOff) {
    // The computer melds its Twos and Jacks; 5H fits a run 6H 7H 8H, and 4H
    // then fits too. Its deadwood: 1D 4H 5H 7S = 17.
    const Names cpu = {"4H", "5H", "2C", "2D", "2S", "11C", "11D", "11S", "1D", "7S"};
    const Names knock10 = {"6H", "7H", "8H", "10C", "10D", "10S", "13C", "13D", "13H", "3S"};
    const Names knock11 = {"6H", "7H", "8H", "10C", "10D", "10S", "13C", "13D", "3S", "12S"};
    const Names bigGin = {"3C", "4C", "6C", "7C", "10D", "10H", "10S", "13C", "13D", "13H"};
    using Button = engine::Sprite* HelloWorld::*;
    struct Case {
        const char* name;
        Names human;
        const char* up;
        Names stock = {};
        bool takeUp = false;     // the human takes the up-card, else both pass
        bool drawStock = false;  // after both passed, the human draws from the stock
        Button button = &HelloWorld::knockButton;
        int closeType = close_type::kKnock;
        const char* closing = "";    // the closing card, "" for none
        bool closingOnPile = false;  // it is (still) the top card of the discard pile
        bool continueEarly = false;
        Names passes = {};     // the card the computer lays off in each pass
        Names cpuLabels = {};  // its deadwood label after each pass
        const char* score = "";
    };
    const Case cases[] = {
        {.name = "knock before drawing",
         .human = knock10,
         .up = "12H",
         .closing = "12H",
         .closingOnPile = true,
         .passes = {"5H", "4H"},
         .cpuLabels = {"12", "8"},
         .score = "8 - 3 = 5"},
        {.name = "continue before the lay-offs",
         .human = knock10,
         .up = "12H",
         .closing = "12H",
         .closingOnPile = true,
         .continueEarly = true,
         .score = "17 - 3 = 14"},
        {.name = "knock with eleven cards",
         .human = knock11,
         .up = "12H",
         .stock = {"13H"},
         .drawStock = true,
         .closing = "12S",
         .passes = {"5H", "4H"},
         .cpuLabels = {"12", "8"},
         .score = "8 - 3 = 5"},
        {.name = "gin",
         .human = knock10,
         .up = "9H",
         .takeUp = true,
         .button = &HelloWorld::ginButton,
         .closeType = close_type::kGin,
         .closing = "3S",
         .score = "17 - 0 + Gin(20) = 37"},
        {.name = "big gin from the stock",
         .human = bigGin,
         .up = "12H",
         .stock = {"5C"},
         .drawStock = true,
         .button = &HelloWorld::bigGinButton,
         .closeType = close_type::kBigGin,
         .closing = "12H",
         .closingOnPile = true,
         .score = "17 - 0 + Big Gin(31) = 48"},
        // Taken the up-card, the pile is empty: nothing is laid face down.
        {.name = "big gin on the up-card",
         .human = bigGin,
         .up = "5C",
         .takeUp = true,
         .button = &HelloWorld::bigGinButton,
         .closeType = close_type::kBigGin,
         .score = "17 - 0 + Big Gin(31) = 48"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play p;
        HelloWorld& h = p.h();
        ASSERT_TRUE(p.deal({c.human, cpu, c.up, c.stock}));
        ASSERT_TRUE(p.still());
        p.t.frame();
        if (c.takeUp) {
            p.tapPile();
        } else {
            p.t.tap(h.passButton);
            ASSERT_TRUE(p.humanToPlay());
            if (c.drawStock) p.tapStock();
        }
        ASSERT_TRUE(p.still());
        p.t.frame();
        const std::size_t cards = h.player.playerHand.size();
        for (Button b :
             {&HelloWorld::knockButton, &HelloWorld::ginButton, &HelloWorld::bigGinButton})
            EXPECT_EQ(Shown(h.*b), b == c.button);
        EXPECT_FALSE(Shown(h.continueButton));
        p.t.tap(h.*c.button);
        EXPECT_EQ(h.gameState, table_state::kHumanCloses);
        EXPECT_EQ(h.closer, 0);
        EXPECT_EQ(h.closeType, c.closeType);
        const Names pileBefore = NamesOf(h.discardPile);
        p.t.frame();
        ASSERT_EQ(h.gameState, c.closeType == close_type::kKnock ? table_state::kLayingOff
                                                                 : table_state::kDealScored);
        EXPECT_TRUE(h.revealPending);
        EXPECT_EQ(Shown(h.continueButton), c.closeType == close_type::kKnock);
        EXPECT_EQ(NamesOf(h.discardPile), pileBefore);  // the human's closing card is not pushed
        if (*c.closing == '\0') {
            EXPECT_EQ(h.closingCard, nullptr);
        } else {
            ASSERT_NE(h.closingCard, nullptr);
            EXPECT_EQ(h.closingCard->name, c.closing);
            EXPECT_TRUE(h.closingCard->isFlipping);
            EXPECT_EQ(Top(h) == h.closingCard, c.closingOnPile);
            if (!c.closingOnPile) {
                EXPECT_FALSE(h.player.playerHand.contains(h.closingCard));
            }
        }
        const bool laidDown = *c.closing != '\0' && !c.closingOnPile;
        EXPECT_EQ(h.player.playerHand.size(), cards - (laidDown ? 1 : 0));
        EXPECT_EQ(table_testing::cardsAccountedFor(h), "");
        if (c.continueEarly) p.t.tap(h.continueButton);
        if (h.gameState == table_state::kLayingOff) {
            // The first step turns the computer's hand up and shows both deadwoods.
            ASSERT_TRUE(p.until([&] { return !h.revealPending; }, "the reveal"));
            EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "3");
            EXPECT_EQ(h.deadwoodLabelCpu->getString(), "17");
            for (std::size_t pass = 0; pass < c.passes.size(); ++pass) {
                const std::size_t before = h.cpu.playerHand.size();
                ASSERT_TRUE(
                    p.until([&] { return h.cpu.playerHand.size() != before; }, "a lay-off"));
                EXPECT_EQ(h.cpu.playerHand.size(), before - 1);
                EXPECT_TRUE(Holds(h.player.playerHand, c.passes[pass]));
                EXPECT_FALSE(Holds(h.cpu.playerHand, c.passes[pass]));
                EXPECT_EQ(h.deadwoodLabelCpu->getString(), c.cpuLabels[pass]);
                EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "3");  // fixed at the close
            }
            // Later passes find nothing more.
            const std::size_t left = h.cpu.playerHand.size();
            p.t.run(3);
            EXPECT_EQ(h.cpu.playerHand.size(), left);
            EXPECT_EQ(h.gameState, table_state::kLayingOff);
            p.t.tap(h.continueButton);
        }
        EXPECT_EQ(h.gameState, table_state::kDealScored);
        ASSERT_TRUE(p.until([&] { return Shown(h.continueButton); }, "the score"));
        EXPECT_EQ(h.scoreLabel->getString(), c.score);
        EXPECT_TRUE(Shown(h.scorePanel));
        EXPECT_EQ(h.roundsPlayerWon, 1);
        EXPECT_FALSE(h.humanStarts);  // the side that did not close starts next
        ASSERT_TRUE(p.still());
        for (const Card* k : h.cpu.playerHand)
            EXPECT_TRUE(FaceUp(k)) << k->name;
        if (h.closingCard) {
            EXPECT_TRUE(FaceDown(h.closingCard));
            EXPECT_EQ(h.closingCard->getPosition(), h.DiscardPoint());
        }
        if (c.continueEarly) {
            EXPECT_TRUE(Holds(h.cpu.playerHand, "4H"));
            EXPECT_TRUE(Holds(h.cpu.playerHand, "5H"));
        }
        EXPECT_EQ(table_testing::cardsAccountedFor(h), "");
    }
}

// After a computer knock the human lays off by touch: a card that fits none of
// its melds stays, a fitting one moves over, and a tap where two fitting cards
// overlap lays off only the one on top (the one the player sees). The
// computer's deadwood stays what it was when it knocked.
TEST(Play, TheComputerKnocksAndTheHumanLaysOffByTouch) {
    Play p(false);
    HelloWorld& h = p.h();
    // It melds 3C 4C 5C and the Sevens; drawing 12H melds the Queens and lays
    // 13S down: deadwood 1 (1S).
    const Names cpu = {"3C", "4C", "5C", "7D", "7H", "7S", "12C", "12D", "13S", "1S"};
    const Names human = {"2C", "4D", "6C", "7C", "8H", "9S", "10H", "11H", "11S", "13D"};
    ASSERT_TRUE(p.deal({human, cpu, "9D", {"12H"}}));
    ASSERT_TRUE(p.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    EXPECT_TRUE(CpuPassShown(h));
    p.t.frame();
    p.t.tap(h.passButton);
    ASSERT_TRUE(p.until([&] { return h.gameState != table_state::kTurns; }, "the knock"));
    EXPECT_EQ(h.gameState, table_state::kLayingOff);
    EXPECT_EQ(h.closer, 1);
    EXPECT_EQ(h.closeType, 0);
    EXPECT_EQ(h.message.label->getString(), "Knock");
    EXPECT_EQ(h.statusLabel->getString(), "Lay off");
    Card* king = p.card("13S");
    EXPECT_EQ(h.closingCard, king);
    EXPECT_EQ(Top(h), king);  // the computer's closing card is on the pile
    EXPECT_EQ(h.deadwoodLabelCpu->getString(), "?");
    ASSERT_TRUE(p.until([&] { return !h.revealPending && !h.CheckAnimations(); }, "the reveal"));
    EXPECT_TRUE(FaceDown(king));
    EXPECT_EQ(king->getPosition(), h.DiscardPoint());
    for (const Card* k : h.cpu.playerHand)
        EXPECT_TRUE(FaceUp(k)) << k->name;
    EXPECT_TRUE(Shown(h.continueButton));
    EXPECT_EQ(h.deadwoodLabelPlayer->getString(), "76");
    EXPECT_EQ(h.deadwoodLabelCpu->getString(), "1");
    // The computer never lays off onto its own melds: the table waits.
    p.t.run(2);
    EXPECT_EQ(h.player.playerHand.size(), 10u);

    struct Tap {
        const char* card;
        bool leftEdge;
        Names laidOff;
        const char* deadwood;
    };
    const Tap taps[] = {
        {"9S", false, {}, "76"},     {"2C", false, {"2C"}, "74"},
        {"7C", true, {"7C"}, "67"},  // 7C lies over 6C there; only 7C goes
        {"6C", false, {"6C"}, "61"}, {"8H", false, {}, "61"},
    };
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.card);
        ASSERT_TRUE(p.still());
        const std::size_t before = h.player.playerHand.size();
        if (tap.leftEdge)
            p.tapLeftEdge(tap.card);
        else
            p.tapCard(tap.card);
        EXPECT_EQ(h.player.playerHand.size(), before - tap.laidOff.size());
        for (const std::string& name : tap.laidOff) {
            EXPECT_TRUE(Holds(h.cpu.playerHand, name)) << name;
            EXPECT_FALSE(Holds(h.player.playerHand, name)) << name;
        }
        EXPECT_EQ(h.deadwoodLabelPlayer->getString(), tap.deadwood);
        EXPECT_EQ(h.deadwoodLabelCpu->getString(), "1");
        EXPECT_EQ(h.gameState, table_state::kLayingOff);
    }
    ASSERT_TRUE(p.still());
    p.t.tap(h.continueButton);
    EXPECT_EQ(h.gameState, table_state::kDealScored);
    ASSERT_TRUE(p.until([&] { return Shown(h.continueButton); }, "the score"));
    EXPECT_EQ(h.scoreLabel->getString(), "61 - 1 = 60");
    EXPECT_EQ(h.cpu.totalPoints, 60);
    EXPECT_EQ(h.roundsCpuWon, 1);
    EXPECT_TRUE(h.humanStarts);  // the human starts the next deal
    EXPECT_EQ(table_testing::cardsAccountedFor(h), "");
}

// A cancelled touch keeps its card and its kind: the next touch, wherever it
// lands, acts on them when it ends.
TEST(Play, ATouchAfterACancelledOneActsOnTheCancelledTouchsCard) {
    Play p;
    HelloWorld& h = p.h();
    ASSERT_TRUE(p.deal({kHuman, kCpu, "12H", kStock}));
    ASSERT_TRUE(p.still());
    Card* up = p.card("12H");
    auto& director = p.t.t.director();
    // Cancelled on the up-card; the next touch on Pass takes the up-card.
    director.touchBegan(h.DiscardPoint());
    director.touchCancelled(h.DiscardPoint());
    EXPECT_TRUE(p.t.logged("touch cancelled"));
    EXPECT_EQ(h.selectedCard, up);
    EXPECT_TRUE(h.touchOnDiscard);
    p.t.tap(h.passButton);
    EXPECT_EQ(h.gameState, table_state::kTurns);
    EXPECT_TRUE(h.player.playerHand.contains(up));
    EXPECT_EQ(h.turn, 0);  // taken, not passed
    EXPECT_EQ(h.selectedCard, nullptr);
    EXPECT_FALSE(h.touchActive || h.touchOnHand || h.touchOnDiscard || h.touchOnStock);
    // Cancelled on the King of diamonds; the next touch on the Ace of hearts
    // throws the King.
    ASSERT_TRUE(p.still());
    const Vec2 king = p.card("13D")->getPosition() - Vec2(10, 0);
    director.touchBegan(king);
    director.touchCancelled(king);
    EXPECT_EQ(h.selectedCard, p.card("13D"));
    p.tapCard("1H");
    EXPECT_EQ(Top(h), p.card("13D"));
    EXPECT_TRUE(Holds(h.player.playerHand, "1H"));
    EXPECT_EQ(h.player.playerHand.size(), 10u);
    EXPECT_EQ(h.selectedCard, nullptr);
}

// If the computer's discard decision ever answers no card while it holds eleven
// cards, it closes, as the rules let a hand with nothing else loose. No real
// hand gets there otherwise, so three of its cards get ranks out of range: the
// strategies never throw such a card (they take it for a joker). The rules see
// the cards as they are, king, queen and jack loose, and do not let the hand
// close: it throws the card a close would lay down, the king, and plays on.
TEST(Play, AComputerWithNothingToThrowThrowsWhatTheRulesAllow) {
    Play p(false);
    HelloWorld& h = p.h();
    const Names cpu = {"3D", "4D", "5D", "6D", "8C", "8D", "8H", "8S", "13S", "12H"};
    const Names human = {"1C", "2S", "3H", "4S", "5H", "7C", "9S", "10H", "11D", "12C"};
    ASSERT_TRUE(p.deal({human, cpu, "1H", {"11C"}}));
    p.card("13S")->rank = 20;
    p.card("12H")->rank = 30;
    p.card("11C")->rank = 40;
    h.cpu.FindBestPlay();
    ASSERT_TRUE(p.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    p.t.frame();
    p.t.tap(h.passButton);
    ASSERT_TRUE(p.until([&] { return h.cpu.playerHand.size() == 11; }, "its draw"));
    ASSERT_FALSE(h.cpu.CpuCanClose());
    ASSERT_EQ(h.cpu.ThrowCard(h.discardPile, h.player.totalPoints), nullptr);
    ASSERT_TRUE(p.until([&] { return h.discardPending; }, "its discard"));
    EXPECT_EQ(h.gameState, table_state::kTurns);
    EXPECT_EQ(Top(h), p.card("13S"));
    EXPECT_EQ(h.cpu.playerHand.size(), 10u);
    ASSERT_TRUE(p.humanToPlay());
    EXPECT_EQ(h.modelRefusals, 0);
    EXPECT_EQ(table_testing::cardsAccountedFor(h), "");
}

}  // namespace
