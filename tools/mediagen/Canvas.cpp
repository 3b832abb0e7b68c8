/*
 * Provides colour arithmetic, image surfaces, repeatable random numbers, shapes and lettering on
 * top of cairo and pango. RoundRect and Ellipse only add a path for the caller to fill or stroke,
 * whereas Glow and DrawLettering paint. Text passes through MakeLayout, which fixes the font
 * options, and then through Place, which finds its origin. LetteringBounds and DrawLettering share
 * Place, so a change to how outline, shadow or lean is drawn must be matched in the bounds.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace media {

Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the two colours.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighten(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darken(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }

void SetRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// surface_ has to stay declared before cr_, since members are initialised in declaration order and
// the context is made from the surface.
Surface::Surface(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  // On failure cairo returns an object in an error state instead of null, so the status is what
  // tells.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cairo could not make a " + std::to_string(width) + "x" +
                             std::to_string(height) + " image");
  }
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Surface::~Surface() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Surface::WritePng(const std::filesystem::path& path) const {
  cairo_surface_flush(surface_);
  if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

// The state must not be zero, because the shifts would keep it there. Dropping 11 bits leaves 53,
// as many as a double holds exactly, and dividing by 2 to the 53rd keeps the result below 1.
double Rng::Next() {
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return static_cast<double>((s_ * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
}

double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

// Next stays below 1, so hi is the highest result: for 0 to 3, a draw of 0.99 gives 3.96, cut to
// 3.
int Rng::Int(int lo, int hi) { return lo + static_cast<int>(Next() * (hi - lo + 1)); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so a 100 x 40 shape asked for 30 gets 20 and its
  // corners do not overlap.
  r = std::min(r, std::min(w, h) / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Cairo's saved state does not include the path, so the ellipse survives the restore while the
  // scaling goes; a later stroke then has an even width. Neither radius may be zero, as cairo
  // rejects such a scale.
  Saved s(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
}

void ClipCell(cairo_t* cr, double x, double y, double w, double h) {
  // The clip lasts until the caller restores the cairo state, so wrap the call in a Saved scope.
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, alpha * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

namespace {

struct LayoutDeleter {
  void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

LayoutPtr MakeLayout(cairo_t* cr, const std::string& text, const std::string& font) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  // Fixed font options so the lettering never depends on the desktop's settings.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout.get()), options);
  cairo_font_options_destroy(options);
  // The layout must be told that its context's options changed, or it may keep using what it had
  // worked out before.
  pango_layout_context_changed(layout.get());
  PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
  pango_layout_set_font_description(layout.get(), desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout.get(), text.c_str(), -1);
  return layout;
}

}  // namespace

void MeasureLettering(cairo_t* cr, const std::string& text, const std::string& font, double& w,
                      double& h) {
  LayoutPtr layout = MakeLayout(cr, text, font);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout.get(), &ink, nullptr);
  w = ink.width;
  h = ink.height;
}

namespace {

// Where DrawLettering sets the text: the pango ink rectangle and the origin that puts it
// in the box.
struct TextPlace {
  LayoutPtr layout;
  PangoRectangle ink;
  double left, top, mid;
};

TextPlace Place(cairo_t* cr, const Lettering& l, double x, double y, double w, double h, Align align) {
  TextPlace p{MakeLayout(cr, l.text, l.font), {}, 0, 0, y + h / 2};
  pango_layout_get_pixel_extents(p.layout.get(), &p.ink, nullptr);
  // Ink rarely starts at the layout's origin, so its offset is taken off. With a box 100 wide, ink
  // 60 wide and ink.x 2, centring gives x + 18, and the ink itself begins at x + 20.
  p.left = x - p.ink.x;
  if (align == Align::Centre) p.left = x + (w - p.ink.width) / 2 - p.ink.x;
  if (align == Align::Right) p.left = x + w - p.ink.width - p.ink.x;
  p.top = y + (h - p.ink.height) / 2 - p.ink.y;
  return p;
}

}  // namespace

Box LetteringBounds(cairo_t* cr, const Lettering& l, double x, double y, double w, double h, Align align) {
  const TextPlace p = Place(cr, l, x, y, w, h, align);
  // The outline reaches half its stroke, outlineWidth, past the ink; the shadow lies
  // beyond it down and to the right.
  const double grow = std::max(l.outlineWidth, 0.0), shadow = std::max(l.shadow, 0.0);
  Box b{p.left + p.ink.x - grow, p.top + p.ink.y - grow, p.ink.width + 2 * grow + shadow,
        p.ink.height + 2 * grow + shadow};
  // The lean shifts each row by slant times its distance from the box's middle.
  const double lean = std::abs(l.slant) * std::max(std::abs(b.y - p.mid), std::abs(b.y + b.h - p.mid));
  b.x -= lean;
  b.w += 2 * lean;
  return b;
}

void DrawLettering(cairo_t* cr, const Lettering& l, double x, double y, double w, double h,
                   Align align) {
  Saved saved(cr);
  const TextPlace placed = Place(cr, l, x, y, w, h, align);
  PangoLayout* layout = placed.layout.get();
  const PangoRectangle& ink = placed.ink;
  const double left = placed.left, top = placed.top;
  if (l.slant != 0) {
    // Lean the letters about the middle of the box.
    cairo_matrix_t shear;
    // Rows at `mid` stay put, and those above move right for a positive slant: 20 units up at
    // slant 0.2 shifts by 4.
    cairo_matrix_init(&shear, 1, 0, -l.slant, 1, l.slant * placed.mid, 0);
    cairo_transform(cr, &shear);
  }

  if (l.shadow > 0) {
    cairo_move_to(cr, left + l.shadow, top + l.shadow);
    pango_cairo_layout_path(cr, layout);
    cairo_set_source_rgba(cr, 0, 0, 0, l.shadowAlpha);
    cairo_set_line_width(cr, l.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_move_to(cr, left, top);
  pango_cairo_layout_path(cr, layout);
  if (l.outlineWidth > 0) {
    SetRgb(cr, l.outline);
    // A stroke is centred on the letter's edge, so doubling the width puts outlineWidth outside.
    // The inner half is covered by the fill, which therefore has to come last.
    cairo_set_line_width(cr, l.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, top + ink.y, 0, top + ink.y + ink.height);
  cairo_pattern_add_color_stop_rgb(fill, 0, l.top.r, l.top.g, l.top.b);
  cairo_pattern_add_color_stop_rgb(fill, 1, l.bottom.r, l.bottom.g, l.bottom.b);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);
}

}  // namespace media
