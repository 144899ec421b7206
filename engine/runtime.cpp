#include "engine/runtime.h"

#include <algorithm>

#include "engine/node.h"

namespace engine {

// The registries live for the whole process and are never destroyed, so a node
// released during static destruction still finds them.
ActionManager& actionManager() {
    static auto* m = new ActionManager;
    return *m;
}
Scheduler& scheduler() {
    static auto* s = new Scheduler;
    return *s;
}
EventDispatcher& eventDispatcher() {
    static auto* d = new EventDispatcher;
    return *d;
}

void NodeRegistry::add(Node* node) {
    if (std::find(targets_.begin(), targets_.end(), node) == targets_.end())
        targets_.push_back(node);
}

void NodeRegistry::remove(Node* node) {
    std::erase(targets_, node);
}

void ActionManager::update(float dt) {
    walk([dt](Node* node) { node->stepActions(dt); });
    std::erase_if(targets_, [](Node* n) { return !n->hasRunningActions(); });
}

void Scheduler::update(float dt) {
    walk([dt](Node* node) {
        if (node->isUpdateScheduled()) node->update(dt);
    });
}

RefPtr<TouchListener> TouchListener::create() {
    return RefPtr<TouchListener>(new TouchListener);
}
RefPtr<KeyListener> KeyListener::create() {
    return RefPtr<KeyListener>(new KeyListener);
}

void EventDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    touch_.push_back({RefPtr<TouchListener>(listener), node});
}

void EventDispatcher::addKeyListener(KeyListener* listener, Node* node) {
    keys_.push_back({RefPtr<KeyListener>(listener), node});
}

void EventDispatcher::removeListenersFor(Node* node) {
    std::erase_if(touch_, [node](const TouchEntry& e) { return e.node == node; });
    std::erase_if(keys_, [node](const KeyEntry& e) { return e.node == node; });
    if (claimedNode_ == node) {
        claimed_.reset();
        claimedNode_ = nullptr;
    }
}

namespace {

bool inScene(const Node* node, const Node* scene) {
    while (node->getParent())
        node = node->getParent();
    return node == scene;
}

}  // namespace

void EventDispatcher::touchBegan(Node* scene, Vec2 point) {
    if (claimed_) finishTouch(point, true);  // a lost end: the old touch is over
    if (!scene) return;
    std::vector<Candidate> candidates = std::move(candidates_);
    collectCandidates(scene, candidates);
    touchState_ = {point};
    offerTouch(candidates);
    candidates.clear();  // releases the listeners; the buffer is kept for the next touch
    candidates_ = std::move(candidates);
}

// The enabled listeners of visible nodes in the running scene, the one drawn
// on top first; listeners of one node keep the order they were added in. The
// order is found from each node's ancestors: the scene is not walked.
void EventDispatcher::collectCandidates(Node* scene, std::vector<Candidate>& candidates) {
    candidates.clear();
    for (const auto& e : touch_)
        if (e.listener->enabled && inScene(e.node, scene) && e.node->isVisibleOnScreen())
            candidates.push_back({e.listener, e.node});
    // A stable insertion sort: a few dozen listeners, and no buffer to allocate.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        for (std::size_t j = i;
             j > 0 && Node::drawsBefore(candidates[j - 1].node, candidates[j].node); --j)
            std::swap(candidates[j - 1], candidates[j]);
}

// Asks each candidate in turn; the first that takes the touch holds it.
void EventDispatcher::offerTouch(std::vector<Candidate>& candidates) {
    for (auto& c : candidates) {
        // A listener removed by an earlier callback of this touch is no longer asked.
        const bool stillThere =
            std::any_of(touch_.begin(), touch_.end(),
                        [&c](const TouchEntry& e) { return e.listener == c.listener; });
        if (!stillThere || !c.listener->onTouchBegan) continue;
        if (!c.listener->onTouchBegan(&touchState_)) continue;
        // The callback may have removed its own node (and with it the listener):
        // then nobody holds the touch.
        const bool kept = std::any_of(touch_.begin(), touch_.end(), [&c](const TouchEntry& e) {
            return e.listener == c.listener;
        });
        if (kept) {
            claimed_ = c.listener;
            claimedNode_ = c.node;
        }
        return;
    }
}

void EventDispatcher::touchMoved(Vec2 point) {
    if (!claimed_) return;
    touchState_.location = point;
    RefPtr<TouchListener> l = claimed_;
    if (l->onTouchMoved) l->onTouchMoved(&touchState_);
}

void EventDispatcher::touchEnded(Vec2 point) {
    finishTouch(point, false);
}

void EventDispatcher::touchCancelled(Vec2 point) {
    finishTouch(point, true);
}

void EventDispatcher::finishTouch(Vec2 point, bool cancelled) {
    if (!claimed_) return;
    RefPtr<TouchListener> l = std::move(claimed_);
    claimedNode_ = nullptr;
    touchState_.location = point;
    auto& fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
    if (fn) fn(&touchState_);
}

void EventDispatcher::keyReleased(Node* scene, int key) {
    std::vector<RefPtr<KeyListener>> targets;
    for (const auto& e : keys_) {
        const Node* top = e.node;
        while (top->getParent())
            top = top->getParent();
        if (top == scene) targets.push_back(e.listener);
    }
    for (auto& l : targets)
        if (l->onKeyReleased) l->onKeyReleased(key);
}

}  // namespace engine
