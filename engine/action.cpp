/*
 * Runs timed changes and calls on a node: moves, tints, waits and function calls, alone, in a
 * chain or in a loop. start binds an action to its node and clears its progress; advance then
 * receives the frame's seconds and returns the part it did not use. Sequence and RepeatForever
 * pass that remainder on to whatever runs next, so a step ending in mid-frame loses no time. A
 * clone copies the settings, not the progress.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>

#include "engine/block_pool.h"
#include "engine/node.h"

namespace engine {

void* Action::operator new(std::size_t size) {
    return block_pool::take(size);
}

void Action::operator delete(void* p, std::size_t size) {
    block_pool::give(p, size);
}

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

float IntervalAction::advance(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // With a duration of 0.5 and 0.4 already elapsed, a dt of 0.2 calls update(1) and returns 0.1.
    // A zero duration also ends here, before the division below.
    if (elapsed_ >= duration_) {
        update(1);
        done_ = true;
        return elapsed_ - duration_;
    }
    update(elapsed_ / duration_);
    return 0;
}

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    // Read at the start, not at creation, so a move later in a Sequence begins where the earlier
    // steps left the node.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // The last update sets end_ itself, free of rounding error.
    target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

RefPtr<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

RefPtr<DelayTime> DelayTime::create(float duration) {
    return RefPtr<DelayTime>(new DelayTime(duration));
}

RefPtr<Action> DelayTime::clone() const {
    return create(duration_);
}

RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return RefPtr<TintTo>(new TintTo(duration, Color3B{r, g, b}));
}

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
}

RefPtr<Action> TintTo::clone() const {
    return create(duration_, to_.r, to_.g, to_.b);
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return RefPtr<CallFunc>(new CallFunc(std::move(fn)));
}

float CallFunc::advance(float dt) {
    if (done_) return dt;
    // Set before the call, so that a start made from inside the function is not undone when it
    // returns.
    done_ = true;
    if (fn_) fn_();
    return dt;
}

RefPtr<Action> CallFunc::clone() const {
    return create(fn_);
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> steps) {
    RefPtr<Sequence> s(new Sequence());
    // Counted before the vector is moved from; the count also decides which of the two stores
    // holds the steps.
    s->count_ = steps.size();
    if (s->count_ <= kShortSteps)
        std::move(steps.begin(), steps.end(), s->short_.begin());
    else
        s->long_ = std::move(steps);
    return s;
}

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> steps) {
    RefPtr<Sequence> s(new Sequence());
    s->count_ = steps.size();
    if (s->count_ <= kShortSteps)
        std::copy(steps.begin(), steps.end(), s->short_.begin());
    else
        s->long_.assign(steps.begin(), steps.end());
    return s;
}

void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    if (count_ > 0) step(0)->start(target);
}

void Sequence::stop() {
    Action::stop();
    if (current_ < count_) step(current_)->stop();
}

float Sequence::advance(float dt) {
    if (done_) return dt;
    float left = dt;
    while (current_ < count_) {
        // The steps live as long as the sequence (none is ever taken out of
        // it), and the node that runs it holds it while it steps: a call that
        // stops this sequence leaves the step there.
        Action* now = step(current_).get();
        // Two steps of 0.5 s given a dt of 0.6: the first returns 0.1, and the second starts and
        // receives that 0.1 in the same frame.
        left = now->advance(left);
        if (done_) return left;  // stopped from inside a call
        if (!now->isDone()) return 0;
        if (++current_ < count_) step(current_)->start(target_);
    }
    done_ = true;
    return left;
}

RefPtr<Action> Sequence::clone() const {
    RefPtr<Sequence> copy(new Sequence());
    copy->count_ = count_;
    if (count_ > kShortSteps) copy->long_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i)
        (count_ <= kShortSteps ? copy->short_[i] : copy->long_[i]) = step(i)->clone();
    return copy;
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> inner) {
    return RefPtr<RepeatForever>(new RepeatForever(std::move(inner)));
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

void RepeatForever::stop() {
    Action::stop();
    inner_->stop();
}

float RepeatForever::advance(float dt) {
    if (done_) return dt;
    float left = dt;
    // A round that takes no time would spin forever; give it one pass a frame.
    for (int rounds = 0; rounds < 1000; ++rounds) {
        // An inner action of 0.5 s given a dt of 1.2 runs two full rounds, leaving 0.7 and then
        // 0.2, and stands 0.2 into the third.
        left = inner_->advance(left);
        if (done_) return left;  // stopped from inside a call
        if (!inner_->isDone()) return 0;
        // Restarted even when no time is left, so the next frame finds the inner action ready
        // instead of done.
        inner_->start(target_);
        if (left <= 0) return 0;
    }
    return 0;
}

RefPtr<Action> RepeatForever::clone() const {
    return create(inner_->clone());
}

}  // namespace engine
