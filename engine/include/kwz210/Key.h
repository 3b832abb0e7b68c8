#pragma once
// The keyboard: 256 key bytes in DirectInput key codes (0 to 255, named in
// <kwz210/KeyCodes.h>: kwz::keys::Escape ...), snapshot once a frame by Scene.Begin. A key
// code outside 0..255 raises error 9.
#include <cstdint>
#include <memory>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/KeyCodes.h>
#include <kwz210/Object.h>

namespace kwz {

class KWZ_API Key {
 public:
  explicit Key(ServiceKey);
  ~Key();

  // Down in this frame's snapshot.
  bool Pressed(int32_t key);
  // Refreshes the snapshot, then tests the key.
  bool Poll(int32_t key);
  // True once per press: again only after a snapshot in which the key was up.
  bool PressedOnce(int32_t key);
  // Waits, handling window events, until the key is released; then resets its latch.
  void Clear(int32_t key);
  // Sets up auto-repeat: fire on the press, then every RepeatSpeed ms once held longer
  // than RepeatDelay ms (measured in the engine's Delta).
  void SetOkToFire(int32_t key, float RepeatDelay, float RepeatSpeed);
  // The auto-repeat test, once per frame; a key never set up fires every frame held.
  bool OkToFire(int32_t key);
  // The name of the last named key (in the table's order) down in the snapshot, or "".
  std::string Scan();
  // Waits, handling window events, for a named key to be pressed and released; its name.
  std::string Wait();

 private:
  // The once-latches and auto-repeat records, one per key code.
  struct Data;
  std::unique_ptr<Data> data_;
};

}  // namespace kwz
