#include "engine/director.h"

#include <algorithm>

#include "engine/backend/backend.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/runtime.h"

namespace engine {

Director::Director(Backend& backend) : backend_(backend) {
    view_.setFrameSize(backend.frameSize());
    view_.setSafeInsets(backend.safeInsets());
    view_.setTitleSink([&backend](const std::string& title) { backend.setTitle(title); });
}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!running_) {
        running_ = scene;
        if (running_) running_->setScreenArea(view_.getScreenArea());
    }
    redraw_ = true;
}

void Director::followFrameSize() {
    const Size frame = backend_.frameSize();
    if (!(frame == view_.getFrameSize())) {
        view_.setFrameSize(frame);
        Node::markChanged();
    }
    view_.setSafeInsets(backend_.safeInsets());
    const ScreenArea area = view_.getScreenArea();
    if (running_) running_->setScreenArea(area);
    if (incoming_) incoming_->setScreenArea(area);
}

void Director::replaceScene(Scene* scene, float flipSeconds) {
    if (!scene) return;
    redraw_ = true;
    scene->setScreenArea(view_.getScreenArea());
    if (!running_ || flipSeconds <= 0) {
        running_ = scene;
        incoming_.reset();
        return;
    }
    incoming_ = scene;
    transitionTime_ = flipSeconds;
    transitionElapsed_ = 0;
    incoming_->setScaleX(0);
}

void Director::step(float dt) {
    if (ended_) return;
    // A turned phone or a resized window: the screens' edges move before the
    // input, which is read against the new frame, and before the drawing.
    followFrameSize();
    // Also while stopped: it brings the event that restarts the loop.
    const bool input = pollInput();
    if (!animating_ || ended_) return;
    if (isWaitingForPictures()) {
        // The game's time stands still until the frame can be drawn whole.
        if (awaitedArrived()) drawScene();
        return;
    }
    actionManager().update(dt);
    scheduler().update(dt);
    // A new language shows on every label in the frame that follows the change.
    Label::followLanguage();
    advanceTransition(dt);
    // A still screen is not drawn again: the window keeps showing the last
    // frame, and a table that waits for the player costs next to nothing.
    const bool drew = backend_.wantsFrames() && drawIfChanged();
    if (drew || input || incoming_)
        quietSteps_ = 0;
    else if (quietSteps_ < kStepsBeforeRest)
        ++quietSteps_;
}

bool Director::isResting() const {
    if (!animating_) return true;
    return quietSteps_ >= kStepsBeforeRest && !incoming_ && actionManager().targetCount() == 0;
}

bool Director::drawIfChanged() {
    const bool lost = redraw_ || !(backend_.frameSize() == drawnFrame_);
    if (!lost && Node::drawVersion() == listedVersion_) return false;
    listFrame();
    // A frame that begins or ends a wait for pictures goes to the backend, which
    // hears of the wait with it.
    if (!lost && listed_ == drawn_ && isWaitingForPictures() == waitShown_) return false;
    present();
    return true;
}

void Director::advanceTransition(float dt) {
    if (!incoming_) return;
    transitionElapsed_ += dt;
    // With a flip of 0.5 s, half is 0.25: at 0.125 s the old scene has scale 0.5, at 0.375 s the
    // new one has, and from 0.5 s on the new one stands at 1.
    const float half = transitionTime_ / 2;
    // The scenes fold about the vertical centre line: scale x shrinks to 0 and
    // grows back, and the position keeps the centre in place.
    auto fold = [](Scene& s, float scaleX) {
        s.setScaleX(scaleX);
        // A scene 800 wide at scale 0.5 moves to x = 200; at scale 1 it is back at 0.
        s.setPositionX(s.getContentSize().width * (1 - scaleX) / 2);
    };
    if (transitionElapsed_ < half) {
        fold(*running_, 1 - transitionElapsed_ / half);
        return;
    }
    if (running_ != incoming_) {
        // The old scene is unfolded before it is let go, since another holder may show it again. A
        // long frame can pass both halves at once and go straight on to the end below.
        fold(*running_, 1);
        running_ = incoming_;  // the old scene is released here
    }
    if (transitionElapsed_ < transitionTime_) {
        fold(*running_, (transitionElapsed_ - half) / half);
        return;
    }
    fold(*running_, 1);
    incoming_.reset();
}

void Director::drawScene() {
    listFrame();
    present();
}

void Director::listFrame() {
    followFrameSize();
    listedVersion_ = Node::drawVersion();
    listedFrame_ = backend_.frameSize();
    listed_.clear();
    awaited_.clear();
    if (running_) {
        Renderer renderer(listed_, view_.designToFrame(), backend_);
        renderer.visit(*running_, Affine{});
        awaited_.swap(renderer.awaited());
    }
}

void Director::present() {
    drawnFrame_ = listedFrame_;
    redraw_ = false;
    backend_.beginFrame({0, 0, 0, 255});
    for (const Quad& q : listed_)
        backend_.drawQuad(q);
    // Said before the frame ends, so the backend knows whether it ends a whole frame.
    if (waitShown_ != isWaitingForPictures()) {
        waitShown_ = isWaitingForPictures();
        backend_.showWaiting(waitShown_);
    }
    backend_.endFrame();
    // The lists swap: no allocation once both have grown to a frame's size.
    std::swap(listed_, drawn_);
}

bool Director::awaitedArrived() {
    awaited_.erase(
        std::remove_if(awaited_.begin(), awaited_.end(),
                       [this](const RefPtr<Texture>& t) { return pictureArrived(backend_, *t); }),
        awaited_.end());
    return awaited_.empty();
}

bool Director::pollInput() {
    InputEvent ev;
    bool any = false;
    while (backend_.pollEvent(ev)) {
        any = true;
        const Vec2 p = view_.frameToDesign(ev.point);
        // A tap or a key while the game waits for pictures acts on nothing the
        // player can see: it is dropped. A touch already begun still ends.
        if (isWaitingForPictures() &&
            (ev.kind == InputKind::TouchBegan || ev.kind == InputKind::KeyReleased))
            continue;
        switch (ev.kind) {
            case InputKind::TouchBegan:
                touchBegan(p);
                break;
            case InputKind::TouchMoved:
                touchMoved(p);
                break;
            case InputKind::TouchEnded:
                touchEnded(p);
                break;
            case InputKind::TouchCancelled:
                touchCancelled(p);
                break;
            case InputKind::KeyReleased:
                keyReleased(ev.key);
                break;
            case InputKind::Hidden:
                if (onBackground_)
                    onBackground_();
                else
                    stopAnimation();
                break;
            case InputKind::Shown:
                redraw_ = true;
                if (onForeground_)
                    onForeground_();
                else
                    startAnimation();
                break;
            case InputKind::Exposed:
                redraw_ = true;
                break;
            case InputKind::Quit:
                end();
                break;
        }
    }
    return any;
}

// Touches wait while scenes swap: neither half-folded scene takes input.
void Director::touchBegan(Vec2 point) {
    if (!incoming_) eventDispatcher().touchBegan(running_.get(), point);
}
// Moves, ends and cancels pass even during a swap, so that a touch begun before it can still
// finish.
void Director::touchMoved(Vec2 point) {
    eventDispatcher().touchMoved(point);
}
void Director::touchEnded(Vec2 point) {
    eventDispatcher().touchEnded(point);
}
void Director::touchCancelled(Vec2 point) {
    eventDispatcher().touchCancelled(point);
}
void Director::keyReleased(int key) {
    if (!incoming_) eventDispatcher().keyReleased(running_.get(), key);
}

}  // namespace engine
