#pragma once
// The frame loop belongs to the director: `step(dt)` runs one frame. The desktop
// loop calls it with the real elapsed time; tests and tools with any dt they
// like, so simulated minutes take milliseconds. Nothing in the game reads a clock.
//
// One frame: pending input is dispatched, actions advance by dt, scheduled
// updates run, a running scene transition advances, and the scene is drawn if
// the backend wants frames and the picture differs from the one on the screen.
//
// A screen that waits for the player rests: nothing is drawn, and the loop
// that drives the director (isResting) waits for input instead of stepping at
// the frame rate, stepping only now and then for the scheduled updates' sake.
//
// A frame that needs pictures whose pixels are still coming (a browser still
// fetching them) holds the game: until they are here nothing moves, no tap or
// key counts, and the backend shows that the game is loading. So nothing the
// game means to show is ever missing unseen: it waits for it, visibly.
#include <functional>
#include <vector>

#include "engine/drawing.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/view.h"

namespace engine {

class Backend;

class Director {
  public:
    explicit Director(Backend& backend);
    ~Director();

    void runWithScene(Scene* scene);
    // Replaces the running scene; with a transition the old scene folds away
    // horizontally and the new one unfolds, each over half of `flipSeconds`.
    void replaceScene(Scene* scene, float flipSeconds = 0);
    Scene* getRunningScene() const { return running_.get(); }
    // Lets go of every scene (the engine does this when it ends).
    void releaseScenes() {
        incoming_.reset();
        running_.reset();
    }
    bool isInTransition() const { return static_cast<bool>(incoming_); }

    void step(float dt);
    // Draws the running scene now, whatever the backend's wish for frames.
    void drawScene();
    // Whether the game holds for pictures the last frame needed that are still coming.
    bool isWaitingForPictures() const { return !awaited_.empty(); }
    const std::vector<RefPtr<Texture>>& awaitedPictures() const { return awaited_; }

    // Whether the screen rests: the last steps drew nothing and took no input,
    // no action runs and no scenes swap; or the frame loop is stopped. A
    // resting loop waits for input, at most kRestInterval, before its next
    // step, so that scheduled updates still see time pass (a word on the
    // screen that goes after a while goes at most that much later).
    bool isResting() const;
    static constexpr float kRestInterval = 0.1f;
    // Quiet steps before the screen rests: an update that acts only a step
    // or two after the one before it acts at the frame rate.
    static constexpr int kStepsBeforeRest = 8;

    // Stopping the frame loop: while stopped, `step` does nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }
    // What going to the background and coming back do; by default the frame
    // loop is stopped and restarted.
    void setBackgroundHandlers(std::function<void()> enterBackground,
                               std::function<void()> enterForeground) {
        onBackground_ = std::move(enterBackground);
        onForeground_ = std::move(enterForeground);
    }
    // Ends the application: the loop that drives the director stops.
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    View& getView() { return view_; }
    // The visible area as the last step found the frame (see View).
    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
    Rect getVisibleRect() const { return view_.getVisibleRect(); }

    // Input in design coordinates (the backend's pixels are converted on polling).
    void touchBegan(Vec2 point);
    void touchMoved(Vec2 point);
    void touchEnded(Vec2 point);
    void touchCancelled(Vec2 point);
    void keyReleased(int key);

  private:
    // Takes the backend's frame size into the view and tells the scenes on
    // the screen their visible area when it changed.
    void followFrameSize();
    // Whether any event arrived.
    bool pollInput();
    void advanceTransition(float dt);
    // Drops the awaited pictures that are here now; true when none is left.
    bool awaitedArrived();
    // Draws the scene when its picture differs from the one drawn last, or
    // the screen lost it, or the wait for pictures begins or ends; whether it drew.
    bool drawIfChanged();
    // The scene's quads for the backend's frame now, into `listed_`, and the
    // pictures it needs that are still coming, into `awaited_`.
    void listFrame();
    // Sends the listed quads to the backend: they are on the screen now.
    void present();

    Backend& backend_;
    View view_;
    RefPtr<Scene> running_;
    RefPtr<Scene> incoming_;
    float transitionTime_ = 0, transitionElapsed_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    float interval_ = 1.0f / 60;
    // What the last drawn frame showed; a frame with nothing new is not drawn
    // again. The scene is listed again only when a node changed since it was
    // last listed, and drawn only when its quads differ from those on the
    // screen: a highlight hidden and shown again within a step draws nothing.
    unsigned long listedVersion_ = ~0ul;
    Size listedFrame_, drawnFrame_;
    std::vector<Quad> listed_, drawn_;
    bool redraw_ = true;
    int quietSteps_ = 0;
    std::vector<RefPtr<Texture>> awaited_;
    bool waitShown_ = false;  // what the backend was last told of the wait
    std::function<void()> onBackground_, onForeground_;
};

}  // namespace engine
