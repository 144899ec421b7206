// velantra-shots: draws the table headless at a few moments of a seeded deal
// and writes each frame to a PNG file, for a person to look at and for the
// desktop test to compare with.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/store.h"
#include "engine/translate.h"
#include "engine/ui/button.h"
#include "po/catalogues.h"
#include "table/hello_world.h"
#include "tools/shot_arguments.h"

namespace {

// Runs one table on a headless engine with fixed time steps and made-up touches, and saves a
// picture at each chosen moment. After the setup, `main` is a straight script over three lambdas:
// `runUntil` steps to a state, `tap` presses a node and `shot` draws and saves. Each picture shows
// what the taps before it left on the table, so the order of the steps is part of the result. The
// exit status is 2 for an unknown language and 1 when a table cannot be created or a frame cannot
// be saved.
constexpr float kFrame = 1.0f / 64;

constexpr const char* kUsage =
    "usage: velantra-shots OUT_FOLDER [--seed N] [--size WIDTHxHEIGHT] [--language CODE]\n"
    "Plays the start of a seeded deal headless and writes start.png, dealt.png,\n"
    "status.png, options.png, drag.png (a hand card dragged over the up-card) and\n"
    "start-resume.png (the start screen with a match in play) into OUT_FOLDER\n"
    "(which must exist).\n";

}  // namespace

int main(int argc, char** argv) {
    shot_arguments::Arguments args;
    // A status of zero or more ends the program at once; a negative one means go on.
    if (const int status = shot_arguments::Read(argc, argv, "velantra-shots", kUsage, args);
        status >= 0)
        return status;
    const std::string& out = args.out;
    const uint32_t seed = args.seed;

    engine::HeadlessBackend::Options options;
    options.frame = {static_cast<float>(args.width), static_cast<float>(args.height)};
    options.memoryStore = true;  // a fresh first start, whatever is stored on this machine
    options.echoLog = false;
    auto backend = std::make_unique<engine::HeadlessBackend>(options);
    // Taken before the move below, which leaves `backend` empty; `shot` needs this pointer for
    // `saveFrame`.
    engine::HeadlessBackend* headless = backend.get();
    engine::Engine eng(std::move(backend), VELANTRA_ASSET_DIR);
    catalogues::Register();
    if (!engine::SetLanguage(args.language)) {
        std::fprintf(stderr, "velantra-shots: no language '%s'\n", args.language.c_str());
        return 2;
    }
    engine::RefPtr<HelloWorld> table = HelloWorld::createScene();
    if (!table) return 1;
    // Gives the same number at every call, so a run can be repeated from its `--seed`.
    table->deck.SetSeedSource([seed] { return seed; });
    eng.director().runWithScene(table.get());

    // Tests `done` before each step, so a condition that already holds costs no frame. The limit
    // is 64 * 60 = 3840 frames of 1/64 s, one minute of table time.
    auto runUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 64 * 60 && !done(); ++i)
            eng.director().step(kFrame);
        return done();
    };
    // Stepping does not draw, so the scene is drawn here just before the save.
    auto shot = [&](const char* name) {
        eng.director().drawScene();
        std::string error;
        const std::string path = out + "/" + name;
        if (!headless->saveFrame(path, &error)) {
            std::fprintf(stderr, "velantra-shots: %s\n", error.c_str());
            std::exit(1);
        }
        std::printf("%s\n", path.c_str());
    };
    // Begins and ends the touch at the same point, the middle of the node's box: a box from x =
    // 100 with width 40 is touched at x = 120. A null node is passed over.
    auto tap = [&](engine::Node* node) {
        if (!node) return;
        const engine::Rect b = node->getBoundingBox();
        const engine::Vec2 p(b.minX() + b.size.width / 2, b.minY() + b.size.height / 2);
        eng.director().touchBegan(p);
        eng.director().touchEnded(p);
    };

    eng.director().step(kFrame);
    shot("start.png");
    tap(table->newGameButton);
    runUntil(
        [&] { return table->gameState == table_state::kDeal && table->statusLabel->isVisible(); });
    // Twenty frames more are 20/64 s, about a third of a second after the label appears.
    for (int i = 0; i < 20; ++i)
        eng.director().step(kFrame);
    shot("status.png");
    runUntil(
        [&] { return table->gameState == table_state::kUpCardOffer && !table->CheckAnimations(); });
    shot("dealt.png");
    tap(table->optionsButton);
    eng.director().step(kFrame);
    shot("options.png");
    tap(table->backButton);
    eng.director().step(kFrame);
    // The fourth card taken by its uncovered strip and held over the up-card.
    if (table->player.playerHand.size() > 3) {
        const engine::Rect b = table->player.playerHand[3]->getBoundingBox();
        const engine::Vec2 from(b.minX() + layout::kHandCardTapInset, b.minY() + b.size.height / 2);
        const engine::Vec2 to = table->DiscardPoint() + engine::Vec2(60, -40);
        // Nine touches along a straight line: i = 0 begins on the card, i = 4 is halfway and i = 8
        // lands exactly on `to`. A frame runs after each.
        for (int i = 0; i <= 8; ++i) {
            const engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / 8);
            if (i == 0)
                eng.director().touchBegan(at);
            else
                eng.director().touchMoved(at);
            eng.director().step(kFrame);
        }
    }
    shot("drag.png");
    // The picture is taken with the touch still down; it is then cancelled, not ended as a drop
    // would be.
    eng.director().touchCancelled({0, 0});

    // The start screen again, as the next start finds it with a match in play.
    engine::Store& store = eng.store();
    // Written before `createScene` below, so that the new table finds a score of 35 to 20 and a
    // stored deal.
    store.setIntegerForKey("totalPointsPlayer", 35);
    store.setIntegerForKey("totalPointsCpu", 20);
    store.setIntegerForKey("roundsPlayerWon", 2);
    store.setIntegerForKey("roundsCpuWon", 1);
    store.setIntegerForKey("dealStored", 1);
    engine::RefPtr<HelloWorld> again = HelloWorld::createScene();
    if (!again) return 1;
    eng.director().replaceScene(again.get());
    eng.director().step(kFrame);
    eng.director().step(kFrame);
    shot("start-resume.png");
    return 0;
}
