#pragma once
// Object references: a checked handle to an engine object, and the key that keeps the
// service objects creatable only through the engine root.
#include <memory>

#include <kwz210/Error.h>
#include <kwz210/Export.h>

namespace kwz {

class KwazelEngine;
class ServiceKey;

namespace detail {
template <class T>
std::shared_ptr<T> MakeService();
}

// Only the engine root makes service objects; a client reaches them through its properties.
class KWZ_API ServiceKey {
  friend class KwazelEngine;
  template <class T>
  friend std::shared_ptr<T> detail::MakeService();
  ServiceKey() = default;
};

// A reference to an engine object. Using an empty reference raises error 91
// ("Object variable or With block variable not set") instead of touching null.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(std::shared_ptr<T> p) : p_(std::move(p)) {}
  template <class U>
  Ref(const Ref<U>& other) : p_(other.shared()) {}

  T* operator->() const { return &get(); }
  T& operator*() const { return get(); }
  T& get() const {
    if (!p_) Raise(err::ObjectNotSet, "kwz210");
    return *p_;
  }
  explicit operator bool() const { return static_cast<bool>(p_); }
  const std::shared_ptr<T>& shared() const { return p_; }
  void reset() { p_.reset(); }
  bool operator==(const Ref& o) const { return p_ == o.p_; }

 private:
  std::shared_ptr<T> p_;
};

}  // namespace kwz
