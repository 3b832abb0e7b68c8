#include "Numbers.h"

#include <charconv>
#include <cstdio>

namespace kwz {

int32_t IDiv(double a, double b) {
  const int32_t x = CLng(a);
  const int32_t y = CLng(b);
  if (y == 0) Raise(err::DivisionByZero, "IDiv");
  // INT32_MIN / -1 does not fit a Long.
  if (x == INT32_MIN && y == -1) detail::RaiseOverflow("IDiv");
  return x / y;
}

int32_t Mod(double a, double b) {
  const int32_t x = CLng(a);
  const int32_t y = CLng(b);
  if (y == 0) Raise(err::DivisionByZero, "Mod");
  if (y == -1) return 0;
  return x % y;
}

std::string FormatNumber(double value) {
  if (value == 0) return "0";
  char buf[64];
  // The shortest form that reads back as the same double.
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, res.ptr);
  if (s.find('e') == std::string::npos) return s;
  // Plain decimal without an exponent for very large or small values.
  std::snprintf(buf, sizeof buf, "%.15f", value);
  s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

std::string FormatSingle(float value) {
  if (value == 0) return "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, res.ptr);
  if (s.find('e') == std::string::npos) return s;
  return FormatNumber(static_cast<double>(value));
}

}  // namespace kwz
