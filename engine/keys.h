#pragma once
// The engine's own key codes. A backend translates its platform's keys into
// these, so nothing above the backend knows SDL's or the browser's numbers. A
// printable key arrives as its lower-case ASCII code.
namespace engine::key {

inline constexpr int Unknown = 0;
inline constexpr int Enter = 13;
// The phone's back key, Escape on a keyboard, the browser's back button.
inline constexpr int Back = 27;
inline constexpr int Space = 32;
// Keys for moving a focus and scrolling (below the printable range).
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Up = 3;
inline constexpr int Down = 4;
inline constexpr int PageUp = 5;
inline constexpr int PageDown = 6;
inline constexpr int Home = 7;
inline constexpr int End = 8;
// One notch of the mouse wheel, away from the reader (up) or towards (down).
inline constexpr int WheelUp = 9;
inline constexpr int WheelDown = 10;

}  // namespace engine::key
