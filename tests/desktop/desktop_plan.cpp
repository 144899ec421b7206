// velantra-desktop-plan: plays a seeded game headless the way the desktop
// smoke test then plays it in the real window: the main menu, Play, New Game,
// the options panel opened and closed, and one deal through to its score, then
// home and Escape. It writes the plan of taps and drags (design points) with
// the wait after each, until the table is still again, into OUT/plan.txt, and the frames
// the window must show at the still moments into OUT/headless-NAME.png.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/app_delegate.h"
#include "app/main_menu.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "table/hello_world.h"
#include "tests/support/tap_plan.h"

namespace {

using tap_plan::centreOf;
using tap_plan::firstItem;
using tap_plan::Human;
using tap_plan::itemCentre;
using tap_plan::Tap;

constexpr float kFrame = 1.0f / 64;
// What a wait adds to the table time it covers: the window's frames take real
// time to notice the click and the last frame to reach the screen.
constexpr double kMargin = 0.6;

int usage(FILE* to) {
    std::fputs(
        "usage: velantra-desktop-plan --seed N [--speed S] OUT_FOLDER\n"
        "Plays a seeded game headless (game speed S, default 10) and writes OUT_FOLDER/plan.txt\n"
        "and the still frames OUT_FOLDER/headless-{menu,dealt,options,scored}.png.\n",
        to);
    return to == stderr ? 2 : 0;
}

bool number(const char* text, unsigned long max, unsigned long& out) {
    char* end = nullptr;
    if (!*text || *text == '-' || *text == '+') return false;
    out = std::strtoul(text, &end, 10);
    return end && !*end && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    unsigned long seed = 0, speed = 10;
    bool seeded = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) return usage(stdout);
        const bool isSeed = !std::strcmp(argv[i], "--seed"),
                   isSpeed = !std::strcmp(argv[i], "--speed");
        if (isSeed || isSpeed) {
            if (i + 1 >= argc ||
                !number(argv[i + 1], isSeed ? 4294967295ul : 10ul, isSeed ? seed : speed)) {
                std::fprintf(stderr, "velantra-desktop-plan: %s wants a number from 0 to %s\n",
                             argv[i], isSeed ? "4294967295" : "10");
                return 2;
            }
            seeded = seeded || isSeed;
            ++i;
            continue;
        }
        if (argv[i][0] == '-' || !out.empty()) return usage(stderr);
        out = argv[i];
    }
    if (out.empty() || !seeded) return usage(stderr);

    engine::HeadlessBackend::Options options;
    options.memoryStore = true;  // the desktop run starts from a store holding only the speed
    options.echoLog = false;
    auto backend = std::make_unique<engine::HeadlessBackend>(options);
    engine::HeadlessBackend* headless = backend.get();
    engine::Engine eng(std::move(backend), VELANTRA_ASSET_DIR);
    eng.store().setIntegerForKey("percentSliderGameSpeed", static_cast<int>(speed));
    const auto seedValue = static_cast<uint32_t>(seed);
    HelloWorld::seedSource = [seedValue] { return seedValue; };
    AppDelegate::initGLContextAttrs();
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) return 1;
    engine::Director& director = eng.director();

    std::FILE* plan = std::fopen((out + "/plan.txt").c_str(), "w");
    if (!plan) {
        std::fprintf(stderr, "velantra-desktop-plan: cannot write '%s/plan.txt'\n", out.c_str());
        return 1;
    }
    std::fprintf(plan, "# velantra-desktop-plan --seed %lu --speed %lu\n", seed, speed);
    int failures = 0;
    auto table = [&] { return dynamic_cast<HelloWorld*>(director.getRunningScene()); };
    auto shot = [&](const char* name) {
        director.drawScene();
        std::string error;
        if (!headless->saveFrame(out + "/headless-" + name + ".png", &error)) {
            std::fprintf(stderr, "velantra-desktop-plan: %s\n", error.c_str());
            ++failures;
        }
        std::fprintf(plan, "shot %s\n", name);
    };
    std::function<void()> afterFrame = [] {};
    // A tap (or, when `dragged`, a drag of the card to where the tap's move
    // puts it), then frames until `still` holds; the wait covers that table time.
    auto tap = [&](const Tap& t, const std::function<bool()>& still, bool dragged = false) {
        director.touchBegan(t.point);
        if (dragged) {
            // As the window gets it: a move halfway, one to the end, the lift.
            director.touchMoved(t.point + (*t.dropAt - t.point) * 0.5f);
            director.touchMoved(*t.dropAt);
            director.touchEnded(*t.dropAt);
        } else {
            director.touchEnded(t.point);
        }
        double seconds = 0;
        for (int i = 0; i < 64 * 60 && !still(); ++i) {
            director.step(kFrame);
            afterFrame();
            seconds += kFrame;
        }
        if (!still()) {
            HelloWorld* h = table();
            std::fprintf(stderr,
                         "velantra-desktop-plan: nothing came to rest after '%s' (state %d, "
                         "turn %d, moving %d)\n",
                         t.what.c_str(), h ? h->gameState : -1, h ? h->turn : -1,
                         h ? h->CheckAnimations() : -1);
            std::exit(1);
        }
        if (dragged)
            std::fprintf(plan, "drag %.2f %.2f %.2f %.2f %.2f %s\n", t.point.x, t.point.y,
                         t.dropAt->x, t.dropAt->y, seconds + kMargin, t.what.c_str());
        else
            std::fprintf(plan, "tap %.2f %.2f %.2f %s\n", t.point.x, t.point.y, seconds + kMargin,
                         t.what.c_str());
    };

    director.step(kFrame);
    shot("menu");
    const engine::MenuItemImage* play = firstItem(director.getRunningScene());
    if (!play) return 1;
    tap(itemCentre(play, "Play"), [&] {
        HelloWorld* h = table();
        return h && !director.isInTransition() && h->newGameButton && h->newGameButton->isVisible();
    });
    HelloWorld& h = *table();
    auto dealt = [&] { return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations(); };
    tap(*centreOf(h.newGameButton, "New Game"), dealt);
    shot("dealt");
    tap(*centreOf(h.optionsButton, "options"),
        [&] { return h.gameState == table_state::kOptionsOpen; });
    shot("options");
    tap(*centreOf(h.backButton, "Back"), dealt);

    Human human(h);
    afterFrame = [&] { human.tick(kFrame); };
    auto scored = [&] {
        return h.gameState == table_state::kDealScored && h.scorePanel &&
               h.scorePanel->isVisible() && !h.CheckAnimations();
    };
    // Every other pair of moves on cards (a draw and a throw, mostly) are drags
    // of the cards: the mouse drags as a finger does.
    int taps = 0, cardMoves = 0, drags = 0;
    while (!scored()) {
        std::optional<Tap> t = human.next();
        if (!t || ++taps > 200) {
            std::fprintf(stderr, "velantra-desktop-plan: the deal stopped in state %d\n",
                         h.gameState);
            return 1;
        }
        const bool dragged = t->dropAt && cardMoves++ % 4 >= 2;
        drags += dragged ? 1 : 0;
        tap(
            *t, [&] { return scored() || human.next().has_value(); }, dragged);
        human.made(*t);
    }
    shot("scored");
    const engine::MenuItemImage* home = h.homeMenu ? firstItem(h.homeMenu) : nullptr;
    if (!home) return 1;
    tap(itemCentre(home, "home"), [&] { return table() == nullptr; });
    std::fprintf(plan, "key Escape\n");
    std::fclose(plan);
    std::printf("%s/plan.txt: %d taps in the deal, %d of them drags\n", out.c_str(), taps, drags);
    return failures ? 1 : 0;
}
