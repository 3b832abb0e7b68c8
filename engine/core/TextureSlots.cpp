// The slot table's shared procedures: reading image files into slots, writing slots to
// files, and carrying the slots across a device rebuild.
#include <filesystem>
#include <memory>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include "core/CoreState.h"
#include "core/Log.h"
#include "core/TextureDraw.h"
#include "core/TextureSetup.h"
#include "platform/Display.h"
#include "platform/ImageCodec.h"
#include "platform/Paths.h"

namespace kwz {

namespace {
// No image file the engine reads is larger (a 16384 x 16384 picture stored raw is 1 GiB;
// real media are far smaller).
constexpr int64_t kMaxImageFileBytes = int64_t{1} << 30;
}  // namespace

namespace detail {

platform::Image ReadImageFile(const std::string& path, int32_t colorKey) {
  std::string bytes;
  if (!platform::ReadFileLimited(path, bytes, kMaxImageFileBytes)) {
    // The size is asked for only after the read has failed: a negative one means the file is
    // missing, any other that it exists but could not be read within the limit.
    Raise(platform::FileSize(path) < 0 ? err::FileNotFound : err::PathFileAccessError, "Texture",
          "Cannot read image file " + path);
  }
  platform::Image image;
  std::string reason;
  if (!platform::DecodeImage(bytes, image, reason)) {
    Raise(err::InvalidProcedureCall, "Texture", "Invalid image file " + path + ": " + reason);
  }
  // A key of 0 means no colour key. Otherwise the whole 32-bit pixel has to match, so the key
  // 0xFFFF00FF leaves 0xFEFF00FF as it is.
  if (colorKey != 0) {
    const auto key = static_cast<uint32_t>(colorKey);
    for (uint32_t& p : image.Pixels()) {
      if (p == key) p = 0;
    }
  }
  return image;
}

void FillSlot(int32_t index, platform::Image image) {
  TextureSlot& slot = draw::Slot(index, "Texture");
  platform::Display& display = draw::CurrentDisplay("Texture");
  std::shared_ptr<platform::GpuTexture> texture = display.CreateTexture(image);
  if (!texture) Raise(err::InvalidProcedureCall, "Texture", "The renderer could not make the texture");
  // The slot changes only once the texture exists, so a failure above leaves its old contents in
  // place. The image is moved last because CreateTexture still needs it. The loaded flag and
  // colour key are left to the caller.
  slot.texture = std::move(texture);
  slot.pixels = std::make_shared<platform::Image>(std::move(image));
}

}  // namespace detail

bool SaveTexture(int32_t index, std::string_view file) {
  try {
    const TextureSlot& slot = draw::Slot(index, "SaveTexture");
    // The file is written from the CPU copy, not from the texture, so a slot emptied by
    // ReleaseTextures can no longer be saved.
    if (!slot.pixels) Raise(err::ObjectNotSet, "SaveTexture");
    if (!platform::WriteFileAtomic(file, platform::EncodeDds(*slot.pixels)))
      Raise(err::PathFileAccessError, "SaveTexture");
    DoEvents();
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("SaveTexture", {"File: " + std::string(file)}, e);
    return false;
  }
}

int32_t GetTextureWidthPx(int32_t index) { return draw::SlotTexture(index, "Texture").Width(); }
int32_t GetTextureHeightPx(int32_t index) { return draw::SlotTexture(index, "Texture").Height(); }

void ReleaseTextures() {
  CoreState& s = State();
  for (size_t i = 1; i < s.TextureSlots.size(); ++i) {
    // This gives up the slot's share only; an object that someone else still holds through a
    // shared pointer lives on.
    s.TextureSlots[i].texture.reset();
    s.TextureSlots[i].pixels.reset();
    DoEvents();
  }
  DoEvents();
}

std::string RestoreFilePath(int32_t index) {
  return State().MediaPath + "kwzrestore" + std::to_string(index) + ".dds";
}

namespace {
void RemoveRestoreFile(int32_t index) {
  // The overload with an error code does not throw on a file system error, and a missing file is
  // ignored. That matters because this also runs inside a catch handler.
  std::error_code ec;
  std::filesystem::remove(platform::SlashPath(RestoreFilePath(index)), ec);
}

void RemoveRestoreFilesFrom(int32_t first) {
  CoreState& s = State();
  for (int32_t i = first; i <= s.MaxTextures && static_cast<size_t>(i) < s.TextureSlots.size(); ++i) {
    if (s.TextureSlots[static_cast<size_t>(i)].loaded) RemoveRestoreFile(i);
  }
}
}  // namespace

bool SaveTexturesForRestore() {
  CoreState& s = State();
  bool ok = true;
  for (int32_t i = 1; i <= s.MaxTextures && static_cast<size_t>(i) < s.TextureSlots.size(); ++i) {
    // The loop goes on after a failure, so each slot that cannot be saved gets its own error
    // block.
    if (s.TextureSlots[static_cast<size_t>(i)].loaded && !SaveTexture(i, RestoreFilePath(i))) ok = false;
  }
  // A backup with a gap cannot be reloaded: leave no file of it behind.
  if (!ok) RemoveRestoreFilesFrom(1);
  return ok;
}

Trapped ReloadTexturesAfterRestore() {
  CoreState& s = State();
  // Declared outside the try so that the handler knows which slot failed. Files of earlier slots
  // are already gone, so the clean-up starts at this one.
  int32_t i = 1;
  try {
    for (; i <= s.MaxTextures && static_cast<size_t>(i) < s.TextureSlots.size(); ++i) {
      const TextureSlot& slot = s.TextureSlots[static_cast<size_t>(i)];
      if (!slot.loaded) continue;
      detail::FillSlot(i, detail::ReadImageFile(RestoreFilePath(i), slot.colorKey));
      for (int k = 0; k < 4; ++k) DoEvents();
      // The file is deleted only after its slot has been filled; if reading or filling throws, the
      // handler removes it.
      RemoveRestoreFile(i);
      DoEvents();
    }
    return {};
  } catch (const std::exception& e) {
    WriteErrorBlock("init_texturesbackup", {}, e);
    RemoveRestoreFilesFrom(i);
    return Trapped(e);
  }
}

}  // namespace kwz
