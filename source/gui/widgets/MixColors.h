#pragma once
// Blending two colours by a percentage, the colour arithmetic every style shares.

#include <QtGui/QColor>

/// A copy of colour A whose red, green and blue are A's channel × factor / 100 plus B's channel
/// × (100 − factor) / 100, each term divided separately in integers, so that the results match
/// the stored pixmaps and tables they are compared with. The result keeps A's alpha and colour
/// model. A factor of 50 gives the mean, 70 keeps 70 percent of A.
QColor MixColors(const QColor &cColorA, const QColor &cColorB, int iFactor);
