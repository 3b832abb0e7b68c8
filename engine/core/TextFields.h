#pragma once
// Reads a text file field by field, as comma- and line-separated values: leading and
// trailing blanks are dropped, and a field that begins with a double quote ends at the
// closing quote (the rest up to the next comma or line end is skipped). Numbers also end
// at a blank.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kwz {

class TextFieldReader {
 public:
  explicit TextFieldReader(std::string_view text) : text_(text) {}

  // The next field, or nothing at the end of the text.
  std::optional<std::string> Next();
  // The next field read as a number: it also ends at a blank, so that one line may hold
  // several numbers separated by blanks.
  std::optional<std::string> NextNumber();

 private:
  void SkipDelimiter();

  std::string_view text_;
  size_t pos_ = 0;
};

// A whole number written as optional blanks, an optional sign and digits. Gives nothing
// for any other text or a value outside min..max.
std::optional<int64_t> ParseWholeNumber(std::string_view field, int64_t min, int64_t max);

}  // namespace kwz
