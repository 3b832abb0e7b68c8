/*
 * Turns a caught exception into an Error by its dynamic type.
 */
#include "core/Trapped.h"

namespace kwz {

Error AsError(const std::exception& e) {
  if (const auto* known = dynamic_cast<const Error*>(&e)) return *known;
  return Error(err::InvalidProcedureCall, "kwz210", e.what());
}

}  // namespace kwz
