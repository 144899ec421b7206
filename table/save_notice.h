#pragma once
// The line a screen that stores shows when progress cannot be kept ("Your
// progress cannot be saved: the browser's storage is full"): once, when the
// store's flushes start failing, for a few seconds of the frame loop, and gone
// at once when a flush works again. It asks the store every frame, so a flush
// that failed before the screen was up (while it was being built) is told too.
#include <string>

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {
class Label;
}  // namespace engine

class SaveNotice : public engine::Node {
  public:
    // A notice centred on `position` of `parent`, hidden until a flush fails; null (with one
    // line to the log) when its font cannot be had. Without its plate it is the text alone.
    static SaveNotice* AddTo(engine::Node* parent, engine::Vec2 position, int zOrder);

    void update(float dt) override;
    bool Showing() const;
    std::string Text() const;

    static constexpr float kSeconds = 6.0f;

  private:
    SaveNotice() = default;
    void Show(bool shown);

    engine::Label* label_ = nullptr;
    float left_ = 0;  // seconds the line still shows
};
