/*
 * Gives each key a compile-time number that Key's members take as their key argument, for example
 * to index its 256 key bytes. Nothing here runs or holds state; a constant's value is its whole
 * meaning, so changing one silently makes its name test another key. The values are distinct and
 * lie within 1 to 0xED, inside the range Key accepts, which also lets them stand together as
 * labels of one switch.
 */
#pragma once
// The key codes the keyboard members take: DirectInput key codes (PC scan codes, the
// extended keys with the top bit set), 0 to 255. Plain int32_t constants rather than an
// enumeration: Key's members take int32_t, so `key->Pressed(kwz::keys::Escape)` needs no
// cast, a code read back from a file or a table mixes with them freely, and they work as
// case labels. Names only, no behaviour: any part of the engine may use them.
#include <cstdint>

namespace kwz::keys {

// The main block.
inline constexpr int32_t Escape = 0x01;
// The digits follow their order on the keyboard row, so 1 to 9 have the code digit + 1 (Digit7 is
// 0x08), but 0 comes after 9 at 0x0B and needs its own case in any arithmetic.
inline constexpr int32_t Digit1 = 0x02;
inline constexpr int32_t Digit2 = 0x03;
inline constexpr int32_t Digit3 = 0x04;
inline constexpr int32_t Digit4 = 0x05;
inline constexpr int32_t Digit5 = 0x06;
inline constexpr int32_t Digit6 = 0x07;
inline constexpr int32_t Digit7 = 0x08;
inline constexpr int32_t Digit8 = 0x09;
inline constexpr int32_t Digit9 = 0x0A;
inline constexpr int32_t Digit0 = 0x0B;
inline constexpr int32_t Minus = 0x0C;
inline constexpr int32_t Equals = 0x0D;
inline constexpr int32_t Back = 0x0E;  // backspace
inline constexpr int32_t Tab = 0x0F;
// Letters are numbered by their place on the keyboard rows, not by the alphabet: Q to P are 0x10
// to 0x19, A to L 0x1E to 0x26, Z to M 0x2C to 0x32. A code can't be computed from a character; A
// + 1 is S, not B.
inline constexpr int32_t Q = 0x10;
inline constexpr int32_t W = 0x11;
inline constexpr int32_t E = 0x12;
inline constexpr int32_t R = 0x13;
inline constexpr int32_t T = 0x14;
inline constexpr int32_t Y = 0x15;
inline constexpr int32_t U = 0x16;
inline constexpr int32_t I = 0x17;
inline constexpr int32_t O = 0x18;
inline constexpr int32_t P = 0x19;
inline constexpr int32_t LeftBracket = 0x1A;
inline constexpr int32_t RightBracket = 0x1B;
inline constexpr int32_t Return = 0x1C;
inline constexpr int32_t LeftControl = 0x1D;
inline constexpr int32_t A = 0x1E;
inline constexpr int32_t S = 0x1F;
inline constexpr int32_t D = 0x20;
inline constexpr int32_t F = 0x21;
inline constexpr int32_t G = 0x22;
inline constexpr int32_t H = 0x23;
inline constexpr int32_t J = 0x24;
inline constexpr int32_t K = 0x25;
inline constexpr int32_t L = 0x26;
inline constexpr int32_t Semicolon = 0x27;
inline constexpr int32_t Apostrophe = 0x28;
inline constexpr int32_t Grave = 0x29;
inline constexpr int32_t LeftShift = 0x2A;
inline constexpr int32_t Backslash = 0x2B;
inline constexpr int32_t Z = 0x2C;
inline constexpr int32_t X = 0x2D;
inline constexpr int32_t C = 0x2E;
inline constexpr int32_t V = 0x2F;
inline constexpr int32_t B = 0x30;
inline constexpr int32_t N = 0x31;
inline constexpr int32_t M = 0x32;
inline constexpr int32_t Comma = 0x33;
inline constexpr int32_t Period = 0x34;
inline constexpr int32_t Slash = 0x35;
// Unlike the right Control and Alt keys, this one is not its left twin plus 0x80: LeftShift is
// 0x2A, RightShift 0x36.
inline constexpr int32_t RightShift = 0x36;
inline constexpr int32_t NumpadMultiply = 0x37;
inline constexpr int32_t LeftAlt = 0x38;
inline constexpr int32_t Space = 0x39;
inline constexpr int32_t CapsLock = 0x3A;
// F1 to F10 run without a gap up to 0x44, but F11 is 0x57 and F13 is 0x64, so F1 + n holds only
// for n up to 9.
inline constexpr int32_t F1 = 0x3B;
inline constexpr int32_t F2 = 0x3C;
inline constexpr int32_t F3 = 0x3D;
inline constexpr int32_t F4 = 0x3E;
inline constexpr int32_t F5 = 0x3F;
inline constexpr int32_t F6 = 0x40;
inline constexpr int32_t F7 = 0x41;
inline constexpr int32_t F8 = 0x42;
inline constexpr int32_t F9 = 0x43;
inline constexpr int32_t F10 = 0x44;
inline constexpr int32_t NumLock = 0x45;
inline constexpr int32_t ScrollLock = 0x46;
// The numeric pad.
inline constexpr int32_t Numpad7 = 0x47;
// The codes go along the pad's rows from the top, so a loop over the digits needs a table: Numpad7
// is 0x47, Numpad1 0x4F and Numpad0 0x52.
inline constexpr int32_t Numpad8 = 0x48;
inline constexpr int32_t Numpad9 = 0x49;
inline constexpr int32_t NumpadMinus = 0x4A;
inline constexpr int32_t Numpad4 = 0x4B;
inline constexpr int32_t Numpad5 = 0x4C;
inline constexpr int32_t Numpad6 = 0x4D;
inline constexpr int32_t NumpadPlus = 0x4E;
inline constexpr int32_t Numpad1 = 0x4F;
inline constexpr int32_t Numpad2 = 0x50;
inline constexpr int32_t Numpad3 = 0x51;
inline constexpr int32_t Numpad0 = 0x52;
inline constexpr int32_t NumpadPeriod = 0x53;
// The extra key beside left shift on European keyboards.
inline constexpr int32_t Oem102 = 0x56;
inline constexpr int32_t F11 = 0x57;
inline constexpr int32_t F12 = 0x58;
inline constexpr int32_t F13 = 0x64;
inline constexpr int32_t F14 = 0x65;
inline constexpr int32_t F15 = 0x66;
// Japanese and Brazilian keys.
inline constexpr int32_t Kana = 0x70;
inline constexpr int32_t AbntC1 = 0x73;
inline constexpr int32_t Convert = 0x79;
inline constexpr int32_t NoConvert = 0x7B;
inline constexpr int32_t Yen = 0x7D;
inline constexpr int32_t NumpadEquals = 0x8D;
inline constexpr int32_t PrevTrack = 0x90;
inline constexpr int32_t Stop = 0x95;
inline constexpr int32_t NextTrack = 0x99;
// The main Return key's code plus 0x80 (0x1C + 0x80 = 0x9C), so code that accepts either Enter key
// must test both.
inline constexpr int32_t NumpadEnter = 0x9C;
inline constexpr int32_t RightControl = 0x9D;
// The low seven bits alone don't identify a key: 0xA0 without its top bit is 0x20, the code of D.
// Keep all eight bits when storing a code.
inline constexpr int32_t Mute = 0xA0;
inline constexpr int32_t Calculator = 0xA1;
inline constexpr int32_t PlayPause = 0xA2;
inline constexpr int32_t MediaStop = 0xA4;
inline constexpr int32_t VolumeDown = 0xAE;
inline constexpr int32_t VolumeUp = 0xB0;
inline constexpr int32_t WebHome = 0xB2;
inline constexpr int32_t NumpadComma = 0xB3;
inline constexpr int32_t NumpadDivide = 0xB5;
inline constexpr int32_t PrintScreen = 0xB7;
inline constexpr int32_t RightAlt = 0xB8;
inline constexpr int32_t Pause = 0xC5;
// The navigation block.
inline constexpr int32_t Home = 0xC7;
// The arrows and their neighbours are the numeric pad codes plus 0x80: Up is Numpad8, 0x48 + 0x80
// = 0xC8. The codes 0xCA, 0xCC and 0xCE are left out, where the pad has its minus, 5 and plus.
inline constexpr int32_t Up = 0xC8;
inline constexpr int32_t PageUp = 0xC9;
inline constexpr int32_t Left = 0xCB;
inline constexpr int32_t Right = 0xCD;
inline constexpr int32_t End = 0xCF;
inline constexpr int32_t Down = 0xD0;
inline constexpr int32_t PageDown = 0xD1;
inline constexpr int32_t Insert = 0xD2;
inline constexpr int32_t Delete = 0xD3;
// The system keys.
inline constexpr int32_t LeftWindows = 0xDB;
inline constexpr int32_t RightWindows = 0xDC;
inline constexpr int32_t Apps = 0xDD;
inline constexpr int32_t Power = 0xDE;
inline constexpr int32_t Sleep = 0xDF;
// Browser and mail keys.
inline constexpr int32_t WebSearch = 0xE5;
inline constexpr int32_t WebFavorites = 0xE6;
inline constexpr int32_t WebRefresh = 0xE7;
inline constexpr int32_t WebStop = 0xE8;
inline constexpr int32_t WebForward = 0xE9;
inline constexpr int32_t WebBack = 0xEA;
inline constexpr int32_t MyComputer = 0xEB;
inline constexpr int32_t Mail = 0xEC;
inline constexpr int32_t MediaSelect = 0xED;

}  // namespace kwz::keys
