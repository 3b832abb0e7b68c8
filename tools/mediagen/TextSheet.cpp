// text.png: the Pause, Level, Complete and Game Over panels and the ten large digits.
#include "Canvas.h"
#include "Layout.h"
#include "Media.h"

namespace media {

namespace {

void Banner(cairo_t* cr, const Cell& c, const std::string& text, double fontSize, Rgb top, Rgb bottom) {
  Saved s(cr);
  ClipCell(cr, c.x, c.y, c.w, c.h);
  // The 2 pixel inset leaves room for the border: a 2.5 wide stroke reaches 1.25 past its path, so
  // the cell clip does not cut it.
  const double x = c.x + 2, y = c.y + 2, w = c.w - 4, h = c.h - 4;
  RoundRect(cr, x, y, w, h, 14);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.22, 0.09, 0.92);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.03, 0.09, 0.03, 0.92);
  cairo_set_source(cr, p);
  // Keeps the path, so the border stroke below follows the same outline.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this gives up only ours.
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2.5);
  SetRgb(cr, Hex(0xd8b460));
  cairo_stroke(cr);
  // The inset of 4 also comes off the radius, 14 to 10, which keeps the corners concentric.
  RoundRect(cr, x + 4, y + 4, w - 8, h - 8, 10);
  cairo_set_line_width(cr, 1);
  SetRgb(cr, Hex(0x7cbc48), 0.7);
  cairo_stroke(cr);
  Lettering l;
  l.text = text;
  // The cast drops any fraction; std::to_string on a double would write "28.000000".
  l.font = "DejaVu Serif Bold " + std::to_string(static_cast<int>(fontSize));
  l.top = top;
  l.bottom = bottom;
  l.outline = Hex(0x140c04);
  l.outlineWidth = 2;
  l.shadow = 2;
  DrawLettering(cr, l, x, y, w, h);
}

void Digit(cairo_t* cr, const Cell& c, const std::string& digit) {
  Saved s(cr);
  // One pixel kept clear on each side: some digit cells share their edge column.
  ClipCell(cr, c.x + 1, c.y, c.w - 2, c.h);
  Lettering l;
  l.text = digit;
  l.font = "DejaVu Serif Bold 40";
  l.top = Hex(0xfff6c0);
  l.bottom = Hex(0xe0a030);
  l.outline = Hex(0x2a1404);
  l.outlineWidth = 2.2;
  l.shadow = 1.5;
  DrawLettering(cr, l, c.x + 1, c.y + 1, c.w - 2, c.h - 2);
}

}  // namespace

void WriteTextSheet(const fs::path& dir) {
  const Sheet& sheet = SheetNamed("text.png");
  Surface img(sheet.width, sheet.height);
  cairo_t* cr = img.cr();
  const Rgb gold = Hex(0xfff3b0), amber = Hex(0xe8a83a);
  // The four panels go by position, so the sheet needs them first and in this order.
  Banner(cr, sheet.cells[0], "Pause", 28, gold, amber);
  Banner(cr, sheet.cells[1], "Level", 28, gold, amber);
  Banner(cr, sheet.cells[2], "Complete", 28, Hex(0xf0ffd0), Hex(0x7cd048));
  Banner(cr, sheet.cells[3], "Game Over", 30, Hex(0xffd8b0), Hex(0xd8402a));
  for (size_t i = 4; i < sheet.cells.size(); ++i) {
    // The text drawn is whatever follows the first six characters of the cell's name; a shorter
    // name makes substr throw.
    Digit(cr, sheet.cells[i], sheet.cells[i].name.substr(6));
  }
  img.WritePng(dir / sheet.file);
}

}  // namespace media
