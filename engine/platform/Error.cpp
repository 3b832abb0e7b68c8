// The engine's one error type, raised by every layer from the platform up: it lives in
// the lowest layer so that none reaches up for it.
#include <kwz210/Error.h>

namespace kwz {

namespace {
// Makes the text that what() returns: source "Draw", number 7 and description "Overflow" give
// "Draw: error 7: Overflow".
std::string Compose(int32_t number, const std::string& source, const std::string& description) {
  return source + ": error " + std::to_string(number) + ": " + description;
}
}  // namespace

// The base class is initialised before the members, so Compose reads source and description while
// they are still whole; only afterwards are they moved into the fields.
Error::Error(int32_t number, std::string source, std::string description)
    : std::runtime_error(Compose(number, source, description)),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

// A number without a case of its own gets the general text, so the result is never empty.
std::string ErrorDescription(int32_t number) {
  switch (number) {
    case err::InvalidProcedureCall: return "Invalid procedure call or argument";
    case err::Overflow: return "Overflow";
    case err::SubscriptOutOfRange: return "Subscript out of range";
    case err::DivisionByZero: return "Division by zero";
    case err::TypeMismatch: return "Type mismatch";
    case err::BadFileNameOrNumber: return "Bad file name or number";
    case err::FileNotFound: return "File not found";
    case err::InputPastEndOfFile: return "Input past end of file";
    case err::PathFileAccessError: return "Path/File access error";
    case err::PathNotFound: return "Path not found";
    case err::ObjectNotSet: return "Object variable or With block variable not set";
    case err::CannotCreateObject: return "ActiveX component can't create object";
    default: return "Application-defined or object-defined error";
  }
}

// Always throws. An empty description is replaced by the standard text for the number, and both
// views are copied into strings, since the error may outlive what they point to.
void Raise(int32_t number, std::string_view source, std::string_view description) {
  throw Error(number, std::string(source),
              description.empty() ? ErrorDescription(number) : std::string(description));
}

namespace detail {
void RaiseOverflow(const char* source) { Raise(err::Overflow, source); }
}  // namespace detail

}  // namespace kwz
