// The board pictures behind the orbs (510 x 960, joining top to bottom because the game
// scrolls them without end) and the cloud layer (300 x 300, joining on all sides).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Layout.h"
#include "Media.h"
#include "Scenery.h"

namespace media {

namespace {

// Paints six board backgrounds and a cloud layer and saves them as PNG files. WriteBoards gives
// each painter a new surface, darkens the result with SideVignette, writes it under the name at
// the same index, then calls WriteClouds. A painter seeds its own Rng with a fixed number, so
// changing one board leaves the others alone. It lays a periodic ground first, then shapes from
// back to front, with the motes last. Shapes near the top or bottom go through Wrapped, while the
// clouds tile because their noise lattice repeats.
constexpr double kW = 510, kH = 960;

// Draws `draw` at y and, near an edge, once more a period away, so shapes that cross
// the bottom edge come back in at the top.
void Wrapped(double y, double reach, const std::function<void(double)>& draw) {
  draw(y);
  if (y - reach < 0) draw(y + kH);
  if (y + reach > kH) draw(y - kH);
}

void Motes(cairo_t* cr, Rng& rng, int count, Rgb colour, double rmin, double rmax, double amin, double amax) {
  for (int i = 0; i < count; ++i) {
    // Separate initialisers run left to right, which fixes the order in which the sequence is used
    // up.
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(rmin, rmax), a = rng.Range(amin, amax);
    Wrapped(y, r, [&](double yy) { Glow(cr, x, yy, r, colour, a); });
  }
}

void MossyGlade(cairo_t* cr) {
  Rng rng(1);
  FillPeriodic(cr, kW, kH, Hex(0x12281a), Hex(0x1c3618), kH);
  for (int i = 0; i < 60; ++i) {  // soft moss patches
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(30, 80), a = rng.Range(0.15, 0.3);
    Wrapped(y, r, [&](double yy) { Glow(cr, x, yy, r, Hex(0x3d6a26), a); });
  }
  // The trunks already span the full height from 0 to kH, so they need no wrapped copy.
  DrawTrunk(cr, 14, 0, kH, 34, Hex(0x3b2b1a), 0.9, rng);
  DrawTrunk(cr, 496, 0, kH, 40, Hex(0x3b2b1a), 0.9, rng);
  for (int i = 0; i < 26; ++i) {
    const double x = rng.Range(20, 490), y = rng.Range(0, kH), len = rng.Range(50, 100), a = rng.Range(-1.2, 1.2);
    Wrapped(y, len, [&](double yy) { DrawFern(cr, x, yy, len, a, Hex(0x3a6a2c), 0.4); });
  }
  for (int i = 0; i < 40; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), a = rng.Range(0, 6.3);
    Wrapped(y, 12, [&](double yy) { DrawLeaf(cr, x, yy, 9, a, Hex(0x6aa83a), 0.35); });
  }
  Motes(cr, rng, 50, {0.9, 1, 0.6}, 2, 5, 0.3, 0.6);
}

void GlowCave(cairo_t* cr) {
  Rng rng(2);
  FillPeriodic(cr, kW, kH, Hex(0x16152a), Hex(0x221d3a), kH);
  for (int i = 0; i < 70; ++i) {  // rock faces
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), rx = rng.Range(25, 70), ry = rng.Range(15, 45);
    Wrapped(y, ry * 1.3, [&](double yy) { DrawStone(cr, x, yy, rx, ry, Hex(0x2e2a48), 0.55); });
  }
  for (int i = 0; i < 22; ++i) {
    const double x = rng.Range(10, 500), y = rng.Range(0, kH), size = rng.Range(8, 16);
    const Rgb cap = rng.Next() < 0.5 ? Hex(0x4fd8e0) : Hex(0x9a7cf0);
    Wrapped(y, size * 3, [&](double yy) { DrawMushroom(cr, x, yy, size, cap, 0.8); });
  }
  for (int i = 0; i < 16; ++i) {  // crystals
    const double x = rng.Range(10, 500), y = rng.Range(0, kH), h = rng.Range(14, 30), a = rng.Range(-0.5, 0.5);
    // The glow sits h / 2 above the base with radius 1.4 h, so it extends 1.9 h upwards; a reach
    // of 2 h covers it. The crystal stands on the origin and therefore turns about its base. Saved
    // undoes that transform before a second copy is drawn.
    Wrapped(y, h * 2, [&](double yy) {
      Saved s(cr);
      Glow(cr, x, yy - h / 2, h * 1.4, {0.5, 0.9, 1}, 0.25);
      cairo_translate(cr, x, yy);
      cairo_rotate(cr, a);
      cairo_move_to(cr, -h * 0.2, 0);
      cairo_line_to(cr, -h * 0.22, -h * 0.7);
      cairo_line_to(cr, 0, -h);
      cairo_line_to(cr, h * 0.22, -h * 0.7);
      cairo_line_to(cr, h * 0.2, 0);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 0.6, 0.9, 1, 0.55);
      cairo_fill(cr);
    });
  }
  Motes(cr, rng, 60, {0.5, 0.95, 1}, 1.5, 4, 0.3, 0.7);
}

void BrookStones(cairo_t* cr) {
  Rng rng(3);
  FillPeriodic(cr, kW, kH, Hex(0x143844), Hex(0x1b4650), kH);
  for (int i = 0; i < 90; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), rx = rng.Range(10, 34), ry = rx * rng.Range(0.55, 0.8);
    const Rgb c = Mix(Hex(0x5a5446), Hex(0x7a8a80), rng.Next());
    Wrapped(y, ry * 1.3, [&](double yy) { DrawStone(cr, x, yy, rx, ry, c, 0.6); });
  }
  for (int i = 0; i < 70; ++i) {  // ripples
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), w = rng.Range(20, 60);
    // The control points lie 4 above and below yy and half the line is 0.7 wide, so 6 is enough
    // reach.
    Wrapped(y, 6, [&](double yy) {
      cairo_move_to(cr, x - w / 2, yy);
      cairo_curve_to(cr, x - w / 4, yy - 4, x + w / 4, yy + 4, x + w / 2, yy);
      cairo_set_line_width(cr, 1.4);
      cairo_set_source_rgba(cr, 0.75, 0.95, 1, 0.18);
      cairo_stroke(cr);
    });
  }
  for (int side = 0; side < 2; ++side) {  // reeds along the banks
    for (int i = 0; i < 40; ++i) {
      const double x = side == 0 ? rng.Range(0, 26) : rng.Range(484, 510), y = rng.Range(0, kH), len = rng.Range(40, 90);
      // A reed only grows upwards, but Wrapped tests both edges. With y 900 and len 80 the extra
      // copy starts at -60 and stays out of sight, which costs time but changes nothing.
      Wrapped(y, len, [&](double yy) {
        cairo_move_to(cr, x, yy);
        cairo_curve_to(cr, x + 3, yy - len * 0.5, x - 2, yy - len * 0.8, x + (side == 0 ? 6 : -6), yy - len);
        cairo_set_line_width(cr, 2.2);
        cairo_set_source_rgba(cr, 0.35, 0.55, 0.25, 0.7);
        cairo_stroke(cr);
      });
    }
  }
  Motes(cr, rng, 30, {0.8, 1, 1}, 2, 4, 0.2, 0.4);
}

void DuskWood(cairo_t* cr) {
  Rng rng(4);
  FillPeriodic(cr, kW, kH, Hex(0x2e1d3a), Hex(0x3d2440), kH);
  for (int i = 0; i < 7; ++i) {
    DrawTrunk(cr, 20 + i * 78 + rng.Range(-10, 10), 0, kH, rng.Range(18, 34), Hex(0x241630), 0.7, rng);
  }
  for (int i = 0; i < 24; ++i) {  // hanging vines
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), len = rng.Range(60, 160);
    Wrapped(y, len, [&](double yy) {
      cairo_move_to(cr, x, yy);
      cairo_curve_to(cr, x + 10, yy + len * 0.3, x - 10, yy + len * 0.7, x + 4, yy + len);
      cairo_set_line_width(cr, 1.8);
      cairo_set_source_rgba(cr, 0.3, 0.45, 0.25, 0.6);
      cairo_stroke(cr);
      // The sway comes from t alone, so a vine's wrapped copy carries its leaves in the same
      // places.
      for (double t = 0.1; t < 1; t += 0.15) {
        DrawLeaf(cr, x + std::sin(t * 6) * 6, yy + len * t, 5, t * 5, Hex(0x4d7a3a), 0.6);
      }
    });
  }
  Motes(cr, rng, 70, {1, 0.9, 0.4}, 2, 6, 0.35, 0.8);
}

void AmberFall(cairo_t* cr) {
  Rng rng(5);
  FillPeriodic(cr, kW, kH, Hex(0x2e1c10), Hex(0x45291a), kH);
  for (int i = 0; i < 8; ++i) {  // branches crossing
    const double y = rng.Range(0, kH), x0 = rng.Next() < 0.5 ? 0 : kW, x1 = rng.Range(200, 400);
    const double dy = rng.Range(-40, 40), width = rng.Range(5, 10);
    // The far end strays up to 40 from yy and half the thickest line adds 5, which a reach of 60
    // covers.
    Wrapped(y, 60, [&](double yy) {
      cairo_move_to(cr, x0, yy);
      cairo_curve_to(cr, 150, yy - 30, 330, yy + 30, x1, yy + dy);
      cairo_set_line_width(cr, width);
      cairo_set_source_rgba(cr, 0.16, 0.09, 0.04, 0.7);
      cairo_stroke(cr);
    });
  }
  const Rgb leaves[] = {Hex(0xd8702a), Hex(0xc8402a), Hex(0xe0b030), Hex(0x9a5a20)};
  for (int i = 0; i < 110; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), size = rng.Range(9, 18), a = rng.Range(0, 6.3);
    const Rgb c = leaves[rng.Int(0, 3)];
    const double alpha = rng.Range(0.35, 0.7);
    Wrapped(y, size, [&](double yy) { DrawLeaf(cr, x, yy, size, a, c, alpha); });
  }
  Motes(cr, rng, 30, {1, 0.8, 0.4}, 2, 5, 0.2, 0.45);
}

void StarFern(cairo_t* cr) {
  Rng rng(6);
  FillPeriodic(cr, kW, kH, Hex(0x0d1530), Hex(0x172244), kH);
  for (int i = 0; i < 3; ++i) {  // faint nebulae
    const double x = rng.Range(80, 430), y = rng.Range(0, kH);
    Wrapped(y, 220, [&](double yy) { Glow(cr, x, yy, 220, Hex(0x3a4a8a), 0.3); });
  }
  for (int i = 0; i < 260; ++i) {
    const double x = rng.Range(0, kW), y = rng.Range(0, kH), r = rng.Range(0.5, 1.6), a = rng.Range(0.4, 1);
    Wrapped(y, 2, [&](double yy) {
      cairo_arc(cr, x, yy, r, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.95, 0.95, 1, a);
      cairo_fill(cr);
    });
  }
  for (int i = 0; i < 14; ++i) {  // fern silhouettes reaching in from the sides
    const bool left = i % 2 == 0;
    // Roots may lie up to 5 beyond the picture's side, and the sign of the angle mirrors the lean
    // for the right-hand ferns.
    const double x = left ? rng.Range(-5, 20) : rng.Range(490, 515), y = rng.Range(0, kH), len = rng.Range(90, 150);
    const double a = left ? rng.Range(0.6, 1.3) : -rng.Range(0.6, 1.3);
    Wrapped(y, len, [&](double yy) { DrawFern(cr, x, yy, len, a, Hex(0x0a1a14), 0.9); });
  }
  Motes(cr, rng, 25, {0.7, 1, 0.6}, 2, 5, 0.4, 0.8);
}

// Value noise on a lattice that wraps every `cells` cells, so the picture tiles.
class TilingNoise {
 public:
  // Fills a square lattice with values in [0, 1). `cells` must be positive, since Value divides by
  // it.
  TilingNoise(int cells, uint64_t seed) : cells_(cells), values_(size_t(cells) * cells) {
    Rng rng(seed);
    for (double& v : values_) v = rng.Next();
  }
  // u, v in [0, 1): one period of the picture.
  double At(double u, double v) const {
    // With 5 cells and u 0.98, x is 4.9: the point lies between column 4 and column 5, which Value
    // wraps to column 0. The right edge thus runs into the left one without a step.
    const double x = u * cells_, y = v * cells_;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - x0), fy = Smooth(y - y0);
    const double a = Value(x0, y0), b = Value(x0 + 1, y0), c = Value(x0, y0 + 1), d = Value(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
  }

 private:
  // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with slope and curvature zero at both ends, so no creases
  // show along the lattice lines.
  static double Smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
  double Value(int x, int y) const {
    // In C++ the remainder of a negative number is not positive, hence the second step: -1 with 5
    // cells becomes 4.
    x = ((x % cells_) + cells_) % cells_;
    y = ((y % cells_) + cells_) % cells_;
    return values_[size_t(y) * cells_ + x];
  }
  int cells_;
  std::vector<double> values_;
};

// Soft clouds from a few octaves of tiling noise: white tops, a cool grey underside.
void WriteClouds(const fs::path& dir) {
  const int size = 300;
  Surface img(size, size);
  // Whole cell counts make each octave repeat after exactly one picture; 3 cells give features
  // about 100 pixels wide, 30 cells about 10. The weights sum to 1, which keeps the field in the
  // range that the thresholds below expect.
  const TilingNoise octaves[] = {{3, 21}, {5, 22}, {10, 23}, {15, 24}, {30, 25}};
  const double weights[] = {0.38, 0.3, 0.18, 0.09, 0.05};
  std::vector<double> field(size_t(size) * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double n = 0;
      for (int o = 0; o < 5; ++o) n += weights[o] * octaves[o].At(double(x) / size, double(y) / size);
      field[size_t(y) * size + x] = n;
    }
  }
  // Cairo needs a flush before its pixels are touched directly and the mark_dirty call afterwards.
  // The field is complete by now because shading looks ten rows ahead.
  cairo_surface_flush(img.surface());
  unsigned char* data = cairo_image_surface_get_data(img.surface());
  const int stride = cairo_image_surface_get_stride(img.surface());
  for (int y = 0; y < size; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < size; ++x) {
      const double n = field[size_t(y) * size + x];
      // Density up to 0.46 is clear sky and about 0.79 gives the thickest cloud. For n 0.6 the
      // ramp is 0.42, the smooth curve makes it 0.38, and the final opacity is 0.35.
      double alpha = std::clamp((n - 0.46) * 3.0, 0.0, 1.0);
      alpha = alpha * alpha * (3 - 2 * alpha) * 0.92;
      // Shade by the slope: where the field falls away downwards the cloud is in shadow.
      const double below = field[size_t((y + 10) % size) * size + x];
      // A level field gives 0.93; a point 0.05 denser than the one ten rows down reaches the limit
      // of 1. Those rows wrap too, so the shading has no seam.
      const double light = std::clamp(0.93 + (n - below) * 1.5, 0.8, 1.0);
      // ARGB32 pixels hold colour already multiplied by alpha. As c and light never exceed 1, no
      // channel can exceed the alpha byte.
      const auto channel = [&](double c) { return static_cast<uint32_t>(std::lround(255 * c * light * alpha)); };
      row[x] = static_cast<uint32_t>(std::lround(255 * alpha)) << 24 | channel(0.98) << 16 | channel(0.99) << 8 |
               channel(1.0);
    }
  }
  cairo_surface_mark_dirty(img.surface());
  img.WritePng(dir / "clouds.png");
}

}  // namespace

void WriteBoards(const fs::path& dir) {
  // The order must follow BoardNames, because the loop pairs them by index and runs to the number
  // of names. A new name needs its painter at the same position.
  const std::function<void(cairo_t*)> painters[] = {MossyGlade, GlowCave, BrookStones,
                                                    DuskWood,   AmberFall, StarFern};
  const auto& names = BoardNames();
  for (size_t i = 0; i < names.size(); ++i) {
    Surface img(static_cast<int>(kW), static_cast<int>(kH));
    painters[i](img.cr());
    SideVignette(img.cr(), kW, kH, 0.45);
    img.WritePng(dir / (names[i] + ".png"));
  }
  WriteClouds(dir);
}

}  // namespace media
