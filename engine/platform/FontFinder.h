#pragma once
// Finds the font file for a family name and style through fontconfig. Fontconfig always
// offers some face; a family counts as installed only when the face it offers is that
// family or one fontconfig holds to be its equal (Liberation Sans for Arial, Liberation
// Serif for Times New Roman), not one of its general fallbacks.
#include <cstdint>
#include <memory>
#include <string>

struct _FcConfig;

namespace kwz::platform {

struct FoundFace {
  std::string File;
  int32_t Index = 0;       // the face within the file
  std::string Family;      // the family of the face found
  bool Fallback = false;   // the family asked for is not installed
  bool SyntheticBold = false;    // bold was asked for and the face is not bold
  bool SyntheticItalic = false;  // italic was asked for and the face is upright
};

class FontFinder {
 public:
  // Loads the system's font configuration; throws std::runtime_error when it cannot.
  FontFinder();
  ~FontFinder();
  FontFinder(const FontFinder&) = delete;
  FontFinder& operator=(const FontFinder&) = delete;

  // The face for family and style. A family that is not installed gives the face of
  // defaultFamily (or, when that is missing too, fontconfig's own choice) with Fallback
  // set. Throws std::runtime_error when no font file can be found at all.
  FoundFace Find(const std::string& family, bool bold, bool italic, const std::string& defaultFamily);

 private:
  struct ConfigDeleter {
    void operator()(_FcConfig* config) const;
  };
  std::unique_ptr<_FcConfig, ConfigDeleter> config_;
};

}  // namespace kwz::platform
