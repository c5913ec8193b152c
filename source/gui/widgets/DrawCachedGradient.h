#pragma once
// A vertical two-colour gradient drawn from a pixmap that the process-wide pixmap cache keeps.

#include <QtGui/QColor>

class QPainter;
class QRect;

/// Fills the rectangle with a vertical linear gradient, the top colour at its first row and the
/// bottom colour at its last row, along the line through the horizontal middle. The gradient is
/// rendered once per width, height, colour pair and flag into a pixmap that QPixmapCache keeps
/// under "<w>x<h>-<top ARGB hex>-<bottom ARGB hex>-<flag 0 or 1>", and stretched over the
/// rectangle. Every newly rendered pixmap starts transparent; `bFillTransparent` (for widgets
/// with a translucent background) keeps its own cache entry.
void DrawCachedGradient(QPainter *pPainter, const QRect &rRect, const QColor &cTop, const QColor &cBottom,
                        bool bFillTransparent);
