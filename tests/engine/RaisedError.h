#pragma once
// The error number that a call raises, for tests of bad input.
#include <kwz210/Error.h>

namespace kwz::test {

// The kwz::Error number the call raises; 0 when it returns normally.
template <class F>
int32_t RaisedNumber(F&& call) {
  try {
    call();
  } catch (const Error& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace kwz::test
