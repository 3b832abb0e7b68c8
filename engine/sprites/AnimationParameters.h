#pragma once
// Inside the engine only: the frame and texture parameter strings of an animation added
// by number (SpriteAnimate.Add) or by name (SpriteAnimateDefine.Add), and how they fill
// an entry of the animation table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimationTable.h"

namespace kwz {

// The frames read from the two strings, in the order given.
struct AnimFrames {
  std::vector<int32_t> cells;     // XFrame, YFrame, XFrame, YFrame, ...
  std::vector<int32_t> textures;  // one slot per frame
};

// Why a pair of parameter strings does not describe an animation of AnimLength frames,
// tested in this order.
enum class AnimParameterCheck { Ok, LengthMismatch, BelowOneFrame, AboveMaxFrames };

// Splits both strings at every comma (an empty string has no items), checks them against
// AnimLength and, when they fit, reads every item by its leading number rounded to the
// nearest whole number. Nothing is read when a check fails.
AnimParameterCheck ReadAnimParameters(int32_t AnimLength, const std::string& Frame_Parameters,
                                      const std::string& Texture_Parameters, AnimFrames& frames);

// The log line that states a failed check.
std::string_view AnimParameterMessage(AnimParameterCheck check);

// Writes the failure block: the dash line, the label line and the message line.
void LogAnimParameterFailure(std::string_view label, AnimParameterCheck check);

// Fills an entry: its geometry, then frame i from the i-th pair and texture (frame
// AnimLength + 1 - i with reverse). Frames above the new length keep what they held.
void StoreAnimation(AnimRecord& entry, int32_t SrcX, int32_t SrcY, int32_t FrameWidth, int32_t FrameHeight,
                    const AnimFrames& frames, bool reverse);

// The items of a comma-separated parameter string; an empty string has none.
std::vector<std::string_view> SplitAtCommas(std::string_view text);

// The number a text begins with, blanks anywhere ignored: sign, digits, fraction and an
// exponent; 0 when the text does not begin with a number. Raises error 6 for a number
// beyond the range of a Double.
double LeadingNumber(std::string_view text);

}  // namespace kwz
