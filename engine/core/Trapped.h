#pragma once
// Inside the engine only: the outcome of a procedure that traps its errors into its own
// error block. It carries the error it trapped, so that a caller that fails because of
// it writes the same number, source and description in its block.
#include <exception>
#include <optional>

#include <kwz210/Error.h>

namespace kwz {

// A kwz::Error as it is; any other exception (memory exhausted, a library's own) as
// error 5 of the engine with its text.
Error AsError(const std::exception& e);

class [[nodiscard]] Trapped {
 public:
  // Success.
  Trapped() = default;
  explicit Trapped(const std::exception& failure) : failure_(AsError(failure)) {}

  explicit operator bool() const { return !failure_.has_value(); }
  // The trapped error; asking a success for it raises std::bad_optional_access.
  const Error& Failure() const { return failure_.value(); }

 private:
  std::optional<Error> failure_;
};

}  // namespace kwz
