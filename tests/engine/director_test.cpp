// The frame step, touch and key dispatch, scene replacement.
#include <gtest/gtest.h>

#include <functional>

#include "engine/action.h"
#include "engine/frame_loop.h"
#include "engine/label.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "tests/support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// A node that writes the touches it gets to a log shared by the test, and adds up the time of its
// updates. The callbacks hold the log by reference, so the log must outlive the node; the tag and
// the claim are copied.
class Recorder : public Node {
  public:
    static RefPtr<Recorder> create(std::vector<std::string>& log, std::string tag, bool claim) {
        RefPtr<Recorder> r(new Recorder);
        r->setContentSize({100, 100});
        auto l = TouchListener::create();
        // The answer is the fixed claim, whatever the touch's position, so these tests are about
        // order, visibility and scene, not about hitting a node's area.
        l->onTouchBegan = [&log, tag, claim](Touch*) {
            log.push_back(tag + " began");
            return claim;
        };
        l->onTouchMoved = [&log, tag](Touch*) { log.push_back(tag + " moved"); };
        l->onTouchEnded = [&log, tag](Touch* t) {
            log.push_back(tag + " ended " + std::to_string(static_cast<int>(t->getLocation().x)));
        };
        l->onTouchCancelled = [&log, tag](Touch*) { log.push_back(tag + " cancelled"); };
        // Registering the listener for the node ties it to that node's place in the scene and its
        // visibility. The local reference ends on return, so the dispatcher's registration has to
        // keep the listener alive.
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
    scene->addChild(below.get(), 1);
    scene->addChild(above.get(), 2);
    t.director().runWithScene(scene.get());
    // These calls go straight to the director in design coordinates, without the backend's queue
    // or a step. The node of order 2 is asked first and declines, so the move and the end go only
    // to the one below.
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
    // Only the parent is hidden; the recorder's own flag is untouched. The dispatch therefore has
    // to look at the ancestors too.
    hiddenParent->setVisible(false);
    auto inHidden = Recorder::create(log, "hidden", true);
    hiddenParent->addChild(inHidden.get());
    scene->addChild(hiddenParent.get());
    // Its listener is registered like the other, but the node is never added to the scene, so
    // registration alone must not bring it touches.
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
    // One step delivers both queued events, in the order they were pushed.
    t.director().step(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"r began", "r cancelled"}));
}

TEST(Dispatch, KeyReleaseReachesListenersOfTheRunningScene) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    auto scene = Scene::create();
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
    // The shown event starts the loop again within the step that reads it, so that step counts in
    // full. The sum is 0.25 + 0 + 0 + 0.25 = 0.5, and the time spent hidden is not made up.
    t.backend().pushEvent({InputKind::Shown, {}, 0});
    t.director().step(0.25f);
    EXPECT_FLOAT_EQ(r->updated, 0.5f);
}

TEST(Director, FlipTransitionReplacesTheSceneAfterItsDurationAndReleasesTheOld) {
    TestEngine t(VELANTRA_TEST_ASSET_DIR, true);
    RefPtr<Scene> first = Scene::create();
    auto second = Scene::create();
    t.director().runWithScene(first.get());
    t.director().replaceScene(second.get(), 1.0f);
    // The old scene narrows from full width to nothing over the first half of the transition. A
    // quarter of a second is half of that half, so its x scale is about 0.5.
    t.run(0.25f);
    EXPECT_EQ(t.director().getRunningScene(), first.get());
    EXPECT_NEAR(first->getScaleX(), 0.5f, 0.02f);
    // At 0.75 s the halfway point is past: the new scene is the running one, though the transition
    // has not ended. The old scene must be released already, not only at the end.
    t.run(0.5f);
    EXPECT_EQ(t.director().getRunningScene(), second.get());
    EXPECT_EQ(first->referenceCount(), 1);  // only this test holds it now
    t.run(0.5f);
    EXPECT_FALSE(t.director().isInTransition());
    EXPECT_FLOAT_EQ(second->getScaleX(), 1);
}

}  // namespace

namespace {

// A scene that draws: a picture and a word, on a backend that draws every
// step as a window does.
class Drawn {
  public:
    Drawn() {
        HeadlessBackend::Options o;
        o.echoLog = false;
        o.drawFrames = true;
        auto b = std::make_unique<HeadlessBackend>(o);
        // Taken before the pointer is moved into the engine, which owns the backend from then on.
        // It is valid only as long as eng lives.
        backend = b.get();
        eng = std::make_unique<Engine>(std::move(b), VELANTRA_TEST_ASSET_DIR);
        scene = Scene::create();
        sprite = Sprite::create("Selected.png");
        label = Label::createWithTTF("waiting", "fonts/arial.ttf", 20);
        // A constructor cannot use the ASSERT macros, so a failed load only ends the setup early.
        // Each test must check sprite and label before it uses them.
        if (!sprite || !label) return;
        sprite->setPosition(300, 300);
        label->setPosition(600, 300);
        scene->addChild(sprite.get());
        scene->addChild(label.get());
        auto l = TouchListener::create();
        // Moving the picture makes a touch change what is drawn. The callback holds this, so the
        // object must stay where it was built.
        l->onTouchBegan = [this](Touch* t) {
            sprite->setPosition(t->getLocation());
            return true;
        };
        eventDispatcher().addTouchListener(l.get(), scene.get());
        eng->director().runWithScene(scene.get());
    }
    Director& director() { return eng->director(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            director().step(1.0f / 64);
    }

    HeadlessBackend* backend = nullptr;
    // Members are destroyed in reverse order, so the label, sprite and scene below are let go
    // before the engine. Keep it declared above them.
    std::unique_ptr<Engine> eng;
    RefPtr<Scene> scene;
    RefPtr<Sprite> sprite;
    RefPtr<Label> label;
};

TEST(Director, AWaitingSceneDrawsNoFrameAndRestsOnceItsPulseHasSettled) {
    Drawn d;
    ASSERT_TRUE(d.sprite && d.label);
    d.sprite->runAction(Sequence::create(
        {TintTo::create(0.25f, 120, 232, 254), TintTo::create(0.25f, 255, 255, 255)}));
    d.steps(32);  // the half second of the pulse: every step shows another colour
    EXPECT_EQ(d.backend->framesDrawn(), 32);
    EXPECT_FALSE(d.director().isResting());
    // Rest begins with exactly the kStepsBeforeRest-th step in a row that draws nothing: one step
    // short of that the loop is still awake.
    d.steps(Director::kStepsBeforeRest - 1);
    EXPECT_FALSE(d.director().isResting());
    d.steps(1);
    EXPECT_TRUE(d.director().isResting());
    d.steps(200);
    EXPECT_EQ(d.backend->framesDrawn(), 32);
    EXPECT_TRUE(d.director().isResting());
}

// From a resting scene, each change of what the screen shows draws a frame and
// wakes the loop; a change undone within the step draws nothing.
TEST(Director, AnyChangeOfThePictureDrawsAgainAndNothingElseDoes) {
    struct Case {
        const char* name;
        std::function<void(Drawn&)> change;
        bool draws;
    };
    const Case cases[] = {
        {"moved", [](Drawn& d) { d.sprite->setPosition(310, 300); }, true},
        {"hidden", [](Drawn& d) { d.label->setVisible(false); }, true},
        {"recoloured",
         [](Drawn& d) {
             d.sprite->setColor({120, 232, 254});
         },
         true},
        {"faded", [](Drawn& d) { d.sprite->setOpacity(128); }, true},
        {"label text", [](Drawn& d) { d.label->setString("your turn"); }, true},
        {"action started",
         [](Drawn& d) {
             // The first step already shows: 1/64 s of a 0.1 s move over 100 units shifts the
             // picture by about 15.6.
             d.sprite->runAction(MoveTo::create(0.1f, {400, 300}));
         },
         true},
        {"a touch",
         [](Drawn& d) {
             d.backend->pushEvent({InputKind::TouchBegan, {100, 100}, 0});
         },
         true},
        {"window exposed",
         [](Drawn& d) {
             // Nothing in the scene changes here, yet a frame is due, because the window needs its
             // picture again.
             d.backend->pushEvent({InputKind::Exposed, {}, 0});
         },
         true},
        {"the same position", [](Drawn& d) { d.sprite->setPosition(300, 300); }, false},
        {"hidden and shown again",
         [](Drawn& d) {
             // What counts is the state when the step compares pictures, not the calls made before
             // it. A flag set by every setter would draw here and fail.
             d.sprite->setVisible(false);
             d.sprite->setVisible(true);
         },
         false},
        {"recoloured and back",
         [](Drawn& d) {
             d.sprite->setColor({1, 2, 3});
             d.sprite->setColor({255, 255, 255});
         },
         false},
        {"a node that draws nothing moved",
         [](Drawn& d) {
             d.scene->setContentSize({5, 5});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that the frame count starts at zero and no earlier change
        // is carried over.
        Drawn d;
        ASSERT_TRUE(d.sprite && d.label);
        // The first step draws the scene and the next kStepsBeforeRest find nothing new. That
        // leaves one frame drawn and the loop just at rest.
        d.steps(Director::kStepsBeforeRest + 1);
        ASSERT_EQ(d.backend->framesDrawn(), 1);
        ASSERT_TRUE(d.director().isResting());
        c.change(d);
        d.steps(1);
        EXPECT_EQ(d.backend->framesDrawn(), c.draws ? 2 : 1);
        EXPECT_EQ(d.director().isResting(), !c.draws);
    }
}

// The frame loop of a window, on the headless clock: while the scene rests it
// steps a tenth of a second apart with the time that passed, so an update's
// timer keeps true time; input wakes it at once.
TEST(Director, ARestingLoopStepsSeldomWithTheRealTimeAndWakesForInput) {
    Drawn d;
    ASSERT_TRUE(d.sprite && d.label);
    struct Clock : Node {
        std::vector<float> steps;
        std::function<void()> at;
        void update(float dt) override {
            steps.push_back(dt);
            if (at) at();
        }
    };
    RefPtr<Clock> clock(new Clock);
    clock->scheduleUpdate();
    d.scene->addChild(clock.get());
    HeadlessBackend& b = *d.backend;
    bool touched = false;
    clock->at = [&] {
        // The flag limits this to one touch, as the time stays past two seconds for the rest of
        // the run. The event is pushed from within an update, so a later step reads it.
        if (b.seconds() >= 2 && !touched) {
            touched = true;  // a touch arrives while the loop waits
            b.pushEvent({InputKind::TouchBegan, {100, 100}, 0});
        }
        // The loop below returns only because of this call. A resting step can pass the three
        // seconds by up to a tenth, hence the tolerance of 0.11 on the total.
        if (b.seconds() >= 3) d.director().end();
    };
    runFrameLoop(*d.eng);
    float total = 0;
    for (float dt : clock->steps)
        total += dt;
    EXPECT_NEAR(total, 3, 0.11);
    // A few quiet steps at the frame rate, then ten a second; after the touch
    // a few more at the frame rate and ten a second again.
    EXPECT_LT(clock->steps.size(), 2u * (Director::kStepsBeforeRest + 1) + 31);
    // Three seconds at ten steps each give about thirty, the least a loop that rested throughout
    // would take. The upper bound adds the two quick bursts, one at the start and one after the
    // touch.
    EXPECT_GT(clock->steps.size(), 29u);
    // Step 0 draws the first picture and steps 1 to kStepsBeforeRest are the quiet ones, so the
    // next is the first to come after a long wait.
    EXPECT_FLOAT_EQ(clock->steps[Director::kStepsBeforeRest + 1], Director::kRestInterval);
    EXPECT_EQ(d.sprite->getPosition(), Vec2(100, 540));  // frame y grows downwards
    // One frame for the first picture and one for the touch that moved the sprite; the clock's own
    // updates draw nothing.
    EXPECT_EQ(b.framesDrawn(), 2);
}

}  // namespace
