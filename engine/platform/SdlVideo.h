#pragma once
// Inside the platform layer only: holds SDL's video subsystem open for as long as it
// lives (SDL counts the holders).
namespace kwz::platform {

class SdlVideo {
 public:
  SdlVideo();
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

}  // namespace kwz::platform
