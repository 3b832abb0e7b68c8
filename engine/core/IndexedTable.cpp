#include "core/IndexedTable.h"

#include "Error.h"

namespace kwz::detail {

void RaiseIndexOutOfRange() { Raise(err::SubscriptOutOfRange, "kwz210"); }

}  // namespace kwz::detail
