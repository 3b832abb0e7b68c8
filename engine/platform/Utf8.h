#pragma once
// Reading UTF-8 text one code point at a time, safely: text from data may be malformed.
#include <cstddef>
#include <string_view>

namespace kwz::platform {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// One decoded sequence: its code point and its length in bytes (0 when it is malformed).
struct Utf8Sequence {
  char32_t codePoint = 0;
  size_t length = 0;
};

// The sequence that starts at text[i]. A malformed, overlong, truncated or surrogate
// sequence, or one beyond U+10FFFF, has length 0. i must be below text.size().
inline Utf8Sequence DecodeUtf8(std::string_view text, size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return {b0, 1};
  size_t extra = 0;
  char32_t cp = 0, minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
    minimum = 0x10000;
  }
  bool ok = extra > 0 && i + extra < text.size();
  for (size_t k = 1; ok && k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    ok = (b & 0xC0) == 0x80;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, extra + 1};
}

// The code point at text[i], moving i past it. A malformed sequence gives U+FFFD and
// moves on by one byte. i must be below text.size().
inline char32_t NextCodePoint(std::string_view text, size_t& i) {
  const Utf8Sequence s = DecodeUtf8(text, i);
  if (s.length == 0) {
    ++i;
    return ReplacementCharacter;
  }
  i += s.length;
  return s.codePoint;
}

}  // namespace kwz::platform
