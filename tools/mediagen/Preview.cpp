// The contact sheet: every generated image on a checkerboard (so transparency shows),
// with each cell that the game cuts out outlined and named.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "Canvas.h"
#include "Layout.h"
#include "Media.h"

namespace media {

namespace {

struct PngDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// The darker squares go into a single path over a plain grey ground and are filled once at the
// end. The loops can overrun the right and bottom edges, for instance a square from 32 to 48 in an
// area 40 wide, so the clip has to come first.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
  Saved s(cr);
  ClipCell(cr, x, y, w, h);
  SetRgb(cr, Hex(0x9a9a9a));
  cairo_paint(cr);
  SetRgb(cr, Hex(0x6a6a6a));
  for (double cy = y; cy < y + h; cy += 16) {
    // Odd rows start 16 further right and the step of 32 leaves a gap as wide as a square, which
    // gives the chequered pattern.
    for (double cx = x + (static_cast<int>((cy - y) / 16) % 2) * 16; cx < x + w; cx += 32) {
      cairo_rectangle(cr, cx, cy, 16, 16);
    }
  }
  cairo_fill(cr);
}

// Owns one decoded picture. Cairo reports a failed load through the surface's status, not through
// a null pointer, so the constructor checks the status. When it throws, the member already holds
// the error surface and releases it.
struct Png {
  std::unique_ptr<cairo_surface_t, PngDeleter> surface;
  explicit Png(const fs::path& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error("contact sheet: cannot read " + path.string());
    }
  }
};

// Draws the cell (sx, sy, w, h) of a picture at (x, y).
void Blit(cairo_t* cr, const Png& png, double sx, double sy, double w, double h, double x, double y,
          double alpha = 1.0) {
  // The whole picture is the paint source, shifted so that its pixel (sx, sy) falls on (x, y); the
  // clip keeps the neighbouring cells out. For the board, (0, 200) drawn at (130, 0) puts the
  // picture's origin at (130, -200).
  Saved s(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, png.surface.get(), x - sx, y - sy);
  cairo_paint_with_alpha(cr, alpha);
}

// Plain text as the game's panel draws it: left-aligned from (x, y), no outline or shadow.
void PanelText(cairo_t* cr, const std::string& text, const std::string& font, Rgb colour, double x, double y,
               Align align = Align::Left, double width = 90) {
  Lettering l{text, font, colour, colour, colour, 0, 0, 0};
  double w = 0, h = 0;
  // Measures "Ag", not the text itself, so each string in one font gets the same box height
  // whether or not it has tall letters or descenders.
  MeasureLettering(cr, "Ag", font, w, h);
  DrawLettering(cr, l, x, y, width, h + 2, align);
}

// The panel's captions and the top five after a lost game, the new entry's second letter
// selected, in the game's fonts, sizes and colours, to judge how they read on the panel.
void DrawPanelTexts(cairo_t* cr) {
  const Rgb white = Hex(0xffffff), selected = Hex(0x0000c8);
  const std::string caption = "Liberation Sans Narrow Bold 12", plain = "Liberation Sans Bold 8";
  PanelText(cr, "Top 5 Scores", caption, white, 20, 24);
  const char* names[] = {"MOS", "FER", "ORB", "LEA", "GLD"};
  const char* scores[] = {"4600", "4200", "3800", "3400", "3000"};
  // Rows sit 15 apart, from y 40 to 100. Name and score share a row: letters start at x 20, 28 and
  // 36, while the score is right-aligned in the 90-wide box from x 20. Drawing letter by letter
  // lets a single one take another font and colour.
  for (int i = 1; i <= 5; ++i) {
    const double y = 25 + 15 * i;
    PanelText(cr, scores[i - 1], plain, white, 20, y, Align::Right);
    for (int j = 0; j < 3; ++j) {
      const bool chosen = i == 2 && j == 1;
      PanelText(cr, std::string(1, names[i - 1][j]), chosen ? "Liberation Sans Bold 9" : plain,
                chosen ? selected : white, 20 + 8 * j, y);
    }
  }
  PanelText(cr, "Current Score", caption, white, 20, 157);
  PanelText(cr, "1250", plain, white, 20, 172, Align::Right);
  PanelText(cr, "Current Level", caption, white, 20, 192);
  PanelText(cr, "3", plain, white, 20, 207, Align::Right);
  PanelText(cr, "Next Orb", caption, white, 20, 237);
}

// A frame of play put together from the pictures at the places the game draws them,
// to judge how they look together.
void DrawPlayMockup(cairo_t* cr, const fs::path& imagesDir, double x, double y) {
  // From here on, coordinates are those of a 640 x 480 screen. Later pictures cover earlier ones,
  // so the order of the calls matters.
  Saved s(cr);
  cairo_translate(cr, x, y);
  ClipCell(cr, 0, 0, 640, 480);
  const Png sprites(imagesDir / "sprites.png"), board(imagesDir / (BoardNames()[0] + ".png")),
      clouds(imagesDir / "clouds.png"), text(imagesDir / "text.png");
  Blit(cr, board, 0, 200, 510, 480, 130, 0);
  // Four 300 x 300 tiles starting at x 130 reach x 730 and y 600; the screen's clip trims the
  // excess.
  Blit(cr, clouds, 0, 0, 300, 300, 130, 0, 125 / 255.0);
  Blit(cr, clouds, 0, 0, 300, 300, 430, 0, 125 / 255.0);
  Blit(cr, clouds, 0, 0, 300, 300, 130, 300, 125 / 255.0);
  Blit(cr, clouds, 0, 0, 300, 300, 430, 300, 125 / 255.0);
  Blit(cr, sprites, 888, 512, 132, 480, 0, 0);
  Blit(cr, sprites, 0, 0, 64, 96, 356, 0);
  // The same rows as the eighth level, copied here, so a change to that level does not show in
  // this picture.
  const char* rows[] = {"...PP....P....PP...", "..GGRRPP.R.PPRRGG..", ".YYPPBBGGWGGBBPPYY.",
                        "PPBBYYRRBBBRRYYBBPP", "RRGGPPYYGYGYYPPGGRR"};
  // A letter's position gives its cell, 25 pixels per step: G is at index 3, so its cell starts at
  // x 75. Characters not listed, such as ".", draw nothing.
  const std::string letters = "RBPGY1W";
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 19; ++c) {
      const size_t k = letters.find(rows[r][c]);
      if (k == std::string::npos) continue;
      const int cellX = k == 5 ? 125 : (k == 6 ? 150 : 25 * static_cast<int>(k));
      // Rows are placed upwards from the bottom: r = 4 gives y 444 and r = 0 gives y 348. Columns
      // run from x 158 to 590.
      Blit(cr, sprites, cellX, 194, 24, 24, 24 * c + 158, 450 - 24 * (4 - r) - 6, 235 / 255.0);
    }
  }
  Blit(cr, sprites, 50, 194, 24, 24, 242, 170, 235 / 255.0);  // a shot on its way down
  Blit(cr, sprites, 0, 194, 24, 24, 70, 260);                   // current orb
  Blit(cr, sprites, 25, 194, 24, 24, 30, 264);                  // next orb (drawn smaller in the game)
  Blit(cr, sprites, 0, 670, 100, 40, 15, 372);
  Blit(cr, sprites, 0, 790, 100, 40, 15, 322);
  Blit(cr, text, 170, 72, 140, 70, 280, 150);
  Blit(cr, text, 104, 228, 43, 55, 430, 160);
  Blit(cr, sprites, 0, 333, 24, 24, 520, 300);
  DrawPanelTexts(cr);
}

// The title menu as the game lays it out, the first button highlighted.
void DrawTitleMockup(cairo_t* cr, const fs::path& imagesDir, double x, double y) {
  Saved s(cr);
  cairo_translate(cr, x, y);
  ClipCell(cr, 0, 0, 640, 480);
  const Png title(imagesDir / "titlescreen.png"), rest(imagesDir / "buttons1b.png"),
      lit(imagesDir / "buttons2b.png"), sprites(imagesDir / "sprites.png");
  Blit(cr, title, 0, 0, 640, 480, 0, 0);
  for (size_t i = 0; i < TitleMenu().size(); ++i) {
    const Placement& p = TitleMenu()[i];
    // The highlighted button is cut with the resting button's rectangle, so both button sheets
    // must keep the same layout.
    Blit(cr, i == 0 ? lit : rest, p.cell.x, p.cell.y, p.cell.w, p.cell.h, p.x, p.y);
  }
  Blit(cr, sprites, 0, 333, 24, 24, 330, 205);
}

}  // namespace

// Works in two passes, because the surface needs its final size before anything can be drawn:
// first each sheet gets a place in rows, then all are painted. The image files must already exist
// in `imagesDir`, since a picture that cannot be read throws.
void WritePreview(const fs::path& imagesDir, const fs::path& out) {
  const double pad = 24, caption = 22, maxRow = 2200;
  struct Placed {
    // Points into the list that Sheets() returns by reference; nothing is copied.
    const Sheet* sheet;
    double x, y, scale;
  };
  std::vector<Placed> placed;
  double x = pad, y = pad, rowH = 0, width = 0;
  for (const Sheet& sheet : Sheets()) {
    const double scale = sheet.height > 900 && sheet.width < 600 ? 0.5 : 1.0;
    const double w = sheet.width * scale, h = sheet.height * scale + caption;
    // Starts a new row when the sheet would pass `maxRow`. A sheet too wide for any row is still
    // placed, and `width` grows to hold it.
    if (x + w > maxRow) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    placed.push_back({&sheet, x, y, scale});
    x += w + pad;
    rowH = std::max(rowH, h);
    // `x` already includes the padding after the sheet, so `width` ends with a right margin.
    width = std::max(width, x);
  }
  const double mockupY = y + rowH + pad;
  Surface img(static_cast<int>(width), static_cast<int>(mockupY + caption + 480 + pad));
  cairo_t* cr = img.cr();
  SetRgb(cr, Hex(0x202420));
  cairo_paint(cr);
  for (const Placed& p : placed) {
    const Sheet& sheet = *p.sheet;
    Lettering label{sheet.file, "DejaVu Sans Bold 11", Hex(0xffffff), Hex(0xdddddd), Hex(0x000000), 0, 0, 0};
    DrawLettering(cr, label, p.x, p.y, sheet.width * p.scale, caption - 4, Align::Left);
    const double top = p.y + caption;
    Checker(cr, p.x, top, sheet.width * p.scale, sheet.height * p.scale);
    const Png png(imagesDir / sheet.file);
    // Opened after the label and checkerboard, which use unscaled coordinates, and closed at the
    // end of each pass so the next sheet starts from the page's own coordinates.
    Saved s(cr);
    cairo_translate(cr, p.x, top);
    cairo_scale(cr, p.scale, p.scale);
    cairo_set_source_surface(cr, png.surface.get(), 0, 0);
    cairo_paint(cr);
    if (sheet.cells.size() > 1) {
      // Line width is scaled too: at scale 0.5 a width of 2 comes out as one pixel.
      cairo_set_line_width(cr, 1 / p.scale);
      for (const Cell& c : sheet.cells) {
        // A stroke is centred on its path, so the half-pixel inset keeps it inside the cell at
        // full scale: a cell from 0 to 24 gets a path from 0.5 to 23.5.
        cairo_rectangle(cr, c.x + 0.5, c.y + 0.5, c.w - 1, c.h - 1);
        cairo_set_source_rgba(cr, 1, 0.2, 0.8, 0.9);
        cairo_stroke(cr);
      }
    }
  }
  Lettering label{"a frame of play, put together", "DejaVu Sans Bold 11", Hex(0xffffff), Hex(0xdddddd),
                  Hex(0x000000), 0, 0, 0};
  DrawLettering(cr, label, pad, mockupY, 640, caption - 4, Align::Left);
  DrawPlayMockup(cr, imagesDir, pad, mockupY + caption);
  label.text = "the title menu, put together";
  DrawLettering(cr, label, pad * 2 + 640, mockupY, 640, caption - 4, Align::Left);
  DrawTitleMockup(cr, imagesDir, pad * 2 + 640, mockupY + caption);
  // A bare file name has an empty parent path, which leaves no folder to create.
  if (out.has_parent_path()) fs::create_directories(out.parent_path());
  img.WritePng(out);
}

}  // namespace media
