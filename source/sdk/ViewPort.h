#pragma once
/// \file ViewPort.h
/// The exported interface of the 3D view.

#include "EventGate.h"
#include "LayerContainer.h"
#include "ViewPortState.h"

#include <QtCore/QString>

namespace kalvex {

class ImagePlaneInterface;
class SurfacePoint;
class ViewPortFilter;

/// The 3D view as plug-ins see it: a layer container whose layers are post-process filters,
/// the view's size and cursor, and redraw requests. The only concrete viewport is the scene
/// view, reached through `Kernel::ViewPort`. Operations a view must supply raise "Pure
/// virtual function %1 is not overriden in derived class %2" in this base, as do
/// `MoveLayer` and `ReparentLayer`: filters are neither moved nor nested.
/// Thread-safety: GUI thread only.
class ViewPort : public LayerContainer
{
    KALVEX_DECLARE_CLASS(ViewPort)

public:
    enum RedrawType
    {
        RedrawWhole = 0,  ///< mark the active camera's whole view
        RedrawRegion = 1, ///< mark the rectangle (normalized, y downwards)
        RedrawNow = 2     ///< repaint the view at once
    };

    ViewPort();
    ~ViewPort() override;

    unsigned LayerCount() const override;
    kalvex::Layer *Layer(unsigned iIndex) const override;
    /// `RemoveFilter` at the layer's index; nothing for a layer not in the list.
    void UnlinkLayer(kalvex::Layer *pLayer) override;
    /// `AddFilter` for a filter; any other layer is ignored.
    void AddLayer(kalvex::Layer *pLayer) override;
    /// A new instance of the registry's filter class, added and returned.
    kalvex::Layer *CreateLayer() override;
    /// Null: a viewport has no active layer.
    kalvex::Layer *ActiveLayer() const override;
    void SetActiveLayer(kalvex::Layer *pLayer) override;

    virtual unsigned FilterCount() const;                              // slot 26
    virtual ViewPortFilter *Filter(unsigned iIndex) const;             // slot 27
    /// The view owns the filter from now on.
    virtual void AddFilter(ViewPortFilter *pFilter);                   // slot 28
    /// Takes the entry out of the list; the filter is handed back, not deleted.
    virtual void RemoveFilter(unsigned iIndex);                        // slot 29
    virtual void SaveScreenshot(const QString &sFileName) const;       // slot 30
    virtual int Width();                                               // slot 31
    virtual int Height();                                              // slot 32
    /// The cursor position divided by the view widget's width and height (y downwards).
    virtual float CursorXPosition() const;                             // slot 33
    virtual float CursorYPosition() const;                             // slot 34
    virtual kalvex::ViewPortState ViewPortState();                     // slot 35

    /// The union of the visible filters' requirement masks; 0 without visible filters.
    int ViewPortFilterRequirements() const;
    /// Locks or unlocks the calibration of every filter, visible or not.
    void LockFilterCalibration(bool bLock);
    /// Types 0 and 1 mark the active camera's whole view or the rectangle; type 2 repaints
    /// the scene view at once. Without scene, active camera or view (type 2), nothing.
    void Redraw(RedrawType eType, float fX0, float fY0, float fX1, float fY1);
    /// The point under the cursor (bMirrored false) or its mirrored counterpart; null
    /// without a scene view.
    const SurfacePoint *CursorSurfacePoint(bool bMirrored) const;
    /// The process-wide interface to the active camera's image plane.
    static ImagePlaneInterface *ActiveImagePlane();

    EventGate m_eMouseMove;    ///< start of every mouse move in the view
    EventGate m_eMousePress;   ///< start of every mouse press
    EventGate m_eMouseRelease; ///< start of every mouse release
};

} // namespace kalvex
