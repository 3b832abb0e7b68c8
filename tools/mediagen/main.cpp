// Media generator: draws, synthesises, composes and packs the game's media.
//   mediagen <staging folder> <game folder> <contact sheet>
#include <chrono>
#include <cstdio>
#include <exception>

#include "Media.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: mediagen <staging folder> <game folder> <contact sheet.png>\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    media::GenerateAll(argv[1], argv[2], argv[3]);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("mediagen: media written in %.1f s\n", seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mediagen: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
