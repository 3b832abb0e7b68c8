#pragma once
// What the logo generator writes: the JPEG file of the picture, and the C++ source that
// carries its bytes into the engine library.
#include <cairo.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace logogen {

// Encodes an opaque ARGB picture as a baseline JFIF file at the given quality (1..100)
// and returns its bytes. Throws when the encoder fails.
std::string WriteJpeg(cairo_surface_t* picture, const std::filesystem::path& path, int quality);

// The C++ source of the engine's embedded logo: the bytes as an array behind the
// accessor that engine/root/LogoImage.h declares.
std::string LogoSource(std::string_view jpeg);

// Writes data beside path and renames it into place; throws on failure.
void ReplaceFile(const std::filesystem::path& path, std::string_view data);

}  // namespace logogen
