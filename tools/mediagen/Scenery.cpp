/*
 * Paints single pieces of woodland scenery and whole-picture washes onto a Cairo context that the
 * caller owns. Each routine builds a path, fills or strokes it in shades derived from the colour
 * passed in, and keeps nothing for the next call. Since paint lands on top of earlier paint, the
 * caller's order of calls decides what stands in front. The pieces work between Saved guards,
 * while the two full-size washes leave their source set on the context. Random detail comes from
 * the caller's generator, so those calls also advance its sequence.
 */
#include "Scenery.h"

#include <cmath>

namespace media {

void DrawTrunk(cairo_t* cr, double x, double y0, double y1, double width, Rgb colour, double alpha,
               Rng& rng) {
  Saved s(cr);
  cairo_rectangle(cr, x - width / 2, y0, width, y1 - y0);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - width / 2, 0, x + width / 2, 0);
  const Rgb dark = Darken(colour, 0.5), light = Lighten(colour, 0.12);
  cairo_pattern_add_color_stop_rgba(p, 0, dark.r, dark.g, dark.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.35, light.r, light.g, light.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Bark ridges run the full height so the trunk joins itself when tiled.
  for (int i = 0; i < static_cast<int>(width / 5); ++i) {
    const double rx = x - width / 2 + rng.Range(2, width - 2);
    cairo_move_to(cr, rx, y0);
    cairo_line_to(cr, rx, y1);
    cairo_set_line_width(cr, rng.Range(0.8, 2.0));
    SetRgb(cr, Darken(colour, 0.6), alpha * 0.45);
    cairo_stroke(cr);
  }
}

void DrawLeaf(cairo_t* cr, double x, double y, double size, double angle, Rgb colour, double alpha) {
  Saved s(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  // From here the leaf is drawn in units of size, so line widths scale too: 0.08 at size 8 strokes
  // 0.64 pixels. The size must not be zero, because Cairo rejects a matrix it cannot invert.
  cairo_scale(cr, size, size);
  cairo_move_to(cr, 0, -1);
  cairo_curve_to(cr, 0.6, -0.6, 0.55, 0.4, 0, 1);
  cairo_curve_to(cr, -0.55, 0.4, -0.6, -0.6, 0, -1);
  cairo_close_path(cr);
  SetRgb(cr, colour, alpha);
  cairo_fill(cr);
  cairo_move_to(cr, 0, -0.9);
  cairo_line_to(cr, 0, 1.15);
  cairo_set_line_width(cr, 0.08);
  SetRgb(cr, Darken(colour, 0.45), alpha);
  cairo_stroke(cr);
}

void DrawFern(cairo_t* cr, double x, double y, double length, double angle, Rgb colour, double alpha) {
  Saved s(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  const int pairs = 11;
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, length * 0.05, -length * 0.4, length * 0.15, -length * 0.8, length * 0.3, -length);
  cairo_set_line_width(cr, length * 0.025);
  SetRgb(cr, Darken(colour, 0.3), alpha);
  cairo_stroke(cr);
  for (int k = 1; k <= pairs; ++k) {
    // Dividing by pairs + 1 keeps leaflets off both root and tip. With length 60 and k = 6, t is
    // 0.5, the joint sits at (4.5, -30) and the leaflet radius is 6.75.
    const double t = k / double(pairs + 1);
    const double px = length * 0.3 * t * t, py = -length * t;
    const double leaf = length * 0.18 * (1 - t * 0.75);
    for (int side = -1; side <= 1; side += 2) {
      Saved l(cr);
      cairo_translate(cr, px, py);
      cairo_rotate(cr, side * 1.2 + 0.15);
      Ellipse(cr, 0, -leaf, leaf * 0.3, leaf);
      SetRgb(cr, Mix(colour, Lighten(colour, 0.3), t), alpha);
      cairo_fill(cr);
    }
  }
}

void DrawMushroom(cairo_t* cr, double x, double y, double size, Rgb cap, double glow) {
  Saved s(cr);
  // The halo goes first so that stem and cap cover its middle.
  if (glow > 0) Glow(cr, x, y - size * 0.7, size * 2.4, cap, 0.35 * glow);
  cairo_move_to(cr, x - size * 0.22, y);
  cairo_curve_to(cr, x - size * 0.2, y - size * 0.5, x - size * 0.15, y - size * 0.7, x - size * 0.12, y - size * 0.75);
  cairo_line_to(cr, x + size * 0.12, y - size * 0.75);
  cairo_curve_to(cr, x + size * 0.15, y - size * 0.7, x + size * 0.2, y - size * 0.5, x + size * 0.22, y);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0xe6dcc4), glow > 0 ? 0.9 : 1);
  cairo_fill(cr);
  // The cap's base is at 0.7 of size while the stem reaches 0.75, and this overlap hides the
  // joint.
  cairo_move_to(cr, x - size * 0.6, y - size * 0.7);
  cairo_curve_to(cr, x - size * 0.55, y - size * 1.25, x + size * 0.55, y - size * 1.25, x + size * 0.6, y - size * 0.7);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - size * 1.2, 0, y - size * 0.7);
  const Rgb top = Lighten(cap, glow > 0 ? 0.5 : 0.15), bottom = Darken(cap, 0.3);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  for (int d = -1; d <= 1; ++d) {
    cairo_arc(cr, x + d * size * 0.28, y - size * (d == 0 ? 1.02 : 0.9), size * 0.07, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 0.95, 0.85);
    cairo_fill(cr);
  }
}

void DrawStone(cairo_t* cr, double x, double y, double rx, double ry, Rgb colour, double alpha) {
  Saved s(cr);
  Ellipse(cr, x + rx * 0.12, y + ry * 0.18, rx, ry);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3 * alpha);
  cairo_fill(cr);
  Ellipse(cr, x, y, rx, ry);
  // The bright point lies up and to the left, always inside the outer circle. Using the longer
  // radius lets the gradient reach every edge of a flat stone.
  cairo_pattern_t* p = cairo_pattern_create_radial(x - rx * 0.35, y - ry * 0.4, 0, x, y, std::max(rx, ry));
  const Rgb light = Lighten(colour, 0.3), dark = Darken(colour, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, dark.r, dark.g, dark.b, alpha);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void FillPeriodic(cairo_t* cr, double w, double h, Rgb a, Rgb b, double period) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, period);
  for (int i = 0; i <= 8; ++i) {
    const double t = i / 8.0;
    // The cosine weight runs 0, 1, 0 over one period, giving a, then b, then a again. It is level
    // at both ends, so the repeat shows no crease.
    const Rgb c = Mix(a, b, 0.5 - 0.5 * std::cos(t * 2 * M_PI));
    cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
  }
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void SideVignette(cairo_t* cr, double w, double h, double strength) {
  // With w = 640, each side fades out over 76.8 pixels and the middle stays untouched.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, strength);
  cairo_pattern_add_color_stop_rgba(p, 0.12, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.88, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace media
