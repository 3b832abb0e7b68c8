#pragma once
// Reads a text file as a sequence of fields: separated by commas or line breaks, text
// fields optionally in double quotes, numbers as whole decimals. Blanks around a field
// are dropped. The whole file is read at once and bounded, so a hostile file costs no
// more than its size limit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kwz {

class FieldReader {
 public:
  // Opens a file of at most maxBytes; Ok() tells whether it could be read.
  explicit FieldReader(std::string_view path, int64_t maxBytes = 1 << 20);
  // Reads fields from text already in memory.
  static FieldReader FromText(std::string text);

  bool Ok() const { return ok_; }
  bool AtEnd() const;
  // The last field read (for error messages).
  const std::string& LastField() const { return last_; }

  // The next field as text, or nullopt at the end of the file.
  std::optional<std::string> Text();
  // The next field as a whole number; nullopt at the end or when it is not one.
  std::optional<int64_t> Number();

 private:
  FieldReader() = default;
  std::string data_;
  size_t pos_ = 0;
  bool ok_ = false;
  std::string last_;
};

}  // namespace kwz
