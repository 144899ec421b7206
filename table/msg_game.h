#pragma once
// The floating message: a short text in a speech bubble, shown for 1.5 seconds
// ("Pass", "Knock", "Gin", "Big Gin"), the computer speaking. The table owns both nodes as its
// children; the message only refers to them and frees nothing.
#include <string>

#include "engine/geometry.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class MsgGame {
  public:
    MsgGame() = default;
    ~MsgGame() = default;

    void Start(const std::string& text, const engine::Vec2& position);
    // True while the bubble's timed hide is still pending.
    bool Active() const;

    engine::Sprite* bubble = nullptr;
    engine::Label* label = nullptr;
};
