#pragma once
// File names mapped to the engine slots they were loaded into. Names compare without
// regard to case; slots are handed out from 1 upward in the order of first use and never
// reused while the game runs.
#include <cstdint>
#include <map>
#include <string>

namespace vantorel {

class SlotCache {
 public:
  bool Exists(const std::string& name) const;
  // The slot stored for name, 0 when there is none.
  int32_t Find(const std::string& name) const;
  // The slot the next load uses.
  int32_t NextIndex() const { return nextIndex_; }
  // Records name under NextIndex and moves NextIndex on; returns the slot.
  int32_t Store(const std::string& name);

 private:
  std::map<std::string, int32_t> slots_;
  int32_t nextIndex_ = 1;
};

}  // namespace vantorel
