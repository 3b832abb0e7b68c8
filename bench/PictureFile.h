#pragma once
// Pictures the benchmarks give the engine to load, written as uncompressed 32-bit TGA
// files with their alpha, rows top to bottom.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kwz::bench {

// argb: width x height pixels, rows top to bottom.
inline void WriteTga(const std::filesystem::path& path, int32_t width, int32_t height,
                     const std::vector<uint32_t>& argb) {
  const auto lo = [](int32_t v) { return static_cast<char>(v & 0xFF); };
  const auto hi = [](int32_t v) { return static_cast<char>((v >> 8) & 0xFF); };
  // Uncompressed true colour; eight bits of alpha, first row on top.
  const char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, lo(width), hi(width), lo(height), hi(height), 32, 0x28};
  std::string bytes(header, sizeof header);
  bytes.reserve(bytes.size() + argb.size() * 4);
  for (uint32_t p : argb) {
    for (int shift : {0, 8, 16, 24}) bytes += static_cast<char>(p >> shift);  // B, G, R, A
  }
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A side x side picture of one colour.
inline void WritePlainTga(const std::filesystem::path& path, int32_t side, uint32_t argb) {
  WriteTga(path, side, side, std::vector<uint32_t>(static_cast<size_t>(side) * static_cast<size_t>(side), argb));
}

}  // namespace kwz::bench
