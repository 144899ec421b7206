// Until the game table and the desktop window exist, `velantra` runs a short
// engine demo headless: the deck is shuffled, ten cards slide into a hand and
// turn face up, and the frame is written to a PNG file that one can open.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cards/constants.h"
#include "cards/deck.h"
#include "engine/action.h"
#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

int usage(FILE* to) {
    std::fputs(
        "usage: velantra [--out FILE.png]\n"
        "Runs the engine demo: deals a hand on the table and writes the frame to FILE.png\n"
        "(default velantra-demo.png in the current folder).\n",
        to);
    return to == stderr ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "velantra-demo.png";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) return usage(stdout);
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = argv[++i];
            continue;
        }
        std::fprintf(stderr, "velantra: unknown argument '%s' (try --help)\n", argv[i]);
        return 2;
    }

    engine::HeadlessBackend::Options options;
    options.memoryStore = true;  // the demo stores nothing
    auto backend = std::make_unique<engine::HeadlessBackend>(options);
    engine::HeadlessBackend* headless = backend.get();
    engine::Engine eng(std::move(backend), VELANTRA_ASSET_DIR);

    auto scene = engine::Scene::create();
    if (auto felt = engine::Sprite::create("TapeteVelantra.jpg")) {
        felt->setPosition(568, 320);
        scene->addChild(felt.get(), 0);
    }
    Deck deck;
    if (!deck.IsComplete()) return 1;  // the deck has said which picture is missing
    auto& cache = eng.textures();
    deck.GetCardBackTexture(cache.addImage("CoverBlue.png"), cache.addImage("res/coverblue.png"));
    deck.ResetCardsPosition({200, 305});
    deck.Shuffle();
    for (Card* card : deck.cards)
        scene->addChild(card, 1);
    eng.director().runWithScene(scene.get());

    const Constants k;
    for (int i = 0; i < 10; ++i) {
        Card* card = deck.GetCard();
        card->setLocalZOrder(400 + i);
        const int x = static_cast<int>(150 + 10 + 62 + 0.65 * k.cardWidth * i);
        card->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.1f * static_cast<float>(i)),
             engine::MoveTo::create(1.0f, {static_cast<float>(x), 97}),
             engine::CallFunc::create([card] { card->StartFlipDownToUp(); })}));
    }
    for (int frame = 0; frame < 60 * 4; ++frame) {
        for (Card* card : deck.cards)
            card->Update(1.0f / 60, false);
        eng.director().step(1.0f / 60);
    }
    eng.director().drawScene();
    std::string error;
    if (!headless->saveFrame(out, &error)) {
        std::fprintf(stderr, "velantra: %s\n", error.c_str());
        return 1;
    }
    std::printf("Velantra engine demo: a dealt hand was drawn to %s\n", out.c_str());
    return 0;
}
