#pragma once
// The roll indicator of camera navigation: while a tumble near the view's border rolls the
// camera, an icon beside the cursor shows how much of the move is roll.

#include "Vector.h"

class QString;

namespace GUI {

class OverlayCanvas;

/// The radius in pixels of the drawn arrow that stands in for a missing icon.
constexpr float s_fRollArrowRadius = 14.0f;

/// Draws the indicator centred on the pixel: the icon with its alpha scaled by the strength
/// when the canvas can show it, else a circular arrow in white with the strength as alpha
/// whose sweep grows with the strength (a full turn at 1). Nothing at a strength of 0 or
/// below, or one that is no number. Leaves the canvas's overlay open.
void DrawRollIndicator(OverlayCanvas &cCanvas, const QString &sIcon, float fStrength, const kalvex::Vector &cAt);

} // namespace GUI
