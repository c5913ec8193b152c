/*
 * Computes the outline and colour of a connection from two box rectangles and the row heights
 * inside them, without touching any widget.
 */
#include "gui/dialogs/NodeTableCurves.h"

#include <cstdlib>

namespace GUI {

namespace {

// A box counts as lying beside the other only beyond this gap.
constexpr int s_iSideGap = 20;
// Depth and half width of the arrowhead.
constexpr int s_iArrow = 3;

// One past the last pixel column, unlike `QRect::right()`, which is one less.
int RightEdge(const QRect &cBox)
{
    return cBox.x() + cBox.width();
}

} // namespace

QPainterPath ConnectionPath(const QRect &cSource, int yS, const QRect &cTarget, int yT)
{
    // Without a gap of more than 20 on either side, both ends use the right edges and the curve
    // bulges out to the right.
    const bool bSourceRight = RightEdge(cTarget) + s_iSideGap < cSource.x();
    const bool bTargetRight = RightEdge(cSource) + s_iSideGap < cTarget.x();
    const int x1 = bSourceRight ? cSource.x() : RightEdge(cSource);
    const int y1 = cSource.y() + yS;
    const int x2 = bTargetRight ? cTarget.x() : RightEdge(cTarget);
    const int y2 = cTarget.y() + yT;
    // From 100, 50 to 200, 90 this gives 70, so the control points are 170, 50 and 130, 90.
    const int h = (std::abs(x2 - x1) + std::abs(y2 - y1)) / 2;

    QPainterPath cPath(QPointF(x1, y1));
    cPath.cubicTo(QPointF(bSourceRight ? x1 - h : x1 + h, y1), QPointF(bTargetRight ? x2 - h : x2 + h, y2),
                  QPointF(x2, y2));
    const int xBase = bTargetRight ? x2 - s_iArrow : x2 + s_iArrow;
    cPath.lineTo(xBase, y2 + s_iArrow);
    cPath.lineTo(xBase, y2 - s_iArrow);
    cPath.lineTo(x2, y2);
    return cPath;
}

// On `nullopt`, `PaintConnections` leaves its pen unchanged.
std::optional<QColor> ConnectionColour(kalvex::Attribute::AttributeType eType)
{
    switch (eType)
    {
    case kalvex::Attribute::atInteger:
        return QColor(Qt::blue);
    case kalvex::Attribute::atFloat:
        return QColor(Qt::red);
    case kalvex::Attribute::atBool:
        return QColor(Qt::black);
    case kalvex::Attribute::atString:
        return QColor(Qt::magenta);
    case kalvex::Attribute::atPointer:
        return QColor(Qt::white);
    case kalvex::Attribute::atColor:
        return QColor(Qt::yellow);
    default:
        return std::nullopt;
    }
}

} // namespace GUI
