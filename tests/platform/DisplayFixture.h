#pragma once
// A small display on the software renderer for pixel tests, and picture helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/Display.h"

namespace kwz::test {

using platform::Display;
using platform::DisplayConfig;
using platform::Image;
using platform::QuadDraw;
using platform::QuadPath;

inline std::unique_ptr<Display> MakeDisplay(QuadPath path = QuadPath::Auto, int32_t w = 64,
                                            int32_t h = 48) {
  DisplayConfig config;
  config.Width = w;
  config.Height = h;
  config.Vsync = false;
  config.Title = "display test";
  config.Quads = path;
  return Display::Create(config);
}

// An 8x8 picture whose quarters differ: red top-left, green top-right, blue
// bottom-left, white bottom-right, all opaque.
inline Image Quarters() {
  Image image(8, 8);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const bool right = x >= 4, bottom = y >= 4;
      image.At(x, y) = !bottom ? (right ? 0xFF00FF00u : 0xFFFF0000u)
                               : (right ? 0xFFFFFFFFu : 0xFF0000FFu);
    }
  }
  return image;
}

// 8 x 8: a gradient with a transparent column and a half-transparent row, so that a
// picture of it shows sampling, tint and blend alike.
inline Image SeeThroughGradient() {
  Image image(8, 8);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const uint32_t alpha = x == 5 ? 0 : y == 6 ? 0x80 : 0xFF;
      image.At(x, y) = alpha << 24 | static_cast<uint32_t>(x * 32) << 16 | static_cast<uint32_t>(y * 32) << 8 | 0x40;
    }
  }
  return image;
}

// Two pictures the same, pixel for pixel; the first difference is named.
inline void ExpectSamePicture(const Image& actual, const Image& expected) {
  ASSERT_EQ(actual.Width(), expected.Width());
  ASSERT_EQ(actual.Height(), expected.Height());
  for (int32_t y = 0; y < expected.Height(); ++y) {
    for (int32_t x = 0; x < expected.Width(); ++x) {
      ASSERT_EQ(actual.At(x, y), expected.At(x, y)) << "at " << x << "," << y;
    }
  }
}

inline QuadDraw WholeOf(const platform::GpuTexture& texture, float x, float y) {
  QuadDraw d;
  d.Texture = &texture;
  d.Source = {0, 0, texture.Width(), texture.Height()};
  d.X = x;
  d.Y = y;
  return d;
}

// Channels compared one by one within a tolerance, for blends the renderer rounds.
inline ::testing::AssertionResult NearArgb(uint32_t actual, uint32_t expected, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) {
      return ::testing::AssertionFailure()
             << std::hex << "0x" << actual << " is not within " << std::dec << tolerance
             << " of 0x" << std::hex << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kwz::test
