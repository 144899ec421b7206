#pragma once
// Timed actions: a node runs them, the frame step advances them by dt.
//
// An action is advanced with `advance(dt)`, which returns the part of dt it did
// not need (once it is done), so a sequence hands the rest of a frame on to its
// next step and a 0.5 s move followed by a 1.3 s delay ends after exactly 1.8 s
// of frame time, however the frames fall.
#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    // Actions come and go with every card move (a hand laid out again is a
    // move for each of its cards): their memory is kept for the next ones
    // (engine/block_pool.h), so a table in play allocates none for them.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    // Binds the action to the node that runs it and resets its progress.
    virtual void start(Node* target);
    // Advances by dt; returns the unused time once done (0 while running).
    virtual float advance(float dt) = 0;
    bool isDone() const { return done_; }
    // Ends the action where it stands; a stopped action is never advanced again.
    virtual void stop() { done_ = true; }
    // A fresh, unstarted copy: template actions are cloned for every node.
    virtual RefPtr<Action> clone() const = 0;
    Node* getTarget() const { return target_; }

  protected:
    Node* target_ = nullptr;  // the node owns the action, never the other way round
    bool done_ = false;
};

// An action with a duration that interpolates from 0 to 1.
class IntervalAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void start(Node* target) override;
    float advance(float dt) override;

  protected:
    explicit IntervalAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    // t runs from 0 to 1 over the duration.
    virtual void update(float t) = 0;
    float duration_;
    float elapsed_ = 0;
};

class MoveTo final : public IntervalAction {
  public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void start(Node* target) override;
    RefPtr<Action> clone() const override;

  private:
    MoveTo(float duration, const Vec2& position) : IntervalAction(duration), end_(position) {}
    void update(float t) override;
    Vec2 start_, end_;
};

class DelayTime final : public IntervalAction {
  public:
    static RefPtr<DelayTime> create(float duration);
    RefPtr<Action> clone() const override;

  private:
    explicit DelayTime(float duration) : IntervalAction(duration) {}
    void update(float) override {}
};

class TintTo final : public IntervalAction {
  public:
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void start(Node* target) override;
    RefPtr<Action> clone() const override;

  private:
    TintTo(float duration, Color3B to) : IntervalAction(duration), to_(to) {}
    void update(float t) override;
    Color3B from_, to_;
};

// Calls a function once, taking no time.
class CallFunc final : public Action {
  public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    float advance(float dt) override;
    RefPtr<Action> clone() const override;

  private:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class Sequence final : public Action {
  public:
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> steps);
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> steps);
    void start(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    RefPtr<Action> clone() const override;

  private:
    Sequence() = default;
    // The game's sequences have a few steps: those are kept in the action
    // itself, longer ones beside it.
    static constexpr std::size_t kShortSteps = 6;
    const RefPtr<Action>& step(std::size_t i) const {
        return count_ <= kShortSteps ? short_[i] : long_[i];
    }
    std::array<RefPtr<Action>, kShortSteps> short_;
    std::vector<RefPtr<Action>> long_;
    std::size_t count_ = 0;
    std::size_t current_ = 0;
};

// Restarts its inner action whenever it ends; never done.
class RepeatForever final : public Action {
  public:
    static RefPtr<RepeatForever> create(RefPtr<Action> inner);
    void start(Node* target) override;
    void stop() override;
    float advance(float dt) override;
    RefPtr<Action> clone() const override;

  private:
    explicit RepeatForever(RefPtr<Action> inner) : inner_(std::move(inner)) {}
    RefPtr<Action> inner_;
};

}  // namespace engine
