// The object list's rows: the information column, and geometry and level rows whose
// visibility hides or shows their faces.
#include "gui/dialogs/SceneInfoDialog.h"

#include "Geometry.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QSignalBlocker>

namespace GUI {

namespace {

constexpr int s_iVisibleColumn = 1;
constexpr int s_iInformationColumn = 3;

/// Hides (or shows) every face of the geometry as one undo step of the scene.
void HideGeometryFaces(kalvex::Geometry *pGeometry, const QVariant &cVisible)
{
    // Without a current scene or a geometry nothing is hidden; the callers still go on to write
    // the row's own flag. The value means visible, so false becomes a hide request of true.
    if (kalvex::XScene *pScene = kalvex::XScene::Current(); pScene && pGeometry)
        pScene->HideFaces(!cVisible.toBool(), pGeometry);
}

/// The geometry of a subdivision level, when it is one of this program's geometries.
kalvex::XGeometry *LevelGeometry(kalvex::TreeNode *pNode)
{
    // A null node is allowed: the cast of null gives null, so a row whose node is gone finds no
    // geometry.
    auto *pLevel = dynamic_cast<::XSubdivisionLevel *>(pNode);
    return pLevel ? dynamic_cast<kalvex::XGeometry *>(pLevel->Geometry()) : nullptr;
}

} // namespace

SceneInfoDialog::OutlinerItemSceneInfo::OutlinerItemSceneInfo(QTreeWidget *pView, kalvex::TreeNode *pNode)
    : OutlinerItem(pView, pNode)
{
}

SceneInfoDialog::OutlinerItemSceneInfo::OutlinerItemSceneInfo(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode)
    : OutlinerItem(pParent, pNode)
{
}

QVariant SceneInfoDialog::OutlinerItemSceneInfo::data(int iColumn, int iRole) const
{
    // Just the displayed text of column 3 is replaced. Other columns and roles, and a row whose
    // node is gone, are answered by the base row.
    if (iRole == Qt::DisplayRole && iColumn == s_iInformationColumn)
        if (kalvex::TreeNode *pNode = BoundNode())
            return pNode->Info();
    return OutlinerItem::data(iColumn, iRole);
}

void SceneInfoDialog::OutlinerItemSceneInfoLevel::setData(int iColumn, int iRole, const QVariant &cValue)
{
    // Both roles count as an edit, as `QTreeWidgetItem` treats them as the same data. Writing
    // false to column 1 first calls `HideFaces(true, geometry)` and then lets the base class write
    // the flag; a write to any other column goes straight to the base class.
    if (iColumn == s_iVisibleColumn && (iRole == Qt::DisplayRole || iRole == Qt::EditRole))
        if (kalvex::XGeometry *pGeometry = LevelGeometry(BoundNode()))
            HideGeometryFaces(pGeometry, cValue);
    OutlinerItemSceneInfo::setData(iColumn, iRole, cValue);
}

SceneInfoDialog::OutlinerItemSceneInfoGeom::OutlinerItemSceneInfoGeom(QTreeWidget *pView, kalvex::TreeNode *pNode)
    : OutlinerItemSceneInfo(pView, pNode)
{
}

SceneInfoDialog::OutlinerItemSceneInfoGeom::OutlinerItemSceneInfoGeom(QTreeWidgetItem *pParent, kalvex::TreeNode *pNode)
    : OutlinerItemSceneInfo(pParent, pNode)
{
}

void SceneInfoDialog::OutlinerItemSceneInfoGeom::setData(int iColumn, int iRole, const QVariant &cValue)
{
    if (iColumn == s_iVisibleColumn && (iRole == Qt::DisplayRole || iRole == Qt::EditRole))
    {
        kalvex::TreeNode *pNode = BoundNode();
        // The row's node may be the geometry itself or one of its subdivision levels; in the
        // second case the faces hidden are those of the geometry that owns the level. With
        // neither, only the base class write below takes place.
        if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pNode))
            HideGeometryFaces(pGeometry, cValue);
        else if (kalvex::XGeometry *pOwner = LevelGeometry(pNode))
            HideGeometryFaces(pOwner, cValue);
    }
    OutlinerItemSceneInfo::setData(iColumn, iRole, cValue);
}

void SceneInfoDialog::OutlinerItemSceneInfoGeom::SyncSelection()
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(BoundNode());
    QTreeWidget *pView = treeWidget();
    // This also leaves a row alone when its node is gone, is not an `XGeometry`, or when the row
    // is not in a tree.
    if (!pGeometry || !pView)
        return;
    kalvex::SubdivisionLevel *pLevel = pGeometry->ActiveLevel();
    // `setSelected` would make the tree widget emit its selection signal. Blocking it keeps this
    // copying of the scene's state into the row from being reported as a new selection made in the
    // list. The blocker restores the earlier state when the method returns.
    const QSignalBlocker cQuiet(pView);
    // A geometry without an active level counts as not selected, so its row is deselected.
    setSelected(pLevel && pLevel->IsSelected());
}

void SceneInfoDialog::OutlinerItemSceneInfoGeom::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    // A node being destroyed is no longer asked for its active level. The base row gets the event
    // in either case, so it can react to the end of its node.
    if (eType != kalvex::etNodeDestroyed)
        SyncSelection();
    OutlinerItemSceneInfo::OnNodeEvent(cAttribute, eType);
}

} // namespace GUI
