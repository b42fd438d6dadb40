// The key codes, shift states and mouse buttons the key-down and mouse-down handlers receive: the
// virtual-key numbers of the keyboard, the same for every layout. The window system's keys are
// mapped to them at the widget edge; the number pad's keys have codes of their own.
#pragma once

namespace orvel::vk {

inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;   // 48..57: the digit keys 0..9
inline constexpr int LetterA = 65;  // 65..90: the letter keys A..Z, whatever the case typed
inline constexpr int Numpad0 = 96;  // 96..105: the number pad's digits 0..9
inline constexpr int Multiply = 106;
inline constexpr int Add = 107;
inline constexpr int Subtract = 109;  // the number pad's minus
inline constexpr int Decimal = 110;   // the number pad's decimal point
inline constexpr int Divide = 111;
inline constexpr int F1 = 112;  // 112..123: F1..F12
inline constexpr int Semicolon = 186;
inline constexpr int Equals = 187;
inline constexpr int Comma = 188;
inline constexpr int Minus = 189;
inline constexpr int Period = 190;
inline constexpr int Slash = 191;
inline constexpr int Grave = 192;
inline constexpr int OpenBracket = 219;
inline constexpr int Backslash = 220;
inline constexpr int CloseBracket = 221;
inline constexpr int Quote = 222;

// Shift states, added together.
inline constexpr int ShiftMask = 1;
inline constexpr int ControlMask = 2;
inline constexpr int AltMask = 4;

// Mouse buttons of the mouse-down notifications.
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;

}  // namespace orvel::vk
