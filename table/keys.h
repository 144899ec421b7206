#pragma once
// The keys the table and the menu's screens answer, in the engine's own key
// codes (letters arrive as their lower-case characters).
#include "engine/keys.h"

namespace keys {

inline constexpr int kBack = engine::key::Back;  // Escape, or a phone's back key
inline constexpr int kReturn = engine::key::Enter;
inline constexpr int kSpace = engine::key::Space;
inline constexpr int kRight = engine::key::Right;
inline constexpr int kLeft = engine::key::Left;
inline constexpr int kDown = engine::key::Down;
inline constexpr int kUp = engine::key::Up;
inline constexpr int kPageUp = engine::key::PageUp;
inline constexpr int kPageDown = engine::key::PageDown;
inline constexpr int kHome = engine::key::Home;
inline constexpr int kEnd = engine::key::End;
inline constexpr int kWheelUp = engine::key::WheelUp;
inline constexpr int kWheelDown = engine::key::WheelDown;

inline constexpr bool IsEnter(int key) {
    return key == kReturn || key == kSpace;
}

inline constexpr int Letter(char c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

}  // namespace keys
