#pragma once
// Inside the platform layer only: turned or mirrored copies on SDL's software renderer,
// kept ready-turned. That renderer turns the texture anew for every such copy, which is
// most of the copy's cost. A copy met again is turned once, by SDL's own copy, into a
// target texture, and from then on drawn as a plain copy of the turned pixels with the
// copy's own colour and blend: the same blit onto the same pixels, so the same picture.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/SdlTexture.h"

namespace kwz::platform {

// Everything the turned pixels depend on; the place of the copy is not among it.
struct TurnKey {
  const SdlTexture* Texture = nullptr;
  SDL_Rect Source{};
  float W = 0, H = 0, CenterX = 0, CenterY = 0;
  double Degrees = 0;
  int Flip = 0;
  SDL_ScaleMode Sampling = SDL_ScaleModeLinear;
  bool operator==(const TurnKey& o) const;
};

// The turned pixels: the part of Texture that holds any (alpha above zero; the rest
// leaves every blend's target as it is), and its corner from the copy's corner as SDL
// truncates it.
struct TurnedPicture {
  std::unique_ptr<SdlTexture> Texture;
  SDL_Rect Box{};
  int32_t OffsetX = 0, OffsetY = 0;
};

class TurnedCopies {
 public:
  TurnedCopies();

  // The picture of a key, or null; again tells whether this is the key's first sight in
  // this frame after one in the last (it is then worth turning once). No allocation.
  const TurnedPicture* Find(const TurnKey& key, bool& again);
  // Whether a picture of this many pixels may be kept now; makes room from pictures no
  // copy used in the last frames when it must.
  bool Room(int64_t pixels);
  // Keeps the picture of a key met before; null when its slot went to another key.
  const TurnedPicture* Keep(const TurnKey& key, TurnedPicture picture);
  // Drops the pictures turned from a texture (its pixels changed, or it is gone).
  void Forget(const SdlTexture* texture);
  void Clear();
  void NextFrame() { ++frame_; }
  // How many turned pictures are kept.
  size_t Pictures() const;

 private:
  struct Slot {
    TurnKey Key;
    bool Used = false;
    uint64_t LastUse = 0;
    TurnedPicture Picture;
  };
  // The two slots a key may take, and the one that holds it (null: none).
  Slot* PairOf(const TurnKey& key);
  Slot* SlotOf(const TurnKey& key);
  void Drop(Slot& slot);

  std::vector<Slot> slots_;
  int64_t pixels_ = 0;
  uint64_t frame_ = 1;
  // The frame that last swept stale pictures out: once a frame at most.
  uint64_t swept_ = 0;
};

}  // namespace kwz::platform
