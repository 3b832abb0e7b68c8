#pragma once
// cSprites: the game's drawables (Bob quads) in one keyed, ordered list. Entries are
// reached by position (1..Count) or by key; keys compare without regard to case.
#include <cstdint>
#include <string>
#include <vector>

#include <kwz210/Bob.h>
#include <kwz210/Object.h>

namespace vantorel {

class cSprites {
 public:
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // The entry at position index (1..Count); a larger index is looked up as a key. Empty
  // when neither finds one; an index below 1 raises error 9.
  kwz::Ref<kwz::Bob> Item(int32_t index) const;
  // The entry under key, or empty.
  kwz::Ref<kwz::Bob> Item(const std::string& key) const;
  // Appends sprite under key when before is below 1 or above Count, else inserts it
  // before position before. A key already in the list raises error 457.
  void Add_Sprite(kwz::Ref<kwz::Bob> sprite, const std::string& key, int32_t before = 0);
  // Removes the entry that Item would give; nothing when there is none.
  void Remove_Sprite(int32_t index);
  void Remove_Sprite(const std::string& key);
  bool SpriteKeyExists(const std::string& key) const { return Find(key) >= 0; }

 private:
  struct Entry {
    std::string Key;  // folded for comparison
    kwz::Ref<kwz::Bob> Sprite;
  };
  // The position (0-based) of key, or -1.
  int32_t Find(const std::string& key) const;
  // The position (0-based) that index names, or -1.
  int32_t Locate(int32_t index) const;

  std::vector<Entry> entries_;
};

}  // namespace vantorel
