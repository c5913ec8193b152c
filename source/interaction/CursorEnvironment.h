#pragma once
// What tracking the cursor reaches outside the controller: the active 3D view (its rectangle,
// its pick under a position, its redraw), the active camera's redraw, the curve the cursor
// snaps to with its placement and projection, and the two facts of the scene and the
// preferences that decide hover selection. The built-in form reaches the real objects; tests
// install a recording one (`CursorEnvironment::Install`).
// Thread-safety: GUI thread only.

#include "Matrix.h"
#include "Vector.h"

#include <QtCore/QRect>

namespace kalvex {
class NURBSCurve;
class PickerLS;
} // namespace kalvex

namespace GUI {

class CursorEnvironment
{
public:
    virtual ~CursorEnvironment();

    /// The active 3D view's rectangle in pixels (left, top, right, bottom inclusive); false
    /// without an active view.
    virtual bool ViewRectangle(QRect &outRectangle) const;
    /// The active view picks the surfaces at the pixel position: main and mirrored hits.
    virtual void PickInView(kalvex::PickerLS &outHits, float fX, float fY);
    /// The active view redraws.
    virtual void RedrawView();
    /// The active camera is asked to redraw the whole view.
    virtual void RedrawActiveCamera();
    /// The scene's active curve when it is displayed, not being edited, and the 3D view shows
    /// curves; null otherwise.
    virtual const kalvex::NURBSCurve *SnapCurve() const;
    /// The curve's placement, and the projection of a point onto it (as
    /// `NURBSCurve::ProjectPoint`).
    virtual kalvex::Matrix CurveMatrix(const kalvex::NURBSCurve &cCurve) const;
    virtual void ProjectOntoCurve(const kalvex::NURBSCurve &cCurve, const kalvex::Vector &cPoint, float fStart, float &outParam,
                                  kalvex::Vector &outPosition, float fTolerance, float fSecondTolerance, int iIterations) const;
    /// Whether any geometry of the scene has selected faces.
    virtual bool HasSelectedFaces() const;
    /// The preference "selectpicked": hovering selects the geometry under the cursor.
    virtual bool SelectsPicked() const;

    /// The installed environment, or the built-in one.
    static CursorEnvironment &Current();
    /// Installs the object (null: the built-in one again) and returns the previous one; the
    /// object must outlive its installation.
    static CursorEnvironment *Install(CursorEnvironment *pEnvironment);
};

} // namespace GUI
