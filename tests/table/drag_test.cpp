// Cards dragged on the table: a drag makes the very move a tap makes (draw,
// take, throw, lay off); dropped where it does nothing the card goes back and
// the prompt line answers; a finger that slides a little still taps; and the
// hand keeps the order the player drags it to, through the deal and the
// stored deal, until a sort is chosen again.
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/store.h"
#include "tests/table/guided_table.h"

// Its own namespace: the suite builds several test files as one unit.
namespace drag_test {

using engine::Vec2;
using table_testing::Guided;
using table_testing::Names;

namespace {

// A human hand with no group (sorted by rank as dealt) and a computer hand the
// Very Easy level plays simply: it passes the 10H and throws the King of spades.
const Names kCpu = {"2C", "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D", "4S"};
const Names kHuman = {"1H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C"};
const Names kStock = {"5H", "1S", "3H", "8D", "8H"};
const Vec2 kFelt{700, 300};  // nothing of the table's there

std::string Snapshot(const HelloWorld& h) {
    std::ostringstream s;
    s << "state " << h.gameState << " turn " << h.turn << " | human";
    for (const Card* c : h.player.playerHand)
        s << ' ' << c->name;
    s << " | pile";
    for (const Card* c : h.discardPile)
        s << ' ' << c->name;
    s << " | cpu";
    for (const Card* c : h.cpu.playerHand)
        s << ' ' << c->name;
    s << " | stock " << h.stock.size();
    return s.str();
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Names HandNames(const HelloWorld& h) {
    Names out;
    for (const Card* c : h.player.playerHand)
        out.push_back(c->name);
    return out;
}

Vec2 Centre(const engine::Node* n) {
    const engine::Rect b = n->getBoundingBox();
    return {b.minX() + b.size.width / 2, b.minY() + b.size.height / 2};
}

// Where Guided::tapCard touches a hand card: its uncovered left strip.
Vec2 Strip(Guided& g, const std::string& name) {
    return g.t.card(name)->getPosition() - Vec2(10, 0);
}

Vec2 HandRow(const HelloWorld& h) {
    return {h.HumanSlot(4).x, h.HumanSlot(0).y};
}

// The deal of the turns (the human starts), or the one in which the computer
// knocks and the human may lay off 2C, 6C and 7C.
testing::AssertionResult Deal(Guided& g, bool knock) {
    if (!knock) return g.deal(kHuman, kCpu, "10H", kStock);
    HelloWorld& h = g.h();
    testing::AssertionResult dealt =
        g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"});
    if (!dealt) return dealt;
    if (auto r = g.until([&] { return h.turn == table_side::kHuman; }, "its pass"); !r) return r;
    g.t.frame();
    g.t.tap(h.passButton);
    if (auto r = g.until([&] { return h.gameState == table_state::kLayingOff && !h.revealPending; },
                         "the knock");
        !r)
        return r;
    testing::AssertionResult r = g.still();
    g.t.frame();
    return r;
}

void PassAndDraw(Guided& g, bool draw) {
    HelloWorld& h = g.h();
    g.t.tap(h.passButton);
    ASSERT_TRUE(g.humanToPlay());
    if (!draw) return;
    g.t.tap(h.stockSprite);
    ASSERT_TRUE(g.still());
    g.t.frame();
}

// The drag of `card` by a finger from `from` to `to`: on the way the card is
// the table's held card, drawn over everything else, and keeps the spot it was
// taken by under the finger.
void DragChecked(Guided& g, Vec2 from, Vec2 to, const Card* card) {
    HelloWorld& h = g.h();
    const Vec2 offset = card->getPosition() - from;
    int moves = 0;
    g.t.drag(from, to, 4, [&] {
        const Vec2 finger = from + (to - from) * (static_cast<float>(++moves) / 4);
        ASSERT_EQ(h.heldCard, card);
        EXPECT_NEAR(card->getPositionX(), finger.x + offset.x, 0.01f);
        EXPECT_NEAR(card->getPositionY(), finger.y + offset.y, 0.01f);
        for (const auto& child : h.getChildren()) {
            if (child.get() == card || !child->isVisible()) continue;
            EXPECT_TRUE(engine::Node::drawsBefore(child.get(), card))
                << "a node of layer " << child->getLocalZOrder() << " over the held card";
        }
    });
}

struct Move {
    const char* what;
    bool knock;
    std::function<void(Guided&)> reach;  // from the deal to the moment of the move
    std::function<Vec2(Guided&)> from;   // where a tap touches
    std::function<Vec2(Guided&)> to;     // where a drag is dropped
    std::function<Card*(Guided&)> card;  // the card a drag carries
};

Card* PileTop(Guided& g) {
    return g.h().discardPile.back();
}

const Move kMoves[] = {
    {"take the up-card", false, [](Guided&) {}, [](Guided& g) { return Centre(PileTop(g)); },
     [](Guided& g) { return HandRow(g.h()); }, PileTop},
    {"draw from the stock", false, [](Guided& g) { PassAndDraw(g, false); },
     [](Guided& g) { return Centre(g.h().stockSprite); }, [](Guided& g) { return HandRow(g.h()); },
     [](Guided& g) { return g.h().stock.front(); }},
    {"throw a card", false, [](Guided& g) { PassAndDraw(g, true); },
     [](Guided& g) { return Strip(g, "13D"); }, [](Guided& g) { return g.h().DiscardPoint(); },
     [](Guided& g) { return g.t.card("13D"); }},
    {"take the computer's discard", false,
     [](Guided& g) {
         PassAndDraw(g, true);
         g.tapCard("13D");
         ASSERT_TRUE(g.humanToPlay());
         ASSERT_EQ(PileTop(g)->name, "13S");
     },
     [](Guided& g) { return Centre(PileTop(g)); }, [](Guided& g) { return HandRow(g.h()); },
     PileTop},
    {"lay off a card", true, [](Guided&) {}, [](Guided& g) { return Strip(g, "2C"); },
     [](Guided& g) { return g.h().CpuSlot(4); }, [](Guided& g) { return g.t.card("2C"); }},
};

// A case's words as a test name: "the stock's card" is TheStocksCard.
std::string CaseName(const char* what) {
    std::string name;
    bool upper = true;
    for (const char* c = what; *c; ++c) {
        if (*c == '\'') continue;
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

class DragMove : public ::testing::TestWithParam<int> {};

TEST_P(DragMove, IsTheMoveItsTapMakes) {
    const Move& m = kMoves[GetParam()];
    Guided tapped(!m.knock), dragged(!m.knock);
    for (Guided* g : {&tapped, &dragged}) {
        ASSERT_TRUE(Deal(*g, m.knock));
        m.reach(*g);
    }
    const std::string before = Snapshot(dragged.h());
    ASSERT_EQ(Snapshot(tapped.h()), before);
    Card* tappedCard = m.card(tapped);
    Card* draggedCard = m.card(dragged);
    tapped.t.tapAt(m.from(tapped));
    DragChecked(dragged, m.from(dragged), m.to(dragged), draggedCard);
    EXPECT_EQ(dragged.h().heldCard, nullptr);
    for (Guided* g : {&tapped, &dragged}) {
        ASSERT_TRUE(g->still());
        g->t.frame();
    }
    EXPECT_NE(Snapshot(dragged.h()), before) << "no move was made";
    EXPECT_EQ(Snapshot(dragged.h()), Snapshot(tapped.h()));
    EXPECT_EQ(dragged.prompt(), tapped.prompt());
    EXPECT_EQ(tappedCard->getLocalZOrder(), draggedCard->getLocalZOrder())
        << "the card is back in its layer";
}

INSTANTIATE_TEST_SUITE_P(Drag, DragMove, ::testing::Range(0, static_cast<int>(std::size(kMoves))),
                         [](const ::testing::TestParamInfo<int>& c) {
                             return CaseName(kMoves[c.param].what);
                         });

struct Miss {
    const char* what;
    bool knock;
    std::function<void(Guided&)> reach;
    std::function<Vec2(Guided&)> from, to;
    std::function<Card*(Guided&)> card;
    std::string answer;
};

const Miss kMisses[] = {
    {"the up-card on the felt", false, [](Guided&) {}, [](Guided& g) { return Centre(PileTop(g)); },
     [](Guided&) { return kFelt; }, PileTop,
     "Drop the up-card on your hand to take it, or press Pass"},
    {"the passed up-card into the hand", false, [](Guided& g) { PassAndDraw(g, false); },
     [](Guided& g) { return Centre(PileTop(g)); }, [](Guided& g) { return HandRow(g.h()); },
     PileTop, "The up-card both of you passed cannot be taken now: draw from the stock"},
    {"the stock's card on the felt", false, [](Guided& g) { PassAndDraw(g, false); },
     [](Guided& g) { return Centre(g.h().stockSprite); }, [](Guided&) { return kFelt; },
     [](Guided& g) { return g.h().stock.front(); }, "Drop the card on your hand to draw it"},
    {"a hand card on the pile before the draw", false, [](Guided& g) { PassAndDraw(g, false); },
     [](Guided& g) { return Strip(g, "7S"); }, [](Guided& g) { return g.h().DiscardPoint(); },
     [](Guided& g) { return g.t.card("7S"); }, "Draw first: the stock or the top of the pile"},
    {"one of eleven cards on the felt", false, [](Guided& g) { PassAndDraw(g, true); },
     [](Guided& g) { return Strip(g, "7S"); }, [](Guided&) { return kFelt; },
     [](Guided& g) { return g.t.card("7S"); }, "Drop the card on the pile to discard it"},
    {"a hand card on the pile in the computer's turn", false,
     [](Guided& g) {
         PassAndDraw(g, true);
         g.tapCard("13D");
         ASSERT_TRUE(
             g.until([&] { return g.h().turn == table_side::kComputer && !g.h().discardPending; },
                     "the computer's turn"));
     },
     [](Guided& g) { return Strip(g, "7S"); }, [](Guided& g) { return g.h().DiscardPoint(); },
     [](Guided& g) { return g.t.card("7S"); }, "Wait: the computer is playing"},
    {"a card that fits nothing on the computer's melds", true, [](Guided&) {},
     [](Guided& g) { return Strip(g, "9S"); }, [](Guided& g) { return g.h().CpuSlot(4); },
     [](Guided& g) { return g.t.card("9S"); }, "The 9 of spades does not fit the computer's melds"},
    {"a card that fits on the felt", true, [](Guided&) {}, [](Guided& g) { return Strip(g, "2C"); },
     [](Guided&) { return kFelt; }, [](Guided& g) { return g.t.card("2C"); },
     "Drop the 2 of clubs on the computer's melds to lay it off"},
};

class DragMissed : public ::testing::TestWithParam<int> {};

// The table also waits while the card is held: in the computer's turn it
// does not play under the player's finger.
TEST_P(DragMissed, PutsTheCardBackAndThePromptAnswers) {
    const Miss& m = kMisses[GetParam()];
    Guided g(!m.knock);
    HelloWorld& h = g.h();
    ASSERT_TRUE(Deal(g, m.knock));
    m.reach(g);
    Card* card = m.card(g);
    const std::string before = Snapshot(h);
    const Vec2 home = card->getPosition();
    const int layer = card->getLocalZOrder();
    DragChecked(g, m.from(g), m.to(g), card);
    EXPECT_EQ(Snapshot(h), before);
    EXPECT_NE(card->getPosition(), home);
    g.t.frame();
    EXPECT_EQ(g.prompt(), m.answer);
    g.t.run(layout::kReturnSeconds);
    EXPECT_EQ(card->getPosition(), home) << "back in a short move";
    EXPECT_EQ(card->getLocalZOrder(), layer);
    EXPECT_EQ(h.returningCard, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Drag, DragMissed,
                         ::testing::Range(0, static_cast<int>(std::size(kMisses))),
                         [](const ::testing::TestParamInfo<int>& c) {
                             return CaseName(kMisses[c.param].what);
                         });

// The threshold: a finger that slides less than it taps; one more makes a drag,
// dropped here in the card's own place.
TEST(Drag, AFingerThatSlidesALittleStillTaps) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(Deal(g, false));
    PassAndDraw(g, true);
    auto& d = g.t.t.director();
    struct Case {
        Vec2 slide;
        bool thrown;
    };
    for (const Case& c : {Case{{12, 12}, false}, Case{{9, 9}, true}}) {
        SCOPED_TRACE(c.slide.x);
        const Vec2 from = Strip(g, "13D");
        d.touchBegan(from);
        d.touchMoved(from + c.slide);
        EXPECT_EQ(h.heldCard != nullptr, !c.thrown);
        g.t.frame();
        d.touchEnded(from + c.slide);
        EXPECT_EQ(h.discardPile.back()->name == "13D", c.thrown);
        EXPECT_EQ(h.player.playerHand.size(), c.thrown ? 10u : 11u);
        ASSERT_TRUE(g.still());
    }
    // The stock too.
    ASSERT_TRUE(g.humanToPlay());
    const Vec2 stock = Centre(h.stockSprite);
    d.touchBegan(stock);
    d.touchMoved(stock + Vec2(-10, 11));
    d.touchEnded(stock + Vec2(-10, 11));
    EXPECT_EQ(h.player.playerHand.size(), 11u);
}

// A touch taken away in the middle of a drag puts the card back, and leaves
// nothing for the next touch to act on.
TEST(Drag, ACancelledDragPutsTheCardBack) {
    Guided g;
    HelloWorld& h = g.h();
    ASSERT_TRUE(Deal(g, false));
    PassAndDraw(g, true);
    Card* card = g.t.card("7S");
    const Vec2 home = card->getPosition();
    auto& d = g.t.t.director();
    d.touchBegan(Strip(g, "7S"));
    d.touchMoved(h.DiscardPoint());
    g.t.frame();
    d.touchCancelled(h.DiscardPoint());
    g.t.run(layout::kReturnSeconds);
    EXPECT_EQ(card->getPosition(), home);
    g.t.tapAt(kFelt);
    EXPECT_EQ(h.player.playerHand.size(), 11u) << "the next touch threw nothing";
}

bool StoredOwnOrder(Guided& g) {
    const std::string record = engine::Store(g.t.t.backend()).getStringForKey("deal", "");
    return record.find(";table1,") != std::string::npos &&
           record.find(",o=1", record.find(';')) != std::string::npos;
}

// Dropped over another slot the card takes it. The order stays through draws
// and throws, is stored with the deal and resumed, a card drawn by a drag goes
// where it is dropped, and a sort chosen in the options sorts the hand again.
TEST(Drag, TheHandKeepsThePlayersOwnOrderUntilASortIsChosen) {
    std::string bytes;
    Names kept;
    {
        Guided g;
        HelloWorld& h = g.h();
        ASSERT_TRUE(Deal(g, false));
        ASSERT_EQ(HandNames(h),
                  (Names{"1H", "3D", "4C", "5S", "6H", "7S", "10D", "11C", "12S", "13D"}));
        const Vec2 slot5 = h.HumanSlot(5);
        DragChecked(g, Strip(g, "1H"), slot5 - Vec2(10, 0), g.t.card("1H"));
        EXPECT_EQ(HandNames(h),
                  (Names{"3D", "4C", "5S", "6H", "7S", "1H", "10D", "11C", "12S", "13D"}));
        EXPECT_TRUE(h.ownHandOrder);
        EXPECT_TRUE(StoredOwnOrder(g)) << "kept at once";
        ASSERT_TRUE(g.still());
        for (std::size_t i = 0; i < h.player.playerHand.size(); ++i)
            EXPECT_EQ(h.player.playerHand[i]->getPosition(), h.HumanSlot(static_cast<int>(i)));
        PassAndDraw(g, true);  // 5H, drawn by a tap, joins at the end
        g.tapCard("13D");
        ASSERT_TRUE(g.humanToPlay());
        kept = {"3D", "4C", "5S", "6H", "7S", "1H", "10D", "11C", "12S", "5H"};
        EXPECT_EQ(HandNames(h), kept);
        bytes = FileBytes(g.t.t.storePath());
    }
    Guided g(true, true, bytes);
    HelloWorld& h = g.h();
    g.t.frame();
    g.t.tap(h.resumeButton);
    ASSERT_EQ(h.gameState, table_state::kTurns);
    EXPECT_EQ(HandNames(h), kept);
    EXPECT_TRUE(h.ownHandOrder);
    ASSERT_TRUE(g.humanToPlay());
    // The stock's top card dropped between 4C and 5S.
    const std::string drawn = h.stock.front()->name;
    DragChecked(g, Centre(h.stockSprite), h.HumanSlot(2), h.stock.front());
    EXPECT_EQ(HandNames(h),
              (Names{"3D", "4C", drawn, "5S", "6H", "7S", "1H", "10D", "11C", "12S", "5H"}));
    ASSERT_TRUE(g.still());

    g.t.tap(h.optionsButton);
    g.t.slide(h.sortSlider, 1);
    EXPECT_FALSE(h.ownHandOrder);
    ASSERT_EQ(drawn, "3H");
    const Names bySuit = {"4C", "11C", "3D", "10D", "1H", "3H", "5H", "6H", "5S", "7S", "12S"};
    EXPECT_EQ(HandNames(h), bySuit) << "by suit, then by rank";
    g.t.tap(h.backButton);
    EXPECT_FALSE(StoredOwnOrder(g));
    // Dragged again, and the separate-melds box: sorted again too.
    ASSERT_TRUE(g.still());
    DragChecked(g, Strip(g, "3D"), h.HumanSlot(9) - Vec2(10, 0), g.t.card("3D"));
    EXPECT_TRUE(h.ownHandOrder);
    g.t.tap(h.optionsButton);
    g.t.tap(h.separateMeldsCheckBox);
    EXPECT_FALSE(h.ownHandOrder);
    EXPECT_EQ(HandNames(h), bySuit);
}

// A deal stored before cards could be dragged has no word of the order: it
// loads as it was stored, and the hand is sorted as before.
TEST(Drag, ADealStoredWithoutTheOrderLoadsSorted) {
    // Stored by the game before the deal was one record, dealt as Deal(g, false) deals.
    std::string bytes = FileBytes(std::string(VELANTRA_LEGACY_STORE_DIR) + "/drag.store");
    const std::string line = "b dealHumanOwnOrder 0\n";
    const std::size_t at = bytes.find(line);
    ASSERT_NE(at, std::string::npos);
    bytes.erase(at, line.size());
    Guided g(true, true, bytes);
    HelloWorld& h = g.h();
    g.t.frame();
    g.t.tap(h.resumeButton);
    for (const auto& l : g.t.t.backend().logLines())
        EXPECT_EQ(l.find("settings:"), std::string::npos) << l;
    ASSERT_EQ(h.gameState, table_state::kUpCardOffer);
    EXPECT_FALSE(h.ownHandOrder);
    g.t.frame();
    PassAndDraw(g, true);
    EXPECT_EQ(HandNames(h),
              (Names{"1H", "3D", "4C", "5S", "5H", "6H", "7S", "10D", "11C", "12S", "13D"}));
}

}  // namespace

}  // namespace drag_test
