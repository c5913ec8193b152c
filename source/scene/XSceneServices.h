#pragma once
// The scene's side of the scene services that lower folders call, and making a scene the
// current one.

#include "objectmodel/SceneServices.h"

namespace kalvex {
class XScene;
}

namespace kalvex::detail {

/// Answers the scene services from the current scene: geometries and levels by identifier,
/// its materials, the curves with the edited curve, selection sets and the active camera's
/// redraw. Installed while a scene is current.
/// Thread-safety: GUI thread only.
class XSceneServices : public SceneServices
{
public:
    explicit XSceneServices(XScene &cScene) : m_cScene(cScene) {}

    bool HasScene() const override;
    Geometry *GeometryByID(int iID) const override;
    kalvex::Material *Material(int iIndex) const override;
    int MaterialIndex(const kalvex::Material *pMaterial) const override;
    int GeometryIndex(const Geometry *pGeometry) const override;
    Geometry *GeometryAt(int iIndex) const override;
    int LevelID(const SubdivisionLevel *pLevel) const override;
    SubdivisionLevel *LevelByID(int iID) const override;
    /// `XScene::ExportLevels` with one file per level for a non-zero first argument and texture
    /// coordinates for the flag; the second argument (the context menu's) is not used.
    void ExportLevels(const QString &sFileName, int iArgument1, int iArgument2, bool bFlag,
                      const QList<SubdivisionLevel *> &aLevels) override;
    /// A level leaves every selection set; other nodes belong to none.
    void RemoveFromSelectionSets(Node *pNode) override;
    /// Nothing while the scene has no active camera.
    void RedrawActiveCamera(int iMode) override;
    NURBSCurve *Curve(int iIndex) const override;
    int CurveCount() const override;
    NURBSCurve *AddCurve(NURBSCurve *pCurve, Transformation *pTransformation) override;
    void RemoveCurve(NURBSCurve *pCurve) override;
    NURBSCurve *ActiveCurve() const override;
    void SetActiveCurve(NURBSCurve *pCurve) override;

private:
    XScene &m_cScene;
};

/// Makes the scene the one `Kernel::Scene` answers and the scene services speak for; null
/// puts back the services that were installed before the first scene became current. The
/// flag of a scene changed outside the undo history follows the scene's modified mark.
void MakeSceneCurrent(XScene *pScene);

/// Lets undo records name levels, geometries and transformations of the current scene by
/// identifier, so that they survive deleting and recreating those objects.
void InstallSceneIdentityResolvers();

/// Asks the current scene's active camera to redraw the whole view (the mode is the redraw
/// hooks'; every mode repaints the whole view); nothing without scene or camera. Transformations
/// and the scene services reach the camera through it.
void RedrawCurrentSceneCamera(int iMode);

} // namespace kalvex::detail
