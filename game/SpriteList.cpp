/*
 * Keeps the drawables in one vector whose order is also the position order. Both ways of reaching
 * an entry end in a 0-based place, from Find by key or Locate by number, and Item and
 * Remove_Sprite turn a place of -1 into an empty result or no action. Keys are folded to lower
 * case when stored and when searched for.
 */
#include "SpriteList.h"

#include <kwz210/Error.h>
#include "TextCase.h"

namespace vantorel {

namespace {
constexpr int32_t DuplicateKey = 457;
}

int32_t cSprites::Find(const std::string& key) const {
  const std::string folded = LowerCase(key);
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Key == folded) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t cSprites::Locate(int32_t index) const {
  if (index < 1) kwz::Raise(kwz::err::SubscriptOutOfRange, "cSprites");
  if (index <= Count()) return index - 1;
  // With 3 entries, index 12 is no position, so the key "12" is looked up instead.
  return Find(std::to_string(index));
}

kwz::Ref<kwz::Bob> cSprites::Item(int32_t index) const {
  const int32_t at = Locate(index);
  return at < 0 ? kwz::Ref<kwz::Bob>() : entries_[static_cast<size_t>(at)].Sprite;
}

kwz::Ref<kwz::Bob> cSprites::Item(const std::string& key) const {
  const int32_t at = Find(key);
  return at < 0 ? kwz::Ref<kwz::Bob>() : entries_[static_cast<size_t>(at)].Sprite;
}

void cSprites::Add_Sprite(kwz::Ref<kwz::Bob> sprite, const std::string& key, int32_t before) {
  if (SpriteKeyExists(key)) {
    kwz::Raise(DuplicateKey, "cSprites", "This key is already associated with an element of this collection");
  }
  Entry entry{LowerCase(key), std::move(sprite)};
  if (before < 1 || before > Count()) {
    entries_.push_back(std::move(entry));
  } else {
    // Here before lies in 1..Count, so 1 inserts at the front.
    entries_.insert(entries_.begin() + (before - 1), std::move(entry));
  }
}

void cSprites::Remove_Sprite(int32_t index) {
  const int32_t at = Locate(index);
  if (at >= 0) entries_.erase(entries_.begin() + at);
}

void cSprites::Remove_Sprite(const std::string& key) {
  const int32_t at = Find(key);
  if (at >= 0) entries_.erase(entries_.begin() + at);
}

}  // namespace vantorel
