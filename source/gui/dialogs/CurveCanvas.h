#pragma once
// The pixel arithmetic of the curve editor, apart from the widget so that it can be tested.

namespace kalvex::detail {

/// The unit square of a curve editor laid over its canvas: iFrame pixels of frame on each
/// side, a canvas of iWidth × iHeight pixels inside, x to the right and y upwards. All
/// arithmetic in float, screen results truncated toward zero.
struct CurveCanvas
{
    int m_iFrame = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;

    /// A canvas without pixels picks, drags and snaps nothing.
    bool Empty() const { return m_iWidth <= 0 || m_iHeight <= 0; }
    int ToScreenX(float x) const { return int(float(m_iFrame) + float(m_iWidth) * x); }
    int ToScreenY(float y) const { return int(float(m_iHeight + m_iFrame) - float(m_iHeight) * y); }
    float ToCanvasX(int iPixel) const { return float(iPixel - m_iFrame) / float(m_iWidth); }
    float ToCanvasY(int iPixel) const { return 1.0f - float(iPixel - m_iFrame) / float(m_iHeight); }
};

/// The pixel (counted from the canvas edge) pulled onto the nearest line of a grid of
/// iCell pixels when it lies less than iDistance away; unchanged for a cell of 0 pixels.
inline int SnapToGrid(int iPixel, int iCell, int iDistance)
{
    if (iCell <= 0)
        return iPixel;
    const int iRest = iPixel % iCell;
    const int iNearest = iRest < iCell - iRest ? iRest : iCell - iRest;
    if (iNearest >= iDistance)
        return iPixel;
    return iNearest == iRest ? iPixel - iNearest : iPixel + iNearest;
}

/// The distance, in canvas units, within which a press picks a point: the preference
/// "dragboxsize" over the widget's full width; 0 for a widget without width.
inline float PickTolerance(int iDragBoxSize, int iWidgetWidth)
{
    return iWidgetWidth > 0 ? float(iDragBoxSize) / float(iWidgetWidth) : 0.0f;
}

} // namespace kalvex::detail
