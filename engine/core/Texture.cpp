// Texture slots: loading, making, saving and the size queries.
#include <kwz210/Texture.h>

#include <algorithm>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/Log.h"
#include "core/TextureDraw.h"
#include "core/TextureSetup.h"
#include "platform/Display.h"
#include "platform/ImageCodec.h"
#include "platform/Paths.h"

namespace kwz {

namespace {

// Slot 0 is never a valid index. The table's own size is checked as well as MaxTextures, so that a
// limit larger than the table cannot lead to a read past its end.
bool InTable(int32_t index) {
  const CoreState& s = State();
  return index >= 1 && index <= s.MaxTextures && static_cast<size_t>(index) < s.TextureSlots.size();
}

// Empties a slot before it is filled again.
void ReleaseSlot(TextureSlot& slot) {
  if (!slot.loaded) return;
  slot.loaded = false;
  slot.texture.reset();
  slot.pixels.reset();
  DoEvents();
}

// Unlike ReleaseSlot this does not look at loaded: a fill that failed halfway may have left a
// texture or pixels behind while loaded is still false.
void ClearSlot(TextureSlot& slot) {
  slot.loaded = false;
  slot.texture.reset();
  slot.pixels.reset();
}

// The budget the engine's textures are held within; the estimate of what is left is
// this less the pixels of the loaded slots.
constexpr int64_t kTextureMemoryBudget = int64_t{512} << 20;

}  // namespace

// Fills one slot from an image file. A bad index returns false without a log entry; a failure
// while reading or filling is logged and leaves the slot empty, since the earlier picture is
// released first.
bool Texture::Load(int32_t Index, const std::string& FileNameOnly, int32_t ColorKeyValue, bool UseFullPath) {
  CoreState& s = State();
  // -1 asks for the default key, so opaque white, which is the same number, cannot be chosen as a
  // key.
  const int32_t key = ColorKeyValue == -1 ? draw::DefaultColorKey : ColorKeyValue;
  if (!InTable(Index)) return false;
  TextureSlot& slot = s.TextureSlots[static_cast<size_t>(Index)];
  ReleaseSlot(slot);
  // The two parts are joined as they are, so MediaPath must bring its own trailing separator.
  const std::string path = UseFullPath ? FileNameOnly : s.MediaPath + FileNameOnly;
  const std::initializer_list<std::string> lines = {"Path=" + s.MediaPath, "Filename=" + FileNameOnly};
  try {
    // A file of fewer than 2 bytes counts as missing.
    if (!platform::FileHasData(path)) Raise(err::FileNotFound, "Texture", "File not found: " + path);
    detail::FillSlot(Index, detail::ReadImageFile(path, key));
    slot.fileName = path;
    slot.colorKey = key;
    // Set last, so that the slot counts as loaded only once its picture, name and key are in
    // place.
    slot.loaded = true;
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("Texture.Load", lines, e);
    ClearSlot(slot);
    return false;
  }
}

// Loads t1, t2 and so on with the given extension from MediaPath into the slots of the same
// number. A missing file is logged, its slot emptied and the rest still tried, with false returned
// at the end; an exception stops the batch at once, and slots filled before it stay loaded.
bool Texture::LoadBatch(double Total, int32_t ColorKeyValue, const std::string& ext) {
  CoreState& s = State();
  const int32_t key = ColorKeyValue == -1 ? draw::DefaultColorKey : ColorKeyValue;
  // Written as a negation so that NaN is refused too. The limit is tested before rounding: with
  // MaxTextures 10, a Total of 10.4 is refused though it would round to 10.
  if (!(Total >= 1) || Total > s.MaxTextures) {
    WriteLog(LogSeparator);
    WriteLog("Error: (Texture.LoadBatch)");
    WriteLog("Total passed < 1 or > texture max.");
    return false;
  }
  const int32_t total = CLng(Total);
  bool result = true;
  std::string name;
  try {
    for (int32_t i = 1; i <= total; ++i) {
      name = "t" + std::to_string(i) + "." + ext;
      TextureSlot& slot = draw::Slot(i, "Texture.LoadBatch");
      ReleaseSlot(slot);
      const std::string path = s.MediaPath + name;
      if (!platform::FileHasData(path)) {
        WriteLog(LogSeparator);
        WriteLog("Error: (Texture.LoadBatch)");
        WriteLog("Path=" + s.MediaPath);
        WriteLog("Filename=" + name);
        ClearSlot(slot);
        result = false;
        continue;
      }
      detail::FillSlot(i, detail::ReadImageFile(path, key));
      slot.fileName = path;
      slot.colorKey = key;
      slot.loaded = true;
    }
  } catch (const std::exception& e) {
    WriteErrorBlock("Texture.LoadBatch", {"Path=" + s.MediaPath, "Filename=" + name}, e);
    return false;
  }
  return result;
}

// Makes a square slot with no file name. Index 2 is the lowest allowed because slot Index - 1 must
// exist; the slot is emptied before the size is checked, so a refused size also loses the earlier
// picture.
bool Texture::Create(int32_t Index, int32_t WidthAndHeight) {
  CoreState& s = State();
  if (Index < 2 || !InTable(Index)) return false;
  TextureSlot& slot = s.TextureSlots[static_cast<size_t>(Index)];
  ReleaseSlot(slot);
  try {
    // The new texture takes the format of the slot before it, which must hold one.
    draw::SlotTexture(Index - 1, "Texture.Create");
    if (WidthAndHeight < 1 || WidthAndHeight > GetMaxTextureWidth())
      Raise(err::InvalidProcedureCall, "Texture.Create");
    detail::FillSlot(Index, platform::Image(WidthAndHeight, WidthAndHeight, 0));
    slot.colorKey = draw::DefaultColorKey;
    slot.fileName.clear();
    slot.loaded = true;
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("Texture.Create", {}, e);
    ClearSlot(slot);
    return false;
  }
}

// Works from the CPU pixels in the slot, so nothing is read back from the renderer. The whole file
// is encoded in memory first, and an empty result counts as a failure before anything is written.
bool Texture::Save(int32_t Index, const std::string& FileNameOnly, bool UseFullPath, KWZTextureSaveFormat Format) {
  const std::string path = UseFullPath ? FileNameOnly : State().MediaPath + FileNameOnly;
  try {
    const TextureSlot& slot = draw::Slot(Index, "Texture.Save");
    if (!slot.pixels) Raise(err::ObjectNotSet, "Texture.Save");
    std::string bytes;
    // The image file formats by their numbers: BMP 0, JPG 1, TGA 2, PNG 3, DDS 4, PPM 5, DIB 6.
    switch (static_cast<int32_t>(Format)) {
      case 0:
      case 6:
        bytes = platform::EncodeBmp(*slot.pixels);
        break;
      case 1:
        bytes = platform::EncodeJpeg(*slot.pixels);
        break;
      case 2:
        bytes = platform::EncodeTga(*slot.pixels);
        break;
      case 3:
        bytes = platform::EncodePng(*slot.pixels);
        break;
      case 4:
        bytes = platform::EncodeDds(*slot.pixels);
        break;
      case 5:
        bytes = platform::EncodePpm(*slot.pixels);
        break;
      default:
        Raise(err::InvalidProcedureCall, "Texture.Save", "Unsupported image file format " + std::to_string(Format));
    }
    if (bytes.empty() || !platform::WriteFileAtomic(path, bytes)) Raise(err::PathFileAccessError, "Texture.Save");
    DoEvents();
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("Texture.Save", {"File: " + path}, e);
    return false;
  }
}

bool Texture::Flush() {
  // The renderer keeps no evictable copies of its own (the slots hold the CPU copies), so
  // there is nothing to discard; yield as the call always did.
  DoEvents();
  return true;
}

bool Texture::IsLoaded(int32_t Index) {
  if (!InTable(Index)) {
    WriteLog("Error: Index passed to Texture.IsLoaded < 1 or > MaxTextures.");
    return false;
  }
  return State().TextureSlots[static_cast<size_t>(Index)].loaded;
}

// The returned pointer shares ownership with the slot, so a caller that keeps it holds the texture
// alive after the slot is emptied.
std::shared_ptr<TextureObject> Texture::GetHandle(int32_t Index) {
  if (!InTable(Index)) return nullptr;
  const TextureSlot& slot = State().TextureSlots[static_cast<size_t>(Index)];
  return slot.loaded ? slot.texture : nullptr;
}

int32_t Texture::GetWidth(int32_t Index) { return GetTextureWidthPx(Index); }
int32_t Texture::GetHeight(int32_t Index) { return GetTextureHeightPx(Index); }
// The engine's own limit, lowered to the renderer's where it has a smaller one.
int32_t Texture::GetMaxTextureWidth() {
  const auto& display = State().Display;
  const int32_t renderer = display ? display->MaxTextureSize() : 0;
  // 0 stands for no display or no limit reported and must not reach min, which would then give 0.
  return renderer > 0 ? std::min(renderer, platform::MaxImageSide) : platform::MaxImageSide;
}
int32_t Texture::GetMaxTextureHeight() { return GetMaxTextureWidth(); }

// Counts the slots that hold pixels, at 4 bytes a pixel: one 1024 x 1024 picture takes 4194304
// bytes and leaves 532676608. Going over the budget gives 0, and the budget itself fits the 32-bit
// result.
int32_t Texture::GetAvailableTextureMemory() {
  int64_t used = 0;
  for (const TextureSlot& slot : State().TextureSlots) {
    if (slot.pixels) used += static_cast<int64_t>(slot.pixels->Pixels().size()) * 4;
  }
  return static_cast<int32_t>(std::max<int64_t>(0, kTextureMemoryBudget - used));
}

}  // namespace kwz
