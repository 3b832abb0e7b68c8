#pragma once
// Inside the engine only: makes a service object without the engine root, for the
// library's own tools and tests.
#include <memory>

#include <kwz210/Object.h>

namespace kwz::detail {

template <class T>
std::shared_ptr<T> MakeService() {
  return std::make_shared<T>(ServiceKey{});
}

}  // namespace kwz::detail
