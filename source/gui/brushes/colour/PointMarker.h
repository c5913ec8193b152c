#pragma once
// The cross-hair of the colour library's two-dimensional fields: a 5 × 5 black outline around a
// 3 × 3 white one, leaving the chosen pixel itself visible.
// Thread-safety: GUI thread only.

class QPainter;

/// Draws the marker centred on (x, y) with 1-pixel pens, no fill; leaves the painter's pen and brush changed.
void DrawPointMarker(QPainter &cPainter, int x, int y);
