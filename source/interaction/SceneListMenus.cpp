// The scene list's object menus, their rename flows, the material naming rule and the
// deletion of a material.
#include "interaction/SceneListMenus.h"

#include "ApplicationResources.h"
#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Light.h"
#include "Material.h"
#include "NURBSCurve.h"
#include "Scene.h"
#include "Transformation.h"
#include "app/WindowPluginRegistry.h"
#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "interaction/GUIInterface.h"
#include "interaction/GeometryContextMenu.h"
#include "gui/dialogs/MenuRunner.h"
#include "interaction/InterfaceWidgets.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/SceneServices.h"
#include "render/XLight.h"
#include "scene/XScene.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QVariant>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <utility>

namespace GUI {

namespace {

// Looks texts up in the one translation context that the menu entries use as well.
QString Tr(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

} // namespace

// Refuses a slash, backslash, question mark, asterisk, double quote, vertical bar, colon or angle
// bracket anywhere, and a dot at the end. "skin.v2" passes, "skin." and "a/b" do not. An empty
// name passes too; AskNewName is what keeps it out.
bool IsValidMaterialName(const QString &sName)
{
    // Static, so the expression is built once and not on each call.
    static const QRegularExpression s_cRefused(QStringLiteral(R"([/\\\?\*\\"\|:<>])"));
    return !sName.contains(s_cRefused) && !sName.endsWith(QLatin1Char('.'));
}

// Writes outName only on success; after a cancel or an empty answer the caller's string is as it
// was. The text is not trimmed or compared with the current name, so confirming the old name
// counts as a new one.
bool AskNewName(const QString &sCurrent, QString &outName)
{
    QString sText;
    if (!kalvex::detail::DialogServices::Current().AskText(kalvex::ApplicationTitle(), Tr("Enter new name:"), sCurrent,
                                                           QString(), QString(), sText) ||
        sText.isEmpty())
        return false;
    outName = sText;
    return true;
}

// Asks, checks and sets the name. A refused name ends the attempt with a message and is not asked
// for again; the return value is true only when SetName was called.
bool RenameMaterial(kalvex::Material *pMaterial)
{
    if (!pMaterial)
        return false;
    bool bRenamed = false;
    QString sName;
    if (AskNewName(pMaterial->Name(), sName))
    {
        if (!IsValidMaterialName(sName))
            kalvex::detail::ApplicationServices::Current().MessageBox(kalvex::Kernel::mtCritical, Tr("Error"),
                                                                       Tr("The name contains invalid characters."));
        else
        {
            pMaterial->SetName(sName);
            bRenamed = true;
        }
    }
    // Runs after a cancelled or refused rename as well, so the material panel and the scene list
    // are refreshed on every path with a material.
    kalvex::detail::DialogServices &cDialogs = kalvex::detail::DialogServices::Current();
    cDialogs.ShowType(QStringLiteral("Material"), pMaterial);
    cDialogs.RefreshSceneInfo();
    return bRenamed;
}

// Sets the name without the character check that RenameMaterial makes, so a name such as "a/b" is
// accepted for a geometry.
bool RenameGeometry(kalvex::Geometry *pGeometry)
{
    if (!pGeometry)
        return false;
    bool bRenamed = false;
    QString sName;
    if (AskNewName(pGeometry->Name(), sName))
    {
        pGeometry->SetName(sName);
        bRenamed = true;
    }
    kalvex::detail::LayerPanelServices &cLayers = kalvex::detail::LayerPanelServices::Current();
    if (cLayers.HasLayerLists())
        cLayers.RebuildLayerLists();
    kalvex::detail::DialogServices &cDialogs = kalvex::detail::DialogServices::Current();
    cDialogs.ShowType(QStringLiteral("Geometry"), nullptr);
    cDialogs.RefreshSceneInfo();
    return bRenamed;
}

// Takes the material out of the scene and frees it, unless a geometry still uses it. After true
// the caller's pointer is dead and must not be used again.
bool DeleteMaterial(kalvex::Material *pMaterial)
{
    if (!pMaterial)
        return false;
    kalvex::Kernel()->RecordCommand(QStringLiteral("deletematerial ") +
                                    kalvex::Kernel::QuoteScriptArgument(pMaterial->Name()));
    // Collects the names for the message and also serves as the test for users. Each user adds at
    // least its line break, so a geometry with an empty name still blocks the deletion.
    QString sUsers;
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        for (unsigned i = 0; i < pScene->GeometryCount(); ++i)
            if (kalvex::Geometry *pGeometry = pScene->Geometry(i); pGeometry && pGeometry->Material() == pMaterial)
                sUsers += pGeometry->Name() + QLatin1Char('\n');
    // Stopping here keeps these geometries from being left with a pointer to a freed material.
    if (!sUsers.isEmpty())
    {
        kalvex::detail::ApplicationServices::Current().MessageBox(
            kalvex::Kernel::mtWarning, Tr("Cannot delete material"),
            Tr("This material is assigned to the following objects:\n") + sUsers +
                Tr("\nAssign another material to them first before deleting this one."));
        return false;
    }
    // Unlinked before it is freed, so the parent's child list never holds a dead pointer when the
    // redraw and the list refresh below walk the scene.
    if (kalvex::TreeNode *pParent = pMaterial->Parent())
        pParent->RemoveChild(pMaterial);
    delete pMaterial;
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    return true;
}

} // namespace GUI

namespace GUI {

namespace {

// Holds the runner for the whole process. It starts empty, and an empty runner means the Qt menu.
// Being a local static, it is built on first use and so does not depend on the initialisation
// order of other files.
EntryMenuRunner &InstalledRunner()
{
    static EntryMenuRunner s_fRunner;
    return s_fRunner;
}

// Builds a QMenu from the flat entry list, runs it and returns the choice stored with the picked
// action, or omNone when the menu is dismissed.
int RunQtMenu(const MenuEntries &aEntries, const QPoint &cGlobalPosition)
{
    // Widgets need a QApplication; under a plain core application, or with none, the call acts
    // like a dismissed menu.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return omNone;
    QMenu cMenu(QApplication::activeWindow());
    // Submenus are found by their title, so entries with the same title share one submenu even
    // when they are not next to each other in the list. A submenu takes its place in the main menu
    // when its first entry is met.
    QMap<QString, QMenu *> aSubMenus;
    for (const MenuEntry &cEntry : aEntries)
    {
        QMenu *pMenu = &cMenu;
        if (!cEntry.m_sSubMenu.isEmpty())
        {
            // Gives null for a title not met yet, without adding it to the map.
            pMenu = aSubMenus.value(cEntry.m_sSubMenu);
            if (!pMenu)
                pMenu = aSubMenus[cEntry.m_sSubMenu] = cMenu.addMenu(cEntry.m_sSubMenu);
            // An entry with neither text nor choice only makes its submenu exist.
            if (cEntry.IsSeparator() && cEntry.m_iChoice == omNone && pMenu->isEmpty())
                continue;
        }
        // In a submenu this is reached only once it has an entry, so a submenu never begins with a
        // separator.
        if (cEntry.IsSeparator())
        {
            pMenu->addSeparator();
            continue;
        }
        QAction *pAction = pMenu->addAction(cEntry.m_sText);
        // The number travels with the action, so the result depends neither on the translated text
        // nor on the position in the menu.
        pAction->setData(cEntry.m_iChoice);
        pAction->setEnabled(cEntry.m_bEnabled);
    }
    const QAction *pChosen = RunMenu(cMenu, cGlobalPosition);
    // The action belongs to cMenu, so its data is read here, before the menu goes out of scope.
    return pChosen ? pChosen->data().toInt() : omNone;
}

// Null without a scene and also when the current scene is not an XScene, so callers must check it.
kalvex::XScene *CurrentScene()
{
    return dynamic_cast<kalvex::XScene *>(kalvex::Kernel()->Scene());
}

/// A change the undo history does not hold still marks the scene modified, so that closing
/// asks to save it.
void MarkModifiedWithoutUndo()
{
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->SetDirty(true);
    kalvex::detail::SetKeepSceneModified(true);
}

void RefreshSceneList()
{
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
}

/// Renames the node through the rename dialog; true when the name changed.
bool RenameNode(kalvex::Node &cNode)
{
    QString sName;
    if (!AskNewName(cNode.Name(), sName))
        return false;
    cNode.SetName(sName);
    MarkModifiedWithoutUndo();
    return true;
}

// Builds an entry of the main menu: the empty last field means that it belongs to no submenu.
MenuEntry Entry(const char *pText, int iChoice, bool bEnabled = true)
{
    return {QCoreApplication::translate("GUI::Interface", pText), iChoice, bEnabled, QString()};
}

// The material at the end of the scene's list counts as the oldest: with 4 materials that is index
// 3. The count is tested first so that an empty list never leads to index -1.
bool IsOldestMaterial(const kalvex::Material *pMaterial)
{
    const kalvex::XScene *pScene = CurrentScene();
    return pScene && pScene->MaterialCount() > 0 && pScene->Material(int(pScene->MaterialCount()) - 1) == pMaterial;
}

// A scene keeps at least one light: with two lights either may go, with one the entry is disabled.
bool CanDeleteLight()
{
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    return pScene && pScene->LightCount() > 1;
}

bool IsActiveCamera(const kalvex::Camera *pCamera)
{
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    return pScene && pScene->ActiveCamera() == pCamera;
}

// Frees the camera, so cCamera is a dead reference when this returns. The node is taken out of the
// scene before it is deleted, and the lists are rebuilt before the redraw, which would otherwise
// work from lists made with the old camera.
void DeleteCamera(kalvex::Camera &cCamera)
{
    kalvex::XScene *pScene = CurrentScene();
    if (!pScene)
        return;
    // The camera goes with the transformation above it; a camera without one goes alone.
    kalvex::TreeNode *pTop = cCamera.Transformation();
    // Decided before anything is removed, while the link from the camera to its transformation can
    // still be read.
    if (!pTop)
        pTop = &cCamera;
    pScene->RemoveNode(pTop);
    delete pTop;
    pScene->RebuildLists();
    MarkModifiedWithoutUndo();
    RefreshSceneList();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
}

void DeleteLight(kalvex::Light &cLight)
{
    kalvex::XScene *pScene = CurrentScene();
    if (!pScene)
        return;
    // Asked while the light still exists; once it is deleted its address may not be compared any
    // more.
    const bool bWasActive = pScene->ActiveLight() == &cLight;
    pScene->RemoveNode(&cLight);
    kalvex::TreeNode *pParent = dynamic_cast<kalvex::XLight *>(&cLight) ? cLight.Parent() : nullptr;
    if (pParent)
        delete pParent;
    else
        delete &cLight;
    // The scene's light count is a running count that removal leaves alone; recounting keeps
    // the last light from being offered for deletion.
    pScene->RebuildLists();
    // The first light left takes over. This follows RebuildLists so that index 0 refers to the new
    // list. If that light is not an XLight, the cast passes null.
    if (bWasActive)
        pScene->SetActiveLight(dynamic_cast<kalvex::XLight *>(pScene->Light(0)));
    MarkModifiedWithoutUndo();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    RefreshSceneList();
}

// Removes the curve through an operation handed to the interface, unlike the camera and light
// deletions, which change the scene directly and mark it modified themselves.
void DeleteCurve(kalvex::NURBSCurve &cCurve)
{
    if (const kalvex::XScene *pScene = CurrentScene())
        for (unsigned i = 0; i < pScene->CurveCount(); ++i)
            if (pScene->Curve(int(i)) == &cCurve)
            {
                // The recorded command names the curve by its index, so the search has to run
                // while the curve is still in the scene. With no match nothing is recorded, but
                // the removal goes on.
                kalvex::Kernel()->RecordCommand(QStringLiteral("deletecurve %1").arg(i));
                break;
            }
    Operations::CurveOperation cRemove(&cCurve, Operations::CurveOperation::RemoveCurve);
    kalvex::detail::InterfaceServices::Current().StoreOperation(&cRemove, true, false, true);
}

} // namespace

// Hands back the runner that was installed before, so a caller can put it back afterwards. Passing
// an empty runner brings back the Qt menu.
EntryMenuRunner SetEntryMenuRunner(EntryMenuRunner fRunner)
{
    return std::exchange(InstalledRunner(), std::move(fRunner));
}

// Every menu of this file goes through here, so an installed runner can answer with a choice and
// no window opens.
int RunEntryMenu(const MenuEntries &aEntries, const QPoint &cGlobalPosition)
{
    const EntryMenuRunner &fRunner = InstalledRunner();
    return fRunner ? fRunner(aEntries, cGlobalPosition) : RunQtMenu(aEntries, cGlobalPosition);
}

// Builds the entries with their enabled state as the scene stands at the moment of the call.
// CarryOutObjectMenu calls it again to check a choice, so an action offered here but not handled
// there would do nothing.
MenuEntries ObjectMenuEntries(ObjectMenuKind eKind, kalvex::Node *pNode)
{
    // A default-made entry serves as the separator.
    const MenuEntry cSeparator;
    switch (eKind)
    {
    case ObjectMenuKind::Camera:
        return {Entry("Look Through", omLookThrough), Entry("Rename Camera", omRename),
                Entry("Delete Camera", omDelete, !IsActiveCamera(dynamic_cast<kalvex::Camera *>(pNode))), cSeparator,
                Entry("Properties", omProperties)};
    case ObjectMenuKind::Light:
        return {Entry("Rename Light", omRename), Entry("Delete Light", omDelete, CanDeleteLight()), cSeparator,
                Entry("Properties", omProperties)};
    case ObjectMenuKind::Material:
        // The oldest material cannot be deleted from this menu, so the scene keeps at least one.
        // Whether a geometry uses the material is not tested here but in DeleteMaterial, which
        // then explains the refusal.
        return {Entry("Rename Material", omRename),
                Entry("Delete Material", omDelete, !IsOldestMaterial(dynamic_cast<kalvex::Material *>(pNode))),
                cSeparator, Entry("Properties", omProperties)};
    case ObjectMenuKind::Curve:
        return {Entry("Duplicate", omDuplicate), Entry("Rename", omRename), Entry("Delete", omDelete)};
    case ObjectMenuKind::SelectionSet:
        return {Entry("Rename", omRename), Entry("Delete", omDelete)};
    case ObjectMenuKind::SculptLayer:
    case ObjectMenuKind::Stencil:
    case ObjectMenuKind::ImagePlane:
        return {Entry("Properties", omProperties)};
    }
    return {};
}

// Does what the choice says, after checking it against the menu the node would get now. It can
// therefore be called with any number, with or without a menu having been shown.
void CarryOutObjectMenu(ObjectMenuKind eKind, kalvex::Node *pNode, int iChoice)
{
    if (!pNode || iChoice == omNone)
        return;
    // Built anew instead of passed in, so the enabled state is that of the present scene. If
    // omDelete arrives for the only light, its entry is found disabled and nothing happens, which
    // is what DeleteLight relies on to have a light left.
    const MenuEntries aEntries = ObjectMenuEntries(eKind, pNode);
    const auto pEntry = std::find_if(aEntries.begin(), aEntries.end(),
                                     [iChoice](const MenuEntry &cEntry) { return cEntry.m_iChoice == iChoice; });
    if (pEntry == aEntries.end() || !pEntry->m_bEnabled)
        return;
    // Handled ahead of the switch because it is the same for each kind that offers it. Curves and
    // selection sets have no such entry, so for them the check above has already returned.
    if (iChoice == omProperties)
    {
        ShowFloatingPanel(pNode);
        return;
    }
    switch (eKind)
    {
    case ObjectMenuKind::Camera:
        // The casts in this switch protect against a node that does not match eKind: it is then
        // neither renamed nor deleted.
        if (auto *pCamera = dynamic_cast<kalvex::Camera *>(pNode))
        {
            if (iChoice == omLookThrough)
                kalvex::detail::InterfaceServices::Current().ChangeActiveCamera(pCamera);
            else if (iChoice == omRename)
            {
                // The result is ignored, so the list is refreshed after a cancelled rename too;
                // RenameNode marks the scene modified itself when it succeeds.
                RenameNode(*pCamera);
                RefreshSceneList();
            }
            else if (iChoice == omDelete)
                DeleteCamera(*pCamera);
        }
        break;
    case ObjectMenuKind::Light:
        if (auto *pLight = dynamic_cast<kalvex::Light *>(pNode))
        {
            if (iChoice == omRename)
            {
                RenameNode(*pLight);
                RefreshSceneList();
            }
            else if (iChoice == omDelete)
                DeleteLight(*pLight);
        }
        break;
    case ObjectMenuKind::Material:
        if (auto *pMaterial = dynamic_cast<kalvex::Material *>(pNode))
        {
            // RenameMaterial does not mark the scene modified, so this is done here. When the
            // rename is cancelled control moves on to the else branch, where the choice does not
            // match and nothing is deleted.
            if (iChoice == omRename && RenameMaterial(pMaterial))
                MarkModifiedWithoutUndo();
            else if (iChoice == omDelete)
                DeleteMaterial(pMaterial);
        }
        break;
    case ObjectMenuKind::Curve:
        if (auto *pCurve = dynamic_cast<kalvex::NURBSCurve *>(pNode))
        {
            if (iChoice == omDuplicate)
                kalvex::detail::InterfaceServices::Current().ExecuteFunction(QStringLiteral("Duplicate curve"));
            else if (iChoice == omRename)
            {
                if (RenameNode(*pCurve))
                    RefreshSceneList();
            }
            else if (iChoice == omDelete)
                DeleteCurve(*pCurve);
        }
        break;
    case ObjectMenuKind::SelectionSet:
        // Cast to the tree node rather than to the set's own class, as renaming and DeleteNode
        // need no more than that.
        if (auto *pSet = dynamic_cast<kalvex::TreeNode *>(pNode))
        {
            if (iChoice == omRename)
            {
                if (RenameNode(*pSet))
                    RefreshSceneList();
            }
            else if (iChoice == omDelete)
            {
                if (kalvex::XScene *pScene = CurrentScene())
                    pScene->DeleteNode(pSet);
                MarkModifiedWithoutUndo();
                RefreshSceneList();
            }
        }
        break;
    // These kinds offer just their properties, handled above, so no choice is left for them here.
    case ObjectMenuKind::SculptLayer:
    case ObjectMenuKind::Stencil:
    case ObjectMenuKind::ImagePlane:
        break;
    }
}

// Runs the whole cycle: the entries are built, RunEntryMenu waits for the choice, and the choice
// is carried out. A dismissed menu gives omNone, which CarryOutObjectMenu ignores.
void ShowObjectMenu(ObjectMenuKind eKind, kalvex::Node *pNode, const QPoint &cGlobalPosition)
{
    if (!pNode)
        return;
    CarryOutObjectMenu(eKind, pNode, RunEntryMenu(ObjectMenuEntries(eKind, pNode), cGlobalPosition));
}

// Lists the geometry's menu and fills outNewMaterials with the items behind the new-material
// choices. The caller must pass that same list to CarryOutGeometryMenu, since those choices are
// positions in it.
MenuEntries GeometryMenuEntries(kalvex::Geometry *pGeometry, NewMaterialList &outNewMaterials)
{
    const QString sNew = QCoreApplication::translate("GUI::Interface", "Assign New Material");
    const QString sExisting = QCoreApplication::translate("GUI::Interface", "Assign Existing Material");
    // Two entries without text or choice that make both submenus exist, in this order and at the
    // top, even when there are no materials to put into them.
    MenuEntries aEntries{{QString(), omNone, true, sNew}, {QString(), omNone, true, sExisting}};
    outNewMaterials = NewMaterialEntries(false, DefaultMaterialClassName());
    // A separator gets omNone, so that it cannot be mistaken for a material choice.
    for (const MaterialMenuItem &cItem : outNewMaterials.m_aItems)
        aEntries.append({cItem.m_sLabel, cItem.IsSeparator() ? omNone : cItem.m_iData, true, sNew});
    for (const MaterialMenuItem &cItem : ExistingMaterialEntries(pGeometry, false))
        aEntries.append({cItem.m_sLabel, cItem.m_iData, true, sExisting});
    aEntries << Entry("Edit Material", gmEditMaterial) << MenuEntry() << Entry("Rename Object", gmRenameObject)
             << Entry("Delete Object", gmDeleteObject) << MenuEntry() << Entry("Properties", gmProperties);
    if (kalvex::detail::IsKvxLifeAvailable())
        aEntries << MenuEntry() << Entry("Upload base mesh to Kalvex Community", gmUpload);
    return aEntries;
}

// Deletes through an operation run by the interface, not with a direct delete as DeleteMaterial
// does. The cursor hits are cleared afterwards so that none remains on the removed geometry.
void DeleteGeometry(kalvex::Geometry *pGeometry)
{
    if (!pGeometry)
        return;
    Operations::XDeleteGeometryOperation cDelete;
    cDelete.MarkForDeletion(pGeometry);
    kalvex::detail::InterfaceServices &cController = kalvex::detail::InterfaceServices::Current();
    cController.DoOperation(&cDelete, false);
    cController.ClearCursorHits();
    RefreshSceneList();
}

// Tells the choices apart by range. The two material ranges hold 0x1000 (4096) numbers each, and
// the offset from the start is the item's index: s_iNewMaterialData + 3 means index 3. The ranges
// are tested first, so a fixed choice such as gmProperties must lie outside both.
void CarryOutGeometryMenu(kalvex::Geometry *pGeometry, const NewMaterialList &cNewMaterials, int iChoice)
{
    // Leaves out negative numbers as well as omNone.
    if (!pGeometry || iChoice <= omNone)
        return;
    if (iChoice >= s_iNewMaterialData && iChoice < s_iNewMaterialData + 0x1000)
        AssignNewMaterial(pGeometry, cNewMaterials, iChoice - s_iNewMaterialData, false);
    else if (iChoice >= s_iExistingMaterialData && iChoice < s_iExistingMaterialData + 0x1000)
        AssignExistingMaterial(pGeometry, iChoice - s_iExistingMaterialData);
    else if (iChoice == gmEditMaterial)
    {
        // A geometry without a material has nothing to edit.
        if (kalvex::Material *pMaterial = pGeometry->Material())
            ShowFloatingPanel(pMaterial);
    }
    else if (iChoice == gmRenameObject)
        RenameGeometry(pGeometry);
    else if (iChoice == gmDeleteObject)
        DeleteGeometry(pGeometry);
    else if (iChoice == gmProperties)
        ShowFloatingPanel(pGeometry);
    else if (iChoice == gmUpload)
        UploadBaseMesh(pGeometry);
}

void ShowGeometryMenu(kalvex::Geometry *pGeometry, const QPoint &cGlobalPosition)
{
    if (!pGeometry)
        return;
    // Lives until the choice has been carried out, because the index in the choice is looked up in
    // this list.
    NewMaterialList cNewMaterials;
    const MenuEntries aEntries = GeometryMenuEntries(pGeometry, cNewMaterials);
    CarryOutGeometryMenu(pGeometry, cNewMaterials, RunEntryMenu(aEntries, cGlobalPosition));
}

// This function and its siblings below fix just the kind. They take a plain node, and
// CarryOutObjectMenu casts it to the class that the kind needs.
void ShowCameraMenu(kalvex::Node *pCamera, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::Camera, pCamera, cPosition);
}

void ShowLightMenu(kalvex::Node *pLight, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::Light, pLight, cPosition);
}

void ShowMaterialMenu(kalvex::Node *pMaterial, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::Material, pMaterial, cPosition);
}

void ShowCurveMenu(kalvex::Node *pCurve, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::Curve, pCurve, cPosition);
}

void ShowSelectionSetMenu(kalvex::Node *pSet, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::SelectionSet, pSet, cPosition);
}

// Its menu holds the single entry Properties, so the one possible action is to open the layer's
// panel.
void ShowSculptLayerMenu(kalvex::Node *pLayer, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::SculptLayer, pLayer, cPosition);
}

void ShowStencilMenu(kalvex::Node *pStencil, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::Stencil, pStencil, cPosition);
}

void ShowImagePlaneMenu(kalvex::Node *pImagePlane, const QPoint &cPosition)
{
    ShowObjectMenu(ObjectMenuKind::ImagePlane, pImagePlane, cPosition);
}

// Tries the floating panel first; when the widgets report that they did not show one, the request
// goes to the interface's own properties display.
void ShowFloatingPanel(kalvex::Node *pNode)
{
    if (!Interface::Widgets().ShowFloatingProperties(pNode))
        kalvex::detail::InterfaceServices::Current().ShowProperties(pNode);
}

} // namespace GUI
