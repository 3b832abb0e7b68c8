/*
 * Splits text into fields by moving one position forward through a view that the reader does not
 * own, so the text must outlive it. Next and NextNumber share that position and may be mixed; both
 * take at most one delimiter after a field, which is why a,,b yields an empty field in the middle.
 * ParseWholeNumber stands apart and checks a field already cut out.
 */
#include "core/TextFields.h"

namespace kwz {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

void TextFieldReader::SkipDelimiter() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == ',') {
    ++pos_;
  } else if (text_[pos_] == '\r') {
    ++pos_;
    // A carriage return and line feed count as one line end; otherwise such a line would be
    // followed by an empty field.
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
  }
}

std::optional<std::string> TextFieldReader::Next() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) return std::nullopt;

  std::string field;
  if (text_[pos_] == '"') {
    // A doubled quote is no escape: the field ends at the first quote after the opening one, and
    // an unclosed field runs to the end of the text.
    const size_t close = text_.find('"', pos_ + 1);
    const size_t end = close == std::string_view::npos ? text_.size() : close;
    field.assign(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    size_t end = pos_;
    while (end > start && IsBlank(text_[end - 1])) --end;
    field.assign(text_.substr(start, end - start));
  }
  SkipDelimiter();
  return field;
}

std::optional<std::string> TextFieldReader::NextNumber() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  if (pos_ >= text_.size()) return std::nullopt;
  const size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_]) && !IsBlank(text_[pos_])) ++pos_;
  std::string field(text_.substr(start, pos_ - start));
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  // Blanks before the comma are gone by now, so 12 ,5 gives 12 and 5 with no empty field between.
  SkipDelimiter();
  return field;
}

std::optional<int64_t> ParseWholeNumber(std::string_view field, int64_t min, int64_t max) {
  size_t i = 0;
  while (i < field.size() && IsBlank(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  const size_t digitsStart = i;
  int64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    // Stop before the 64-bit range can overflow; anything this long is out of range anyway.
    if (value > (INT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + (field[i] - '0');
  }
  if (i == digitsStart) return std::nullopt;
  while (i < field.size() && IsBlank(field[i])) ++i;
  if (i != field.size()) return std::nullopt;
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return value;
}

}  // namespace kwz
