// Timed actions advanced by an explicit clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/runtime.h"

using namespace engine;

namespace {

// Moves the shared action manager on by n * dt, with no director or window involved. The tests
// compare for equality where dt is a power of two such as 1/64, whose sums are exact in a float.
void frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        actionManager().update(dt);
}

TEST(Actions, MoveToArrivesExactlyAtItsEndAndInterpolatesOnTheWay) {
    auto node = Node::create();
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(1.0f, {100, 50}));
    frames(32, 1.0f / 64);  // half way
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_FLOAT_EQ(node->getPositionY(), 25);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    // These frames bring the time to exactly 1.0 s. The action must land on its target and leave
    // the count in that same frame, not in the one after.
    frames(32, 1.0f / 64);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST(Actions, OneLongFrameFinishesAMoveAtItsTarget) {
    auto node = Node::create();
    node->runAction(MoveTo::create(0.5f, {10, 10}));
    // This frame is six times the length of the move. Progress has to stop at the end, since
    // carrying on in proportion would put the node at (60, 60).
    actionManager().update(3.0f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST(Actions, SequenceCarriesLeftoverTimeSoItsLengthIsTheSumOfItsSteps) {
    auto node = Node::create();
    int calls = 0;
    // The move ends in the second frame, at 0.6 s, and hands 0.1 s on to the delay. If each step
    // began afresh at a frame's edge, the move would cost two frames and the delay five, so the
    // call would come in the seventh.
    node->runAction(Sequence::create({MoveTo::create(0.5f, {1, 0}), DelayTime::create(1.3f),
                                      CallFunc::create([&] { ++calls; })}));
    // Frames of 0.3 s: 1.8 s is reached in the sixth frame, not later.
    frames(5, 0.3f);
    EXPECT_EQ(calls, 0);
    frames(1, 0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// Longer than the steps a sequence keeps in itself: the same sum of its steps,
// in order, and a clone that runs the same way on its own.
TEST(Actions, ALongSequenceAndItsCloneRunEveryStepInTurn) {
    auto node = Node::create();
    std::vector<int> order;
    std::vector<RefPtr<Action>> steps;
    for (int i = 0; i < 9; ++i) {
        steps.push_back(DelayTime::create(0.25f));
        steps.push_back(CallFunc::create([&order, i] { order.push_back(i); }));
    }
    steps.push_back(MoveTo::create(0.25f, {8, 4}));
    auto sequence = Sequence::create(steps);
    // Cloned before the original has run, so it starts with no progress. Its calls write to the
    // same order vector, which is why that is cleared before the clone's turn.
    auto copy = sequence->clone();
    node->runAction(sequence);
    // 35 frames stop one short of the end of the ninth delay, so the calls 0 to 7 have run and 8
    // has not. The next frame ends that delay and makes its call at once.
    frames(9 * 4 - 1, 1.0f / 16);  // each delay is four frames
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    frames(1, 1.0f / 16);
    EXPECT_EQ(order.size(), 9u);
    frames(4, 1.0f / 16);
    EXPECT_EQ(node->getPosition(), Vec2(8, 4));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    order.clear();
    auto other = Node::create();
    other->runAction(copy);
    frames(9 * 4 + 4, 1.0f / 16);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(other->getPosition(), Vec2(8, 4));
}

// An action's memory serves the next action of its size (a sanitizer build
// frees every one, to see each action's life).
TEST(Actions, AnActionLetGoLeavesItsMemoryToTheNextOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer build keeps no action memory";
#endif
    // The temporary reference ends with this statement and takes the action with it. Only the
    // address is kept, to be compared and never followed.
    const void* first = MoveTo::create(1.0f, {1, 1}).get();
    auto again = MoveTo::create(2.0f, {2, 2});
    EXPECT_EQ(again.get(), first);
    const void* sequence = Sequence::create({DelayTime::create(1.0f)}).get();
    EXPECT_EQ(Sequence::create({again}).get(), sequence);
}

TEST(Actions, TintToReachesTheColourAndRepeatForeverNeverEnds) {
    auto node = Node::create();
    node->runAction(RepeatForever::create(Sequence::create(
        {TintTo::create(1.0f, 120, 232, 254), TintTo::create(1.0f, 255, 255, 255)})));
    frames(64, 1.0f / 64);
    EXPECT_EQ(node->getColor(), (Color3B{120, 232, 254}));
    frames(64, 1.0f / 64);
    EXPECT_EQ(node->getColor(), (Color3B{255, 255, 255}));
    // Ten more seconds are five more rounds of the two tints. The count stays at one because the
    // repeat is what the node runs; the steps inside it are not counted.
    frames(640, 1.0f / 64);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST(Actions, CloneOfATemplateRunsIndependently) {
    auto move = MoveTo::create(1.0f, {300, 305});
    auto a = Node::create();
    auto b = Node::create();
    b->setPosition(600, 305);
    // The template itself never runs. The nodes start from different points, (0, 0) and (600,
    // 305), and still reach the same target after the same second.
    a->runAction(move->clone().get());
    b->runAction(move->clone().get());
    frames(64, 1.0f / 64);
    EXPECT_EQ(a->getPosition(), Vec2(300, 305));
    EXPECT_EQ(b->getPosition(), Vec2(300, 305));
}

TEST(Actions, ACallThatStopsItsOwnNodeOrReleasesItIsSafe) {
    auto parent = Node::create();
    RefPtr<Node> child = Node::create();
    parent->addChild(child.get());
    // A plain pointer, because a counted reference captured by the call would keep the node alive
    // and the release under test would not happen.
    Node* raw = child.get();
    child.reset();  // the parent is now the only owner
    // The call runs inside the update of its own sequence. It first stops that sequence, then
    // drops the node, so the move after it must never start. From then on raw points to nothing,
    // and the checks look only at the parent and the manager.
    raw->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([raw] {
                                         raw->stopAllActions();
                                         raw->removeFromParent();  // last reference goes
                                     }),
                                     MoveTo::create(1.0f, {5, 5})}));
    frames(10, 0.05f);
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_EQ(actionManager().targetCount(), 0u);
}

TEST(Actions, StopAllActionsEndsThemAndCountsDropToZero) {
    auto node = Node::create();
    node->runAction(MoveTo::create(1.0f, {5, 5}));
    node->runAction(DelayTime::create(2.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    // Two seconds are enough for both actions to have finished, so a move that was still running
    // would show as (5, 5).
    frames(2, 1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

}  // namespace
