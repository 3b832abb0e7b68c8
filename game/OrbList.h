#pragma once
// A keyed collection of orbs in insertion order: found by key at once, walked in order.
// A walk goes over the orbs present when it began; an orb taken out during the walk is
// not visited any more, and one put in is visited by the next walk.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Orb.h"

namespace vantorel {

class OrbList {
 public:
  using OrbRef = std::shared_ptr<cOrb>;

  int32_t Count() const { return static_cast<int32_t>(order_.size()); }
  bool Exists(const std::string& key) const { return index_.count(key) != 0; }
  // The orb under key, or null.
  cOrb* Find(const std::string& key) const;
  OrbRef Item(const std::string& key) const;
  // The first orb put in that is still present, or null.
  cOrb* First() const { return order_.empty() ? nullptr : order_.front().get(); }
  // Puts orb in under key; a key already present raises error 457, as a collection does.
  void Add(OrbRef orb, const std::string& key);
  // Takes out the orb under key; a missing key raises error 5.
  OrbRef Remove(const std::string& key);
  void Clear();
  // The orbs present now, in order: what a walk goes over.
  std::vector<OrbRef> Snapshot() const { return {order_.begin(), order_.end()}; }
  // Whether this very orb is still in the collection (under any key).
  bool Holds(const cOrb* orb) const;

  template <class F>
  void ForEach(F&& visit) const {
    for (const OrbRef& orb : Snapshot()) {
      if (Holds(orb.get())) visit(orb);
    }
  }

 private:
  std::list<OrbRef> order_;
  std::unordered_map<std::string, std::list<OrbRef>::iterator> index_;
  std::unordered_map<const cOrb*, int32_t> present_;
};

// The board key of a cell: "orbX" & column & "Y" & row.
std::string CellKey(int32_t column, int32_t row);
// The key of a waiting or fired orb: its number followed by "fired".
std::string FiredKey(int32_t number);

}  // namespace vantorel
