#pragma once
// The scene-graph node: a position in its parent, an anchor, a scale, a colour,
// visibility, flips, a content size and a drawing order among its siblings.
//
// A node owns its children (RefPtr) and its running actions; it only refers to
// its parent. Destroying a node drops its children, its actions, its scheduled
// update and its input listeners, so nothing is left pointing at it.
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Renderer;

class Node : public Ref {
  public:
    static RefPtr<Node> create();
    ~Node() override;

    // --- hierarchy -----------------------------------------------------------
    // Children draw in ascending local order; equal orders draw in the order added.
    void addChild(Node* child, int localZOrder = 0);
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    // Inline: the table sets every card's order every frame, nearly always to
    // the order it has.
    void setLocalZOrder(int z) {
        if (z != localZOrder_) changeLocalZOrder(z);
    }
    int getLocalZOrder() const { return localZOrder_; }
    // Children in drawing order (sorts lazily, allocates nothing).
    const std::vector<RefPtr<Node>>& childrenInDrawOrder();
    // Whether `a` is drawn before `b`, two nodes of one tree: what numbering
    // the whole tree in drawing order would say, found from their ancestors
    // alone (children of negative order draw before their parent, the rest
    // after it, siblings by order and then as they were added).
    static bool drawsBefore(const Node* a, const Node* b);

    // --- geometry ------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(const Vec2& anchor) { change(anchor_, anchor); }
    void setScale(float s) {
        change(scaleX_, s);
        change(scaleY_, s);
    }
    void setScaleX(float s) { change(scaleX_, s); }
    void setScaleY(float s) { change(scaleY_, s); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setContentSize(const Size& size) { change(contentSize_, size); }
    const Size& getContentSize() const { return contentSize_; }
    // The content rectangle as it lies in the parent's coordinates.
    Rect getBoundingBox() const;
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- appearance ----------------------------------------------------------
    void setVisible(bool visible) { change(visible_, visible); }
    bool isVisible() const { return visible_; }
    // Visible and every ancestor visible.
    bool isVisibleOnScreen() const;
    void setColor(const Color3B& color) { change(color_, color); }
    const Color3B& getColor() const { return color_; }
    void setOpacity(uint8_t opacity) { change(opacity_, opacity); }
    uint8_t getOpacity() const { return opacity_; }
    void setFlippedX(bool flipped) { change(flippedX_, flipped); }
    void setFlippedY(bool flipped) { change(flippedY_, flipped); }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // --- timed actions -------------------------------------------------------
    // The node keeps the action until it is done or stopped. Returns the action.
    Action* runAction(Action* action);
    Action* runAction(const RefPtr<Action>& action) { return runAction(action.get()); }
    void stopAllActions();
    void stopAction(Action* action);
    // Inline: the table asks it of every card several times a frame, and most
    // cards run nothing.
    int getNumberOfRunningActions() const {
        int n = 0;
        for (const auto& a : actions_)
            if (a && !a->isDone()) ++n;
        return n;
    }
    bool hasRunningActions() const {
        for (const auto& a : actions_)
            if (a && !a->isDone()) return true;
        return false;
    }
    // Advances this node's actions by dt; called by the action manager, which
    // holds the node meanwhile.
    void stepActions(float dt);

    // --- per-frame update ----------------------------------------------------
    void scheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float dt);

    // --- the screen's shape ---------------------------------------------------
    // The screen's area (design points, see View) is new: the scene that holds
    // this node (or this node, a scene) came on the screen or the frame changed
    // its size. Nodes that stand at the screen's edges place themselves here;
    // a scene tells itself and its direct children.
    virtual void onScreenAreaChanged(const ScreenArea& area) { (void)area; }

    // Listed among the places to tap (touch_targets.h), or a caption of one:
    // the list forgets the node when it is destroyed.
    void markTouchTarget() { touchTarget_ = true; }

    // --- drawing -------------------------------------------------------------
    // Draws this node alone (children are visited by the renderer). `world` maps
    // this node's coordinates to design space.
    virtual void draw(Renderer& renderer, const Affine& world);

    // Counts every change that alters what a frame shows, in any node. The
    // director redraws only when it moved, so a still screen costs nothing.
    static unsigned long drawVersion() { return drawVersion_; }
    static void markChanged() { ++drawVersion_; }

  protected:
    Node();
    template <class T>
    static void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markChanged();
    }

  private:
    void changeLocalZOrder(int z);
    void sortChildren();

    // What the frame step asks of every card several times a frame comes
    // first, in the object's first cache line: its actions, place, order,
    // size and visibility.
    std::vector<RefPtr<Action>> actions_;
    Vec2 position_;
    int localZOrder_ = 0;
    bool visible_ = true;
    bool steppingActions_ = false;
    bool updateScheduled_ = false;
    bool touchTarget_ = false;
    Size contentSize_;
    Vec2 anchor_{0, 0};
    float scaleX_ = 1, scaleY_ = 1;

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    bool childrenDirty_ = false;
    unsigned orderOfArrival_ = 0;
    unsigned nextArrival_ = 0;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool flippedX_ = false, flippedY_ = false;
    static inline unsigned long drawVersion_ = 0;
};

}  // namespace engine
