// The title screen, the menu buttons in their two looks, Back and OK, the cover that
// the fades draw, and the farewell picture shown when a windowed game ends.
#include <cmath>

#include "Art.h"
#include "Layout.h"
#include "Media.h"
#include "Scenery.h"

namespace media {

namespace {

void TitleBackground(cairo_t* cr) {
  // Evening glade: deep green below, a warm light through the canopy above.
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.27, 0.2);
  cairo_pattern_add_color_stop_rgb(sky, 0.35, 0.12, 0.24, 0.13);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.04, 0.09, 0.04);
  cairo_rectangle(cr, 0, 0, 640, 480);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  Glow(cr, 320, 40, 360, {0.95, 0.88, 0.55}, 0.35);

  Rng rng(2024);
  // Far trunks, then near trunks.
  for (int layer = 0; layer < 2; ++layer) {
    const int count = layer == 0 ? 9 : 4;
    for (int i = 0; i < count; ++i) {
      double x = (i + rng.Range(0.1, 0.9)) * 640.0 / count;
      if (layer == 1 && x > 180 && x < 460) x = x < 320 ? 150 - i * 10 : 490 + i * 10;
      const double w = layer == 0 ? rng.Range(14, 26) : rng.Range(40, 60);
      DrawTrunk(cr, x, 0, 480, w, layer == 0 ? Hex(0x27402a) : Hex(0x3a2a1a), layer == 0 ? 0.7 : 1.0, rng);
    }
    if (layer == 0) {  // light shafts between the layers
      for (int k = 0; k < 5; ++k) {
        const double x0 = 140 + k * 90;
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + 40, 0);
        cairo_line_to(cr, x0 - 60, 480);
        cairo_line_to(cr, x0 - 130, 480);
        cairo_close_path(cr);
        cairo_pattern_t* ray = cairo_pattern_create_linear(0, 0, 0, 480);
        cairo_pattern_add_color_stop_rgba(ray, 0, 1, 0.95, 0.7, 0.16);
        cairo_pattern_add_color_stop_rgba(ray, 1, 1, 0.95, 0.7, 0);
        cairo_set_source(cr, ray);
        cairo_fill(cr);
        cairo_pattern_destroy(ray);
      }
    }
  }
  // Mossy ground with ferns and toadstools.
  cairo_move_to(cr, 0, 430);
  cairo_curve_to(cr, 160, 405, 420, 450, 640, 418);
  cairo_line_to(cr, 640, 480);
  cairo_line_to(cr, 0, 480);
  cairo_close_path(cr);
  cairo_pattern_t* ground = cairo_pattern_create_linear(0, 410, 0, 480);
  cairo_pattern_add_color_stop_rgb(ground, 0, 0.22, 0.42, 0.16);
  cairo_pattern_add_color_stop_rgb(ground, 1, 0.08, 0.18, 0.06);
  cairo_set_source(cr, ground);
  cairo_fill(cr);
  cairo_pattern_destroy(ground);
  for (int i = 0; i < 16; ++i) {
    DrawFern(cr, rng.Range(0, 640), rng.Range(440, 485), rng.Range(40, 80), rng.Range(-0.7, 0.7),
             Hex(0x3f8a2c), 0.9);
  }
  DrawMushroom(cr, 186, 452, 16, Hex(0xc0402a), 0);
  DrawMushroom(cr, 205, 458, 10, Hex(0xc0402a), 0);
  DrawMushroom(cr, 452, 446, 14, Hex(0x52c8d8), 1);
  for (int i = 0; i < 40; ++i) {  // fireflies
    const double fx = rng.Range(10, 630), fy = rng.Range(120, 440);
    Glow(cr, fx, fy, rng.Range(3, 7), {0.95, 1, 0.5}, rng.Range(0.5, 0.9));
  }
}

// The name's lettering: pale gold fading to leaf green, leaning forward.
Lettering Heading(const std::string& text, const std::string& font, double outlineWidth, double shadow) {
  Lettering l;
  l.text = text;
  l.font = font;
  l.slant = 0.2;
  l.top = Hex(0xf6f0a0);
  l.bottom = Hex(0x6fc03c);
  l.outline = Hex(0x10240a);
  l.outlineWidth = outlineWidth;
  l.shadow = shadow;
  l.shadowAlpha = 0.6;
  return l;
}

// The pale lettering of the lines beneath a heading.
Lettering Line(const std::string& text, const std::string& font, double outlineWidth, double shadow,
               double slant) {
  Lettering l;
  l.text = text;
  l.font = font;
  l.slant = slant;
  l.top = Hex(0xe8f0c8);
  l.bottom = Hex(0xb8d090);
  l.outline = Hex(0x10240a);
  l.outlineWidth = outlineWidth;
  l.shadow = shadow;
  return l;
}

void TitleLettering(cairo_t* cr) {
  // A vine under the name.
  cairo_move_to(cr, 150, 120);
  cairo_curve_to(cr, 240, 100, 400, 140, 490, 116);
  cairo_set_line_width(cr, 4);
  SetRgb(cr, Hex(0x2e5c1c));
  cairo_stroke(cr);
  Rng rng(77);
  for (int i = 0; i < 14; ++i) {
    const double t = i / 13.0;
    const double x = 150 + 340 * t, y = 120 - 8 * std::sin(t * M_PI * 2) + (t > 0.5 ? -3 : 0);
    DrawLeaf(cr, x, y + (i % 2 ? 6 : -6), 8, (i % 2 ? 2.6 : 0.5) + rng.Range(-0.3, 0.3), Hex(0x6cbc3c), 1);
  }
  DrawLettering(cr, Heading("Vantorel", "DejaVu Serif Bold 62", 3.5, 4), 0, 14, 640, 100);
  DrawLettering(cr, Line("a Mossling's puzzle", "DejaVu Serif 15", 1.5, 1.5, 0.2), 0, 126, 640, 26);
}

// A dark glassy tablet that keeps lettering and buttons readable over the glade.
void Tablet(cairo_t* cr, double x, double y, double w, double h) {
  RoundRect(cr, x, y, w, h, 18);
  cairo_set_source_rgba(cr, 0.02, 0.07, 0.03, 0.55);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2);
  SetRgb(cr, Hex(0xc9a45a), 0.6);
  cairo_stroke(cr);
}

void WriteTitle(const fs::path& dir) {
  Surface img(640, 480);
  cairo_t* cr = img.cr();
  TitleBackground(cr);
  TitleLettering(cr);
  Tablet(cr, 205, 168, 232, 244);  // behind the menu
  DrawMossling(cr, 34, 292, 1.75, 0, false);
  // A small pile of orbs on the right.
  const OrbKind pile[] = {OrbKind::Red,   OrbKind::Blue,   OrbKind::Green, OrbKind::Yellow,
                          OrbKind::Purple, OrbKind::White, OrbKind::Blue,  OrbKind::Red,
                          OrbKind::Green};
  const double spots[][2] = {{486, 430}, {522, 432}, {558, 428}, {594, 430}, {504, 400},
                             {540, 398}, {576, 400}, {522, 370}, {558, 368}};
  for (int i = 0; i < 9; ++i) DrawOrb(cr, spots[i][0], spots[i][1], 34, pile[i]);
  img.WritePng(dir / "titlescreen.png");
}

void WriteSplash(const fs::path& dir) {
  Surface img(640, 480);
  cairo_t* cr = img.cr();
  TitleBackground(cr);
  TitleLettering(cr);
  Tablet(cr, 32, 166, 320, 138);
  DrawLettering(cr, Heading("Thanks for playing!", "DejaVu Serif Bold 21", 2.5, 3), 32, 176, 320, 50);
  DrawLettering(cr, Line("The glade will wait for you.", "DejaVu Serif 12", 1.2, 1, 0), 32, 230, 320, 26);
  Lettering hint = Line("Click anywhere to close.", "DejaVu Sans 10", 1.2, 1, 0);
  hint.top = hint.bottom = Hex(0xc9a45a);
  DrawLettering(cr, hint, 32, 266, 320, 24);

  // The lit plank where a press opens the guide; the player's own pointer is the only
  // one on the screen.
  Glow(cr, 192, 361, 150, {0.95, 0.88, 0.55}, 0.3);
  DrawPlanks(cr, "splash.png");

  DrawMossling(cr, 408, 248, 2.0, 0, false, true);
  const OrbKind pile[] = {OrbKind::Green, OrbKind::Yellow, OrbKind::Blue, OrbKind::Red, OrbKind::Purple};
  const double spots[][2] = {{548, 420}, {584, 424}, {566, 390}, {352, 430}, {318, 436}};
  for (int i = 0; i < 5; ++i) DrawOrb(cr, spots[i][0], spots[i][1], 34, pile[i]);
  img.WritePng(dir / "splash.png");
}

// A sheet of labelled planks: the menu buttons resting (buttons1b.png) or highlighted
// (buttons2b.png), or Back and OK.
void WriteButtonSheet(const fs::path& dir, const std::string& file) {
  const Sheet& sheet = SheetNamed(file);
  Surface img(sheet.width, sheet.height);
  DrawPlanks(img.cr(), file);
  img.WritePng(dir / file);
}

void WriteFade(const fs::path& dir) {
  Surface img(640, 480);
  cairo_rectangle(img.cr(), 0, 0, 640, 480);
  SetRgb(img.cr(), Hex(0x030703));
  cairo_fill(img.cr());
  img.WritePng(dir / "fade.png");
}

}  // namespace

void WriteScreens(const fs::path& dir) {
  WriteTitle(dir);
  WriteSplash(dir);
  for (const char* file : {"buttons1b.png", "buttons2b.png", "backok1.png"}) WriteButtonSheet(dir, file);
  WriteFade(dir);
}

}  // namespace media
