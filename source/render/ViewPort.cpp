/*
 * Maps the layer interface of a view port onto its filters, scales the cursor position to the view
 * and routes redraw requests. FilterCount, Filter, AddFilter and RemoveFilter throw here, so the
 * layer calls, the requirement mask and the calibration lock depend on a subclass that overrides
 * them. View, camera and cursor are looked up at each call rather than kept.
 */
#include "ViewPort.h"

#include "Kernel.h"
#include "Scene.h"
#include "ScreenRect.h"
#include "ViewPortFilter.h"
#include "objectmodel/InterfaceServices.h"
#include "ImagePlaneInterface.h"
#include "render/ActiveCamera.h"
#include "render/ImagePlane.h"
#include "render/SceneView.h"
#include "render/SceneViewPresence.h"
#include "render/XCamera.h"

namespace kalvex {

ViewPort::ViewPort() : m_eMouseMove(this, QString()), m_eMousePress(this, QString()), m_eMouseRelease(this, QString())
{
}

ViewPort::~ViewPort() = default;

unsigned ViewPort::LayerCount() const
{
    return FilterCount();
}

kalvex::Layer *ViewPort::Layer(unsigned iIndex) const
{
    return Filter(iIndex);
}

void ViewPort::UnlinkLayer(kalvex::Layer *pLayer)
{
    // A layer's position is also its filter index, because Layer answers with Filter of the same
    // index.
    RemoveFilter(LayerIndex(pLayer));
}

void ViewPort::AddLayer(kalvex::Layer *pLayer)
{
    // A null layer or one that is not a ViewPortFilter is ignored without an error.
    if (auto *pFilter = dynamic_cast<ViewPortFilter *>(pLayer))
        AddFilter(pFilter);
}

kalvex::Layer *ViewPort::CreateLayer()
{
    auto *pFilter = dynamic_cast<ViewPortFilter *>(Kernel()->CreateClassInstance(ViewPortFilter::StaticClass()));
    // If the kernel gives no instance of the wanted type, nothing is added and the caller gets
    // null.
    if (pFilter)
        AddFilter(pFilter);
    return pFilter;
}

kalvex::Layer *ViewPort::ActiveLayer() const
{
    // A view port has no active layer, and SetActiveLayer accordingly ignores its argument.
    return nullptr;
}

void ViewPort::SetActiveLayer(kalvex::Layer *)
{
}

unsigned ViewPort::FilterCount() const
{
    ThrowNotOverridden("kalvex::ViewPort::FilterCount");
}

ViewPortFilter *ViewPort::Filter(unsigned) const
{
    ThrowNotOverridden("kalvex::ViewPort::Filter");
}

void ViewPort::AddFilter(ViewPortFilter *)
{
    ThrowNotOverridden("kalvex::ViewPort::AddFilter");
}

void ViewPort::RemoveFilter(unsigned)
{
    ThrowNotOverridden("kalvex::ViewPort::RemoveFilter");
}

void ViewPort::SaveScreenshot(const QString &) const
{
    ThrowNotOverridden("kalvex::ViewPort::SaveScreenshot");
}

int ViewPort::Width()
{
    ThrowNotOverridden("kalvex::ViewPort::Width");
}

int ViewPort::Height()
{
    ThrowNotOverridden("kalvex::ViewPort::Height");
}

float ViewPort::CursorXPosition() const
{
    // The result is a fraction of the view's width: 200 in a view 800 wide gives 0.25. It is not
    // clamped, so a position beyond the width gives more than 1. Without a usable view size it is
    // 0, which also avoids a division by zero.
    const QSize cSize = detail::SceneViewWidgetSize();
    if (!cSize.isValid() || cSize.width() <= 0)
        return 0.0f;
    return float(detail::InterfaceServices::Current().CursorPosition().x()) / float(cSize.width());
}

float ViewPort::CursorYPosition() const
{
    const QSize cSize = detail::SceneViewWidgetSize();
    if (!cSize.isValid() || cSize.height() <= 0)
        return 0.0f;
    return float(detail::InterfaceServices::Current().CursorPosition().y()) / float(cSize.height());
}

kalvex::ViewPortState ViewPort::ViewPortState()
{
    ThrowNotOverridden("kalvex::ViewPort::ViewPortState");
}

int ViewPort::ViewPortFilterRequirements() const
{
    // Visible filters that require 1 and 4 give 5; a hidden filter adds nothing, and a null one is
    // skipped.
    int iMask = 0;
    for (unsigned i = 0; i < FilterCount(); ++i)
        if (const ViewPortFilter *pFilter = Filter(i); pFilter && pFilter->Visible())
            iMask |= pFilter->Requirement();
    return iMask;
}

void ViewPort::LockFilterCalibration(bool bLock)
{
    // Hidden filters are reached too, unlike in the requirement mask.
    for (unsigned i = 0; i < FilterCount(); ++i)
        if (ViewPortFilter *pFilter = Filter(i))
            pFilter->LockCalibration(bLock);
}

void ViewPort::Redraw(RedrawType eType, float fX0, float fY0, float fX1, float fY1)
{
    // This type goes straight to the view and ignores the rectangle. The other two leave their
    // request with the active camera, so they need an XCamera but no view.
    if (eType == RedrawNow)
    {
        if (SceneView *pView = SceneView::Current())
            pView->updateGL();
        return;
    }
    // An unknown type ends here; past this point anything but RedrawWhole is a region.
    if (eType != RedrawWhole && eType != RedrawRegion)
        return;
    auto *pCamera = ActiveXCamera();
    if (!pCamera)
        return;
    if (eType == RedrawWhole)
        pCamera->RequestRedraw();
    else
        pCamera->AddRedrawRect(ScreenRect(fX0, fY0, fX1, fY1));
}

const SurfacePoint *ViewPort::CursorSurfacePoint(bool bMirrored) const
{
    const SceneView *pView = SceneView::Current();
    // The pointer leads to the view's own point, not to a copy, so it must not outlive the view or
    // be deleted.
    return pView ? &pView->CursorPoint(bMirrored) : nullptr;
}

ImagePlaneInterface *ViewPort::ActiveImagePlane()
{
    // The same object serves all view ports, and the result is not null.
    return &detail::s_cActiveImagePlane;
}

} // namespace kalvex
