/*
 * Raises the engine errors behind the table templates' index and size checks; neither function
 * returns to its caller.
 */
#include "core/IndexedTable.h"

#include <string>

#include <kwz210/Error.h>

namespace kwz::detail {

void RaiseIndexOutOfRange() { Raise(err::SubscriptOutOfRange, "kwz210"); }

void RaiseTableTooLarge(int64_t count) {
  Raise(err::InvalidProcedureCall, "kwz210", "A table of " + std::to_string(count) + " entries is too large");
}

}  // namespace kwz::detail
