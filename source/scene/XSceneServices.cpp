/*
 * Connects code that knows only the service interface to one scene. XSceneServices passes most
 * calls on to the scene it holds by reference, while MakeSceneCurrent creates, installs and
 * destroys that object as scenes change. The installed object and the services it displaced sit in
 * one static slot. The identity resolvers are registered separately and look up the current scene
 * whenever they run.
 */
#include "scene/XSceneServices.h"

#include "Kernel.h"
#include "foundation/TransformationHooks.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace kalvex::detail {

namespace {

/// The services of the current scene, and what was installed before any scene was current.
struct CurrentSceneState
{
    // Set exactly while a scene is current; m_pPrevious is read only then.
    std::unique_ptr<XSceneServices> m_pServices;
    SceneServices *m_pPrevious = nullptr;
};

CurrentSceneState &CurrentSceneSlot()
{
    static CurrentSceneState s_cState;
    return s_cState;
}

} // namespace

bool XSceneServices::HasScene() const
{
    return true;
}

Geometry *XSceneServices::GeometryByID(int iID) const
{
    // A static lookup, so the answer does not go through m_cScene.
    return XScene::GeometryByID(iID);
}

kalvex::Material *XSceneServices::Material(int iIndex) const
{
    return m_cScene.Material(iIndex);
}

int XSceneServices::MaterialIndex(const kalvex::Material *pMaterial) const
{
    return pMaterial ? m_cScene.MaterialIndex(pMaterial) : -1;
}

int XSceneServices::GeometryIndex(const Geometry *pGeometry) const
{
    return m_cScene.GeometryIndex(pGeometry);
}

Geometry *XSceneServices::GeometryAt(int iIndex) const
{
    // A negative index is turned away before the conversion, which would make 4294967295 of -1.
    return iIndex >= 0 ? m_cScene.Geometry(unsigned(iIndex)) : nullptr;
}

int XSceneServices::LevelID(const SubdivisionLevel *pLevel) const
{
    return m_cScene.LevelID(pLevel);
}

SubdivisionLevel *XSceneServices::LevelByID(int iID) const
{
    return XScene::LevelByID(iID);
}

void XSceneServices::ExportLevels(const QString &sFileName, int iArgument1, int, bool bFlag,
                                  const QList<SubdivisionLevel *> &aLevels)
{
    m_cScene.ExportLevels(sFileName, iArgument1 != 0, bFlag, aLevels);
}

void XSceneServices::RemoveFromSelectionSets(Node *pNode)
{
    // Called from the mesh destructor, where a cast to the level type no longer succeeds: the
    // sets are searched by address.
    m_cScene.RemoveNodeFromSelectionSets(pNode);
}

void XSceneServices::RedrawActiveCamera(int iMode)
{
    // The qualified name reaches the free function; unqualified, the call would find this method
    // and recurse without end.
    if (m_cScene.ActiveCamera())
        detail::RedrawActiveCamera(iMode);
}

NURBSCurve *XSceneServices::Curve(int iIndex) const
{
    return m_cScene.Curve(iIndex);
}

int XSceneServices::CurveCount() const
{
    return int(m_cScene.CurveCount());
}

NURBSCurve *XSceneServices::AddCurve(NURBSCurve *pCurve, Transformation *pTransformation)
{
    return m_cScene.AddCurve(pCurve, pTransformation);
}

void XSceneServices::RemoveCurve(NURBSCurve *pCurve)
{
    m_cScene.RemoveCurve(pCurve);
}

NURBSCurve *XSceneServices::ActiveCurve() const
{
    return m_cScene.EditedCurve();
}

void XSceneServices::SetActiveCurve(NURBSCurve *pCurve)
{
    m_cScene.SetEditedCurve(pCurve);
}

// Switching from scene A to scene B first puts the earlier services back and then installs B's.
// The pointer saved at the end is therefore the one from before A, not A's destroyed object.
void MakeSceneCurrent(XScene *pScene)
{
    CurrentSceneState &cState = CurrentSceneSlot();
    if (cState.m_pServices)
    {
        // Uninstalled before the reset, so the installed pointer never refers to a deleted object.
        SceneServices::Install(cState.m_pPrevious);
        cState.m_pServices.reset();
    }
    SetCurrentScene(pScene);
    // What the undo history can take back starts here: a scene that is no saved state of
    // itself (an import, a partly loaded file) stays modified whatever undo does.
    InterfaceServices::Current().SetSceneChanged(pScene && pScene->Dirty());
    if (!pScene)
        return;
    cState.m_pServices = std::make_unique<XSceneServices>(*pScene);
    cState.m_pPrevious = SceneServices::Install(cState.m_pServices.get());
}

// Each resolver is a pair: the first function turns a node into a number, the second turns that
// number back into a node.
void InstallSceneIdentityResolvers()
{
    OperationBuffer::SetIdentityResolver(
        QStringLiteral("XSubdivisionLevel"),
        {[](const Node *pNode) -> int32_t {
             // Fetched on each call rather than captured, so one registration keeps working when
             // another scene becomes current. Without a scene, or for a node that is no level, the
             // identifier is -1.
             const XScene *pScene = XScene::Current();
             const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(pNode);
             return pScene && pLevel ? pScene->LevelID(pLevel) : -1;
         },
         [](int32_t iID) -> Node * { return XScene::LevelByID(iID); }});
    // Here -1 gives null without a lookup.
    OperationBuffer::SetIdentityResolver(
        QStringLiteral("XGeometry"),
        {[](const Node *pNode) -> int32_t { return XScene::GeometryID(dynamic_cast<const Geometry *>(pNode)); },
         [](int32_t iID) -> Node * { return iID == -1 ? nullptr : XScene::GeometryByID(iID); }});
    OperationBuffer::SetIdentityResolver(
        QStringLiteral("XTransformation"),
        {[](const Node *pNode) -> int32_t {
             const XScene *pScene = XScene::Current();
             return pScene ? pScene->TransformationIndex(dynamic_cast<const Transformation *>(pNode)) : -1;
         },
         [](int32_t iIndex) -> Node * {
             // Transformations are named by their index in the scene, unlike levels and
             // geometries, which have identifiers.
             const XScene *pScene = XScene::Current();
             return pScene ? pScene->Transformation(iIndex) : nullptr;
         }});
}

} // namespace kalvex::detail
