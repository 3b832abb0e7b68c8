#pragma once
// Pieces of the forest shared by the board pictures and the title screen.
#include "Canvas.h"

namespace media {

// A tree trunk from y0 to y1 centred on x, with bark ridges; `wobble` bends it.
void DrawTrunk(cairo_t* cr, double x, double y0, double y1, double width, Rgb colour, double alpha,
               Rng& rng);
// A fern frond rooted at (x, y), `length` long, pointing at `angle` (radians, 0 = up).
void DrawFern(cairo_t* cr, double x, double y, double length, double angle, Rgb colour, double alpha);
// A toadstool standing at (x, y); `glow` > 0 makes it shine in `colour`.
void DrawMushroom(cairo_t* cr, double x, double y, double size, Rgb cap, double glow);
// A leaf of size `size` at (x, y) turned by `angle`.
void DrawLeaf(cairo_t* cr, double x, double y, double size, double angle, Rgb colour, double alpha);
// A rounded river stone.
void DrawStone(cairo_t* cr, double x, double y, double rx, double ry, Rgb colour, double alpha);
// A vertical gradient that returns to its first colour at `period`, so pictures tile.
void FillPeriodic(cairo_t* cr, double w, double h, Rgb a, Rgb b, double period);
// Darkens the left and right edges.
void SideVignette(cairo_t* cr, double w, double h, double strength);

}  // namespace media
