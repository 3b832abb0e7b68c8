// Case folding of names from data: ASCII letters only, every other byte kept.
#include <gtest/gtest.h>

#include <string>

#include "platform/AsciiCase.h"

namespace kwz::platform {
namespace {

TEST(AsciiCaseTest, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(AsciiUpper(std::string("abz.Pak_09")), "ABZ.PAK_09");
  EXPECT_EQ(AsciiLower(std::string("ABZ.pAK_09")), "abz.pak_09");
  EXPECT_EQ(AsciiUpper(std::string("\xE9t\xE9 @[`{")), "\xE9T\xE9 @[`{");
  EXPECT_EQ(AsciiLower(std::string("\xC9T\xC9 @[`{")), "\xC9t\xC9 @[`{");
}

TEST(AsciiCaseTest, ComparesIgnoringTheCaseOfLetters) {
  EXPECT_TRUE(EqualIgnoringCase("Images/VTGFX.pak", "images/vtgfx.PAK"));
  EXPECT_TRUE(EqualIgnoringCase("", ""));
  EXPECT_FALSE(EqualIgnoringCase("a", "ab"));
  EXPECT_FALSE(EqualIgnoringCase("@", "`"));  // one apart from letters, but not letters
  EXPECT_FALSE(EqualIgnoringCase("\xE9", "\xC9"));
}

}  // namespace
}  // namespace kwz::platform
