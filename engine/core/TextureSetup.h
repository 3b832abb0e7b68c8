#pragma once
// Inside the engine only: the slot table's life with the device. The engine root releases
// the textures with the device, and the device-loss recovery carries every loaded slot
// across the rebuild through "kwzrestore<slot>.dds" files in the media folder.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Trapped.h"
#include "platform/Image.h"

namespace kwz {

// Writes level 0 of a slot to a DDS file at a full path. Failures write the error block
// "Error: (SaveTexture)" and give False.
bool SaveTexture(int32_t index, std::string_view file);
int32_t GetTextureWidthPx(int32_t index);
int32_t GetTextureHeightPx(int32_t index);

// Releases the texture of every slot (and its pixels), yielding to the message pump after
// each; the loaded flags, names and colour keys stay for the reload.
void ReleaseTextures();

// The restore file of a slot: MediaPath & "kwzrestore" & slot & ".dds".
std::string RestoreFilePath(int32_t index);

// Saves every loaded slot to its restore file. True when every save succeeded; when one
// fails the files already written are deleted again, so nothing is left behind.
bool SaveTexturesForRestore();

// Makes every loaded slot again from its restore file with its stored colour key, on the
// display now in force, and deletes the files. An error writes the block
// "Error: (init_texturesbackup)", deletes the remaining restore files and is handed back.
Trapped ReloadTexturesAfterRestore();

namespace detail {
// Reads and decodes an image file (bounded) and turns its colour-key pixels transparent.
// Raises a kwz::Error with the reason on any failure.
platform::Image ReadImageFile(const std::string& path, int32_t colorKey);
// Puts an image into a slot as its texture and its CPU copy.
void FillSlot(int32_t index, platform::Image image);
}  // namespace detail

}  // namespace kwz
