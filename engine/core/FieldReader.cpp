#include "core/FieldReader.h"

#include <charconv>

#include "platform/Paths.h"

namespace kwz {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }
}  // namespace

FieldReader::FieldReader(std::string_view path, int64_t maxBytes) {
  ok_ = platform::ReadFileLimited(path, data_, maxBytes);
}

FieldReader FieldReader::FromText(std::string text) {
  FieldReader reader;
  reader.data_ = std::move(text);
  reader.ok_ = true;
  return reader;
}

bool FieldReader::AtEnd() const {
  for (size_t i = pos_; i < data_.size(); ++i) {
    if (!IsBlank(data_[i]) && !IsLineBreak(data_[i])) return false;
  }
  return true;
}

std::optional<std::string> FieldReader::Text() {
  // Skip blanks and empty lines before a field.
  while (pos_ < data_.size() && (IsBlank(data_[pos_]) || IsLineBreak(data_[pos_]))) ++pos_;
  if (pos_ >= data_.size()) return std::nullopt;

  std::string field;
  if (data_[pos_] == '"') {
    ++pos_;
    while (pos_ < data_.size() && data_[pos_] != '"') field += data_[pos_++];
    if (pos_ < data_.size()) ++pos_;  // the closing quote
    // Anything up to the separator after a quoted field is ignored.
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineBreak(data_[pos_])) ++pos_;
  } else {
    while (pos_ < data_.size() && data_[pos_] != ',' && !IsLineBreak(data_[pos_])) field += data_[pos_++];
    while (!field.empty() && IsBlank(field.back())) field.pop_back();
  }
  // Step over one separator: a comma, or one line break (CR LF counts as one).
  if (pos_ < data_.size()) {
    if (data_[pos_] == ',') {
      ++pos_;
    } else if (data_[pos_] == '\r') {
      ++pos_;
      if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (data_[pos_] == '\n') {
      ++pos_;
    }
  }
  last_ = field;
  return field;
}

std::optional<int64_t> FieldReader::Number() {
  const auto field = Text();
  if (!field) return std::nullopt;
  int64_t value = 0;
  const char* first = field->data();
  const char* last = field->data() + field->size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
  return value;
}

}  // namespace kwz
