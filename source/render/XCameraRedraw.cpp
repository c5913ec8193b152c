// The camera's pending redraw region, through which everything that changes the view asks
// for a repaint.
#include "render/XCamera.h"

#include "render/SceneViewPresence.h"

#include <cmath>

namespace kalvex {

void XCamera::RequestRedraw()
{
    AddRedrawRect(ScreenRect(0.0f, 0.0f, 1.0f, 1.0f));
}

void XCamera::AddRedrawRect(const ScreenRect &cRect)
{
    if (m_bRedrawPending)
    {
        // The same region asked for again while pending is drawn twice: the second request
        // may come from a change made after the first frame started.
        if (cRect == m_cRedrawRegion)
            m_bRedrawRepeat = true;
        m_cRedrawRegion.Unite(cRect);
    }
    else
        m_cRedrawRegion = cRect;
    m_bRedrawPending = true;
}

void XCamera::AddRedrawBox(const AxisAlignedBoundingBox &cBox)
{
    if (cBox.IsEmpty())
        return;
    const QSize cView = detail::SceneViewWidgetSize();
    // Without a view there are no pixels to map the box into: the whole view is asked for.
    if (!cView.isValid() || cView.width() <= 0 || cView.height() <= 0)
    {
        RequestRedraw();
        return;
    }
    const float fWidth = float(cView.width());
    const float fHeight = float(cView.height());
    ScreenRect cRect;
    for (int iCorner = 0; iCorner < 8; ++iCorner)
    {
        float fX = NAN;
        float fY = NAN;
        ProjectToWindow(cBox[iCorner], fX, fY, nullptr);
        // A corner on the eye plane has no window position.
        if (std::isfinite(fX) && std::isfinite(fY))
            cRect.Extend(fX / fWidth, fY / fHeight);
    }
    if (cRect.IsEmpty())
        RequestRedraw();
    else
        AddRedrawRect(cRect);
}

void XCamera::EndRedrawFrame()
{
    if (m_bRedrawRepeat)
    {
        m_bRedrawRepeat = false;
        return;
    }
    m_bRedrawPending = false;
    m_cRedrawRegion = ScreenRect(0.0f, 0.0f, 1.0f, 1.0f);
}

} // namespace kalvex
