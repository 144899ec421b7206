#pragma once
// The key codes the key listeners receive: the desktop window's own codes
// (letters and digits as their lower-case characters).
namespace keys {

inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kRight = 0x4000004F;
inline constexpr int kLeft = 0x40000050;
inline constexpr int kDown = 0x40000051;
inline constexpr int kUp = 0x40000052;
inline constexpr int kPageUp = 0x4000004B;
inline constexpr int kPageDown = 0x4000004E;
inline constexpr int kHome = 0x4000004A;
inline constexpr int kEnd = 0x4000004D;
inline constexpr int kKeypadEnter = 0x40000058;
inline constexpr int kBack = 0x4000010E;  // a phone's back key

inline constexpr bool IsEnter(int key) {
    return key == kReturn || key == kKeypadEnter || key == kSpace;
}

inline constexpr int Letter(char c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

}  // namespace keys
