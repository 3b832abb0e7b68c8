#include "platform/TurnedCopies.h"

#include <bit>
#include <cstring>

namespace kwz::platform {

namespace {

// Slots are looked up directly by hash, two to a hash: a miss costs no allocation,
// whatever turns.
constexpr size_t kSlots = 4096;
// At most 16 MB of turned pixels.
constexpr int64_t kPixelBudget = int64_t{4} << 20;
// A picture unused for this many frames gives up its slot and its pixels.
constexpr uint64_t kStaleFrames = 2;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t Hash(const TurnKey& k) {
  uint64_t h = reinterpret_cast<uintptr_t>(k.Texture);
  h = Mix(h, static_cast<uint32_t>(k.Source.x) | uint64_t{static_cast<uint32_t>(k.Source.y)} << 32);
  h = Mix(h, static_cast<uint32_t>(k.Source.w) | uint64_t{static_cast<uint32_t>(k.Source.h)} << 32);
  h = Mix(h, std::bit_cast<uint32_t>(k.W) | uint64_t{std::bit_cast<uint32_t>(k.H)} << 32);
  h = Mix(h, std::bit_cast<uint32_t>(k.CenterX) | uint64_t{std::bit_cast<uint32_t>(k.CenterY)} << 32);
  h = Mix(h, std::bit_cast<uint64_t>(k.Degrees));
  h = Mix(h, static_cast<uint64_t>(k.Flip) << 8 | static_cast<uint64_t>(k.Sampling));
  return h * 0xFF51AFD7ED558CCDull;
}

}  // namespace

bool TurnKey::operator==(const TurnKey& o) const {
  // Bit for bit: a turn the least bit apart may land on other pixels.
  return Texture == o.Texture && Source.x == o.Source.x && Source.y == o.Source.y && Source.w == o.Source.w &&
         Source.h == o.Source.h && std::bit_cast<uint32_t>(W) == std::bit_cast<uint32_t>(o.W) &&
         std::bit_cast<uint32_t>(H) == std::bit_cast<uint32_t>(o.H) &&
         std::bit_cast<uint32_t>(CenterX) == std::bit_cast<uint32_t>(o.CenterX) &&
         std::bit_cast<uint32_t>(CenterY) == std::bit_cast<uint32_t>(o.CenterY) &&
         std::bit_cast<uint64_t>(Degrees) == std::bit_cast<uint64_t>(o.Degrees) && Flip == o.Flip &&
         Sampling == o.Sampling;
}

TurnedCopies::TurnedCopies() : slots_(kSlots) {}

TurnedCopies::Slot* TurnedCopies::PairOf(const TurnKey& key) {
  return &slots_[(Hash(key) >> 40) % (kSlots / 2) * 2];
}

TurnedCopies::Slot* TurnedCopies::SlotOf(const TurnKey& key) {
  Slot* pair = PairOf(key);
  for (int i = 0; i < 2; ++i) {
    if (pair[i].Used && pair[i].Key == key) return &pair[i];
  }
  return nullptr;
}

void TurnedCopies::Drop(Slot& slot) {
  if (slot.Picture.Texture) pixels_ -= int64_t{slot.Picture.Texture->Width()} * slot.Picture.Texture->Height();
  // Taken out of the slot first: its end tells the display, which may look here again.
  std::unique_ptr<SdlTexture> gone = std::move(slot.Picture.Texture);
  slot = Slot{};
}

const TurnedPicture* TurnedCopies::Find(const TurnKey& key, bool& again) {
  again = false;
  if (Slot* slot = SlotOf(key)) {
    // First met in this frame after the last: a turn that stays (a sprite turned and
    // left so). Turns that change every frame (sprites that spin, even many in step) are
    // turned by SDL each time, as before.
    again = slot->LastUse + 1 == frame_;
    slot->LastUse = frame_;
    return slot->Picture.Texture ? &slot->Picture : nullptr;
  }
  // The new key takes the slot of the pair that is free, else the one longer unused; a
  // picture in use keeps its slot.
  Slot* pair = PairOf(key);
  auto taken = [&](const Slot& s) { return s.Picture.Texture && s.LastUse + kStaleFrames >= frame_; };
  Slot* slot = !pair[0].Used ? &pair[0] : !pair[1].Used ? &pair[1] : pair[0].LastUse <= pair[1].LastUse ? &pair[0] : &pair[1];
  if (taken(*slot)) slot = slot == &pair[0] ? &pair[1] : &pair[0];
  if (taken(*slot)) return nullptr;
  Drop(*slot);
  slot->Key = key;
  slot->Used = true;
  slot->LastUse = frame_;
  return nullptr;
}

bool TurnedCopies::Room(int64_t pixels) {
  if (pixels > kPixelBudget) return false;
  if (pixels_ + pixels <= kPixelBudget) return true;
  if (swept_ == frame_) return false;
  swept_ = frame_;
  for (Slot& slot : slots_) {
    if (slot.Picture.Texture && slot.LastUse + kStaleFrames < frame_) Drop(slot);
  }
  return pixels_ + pixels <= kPixelBudget;
}

const TurnedPicture* TurnedCopies::Keep(const TurnKey& key, TurnedPicture picture) {
  Slot* slot = SlotOf(key);
  if (slot == nullptr || slot->Picture.Texture) return nullptr;
  pixels_ += int64_t{picture.Texture->Width()} * picture.Texture->Height();
  slot->Picture = std::move(picture);
  slot->LastUse = frame_;
  return &slot->Picture;
}

void TurnedCopies::Forget(const SdlTexture* texture) {
  for (Slot& slot : slots_) {
    if (slot.Used && slot.Key.Texture == texture) Drop(slot);
  }
}

size_t TurnedCopies::Pictures() const {
  size_t n = 0;
  for (const Slot& slot : slots_) n += slot.Picture.Texture != nullptr;
  return n;
}

void TurnedCopies::Clear() {
  for (Slot& slot : slots_) Drop(slot);
  pixels_ = 0;
}

}  // namespace kwz::platform
