/*
 * Asks fontconfig for the best face for a family and style, decides whether that face really is
 * the family, and reports what the renderer must imitate. Find asks once for the wanted family
 * and, if that is not installed, once more for the default, then copies file, index and names out
 * of the winning pattern.
 */
#include "platform/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <stdexcept>

namespace kwz::platform {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Fontconfig's answer for one family and style, and whether it is that family: the
// family itself and its metric equals are bound strongly in the substituted pattern,
// the general fallbacks only weakly.
struct Answer {
  Pattern match;
  bool installed = false;
};

Answer Ask(FcConfig* config, const std::string& family, bool bold, bool italic) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) throw std::runtime_error("fontconfig: out of memory");
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // A preference for scalable faces, not a filter.
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  // Both substitutions must precede the match. The first also adds the equal and fallback families
  // whose bindings the loops below read.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  Answer answer;
  FcResult result = FcResultNoMatch;
  answer.match.reset(FcFontMatch(config, pattern.get(), &result));
  // An empty family name never counts as installed, whatever face was matched.
  if (!answer.match || family.empty()) return answer;

  FcChar8* found = nullptr;
  // A face can carry several family names, so each is compared, ignoring case, with every family
  // in the pattern that is not weakly bound. One hit is enough.
  for (int i = 0; FcPatternGetString(answer.match.get(), FC_FAMILY, i, &found) == FcResultMatch; ++i) {
    FcValue value;
    FcValueBinding binding;
    for (int k = 0; FcPatternGetWithBinding(pattern.get(), FC_FAMILY, k, &value, &binding) == FcResultMatch;
         ++k) {
      if (binding != FcValueBindingWeak && value.type == FcTypeString &&
          strcasecmp(reinterpret_cast<const char*>(found), reinterpret_cast<const char*>(value.u.s)) == 0) {
        answer.installed = true;
        return answer;
      }
    }
  }
  return answer;
}

}  // namespace

void FontFinder::ConfigDeleter::operator()(FcConfig* config) const { FcConfigDestroy(config); }

FontFinder::FontFinder() : config_(FcInitLoadConfigAndFonts()) {
  if (!config_) throw std::runtime_error("fontconfig: the font configuration cannot be loaded");
}

FontFinder::~FontFinder() = default;

FoundFace FontFinder::Find(const std::string& family, bool bold, bool italic, const std::string& defaultFamily) {
  Answer answer = Ask(config_.get(), family, bold, italic);
  const bool fallback = !answer.installed;
  if (fallback && family != defaultFamily) {
    Answer standIn = Ask(config_.get(), defaultFamily, bold, italic);
    // Without a match for the default, the first answer stays and may still supply a file.
    if (standIn.match) answer = std::move(standIn);
  }
  FcChar8* file = nullptr;
  if (!answer.match || FcPatternGetString(answer.match.get(), FC_FILE, 0, &file) != FcResultMatch)
    throw std::runtime_error("fontconfig: no font is installed for \"" + family + "\"");

  FoundFace face;
  // The string belongs to the matched pattern and is copied before answer goes out of scope.
  face.File = reinterpret_cast<const char*>(file);
  face.Fallback = fallback;
  int index = 0;
  if (FcPatternGetInteger(answer.match.get(), FC_INDEX, 0, &index) == FcResultMatch) face.Index = index;
  FcChar8* name = nullptr;
  if (FcPatternGetString(answer.match.get(), FC_FAMILY, 0, &name) == FcResultMatch)
    face.Family = reinterpret_cast<const char*>(name);
  // The lookup leaves this value alone when the pattern has no weight, so such a face counts as
  // regular. Slant works the same way.
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(answer.match.get(), FC_WEIGHT, 0, &weight);
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(answer.match.get(), FC_SLANT, 0, &slant);
  // A demibold face is bold enough to be left alone. Likewise an oblique face passes for italic,
  // and only an upright one is slanted.
  face.SyntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  face.SyntheticItalic = italic && slant == FC_SLANT_ROMAN;
  return face;
}

}  // namespace kwz::platform
