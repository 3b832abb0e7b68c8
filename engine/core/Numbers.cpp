/*
 * Integer division and remainder on Long values, and number formatting without an exponent. Both
 * integer operations convert their operands with CLng before calculating and raise an error for a
 * zero divisor.
 */
#include <kwz210/Numbers.h>

#include <charconv>
#include <string>

namespace kwz {

// The quotient is cut towards zero: IDiv(-7, 2) gives -3. The zero test comes after the conversion
// because the converted divisor is the one used.
int32_t IDiv(double a, double b) {
  const int32_t x = CLng(a);
  const int32_t y = CLng(b);
  if (y == 0) Raise(err::DivisionByZero, "IDiv");
  // INT32_MIN / -1 does not fit a Long.
  if (x == INT32_MIN && y == -1) detail::RaiseOverflow("IDiv");
  return x / y;
}

// The result takes the sign of the dividend: Mod(-7, 3) gives -1.
int32_t Mod(double a, double b) {
  const int32_t x = CLng(a);
  const int32_t y = CLng(b);
  if (y == 0) Raise(err::DivisionByZero, "Mod");
  // Any remainder by -1 is 0, and answering here avoids INT32_MIN % -1, which is undefined in C++.
  if (y == -1) return 0;
  return x % y;
}

namespace {
// Writes the shortest digits of a value in plain decimal, without an exponent.
template <class T>
std::string Plain(T value) {
  // Also catches negative zero, which would otherwise print with a sign.
  if (value == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string sci(buf, res.ptr);  // [-]d[.ddd]e[+-]xx
  const bool negative = sci.front() == '-';
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  const int exponent = std::stoi(sci.substr(e + 1));
  // The decimal point goes after digit number exponent + 1.
  const int point = exponent + 1;
  std::string out;
  // For 0.00125 the text is 1.25e-03, so point is -2 and two zeros go before the digits 125. In
  // the next branch 1500 has digits 15 and point 4, so two zeros follow. In the last, 1234.5 has
  // point 4 and is split after its fourth digit.
  if (point <= 0) {
    out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  }
  return negative ? "-" + out : out;
}
}  // namespace

std::string FormatNumber(double value) { return Plain(value); }

// Stays in float so that the shortest digits are those of a float: 0.1f prints as 0.1, while
// widened to double it would print as 0.10000000149011612.
std::string FormatSingle(float value) { return Plain(value); }

}  // namespace kwz
