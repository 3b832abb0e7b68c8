#pragma once
// Reading UTF-8 text one code point at a time, safely: text from data may be malformed.
#include <cstddef>
#include <string_view>

namespace kwz::platform {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// The code point at text[i], moving i past it. A malformed, overlong, truncated or
// surrogate sequence gives U+FFFD and moves on by one byte. i must be below text.size().
inline char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  size_t extra = 0;
  char32_t cp = 0, minimum = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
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
  if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return ReplacementCharacter;
  }
  i += extra + 1;
  return cp;
}

}  // namespace kwz::platform
