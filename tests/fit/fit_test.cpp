// Every text fits, in every language: each screen and panel, in each state
// that shows other words, is shown in every language the game speaks and in
// the made-up long one, and every text on it must stay on the screen, inside
// the button or panel it stands on, and clear of every other text. And every
// letter of every catalogue is one the font has.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/rules_screen.h"
#include "app/statistics_screen.h"
#include "engine/backend/raster/font.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "po/catalogues.h"
#include "table/day_deal.h"
#include "tests/table/guided_table.h"
#include "tests/table/human_driver.h"

using table_testing::Guided;
using table_testing::Shown;

namespace {

// The design's screen: what every frame shows whatever its shape.
const engine::Rect kScreen(0, 0, 1136, 640);
// Half a pixel of rounding at each edge is not a text running out.
constexpr float kSlack = 1.0f;

// Languages() leaves the made-up language out, so it is added here.
std::vector<std::string> AllLanguages() {
    std::vector<std::string> all = engine::Languages();
    all.push_back(engine::kPseudoLanguage);
    return all;
}

// Walks up to the root, since a node with a hidden or fully transparent ancestor is not seen
// either, whatever its own flags say.
bool VisibleOnScreen(const engine::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getOpacity() == 0) return false;
    return true;
}

// Transforms two opposite corners to the screen's coordinates. The min and abs keep the size
// positive where a negative scale swaps the corners.
engine::Rect WorldRect(const engine::Node& n, const engine::Rect& local) {
    const engine::Affine w = n.nodeToWorldTransform();
    const engine::Vec2 a = w.apply(local.origin);
    const engine::Vec2 b = w.apply({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The slack works outwards: a text starting at x = -1 still counts as inside the screen, one at
// -1.5 does not.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// Here the slack works inwards: two rectangles must share more than kSlack on both axes. One
// ending at x = 100 and one starting at 99 are clear of each other; starting at 98 they overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() - kSlack && b.minX() < a.maxX() - kSlack &&
           a.minY() < b.maxY() - kSlack && b.minY() < a.maxY() - kSlack;
}

// The label is borrowed from the scene and the rect is in the screen's coordinates, both as they
// were when collected. After another frame or change of language they have to be collected again.
struct Text {
    const engine::Label* label;
    engine::Rect rect;
};

// Depth first through the children; `n` itself is never added, so a caller passes the scene. A
// hidden child is skipped with all that hangs below it.
void Collect(const engine::Node& n, std::vector<Text>& texts) {
    for (const auto& child : n.getChildren()) {
        if (!child || !VisibleOnScreen(child.get())) continue;
        // Measures the text's own rectangle, not the label's content size, and leaves out empty
        // labels, which show nothing that could collide.
        if (const auto* l = dynamic_cast<const engine::Label*>(child.get()))
            if (!l->getString().empty()) texts.push_back({l, WorldRect(*l, l->getTextRect())});
        // Goes on below labels as well as other nodes, since a caption can hang at any depth.
        Collect(*child, texts);
    }
}

std::string Describe(const Text& t) {
    std::ostringstream out;
    out << '"' << t.label->getString() << "\" at (" << t.rect.minX() << ", " << t.rect.minY()
        << ") " << t.rect.size.width << " x " << t.rect.size.height;
    return out.str();
}

// The screen as it stands, in every language: the problems found, one line
// each, named by `where`.
std::vector<std::string> Check(engine::Director& director, const std::string& where,
                               const std::vector<const engine::Node*>& panels,
                               const std::function<void()>& frame) {
    // Problems are gathered rather than asserted, so one run reports every language and text that
    // does not fit.
    std::vector<std::string> problems;
    for (const std::string& language : AllLanguages()) {
        engine::SetLanguage(language);
        // Labels that follow the language take their new words in a step, not in SetLanguage, so
        // measuring before this would see the language before.
        frame();
        std::vector<Text> texts;
        // With no running scene the list stays empty, which is reported below as a problem rather
        // than passing.
        if (engine::Scene* scene = director.getRunningScene()) Collect(*scene, texts);
        const std::string at = where + " [" + language + "]: ";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const Text& t = texts[i];
            if (!Inside(t.rect, kScreen))
                problems.push_back(at + Describe(t) + " leaves the screen");
            // A caption stays on its button.
            const engine::Node* parent = t.label->getParent();
            // Looks at the direct parent alone. A cast of a null parent gives null, so a label
            // without one skips the check.
            if (dynamic_cast<const engine::Button*>(parent) ||
                dynamic_cast<const engine::Sprite*>(parent)) {
                const engine::Rect box = WorldRect(*parent, {0, 0, parent->getContentSize().width,
                                                             parent->getContentSize().height});
                if (!Inside(t.rect, box))
                    problems.push_back(at + Describe(t) + " leaves its button");
            }
            // A text whose middle is on an open panel stays on it.
            const engine::Vec2 middle(t.rect.minX() + t.rect.size.width / 2,
                                      t.rect.minY() + t.rect.size.height / 2);
            // The middle decides which panel a text belongs to: one centred on a panel but too
            // wide is caught, one standing beside it is left alone. Null and hidden panels are
            // skipped, so callers can pass the same list in every state.
            for (const engine::Node* panel : panels) {
                if (!panel || !VisibleOnScreen(panel)) continue;
                const engine::Rect box = WorldRect(
                    *panel, {0, 0, panel->getContentSize().width, panel->getContentSize().height});
                if (box.containsPoint(middle) && !Inside(t.rect, box))
                    problems.push_back(at + Describe(t) + " leaves its panel");
            }
            // Starting at i + 1 compares each pair once and never a text with itself.
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (Overlap(t.rect, texts[j].rect))
                    problems.push_back(at + Describe(t) + " overlaps " + Describe(texts[j]));
        }
        // An empty screen has nothing that could fail the checks above, so it would pass
        // unnoticed.
        if (texts.empty()) problems.push_back(at + "no text at all");
    }
    // Callers go on playing after a check, so the language is put back here and not just in
    // TearDown.
    engine::SetLanguage("en");
    return problems;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

struct Fit : ::testing::Test {
    // Runs before each test, so in one process Register is called several times.
    void SetUp() override { catalogues::Register(); }
    void TearDown() override { engine::SetLanguage("en"); }
};

TEST_F(Fit, TheMenuTheRulesAndTheStatisticsInEveryLanguage) {
    testing_support::TestEngine t;
    engine::Director& d = t.director();
    auto frame = [&d] {
        d.step(1.0f / 64);
        d.step(1.0f / 64);
    };
    std::vector<std::string> problems;
    // Collects the findings of all screens, so a problem on the menu does not hide one on the
    // statistics.
    auto add = [&problems](std::vector<std::string> more) {
        problems.insert(problems.end(), more.begin(), more.end());
    };
    d.runWithScene(MainMenu::createScene().get());
    add(Check(d, "menu", {}, frame));
    // A scene each: runWithScene starts the first one only.
    engine::RefPtr<engine::Scene> rules = RulesScreen::createScene();
    d.replaceScene(rules.get());
    add(Check(d, "rules", {}, frame));
    engine::Store& s = t.engine().store();
    s.setIntegerForKey("statMatchesWon1", 1234);
    s.setIntegerForKey("statBestScore", 402);
    s.setIntegerForKey("statScoreSum", 2100);
    s.setIntegerForKey("statScoredMatches", 10);
    // The review's accuracy in its column, and a streak of the deal of the
    // day short of the best one, which names both.
    s.setIntegerForKey("statReviewedDeals1", 3);
    s.setIntegerForKey("statAccuracyTenths1", 2250);
    {
        // Day numbers are consecutive, so days can be subtracted across the end of a month;
        // multiplied by 86400 they are seconds again, which UtcDateNumber turns back into a date.
        const int64_t today = day_deal::DayIndex(day_deal::UtcDateNumber(t.engine().utcSeconds()));
        day_deal::Record days;
        // Days 12 to 7 back are six in a row, 6 to 4 are missed, and 3 to 0 are four in a row up
        // to today: a current streak of 4 against a best of 6. The days go in from the oldest to
        // the newest.
        for (int64_t back : {12, 11, 10, 9, 8, 7, 3, 2, 1, 0})
            days.BeginTry(day_deal::UtcDateNumber((today - back) * 86400), 1);
        days.Save(s);
    }
    engine::RefPtr<engine::Scene> stats = StatisticsScreen::createScene();
    d.replaceScene(stats.get());
    add(Check(d, "statistics", {}, frame));
    StatisticsScreen* screen = nullptr;
    // The screen is a child of its scene, and AskReset needs the screen itself. The pointer is
    // borrowed; `stats` keeps it alive.
    for (const auto& child : stats->getChildren())
        if (auto* s2 = dynamic_cast<StatisticsScreen*>(child.get())) screen = s2;
    ASSERT_NE(screen, nullptr);
    // Puts the question up on the scene already running, so the next check sees it together with
    // the statistics.
    screen->AskReset();
    add(Check(d, "statistics: reset?", {}, frame));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(Fit, TheTableThroughADealInEveryLanguage) {
    std::vector<std::string> problems;
    auto add = [&problems](std::vector<std::string> more) {
        problems.insert(problems.end(), more.begin(), more.end());
    };
    {
        // The start screen with a match to resume, and the line under Resume.
        Guided g(false);
        // Must be stored before the table is built, so that the table finds a match and offers
        // Resume.
        table_testing::StoreAMatchInPlay(g.t.t.engine().store());
        ASSERT_TRUE(g.t.build());
        HelloWorld& h = g.h();
        g.t.run(0.5f);
        ASSERT_TRUE(Shown(h.resumeButton));
        add(Check(g.t.t.director(), "start screen", {}, [&g] { g.t.frame(); }));
    }
    Guided g(false);
    HelloWorld& h = g.h();
    auto frame = [&g] { g.t.frame(); };
    engine::Director& d = g.t.t.director();
    // Taken once for the whole deal. Each check gets all five, and Check passes over those not
    // open at the time.
    const std::vector<const engine::Node*> panels = {h.optionsPanel, h.scorePanel, h.statsPanel,
                                                     h.totalWinsPanel, h.historyPanel};
    ASSERT_TRUE(g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    g.t.frame();
    add(Check(d, "the up-card offer", panels, frame));
    g.t.tap(h.stockSprite);  // answered on the prompt line
    g.t.frame();
    add(Check(d, "an answer", panels, frame));
    g.t.tap(h.optionsButton);
    add(Check(d, "options", panels, frame));
    g.t.tap(h.moreButton);
    add(Check(d, "options, page 2", panels, frame));
    g.t.tap(h.backButton);
    g.t.frame();
    g.t.tap(h.passButton);
    // Waits for the button as well as the state, because the button is tapped further down.
    ASSERT_TRUE(
        g.until([&] { return h.gameState == table_state::kLayingOff && Shown(h.continueButton); },
                "knock"));
    ASSERT_TRUE(g.still());
    add(Check(d, "laying off", panels, frame));
    g.tapCard("2C");
    ASSERT_TRUE(g.still());
    g.t.tap(h.continueButton);
    ASSERT_TRUE(
        g.until([&] { return h.gameState == table_state::kDealScored && Shown(h.continueButton); },
                "score"));
    g.t.frame();
    add(Check(d, "the deal result", panels, frame));
    // The Master's review of the deal, over the same panel, and back.
    if (Shown(h.reviewButton)) {
        // The same button opens the review and leaves it again. The second tap is needed to be
        // back at the result, from where Continue goes on.
        g.t.tap(h.reviewButton);
        g.t.frame();
        add(Check(d, "the review", panels, frame));
        g.t.tap(h.reviewButton);
        g.t.frame();
    } else {
        // Not fatal, so the rest of the match is still checked when the button is not there.
        ADD_FAILURE() << "no Review button at the deal's result";
    }
    // Written straight into the state instead of playing more deals: with this total the next
    // Continue brings up the match statistics, which is waited for below.
    h.cpu.totalPoints = 120;
    g.t.tap(h.continueButton);
    ASSERT_TRUE(g.until([&] { return Shown(h.statsPanel); }, "the match statistics"));
    g.t.frame();
    add(Check(d, "the match over", panels, frame));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST_F(Fit, TheTableWithElevenCardsInEveryLanguage) {
    Guided g(false);
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(g.until([&] { return h.turn == table_side::kHuman; }, "its pass"));
    g.t.frame();
    // The last card of the pile is the one on offer. The pile must not be empty here, which the
    // wait for the player's turn on the up-card sees to.
    g.t.tap(h.discardPile.back());  // takes the up-card
    // Ten cards and the one taken. The second condition waits for the card to finish its move, so
    // the check sees the table at rest.
    ASSERT_TRUE(g.until([&] { return h.player.playerHand.size() == 11 && !h.CheckAnimations(); },
                        "the up-card taken"));
    const auto problems = Check(g.t.t.director(), "eleven cards", {h.optionsPanel, h.scorePanel},
                                [&g] { g.t.frame(); });
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The deal of the day, played to its result by the same player as the
// simulator's, then shared: its note, its buttons and the answer to Share.
TEST_F(Fit, TheDealOfTheDayInEveryLanguage) {
    table_testing::Table t;
    // Set before the scene is created, so that the table can read it from its start.
    t.t.engine().store().setIntegerForKey("percentSliderGameSpeed", 10);
    t.table = HelloWorld::createDayScene(20261231);
    ASSERT_TRUE(t.table);
    t.t.director().replaceScene(t.table.get());
    // A reference into the scene that t.table holds; t.table must not be given another one while
    // `h` is in use.
    HelloWorld& h = *t.table;
    const std::vector<const engine::Node*> panels = {h.resultPanel, h.statsPanel};
    auto frame = [&t] { t.frame(); };
    std::vector<std::string> problems;
    ASSERT_TRUE(t.runUntil([&] { return h.gameState == table_state::kUpCardOffer; }));
    {
        table_testing::HumanDriver human(t);
        // At most 64 * 60 * 30 = 115,200 frames, half an hour at 64 a second. The limit keeps a
        // deal that gets stuck from running for ever; the assertion after the loop then reports
        // it.
        for (int i = 0; i < 64 * 60 * 30 &&
                        !(h.gameState == table_state::kDealScored && Shown(h.continueButton));
             ++i) {
            // The driver makes its move first and the frame then carries it out, so each turn of
            // the loop sees the table after the last move.
            human.act();
            t.frame();
        }
    }
    ASSERT_TRUE(Shown(h.continueButton)) << "the day's deal did not reach its result";
    t.frame();
    auto more = Check(t.t.director(), "the day's result", panels, frame);
    problems.insert(problems.end(), more.begin(), more.end());
    ASSERT_TRUE(Shown(h.shareButton));
    t.tap(h.shareButton);
    t.frame();
    // Checked one frame after the tap, so that the answer to Share is on the screen with the other
    // texts.
    more = Check(t.t.director(), "the day's result shared", panels, frame);
    problems.insert(problems.end(), more.begin(), more.end());
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// Binary mode keeps the line ends as they are in the file, so texts compare byte for byte. A file
// that cannot be opened gives an empty string and no error, which callers have to tell apart
// themselves.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Fit, TheRulesAreWrittenAndReadInEveryLanguage) {
    testing_support::TestEngine t;
    const std::string assets = VELANTRA_TEST_ASSET_DIR;
    for (const std::string& language : engine::Languages()) {
        // English has no code in its file name, so it is compared with rules.txt after the loop.
        if (language == "en") continue;
        SCOPED_TRACE(language);
        std::string tag = language;
        // The page's lang attribute takes a hyphen, while the file names keep the underscore:
        // rules.pt_BR.html must say lang="pt-BR".
        std::replace(tag.begin(), tag.end(), '_', '-');
        const std::string page = FileText(assets + "/rules." + language + ".html");
        EXPECT_NE(page.find("<html lang=\"" + tag + "\">"), std::string::npos);
        EXPECT_NE(page.find("<section id=\"scoring\">"), std::string::npos);
        engine::SetLanguage(language);
        const std::string text = RulesScreen::ReadRulesText();
        // Needed before the comparison: if neither side could be read, two empty strings would be
        // equal.
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text, FileText(assets + "/rules." + language + ".txt"));
    }
    engine::SetLanguage("en");
    EXPECT_EQ(RulesScreen::ReadRulesText(), FileText(assets + "/rules.txt"));
}

// The big texts in the middle of the table and the computer's bubbles stay on
// their panel and their bubble (they show for a moment over a table that
// moves: what lies under them is the layout's, not the language's).
TEST_F(Fit, TheBigTextsAndTheComputersBubblesInEveryLanguage) {
    Guided g(false);
    HelloWorld& h = g.h();
    ASSERT_TRUE(g.deal(table_testing::kKnockHuman, table_testing::kKnockCpu, "9D", {"12H"}));
    ASSERT_TRUE(g.still());
    ASSERT_TRUE(h.statusLabel && h.statusPanel && h.message.label && h.message.bubble);
    std::vector<std::string> problems;
    // Measures one text against the node under it, after a frame that lets it appear. A text that
    // is not shown is a problem too, since its rectangle would say nothing.
    auto onIt = [&](const engine::Label* l, const engine::Node* under, const std::string& what) {
        g.t.frame();
        const Text t{l, WorldRect(*l, l->getTextRect())};
        const engine::Rect box = WorldRect(
            *under, {0, 0, under->getContentSize().width, under->getContentSize().height});
        if (!VisibleOnScreen(l) || l->getString().empty())
            problems.push_back(what + ": not shown");
        else if (!Inside(t.rect, box) || !Inside(t.rect, kScreen))
            problems.push_back(what + ": " + Describe(t) + " leaves its panel");
    };
    for (const std::string& language : AllLanguages()) {
        engine::SetLanguage(language);
        for (const char* big :
             {"Shuffling", "Playing", "DRAW GAME", "Lay off", "GIN!", "BIG GIN!"}) {
            // The text is translated at the call, so the language must already be set; these texts
            // are passed in as finished words.
            h.InitTextMsg(engine::tr(big));
            onIt(h.statusLabel, h.statusPanel, std::string(big) + " [" + language + "]");
            // Gives the text time to run its course before the next one is put in its place.
            g.t.run(1.5f);
        }
        for (const auto& [context, said] :
             {std::pair<const char*, const char*>{nullptr, "Cpu pass"},
              {"bubble", "Knock"},
              {"bubble", "Gin"},
              {"bubble", "Big Gin"}}) {
            // A null context asks for the plain text, the others for the entry under "bubble",
            // which may be worded apart from the same word elsewhere.
            h.message.Start(context ? engine::trc(context, said) : engine::tr(said),
                            h.MessagePoint());
            onIt(h.message.label, h.message.bubble, std::string(said) + " [" + language + "]");
            g.t.run(2);
        }
    }
    engine::SetLanguage("en");
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// The code points of a UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& s) {
    // Expects valid UTF-8. For ç, \xC3\xA7: the lead byte means n = 2, the mask 0x7F >> 2 = 0x1F
    // leaves 3, and (3 << 6) | 0x27 = 0xE7.
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        // The bound on s.size() keeps a sequence cut off at the end from reading past the string.
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp =
                (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// The quoted strings of a catalogue's lines, escapes undone.
std::vector<std::string> Quoted(const std::string& path) {
    // Takes msgid, msgstr and continuation lines alike, each as its own piece. The pieces are not
    // joined, which is enough for looking at letters. A file that cannot be opened gives an empty
    // list.
    std::ifstream in(path);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // From the first quote to the last one on the line, so escaped quotes in between stay part
        // of the text.
        const std::size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        std::string text;
        for (std::size_t i = open + 1; i < close; ++i) {
            // After a backslash n and t become control characters; a quote or another backslash
            // stands for itself.
            if (line[i] == '\\' && i + 1 < close) {
                ++i;
                text += line[i] == 'n' ? '\n' : line[i] == 't' ? '\t' : line[i];
            } else {
                text += line[i];
            }
        }
        out.push_back(text);
    }
    return out;
}

TEST(Glyphs, EveryLetterOfEveryCatalogueIsInTheFont) {
    raster::Font font;
    std::string error;
    ASSERT_TRUE(font.load(std::string(VELANTRA_TEST_ASSET_DIR) + "/fonts/arial.ttf", &error))
        << error;
    std::vector<std::string> texts;
    // The template brings the English texts; LINGUAS adds one catalogue per line, without blank
    // lines and comments.
    std::vector<std::string> files = {"velantra.pot"};
    std::ifstream linguas(std::string(VELANTRA_PO_DIR) + "/LINGUAS");
    for (std::string l; std::getline(linguas, l);)
        if (!l.empty() && l[0] != '#') files.push_back(l + ".po");
    // An unreadable LINGUAS would leave the template alone and the test would pass on English;
    // this asks for at least five catalogues besides it.
    ASSERT_GT(files.size(), 5u);
    for (const std::string& f : files) {
        const auto quoted = Quoted(std::string(VELANTRA_PO_DIR) + "/" + f);
        EXPECT_FALSE(quoted.empty()) << f;
        texts.insert(texts.end(), quoted.begin(), quoted.end());
    }
    // The languages' own names and the made-up language's letters.
    for (const std::string& code : AllLanguages())
        texts.push_back(engine::LanguageName(code));
    // The whole alphabet in both cases, so every letter the made-up language puts in place of a
    // plain one is looked up.
    engine::SetLanguage(engine::kPseudoLanguage);
    texts.push_back(engine::tr("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz"));
    // This test has no fixture to put the language back.
    engine::SetLanguage("en");
    // A set, so a letter missing in many texts is listed once. Below 0x20 are the line breaks and
    // tabs from the escapes, which need no glyph.
    std::set<char32_t> missing;
    for (const std::string& text : texts)
        for (char32_t cp : CodePoints(text))
            if (cp >= 0x20 && !font.hasGlyph(cp)) missing.insert(cp);
    std::string list;
    for (char32_t cp : missing)
        list += "U+" + std::to_string(static_cast<unsigned long>(cp)) + " ";
    EXPECT_TRUE(missing.empty()) << "no glyph in the font for (decimal) " << list;
    // The check is real: a letter the font lacks is found.
    EXPECT_FALSE(font.hasGlyph(0x4E2D));  // 中
    // The counterpart: hasGlyph must also say yes, for a letter beyond ASCII.
    EXPECT_TRUE(font.hasGlyph(0x00E7));   // ç
}

}  // namespace
