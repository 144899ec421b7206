// velantra-web-plan: plays a seeded game headless the way the browser test then
// plays it in the page: the main menu, Play (the table's start screen), New
// Game, the options panel with the sound switched off, one deal through to its
// score and on to the next deal; then a reload of the page (a new program on
// the same store), Play, Resume and the options again. Two sections follow,
// each on a fresh page: the rules read from the menu, dragged, paged down and
// left by Back; and a deal whose up-card is taken while the page's storage is
// full, then a discard once it has room again, and the page reloaded and
// resumed. It writes the plan of taps (design points) with the wait after each
// into OUT/plan.txt, the lines the store must hold after the first visit (and
// after the discard), and the frames the page must show at the still moments
// into OUT/headless-NAME.png.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_delegate.h"
#include "app/main_menu.h"
#include "app/rules_screen.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "table/hello_world.h"
#include "tests/support/tap_plan.h"

namespace {

using tap_plan::Tap;

constexpr float kFrame = 1.0f / 64;
// What a wait adds to the table time it covers: the page needs a frame or two
// to take the tap and to show the last frame.
constexpr double kMargin = 0.5;

// A node's centre on the screen, wherever its parents put it.
std::optional<Tap> worldCentre(const engine::Node* node, const std::string& what) {
    if (!node || !node->isVisibleOnScreen()) return std::nullopt;
    const engine::Size s = node->getContentSize();
    return Tap{node->convertToWorldSpace({s.width / 2, s.height / 2}), what};
}

class Planner {
  public:
    Planner(std::FILE* plan, std::string out, engine::Size frame)
        : plan_(plan), out_(std::move(out)), frame_(frame) {}

    // A program on a fresh page (a canvas of the phone's size), with the store the page keeps.
    void start(const std::string& storeBytes) {
        engine::HeadlessBackend::Options options;
        options.frame = frame_;
        options.echoLog = false;
        auto backend = std::make_unique<engine::HeadlessBackend>(options);
        headless_ = backend.get();
        std::string error;
        headless_->writeStore(storeBytes, error);
        engine_ = std::make_unique<engine::Engine>(std::move(backend), VELANTRA_ASSET_DIR);
        AppDelegate::initGLContextAttrs();
        app_ = std::make_unique<AppDelegate>();
        if (!app_->applicationDidFinishLaunching()) fail("the launch failed");
        director().step(kFrame);
    }
    std::string stop() {
        std::string bytes, error;
        headless_->readStore(bytes, error);
        app_.reset();
        engine_.reset();
        return bytes;
    }

    engine::Director& director() { return engine_->director(); }
    HelloWorld* table() { return dynamic_cast<HelloWorld*>(director().getRunningScene()); }

    void shot(const char* name) { save(name, "shot"); }
    // A frame the page is compared with only in a part: the piles pulse on the human's draw,
    // and the page's pulse is not at the headless frame's phase.
    void frame(const char* name) { save(name, "frame"); }
    void save(const char* name, const char* kind) {
        director().drawScene();
        std::string error;
        if (!headless_->saveFrame(out_ + "/headless-" + name + ".png", &error)) fail(error);
        std::fprintf(plan_, "%s %s\n", kind, name);
    }

    // A tap, then frames until `still` holds; the wait covers that table time.
    void tap(const std::optional<Tap>& t, const std::function<bool()>& still) {
        if (!t) fail("nothing to tap");
        director().touchBegan(t->point);
        director().touchEnded(t->point);
        double seconds = 0;
        for (int i = 0; i < 64 * 60 && !still(); ++i) {
            director().step(kFrame);
            afterFrame();
            seconds += kFrame;
        }
        if (!still()) {
            HelloWorld* h = table();
            fail("nothing came to rest after '" + t->what + "' (state " +
                 std::to_string(h ? h->gameState : -1) + ")");
        }
        std::fprintf(plan_, "tap %.2f %.2f %.2f %s\n", t->point.x, t->point.y, seconds + kMargin,
                     t->what.c_str());
    }

    // A drag from `from` to `to` in one move, then frames until `still` holds.
    void drag(engine::Vec2 from, engine::Vec2 to, const std::string& what,
              const std::function<bool()>& still) {
        director().touchBegan(from);
        director().touchMoved(to);
        director().touchEnded(to);
        const double seconds = settle(still, what);
        std::fprintf(plan_, "drag %.2f %.2f %.2f %.2f %.2f %s\n", from.x, from.y, to.x, to.y,
                     seconds + kMargin, what.c_str());
    }

    // A key released (`name` is the browser's name of it), then frames until `still` holds.
    void key(int code, const char* name, const std::function<bool()>& still) {
        director().keyReleased(code);
        const double seconds = settle(still, name);
        std::fprintf(plan_, "key %s %.2f\n", name, seconds + kMargin);
    }

    // From now on the page's storage refuses every write (it is full), or has room again.
    void storeFull(bool full) {
        headless_->setStoreFull(full);
        std::fprintf(plan_, "quota %s\n", full ? "full" : "clear");
    }

    double settle(const std::function<bool()>& still, const std::string& what) {
        double seconds = 0;
        for (int i = 0; i < 64 * 60 && !still(); ++i) {
            director().step(kFrame);
            afterFrame();
            seconds += kFrame;
        }
        if (!still()) fail("nothing came to rest after '" + what + "'");
        return seconds;
    }

    // Frames until `still` holds with no tap: the computer plays on by itself.
    void wait(const std::function<bool()>& still, const std::string& what) {
        double seconds = 0;
        for (int i = 0; i < 64 * 60 && !still(); ++i) {
            director().step(kFrame);
            afterFrame();
            seconds += kFrame;
        }
        if (!still()) fail("nothing came to rest while " + what);
        std::fprintf(plan_, "wait %.2f %s\n", seconds, what.c_str());
    }

    // Frames for a while: for taps whose effect shows at once.
    std::function<bool()> frames(int count) {
        auto left = std::make_shared<int>(count);
        return [left] { return (*left)-- <= 0; };
    }

    std::function<void()> afterFrame = [] {};

    [[noreturn]] void fail(const std::string& why) {
        std::fprintf(stderr, "velantra-web-plan: %s\n", why.c_str());
        std::exit(1);
    }

    void line(const std::string& text) { std::fprintf(plan_, "%s\n", text.c_str()); }

  private:
    std::FILE* plan_;
    std::string out_;
    engine::Size frame_;
    engine::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<AppDelegate> app_;
};

// The running scene's layer, if it is a `Layer`.
template <class Layer>
Layer* layer(Planner& p) {
    engine::Scene* s = p.director().getRunningScene();
    if (!s || s->getChildren().empty()) return nullptr;
    return dynamic_cast<Layer*>(s->getChildren().front().get());
}

// The menu's items in the order they were made: Play, Rules, Read Rules, Statistics,
// Deal of the Day.
void menuItems(const engine::Node* holder, std::vector<const engine::MenuItemImage*>& out) {
    for (const auto& child : holder->getChildren()) {
        if (auto* item = dynamic_cast<const engine::MenuItemImage*>(child.get())) {
            // The ones a tap finds: Install is there only while the browser offers it.
            if (item->isVisible()) out.push_back(item);
        } else
            menuItems(child.get(), out);
    }
}

// The store's lines, without its header.
std::vector<std::string> storeLines(const std::string& stored) {
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < stored.size();) {
        const std::size_t nl = stored.find('\n', pos);
        const std::string l = stored.substr(pos, nl - pos);
        if (l.rfind("velantra-store", 0) != 0 && !l.empty()) out.push_back(l);
        pos = nl == std::string::npos ? stored.size() : nl + 1;
    }
    return out;
}

bool number(const char* text, unsigned long max, unsigned long& out) {
    char* end = nullptr;
    if (!*text || *text == '-' || *text == '+') return false;
    out = std::strtoul(text, &end, 10);
    return end && !*end && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long seed = 7, speed = 10, width = 1136, height = 640;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        // The canvas of the phone the page is played on: the plan's taps and frames are its.
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            const std::string size = argv[++i];
            const std::size_t x = size.find('x');
            if (x == std::string::npos || !number(size.substr(0, x).c_str(), 8192ul, width) ||
                !number(size.substr(x + 1).c_str(), 8192ul, height) || width < 64 || height < 64) {
                std::fprintf(stderr, "velantra-web-plan: --size wants WIDTHxHEIGHT, not '%s'\n",
                             size.c_str());
                return 2;
            }
            continue;
        }
        const bool isSeed = !std::strcmp(argv[i], "--seed"),
                   isSpeed = !std::strcmp(argv[i], "--speed");
        if ((isSeed || isSpeed) && i + 1 < argc &&
            number(argv[i + 1], isSeed ? 4294967295ul : 10ul, isSeed ? seed : speed)) {
            ++i;
            continue;
        }
        if (argv[i][0] == '-' || !out.empty()) {
            std::fputs("usage: velantra-web-plan [--seed N] [--speed S] [--size WxH] OUT_FOLDER\n",
                       stderr);
            return 2;
        }
        out = argv[i];
    }
    if (out.empty()) {
        std::fputs("usage: velantra-web-plan [--seed N] [--speed S] [--size WxH] OUT_FOLDER\n",
                   stderr);
        return 2;
    }
    std::FILE* plan = std::fopen((out + "/plan.txt").c_str(), "w");
    if (!plan) {
        std::fprintf(stderr, "velantra-web-plan: cannot write '%s/plan.txt'\n", out.c_str());
        return 1;
    }
    const auto seedValue = static_cast<uint32_t>(seed);
    HelloWorld::seedSource = [seedValue] { return seedValue; };
    const std::string firstStore =
        "velantra-store 1\ni percentSliderGameSpeed " + std::to_string(speed) + "\n";
    std::fprintf(plan, "# velantra-web-plan --seed %lu --speed %lu\n", seed, speed);
    std::fprintf(plan, "seed %lu\n", seed);
    std::fprintf(plan, "store-before i percentSliderGameSpeed %lu\n", speed);

    Planner p(plan, out, {static_cast<float>(width), static_cast<float>(height)});
    p.start(firstStore);
    p.shot("menu");
    p.tap(tap_plan::itemCentre(tap_plan::firstItem(p.director().getRunningScene()), "Play"), [&] {
        HelloWorld* h = p.table();
        return h && !p.director().isInTransition() && h->newGameButton &&
               h->newGameButton->isVisible();
    });
    p.shot("start");
    {
        HelloWorld& h = *p.table();
        auto dealt = [&] {
            return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations();
        };
        p.tap(tap_plan::centreOf(h.newGameButton, "New Game"), dealt);
        p.shot("dealt");
        p.tap(tap_plan::centreOf(h.optionsButton, "options"),
              [&] { return h.gameState == table_state::kOptionsOpen; });
        p.shot("options");
        p.tap(worldCentre(h.soundCheckBox, "sound off"), p.frames(8));
        if (h.soundCheckBox->isSelected()) p.fail("the sound box did not switch off");
        p.shot("options-sound-off");
        p.tap(tap_plan::centreOf(h.backButton, "Back"), dealt);

        tap_plan::Human human(h);
        p.afterFrame = [&] { human.tick(kFrame); };
        auto scored = [&] {
            return h.gameState == table_state::kDealScored && h.scorePanel &&
                   h.scorePanel->isVisible() && !h.CheckAnimations();
        };
        int taps = 0;
        while (!scored()) {
            std::optional<Tap> t = human.next();
            if (!t) {
                p.wait([&] { return scored() || human.next().has_value(); }, "the computer plays");
                continue;
            }
            if (++taps > 200) p.fail("the deal stopped in state " + std::to_string(h.gameState));
            p.tap(t, [&] { return scored() || human.next().has_value(); });
            human.made(*t);
        }
        p.afterFrame = [] {};
        p.shot("scored");
        // The next deal stores the match so far.
        p.tap(tap_plan::centreOf(h.continueButton, "Continue"), dealt);
        p.shot("next-dealt");
    }
    const std::string stored = p.stop();
    for (const std::string& l : storeLines(stored))
        p.line("store " + l);

    p.line("reload");
    p.start(stored);
    p.tap(tap_plan::itemCentre(tap_plan::firstItem(p.director().getRunningScene()), "Play"), [&] {
        HelloWorld* h = p.table();
        return h && !p.director().isInTransition() && h->resumeButton &&
               h->resumeButton->isVisible();
    });
    {
        HelloWorld& h = *p.table();
        p.shot("resume-offered");
        auto dealt = [&] {
            return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations();
        };
        // A resumed up-card offer is on the table at once; its Pass button comes
        // with the table's next step.
        auto offered = [&] { return dealt() && h.passButton && h.passButton->isVisible(); };
        p.tap(tap_plan::centreOf(h.resumeButton, "Resume"), offered);
        p.shot("resumed");
        p.tap(tap_plan::centreOf(h.optionsButton, "options"),
              [&] { return h.gameState == table_state::kOptionsOpen; });
        p.shot("options-after-reload");
        p.tap(tap_plan::centreOf(h.backButton, "Back"), dealt);
    }
    p.stop();

    // The rules inside the game, on a fresh page.
    p.line("section rules");
    p.start(firstStore);
    {
        auto rules = [&] { return layer<RulesScreen>(p); };
        std::vector<const engine::MenuItemImage*> items;
        menuItems(p.director().getRunningScene(), items);
        if (items.size() != 5) p.fail("the menu has " + std::to_string(items.size()) + " items");
        p.tap(tap_plan::itemCentre(items[2], "Read Rules"), [&] { return rules() != nullptr; });
        p.shot("rules");
        // Design points the page's pixels hit exactly: the text moves by the whole drag.
        p.drag({568, 192}, {568, 384}, "drag the text up", p.frames(2));
        if (rules()->Offset() != 192) p.fail("the drag scrolled the rules by another length");
        p.shot("rules-dragged");
        p.key(engine::key::PageDown, "PageDown", p.frames(2));
        p.shot("rules-paged");
        p.tap(tap_plan::Tap{{100, 602}, "Back"}, [&] { return layer<MainMenu>(p) != nullptr; });
        p.shot("menu-after-rules");
    }
    p.stop();

    // The page's storage full when the up-card is taken: the player is told and what was
    // stored stays; with room again the next move stores the deal, which a reload resumes.
    p.line("section store-full");
    p.start(firstStore);
    p.tap(tap_plan::itemCentre(tap_plan::firstItem(p.director().getRunningScene()), "Play"), [&] {
        HelloWorld* h = p.table();
        return h && !p.director().isInTransition() && h->newGameButton &&
               h->newGameButton->isVisible();
    });
    {
        HelloWorld& h = *p.table();
        p.tap(tap_plan::centreOf(h.newGameButton, "New Game"),
              [&] { return h.gameState == table_state::kUpCardOffer && !h.CheckAnimations(); });
        tap_plan::Human human(h);
        p.afterFrame = [&] { human.tick(kFrame); };
        auto humanMove = [&](const char* kind) {
            std::optional<Tap> t = human.next();
            if (!t || t->what.rfind(kind, 0) != 0)
                p.fail(std::string("the human's move is not to ") + kind);
            p.tap(t, [&] { return human.next().has_value(); });
            human.made(*t);
        };
        p.storeFull(true);
        humanMove("take the up-card");
        if (!h.saveNotice || !h.saveNotice->Showing()) p.fail("no line about the full storage");
        p.shot("store-full");
        p.storeFull(false);
        humanMove("throw");
        if (h.saveNotice->Showing()) p.fail("the line stays after a write that worked");
        p.frame("store-cleared");
        p.afterFrame = [] {};
    }
    const std::string kept = p.stop();
    for (const std::string& l : storeLines(kept))
        p.line("kept " + l);
    p.line("reload");
    p.start(kept);
    p.tap(tap_plan::itemCentre(tap_plan::firstItem(p.director().getRunningScene()), "Play"), [&] {
        HelloWorld* h = p.table();
        return h && !p.director().isInTransition() && h->resumeButton &&
               h->resumeButton->isVisible();
    });
    {
        HelloWorld& h = *p.table();
        p.tap(tap_plan::centreOf(h.resumeButton, "Resume"), [&] {
            return h.gameState == table_state::kTurns && !h.CheckAnimations() &&
                   h.turn == table_side::kHuman;
        });
        p.frame("store-full-resumed");
    }
    p.stop();
    std::fclose(plan);
    return 0;
}
