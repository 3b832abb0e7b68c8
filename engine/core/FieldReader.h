#pragma once
// Reads a text file as a sequence of fields: separated by commas or line breaks, text
// fields optionally in double quotes, numbers as decimals. Blanks around a field are
// dropped. The whole file is read at once and bounded, so a hostile file costs no more
// than its size limit. Besides fields it reads whole lines (headers) and items, the
// numbers of the data files that may also be separated by blanks.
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
  // Bytes not read yet: a bound on how many more fields the text can hold.
  int64_t Remaining() const { return static_cast<int64_t>(data_.size() - pos_); }
  // The last field read (for error messages).
  const std::string& LastField() const { return last_; }

  // By default empty lines between fields are skipped. With this set an empty line is an
  // empty field, as in files that write one (possibly empty) name per line.
  void KeepEmptyLines(bool keep) { keepEmptyLines_ = keep; }

  // The next field as text, or nullopt at the end of the file.
  std::optional<std::string> Text();
  // The next field as a whole number; nullopt at the end or when it is not one.
  std::optional<int64_t> Number();
  // The next field as a decimal number (sign, digits, fraction, exponent); nullopt at the
  // end or when it is not one.
  std::optional<double> Real();
  // The rest of the current line, without its line break; nullopt at the end of the file.
  std::optional<std::string> Line();
  // The same as errors, as BASIC's Input reads: past the end raises error 62, a field that
  // is no whole number error 13 and one beyond a Long error 6, each with this source.
  std::string ReadText(std::string_view source);
  std::string ReadLine(std::string_view source);
  int32_t ReadLong(std::string_view source);
  // The next item as a decimal number, items being separated by any run of commas,
  // blanks and line breaks; nullopt at the end or when the item is not a number.
  std::optional<double> ItemReal();

 private:
  FieldReader() = default;
  void SkipLineBreak();
  std::string data_;
  size_t pos_ = 0;
  bool ok_ = false;
  bool keepEmptyLines_ = false;
  std::string last_;
};

// A whole decimal number, optionally signed; nullopt for anything else or one beyond 64 bits.
std::optional<int64_t> ParseWhole(std::string_view text);

// The length of the longest decimal number that text begins with (sign, digits with an
// optional fraction, an exponent when digits follow its "e"); 0 when it begins with none.
size_t DecimalPrefixLength(std::string_view text);

// A decimal number written plainly: optional sign, digits with an optional fraction, an
// optional exponent, nothing else. nullopt for anything else, infinities included.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace kwz
