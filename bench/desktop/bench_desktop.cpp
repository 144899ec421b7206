// bench_desktop: the desktop program in a private X server. It measures the
// time from launch to the first drawn frame of the main menu (the whole
// process of `velantra --exit-after-first-frame`, which ends right after that
// frame; median of 10), the peak memory (VmHWM) while a seeded deal is played
// by clicks, and the processor time an idle main menu takes over ten seconds,
// and the table while it waits for the player.
// Without Xvfb it prints "skipped: no Xvfb" and succeeds.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/desktop/desktop_harness.h"

namespace {

bool endedWell(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Launch to the first frame, `runs` times after one run not counted.
bool launch(const desktop::EnvChanges& env, int runs) {
    std::vector<double> ms;
    for (int i = 0; i <= runs; ++i) {
        desktop::Process p;
        std::string error;
        int status = 0;
        const double start = desktop::now();
        if (!p.start({VELANTRA_PROGRAM, "--exit-after-first-frame"}, env, "", error) ||
            !p.wait(30, status) || !endedWell(status)) {
            std::printf("launch to first frame: failed (%s)\n",
                        error.empty() ? "the program did not end well" : error.c_str());
            return false;
        }
        if (i > 0) ms.push_back((desktop::now() - start) * 1000);
    }
    std::sort(ms.begin(), ms.end());
    const double median =
        ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    std::printf(
        "launch to first frame (whole process, %d runs): median %.0f ms, min %.0f, max %.0f "
        "(target at most 300)\n",
        runs, median, ms.front(), ms.back());
    return true;
}

// Processor time of the main menu standing still for ten seconds.
bool idleMenu(const desktop::EnvChanges& env) {
    desktop::Process game;
    desktop::Window w;
    std::string error;
    // Without xdotool to see the window come, two seconds are past the launch.
    const bool haveXdotool = desktop::onPath("xdotool");
    if (!game.start({VELANTRA_PROGRAM}, env, "", error) ||
        (haveXdotool && !desktop::findWindow(env, "Velantra", 15, w, error))) {
        std::printf("idle main menu: failed (%s)\n", error.c_str());
        return false;
    }
    desktop::sleepFor(haveXdotool ? 1.0 : 2.0);
    const double cpu0 = desktop::cpuSeconds(game.pid()), t0 = desktop::now();
    desktop::sleepFor(10.0);
    const double cpu1 = desktop::cpuSeconds(game.pid()), t1 = desktop::now();
    if (cpu0 < 0 || cpu1 < 0) {
        std::printf("idle main menu: failed (no /proc figures)\n");
        return false;
    }
    std::printf(
        "idle main menu over %.1f s: %.1f %% of one core (user + system, %.2f s; target at most "
        "5 %%)\n",
        t1 - t0, 100 * (cpu1 - cpu0) / (t1 - t0), cpu1 - cpu0);
    return true;
}

// Processor time of the table while it waits for the player, over ten
// seconds from three seconds after the wait began: the game's and the X
// server's (which shows the frames the game sends it). Two waits of the seeded
// deal: the up-card offer, and the human's turn to draw with the piles framed.
bool idleTable(const desktop::EnvChanges& env, const desktop::Xvfb& x, const std::string& work) {
    std::string said, error;
    std::vector<desktop::Step> plan;
    if (!desktop::run({VELANTRA_PLAN_PROGRAM, "--seed", desktop::kSeed, "--speed", "10", work}, {},
                      said, error, 60) ||
        !desktop::readPlan(work + "/plan.txt", plan, error)) {
        std::printf("idle table: failed (%s)\n", error.c_str());
        return false;
    }
    desktop::Process game;
    desktop::Window w;
    if (!game.start({VELANTRA_PROGRAM, "--seed", desktop::kSeed}, env, "", error) ||
        !desktop::findWindow(env, "Velantra", 15, w, error)) {
        std::printf("idle table: failed (%s)\n", error.c_str());
        return false;
    }
    desktop::sleepFor(1.0);
    auto noShots = [](const std::string&, std::string&) { return true; };
    // Each wait is the plan played up to the tap named, its own wait included.
    const std::pair<const char*, const char*> waits[] = {{"Back", "the up-card offer"},
                                                         {"throw 12C", "the human's turn to draw"}};
    std::size_t done = 0;
    for (const auto& [lastTap, what] : waits) {
        std::size_t end = done;
        while (end < plan.size() && plan[end].name != lastTap)
            ++end;
        if (end == plan.size()) {
            std::printf("idle table: failed (the plan has no tap '%s')\n", lastTap);
            return false;
        }
        const std::vector<desktop::Step> part(plan.begin() + static_cast<long>(done),
                                              plan.begin() + static_cast<long>(end) + 1);
        done = end + 1;
        if (!desktop::playPlan(part, env, w, game, noShots, error)) {
            std::printf("idle table: failed (%s)\n", error.c_str());
            return false;
        }
        desktop::sleepFor(3.0);
        const double cpu0 = desktop::cpuSeconds(game.pid()), x0 = desktop::cpuSeconds(x.pid());
        const double t0 = desktop::now();
        desktop::sleepFor(10.0);
        const double cpu1 = desktop::cpuSeconds(game.pid()), x1 = desktop::cpuSeconds(x.pid());
        const double t1 = desktop::now();
        if (cpu0 < 0 || cpu1 < 0 || x0 < 0 || x1 < 0) {
            std::printf("idle table: failed (no /proc figures)\n");
            return false;
        }
        std::printf(
            "idle table at %s over %.1f s: %.1f %% of one core (user + system, %.2f s; target at "
            "most 5 %%), the X server %.1f %%\n",
            what, t1 - t0, 100 * (cpu1 - cpu0) / (t1 - t0), cpu1 - cpu0,
            100 * (x1 - x0) / (t1 - t0));
    }
    return true;
}

// Peak memory of a seeded deal played by clicks, read on the main menu
// after it, before Escape.
bool playDeal(const desktop::EnvChanges& env, const std::string& work) {
    std::string said, error;
    std::vector<desktop::Step> plan;
    if (!desktop::run({VELANTRA_PLAN_PROGRAM, "--seed", desktop::kSeed, "--speed", "10", work}, {},
                      said, error, 60) ||
        !desktop::readPlan(work + "/plan.txt", plan, error)) {
        std::printf("peak memory playing a deal: failed (%s)\n", error.c_str());
        return false;
    }
    plan.pop_back();  // the Escape: the figures are read first
    desktop::Process game;
    desktop::Window w;
    if (!game.start({VELANTRA_PROGRAM, "--seed", desktop::kSeed}, env, "", error) ||
        !desktop::findWindow(env, "Velantra", 15, w, error)) {
        std::printf("peak memory playing a deal: failed (%s)\n", error.c_str());
        return false;
    }
    desktop::sleepFor(1.0);
    const long atMenu = desktop::statusKb(game.pid(), "VmHWM");
    auto noShots = [](const std::string&, std::string&) { return true; };
    const double start = desktop::now();
    if (!desktop::playPlan(plan, env, w, game, noShots, error)) {
        std::printf("peak memory playing a deal: failed (%s)\n", error.c_str());
        return false;
    }
    const double seconds = desktop::now() - start;
    const long peak = desktop::statusKb(game.pid(), "VmHWM");
    const long rss = desktop::statusKb(game.pid(), "VmRSS");
    std::printf(
        "peak memory playing a deal (VmHWM): %.1f MB (%.1f MB on the first menu, %.1f MB resident "
        "after the deal; %.0f s of play; target at most 150)\n",
        static_cast<double>(peak) / 1024, static_cast<double>(atMenu) / 1024,
        static_cast<double>(rss) / 1024, seconds);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 10;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            runs = std::atoi(argv[++i]);
            continue;
        }
        std::fprintf(stderr, "usage: bench_desktop [--runs N]\n");
        return 2;
    }
    desktop::Xvfb x;
    std::string why;
    if (!x.start(1280, 800, why)) {
        std::printf("skipped: no Xvfb (%s)\n", why.c_str());
        return 0;
    }
    const std::string dataHome = desktop::makeTempFolder("bench-desktop");
    if (dataHome.empty()) return 1;
    const desktop::RemovedAtEnd removeDataHome{dataHome};
    // Game speed 10, as in the plan; and a first start for every run.
    ::mkdir((dataHome + "/velantra").c_str(), 0700);
    desktop::writeFile(dataHome + "/velantra/settings",
                       "velantra-store 1\ni percentSliderGameSpeed 10\n");
    const desktop::EnvChanges env = desktop::displayEnv(x, dataHome);
    std::printf("bench_desktop: the velantra program under Xvfb (%s)\n", x.display().c_str());

    bool ok = launch(env, runs);
    ok = idleMenu(env) && ok;
    const std::string planFolder = dataHome + "/plan";
    ::mkdir(planFolder.c_str(), 0700);
    if (desktop::onPath("xdotool")) {
        ok = playDeal(env, planFolder) && ok;
        ok = idleTable(env, x, planFolder) && ok;
    } else {
        std::printf("peak memory playing a deal and idle table: skipped: no xdotool\n");
    }
    return ok ? 0 : 1;
}
