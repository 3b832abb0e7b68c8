/*
 * Keeps three structures in step: a list with the orbs in insertion order, a map from key to list
 * position, and a count for each orb that lets Holds answer without a search. Add, Remove and
 * Clear must therefore change all three.
 */
#include "OrbList.h"

#include <kwz210/Error.h>

namespace vantorel {

cOrb* OrbList::Find(const std::string& key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : it->second->get();
}

OrbList::OrbRef OrbList::Item(const std::string& key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : *it->second;
}

void OrbList::Add(OrbRef orb, const std::string& key) {
  if (!orb) kwz::Raise(kwz::err::ObjectNotSet, "OrbList");
  if (Exists(key)) kwz::Raise(457, "OrbList", "This key is already associated with an element of this collection");
  // A count, not a flag: an orb added under two keys is still held after one of them is removed.
  ++present_[orb.get()];
  order_.push_back(std::move(orb));
  index_.emplace(key, std::prev(order_.end()));
}

OrbList::OrbRef OrbList::Remove(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) kwz::Raise(kwz::err::InvalidProcedureCall, "OrbList");
  // This copy keeps the orb alive once its list node is erased.
  OrbRef orb = *it->second;
  order_.erase(it->second);
  index_.erase(it);
  if (--present_[orb.get()] == 0) present_.erase(orb.get());
  return orb;
}

void OrbList::Clear() {
  order_.clear();
  index_.clear();
  present_.clear();
}

bool OrbList::Holds(const cOrb* orb) const { return present_.count(orb) != 0; }

std::string CellKey(int32_t column, int32_t row) {
  return "orbX" + std::to_string(column) + "Y" + std::to_string(row);
}

std::string FiredKey(int32_t number) { return std::to_string(number) + "fired"; }

}  // namespace vantorel
