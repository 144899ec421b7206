// Scene-graph geometry, drawing order and ownership.
#include <gtest/gtest.h>

#include <random>

#include "engine/node.h"
#include "engine/runtime.h"
#include "engine/view.h"

using namespace engine;

namespace {

TEST(Node, BoundingBoxIsInTheParentsCoordinatesWithAnchorAndScale) {
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    n->setScale(0.5f);
    // The scaled size is 50 by 25 and the anchor puts its middle at the position, so the corner is
    // at 200 - 25 = 175 and 300 - 12.5 = 287.5.
    const Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 175);
    EXPECT_FLOAT_EQ(box.minY(), 287.5f);
    EXPECT_FLOAT_EQ(box.size.width, 50);
    EXPECT_FLOAT_EQ(box.size.height, 25);
}

TEST(Node, WorldTransformComposesParentsAndConvertsBack) {
    auto parent = Node::create();
    parent->setPosition(100, 0);
    parent->setScale(2);
    auto child = Node::create();
    child->setPosition(10, 10);
    parent->addChild(child.get());
    // The child's position comes first, (1, 1) + (10, 10) = (11, 11), then the parent's scale and
    // position, (22, 22) + (100, 0) = (122, 22).
    const Vec2 world = child->convertToWorldSpace({1, 1});
    EXPECT_EQ(world, Vec2(122, 22));
    EXPECT_EQ(child->convertToNodeSpace(world), Vec2(1, 1));
}

TEST(Node, ChildrenDrawByOrderAndEqualOrdersInTheOrderAdded) {
    auto parent = Node::create();
    std::vector<RefPtr<Node>> kids;
    for (int z : {5, 1, 5, 0, 1}) {
        kids.push_back(Node::create());
        parent->addChild(kids.back().get(), z);
    }
    const auto& drawn = parent->childrenInDrawOrder();
    const std::vector<Node*> expected = {kids[3].get(), kids[1].get(), kids[4].get(), kids[0].get(),
                                         kids[2].get()};
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i].get(), expected[i]) << i;
    // The draw order has been read once by now, so this also checks that a later change of order
    // is noticed.
    kids[0]->setLocalZOrder(-1);
    EXPECT_EQ(parent->childrenInDrawOrder().front().get(), kids[0].get());
}

// Numbers a tree as the renderer visits it: children of negative order
// before their parent, the rest after.
void numberInDrawOrder(Node* node, std::vector<Node*>& order) {
    const auto& children = node->childrenInDrawOrder();
    // One index serves both loops. The children are sorted by order, so the first loop stops at
    // the first that is not negative and the second goes on from there.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), order);
    order.push_back(node);
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i].get(), order);
}

// What the touch dispatch reads from two nodes' ancestors is the order a walk
// of the whole tree gives, for every pair of a tree of mixed orders (negative,
// zero, equal, reordered after being added) four levels deep.
TEST(Node, DrawsBeforeAgreesWithAWalkOfTheWholeTree) {
    // The fixed seed builds the same tree on every run, so a failing pair can be found again.
    std::mt19937 random(3);
    auto root = Node::create();
    std::vector<RefPtr<Node>> nodes{root};
    for (int i = 0; i < 60; ++i) {
        Node* parent = nodes[random() % nodes.size()].get();
        for (int up = 0; up < 3 && parent->getParent() && parent->getParent()->getParent(); ++up)
            if (random() % 2 == 0) parent = parent->getParent();  // no deeper than four levels
        auto n = Node::create();
        // Orders from -2 to 2. The cast comes before the subtraction because the random value is
        // unsigned, and 0 - 2 would wrap round instead of going negative.
        parent->addChild(n.get(), static_cast<int>(random() % 5) - 2);
        nodes.push_back(n);
    }
    for (int i = 0; i < 10; ++i)
        nodes[1 + random() % (nodes.size() - 1)]->setLocalZOrder(static_cast<int>(random() % 5) -
                                                                 2);
    std::vector<Node*> order;
    numberInDrawOrder(root.get(), order);
    ASSERT_EQ(order.size(), nodes.size());
    // All pairs in both directions, including a node with itself: there i < j is false, so a node
    // must not count as drawn before itself.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = 0; j < order.size(); ++j)
            ASSERT_EQ(Node::drawsBefore(order[i], order[j]), i < j) << i << " and " << j;
}

TEST(Node, ParentKeepsChildrenAliveAndDestroyingItLeavesNoRegistration) {
    RefPtr<Node> child = Node::create();
    {
        auto parent = Node::create();
        parent->addChild(child.get());
        EXPECT_EQ(child->referenceCount(), 2);
        child->scheduleUpdate();
        auto listener = TouchListener::create();
        // The listener is still registered when the parent dies at the end of this block, so the
        // parent's destruction has to clear that registration.
        eventDispatcher().addTouchListener(listener.get(), parent.get());
    }
    EXPECT_EQ(child->getParent(), nullptr);
    // The child is still scheduled for updates here, yet only the test's reference is counted: the
    // scheduler holds none of its own.
    EXPECT_EQ(child->referenceCount(), 1);
    child.reset();  // the sanitizer build would catch a stale pointer in the scheduler
    scheduler().update(0.1f);
}

TEST(View, TheWholeDesignAreaIsCentredAndTheVisibleAreaReachesTheFramesEdges) {
    View v;
    v.setDesignResolutionSize(1136, 640, ResolutionPolicy::ShowAll);
    v.setFrameSize({1136, 1136});  // a square window: more of the plane above and below
    // The scale is the smaller of 1136 / 1136 and 1136 / 640, so 1. The 640 units of height leave
    // 496 pixels, 248 above and 248 below. The design's y = 0 therefore lies at 248 + 640 = 888,
    // as frame y grows downwards.
    const Affine t = v.designToFrame();
    EXPECT_EQ(t.apply({0, 0}), Vec2(0, 888));
    EXPECT_EQ(t.apply({1136, 640}), Vec2(1136, 248));
    EXPECT_EQ(v.frameToDesign({568, 568}), Vec2(568, 320));
    EXPECT_EQ(v.getVisibleSize(), Size(1136, 1136));
    EXPECT_EQ(v.getVisibleOrigin(), Vec2(0, -248));
    // The frame's corners are the visible area's.
    EXPECT_EQ(v.frameToDesign({0, 1136}), Vec2(0, -248));
    struct Case {
        Size frame;
        Size visible;
        Vec2 origin;
    };
    // The smaller scale decides, and the other side shows more of the plane. For 1024 by 768 the
    // width decides: the visible height is 768 * 1136 / 1024 = 852, and the origin is (640 - 852)
    // / 2 = -106.
    const Case cases[] = {
        {{1136, 640}, {1136, 640}, {0, 0}},   // 16:9: the design area, nothing more
        {{2272, 1280}, {1136, 640}, {0, 0}},  // at twice the size
        {{2532, 1170}, {2532 / (1170 / 640.0f), 640}, {(1136 - 2532 / (1170 / 640.0f)) / 2, 0}},
        {{1024, 768}, {1136, 768 / (1024 / 1136.0f)}, {0, (640 - 768 / (1024 / 1136.0f)) / 2}},
    };
    for (const Case& c : cases) {
        v.setFrameSize(c.frame);
        EXPECT_FLOAT_EQ(v.getVisibleSize().width, c.visible.width) << c.frame.width;
        EXPECT_FLOAT_EQ(v.getVisibleSize().height, c.visible.height) << c.frame.width;
        EXPECT_FLOAT_EQ(v.getVisibleOrigin().x, c.origin.x) << c.frame.width;
        EXPECT_FLOAT_EQ(v.getVisibleOrigin().y, c.origin.y) << c.frame.width;
        // The frame's upper right corner has y = 0, but in the design it is the visible area's
        // highest point, hence the origin plus the whole visible size.
        const Vec2 corner = v.frameToDesign({c.frame.width, 0});
        EXPECT_NEAR(corner.x, c.origin.x + c.visible.width, 0.01f);
        EXPECT_NEAR(corner.y, c.origin.y + c.visible.height, 0.01f);
    }
}

}  // namespace
