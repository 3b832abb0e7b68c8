#pragma once
// The game's recurring figures, drawn at any place and size: orbs, the Mossling, the
// bonus items, flames and the wooden buttons. Sheets and screens compose them.
#include "Canvas.h"

namespace media {

enum class OrbKind { Red, Blue, Purple, Green, Yellow, Black, White };

// A glossy orb of diameter `size` with its top-left corner at (x, y). Each colour carries
// its own mark (heart, drop, star, leaf, diamond) so colours stay apart for every eye.
void DrawOrb(cairo_t* cr, double x, double y, double size, OrbKind kind);
// The white orb with cracks: the first picture of its break.
void DrawCrackedOrb(cairo_t* cr, double x, double y, double size);
// Step n (1..9) of the white orb breaking into shards.
void DrawOrbBreak(cairo_t* cr, double x, double y, double size, int step);
// Step n (0..12) of an orb burning away; 0 is a faint ember.
void DrawBurn(cairo_t* cr, double x, double y, double size, int step);
void DrawChest(cairo_t* cr, double x, double y, double size);
void DrawTornado(cairo_t* cr, double x, double y, double size);
// A fireball falling downwards (flames trail upwards); frame 0..2 flickers.
void DrawFireball(cairo_t* cr, double x, double y, double size, int frame);
void DrawCursor(cairo_t* cr, double x, double y);

// The Mossling in a 64 x 96 frame at (x, y) scaled by `scale`: step 0..2 of its walk,
// firing or not; `waving` raises its right arm in a wave (the farewell picture).
void DrawMossling(cairo_t* cr, double x, double y, double scale, int step, bool firing, bool waving = false);

// Where a plaque drawn over the area (x, y, w, h) puts its wood, a rounded rectangle
// inset from the area to leave room for the highlight's halo, and its label's lettering
// (outline and shadow included).
struct PlaqueShape {
  Box wood;
  double radius;
  Box label;
};
PlaqueShape PlaqueLayout(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                         double fontSize, int look);
// Every plank of the picture `file` (Layout's Planks), in its place.
void DrawPlanks(cairo_t* cr, const std::string& file);

// A mossy wooden plaque with lettering, nothing of it outside the area (x, y, w, h);
// `look` 0 resting, 1 and 2 pressed deeper, 3 highlighted (lit from within).
void DrawPlaque(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                double fontSize, int look);

}  // namespace media
