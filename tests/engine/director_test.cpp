// The frame step, touch and key dispatch, scene replacement.
#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "tests/support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Drives a headless engine by hand and compares what comes out with literal values: a log of touch
// callbacks, the summed update time, the running scene, the count of drawn frames. A recorder node
// writes its touches into a log owned by the test and either claims or declines them. Input enters
// directly through the director or is queued in the backend, where the next step picks it up. A
// scene has to be running before touches, keys or updates can arrive, so each test calls
// runWithScene before it sends anything.
class Recorder : public Node {
  public:
    // The callbacks hold the log by reference and the tag by value, so the log must live as long
    // as touches can still be sent, while the tag may be a temporary.
    static RefPtr<Recorder> create(std::vector<std::string>& log, std::string tag, bool claim) {
        RefPtr<Recorder> r(new Recorder);
        r->setContentSize({100, 100});
        auto l = TouchListener::create();
        // The returned value decides who owns the touch: a listener that returns false sees no
        // move or end of it.
        l->onTouchBegan = [&log, tag, claim](Touch*) {
            log.push_back(tag + " began");
            return claim;
        };
        l->onTouchMoved = [&log, tag](Touch*) { log.push_back(tag + " moved"); };
        l->onTouchEnded = [&log, tag](Touch* t) {
            log.push_back(tag + " ended " + std::to_string(static_cast<int>(t->getLocation().x)));
        };
        l->onTouchCancelled = [&log, tag](Touch*) { log.push_back(tag + " cancelled"); };
        eventDispatcher().addTouchListener(l.get(), r.get());
        return r;
    }
    void update(float dt) override { updated += dt; }
    float updated = 0;
};

TEST(Dispatch, TopmostListenerIsAskedFirstAndTheClaimerGetsTheRest) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    std::vector<std::string> log;
    auto scene = Scene::create();
    auto below = Recorder::create(log, "below", true);
    auto above = Recorder::create(log, "above", false);  // asked first, declines
    // Order 2 draws over order 1, so "above" is the topmost. With the orders swapped, "below"
    // would claim at once and "above" would never be asked.
    scene->addChild(below.get(), 1);
    scene->addChild(above.get(), 2);
    t.director().runWithScene(scene.get());
    t.director().touchBegan({10, 10});
    t.director().touchMoved({20, 10});
    t.director().touchEnded({30, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"above began", "below began", "below moved",
                                             "below ended 30"}));
}

TEST(Dispatch, HiddenNodesAndNodesOutsideTheRunningSceneGetNoTouches) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    std::vector<std::string> log;
    auto scene = Scene::create();
    auto hiddenParent = Node::create();
    // Only the parent is hidden and the recorder itself stays visible, so the test fails if
    // dispatch looks at the listener's own node alone.
    hiddenParent->setVisible(false);
    auto inHidden = Recorder::create(log, "hidden", true);
    hiddenParent->addChild(inHidden.get());
    scene->addChild(hiddenParent.get());
    // This one has a registered listener but no parent, which shows that registration alone brings
    // no touches.
    auto outside = Recorder::create(log, "outside", true);
    t.director().runWithScene(scene.get());
    t.director().touchBegan({10, 10});
    t.director().touchEnded({10, 10});
    EXPECT_TRUE(log.empty());
}

TEST(Dispatch, BackendEventsArriveInDesignCoordinatesDuringTheStep) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    std::vector<std::string> log;
    auto scene = Scene::create();
    auto r = Recorder::create(log, "r", true);
    scene->addChild(r.get());
    t.director().runWithScene(scene.get());
    // Frame pixels have y downwards: pixel (40, 630) is design (40, 10).
    t.backend().pushEvent({InputKind::TouchBegan, {40, 630}, 0});
    t.backend().pushEvent({InputKind::TouchCancelled, {40, 630}, 0});
    // A single step delivers both queued events, in the order they were pushed.
    t.director().step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"r began", "r cancelled"}));
}

TEST(Dispatch, KeyReleaseReachesListenersOfTheRunningScene) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    auto scene = Scene::create();
    // Starts at a value that differs from the key sent, so a callback that never runs is noticed.
    int released = -1;
    auto keys = KeyListener::create();
    keys->onKeyReleased = [&](int key) { released = key; };
    eventDispatcher().addKeyListener(keys.get(), scene.get());
    t.director().runWithScene(scene.get());
    t.director().keyReleased(27);
    EXPECT_EQ(released, 27);
}

TEST(Director, StepRunsActionsThenUpdatesAndStopsWhileTheLoopIsStopped) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    std::vector<std::string> log;
    auto scene = Scene::create();
    auto r = Recorder::create(log, "r", true);
    r->scheduleUpdate();
    scene->addChild(r.get());
    t.director().runWithScene(scene.get());
    t.director().step(0.25f);
    t.backend().pushEvent({InputKind::Hidden, {}, 0});
    t.director().step(0.25f);  // the hidden event stops the loop before anything runs
    t.director().step(0.25f);
    // Events have to be read even while the loop is stopped, or nothing could start it again. The
    // step that reads this one also runs its updates.
    t.backend().pushEvent({InputKind::Shown, {}, 0});
    t.director().step(0.25f);
    // Four steps of 0.25 were made, and only the first and the last count: 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(r->updated, 0.5f);
}

TEST(Director, FlipTransitionReplacesTheSceneAfterItsDurationAndReleasesTheOld) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    RefPtr<Scene> first = Scene::create();
    auto second = Scene::create();
    t.director().runWithScene(first.get());
    t.director().replaceScene(second.get(), 1.0f);
    t.run(0.25f);
    EXPECT_EQ(t.director().getRunningScene(), first.get());
    // The old scene narrows during the first half of the flip, 0.5 s here. At 0.25 s it is
    // halfway, so its scale is about 0.5.
    EXPECT_NEAR(first->getScaleX(), 0.5f, 0.02f);
    t.run(0.5f);
    // At 0.75 s the midpoint has passed: the new scene is already the running one, although the
    // flip goes on until 1 s.
    EXPECT_EQ(t.director().getRunningScene(), second.get());
    EXPECT_EQ(first->referenceCount(), 1);  // only this test holds it now
    t.run(0.5f);
    EXPECT_FALSE(t.director().isInTransition());
    EXPECT_FLOAT_EQ(second->getScaleX(), 1);
}

}  // namespace

namespace {

TEST(Director, AStillSceneIsNotDrawnAgainUntilSomethingChanges) {
    engine::HeadlessBackend::Options o;
    o.memoryStore = true;
    o.echoLog = false;
    o.drawFrames = true;
    auto b = std::make_unique<engine::HeadlessBackend>(o);
    // Ownership moves into the engine below, so this plain pointer is kept for the counters and is
    // valid only while the engine lives.
    engine::HeadlessBackend* backend = b.get();
    engine::Engine eng(std::move(b), "");
    auto scene = Scene::create();
    auto node = Node::create();
    scene->addChild(node.get());
    eng.director().runWithScene(scene.get());
    for (int i = 0; i < 10; ++i)
        eng.director().step(0.016f);
    EXPECT_EQ(backend->framesDrawn(), 1);
    node->setPosition(5, 5);  // a change: one more frame
    for (int i = 0; i < 10; ++i)
        eng.director().step(0.016f);
    EXPECT_EQ(backend->framesDrawn(), 2);
    node->setPosition(5, 5);  // the same value is no change
    eng.director().step(0.016f);
    EXPECT_EQ(backend->framesDrawn(), 2);
    node->runAction(MoveTo::create(0.1f, {50, 50}));
    for (int i = 0; i < 10; ++i)
        eng.director().step(0.016f);
    // Six steps of 0.016 reach 0.096 s and the seventh passes 0.1 s, so seven of the ten steps
    // change the position.
    EXPECT_EQ(backend->framesDrawn(), 2 + 7);  // drawn while it moves, then still again
    backend->pushEvent({InputKind::Exposed, {}, 0});
    eng.director().step(0.016f);
    // Nothing in the scene changed, yet an exposed window needs its picture again: 9 + 1 = 10.
    EXPECT_EQ(backend->framesDrawn(), 10);
}

}  // namespace
