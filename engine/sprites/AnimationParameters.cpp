/*
 * Turns an animation's two parameter strings into numbers and then into a table entry.
 * ReadAnimParameters splits both strings, checks the item counts and only then converts each item
 * through LeadingNumber. StoreAnimation takes the resulting AnimFrames with their counts as
 * already checked, so it must not be given frames from a failed read.
 */
#include "sprites/AnimationParameters.h"

#include <charconv>

#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/FieldReader.h"
#include "core/Log.h"

namespace kwz {

namespace {

// The message for AboveMaxFrames spells out 64 and does not follow a change of this bound.
constexpr int32_t kMaxFrames = IndexedArray<int32_t, 1, 64>::kLast;

}  // namespace

// The items are views into text, which must outlive them. Empty items are kept: "1,,3" gives three
// and "1," gives two, and LeadingNumber later reads an empty one as 0.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> items;
  if (text.empty()) return items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      items.push_back(text.substr(start));
      return items;
    }
    items.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// Blanks go first, so " 1 2.5D1" becomes "12.5e1" and gives 125.
double LeadingNumber(std::string_view text) {
  std::string s;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // "d" is an exponent letter too; anywhere else it would end the number as "e" does.
    s += (c == 'd' || c == 'D') ? 'e' : c;
  }
  const size_t end = DecimalPrefixLength(s);
  if (end == 0) return 0.0;
  const char* first = s.data();
  // std::from_chars takes a leading minus but not a plus.
  if (*first == '+') ++first;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, s.data() + end, value);
  // std::from_chars reports too large and too small with the same code, so the text has to decide:
  // 1e-400 gives 0, 1e400 raises.
  if (ec == std::errc::result_out_of_range) {
    // Too small to tell from 0 when the exponent is negative or no whole digit is above 0.
    const std::string_view number(s.data(), end);
    // The search for a minus starts at the exponent, so the number's own sign does not count:
    // -1e400 raises.
    const size_t exponent = number.find_first_of("eE");
    const bool negativeExponent = exponent != std::string_view::npos && number.find('-', exponent) != std::string_view::npos;
    // A search without a match returns npos, which is above every index: 400 nines without a point
    // compare 0 < npos and count as a whole part.
    const bool wholePart = number.find_first_of("123456789") < number.find_first_not_of("+-0123456789");
    if (negativeExponent || !wholePart) return 0.0;
    Raise(err::Overflow, "Val");
  }
  if (ec != std::errc() || ptr != s.data() + end) return 0.0;
  return value;
}

AnimParameterCheck ReadAnimParameters(int32_t AnimLength, const std::string& Frame_Parameters,
                                      const std::string& Texture_Parameters, AnimFrames& frames) {
  const auto cellItems = SplitAtCommas(Frame_Parameters);
  const auto textureItems = SplitAtCommas(Texture_Parameters);
  // 64-bit counts keep the doubling of AnimLength from overflowing. Three frames need six cell
  // items and three textures.
  const int64_t cellCount = static_cast<int64_t>(cellItems.size());
  const int64_t textureCount = static_cast<int64_t>(textureItems.size());
  // The frame count is half the cell items, a fraction when they are odd.
  if (int64_t{AnimLength} * 2 != cellCount || AnimLength != textureCount) return AnimParameterCheck::LengthMismatch;
  // Two empty strings with AnimLength 0 pass the length test and are caught here.
  if (cellCount < 2 || textureCount < 1) return AnimParameterCheck::BelowOneFrame;
  if (cellCount > 2 * kMaxFrames || textureCount > kMaxFrames) return AnimParameterCheck::AboveMaxFrames;

  // Read into a local first: if an item raises, the caller's frames stay as they were.
  AnimFrames read;
  for (const auto item : cellItems) read.cells.push_back(CLng(LeadingNumber(item)));
  for (const auto item : textureItems) read.textures.push_back(CLng(LeadingNumber(item)));
  frames = std::move(read);
  return AnimParameterCheck::Ok;
}

std::string_view AnimParameterMessage(AnimParameterCheck check) {
  switch (check) {
    case AnimParameterCheck::LengthMismatch:
      return "Passed frame total does not match string parameter Length.";
    case AnimParameterCheck::BelowOneFrame:
      return "Frame total < 1.";
    case AnimParameterCheck::AboveMaxFrames:
      return "Frame total > 64.";
    case AnimParameterCheck::Ok:
      break;
  }
  return "";
}

void LogAnimParameterFailure(std::string_view label, AnimParameterCheck check) {
  WriteLog(LogSeparator);
  WriteLog(label);
  WriteLog(AnimParameterMessage(check));
}

void StoreAnimation(AnimRecord& entry, int32_t SrcX, int32_t SrcY, int32_t FrameWidth, int32_t FrameHeight,
                    const AnimFrames& frames, bool reverse) {
  const auto length = static_cast<int32_t>(frames.textures.size());
  entry.SrcX = SrcX;
  entry.SrcY = SrcY;
  entry.FrameWidth = FrameWidth;
  entry.FrameHeight = FrameHeight;
  entry.AnimLength = length;
  for (int32_t i = 1; i <= length; ++i) {
    // With length 3 and reverse, pairs 1, 2, 3 go to frames 3, 2, 1.
    const int32_t frame = reverse ? length + 1 - i : i;
    const auto at = static_cast<size_t>(i - 1);
    entry.XFrame[frame] = frames.cells[2 * at];
    entry.YFrame[frame] = frames.cells[2 * at + 1];
    entry.Texture[frame] = frames.textures[at];
  }
  entry.Defined = true;
}

}  // namespace kwz
