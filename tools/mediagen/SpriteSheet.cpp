// sprites.png: the Mossling, orbs and their animations, bonus items, the cursor, the
// in-game buttons and the side panel, each in the cell where the game cuts it out.
#include <cmath>

#include "Art.h"
#include "Layout.h"
#include "Media.h"

namespace media {

namespace {

// The fill keeps its path so that the gold rim follows the same outline. The green inner line is
// inset 2.5 on every side, hence the 5 taken off width and height.
void Plate(cairo_t* cr, double x, double y, double w, double h) {
  RoundRect(cr, x, y, w, h, 8);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.12, 0.05, 0.88);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.07, 0.03, 0.92);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.5);
  SetRgb(cr, Hex(0xc9a45a), 0.9);
  cairo_stroke(cr);
  RoundRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, 6);
  cairo_set_line_width(cr, 0.8);
  SetRgb(cr, Hex(0x6f9c3c), 0.6);
  cairo_stroke(cr);
}

void Socket(cairo_t* cr, double cx, double cy, double r) {
  // The gradient's dark centre sits above the middle, which makes the disc read as a hollow.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - r * 0.3, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.12, 0.2, 0.08, 0.9);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.2);
  SetRgb(cr, Hex(0x8c6a32));
  cairo_stroke(cr);
}

void DrawPanel(cairo_t* cr, double x, double y) {
  Saved s(cr);
  // The clip takes sheet coordinates, so it must come before the translate; after that, everything
  // is measured from the panel's own corner. It also trims vine and moss that overhang the 132 by
  // 480 cell.
  ClipCell(cr, x, y, 132, 480);
  cairo_translate(cr, x, y);
  // Bark with vertical grain.
  cairo_pattern_t* bark = cairo_pattern_create_linear(0, 0, 132, 0);
  cairo_pattern_add_color_stop_rgb(bark, 0, 0.17, 0.11, 0.06);
  cairo_pattern_add_color_stop_rgb(bark, 0.5, 0.26, 0.17, 0.09);
  cairo_pattern_add_color_stop_rgb(bark, 1, 0.15, 0.1, 0.05);
  cairo_rectangle(cr, 0, 0, 132, 480);
  cairo_set_source(cr, bark);
  cairo_fill(cr);
  cairo_pattern_destroy(bark);
  // One generator feeds grain, vine, leaves and top moss in turn, so an extra draw in one changes
  // all that follow.
  Rng rng(11);
  for (int i = 0; i < 40; ++i) {
    double gx = rng.Range(0, 132);
    cairo_move_to(cr, gx, 0);
    for (double gy = 0; gy <= 480; gy += 40) cairo_line_to(cr, gx + rng.Range(-2, 2), gy);
    cairo_set_line_width(cr, rng.Range(0.6, 2.2));
    cairo_set_source_rgba(cr, rng.Next() < 0.5 ? 0.06 : 0.36, rng.Next() < 0.5 ? 0.04 : 0.24, 0.02,
                          rng.Range(0.2, 0.45));
    cairo_stroke(cr);
  }
  // A mossy vine along the board edge.
  for (double vy = 0; vy < 480; vy += 5) {
    // The vine sways between 124.5 and 129.5, and the 5 pixel step is small enough for the dots to
    // merge into a stem.
    const double vx = 127 + 2.5 * std::sin(vy * 0.05);
    cairo_arc(cr, vx, vy, rng.Range(2.5, 4.2), 0, 2 * M_PI);
    SetRgb(cr, Mix(Hex(0x2d6a22), Hex(0x7cc24a), rng.Next()));
    cairo_fill(cr);
  }
  for (double vy = 12; vy < 480; vy += rng.Range(28, 46)) {
    Saved l(cr);
    cairo_translate(cr, 124, vy);
    // Angles near half a turn point the leaf left, into the panel. Leaf tips can reach the plates,
    // which are painted later and cover them.
    cairo_rotate(cr, rng.Range(2.4, 3.4));
    Ellipse(cr, 5, 0, 6, 2.6);
    SetRgb(cr, Hex(0x6fbf3e));
    cairo_fill(cr);
  }
  Plate(cr, 8, 12, 112, 112);   // top five scores
  // The initials column: a plain mid-tone moss strip, as far from the selected letter's
  // dark blue as from the other letters' white (over 3:1 to both).
  RoundRect(cr, 16, 38, 38, 80, 3);
  SetRgb(cr, Hex(0x749262));
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1);
  SetRgb(cr, Hex(0x2c4a1e));
  cairo_stroke(cr);
  Plate(cr, 8, 148, 112, 78);   // current score and level
  Plate(cr, 8, 229, 112, 74);   // next orb
  Socket(cr, 39, 273, 11);
  Socket(cr, 82, 272, 14.5);
  Plate(cr, 8, 314, 112, 106);  // the Exit and Restart buttons sit here
  // Mushrooms and ferns at the foot.
  const double caps[][3] = {{26, 452, 11}, {48, 461, 8}, {94, 455, 10}};
  // Each row holds the centre x, the height of the stem's top and the cap radius.
  for (auto& c : caps) {
    cairo_rectangle(cr, c[0] - c[2] * 0.28, c[1], c[2] * 0.56, 480 - c[1]);
    SetRgb(cr, Hex(0xe8dcc0));
    cairo_fill(cr);
    // The negative direction sweeps over the top and gives a dome; cairo_arc with the same angles
    // would draw the lower half. Starting 2 pixels below the stem's top closes the joint.
    cairo_arc_negative(cr, c[0], c[1] + 2, c[2], 0, M_PI);
    cairo_close_path(cr);
    SetRgb(cr, Hex(0xb8402e));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    SetRgb(cr, Hex(0x4a140c));
    cairo_stroke(cr);
    for (int d = 0; d < 3; ++d) {
      cairo_arc(cr, c[0] + (d - 1) * c[2] * 0.45, c[1] - c[2] * 0.45 + (d == 1 ? -c[2] * 0.2 : 0), c[2] * 0.14,
                0, 2 * M_PI);
      SetRgb(cr, Hex(0xf6eedc));
      cairo_fill(cr);
    }
  }
  for (int f = 0; f < 2; ++f) {  // two fern fronds
    const double fx = f == 0 ? 70 : 112;
    for (int k = 0; k < 9; ++k) {
      // A frond climbs from 478 to 428 while its leaflets shrink from 5 to 2 in half-length.
      const double t = k / 8.0, py = 478 - t * 50, px = fx + std::sin(t * 2) * 5;
      for (int side = -1; side <= 1; side += 2) {
        Saved l(cr);
        cairo_translate(cr, px, py);
        cairo_rotate(cr, side * 1.1 - 0.2);
        Ellipse(cr, 0, -5 * (1 - t * 0.6), 2, 5 * (1 - t * 0.6));
        SetRgb(cr, Hex(0x4f9a34), 0.95);
        cairo_fill(cr);
      }
    }
  }
  // Moss along the top.
  for (double mx = 0; mx < 132; mx += 4) {
    cairo_arc(cr, mx + rng.Range(-1, 1), rng.Range(0, 4), rng.Range(3, 5.5), 0, 2 * M_PI);
    SetRgb(cr, Mix(Hex(0x2f6e22), Hex(0x86cc50), rng.Next()));
    cairo_fill(cr);
  }
}

}  // namespace

// Paints every sprite onto one surface and saves it once at the end. The positions are a contract
// with whatever cuts the sheet up, so moving art here means moving its cut-out too.
void WriteSpriteSheet(const fs::path& dir) {
  const Sheet& sheet = SheetNamed("sprites.png");
  Surface img(sheet.width, sheet.height);
  cairo_t* cr = img.cr();

  for (int step = 0; step < 3; ++step) {
    for (int firing = 0; firing < 2; ++firing) {
      const Cell c = StripCell(0, 0, 64, 96, step, firing, "");
      Saved s(cr);
      // Keeps each pose inside its own cell. The Saved guard must end with each pass, or
      // successive clips would intersect and leave nothing to draw in.
      ClipCell(cr, c.x, c.y, c.w, c.h);
      DrawMossling(cr, c.x, c.y, 1.0, step, firing == 1);
    }
  }
  const OrbKind kinds[] = {OrbKind::Red,    OrbKind::Blue,  OrbKind::Purple, OrbKind::Green,
                           OrbKind::Yellow, OrbKind::Black, OrbKind::White};
  // The index picks the column, so the order of kinds matters: Yellow, at index 4, lands at x =
  // 100. Art 24 wide on a 25 pitch leaves a one pixel gap between neighbours.
  for (int i = 0; i < 7; ++i) DrawOrb(cr, 25 * i, 194, 24, kinds[i]);
  DrawCrackedOrb(cr, 175, 194, 24);
  // Frames count from 1, putting the first at x = 225 and the ninth at 425.
  for (int n = 1; n <= 9; ++n) DrawOrbBreak(cr, 200 + 25 * n, 194, 24, n);
  // Thirteen frames fill x = 0 to 300, and the chest takes the next column at 325.
  for (int n = 0; n <= 12; ++n) DrawBurn(cr, 25 * n, 219, 24, n);
  DrawChest(cr, 325, 219, 24);
  DrawTornado(cr, 375, 219, 24);
  for (int f = 0; f < 3; ++f) DrawFireball(cr, 25 * f, 244, 24, f);
  DrawCursor(cr, 0, 333);
  DrawPlanks(cr, sheet.file);  // Restart and Exit, resting and pressed
  // The panel reaches 1020 across and 992 down, so the sheet must be at least that large.
  DrawPanel(cr, 888, 512);
  img.WritePng(dir / sheet.file);
}

}  // namespace media
