/*
 * Turns a text held in memory into fields, lines or items, moving a single read position forward
 * over it. Text() is the base of the field reads: Number, Real and ReadText take their field from
 * it and ReadLong goes through ReadText, while Line and ItemReal cut the text by rules of their
 * own. A field that fails to parse has still been consumed, and last_ keeps it for the caller's
 * message.
 */
#include "core/FieldReader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <kwz210/Error.h>
#include "platform/Paths.h"

namespace kwz {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

size_t DecimalPrefixLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentStart = j;
    while (j < text.size() && IsDigit(text[j])) ++j;
    // An exponent counts only with a digit behind it: for "12e+" the scan finds none after the
    // sign, so i stays at 2 and the length covers just "12".
    if (j > exponentStart) i = j;
  }
  return i;
}

std::optional<double> ParseDecimal(std::string_view text) {
  // Scanned by hand first: from_chars would also take "inf", "nan" and hex forms.
  if (text.empty() || DecimalPrefixLength(text) != text.size()) return std::nullopt;
  const char* first = text.data();
  // from_chars takes a minus sign but no plus, so the plus is stepped over.
  if (*first == '+') ++first;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int64_t> ParseWhole(std::string_view text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') {
    ++first;
    // Without this, "+-5" would pass as -5, since from_chars reads the minus itself.
    if (first != last && *first == '-') return std::nullopt;
  }
  int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return value;
}

FieldReader::FieldReader(std::string_view path, int64_t maxBytes) {
  ok_ = platform::ReadFileLimited(path, data_, maxBytes);
}

FieldReader FieldReader::FromText(std::string text) {
  FieldReader reader;
  reader.data_ = std::move(text);
  reader.ok_ = true;
  return reader;
}

// Looks ahead without moving pos_. Remaining line breaks count as the end even with
// keepEmptyLines_ set, when Text() would still return them as empty fields.
bool FieldReader::AtEnd() const {
  for (size_t i = pos_; i < data_.size(); ++i) {
    if (!IsBlank(data_[i]) && !IsLineBreak(data_[i])) return false;
  }
  return true;
}

void FieldReader::SkipLineBreak() {
  // One line break: CR LF, CR or LF.
  if (pos_ < data_.size() && data_[pos_] == '\r') {
    ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  } else if (pos_ < data_.size() && data_[pos_] == '\n') {
    ++pos_;
  }
}

// An empty field between commas is kept: "a,,b" gives three fields, the middle one empty. A comma
// that ends the text starts no further field.
std::optional<std::string> FieldReader::Text() {
  // Skip blanks (and, unless they count, empty lines) before a field.
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || (!keepEmptyLines_ && IsLineBreak(data_[pos_])))) ++pos_;
  if (pos_ >= data_.size()) return std::nullopt;

  std::string field;
  // Inside quotes, commas and line breaks belong to the field, and an unclosed quote runs to the
  // end of the text. A doubled quote is no escape: the first one closes the field.
  if (data_[pos_] == '"') {
    ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"') field += data_[pos_++];
    if (pos_ < data_.size()) ++pos_;  // the closing quote
    // Anything up to the separator after a quoted field is ignored.
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineBreak(data_[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineBreak(data_[pos_])) ++pos_;
    size_t end = pos_;
    while (end > start && IsBlank(data_[end - 1])) --end;
    field.assign(data_, start, end - start);
  }
  // Step over one separator: a comma, or one line break.
  if (pos_ < data_.size() && data_[pos_] == ',') {
    ++pos_;
  } else {
    SkipLineBreak();
  }
  last_ = field;
  return field;
}

std::optional<int64_t> FieldReader::Number() {
  const auto field = Text();
  if (!field) return std::nullopt;
  return ParseWhole(*field);
}

std::optional<double> FieldReader::Real() {
  const auto field = Text();
  if (!field) return std::nullopt;
  return ParseDecimal(*field);
}

// Starts at pos_, not at the start of a line: after a field that ended in a comma it returns what
// is left of that line. An empty line gives an empty string, whatever keepEmptyLines_ says.
std::optional<std::string> FieldReader::Line() {
  if (pos_ >= data_.size()) return std::nullopt;
  const size_t start = pos_;
  while (pos_ < data_.size() && !IsLineBreak(data_[pos_])) ++pos_;
  std::string line = data_.substr(start, pos_ - start);
  SkipLineBreak();
  last_ = line;
  return line;
}

std::string FieldReader::ReadText(std::string_view source) {
  auto field = Text();
  if (!field) Raise(err::InputPastEndOfFile, source);
  return std::move(*field);
}

std::string FieldReader::ReadLine(std::string_view source) {
  auto line = Line();
  if (!line) Raise(err::InputPastEndOfFile, source);
  return std::move(*line);
}

int32_t FieldReader::ReadLong(std::string_view source) {
  const std::string field = ReadText(source);
  const auto value = ParseWhole(field);
  if (!value) Raise(err::TypeMismatch, source, "Not a whole number: \"" + field + "\"");
  // The value was parsed in 64 bits, so 3000000000 gets as far as this check and raises Overflow
  // instead of TypeMismatch.
  if (*value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
    Raise(err::Overflow, source);
  return static_cast<int32_t>(*value);
}

// Runs of separators collapse, so "1,,2" gives 1 and then 2. The separator after the item stays
// unread: a Text() call following the 1 of "1,2" would return an empty field.
std::optional<double> FieldReader::ItemReal() {
  const auto isSeparator = [](char c) { return c == ',' || IsBlank(c) || IsLineBreak(c); };
  while (pos_ < data_.size() && isSeparator(data_[pos_])) ++pos_;
  if (pos_ >= data_.size()) return std::nullopt;
  const size_t start = pos_;
  while (pos_ < data_.size() && !isSeparator(data_[pos_])) ++pos_;
  last_ = data_.substr(start, pos_ - start);
  return ParseDecimal(last_);
}

}  // namespace kwz
