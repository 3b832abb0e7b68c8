/*
 * Makes textures that are MemoryTexture objects, which the update and read-back methods cast back
 * to, so both work on the pixels held in memory.
 */
#include "platform/NullDisplay.h"

#include <stdexcept>

namespace kwz::platform {

NullDisplay::NullDisplay(int32_t width, int32_t height) {
  config_.Width = width;
  config_.Height = height;
}

std::unique_ptr<GpuTexture> NullDisplay::CreateTexture(const Image& image) {
  return std::make_unique<MemoryTexture>(image);
}

std::unique_ptr<GpuTexture> NullDisplay::CreateStreamingTexture(int32_t width, int32_t height) {
  return std::make_unique<MemoryTexture>(Image(width, height));
}

std::unique_ptr<GpuTexture> NullDisplay::CreateTargetTexture(int32_t width, int32_t height) {
  return std::make_unique<MemoryTexture>(Image(width, height));
}

void NullDisplay::UpdateTexture(GpuTexture& texture, const Image& image) {
  // A texture of another class throws std::bad_cast here.
  auto& memory = dynamic_cast<MemoryTexture&>(texture);
  // Checked before the assignment, which replaces the whole Image and would otherwise change the
  // texture's size.
  if (image.Width() != memory.Width() || image.Height() != memory.Height())
    throw std::invalid_argument("the image's size is not the texture's");
  memory.Pixels() = image;
}

Image NullDisplay::ReadPixels(const GpuTexture* texture) {
  // Built anew on each call, whatever was cleared or drawn before, as the frame keeps no pixels.
  if (texture == nullptr) return Image(config_.Width, config_.Height, 0xFF000000u);
  return dynamic_cast<const MemoryTexture&>(*texture).Pixels();
}

bool NullDisplay::Reset() {
  // Drops the forced status, so Status() returns Ok again.
  forced_.reset();
  return true;
}

void NullDisplay::WindowToFrame(int32_t windowX, int32_t windowY, float& frameX, float& frameY) const {
  // One to one, without clamping: -5 gives -5.0.
  frameX = static_cast<float>(windowX);
  frameY = static_cast<float>(windowY);
}

}  // namespace kwz::platform
