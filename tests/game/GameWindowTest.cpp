// The game's window on its real media: the icon is the Mossling of the sprite sheet.
#include <gtest/gtest.h>

#include "RealMediaFixture.h"

namespace vantorel::test {
namespace {

using GameWindowTest = RealMediaFixture;

TEST_F(GameWindowTest, TheWindowIconIsTheStandingMosslingOnATransparentSquare) {
  game->EnterGame();
  const auto icon = recorder->Config().Icon;
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->Width(), 96);
  ASSERT_EQ(icon->Height(), 96);
  const int32_t slot = game->TextureCache->Texture("sprites.png");
  const kwz::platform::Image& sheet = *kwz::State().TextureSlots[static_cast<size_t>(slot)].pixels;
  int opaque = 0;
  for (int32_t y = 0; y < 96; ++y) {
    for (int32_t x = 0; x < 96; ++x) {
      const bool cell = x >= 16 && x < 80;
      const uint32_t expected = cell ? sheet.At(x - 16, y) : 0u;
      ASSERT_EQ(icon->At(x, y), expected) << x << "," << y;
      opaque += (icon->At(x, y) >> 24) == 0xFF;
    }
  }
  // The figure, not an empty cell: a good part of the 64 x 96 cell is drawn.
  EXPECT_GT(opaque, 64 * 96 / 4);
}

}  // namespace
}  // namespace vantorel::test
