#include "engine/node.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/runtime.h"
#include "engine/touch_targets.h"

namespace engine {

RefPtr<Node> Node::create() {
    return RefPtr<Node>(new Node());
}

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing of ours: tell them they are orphans first.
    for (auto& child : children_)
        child->parent_ = nullptr;
    actionManager().remove(this);
    if (updateScheduled_) scheduler().remove(this);
    eventDispatcher().removeListenersFor(this);
    if (touchTarget_) touch_targets::forget(this);
}

void Node::addChild(Node* child, int localZOrder) {
    // A child already here keeps its order: the localZOrder argument is then ignored.
    if (!child || child->parent_ == this) return;
    // Leaving the old parent may drop the last reference, so this one keeps the child alive until
    // it moves into children_.
    RefPtr<Node> keep(child);
    if (child->parent_) child->removeFromParent();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextArrival_++;
    children_.push_back(std::move(keep));
    childrenDirty_ = true;
    markChanged();
}

void Node::removeChild(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            child->parent_ = nullptr;
            children_.erase(it);  // may destroy the child
            markChanged();
            return;
        }
    }
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    for (auto& child : children_)
        child->parent_ = nullptr;
    children_.clear();
    markChanged();
}

void Node::changeLocalZOrder(int z) {
    localZOrder_ = z;
    if (parent_) parent_->childrenDirty_ = true;
    markChanged();
}

void Node::sortChildren() {
    // Insertion sort: the order rarely changes much between frames, and unlike
    // std::stable_sort it never allocates. Arrival numbers make the order total.
    for (std::size_t i = 1; i < children_.size(); ++i) {
        for (std::size_t j = i; j > 0; --j) {
            const Node* a = children_[j - 1].get();
            const Node* b = children_[j].get();
            const bool after =
                a->localZOrder_ > b->localZOrder_ ||
                (a->localZOrder_ == b->localZOrder_ && a->orderOfArrival_ > b->orderOfArrival_);
            if (!after) break;
            std::swap(children_[j - 1], children_[j]);
        }
    }
    childrenDirty_ = false;
}

const std::vector<RefPtr<Node>>& Node::childrenInDrawOrder() {
    if (childrenDirty_) sortChildren();
    return children_;
}

namespace {

int depthOf(const Node* n) {
    int depth = 0;
    for (; n->getParent(); n = n->getParent())
        ++depth;
    return depth;
}

}  // namespace

bool Node::drawsBefore(const Node* a, const Node* b) {
    if (a == b) return false;
    int da = depthOf(a), db = depthOf(b);
    const Node* belowA = nullptr;  // the child of the common ancestor on a's side
    const Node* belowB = nullptr;
    // Lift the deeper node to the other's depth, remembering the last node left behind: from
    // depths 4 and 2, a climbs twice and belowA ends at depth 3. If a has then reached b, the
    // order of belowA decides: -1 puts a before b, 0 after it.
    for (; da > db; --da) {
        belowA = a;
        a = a->parent_;
    }
    for (; db > da; --db) {
        belowB = b;
        b = b->parent_;
    }
    // One is an ancestor of the other: the child on the way down says on which side it draws.
    if (a == b) return belowA ? belowA->localZOrder_ < 0 : belowB->localZOrder_ >= 0;
    while (a->parent_ != b->parent_) {
        a = a->parent_;
        b = b->parent_;
    }
    return a->localZOrder_ < b->localZOrder_ ||
           (a->localZOrder_ == b->localZOrder_ && a->orderOfArrival_ < b->orderOfArrival_);
}

void Node::setPosition(const Vec2& position) {
    change(position_, position);
}

// Puts the anchor at position_: with x 300, scale 2, anchor 0.5 and width 100 the offset is 300 -
// 2 * 0.5 * 100 = 200, so the content spans 200 to 400.
Affine Node::nodeToParentTransform() const {
    return {scaleX_, scaleY_, position_.x - scaleX_ * anchor_.x * contentSize_.width,
            position_.y - scaleY_ * anchor_.y * contentSize_.height};
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    const Affine t = nodeToParentTransform();
    const Vec2 a = t.apply({0, 0});
    const Vec2 b = t.apply({contentSize_.width, contentSize_.height});
    // A negative scale swaps the corners: offset 50, scale -1 and width 100 give 50 and -50, so x0
    // is -50 and the width stays 100.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

bool Node::isVisibleOnScreen() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    if (actions_.empty()) actionManager().add(this);
    actions_.emplace_back(action);
    action->start(this);
    return action;
}

void Node::stopAllActions() {
    for (auto& a : actions_) {
        if (!a) continue;
        a->stop();
        // During a step the entries keep their places, since stepActions walks them by index; its
        // final sweep drops those that are done.
        if (!steppingActions_) a.reset();
    }
    if (!steppingActions_) actions_.clear();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_) {
        if (a.get() != action) continue;
        a->stop();
        if (!steppingActions_) {
            actions_.erase(std::find(actions_.begin(), actions_.end(), a));
        }
        return;
    }
}

// The action manager's walk holds a reference to the node, so a call that
// removes it from the scene cannot pull it away mid-step.
void Node::stepActions(float dt) {
    steppingActions_ = true;
    // Actions started by a call during this walk are appended and wait for the next frame.
    const std::size_t count = actions_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Action* a = actions_[i].get();
        if (a && !a->isDone()) a->advance(dt);
    }
    steppingActions_ = false;
    // Most nodes run one action: it stays or goes.
    if (actions_.size() == 1) {
        if (!actions_[0] || actions_[0]->isDone()) actions_.clear();
        return;
    }
    std::erase_if(actions_, [](const RefPtr<Action>& a) { return !a || a->isDone(); });
}

void Node::scheduleUpdate() {
    if (updateScheduled_) return;
    updateScheduled_ = true;
    scheduler().add(this);
}

void Node::update(float) {}

void Node::draw(Renderer&, const Affine&) {}

}  // namespace engine
