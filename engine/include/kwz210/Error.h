#pragma once
// The error a member raises to its caller when it fails outside its own trapping:
// a number, the source that raised it and a description.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <kwz210/Export.h>

namespace kwz {

namespace err {
inline constexpr int32_t InvalidProcedureCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t DivisionByZero = 11;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t InputPastEndOfFile = 62;
inline constexpr int32_t PathFileAccessError = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t ObjectNotSet = 91;
inline constexpr int32_t CannotCreateObject = 429;
}  // namespace err

class KWZ_API Error : public std::runtime_error {
 public:
  Error(int32_t number, std::string source, std::string description);

  int32_t Number() const { return number_; }
  const std::string& Source() const { return source_; }
  const std::string& Description() const { return description_; }

 private:
  int32_t number_;
  std::string source_;
  std::string description_;
};

// The standard description of an error number ("Subscript out of range" for 9).
KWZ_API std::string ErrorDescription(int32_t number);

// Throws kwz::Error; an empty description takes the standard one for the number.
[[noreturn]] KWZ_API void Raise(int32_t number, std::string_view source, std::string_view description = {});

namespace detail {
// Error 6 (Overflow) from `source`: out of line, for the inline conversions of Numbers.h.
[[noreturn]] KWZ_API void RaiseOverflow(const char* source);
}  // namespace detail

}  // namespace kwz
