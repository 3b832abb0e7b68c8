/*
 * Paints the game's sprites and wooden plaques as cairo vector shapes, with shading built from
 * gradients and translucent layers. The drawing functions take a position, work in a Saved scope
 * and mostly clip to their cell, so transforms and clips end with the call. Small path builders
 * work around the origin and are shared: the leaf serves as orb mark, ear and sprout. Rough detail
 * comes from an Rng seeded by a constant or by the arguments, so adding a draw in the middle
 * shifts whatever is drawn from it later. Plaques go through PlaqueLayout first, which gives
 * measuring and painting the same geometry.
 */
#include "Art.h"

#include "Layout.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

// DrawOrb and OrbMark derive their light, deep and outline shades from this one colour, so
// changing a value here retints the body, rim and outline together. The grey after the switch
// catches a value outside the enumerators.
Rgb OrbBase(OrbKind kind) {
  switch (kind) {
    case OrbKind::Red: return Hex(0xd9302a);
    case OrbKind::Blue: return Hex(0x2a6ce0);
    case OrbKind::Purple: return Hex(0x9a48d8);
    case OrbKind::Green: return Hex(0x34b03a);
    case OrbKind::Yellow: return Hex(0xf4c21e);
    case OrbKind::Black: return Hex(0x34333c);
    case OrbKind::White: return Hex(0xecebe4);
  }
  return Hex(0x808080);
}

// The marks live on a unit square [-1, 1]; the caller scales them.
void HeartPath(cairo_t* cr) {
  // With y growing downwards this starts at the bottom tip, and the two curves meet in the notch
  // at (0, -0.42). The control points at 1.35 only pull: the outline itself reaches about 0.77 to
  // each side.
  cairo_move_to(cr, 0, 0.95);
  cairo_curve_to(cr, -1.35, -0.05, -0.65, -1.15, 0, -0.42);
  cairo_curve_to(cr, 0.65, -1.15, 1.35, -0.05, 0, 0.95);
  cairo_close_path(cr);
}

void DropPath(cairo_t* cr) {
  // The control points on both sides of each widest point share x = 0.78, and those around the
  // bottom share y = 1.0, so the curves join smoothly there and only the top stays pointed.
  cairo_move_to(cr, 0, -1.05);
  cairo_curve_to(cr, 0.35, -0.45, 0.78, 0.0, 0.78, 0.38);
  cairo_curve_to(cr, 0.78, 0.8, 0.4, 1.0, 0, 1.0);
  cairo_curve_to(cr, -0.4, 1.0, -0.78, 0.8, -0.78, 0.38);
  cairo_curve_to(cr, -0.78, 0.0, -0.35, -0.45, 0, -1.05);
  cairo_close_path(cr);
}

void StarPath(cairo_t* cr, int points, double inner) {
  for (int i = 0; i < points * 2; ++i) {
    // Corners alternate between radius 1 and inner, starting straight up. Five points give ten
    // corners 36 degrees apart, with the outer ones at even i.
    const double a = -M_PI / 2 + i * M_PI / points;
    const double r = (i % 2 == 0) ? 1.0 : inner;
    if (i == 0) {
      cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
    } else {
      cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
  }
  cairo_close_path(cr);
}

// The leaf lies on the diagonal from lower left to its tip at upper right. Callers mirror it with
// a negative x scale, and the vein in OrbMark follows the same diagonal.
void LeafPath(cairo_t* cr) {
  cairo_move_to(cr, -0.85, 0.85);
  cairo_curve_to(cr, -0.95, -0.35, 0.1, -0.95, 0.92, -0.92);
  cairo_curve_to(cr, 0.95, -0.1, 0.35, 0.95, -0.85, 0.85);
  cairo_close_path(cr);
}

void DiamondPath(cairo_t* cr) {
  cairo_move_to(cr, 0, -1.05);
  cairo_line_to(cr, 0.78, 0);
  cairo_line_to(cr, 0, 1.05);
  cairo_line_to(cr, -0.78, 0);
  cairo_close_path(cr);
}

void RingPath(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.85, 0, 2 * M_PI);
  // The new sub-path stops cairo from joining the two circles with a line. The inner circle runs
  // the other way round, so under the default winding rule the two cancel and the middle stays a
  // hole.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 0.45, 2 * M_PI, 0);
}

void OrbMark(cairo_t* cr, OrbKind kind, double cx, double cy, double r, Rgb base) {
  Saved s(cr);
  cairo_translate(cr, cx, cy + r * 0.06);
  // One unit of the mark becomes m pixels. For a 24 pixel orb r is 11.28, so m is about 4.96.
  const double m = r * 0.44;
  cairo_scale(cr, m, m);
  switch (kind) {
    case OrbKind::Red: HeartPath(cr); break;
    case OrbKind::Blue: DropPath(cr); break;
    case OrbKind::Purple: StarPath(cr, 5, 0.45); break;
    case OrbKind::Green: LeafPath(cr); break;
    case OrbKind::Yellow: DiamondPath(cr); break;
    case OrbKind::Black: RingPath(cr); break;
    case OrbKind::White: StarPath(cr, 4, 0.32); break;
  }
  Rgb fill = Lighten(base, 0.72);
  double alpha = 0.88;
  // These kinds replace both the colour and the opacity of the default. The comma keeps the two
  // assignments in one statement, so both depend on the condition.
  if (kind == OrbKind::Yellow) fill = Darken(base, 0.5), alpha = 0.8;
  if (kind == OrbKind::White) fill = Hex(0xe0b640), alpha = 0.95;
  if (kind == OrbKind::Black) fill = Hex(0x8b8a98), alpha = 0.9;
  SetRgb(cr, fill, alpha);
  cairo_fill_preserve(cr);
  // The pen is scaled along with the shape, so dividing by m keeps the outline at 0.9 of the
  // caller's units whatever the orb's size.
  cairo_set_line_width(cr, 0.9 / m);
  SetRgb(cr, Darken(base, 0.55), 0.7);
  cairo_stroke(cr);
  // The stroke above has emptied the path, so only the vein is drawn here, still in the dark
  // outline colour.
  if (kind == OrbKind::Green) {  // the leaf's vein
    cairo_move_to(cr, -0.7, 0.7);
    cairo_line_to(cr, 0.7, -0.7);
    cairo_set_line_width(cr, 0.8 / m);
    cairo_stroke(cr);
  }
}

// The tongue stands on a base of width w centred at (bx, by) and rises h to a tip moved sideways
// by lean. The middle control points take half the lean, which bends the flame instead of tilting
// it.
void FlameTongue(cairo_t* cr, double bx, double by, double w, double h, double lean, double alpha) {
  cairo_move_to(cr, bx - w / 2, by);
  cairo_curve_to(cr, bx - w / 2, by - h * 0.45, bx - w * 0.12 + lean * 0.5, by - h * 0.7, bx + lean, by - h);
  cairo_curve_to(cr, bx + w * 0.12 + lean * 0.5, by - h * 0.7, bx + w / 2, by - h * 0.45, bx + w / 2, by);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, by, 0, by - h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.95, 0.6, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.35, 1.0, 0.62, 0.12, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.75, 0.9, 0.2, 0.05, alpha * 0.8);
  // Zero alpha at the tip lets the flame fade out rather than end in a hard point.
  cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.05, 0.0, 0);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The context holds its own reference to the source pattern, so ours can be dropped as soon as
  // we no longer need it.
  cairo_pattern_destroy(p);
}

}  // namespace

void DrawOrb(cairo_t* cr, double x, double y, double size, OrbKind kind) {
  Saved s(cr);
  ClipCell(cr, x, y, size, size);
  const Rgb base = OrbBase(kind);
  // The 3% margin leaves room for the outer half of the outline. At size 24 it is 0.72, and the
  // outline of about 0.92 reaches 0.46 beyond r.
  const double cx = x + size / 2, cy = y + size / 2, r = size / 2 - size * 0.03;
  // The inner circle sits up and to the left, which places the highlight. The outer one is 5%
  // larger than the disc, so the full rim colour lies just beyond the filled edge.
  cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
  const Rgb light = Lighten(base, kind == OrbKind::Black ? 0.35 : 0.55);
  cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(body, 0.4, base.r, base.g, base.b);
  const Rgb deep = Darken(base, kind == OrbKind::White ? 0.28 : 0.45);
  cairo_pattern_add_color_stop_rgb(body, 0.88, deep.r, deep.g, deep.b);
  const Rgb rim = Darken(base, kind == OrbKind::White ? 0.45 : 0.62);
  cairo_pattern_add_color_stop_rgb(body, 1, rim.r, rim.g, rim.b);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, body);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_line_width(cr, std::max(0.8, size / 26));
  SetRgb(cr, Darken(base, 0.7), 0.9);
  cairo_stroke(cr);

  // Light bounced up from below, then the mark, then the gloss on top of everything.
  {
    Saved b(cr);
    // Cairo's angles grow from the right towards the bottom, so 0.15 to 0.85 of pi is the lower
    // part of the orb.
    cairo_arc(cr, cx, cy, r * 0.92, M_PI * 0.15, M_PI * 0.85);
    cairo_set_line_width(cr, r * 0.12);
    SetRgb(cr, Lighten(base, 0.5), 0.35);
    cairo_stroke(cr);
  }
  OrbMark(cr, kind, cx, cy, r, base);
  {
    Saved g(cr);
    cairo_translate(cr, cx - r * 0.3, cy - r * 0.48);
    cairo_rotate(cr, -0.55);
    // The gradient and circle below are defined in unit coordinates, so this scale stretches both
    // into the same tilted ellipse. The scope must end before the small glint, which uses cell
    // coordinates again.
    cairo_scale(cr, r * 0.46, r * 0.26);
    cairo_pattern_t* gloss = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.92);
    cairo_pattern_add_color_stop_rgba(gloss, 0.6, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);
  }
  cairo_arc(cr, cx + r * 0.38, cy + r * 0.42, r * 0.09, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
}

void DrawCrackedOrb(cairo_t* cr, double x, double y, double size) {
  DrawOrb(cr, x, y, size, OrbKind::White);
  Saved s(cr);
  const double u = size / 24;
  cairo_set_line_width(cr, 0.9 * u);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetRgb(cr, Hex(0x55534c), 0.85);
  // Points are on a grid of 24 to the cell. The side branches below start at the third and fourth
  // of them, (14, 10) and (10.5, 14), so moving either means moving its branch too.
  const double crack[][2] = {{12, 2.5}, {11, 7}, {14, 10}, {10.5, 14}, {13, 18}, {11.5, 21.5}};
  cairo_move_to(cr, x + crack[0][0] * u, y + crack[0][1] * u);
  for (auto& p : crack) cairo_line_to(cr, x + p[0] * u, y + p[1] * u);
  cairo_move_to(cr, x + 14 * u, y + 10 * u);
  cairo_line_to(cr, x + 19 * u, y + 8 * u);
  cairo_move_to(cr, x + 10.5 * u, y + 14 * u);
  cairo_line_to(cr, x + 5 * u, y + 15 * u);
  cairo_stroke(cr);
}

void DrawOrbBreak(cairo_t* cr, double x, double y, double size, int step) {
  Saved s(cr);
  ClipCell(cr, x, y, size, size);
  const double t = step / 9.0, cx = x + size / 2, cy = y + size / 2, r = size / 2;
  // The flash fades from 0.9 at step 0 to 0.2 at step 5. The limit also keeps the strength from
  // going negative, which the formula would give from step 7 on.
  if (step <= 5) Glow(cr, cx, cy, r * (0.5 + 0.9 * t), {1, 1, 0.92}, 0.9 * (1 - t * 1.4));
  // The seed does not depend on step, and each shard takes the same number of draws. A shard
  // therefore keeps its direction, speed and tint from one step to the next, and only t moves it.
  Rng rng(700);
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * M_PI / 9 + rng.Range(-0.3, 0.3);
    const double d = r * (0.12 + 0.78 * t) * rng.Range(0.8, 1.1);
    const double sz = r * 0.6 * (1 - 0.45 * t);
    const double spin = rng.Range(-2, 2) * t + a;
    Saved sh(cr);
    // The last term is a fall that grows with the square of time: in a 24 pixel cell it is 1.8
    // pixels at t = 0.5 and 7.2 at t = 1.
    cairo_translate(cr, cx + d * std::cos(a), cy + d * std::sin(a) + 2 * t * t * r * 0.3);
    cairo_rotate(cr, spin);
    cairo_move_to(cr, -sz * 0.6, -sz * 0.4);
    cairo_line_to(cr, sz * 0.7, -sz * 0.2);
    cairo_line_to(cr, -sz * 0.1, sz * 0.6);
    cairo_close_path(cr);
    SetRgb(cr, Mix(Hex(0xfbfaf2), Hex(0xc9c6b8), rng.Next()), 1 - 0.7 * t);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.6);
    SetRgb(cr, Hex(0x6b685e), 0.8 * (1 - t));
    cairo_stroke(cr);
  }
}

void DrawBurn(cairo_t* cr, double x, double y, double size, int step) {
  Saved s(cr);
  ClipCell(cr, x, y, size, size);
  const double cx = x + size / 2, r = size / 2;
  // Step 0 is only a spark. The formulas below would give zero heat here, but would still draw
  // full tongues at their smallest size.
  if (step == 0) {
    Glow(cr, cx, y + size * 0.6, r * 0.6, {1, 0.55, 0.1}, 0.8);
    return;
  }
  // Made for steps up to 12: heat is about 0.24 at steps 1 and 12, and smoke goes from 0.17 at
  // step 7 to 1 at step 12, where the tongues are down to 30% of their opacity.
  const double heat = std::sin(M_PI * step / 13.0);          // rises, peaks at 6-7, falls
  const double smoke = step >= 7 ? (step - 6) / 6.0 : 0.0;   // 0..1 over the last steps
  Glow(cr, cx, y + size * 0.62, r * (0.6 + 0.6 * heat), {1, 0.5, 0.1}, 0.75 * heat);
  // Here the seed changes with the step, so the flames and embers jump about from step to step and
  // flicker.
  Rng rng(900 + step);
  const double base = y + size * 0.92;
  const double offsets[] = {-0.55, -0.28, 0.0, 0.28, 0.55};
  for (int i = 0; i < 5; ++i) {
    const double h = size * (0.35 + 0.55 * heat) * rng.Range(0.7, 1.05) * (i == 2 ? 1.1 : 0.9);
    const double w = size * 0.34 * (0.6 + 0.5 * heat);
    FlameTongue(cr, cx + offsets[i] * r * (0.8 + 0.4 * heat), base, w, h, rng.Range(-2.5, 2.5),
                0.95 * (1 - 0.7 * smoke));
  }
  for (int i = 0; i < 4; ++i) {  // embers
    const double ex = cx + rng.Range(-r * 0.8, r * 0.8);
    const double ey = base - size * rng.Range(0.3, 0.95);
    cairo_arc(cr, ex, ey, size * 0.035, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.9 * heat);
    cairo_fill(cr);
  }
  if (smoke > 0) {
    for (int i = 0; i < 3; ++i) {
      const double px = cx + (i - 1) * r * 0.5 + rng.Range(-1.5, 1.5);
      // The puffs climb as smoke grows, since y shrinks, while they widen and thin out to a
      // strength of 0.15 at the end.
      const double py = y + size * (0.55 - 0.35 * smoke) - i * 1.5;
      Glow(cr, px, py, r * (0.35 + 0.35 * smoke), {0.42, 0.4, 0.38}, 0.6 * (1 - smoke * 0.75));
    }
  }
}

void DrawChest(cairo_t* cr, double x, double y, double size) {
  Saved s(cr);
  ClipCell(cr, x, y, size, size);
  cairo_translate(cr, x, y);
  // From here on coordinates are on a grid of 24, and line widths scale with the cell too.
  cairo_scale(cr, size / 24, size / 24);
  Glow(cr, 12, 13, 12, {1, 0.85, 0.3}, 0.45);
  // Body.
  RoundRect(cr, 3, 11, 18, 10, 1.5);
  cairo_pattern_t* wood = cairo_pattern_create_linear(0, 11, 0, 21);
  cairo_pattern_add_color_stop_rgb(wood, 0, 0.62, 0.37, 0.16);
  cairo_pattern_add_color_stop_rgb(wood, 1, 0.36, 0.2, 0.08);
  cairo_set_source(cr, wood);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetRgb(cr, Hex(0x2a160a));
  cairo_stroke(cr);
  // Lid.
  cairo_move_to(cr, 3, 11);
  // The control points at y = 5 only pull the curve, so the lid's top is at 6.5. Its outline later
  // reuses the pen width of 1 set for the body.
  cairo_curve_to(cr, 3, 5, 21, 5, 21, 11);
  cairo_close_path(cr);
  cairo_pattern_t* lid = cairo_pattern_create_linear(0, 5, 0, 11);
  cairo_pattern_add_color_stop_rgb(lid, 0, 0.75, 0.47, 0.22);
  cairo_pattern_add_color_stop_rgb(lid, 1, 0.5, 0.29, 0.12);
  cairo_set_source(cr, lid);
  cairo_fill_preserve(cr);
  SetRgb(cr, Hex(0x2a160a));
  cairo_stroke(cr);
  // Gold bands and lock.
  SetRgb(cr, Hex(0xf2c94c));
  // The bands run over both lid and body, so they must follow both; the lock is painted after
  // them.
  cairo_rectangle(cr, 6.5, 6.6, 2, 14.2);
  cairo_rectangle(cr, 15.5, 6.6, 2, 14.2);
  cairo_fill(cr);
  RoundRect(cr, 10, 10, 4, 5, 0.8);
  SetRgb(cr, Hex(0xffe27a));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.6);
  SetRgb(cr, Hex(0x7a5510));
  cairo_stroke(cr);
  // Glints.
  cairo_translate(cr, 19, 5);
  cairo_scale(cr, 3, 3);
  StarPath(cr, 4, 0.3);
  cairo_set_source_rgba(cr, 1, 1, 0.85, 0.95);
  cairo_fill(cr);
  cairo_pattern_destroy(wood);
  cairo_pattern_destroy(lid);
}

void DrawTornado(cairo_t* cr, double x, double y, double size) {
  Saved s(cr);
  ClipCell(cr, x, y, size, size);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size / 24, size / 24);
  const int rings = 7;
  for (int i = 0; i < rings; ++i) {
    // Dividing as double matters, as integer division would give 0 for every ring but the last. As
    // t goes from 0 to 1, the rings sink from y 3.5 to 20 and narrow from 10.2 to about 2.24.
    const double t = i / double(rings - 1);
    const double cy = 3.5 + t * 16.5;
    const double rx = 10.2 * (1 - t * 0.78);
    const double ry = 2.1 * (1 - t * 0.45);
    const double cx = 12 + std::sin(t * 3.6) * 1.8;
    Ellipse(cr, cx, cy, rx, ry);
    cairo_set_line_width(cr, 2.2);
    SetRgb(cr, Hex(0x394654), 0.95);
    // The path is kept for a second, narrower stroke, which leaves a dark edge of 0.55 on either
    // side of the light band.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 1.1);
    SetRgb(cr, Mix(Hex(0xb9c7d6), Hex(0xeef3f8), t), 1);
    cairo_stroke(cr);
  }
  const double debris[][2] = {{3, 9}, {21, 12}, {5, 16}, {19, 5}};
  for (auto& d : debris) {
    cairo_rectangle(cr, d[0], d[1], 1.4, 1.4);
    SetRgb(cr, Hex(0x6b5a3a));
    cairo_fill(cr);
  }
}

void DrawFireball(cairo_t* cr, double x, double y, double size, int frame) {
  Saved s(cr);
  ClipCell(cr, x, y, size, size);
  // The ball sits low to leave room for the flames. The tallest tongue can still pass the top of
  // the cell by about 2.6% of size, where the clip cuts it.
  const double cx = x + size / 2, cy = y + size * 0.64, r = size * 0.27;
  Glow(cr, cx, cy, size * 0.5, {1, 0.45, 0.05}, 0.7);
  // The frame changes only the tongues. They come before the core, so the ball covers most of
  // their roots.
  Rng rng(300 + frame);
  const double offsets[] = {-0.6, -0.2, 0.25, 0.6};
  for (int i = 0; i < 4; ++i) {
    FlameTongue(cr, cx + offsets[i] * r, cy + r * 0.2, r * 1.0, size * rng.Range(0.5, 0.72),
                rng.Range(-2.0, 2.0), 0.9);
  }
  cairo_pattern_t* core = cairo_pattern_create_radial(cx - r * 0.2, cy - r * 0.1, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(core, 0, 1, 1, 0.85);
  cairo_pattern_add_color_stop_rgb(core, 0.45, 1, 0.82, 0.25);
  cairo_pattern_add_color_stop_rgb(core, 1, 0.92, 0.32, 0.05);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, core);
  cairo_fill(cr);
  cairo_pattern_destroy(core);
}

void DrawCursor(cairo_t* cr, double x, double y) {
  Saved s(cr);
  ClipCell(cr, x, y, 24, 24);
  cairo_translate(cr, x, y);
  // This shape has a fixed size of 24 pixels. The tip at 1.2 leaves room for half of the 1.3
  // outline, so the stroke stays inside the cell.
  const double pts[][2] = {{1.2, 1.2}, {1.2, 19.5}, {6.0, 15.0}, {9.6, 22.4},
                           {13.2, 20.8}, {9.8, 13.6}, {16.4, 13.4}};
  cairo_move_to(cr, pts[0][0], pts[0][1]);
  for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
  cairo_close_path(cr);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 12, 20);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.86, 0.98, 0.62);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.3, 0.66, 0.2);
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(fill);
  cairo_set_line_width(cr, 1.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetRgb(cr, Hex(0x14300e));
  cairo_stroke(cr);
  cairo_move_to(cr, 3, 4.5);
  cairo_line_to(cr, 3, 14);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
}

// The figure is laid out in its own units from (x, y), with the feet around y = 88, and scale
// enlarges it all. Step 0 stands, 1 lifts the left foot and 2 the right. There is no clip here, so
// the caller must leave room around it.
void DrawMossling(cairo_t* cr, double x, double y, double scale, int step, bool firing, bool waving) {
  Saved s(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  const double bob = step == 0 ? 0 : -1.2;
  const Rgb mossLight = Hex(0x9ad65e), moss = Hex(0x4c8f2e), mossDark = Hex(0x24501a);

  // Feet: in a walk one foot lifts while the other carries.
  const double leftLift = step == 1 ? 4 : 0, rightLift = step == 2 ? 4 : 0;
  for (int side = 0; side < 2; ++side) {
    const double fx = side == 0 ? 21 : 43, lift = side == 0 ? leftLift : rightLift;
    Ellipse(cr, fx, 88 - lift, 8, 4.5);
    SetRgb(cr, Hex(0x3a2a18));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    SetRgb(cr, Hex(0x1a120a));
    cairo_stroke(cr);
  }

  // The feet are already drawn, so the bob lifts only the body and they stay on the ground.
  cairo_translate(cr, 0, bob);
  // The body sways towards the foot that carries it.
  const double sway = step == 1 ? 0.05 : (step == 2 ? -0.05 : 0.0);
  // Shifting to (32, 88) and back makes the point between the feet the pivot. At step 1 the angle
  // of 0.05 moves a point 58 units higher about 2.9 to the right, over the standing foot.
  cairo_translate(cr, 32, 88);
  cairo_rotate(cr, sway);
  cairo_translate(cr, -32, -88);
  // Leafy ears behind the head.
  for (int side = -1; side <= 1; side += 2) {
    Saved e(cr);
    cairo_translate(cr, 32 + side * 19, 34);
    cairo_rotate(cr, side * 0.9);
    // The negative scale mirrors the left ear. The pen is stretched as well, so the width of 0.18
    // below comes out about 1.7 across and 1 down in the figure's units.
    cairo_scale(cr, side * 9.5, 5.5);
    LeafPath(cr);
    SetRgb(cr, Hex(0x5fae3a));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.18);
    SetRgb(cr, mossDark);
    cairo_stroke(cr);
  }
  // Sprout on the crown.
  cairo_move_to(cr, 32, 30);
  cairo_curve_to(cr, 31, 22, 36, 18, 35, 11);
  cairo_set_line_width(cr, 2);
  SetRgb(cr, Hex(0x3d7a22));
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    Saved l(cr);
    cairo_translate(cr, 35 + side * 4.5, 11 - (side > 0 ? 2 : 0));
    cairo_rotate(cr, side > 0 ? -0.3 : 0.5);
    cairo_scale(cr, side * 5.5, 3.5);
    LeafPath(cr);
    SetRgb(cr, Hex(0x8fdc4c));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.25);
    SetRgb(cr, mossDark);
    cairo_stroke(cr);
  }

  // Fuzzy body: tufts around the outline, then the body, then moss speckles inside it.
  Rng rng(42);
  for (int i = 0; i < 56; ++i) {
    const double a = i * 2 * M_PI / 56;
    const double tx = 32 + 25 * std::cos(a), ty = 58 + 29 * std::sin(a);
    cairo_arc(cr, tx, ty, rng.Range(2.6, 4.0), 0, 2 * M_PI);
    SetRgb(cr, Mix(moss, mossDark, rng.Range(0.3, 0.8)));
    cairo_fill(cr);
  }
  Ellipse(cr, 32, 58, 25, 29);
  cairo_pattern_t* body = cairo_pattern_create_radial(24, 44, 3, 32, 58, 32);
  cairo_pattern_add_color_stop_rgb(body, 0, mossLight.r, mossLight.g, mossLight.b);
  cairo_pattern_add_color_stop_rgb(body, 0.55, moss.r, moss.g, moss.b);
  cairo_pattern_add_color_stop_rgb(body, 1, mossDark.r, mossDark.g, mossDark.b);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  {
    // The speckles are scattered over a box, and the clip cuts off those outside the ellipse. The
    // scope must close before the arms, which reach beyond the body.
    Saved c(cr);
    Ellipse(cr, 32, 58, 25, 29);
    cairo_clip(cr);
    for (int i = 0; i < 70; ++i) {
      const double px = rng.Range(8, 56), py = rng.Range(30, 88);
      cairo_arc(cr, px, py, rng.Range(0.6, 1.5), 0, 2 * M_PI);
      SetRgb(cr, rng.Next() < 0.5 ? Lighten(mossLight, 0.2) : mossDark, rng.Range(0.35, 0.7));
      cairo_fill(cr);
    }
    Ellipse(cr, 32, 68, 14, 15);  // pale belly
    SetRgb(cr, Hex(0xcfe3a0), 0.75);
    cairo_fill(cr);
  }

  // Arms: at rest by the sides; when firing they reach down to the shot; a wave lifts
  // the right one beside the head.
  for (int side = -1; side <= 1; side += 2) {
    Saved a(cr);
    // Waving wins for the right arm alone, so with both flags set the left arm still reaches for
    // the shot.
    if (waving && side > 0) {
      cairo_translate(cr, 63, 42);
      cairo_rotate(cr, 0.85);
    } else if (firing) {
      cairo_translate(cr, 32 + side * 13, 74);
      cairo_rotate(cr, side * -0.6);
    } else {
      cairo_translate(cr, 32 + side * 24, 62);
      cairo_rotate(cr, side * 0.35);
    }
    Ellipse(cr, 0, 0, 4.5, 9);
    SetRgb(cr, Hex(0x3f8228));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, mossDark);
    cairo_stroke(cr);
  }
  if (firing) Glow(cr, 30, 87, 11, {0.95, 1, 0.7}, 0.85);
  if (waving) {  // motion strokes beside the raised hand
    for (int i = 0; i < 2; ++i) {
      cairo_arc(cr, 68, 36, 12 + 4 * i, -1.4, -0.3);
      cairo_set_line_width(cr, 1.3);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_source_rgba(cr, 1, 0.97, 0.8, 0.8 - 0.25 * i);
      cairo_stroke(cr);
    }
  }

  // Eyes look down at the board.
  for (int side = -1; side <= 1; side += 2) {
    const double ex = 32 + side * 9;
    Ellipse(cr, ex, 46, 7, 8.5);
    SetRgb(cr, Hex(0xfdfdf5));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.2);
    SetRgb(cr, Hex(0x17310f));
    cairo_stroke(cr);
    // Multiplying by side moves both pupils towards the nose. The highlight's shift of 1.3 has no
    // side, so it falls on the left of both eyes as from one light.
    cairo_arc(cr, ex + side * -0.8, 49.5, 4, 0, 2 * M_PI);
    SetRgb(cr, Hex(0x1b1410));
    cairo_fill(cr);
    cairo_arc(cr, ex + side * -0.8 - 1.3, 48, 1.4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
  }
  // Cheeks and mouth.
  for (int side = -1; side <= 1; side += 2) {
    Ellipse(cr, 32 + side * 15, 57, 3.5, 2.2);
    SetRgb(cr, Hex(0xe98b6b), 0.55);
    cairo_fill(cr);
  }
  if (firing) {
    Ellipse(cr, 32, 60, 4, 4.5);
    SetRgb(cr, Hex(0x4a1410));
    cairo_fill(cr);
    Ellipse(cr, 32, 62, 2.4, 1.8);
    SetRgb(cr, Hex(0xd6544a));
    cairo_fill(cr);
  } else {
    cairo_arc(cr, 32, 56, 4.5, 0.25 * M_PI, 0.75 * M_PI);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, Hex(0x1b1410));
    cairo_stroke(cr);
  }
}

namespace {

Lettering PlaqueLettering(const std::string& label, double fontSize, bool lit) {
  Lettering l;
  l.text = label;
  // The cast drops any fraction, so a size of 17.9 asks for 17.
  l.font = "DejaVu Serif Bold " + std::to_string(static_cast<int>(fontSize));
  l.top = lit ? Hex(0xffffe0) : Hex(0xfff2c8);
  l.bottom = lit ? Hex(0xffd24a) : Hex(0xd9b26a);
  l.outline = Hex(0x2a1606);
  l.outlineWidth = 1.6;
  l.shadow = 1.5;
  return l;
}

// Looks 1 and 2 are pressed by that many pixels; others, including the lit look 3, are not. The
// same depth sinks the label, darkens the wood and sets the width of the inner shadow.
double PlaquePress(int look) { return look == 1 ? 1 : (look == 2 ? 2 : 0); }

// The box the label is centred in: the wood's, sunk with the wood when pressed.
Box LabelArea(const Box& wood, int look) { return {wood.x, wood.y + PlaquePress(look), wood.w, wood.h}; }

}  // namespace

PlaqueShape PlaqueLayout(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                         double fontSize, int look) {
  const double inset = 3;
  PlaqueShape shape;
  shape.wood = {x + inset, y + inset, w - 2 * inset, h - 2 * inset};
  // The cap keeps tall plaques from getting very round corners: a 40 pixel cell has wood 34 high
  // and gets 14 instead of 14.28, while a 30 pixel cell gets 10.08.
  shape.radius = std::min(shape.wood.h * 0.42, 14.0);
  const Box area = LabelArea(shape.wood, look);
  shape.label = LetteringBounds(cr, PlaqueLettering(label, fontSize, look == 3), area.x, area.y, area.w, area.h);
  return shape;
}

void DrawPlaque(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                double fontSize, int look) {
  Saved s(cr);
  ClipCell(cr, x, y, w, h);
  const PlaqueShape shape = PlaqueLayout(cr, x, y, w, h, label, fontSize, look);
  const double px = shape.wood.x, py = shape.wood.y, pw = shape.wood.w, ph = shape.wood.h;
  const double radius = shape.radius;
  const bool lit = look == 3;
  const double press = PlaquePress(look);

  if (lit) {  // a warm halo inside the cell
    // Centred 1.5 outside the wood with a pen of 3, the halo exactly fills the margin that
    // PlaqueLayout leaves.
    RoundRect(cr, px - 1.5, py - 1.5, pw + 3, ph + 3, radius + 1.5);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 1.0, 0.9, 0.45, 0.55);
    cairo_stroke(cr);
  }
  RoundRect(cr, px, py, pw, ph, radius);
  cairo_pattern_t* wood = cairo_pattern_create_linear(0, py, 0, py + ph);
  Rgb top = Hex(0x9a6a35), bottom = Hex(0x55331a);
  if (lit) top = Hex(0xc99a4e), bottom = Hex(0x7a4f22);
  top = Darken(top, press * 0.12);
  bottom = Darken(bottom, press * 0.12);
  cairo_pattern_add_color_stop_rgb(wood, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(wood, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, wood);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(wood);
  {
    Saved g(cr);  // grain
    // The outline kept by the fill becomes the clip, and is then dropped so the grain's stroke
    // does not trace it too. That is why the border below builds the shape again.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    // Seeding by size alone keeps the grain unchanged when a plaque is pressed or lit, and the
    // moss below does the same. A 120 by 40 plaque gets the seed 3760.
    Rng rng(static_cast<uint64_t>(w * 31 + h));
    for (int i = 0; i < 7; ++i) {
      const double gy = py + ph * (i + 0.5) / 7 + rng.Range(-1.5, 1.5);
      cairo_move_to(cr, px, gy);
      cairo_curve_to(cr, px + pw * 0.3, gy + rng.Range(-2, 2), px + pw * 0.7, gy + rng.Range(-2, 2), px + pw, gy);
    }
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.03, 0.3);
    cairo_stroke(cr);
  }
  RoundRect(cr, px, py, pw, ph, radius);
  cairo_set_line_width(cr, 2);
  SetRgb(cr, lit ? Hex(0xffe08a) : Hex(0x2b1a0b));
  cairo_stroke(cr);
  if (press > 0) {  // pressed: shadow inside the top edge
    RoundRect(cr, px + 1.5, py + 1.5, pw - 3, ph - 3, radius - 1.5);
    cairo_set_line_width(cr, press * 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_stroke(cr);
  } else {
    RoundRect(cr, px + 2, py + 2, pw - 4, ph - 4, radius - 2);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.25);
    cairo_stroke(cr);
  }
  // Moss creeping over the top edge.
  Rng moss(static_cast<uint64_t>(w * 7 + h * 3 + 1));
  // Tufts start and stop short of the rounded corners. Wood 114 wide with radius 14 gets 31 of
  // them, 3.2 apart.
  for (double mx = px + radius * 0.6; mx < px + pw - radius * 0.6; mx += 3.2) {
    const double r = moss.Range(1.4, 2.8);
    cairo_arc(cr, mx + moss.Range(-1, 1), py + moss.Range(-0.5, 1.5), r, 0, 2 * M_PI);
    SetRgb(cr, Mix(Hex(0x3f8a2a), Hex(0x8ccf52), moss.Next()), 0.95);
    cairo_fill(cr);
  }
  const Box area = LabelArea(shape.wood, look);
  // The lettering goes on last, over grain and moss, with the same box and style that PlaqueLayout
  // measured.
  DrawLettering(cr, PlaqueLettering(label, fontSize, lit), area.x, area.y, area.w, area.h);
}

void DrawPlanks(cairo_t* cr, const std::string& file) {
  // The whole list is searched because several planks may share a file; a name that matches none
  // draws nothing.
  for (const Plank& p : Planks()) {
    if (p.file == file) DrawPlaque(cr, p.area.x, p.area.y, p.area.w, p.area.h, p.label, p.points, p.look);
  }
}

}  // namespace media
