// velantra-screens: draws the main menu, the rules and statistics screens and
// the table's guidance (prompt line, marks, hint, the result panel and the
// deals of the match) headless into PNG files, for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/main_menu.h"
#include "app/rules_screen.h"
#include "app/statistics_screen.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/store.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "po/catalogues.h"
#include "table/hello_world.h"
#include "table/keys.h"
#include "tools/shot_arguments.h"

namespace {

// A 64th of a second is exact in binary floating point, so adding up frames brings no rounding.
// The limits below are written as 64 times a number of seconds and so count frames.
constexpr float kFrame = 1.0f / 64;

// Drives the running scene the way a person would, by touches and by time passing. It only refers
// to the engine and the backend, so it must not outlive either of them.
struct Shooter {
    engine::Engine& eng;
    engine::HeadlessBackend& headless;
    std::string out;

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng.director().step(kFrame);
    }
    // The condition is asked before each step, so one that already holds costs no frame. It is
    // asked once more after the loop, so one that comes true on the last step still counts. The
    // default limit is 7680 frames, two minutes of table time.
    bool runUntil(const std::function<bool()>& done, int limit = 64 * 120) {
        for (int i = 0; i < limit && !done(); ++i)
            step();
        return done();
    }
    // Draws the scene as it stands without letting time pass, so a change made by a direct call
    // shows even when no step came between. A frame that can't be saved ends the whole program
    // with status 1.
    void shot(const std::string& name) {
        eng.director().drawScene();
        std::string error;
        const std::string path = out + "/" + name;
        if (!headless.saveFrame(path, &error)) {
            std::fprintf(stderr, "velantra-screens: %s\n", error.c_str());
            std::exit(1);
        }
        std::printf("%s\n", path.c_str());
    }
    void tapAt(engine::Vec2 p) {
        eng.director().touchBegan(p);
        eng.director().touchEnded(p);
    }
    // A null node is ignored. Visibility isn't looked at here, so where it matters the caller asks
    // Visible() first. The touch lands in the middle of the box: left edge 100 and width 40 give x
    // = 120.
    void tap(const engine::Node* node) {
        if (!node) return;
        const engine::Rect b = node->getBoundingBox();
        tapAt({b.minX() + b.size.width / 2, b.minY() + b.size.height / 2});
    }
    // Unlike tap(), this measures x from the card's left edge by a fixed inset, not from its
    // middle; only the height is halved.
    void tapCard(const Card* c) {
        const engine::Rect b = c->getBoundingBox();
        tapAt({b.minX() + layout::kHandCardTapInset, b.minY() + b.size.height / 2});
    }
};

// Null counts as not visible, so a node can be passed here without a check of its own.
bool Visible(const engine::Node* n) {
    return n && n->isVisible();
}

// A fresh table and a new match on it, dealt with these cards first: the
// human's ten, the computer's ten, the up-card, the stock's first cards; the
// human decides first on the up-card. Runs
// until the up-card is offered; null when the table cannot be built or dealt.
engine::RefPtr<HelloWorld> DealArranged(Shooter& s, const std::vector<std::string>& top) {
    engine::RefPtr<HelloWorld> table = HelloWorld::createScene();
    if (!table) return nullptr;
    HelloWorld& h = *table;
    h.humanStarts = true;
    s.eng.director().replaceScene(table.get());
    s.step();
    s.tap(h.newGameButton);
    s.step();
    if (h.gameState != table_state::kDeal) return nullptr;
    for (std::size_t i = 0; i < top.size(); ++i) {
        long at = -1;
        for (std::size_t k = 0; k < h.deck.cards.size(); ++k)
            if (h.deck.cards[k]->name == top[i]) at = static_cast<long>(k);
        if (at < 0) return nullptr;
        h.deck.cards.swap(i, static_cast<std::size_t>(at));
    }
    if (!s.runUntil(
            [&] { return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations(); }))
        return nullptr;
    return table;
}

// Plays the human side by the hint until `stop` holds; false when it never does.
bool PlayByHint(Shooter& s, HelloWorld& h, const std::function<bool()>& stop) {
    // Counts the frames spent in the human's own lay-off state since Continue was last pressed
    // there.
    int waited = 0;
    // Each pass steps one frame at most, so this gives up after 230400 frames, an hour of table
    // time.
    for (int i = 0; i < 64 * 3600; ++i) {
        // Asked before the step, so that a call made when the goal already holds changes nothing,
        // and again after it, so that the moment is caught before any tap below moves the game on.
        if (stop()) return true;
        s.step();
        if (stop()) return true;
        // After the human's knock the computer's lay-offs keep the cards moving:
        // Continue is pressed once they have had their time, as a person would.
        if (h.gameState == table_state::kLayingOff && h.closer == table_side::kHuman) {
            // The count grows on every such frame, whether or not the button shows. The first
            // press can come on frame 193, or on the first later frame where the button is
            // visible; the reset then leaves three more seconds before another try.
            if (++waited > 64 * 3 && Visible(h.continueButton)) {
                waited = 0;
                s.tap(h.continueButton);
            }
            continue;
        }
        // From here on the table is at rest: no choice below is made while something still moves.
        if (h.CheckAnimations()) continue;
        // The computer closed, so the human may lay off. One card is tapped per pass and the
        // search then stops, because the list of indexes describes the hand as it was before the
        // tap; the next quiet frame builds a new one.
        if (h.gameState == table_state::kLayingOff && h.closer == table_side::kComputer) {
            bool laid = false;
            for (int index : h.player.GetListIndexOfDeadwoodCards()) {
                Card* c = h.player.playerHandAux[static_cast<std::size_t>(index)];
                if (h.cpu.CardCanCombineWithClosePlay(c)) {
                    s.tapCard(c);
                    laid = true;
                    break;
                }
            }
            // No deadwood card fits the closed hand any more, so Continue ends the lay-offs.
            if (!laid) s.tap(h.continueButton);
            continue;
        }
        if (h.gameState == table_state::kLayingOff || h.gameState == table_state::kDealScored ||
            h.gameState == table_state::kMatchStatistics ||
            h.gameState == table_state::kMatchesWon) {
            if (Visible(h.continueButton)) s.tap(h.continueButton);
            continue;
        }
        // Without a hint to follow, the loop just lets another frame pass.
        if (!h.HintAvailable()) continue;
        const HintAdvice advice = h.ComputeHint();
        switch (advice.action) {
            // Both kinds of taking are the same touch, on the last card of the discard pile. The
            // pile must hold a card whenever this advice is given.
            case HintAction::TakeUpcard:
            case HintAction::TakeDiscard:
                s.tap(h.discardPile.back());
                break;
            case HintAction::Pass:
                s.tap(h.passButton);
                break;
            case HintAction::DrawStock:
                s.tap(h.stockSprite);
                break;
            case HintAction::Discard:
                s.tapCard(advice.card);
                break;
            case HintAction::Close:
                // The buttons are tried from the highest close to the lowest and only the first
                // visible one is pressed, so a gin is never given away as a knock when both are
                // offered.
                for (engine::Node* b : {h.bigGinButton, h.ginButton, h.knockButton})
                    if (Visible(b)) {
                        s.tap(b);
                        break;
                    }
                break;
            default:
                break;
        }
    }
    return stop();
}

constexpr const char* kUsage =
    "usage: velantra-screens OUT_FOLDER [--seed N] [--size WIDTHxHEIGHT] [--language CODE]\n"
    "Writes menu.png, menu-install.png, rules.png, rules-scrolled.png, rules-keyboard.png,\n"
    "statistics.png, statistics-reset.png, the table's guidance frames (among them\n"
    "computer-passes.png, knock-layoffs.png and result-review.png, the Master's review of\n"
    "the deal) and the deal of the day (day-deal.png, day-result.png, day-shared.png) into\n"
    "OUT_FOLDER.\n";

}  // namespace

int main(int argc, char** argv) {
    shot_arguments::Arguments args;
    if (const int status = shot_arguments::Read(argc, argv, "velantra-screens", kUsage, args);
        status >= 0)
        return status;
    const std::string& out = args.out;
    const uint32_t seed = args.seed;

    engine::HeadlessBackend::Options options;
    options.frame = {static_cast<float>(args.width), static_cast<float>(args.height)};
    options.memoryStore = true;
    options.echoLog = false;
    auto backend = std::make_unique<engine::HeadlessBackend>(options);
    engine::HeadlessBackend* headless = backend.get();
    engine::Engine eng(std::move(backend), VELANTRA_ASSET_DIR);
    Shooter s{eng, *headless, out};
    catalogues::Register();
    if (!engine::SetLanguage(args.language)) {
        std::fprintf(stderr, "velantra-screens: no language '%s'\n", args.language.c_str());
        return 2;
    }

    // A few numbers so that the statistics screen has something to show.
    engine::Store& store = eng.store();
    store.setIntegerForKey("statMatchesWon1", 3);
    store.setIntegerForKey("statMatchesLost1", 2);
    store.setIntegerForKey("statMatchesWon3", 1);
    store.setIntegerForKey("statMatchesLost4", 4);
    store.setIntegerForKey("statMasterMatchesWon", 2);
    store.setIntegerForKey("statMasterMatchesLost", 7);
    store.setIntegerForKey("statDealsWon", 41);
    store.setIntegerForKey("statGins", 5);
    store.setIntegerForKey("statKnocks", 33);
    store.setIntegerForKey("statUndercuts", 2);
    store.setIntegerForKey("statBestScore", 402);
    store.setIntegerForKey("statScoreSum", 2100);
    store.setIntegerForKey("statScoredMatches", 10);
    store.setIntegerForKey("statHintsUsed", 17);
    store.setIntegerForKey("statReviewedDeals1", 12);
    store.setIntegerForKey("statAccuracyTenths1", 9050);
    store.setIntegerForKey("statReviewedDeals4", 9);
    store.setIntegerForKey("statAccuracyTenths4", 6210);
    store.setIntegerForKey("statReviewedDeals5", 20);
    store.setIntegerForKey("statAccuracyTenths5", 14800);
    store.setIntegerForKey("percentSliderGameSpeed", 10);
    // Noon on 31 Dec 2026, UTC, after four days of the deal of the day in a row.
    headless->setUtcSeconds(1798718400);
    store.setIntegerForKey("dayLastPlayed", 20261230);
    store.setIntegerForKey("dayStreak", 4);
    store.setIntegerForKey("dayBestStreak", 6);

    eng.director().runWithScene(MainMenu::createScene().get());
    s.step(2);
    s.shot("menu.png");
    // As in a phone's browser that offers to install the game.
    headless->setInstallOffered(true);
    s.step(2);
    s.shot("menu-install.png");
    headless->setInstallOffered(false);
    eng.director().replaceScene(RulesScreen::createScene().get());
    s.step(2);
    s.shot("rules.png");
    auto* rules =
        dynamic_cast<RulesScreen*>(eng.director().getRunningScene()->getChildren()[0].get());
    if (rules) {
        rules->ScrollBy(2400);
        s.shot("rules-scrolled.png");
        rules->ScrollBy(1500);
        s.shot("rules-tables.png");
        // The keyboard's table near the top of the paper.
        float keyboardAt = 0;
        for (const engine::Label* l : rules->lines)
            if (l->getString() == "Keyboard") keyboardAt = l->getPositionY();
        if (keyboardAt != 0) {
            rules->ScrollBy(500 - keyboardAt);
            s.shot("rules-keyboard.png");
        }
    }
    eng.director().replaceScene(StatisticsScreen::createScene().get());
    s.step(2);
    s.shot("statistics.png");
    auto* stats =
        dynamic_cast<StatisticsScreen*>(eng.director().getRunningScene()->getChildren()[0].get());
    if (stats) {
        stats->AskReset();
        s.shot("statistics-reset.png");
    }

    engine::RefPtr<HelloWorld> table = HelloWorld::createScene();
    if (!table) return 1;
    HelloWorld& h = *table;
    h.deck.SetSeedSource([seed] { return seed; });
    eng.director().replaceScene(table.get());
    s.step();
    s.tap(h.newGameButton);
    s.runUntil([&] { return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations(); });
    s.step(8);
    s.shot("offer.png");
    h.RequestHint();
    s.step();
    s.shot("offer-hint.png");
    s.tapAt({5, 5});
    s.tap(h.stockSprite);  // the stock during the offer does nothing: an answer
    s.step();
    s.shot("offer-answer.png");
    // On to the human's first draw of a turn.
    PlayByHint(s, h, [&] {
        return h.gameState == table_state::kTurns && h.turn == table_side::kHuman &&
               !h.discardPending && h.player.playerHand.size() == 10 && !h.CheckAnimations();
    });
    s.step(4);
    s.shot("draw.png");
    // The keyboard's focus beside the frames of the piles one may draw from.
    h.HandleKey(keys::kUp);
    s.step();
    s.shot("keyboard-focus-piles.png");
    h.focusIndex = -1;
    h.ShowFocus();
    s.tap(h.stockSprite);
    s.runUntil([&] { return !h.CheckAnimations(); });
    s.step(4);
    s.shot("drawn.png");
    h.RequestHint();
    s.step();
    s.shot("drawn-hint.png");
    h.SetFourColourCards(true);
    h.SetLargeCards(true);
    s.runUntil([&] { return !h.CheckAnimations(); });
    s.step(2);
    s.shot("four-colour-large.png");
    h.SetAlternativeCards(true);
    s.step(2);
    s.shot("four-colour-large-parlour.png");
    h.SetAlternativeCards(false);
    h.SetFourColourCards(false);
    h.SetLargeCards(false);
    s.runUntil([&] { return !h.CheckAnimations(); });
    h.HandleKey(keys::kRight);
    h.HandleKey(keys::kDown);
    h.HandleKey(keys::kRight);
    s.step();
    s.shot("keyboard-focus.png");
    s.tap(h.optionsButton);
    s.step();
    s.tap(h.moreButton);
    s.step();
    s.shot("options-more.png");
    // A phone's browser vibrates: the page has the Vibration row.
    s.headless.setVibrates(true);
    s.tap(h.firstPageButton);
    s.step();
    s.tap(h.moreButton);
    s.step();
    s.shot("options-more-phone.png");
    s.headless.setVibrates(false);
    s.tap(h.backButton);
    s.step();
    // Play on by the hint to a knock by the computer, its lay-offs and the result.
    const bool laidOff = PlayByHint(s, h, [&] {
        return h.gameState == table_state::kLayingOff && h.closer == table_side::kComputer &&
               !h.CheckAnimations() && Visible(h.continueButton);
    });
    if (laidOff) {
        s.step(4);
        s.shot("layoff.png");
    } else {
        std::fprintf(stderr,
                     "velantra-screens: no knock by the computer (state %d, turn %d, closer %d, "
                     "continue %d, moving %d)\n",
                     h.gameState, h.turn, h.closer, Visible(h.continueButton), h.CheckAnimations());
    }
    if (PlayByHint(s, h, [&] {
            return h.gameState == table_state::kDealScored && Visible(h.continueButton);
        })) {
        s.step(2);
        s.shot("result.png");
        // The Master's review of the deal in the result panel, and back.
        s.tap(h.reviewButton);
        s.step();
        s.shot("result-review.png");
        s.tap(h.reviewButton);
        s.step();
    }
    if (PlayByHint(s, h, [&] {
            return h.gameState == table_state::kMatchStatistics && Visible(h.continueButton);
        })) {
        s.step(2);
        s.shot("match-over.png");
    }
    // The computer passes, and says so in its bubble, clear of the prompt.
    if (engine::RefPtr<HelloWorld> p =
            DealArranged(s, {"2H", "3D", "5S", "6H", "7S", "10D", "11C", "12S", "13D", "4C", "2C",
                             "2D", "8C", "9C", "9D", "9H", "13S", "11H", "6D",  "4S",  "12D"})) {
        s.step();
        s.tap(p->passButton);
        if (s.runUntil([&] { return p->message.Active(); })) {
            s.step(8);
            s.shot("computer-passes.png");
        }
    }
    // The human knocks with eleven: the line names the card laid down, and the
    // computer's 6H and KS, laid off on the human's melds, carry its tag.
    if (engine::RefPtr<HelloWorld> k =
            DealArranged(s, {"3H", "4H", "5H",  "7C",  "7D", "7S", "10S", "11S", "12S", "2C", "6H",
                             "8C", "9D", "12C", "11C", "6D", "4S", "1C",  "3S",  "13S", "13D"})) {
        s.tap(k->discardPile.back());
        s.runUntil([&] { return !k->CheckAnimations(); });
        s.step();
        s.tap(k->knockButton);
        if (s.runUntil([&] {
                return k->gameState == table_state::kLayingOff && k->cpuLayOffsDone &&
                       !k->CheckAnimations();
            })) {
            s.step(2);
            s.shot("knock-layoffs.png");
        }
    }
    // The day's deal, by the hint to its result, and Share pressed there.
    engine::RefPtr<HelloWorld> dayTable = HelloWorld::createDayScene(20261231);
    if (!dayTable) return 1;
    HelloWorld& d = *dayTable;
    eng.director().replaceScene(dayTable.get());
    s.runUntil([&] { return d.gameState == table_state::kUpCardOffer && !d.CheckAnimations(); });
    s.step(8);
    s.shot("day-deal.png");
    if (PlayByHint(s, d, [&] {
            return d.gameState == table_state::kDealScored && Visible(d.continueButton);
        })) {
        s.step(2);
        s.shot("day-result.png");
        s.tap(d.shareButton);
        s.step(2);
        s.shot("day-shared.png");
        for (const std::string& text : headless->sharedTexts())
            std::printf("shared: %s\n", text.c_str());
    }
    return 0;
}
