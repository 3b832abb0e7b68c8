/*
 * Paints a square emblem with cairo and pango from back to front: a dark field, a broken ring with
 * a dial, a hexagon, the lettering on it and a footer. The order matters, since later steps cover
 * earlier ones. The steps share the emblem's centre and palette and pass nothing on but the cairo
 * context. Its state is saved and restored around each step, but cairo does not save the path, so
 * a step must fill or stroke away what it built before the next begins.
 */
#include "LogoArt.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace logogen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kCx = 128.0;  // centre of the emblem
constexpr double kCy = 112.0;

struct Colour {
  double r, g, b;
};

// Splits 0xRRGGBB into cairo's range of 0 to 1: 0x3FD2FF gives 63/255, 210/255 and 255/255, about
// 0.25, 0.82 and 1.
constexpr Colour Rgb(unsigned v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

constexpr Colour kNight = Rgb(0x070B18);
constexpr Colour kDusk = Rgb(0x23395F);
constexpr Colour kCyan = Rgb(0x3FD2FF);
constexpr Colour kViolet = Rgb(0xB26BFF);
constexpr Colour kGold = Rgb(0xFFC94D);
constexpr Colour kMist = Rgb(0xA9BADB);

void Stop(cairo_pattern_t* p, double at, Colour c, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

// Gives back the reference the create call returned. The context holds its own reference to its
// source, so a pattern may go while it is still set there.
struct PatternFree {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Pattern = std::unique_ptr<cairo_pattern_t, PatternFree>;

struct ObjectFree {
  void operator()(void* p) const { g_object_unref(p); }
};
using Layout = std::unique_ptr<PangoLayout, ObjectFree>;

// Keeps the cairo state of one drawing step to itself.
class Step {
 public:
  explicit Step(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~Step() { cairo_restore(cr_); }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;

 private:
  cairo_t* cr_;
};

// A soft light: the colour at the centre fading to nothing at radius r.
void Light(cairo_t* cr, double x, double y, double r, Colour c, double alpha) {
  Step step(cr);
  Pattern p(cairo_pattern_create_radial(x, y, 0, x, y, r));
  Stop(p.get(), 0, c, alpha);
  // At 45% of the radius only 35% of the strength is left, which makes a bright core with a long
  // faint edge: radius 120 and alpha 0.18 give about 0.06 at 54 pixels.
  Stop(p.get(), 0.45, c, alpha * 0.35);
  Stop(p.get(), 1, c, 0);
  cairo_set_source(cr, p.get());
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
}

// A diagonal sweep from cyan to violet across the emblem.
Pattern Sweep() {
  // The ends are fixed points, (28, 12) and (228, 212), not the bounds of a shape, so the ring and
  // the hexagon's edge show parts of the same gradient.
  Pattern p(cairo_pattern_create_linear(kCx - 100, kCy - 100, kCx + 100, kCy + 100));
  Stop(p.get(), 0, kCyan);
  Stop(p.get(), 1, kViolet);
  return p;
}

void Background(cairo_t* cr) {
  Step step(cr);
  Pattern sky(cairo_pattern_create_radial(kCx, kCy, 8, kCx, kCy, 190));
  Stop(sky.get(), 0, kDusk);
  Stop(sky.get(), 1, kNight);
  cairo_set_source(cr, sky.get());
  cairo_paint(cr);
  // Faint pinstripes give the dark field a grain.
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, kMist.r, kMist.g, kMist.b, 0.035);
  // Each line climbs to the right by the full size, so the first starts one size left of the
  // field; starting at 0 would leave the upper left half bare.
  for (int i = -kLogoSize; i < kLogoSize; i += 6) {
    cairo_move_to(cr, i, kLogoSize);
    cairo_line_to(cr, i + kLogoSize, 0);
  }
  cairo_stroke(cr);
  Light(cr, kCx, kCy, 120, kCyan, 0.18);
}

// Three arcs of one ring with gaps between them, a fine full circle inside, and a bead
// of light at the head of every arc.
void Rings(cairo_t* cr) {
  Step step(cr);
  constexpr double kOuter = 98.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Pattern sweep = Sweep();
  for (int i = 0; i < 3; ++i) {
    // Angles grow clockwise because y points down, so -90 is the top. The arcs cover -76 to 16, 44
    // to 136 and 164 to 256 degrees, 28 degrees apart.
    const double from = (-90.0 + 120.0 * i + 14.0) * kPi / 180.0;
    const double to = from + 92.0 * kPi / 180.0;
    cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, 0.12);
    cairo_set_line_width(cr, 9.0);
    cairo_arc(cr, kCx, kCy, kOuter, from, to);
    cairo_stroke(cr);
    cairo_set_source(cr, sweep.get());
    cairo_set_line_width(cr, 3.2);
    cairo_arc(cr, kCx, kCy, kOuter, from, to);
    cairo_stroke(cr);
    const double bx = kCx + kOuter * std::cos(to);
    const double by = kCy + kOuter * std::sin(to);
    Light(cr, bx, by, 11, Rgb(0xFFFFFF), 0.8);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, bx, by, 2.4, 0, 2 * kPi);
    cairo_fill(cr);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_set_line_width(cr, 1.1);
  cairo_arc(cr, kCx, kCy, 86, 0, 2 * kPi);
  cairo_stroke(cr);
  // Tick marks every 15 degrees between the rings, like a dial.
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, kMist.r, kMist.g, kMist.b, 0.35);
  for (int deg = 0; deg < 360; deg += 15) {
    const double a = deg * kPi / 180.0;
    const double inner = deg % 45 == 0 ? 88.5 : 90.5;
    cairo_move_to(cr, kCx + inner * std::cos(a), kCy + inner * std::sin(a));
    cairo_line_to(cr, kCx + 93.0 * std::cos(a), kCy + 93.0 * std::sin(a));
  }
  cairo_stroke(cr);
}

// Corners at 30, 90, 150 degrees and so on put one at the top and one at the bottom. This only
// builds the path; the caller paints it.
void HexagonPath(cairo_t* cr, double radius) {
  for (int i = 0; i < 6; ++i) {
    const double a = (30.0 + 60.0 * i) * kPi / 180.0;
    const double x = kCx + radius * std::cos(a);
    const double y = kCy + radius * std::sin(a);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
}

void Hexagon(cairo_t* cr) {
  Step step(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  HexagonPath(cr, 74);
  Pattern face(cairo_pattern_create_linear(kCx, kCy - 74, kCx, kCy + 74));
  Stop(face.get(), 0, Rgb(0x1A2C52), 0.95);
  Stop(face.get(), 1, Rgb(0x0B1226), 0.95);
  cairo_set_source(cr, face.get());
  // Keeps the path so that the edge is stroked on the same outline; that stroke clears it before
  // the smaller hexagon is built.
  cairo_fill_preserve(cr);
  Pattern sweep = Sweep();
  cairo_set_source(cr, sweep.get());
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  HexagonPath(cr, 68);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// A layout of text in one font with extra space between the letters (in pixels).
Layout Lettering(cairo_t* cr, const char* text, const char* font, double spacing) {
  Layout layout(pango_cairo_create_layout(cr));
  PangoFontDescription* desc = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout.get(), desc);
  pango_font_description_free(desc);
  PangoAttrList* attrs = pango_attr_list_new();
  // Pango counts in 1/PANGO_SCALE of a pixel, so -1.5 becomes -1536. The list takes over the
  // attribute, so only the list is released below.
  pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(spacing * PANGO_SCALE)));
  pango_layout_set_attributes(layout.get(), attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_text(layout.get(), text, -1);
  return layout;
}

// Puts the layout's outline on the path with its inked box centred on (x, y).
void CentredPath(cairo_t* cr, PangoLayout* layout, double x, double y) {
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  // The ink box is measured from the layout's origin, so its offset comes off too: ink at x = 2
  // and 80 wide, centred on 128, puts the origin at 86 and the ink from 88 to 168.
  cairo_move_to(cr, x - ink.x - ink.width / 2.0, y - ink.y - ink.height / 2.0);
  pango_cairo_layout_path(cr, layout);
}

void Name(cairo_t* cr) {
  Step step(cr);
  Layout name = Lettering(cr, "kwz", "DejaVu Sans Bold 46px", -1.5);
  CentredPath(cr, name.get(), kCx, kCy - 10);
  // A halo first, widest and faintest outermost.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const double width : {12.0, 7.0, 3.5}) {
    // The strokes overlap, so the halo builds up towards the letters: 0.10 outermost, then 0.19,
    // then about 0.27 at their edge.
    cairo_set_source_rgba(cr, kCyan.r, kCyan.g, kCyan.b, 0.10);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
  }
  Pattern fill(cairo_pattern_create_linear(kCx, kCy - 34, kCx, kCy + 10));
  Stop(fill.get(), 0, Rgb(0xFFFFFF));
  Stop(fill.get(), 0.55, Rgb(0xE4F8FF));
  Stop(fill.get(), 1, Rgb(0x8FDFFF));
  cairo_set_source(cr, fill.get());
  cairo_fill(cr);

  Layout version = Lettering(cr, "210", "DejaVu Sans Bold 19px", 4.0);
  CentredPath(cr, version.get(), kCx + 2, kCy + 30);
  cairo_set_source_rgba(cr, kGold.r, kGold.g, kGold.b, 0.18);
  cairo_set_line_width(cr, 4.0);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, kGold.r, kGold.g, kGold.b);
  cairo_fill(cr);
  // A fine rule between the name and the number.
  Pattern rule(cairo_pattern_create_linear(kCx - 34, 0, kCx + 34, 0));
  Stop(rule.get(), 0, kCyan, 0);
  Stop(rule.get(), 0.5, kCyan, 0.9);
  Stop(rule.get(), 1, kViolet, 0);
  cairo_set_source(cr, rule.get());
  cairo_rectangle(cr, kCx - 34, kCy + 15, 68, 1.2);
  cairo_fill(cr);
}

void Footer(cairo_t* cr) {
  Step step(cr);
  constexpr double kFootY = 233.0;
  Layout word = Lettering(cr, "ENGINE", "DejaVu Sans Bold 12px", 6.0);
  CentredPath(cr, word.get(), kCx + 3, kFootY);
  cairo_set_source_rgb(cr, kMist.r, kMist.g, kMist.b);
  cairo_fill(cr);
  // Rules either side that fade outwards.
  for (const int side : {-1, 1}) {
    const double inner = kCx + side * 50.0;
    const double outer = kCx + side * 112.0;
    Pattern rule(cairo_pattern_create_linear(inner, 0, outer, 0));
    Stop(rule.get(), 0, kMist, 0.7);
    Stop(rule.get(), 1, kMist, 0);
    cairo_set_source(cr, rule.get());
    // On the left, inner is 78 and outer 16, so the rectangle must start at the smaller, 16, and
    // be 62 wide, while the gradient still runs from 78 outwards.
    cairo_rectangle(cr, std::min(inner, outer), kFootY - 0.5, std::abs(outer - inner), 1.0);
    cairo_fill(cr);
  }
}

}  // namespace

// Draws from (0, 0) in the context's user space. The background paints all that the clip lets
// through, so without the clip it would spill over the rest of the caller's surface; the caller's
// own clip is back on return.
void DrawLogo(cairo_t* cr) {
  Step step(cr);
  cairo_rectangle(cr, 0, 0, kLogoSize, kLogoSize);
  cairo_clip(cr);
  Background(cr);
  Rings(cr);
  Hexagon(cr);
  Name(cr);
  Footer(cr);
}

}  // namespace logogen
