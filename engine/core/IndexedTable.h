#pragma once
// Arrays indexed the way the engine's tables are numbered (sprites from 1, direction
// codes from 0, ...). Every access is checked: an index outside the array raises
// error 9 instead of touching memory it does not own.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/TableAllocator.h"

namespace kwz {

// The most memory one of the engine's tables may take: far beyond any real game, far
// below what would exhaust the machine. A count read from a file cannot pass it.
inline constexpr int64_t kMaxTableBytes = int64_t{1} << 30;

namespace detail {
[[noreturn, gnu::cold]] void RaiseIndexOutOfRange();
[[noreturn, gnu::cold]] void RaiseTableTooLarge(int64_t count);
}

// A fixed array First..Last, held inline (records keep their arrays inside them).
template <class T, int32_t First, int32_t Last>
class IndexedArray {
  static_assert(Last >= First);

 public:
  static constexpr int32_t kFirst = First;
  static constexpr int32_t kLast = Last;
  static constexpr int32_t kCount = Last - First + 1;

  T& operator[](int32_t i) { return items_[Offset(i)]; }
  const T& operator[](int32_t i) const { return items_[Offset(i)]; }

  T* begin() { return items_; }
  T* end() { return items_ + kCount; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + kCount; }

  void Fill(const T& value) {
    for (T& item : items_) item = value;
  }

 private:
  static std::size_t Offset(int32_t i) {
    if (i < First || i > Last) detail::RaiseIndexOutOfRange();
    return static_cast<std::size_t>(i - First);
  }

  T items_[kCount]{};
};

// A growable table First..Last(). Its count is its size, so the two can never disagree.
template <class T, int32_t First = 1>
class IndexedTable {
 public:
  IndexedTable() = default;
  // A table First..last of fresh entries.
  explicit IndexedTable(int32_t last) { Reset(last); }

  T& operator[](int32_t i) { return items_[Offset(i)]; }
  const T& operator[](int32_t i) const { return items_[Offset(i)]; }

  // The highest index; First - 1 while the table is empty.
  int32_t Last() const { return First - 1 + static_cast<int32_t>(items_.size()); }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool Contains(int32_t i) const { return i >= First && i <= Last(); }

  // Replaces every entry with fresh ones, First..last. A table beyond kMaxTableBytes
  // raises error 5 and this one stays as it was.
  void Reset(int32_t last) {
    std::vector<T, TableAllocator<T>> fresh(Size(last));
    items_.swap(fresh);
  }
  // Grows or shrinks to First..last, keeping the entries that stay in range.
  void Resize(int32_t last) { items_.resize(Size(last)); }

  T* begin() { return items_.data(); }
  T* end() { return items_.data() + items_.size(); }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + items_.size(); }

 private:
  std::size_t Offset(int32_t i) const {
    const int64_t offset = int64_t{i} - First;
    if (offset < 0 || offset >= static_cast<int64_t>(items_.size())) detail::RaiseIndexOutOfRange();
    return static_cast<std::size_t>(offset);
  }
  static std::size_t Size(int32_t last) {
    const int64_t count = int64_t{last} - First + 1;
    if (count <= 0) return 0;
    if (count > kMaxTableBytes / static_cast<int64_t>(sizeof(T))) detail::RaiseTableTooLarge(count);
    return static_cast<std::size_t>(count);
  }

  std::vector<T, TableAllocator<T>> items_;
};

}  // namespace kwz
