/*
 * Draws the player's totals as two columns of numbers and lets them be reset after a question.
 * init makes the labels once and loads the saved numbers; ShowNumbers writes them into the shared
 * cells in a fixed order, and ShowQuestion switches between the numbers and the question with its
 * two buttons. ShowNumbers makes every filled cell visible, so a ShowQuestion call must follow it,
 * or numbers would appear behind an open question. update rewrites the cells when the language
 * changes.
 */
#include "app/statistics_screen.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "app/main_menu.h"
#include "app/paper_look.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "table/day_deal.h"
#include "table/keys.h"
#include "table/node_helpers.h"

using engine::RefPtr;
using paper_look::kFelt;
using paper_look::kFont;
using paper_look::kInk;

namespace {

// A label or button that could not be made is kept as null, so showing and hiding go through this
// check.
void show(engine::Node* n, bool on) {
    if (n) n->setVisible(on);
}

}  // namespace

// When init fails the scene is still returned, but without the layer.
RefPtr<engine::Scene> StatisticsScreen::createScene() {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    RefPtr<StatisticsScreen> layer(new StatisticsScreen());
    if (layer->init()) scene->addChild(layer.get());
    return scene;
}

StatisticsScreen::~StatisticsScreen() = default;

// Reads the content size and felt_, so init calls it only after setting both.
void StatisticsScreen::onScreenAreaChanged(const engine::ScreenArea& area) {
    if (felt_)
        engine::coverArea(*felt_, {getContentSize().width / 2, getContentSize().height / 2},
                          area.visible);
}

bool StatisticsScreen::init() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return false;
    // The screen keeps to the design area; only its felt reaches the screen's edges.
    const engine::Size visible = e->director().getView().getDesignResolutionSize();
    setContentSize(visible);
    if (RefPtr<engine::Sprite> felt = engine::Sprite::create("TapeteVelantra.jpg")) {
        felt->setPosition(visible.width / 2, visible.height / 2);
        addChild(felt.get(), 0);
        felt_ = felt.get();
        onScreenAreaChanged(e->director().getView().getScreenArea());
    }
    if (RefPtr<engine::Sprite> paper = engine::Sprite::create("PaperPanel.png")) {
        paper->setPosition(visible.width / 2, 300);
        // Centred at 300 and 500 high, the paper reaches from 50 to 550, behind the first row at
        // 520 and the Reset button at 84.
        paper->setScaleY(500 / paper->getContentSize().height);
        addChild(paper.get(), 1);
    }
    if (RefPtr<engine::Label> title = engine::Label::createWithTTF("", kFont, 30)) {
        title->setTranslated("Statistics");
        title->setTextColor({246, 236, 210, 255});
        title->enableOutline({10, 54, 34, 255}, 2);
        title->setPosition(visible.width / 2, 602);
        addChild(title.get(), 5);
    }
    // Makes a blank label whose position is its upper left corner. The plain pointer it returns
    // relies on the layer keeping the label as a child.
    auto label = [this](const char* font, int size, engine::Vec2 at) -> engine::Label* {
        RefPtr<engine::Label> l = engine::Label::createWithTTF("", font, static_cast<float>(size),
                                                               {}, engine::TextHAlignment::Left);
        if (!l) return nullptr;
        l->setAnchorPoint({0, 1});
        l->setTextColor(kInk);
        l->setPosition(at);
        addChild(l.get(), 3);
        return l.get();
    };
    // The cells are made once, all blank; ShowNumbers gives them text, place and colour, so a
    // redraw makes no new nodes.
    for (auto& c : cells)
        c = label(kFont, 24, {0, 0});
    question = label(kFont, 28, {0, 0});
    if (question) {
        // Unlike the cells, the question is placed by its middle, so its two lines stay centred.
        question->setAnchorPoint({0.5f, 0.5f});
        question->setPosition(visible.width / 2, 360);
        // TRANSLATORS: asked before the statistics are cleared; the buttons
        // under it read "Yes, reset" and "Keep them".
        question->setTranslated("Reset every statistic to zero?\nThis cannot be undone.");
        question->setTextColor(kFelt);
    }
    // The action is copied into the listener and runs on Ended alone, so a press by itself does
    // nothing. A missing picture is logged and gives null.
    auto button = [this, e](const char* file, engine::Vec2 at, auto action) -> engine::Button* {
        RefPtr<engine::Button> b = engine::Button::create(file);
        if (!b) {
            e->log(std::string("Error while loading: '") + file + "'");
            return nullptr;
        }
        b->setPosition(at);
        b->addTouchEventListener([action](engine::Ref*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) action();
        });
        addChild(b.get(), 5);
        return b.get();
    };
    if (engine::Button* back = button("Back.png", {100, 602}, [this] { GoBack(); })) {
        back->setScale(0.8f);
        table_nodes::AddCaption(back, "Back");
    }
    resetButton = button("ResetButton.png", {visible.width / 2, 84}, [this] { AskReset(); });
    yesButton = button("YesButton.png", {visible.width / 2 - 130, 250}, [this] { ConfirmReset(); });
    noButton = button("NoButton.png", {visible.width / 2 + 130, 250}, [this] { CancelReset(); });
    table_nodes::AddCaption(resetButton, "Reset");
    table_nodes::AddCaption(yesButton, "Yes, reset");
    table_nodes::AddCaption(noButton, "Keep them");

    auto keys = engine::KeyListener::create();
    keys->onKeyReleased = [this](int key) { HandleKey(key); };
    engine::eventDispatcher().addKeyListener(keys.get(), this);
    auto touches = engine::TouchListener::create();
    touches->onTouchBegan = [](engine::Touch*) { return true; };
    engine::eventDispatcher().addTouchListener(touches.get(), this);

    // Under the paper, where it covers no number.
    saveNotice = SaveNotice::AddTo(this, {visible.width / 2, 26}, 6);
    shown = PlayerStatistics::Load(e->store());
    const day_deal::Record days = day_deal::Record::Load(e->store());
    // The streak is counted for the UTC day on which the screen opened and is not counted again
    // while it stays open.
    dayStreak = days.StreakOn(day_deal::UtcDateNumber(e->utcSeconds()));
    dayBestStreak = days.BestStreak();
    ShowNumbers();
    ShowQuestion(false);
    // Records which language the cells were just written in; update compares against it.
    language_ = engine::LanguageGeneration();
    scheduleUpdate();
    return true;
}

// The cells hold finished translated strings, so a new language means writing them again. Passing
// asking_ back keeps an open question open.
void StatisticsScreen::update(float) {
    if (language_ == engine::LanguageGeneration()) return;
    language_ = engine::LanguageGeneration();
    ShowNumbers();
    ShowQuestion(asking_);
}

// Cells are handed out in order: the left table row by row, then the right column's pairs, then
// the streak. The number of rows does not depend on the values, so each cell serves the same place
// at every redraw.
void StatisticsScreen::ShowNumbers() {
    static const char* const levels[] = {N_("Very Easy"), N_("Easy"), N_("Normal"), N_("Hard"),
                                         N_("Very Hard")};
    // levels must have a name for each of the kLevels, because the loop below indexes it by level.
    const std::size_t levelCount = PlayerStatistics::kLevels;
    // The Master's review: the mean accuracy of the deals played against each.
    const auto accuracy = [this](int level) {
        // A negative average is drawn as a dash; a true 0 is still shown as a percentage.
        const int32_t a = shown.AverageAccuracy(level);
        return a < 0 ? std::string("-") : engine::FormatPercent(a);
    };
    // TRANSLATORS: the statistics table's heads: the opponent's level, the
    // matches won and lost against it, the mean accuracy of the review of
    // the deals played against it (narrow columns of about 100 px).
    std::vector<std::array<std::string, 4>> left = {
        {engine::tr("Opponent"), engine::tr("Won"), engine::tr("Lost"), engine::tr("Accuracy")}};
    for (std::size_t k = 0; k < levelCount; ++k)
        left.push_back({engine::tr(levels[k]), engine::FormatNumber(shown.matchesWon[k]),
                        engine::FormatNumber(shown.matchesLost[k]), accuracy(static_cast<int>(k))});
    // The Master's accuracy is asked for at index kLevels, one past the last ordinary level.
    left.push_back({engine::tr("Master"), engine::FormatNumber(shown.masterWon),
                    engine::FormatNumber(shown.masterLost), accuracy(PlayerStatistics::kLevels)});
    // The empty strings fill the row up to four; each still uses up a cell, which cell() then
    // hides.
    left.push_back(
        {engine::tr("All matches"), engine::FormatNumber(shown.MatchesPlayed()), "", ""});
    const std::pair<const char*, int32_t> right[] = {
        // TRANSLATORS: the statistics' right column, each beside its count
        // (about 340 px at 24 px).
        {N_("Deals won"), shown.dealsWon},
        {N_("Gins"), shown.gins},
        {N_("Big gins"), shown.bigGins},
        {N_("Knocks"), shown.knocks},
        {N_("Undercuts"), shown.undercuts},
        {N_("Best match score"), shown.bestScore},
        {N_("Average match score"), shown.AverageScore()},
        {N_("Hints used"), shown.hintsUsed},
    };
    // A streak of 4 that is also the best reads "4"; a streak of 2 with a best of 6 reads "2 (best
    // 6)".
    const std::string streak =
        dayStreak == dayBestStreak
            ? engine::FormatNumber(dayStreak)
            // TRANSLATORS: the deal of the day's streak: days played in a row now, and the most.
            : engine::Substitute(
                  engine::tr("{0} (best {1})"),
                  {engine::FormatNumber(dayStreak), engine::FormatNumber(dayBestStreak)});
    std::size_t n = 0;
    // Each cell within its column's width: a language's longer words are
    // drawn smaller, not into the next column.
    auto cell = [this, &n](const std::string& text, float x, float y, bool alignRight, bool head,
                           float width) -> engine::Label* {
        // n moves on even past a null label, so later texts keep their cells. Texts beyond the
        // last cell are not drawn.
        if (n >= cells.size()) return nullptr;
        engine::Label* l = cells[n++];
        if (!l) return nullptr;
        l->setMaxWidth(width);
        l->setString(text);
        l->setAnchorPoint({alignRight ? 1.0f : 0.0f, 1});
        l->setPosition(x, y);
        l->setTextColor(head ? kFelt : kInk);
        l->setVisible(!text.empty());
        return l;
    };
    // A name on the right stops short of its number, however long either is.
    auto fitBeside = [](engine::Label* name, const engine::Label* number) {
        if (!name) return;
        // The number counts at its drawn width, after any shrinking. One 60 pixels wide leaves its
        // name 1000 - 640 - 16 - 60 = 284.
        const float used = number && !number->getString().empty()
                               ? number->getTextRect().size.width * number->getScaleX()
                               : 0;
        name->setMaxWidth(1000 - 640 - 16 - used);
    };
    const float top = 520, step = 46;
    for (std::size_t r = 0; r < left.size(); ++r) {
        // Row 3 stands at 520 - 3 * 46 = 382; the last row, the total, drops 14 more to stand
        // apart.
        const float y = top - step * static_cast<float>(r) - (r + 1 == left.size() ? 14 : 0);
        // The total row has only its name in the heading colour, since its other cells also ask
        // for r == 0.
        const bool head = r == 0 || r + 1 == left.size();
        cell(left[r][0], 100, y, false, head, 180);
        cell(left[r][1], 360, y, true, head && r == 0, 80);
        cell(left[r][2], 450, y, true, head && r == 0, 80);
        cell(left[r][3], 590, y, true, head && r == 0, 130);
    }
    for (std::size_t r = 0; r < std::size(right); ++r) {
        const float y = top - step * static_cast<float>(r);
        // The 0 does not last: fitBeside sets the name's real limit, which needs the number's cell
        // filled first.
        engine::Label* name = cell(engine::tr(right[r].first), 640, y, false, false, 0);
        fitBeside(name, cell(engine::FormatNumber(right[r].second), 1000, y, true, false, 150));
    }
    // The days played in a row of the deal of the day, under the deals' counts.
    const float streakY = top - step * static_cast<float>(std::size(right));
    engine::Label* streakName =
        cell(engine::tr("Deal of the day streak"), 640, streakY, false, false, 0);
    fitBeside(streakName, cell(streak, 1000, streakY, true, false, 150));
    for (; n < cells.size(); ++n)
        if (cells[n]) cells[n]->setVisible(false);
}

// asking_ decides what the keys do and whether ConfirmReset acts, so the question should open and
// close only through here. When the numbers return, cells without text stay hidden.
void StatisticsScreen::ShowQuestion(bool on) {
    asking_ = on;
    show(question, on);
    show(yesButton, on);
    show(noButton, on);
    for (engine::Label* l : cells)
        show(l, !on && l && !l->getString().empty());
    show(resetButton, !on);
}

void StatisticsScreen::AskReset() {
    ShowQuestion(true);
}

// Acts only while the question is open. The zeroed numbers are saved at once, and ShowQuestion
// comes last because it also clears asking_.
void StatisticsScreen::ConfirmReset() {
    if (!asking_) return;
    shown = PlayerStatistics();
    shown.Save(engine::Engine::current()->store());
    ShowNumbers();
    ShowQuestion(false);
}

void StatisticsScreen::CancelReset() {
    ShowQuestion(false);
}

// An open question takes over the keys: the early return keeps R from asking again, and Back
// closes the question instead of leaving the screen.
void StatisticsScreen::HandleKey(int key) {
    if (asking_) {
        if (key == keys::Letter('y')) ConfirmReset();
        if (key == keys::Letter('n') || key == keys::kBack) CancelReset();
        return;
    }
    if (key == keys::Letter('r')) AskReset();
    if (key == keys::kBack) GoBack();
}

// If no menu scene can be made, the statistics stay on the screen.
void StatisticsScreen::GoBack() {
    if (RefPtr<engine::Scene> menu = MainMenu::createScene())
        engine::Engine::current()->director().replaceScene(menu.get());
}
