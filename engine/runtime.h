#pragma once
// The three registries the frame step walks: nodes with running actions, nodes
// with a scheduled update, and input listeners. Each refers to nodes without
// owning them; a node takes itself out of all three when it is destroyed.
//
// While a registry walks its nodes it holds a reference to each of them, so a
// callback that removes a node from the scene cannot pull it away mid-step.
// The per-frame walks reuse their buffers and allocate nothing in steady state
// (dispatching a touch may: it happens once per touch, not per frame).
#include <functional>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

// Nodes the frame step visits, without owning them. A walk holds a reference to
// each node it visits, so a callback that removes a node from the scene cannot
// pull it away mid-step; its buffer is reused, so a walk allocates nothing in
// steady state.
class NodeRegistry {
  public:
    void add(Node* node);  // once: a node already listed stays listed once
    void remove(Node* node);
    std::size_t size() const { return targets_.size(); }

  protected:
    template <typename Visit>
    void walk(Visit visit) {
        walk_.assign(targets_.begin(), targets_.end());
        for (auto& node : walk_)
            visit(node.get());
        walk_.clear();  // may release the last reference of a node
    }
    std::vector<Node*> targets_;

  private:
    std::vector<RefPtr<Node>> walk_;
};

// Nodes with running actions; a node leaves once its last action is done.
class ActionManager : public NodeRegistry {
  public:
    void update(float dt);
    std::size_t targetCount() const { return size(); }
};

// Nodes with a scheduled per-frame update.
class Scheduler : public NodeRegistry {
  public:
    void update(float dt);
};

// One finger on the screen, in design coordinates.
struct Touch {
    Vec2 location;
    Vec2 getLocation() const { return location; }
};

// A single-touch listener: the first listener whose `onTouchBegan` answers true
// claims the touch and receives its moves, its end or its cancellation.
class TouchListener : public Ref {
  public:
    static RefPtr<TouchListener> create();
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    bool enabled = true;

  private:
    TouchListener() = default;
};

class KeyListener : public Ref {
  public:
    static RefPtr<KeyListener> create();
    std::function<void(int key)> onKeyReleased;

  private:
    KeyListener() = default;
};

// Dispatches touches to listeners in front-to-back drawing order of their nodes
// (a node drawn on top is asked first) and key releases to every key listener.
class EventDispatcher {
  public:
    void addTouchListener(TouchListener* listener, Node* node);
    void addKeyListener(KeyListener* listener, Node* node);
    void removeListenersFor(Node* node);

    // `scene` is the running scene; listeners of nodes outside it, or hidden, are skipped.
    void touchBegan(Node* scene, Vec2 point);
    void touchMoved(Vec2 point);
    void touchEnded(Vec2 point);
    void touchCancelled(Vec2 point);
    void keyReleased(Node* scene, int key);
    bool touchClaimed() const { return claimed_.get() != nullptr; }

  private:
    struct TouchEntry {
        RefPtr<TouchListener> listener;
        Node* node;
    };
    struct KeyEntry {
        RefPtr<KeyListener> listener;
        Node* node;
    };
    // A listener a touch may go to.
    struct Candidate {
        RefPtr<TouchListener> listener;
        Node* node;
    };
    void collectCandidates(Node* scene, std::vector<Candidate>& candidates);
    void offerTouch(std::vector<Candidate>& candidates);
    void finishTouch(Vec2 point, bool cancelled);

    std::vector<TouchEntry> touch_;
    // Reused from touch to touch; a touch dispatched from inside a callback
    // finds it taken and builds its own.
    std::vector<Candidate> candidates_;
    std::vector<KeyEntry> keys_;
    RefPtr<TouchListener> claimed_;
    Node* claimedNode_ = nullptr;
    Touch touchState_;
};

ActionManager& actionManager();
Scheduler& scheduler();
EventDispatcher& eventDispatcher();

}  // namespace engine
