#pragma once
// Drawing helpers over cairo and pango: an owned image surface, colours, shapes,
// lettering and a seeded random sequence, so every picture comes out the same on
// every build.
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>

typedef struct _PangoLayout PangoLayout;

namespace media {

struct Rgb {
  double r, g, b;
};

Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighten(Rgb c, double t);  // towards white
Rgb Darken(Rgb c, double t);   // towards black
void SetRgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// An ARGB image with its drawing context.
class Surface {
 public:
  Surface(int width, int height);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Writes the picture as PNG; throws when the file cannot be written.
  void WritePng(const std::filesystem::path& path) const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Saves and restores the cairo state around a scope.
class Saved {
 public:
  explicit Saved(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~Saved() { cairo_restore(cr_); }
  Saved(const Saved&) = delete;
  Saved& operator=(const Saved&) = delete;

 private:
  cairo_t* cr_;
};

// A deterministic random sequence (xorshift64*), independent of the C library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  double Next();                     // [0, 1)
  double Range(double lo, double hi);
  int Int(int lo, int hi);           // lo..hi inclusive

 private:
  uint64_t s_;
};

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Clips to one cell so that nothing drawn for it reaches a neighbour.
void ClipCell(cairo_t* cr, double x, double y, double w, double h);
// A soft round glow: colour at the centre fading to nothing at radius r.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha);

enum class Align { Left, Centre, Right };

struct Box {
  double x, y, w, h;
};

// Lettering set with pango. The text is laid out in `font` (a pango description such as
// "DejaVu Serif Bold 30") and centred in the box (x, y, w, h) vertically; horizontally
// as aligned.
struct Lettering {
  std::string text;
  std::string font;
  Rgb top, bottom;          // vertical gradient of the fill
  Rgb outline;
  double outlineWidth = 2.0;
  double shadow = 2.0;      // drop shadow offset; 0 for none
  double shadowAlpha = 0.5;
  double slant = 0.0;       // forward lean (x shift per unit of height), in place of an italic face
};
void DrawLettering(cairo_t* cr, const Lettering& l, double x, double y, double w, double h,
                   Align align = Align::Centre);
// The box that DrawLettering covers with the same arguments: the ink with its outline,
// shadow and lean.
Box LetteringBounds(cairo_t* cr, const Lettering& l, double x, double y, double w, double h,
                    Align align = Align::Centre);
// The ink width and height that the lettering takes.
void MeasureLettering(cairo_t* cr, const std::string& text, const std::string& font,
                      double& w, double& h);

}  // namespace media
