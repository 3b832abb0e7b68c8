#pragma once
// The class factory and the registry of the engine's classes.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>

#include <kwz210/Export.h>
#include <kwz210/Object.h>
#include <kwz210/Version.h>

namespace kwz {

struct ClassInfo {
  std::string_view Name;           // "Scene"
  std::string_view InterfaceName;  // "_Scene"
  bool Creatable;                  // only KwazelEngine, Bob and Shape
};

// The 31 classes of the engine, in registration order.
KWZ_API std::span<const ClassInfo> RegisteredClasses();

namespace detail {
KWZ_API std::shared_ptr<void> CreateObject(std::string_view className, const std::type_info& expected);
}

// Creates a new object of a creatable class by its name. Any other name raises error 429
// ("ActiveX component can't create object"); a T that does not match the name raises 13.
template <class T>
Ref<T> CreateObject(std::string_view className) {
  return Ref<T>(std::static_pointer_cast<T>(detail::CreateObject(className, typeid(T))));
}

}  // namespace kwz
