#pragma once
// The scene's services that the mesh code calls: geometry by identifier, the scene's
// materials, the encoding of subdivision levels as identifiers, the level export, the
// removal of a node from the selection sets, the redraw of the active camera, the scene's
// curves with the active curve, and the sizes of the active view and of the current camera's
// viewport. One narrow
// interface, so that the mesh code is built and tested before the scene exists: the code
// calls `SceneServices::Current()`, the scene installs its implementation once it exists,
// and tests install a recording one. Until then there is no scene: no geometry, no
// material, no level, no curve (the active curve is kept), no view, and the redraw goes to
// the transformation hooks.
// Declared here, below every folder that calls it; the built-in services are the scene's
// (scene/SceneServices.cpp).
// Thread-safety: GUI thread only.

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>

namespace kalvex {
class Geometry;
class Material;
class Node;
class NURBSCurve;
class SubdivisionLevel;
class Transformation;
} // namespace kalvex

namespace kalvex::detail {

class SceneServices
{
public:
    virtual ~SceneServices();

    virtual bool HasScene() const;
    /// The first scene geometry whose geometry identifier is iID, or null.
    virtual Geometry *GeometryByID(int iID) const;
    /// The scene's material of that index, null when it has none.
    virtual kalvex::Material *Material(int iIndex) const;
    /// The index of a material of the scene; -1 for null or another scene's.
    virtual int MaterialIndex(const kalvex::Material *pMaterial) const;
    /// The position of the geometry in the scene's geometry list; -1 for null or none.
    virtual int GeometryIndex(const Geometry *pGeometry) const;
    /// The geometry at that position of the list, or null.
    virtual Geometry *GeometryAt(int iIndex) const;
    /// Level index + geometry identifier × 256 + scene number × 2^24; −1 for none.
    virtual int LevelID(const SubdivisionLevel *pLevel) const;
    /// The level an identifier names, or null.
    virtual SubdivisionLevel *LevelByID(int iID) const;
    /// Logs "Exporting levels to file %1\n" and writes the levels to the file.
    virtual void ExportLevels(const QString &sFileName, int iArgument1, int iArgument2, bool bFlag,
                              const QList<SubdivisionLevel *> &aLevels);
    /// Takes the node out of every selection set of the scene.
    virtual void RemoveFromSelectionSets(Node *pNode);
    /// Marks the whole view of the active camera for redraw (mode 0); nothing without one.
    virtual void RedrawActiveCamera(int iMode);

    /// The index-th curve of the scene in node order, or null.
    virtual NURBSCurve *Curve(int iIndex) const;
    virtual int CurveCount() const;
    /// Counts the curve and adds it under the transformation (a new one when none is given)
    /// below the scene; answers the curve.
    virtual NURBSCurve *AddCurve(NURBSCurve *pCurve, Transformation *pTransformation);
    /// Takes the curve's transformation out of the scene and uncounts the curve; nothing for
    /// a curve of another scene.
    virtual void RemoveCurve(NURBSCurve *pCurve);
    /// The curve the editor and the curve commands work on, or null.
    virtual NURBSCurve *ActiveCurve() const;
    virtual void SetActiveCurve(NURBSCurve *pCurve);
    /// The size in pixels of the 3D, camera or UV view that became active last; empty
    /// without one.
    virtual QSize ActiveViewSize() const;
    /// The viewport size in pixels of the scene's current camera; empty without one.
    virtual QSize CameraViewportSize() const;

    /// The installed services, or the built-in ones.
    static SceneServices &Current();
    /// Makes the object current (null: the built-in services again) and returns the
    /// previously installed one. The object must outlive its installation.
    static SceneServices *Install(SceneServices *pServices);

private:
    NURBSCurve *m_pActiveCurve = nullptr;
};

} // namespace kalvex::detail
