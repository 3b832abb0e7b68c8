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

void Checker(cairo_t* cr, double x, double y, double w, double h) {
  Saved s(cr);
  ClipCell(cr, x, y, w, h);
  SetRgb(cr, Hex(0x9a9a9a));
  cairo_paint(cr);
  SetRgb(cr, Hex(0x6a6a6a));
  for (double cy = y; cy < y + h; cy += 16) {
    for (double cx = x + (static_cast<int>((cy - y) / 16) % 2) * 16; cx < x + w; cx += 32) {
      cairo_rectangle(cr, cx, cy, 16, 16);
    }
  }
  cairo_fill(cr);
}

}  // namespace

void WritePreview(const fs::path& imagesDir, const fs::path& out) {
  const double pad = 24, caption = 22, maxRow = 2200;
  struct Placed {
    const Sheet* sheet;
    double x, y, scale;
  };
  std::vector<Placed> placed;
  double x = pad, y = pad, rowH = 0, width = 0;
  for (const Sheet& sheet : Sheets()) {
    const double scale = sheet.height > 900 && sheet.width < 600 ? 0.5 : 1.0;
    const double w = sheet.width * scale, h = sheet.height * scale + caption;
    if (x + w > maxRow) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    placed.push_back({&sheet, x, y, scale});
    x += w + pad;
    rowH = std::max(rowH, h);
    width = std::max(width, x);
  }
  Surface img(static_cast<int>(width), static_cast<int>(y + rowH + pad));
  cairo_t* cr = img.cr();
  SetRgb(cr, Hex(0x202420));
  cairo_paint(cr);
  for (const Placed& p : placed) {
    const Sheet& sheet = *p.sheet;
    Lettering label{sheet.file, "DejaVu Sans Bold 11", Hex(0xffffff), Hex(0xdddddd), Hex(0x000000), 0, 0, 0};
    DrawLettering(cr, label, p.x, p.y, sheet.width * p.scale, caption - 4, Align::Left);
    const double top = p.y + caption;
    Checker(cr, p.x, top, sheet.width * p.scale, sheet.height * p.scale);
    std::unique_ptr<cairo_surface_t, PngDeleter> png(
        cairo_image_surface_create_from_png((imagesDir / sheet.file).c_str()));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
      throw std::runtime_error("contact sheet: cannot read " + (imagesDir / sheet.file).string());
    }
    Saved s(cr);
    cairo_translate(cr, p.x, top);
    cairo_scale(cr, p.scale, p.scale);
    cairo_set_source_surface(cr, png.get(), 0, 0);
    cairo_paint(cr);
    if (sheet.cells.size() > 1) {
      cairo_set_line_width(cr, 1 / p.scale);
      for (const Cell& c : sheet.cells) {
        cairo_rectangle(cr, c.x + 0.5, c.y + 0.5, c.w - 1, c.h - 1);
        cairo_set_source_rgba(cr, 1, 0.2, 0.8, 0.9);
        cairo_stroke(cr);
      }
    }
  }
  if (out.has_parent_path()) fs::create_directories(out.parent_path());
  img.WritePng(out);
}

}  // namespace media
