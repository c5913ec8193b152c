/*
 * Handles a scene's teardown, its active camera and light, its lookups by index and its modified
 * flag. Lights and geometries come from the scene's own lists, while cameras, curves,
 * transformations and selection sets are found by walking a node list that all scenes share, so
 * those lookups filter by parent or grandparent. Selection queries go to the interface services,
 * which also hear of a new active camera or a modified mark, but only while this scene is the
 * kernel's current one.
 */
#include "scene/XScene.h"

#include "Camera.h"
#include "Kernel.h"
#include "Light.h"
#include "Material.h"
#include "NURBSCurve.h"
#include "OperationState.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "render/XCamera.h"
#include "render/XLight.h"
#include "scene/NodeListWalk.h"
#include "scene/SceneViewHooks.h"
#include "scene/SelectionSet.h"
#include "scene/XSceneServices.h"

namespace kalvex {

constinit int32_t XScene::s_iNextSceneNumber = 0;

namespace {

/// Scenes being destroyed at the moment.
constinit int s_iScenesGoing = 0;

} // namespace

// Counting lets destructions nest: when one scene is destroyed inside another's destructor the
// count goes 1, 2, 1, 0, and the answer stays true until the outer one has deleted its children.
bool IsSceneDestroying()
{
    return s_iScenesGoing > 0;
}

// Scene numbers start at 0 and are not handed back when a scene goes, so the next scene gets a new
// one. The pointers are set silently, so that constructing a scene raises no event.
XScene::XScene() : m_iSceneNumber(s_iNextSceneNumber++)
{
    m_pActiveCamera.SetName(tr("Active Camera"));
    m_pActiveLight.SetName(tr("Active Light"));
    m_pActiveCamera.SetValue(nullptr, Attribute::tfSilent);
    m_pActiveLight.SetValue(nullptr, Attribute::tfSilent);
    m_pEditedCurve.SetValue(nullptr, Attribute::tfSilent);
}

XScene::~XScene()
{
    // Nodes that would record undoable changes when they go (a skeleton reference) record
    // nothing while the scene itself goes, its children included.
    ++s_iScenesGoing;
    // This has to come before the active camera is cleared below: the comparison needs it, and
    // without a match the view would keep pointing at a camera that is about to be deleted. Both
    // hooks are needed, one to read and one to reset.
    if (detail::s_cSceneViewHooks.m_pViewCamera && detail::s_cSceneViewHooks.m_pSetViewCamera)
    {
        const kalvex::Camera *pViewCamera = detail::s_cSceneViewHooks.m_pViewCamera();
        if (pViewCamera && detail::IsSameNode(pViewCamera, m_pActiveCamera.Value()))
            detail::s_cSceneViewHooks.m_pSetViewCamera(nullptr);
    }
    m_pEditedCurve.SetValue(nullptr, Attribute::tfSilent);
    m_pActiveCamera.SetValue(nullptr, Attribute::tfSilent);
    detail::InterfaceServices &cInterface = detail::InterfaceServices::Current();
    if (cInterface.CurveEditor())
        cInterface.SetCurveEditor(nullptr);
    cInterface.ClearUndoHistory();
    detail::DialogServices::Current().RemovePropertiesTarget(nullptr);
    // Nothing may reach this scene through the kernel or the scene services any more.
    if (detail::IsSameNode(Kernel()->Scene(), this))
        detail::MakeSceneCurrent(nullptr);
    // The children go here rather than in the tree node's destructor, so that the flag covers
    // them; one that does not name this scene as its parent is left to that destructor.
    while (TreeNode *pChild = FirstChild())
    {
        if (pChild->Parent() != this)
            break;
        // The loop relies on a node's destructor unlinking it from its parent; otherwise
        // FirstChild would return the deleted child again.
        delete pChild;
    }
    --s_iScenesGoing;
}

kalvex::Camera *XScene::ActiveCamera() const
{
    return m_pActiveCamera.Value();
}

void XScene::SetActiveCamera(kalvex::Camera *pCamera)
{
    // The cast turns null and foreign classes alike into null, which clears the active camera; the
    // interface is not told of that.
    XCamera *pFramework = dynamic_cast<XCamera *>(pCamera);
    m_pActiveCamera.SetValue(pFramework, Attribute::tfSilent);
    if (pFramework && detail::IsSameNode(Kernel()->Scene(), this))
        detail::InterfaceServices::Current().ChangeActiveCamera(pFramework);
}

void XScene::SetActiveCameraValue(XCamera *pCamera)
{
    m_pActiveCamera.SetValue(pCamera, 0);
}

kalvex::Light *XScene::ActiveLight() const
{
    return m_pActiveLight.Value();
}

unsigned XScene::CameraCount() const
{
    return unsigned(m_iCameraCount);
}

unsigned XScene::LightCount() const
{
    return unsigned(m_iLightCount);
}

unsigned XScene::GeometryCount() const
{
    return unsigned(m_aGeometries.size());
}

unsigned XScene::SelectedGeometryCount() const
{
    return unsigned(detail::InterfaceServices::Current().SelectedGeometries().size());
}

kalvex::Camera *XScene::Camera(unsigned iIndex) const
{
    // An object hangs below its transformation and that below the scene, so the scene is the
    // camera's grandparent. Without this test, cameras of a second scene alive during a merge
    // would shift the index.
    const Node *pScene = this;
    return detail::NthListedNode<XCamera>(int(iIndex), [pScene](const XCamera &cCamera) {
        return detail::IsSameNode(detail::GrandparentOf(cCamera), pScene);
    });
}

kalvex::Light *XScene::Light(unsigned iIndex) const
{
    return iIndex < unsigned(m_aLights.size()) ? m_aLights[qsizetype(iIndex)] : nullptr;
}

kalvex::Geometry *XScene::SelectedGeometry(unsigned iIndex) const
{
    // Each call fetches the selection anew, so an index is good only until the selection changes.
    const QList<kalvex::Geometry *> aSelected = detail::InterfaceServices::Current().SelectedGeometries();
    return iIndex < unsigned(aSelected.size()) ? aSelected[qsizetype(iIndex)] : nullptr;
}

kalvex::Geometry *XScene::Geometry(unsigned iIndex) const
{
    return iIndex < unsigned(m_aGeometries.size()) ? m_aGeometries[qsizetype(iIndex)] : nullptr;
}

QString XScene::FileName() const
{
    return m_sFileName;
}

bool XScene::Dirty() const
{
    return m_bDirty;
}

void XScene::SetDirty(bool bDirty)
{
    m_bDirty = bDirty;
    if (bDirty && detail::IsSameNode(Kernel()->Scene(), this))
        detail::InterfaceServices::Current().SetSceneChanged(true);
}

void XScene::SetName(const QString &sName)
{
    TreeNode::SetName(sName);
}

void XScene::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
}

QString XScene::Info() const
{
    return tr("Geometries: %1\tCameras: %2\tLights: %3").arg(GeometryCount()).arg(CameraCount()).arg(LightCount());
}

NURBSCurve *XScene::EditedCurve() const
{
    return m_pEditedCurve.Value();
}

void XScene::SetEditedCurve(NURBSCurve *pCurve)
{
    m_pEditedCurve.SetValue(pCurve, Attribute::tfSilent);
}

NURBSCurve *XScene::Curve(int iIndex) const
{
    const Node *pScene = this;
    return detail::NthListedNode<NURBSCurve>(iIndex, [pScene](const NURBSCurve &cCurve) {
        return detail::IsSameNode(detail::GrandparentOf(cCurve), pScene);
    });
}

unsigned XScene::CurveCount() const
{
    return unsigned(m_iCurveCount);
}

XTransformation *XScene::Transformation(int iIndex) const
{
    const Node *pScene = this;
    return detail::NthListedNode<XTransformation>(iIndex, [pScene](const XTransformation &cTransformation) {
        return detail::IsSameNode(cTransformation.Parent(), pScene);
    });
}

// Uses the same parent test as Transformation, so an index found here leads back to the same node
// until transformations are added or removed.
int XScene::TransformationIndex(const kalvex::Transformation *pTransformation) const
{
    const Node *pScene = this;
    return detail::ListedNodeIndex<XTransformation>(pTransformation, [pScene](const XTransformation &cTransformation) {
        return detail::IsSameNode(cTransformation.Parent(), pScene);
    });
}

kalvex::SelectionSet *XScene::SelectionSet(int iIndex) const
{
    const Node *pScene = this;
    return detail::NthListedNode<kalvex::SelectionSet>(iIndex, [pScene](const kalvex::SelectionSet &cSet) {
        return detail::IsSameNode(cSet.Parent(), pScene);
    });
}

int XScene::GeometryIndex(const kalvex::Geometry *pGeometry) const
{
    // A geometry that does not hang below a transformation of this scene gives -1 without a
    // search. Otherwise the result is a position in the scene's own list, which fits Geometry and
    // not the newest-first walks.
    if (!pGeometry || !detail::IsSameNode(detail::GrandparentOf(*pGeometry), this))
        return -1;
    for (qsizetype i = 0; i < m_aGeometries.size(); ++i)
        if (detail::IsSameNode(m_aGeometries[i], pGeometry))
            return int(i);
    return -1;
}

} // namespace kalvex
