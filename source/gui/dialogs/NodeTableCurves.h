#pragma once
// The shape and colour of a connection curve of the node table, apart from any widget.

#include "Attribute.h"

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>

#include <optional>

namespace GUI {

/// The curve from the source box's attribute row to the target box's, in table coordinates;
/// yS and yT are the rows' heights within their boxes. It leaves the source on its left edge
/// when the source lies more than 20 pixels right of the target (else on its right edge),
/// and enters the target likewise; its two control points lie h = (|x2 − x1| + |y2 − y1|) / 2
/// pixels outwards from the ends, and an open arrowhead 3 pixels deep points into the target.
/// A connection within one box runs from its right edge back to its right edge.
QPainterPath ConnectionPath(const QRect &cSource, int yS, const QRect &cTarget, int yT);

/// The pen colour of a connection into an attribute of the type: integer blue, float red,
/// bool black, string magenta, node pointer white, colour yellow; none for any other type,
/// whose curve keeps the pen of the curve before.
std::optional<QColor> ConnectionColour(kalvex::Attribute::AttributeType eType);

} // namespace GUI
