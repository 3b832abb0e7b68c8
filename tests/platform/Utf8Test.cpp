// Reading UTF-8 text from data: good sequences and every kind of bad one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace kwz::platform {
namespace {

std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) out.push_back(NextCodePoint(text, i));
  return out;
}

TEST(Utf8Test, DecodesGoodAndReplacesBadSequences) {
  constexpr char32_t R = ReplacementCharacter;
  struct Case {
    std::string text;
    std::vector<char32_t> points;
  } cases[] = {
      {"Az~", {U'A', U'z', U'~'}},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
      {"\xC3", {R}},                      // truncated at the end
      {"\xE2\x82", {R, R}},               // truncated: each byte stands alone
      {"\xC3(", {R, U'('}},               // a continuation byte missing
      {"\x80\xBF", {R, R}},               // stray continuation bytes
      {"\xC0\xAF", {R, R}},               // overlong "/"
      {"\xED\xA0\x80", {R, R, R}},        // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // beyond U+10FFFF
      {"\xFF\xFEx", {R, R, U'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.points) << c.text;
}

TEST(Utf8Test, SequencesReportTheirLengthAndMalformedOnesNone) {
  EXPECT_EQ(DecodeUtf8("A", 0).length, 1u);
  EXPECT_EQ(DecodeUtf8("x\xC3\xA9", 1).codePoint, 0xE9u);
  EXPECT_EQ(DecodeUtf8("x\xC3\xA9", 1).length, 2u);
  EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC", 0).length, 3u);
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80", 0).length, 4u);
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80", 0).codePoint, 0x1F600u);
  EXPECT_EQ(DecodeUtf8("\xE2\x82", 0).length, 0u);
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80", 0).length, 0u);
  EXPECT_EQ(DecodeUtf8("\xC0\xAF", 0).length, 0u);
}

}  // namespace
}  // namespace kwz::platform
