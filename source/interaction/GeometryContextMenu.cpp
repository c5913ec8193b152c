// The object menu of one geometry: the form it opens in, the marking menu's preparation and
// choices, and the level export, the transfer of per-face paint and the upload they offer.
#include "interaction/GeometryContextMenu.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "Preferences.h"
#include "Scene.h"
#include "ScriptWriter.h"
#include "SubdivisionLevel.h"
#include "WebBrowserPlugin.h"
#include "app/KvxLifeActivation.h"
#include "app/WindowPluginRegistry.h"
#include "render/CameraView.h"
#include "gui/dialogs/ExportOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "interaction/MenuCheckMarks.h"
#include "interaction/GUIInterface.h"
#include "interaction/SceneListMenus.h"
#include "scene/XScene.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <exception>
#include <limits>
#include <memory>

namespace GUI {

namespace {

// The numbered items are named by these prefixes with the number directly behind: "Geometry:Assign
// New Material3" stands for number 3.
const QLatin1String s_sNewMaterialItemPrefix("Geometry:Assign New Material");
const QLatin1String s_sExistingMaterialItemPrefix("Geometry:Assign Existing Material");
const QLatin1String s_sTransferUVlessItem("Geometry:Transfer UVless to UVs");
const QLatin1String s_sPtexcanvasName("Ptexcanvas");

QString ContextTr(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

unsigned LowestLevelPerFaceStatus(const kalvex::Geometry *pGeometry)
{
    // Gives 0 without a geometry or a lowest level. In this menu, 1 selects the preview template
    // and 2 shows the transfer item.
    const kalvex::SubdivisionLevel *pLowest = pGeometry ? pGeometry->LowestLevel() : nullptr;
    return pLowest ? pLowest->PtexcanvasStatus() : 0u;
}

/// The number after the prefix as an unsigned decimal; false for anything else (the parent
/// items' "s" among them).
bool ItemNumberAfter(const QString &sName, QLatin1String sPrefix, int &outNumber)
{
    bool bNumber = false;
    // The prefix is skipped by its length and not compared, so callers must pass a name that
    // starts with it. 2147483647 is still accepted and 2147483648 is refused; outNumber is written
    // only on success.
    const uint iNumber = QStringView(sName).mid(sPrefix.size()).toUInt(&bNumber, 10);
    if (!bNumber || iNumber > uint(std::numeric_limits<int>::max()))
        return false;
    outNumber = int(iNumber);
    return true;
}

void SetPtexcanvasAttribute(const char *pAttribute, const char *pValue)
{
    // The node and its class share one name. Where no such node exists, the call changes nothing.
    Interface::SetNodeAttribute(s_sPtexcanvasName, s_sPtexcanvasName, QLatin1String(pAttribute), QLatin1String(pValue));
}

void ShowUploadError(const char *pText)
{
    kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, QStringLiteral("Kalvex"), ContextTr(pText));
}

} // namespace

bool UsesRadialMenu(const QPoint &cGlobalPosition, bool bRadialRequest)
{
    // An explicit request wins; otherwise the point must lie on a camera view of the main window.
    if (bRadialRequest)
        return true;
    QWidget *pWindow = kalvex::Kernel()->MainWindow();
    // childAt expects window coordinates, hence the mapping, and gives null for a point outside
    // the window. The cast at the end turns that null into false.
    const QWidget *pUnder = pWindow ? pWindow->childAt(pWindow->mapFromGlobal(cGlobalPosition)) : nullptr;
    // A window of its own over the view (the object list) takes the point, not the view.
    const QWidget *pOnTop = QApplication::widgetAt(cGlobalPosition);
    if (pOnTop && pWindow && pOnTop->window() != pWindow)
        return false;
    return dynamic_cast<const CameraView *>(pUnder) != nullptr;
}

QString RadialMenuTemplate(const kalvex::Geometry *pGeometry)
{
    return LowestLevelPerFaceStatus(pGeometry) == 1 ? QStringLiteral("PtexPreview") : QStringLiteral("Geometry");
}

// Fills the menu before it is shown and returns the new-material classes that can be chosen from
// it. HandleRadialChoice needs this same list to turn the chosen number back into a class.
NewMaterialList PrepareRadialMenu(Interface &cInterface, MarkingMenuInstance &cMenu, kalvex::Geometry *pGeometry)
{
    // Done before the early return, so the preview menu gets its check marks too.
    UpdateCheckMarks(cInterface, cMenu);

    NewMaterialList cAdded;
    const unsigned iStatus = LowestLevelPerFaceStatus(pGeometry);
    // Status 1 uses the preview template, which gets no material items.
    if (!pGeometry || !pGeometry->ActiveLevel() || iStatus == 1)
        return cAdded;
    // Only the classes whose items found a place can be chosen.
    const NewMaterialList cNew = NewMaterialEntries(true, DefaultMaterialClassName());
    for (const MaterialMenuItem &cItem : cNew.m_aItems)
    {
        int iNumber = 0;
        // The item is added first, and its class is kept only if that worked and the name ends in
        // a number. Parent items therefore appear in the menu without a class of their own.
        if (cMenu.AddItem(cItem.m_sParent, cItem.m_sName, cItem.m_sLabel, QStringLiteral("dontCare")) &&
            ItemNumberAfter(cItem.m_sName, s_sNewMaterialItemPrefix, iNumber))
        {
            cAdded.m_aItems.append(cItem);
            // The class keeps its original number. If item 1 of 0, 1 and 2 finds no place, the
            // keys 0 and 2 remain and still match the item names.
            cAdded.m_aClasses.insert(iNumber, cNew.m_aClasses.value(iNumber));
        }
    }
    // Nothing is kept for these, because AssignExistingMaterial works from the geometry and the
    // number alone.
    for (const MaterialMenuItem &cItem : ExistingMaterialEntries(pGeometry, true))
        cMenu.AddItem(cItem.m_sParent, cItem.m_sName, cItem.m_sLabel, QStringLiteral("dontCare"));
    cMenu.SetItemVisible(s_sTransferUVlessItem, iStatus == 2);
    return cAdded;
}

// Carries out the choices known here. True lets CarryOutRadialChoice record the name and run the
// function registered for it; false, from an export, transfer or upload that did not go through,
// stops both. Names not known here also give true, so they are passed on.
bool HandleRadialChoice(kalvex::Geometry *pGeometry, const NewMaterialList &cNewMaterials, const QString &sName)
{
    // Without an active level nothing is done here, but the name is still passed on.
    kalvex::SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
    if (!pLevel)
        return true;
    int iNumber = 0;
    if (sName.startsWith(s_sNewMaterialItemPrefix))
    {
        // A name with no number behind the prefix, such as that of a parent item, assigns nothing.
        if (ItemNumberAfter(sName, s_sNewMaterialItemPrefix, iNumber))
            AssignNewMaterial(pGeometry, cNewMaterials, iNumber, true);
    }
    else if (sName.startsWith(s_sExistingMaterialItemPrefix))
    {
        if (ItemNumberAfter(sName, s_sExistingMaterialItemPrefix, iNumber))
            AssignExistingMaterial(pGeometry, iNumber);
    }
    else if (sName == QLatin1String("Geometry:Edit Material"))
    {
        // A geometry without a material has nothing to edit.
        if (kalvex::Material *pMaterial = pGeometry->Material())
        {
            ShowFloatingPanel(pMaterial);
            // The panel may have taken the activation, so the main window is made active again.
            if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
                pWindow->activateWindow();
        }
    }
    else if (sName == QLatin1String("Geometry:Select All Faces"))
        pLevel->SetSelected(true);
    else if (sName == QLatin1String("Geometry:Rename Material"))
        RenameMaterial(pGeometry->Material());
    else if (sName == QLatin1String("Geometry:Deselect Object"))
        pLevel->SetSelected(false);
    else if (sName == QLatin1String("Geometry:Rename Object"))
        RenameGeometry(pGeometry);
    else if (sName == QLatin1String("Geometry:Delete Object"))
        DeleteGeometry(pGeometry);
    else if (sName == QLatin1String("Geometry:Upload to Kalvex Community"))
    {
        // Without the community window the choice is only passed on.
        if (kalvex::detail::IsKvxLifeAvailable())
            return UploadBaseMesh(pGeometry);
    }
    else if (sName == QLatin1String("Geometry:Export Level"))
        return ExportActiveLevel(pGeometry);
    else if (sName == QLatin1String("Geometry:Properties"))
        ShowFloatingPanel(pGeometry);
    else if (sName == s_sTransferUVlessItem)
        return TransferPaintToUVs(pGeometry);
    else if (sName == QLatin1String("PTEX Preivew:Increase Resolution"))
        SetPtexcanvasAttribute("RadialcmdMap", "0");
    else if (sName == QLatin1String("PTEX Preview:Decrease Resolution"))
        SetPtexcanvasAttribute("RadialcmdMap", "1");
    else if (sName == QLatin1String("PTEX Preview:Done"))
        SetPtexcanvasAttribute("RadialcmdMap", "2");
    else if (sName == QLatin1String("PTEX Preview:Cancel"))
        SetPtexcanvasAttribute("RadialcmdMap", "3");
    else if (sName == QLatin1String("PTEX Preview:Deselect All"))
        pLevel->SetSelected(false);
    else if (sName == QLatin1String("PTEX Preview:Select Faces Tool"))
    {
        // Without a current interface the tool is not changed, and the choice still counts as
        // handled.
        if (Interface *pInterface = Interface::Current())
            pInterface->SelectBrush(QStringLiteral("Faces"), true);
    }
    return true;
}

void CarryOutRadialChoice(Interface &cInterface, kalvex::Geometry *pGeometry, const NewMaterialList &cNewMaterials,
                          const QString &sName)
{
    // An empty name means nothing was chosen. It matches no branch of HandleRadialChoice, and the
    // second test keeps it out of the script.
    if (!HandleRadialChoice(pGeometry, cNewMaterials, sName) || sName.isEmpty())
        return;
    // Written before the function runs, so that script lines the function itself may write come
    // after the command.
    kalvex::ScriptWriter::MenuCommand(sName);
    cInterface.ExecuteFunction(sName);
}

bool ExportActiveLevel(kalvex::Geometry *pGeometry)
{
    kalvex::SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
    if (!pLevel)
        return false;
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    // Two semicolons separate the filters in Qt's file dialogs.
    const QString sFilter = ContextTr("Binary Objects") + QStringLiteral(" (*.bio);;") + ContextTr("Object files") +
                            QStringLiteral(" (*.obj);;") + ContextTr("Kalvex files") + QStringLiteral(" (*.kvx)");
    const QString sFile = kalvex::Kernel()->SaveFileDialog(
        ContextTr("Choose a file"), pPreferences ? pPreferences->defaultobjdir.Value() : QString(), sFilter, true, nullptr);
    if (sFile.isEmpty())
        return false;
    if (Interface *pInterface = Interface::Current())
        pInterface->ClearHeldKey();

    // The last argument tells the dialog whether the level has any texture coordinates.
    ExportOptions cOptions(kalvex::Kernel()->MainWindow(), false, pLevel->TCCount() > 0);
    if (RunModalDialog(cOptions) != QDialog::Accepted)
        return false;
    cOptions.hide();
    // Reached only after both dialogs were accepted, so cancelling either leaves the preference
    // alone. The whole file path is stored here, not just its folder.
    if (pPreferences)
        pPreferences->defaultobjdir = sFile;
    kalvex::XScene *pScene = kalvex::XScene::Current();
    if (!pScene)
        return false;
    try
    {
        // The list holds just the active level; the other levels of the geometry are not exported.
        return pScene->ExportLevels(sFile, cOptions.m_bSeparateFiles, cOptions.m_bExportUVs, {pLevel});
    }
    catch (kalvex::Error *pError)
    {
        // An export error is reported here, and the false result keeps the choice out of the
        // script.
        pError->Report(QString());
        return false;
    }
}

bool TransferPaintToUVs(kalvex::Geometry *pGeometry)
{
    const kalvex::SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
    if (!pLevel)
        return false;
    // The paint needs UVs on the active level to go to, so this is checked before the paint
    // layers.
    if (pLevel->TCCount() == 0)
    {
        kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, QString(),
                                     ContextTr("%1 has no texture coordinates(UVs).\nUse Transfer Paint Layers in the Mesh menu "
                                        "to transfer the paint layers to a different object that has UVs.")
                                         .arg(pGeometry->Name()));
        return false;
    }
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene || !pScene->ActivePaintLayer())
    {
        kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, QString(),
                                     ContextTr("%1 has no paint layers.").arg(pGeometry->Name()));
        return false;
    }
    // The transfer is only requested here, through the attribute. True means that the request was
    // made, not that paint has arrived.
    SetPtexcanvasAttribute("TransferUVlessToUVs", "true");
    return true;
}

// Exports the selected base mesh to temporary files, hands them to the community window and
// removes them. Since the export works on the selection and not on pGeometry, the checks before it
// demand the lowest level, a selected mesh and no more than one selected geometry.
bool UploadBaseMesh(kalvex::Geometry *pGeometry)
{
    kalvex::SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
    if (!pLevel)
        return false;
    if (pLevel != pGeometry->LowestLevel())
    {
        ShowUploadError("Step down to the base level mesh and select it first");
        return false;
    }
    if (!pLevel->IsSelected())
    {
        ShowUploadError("Select the mesh first");
        return false;
    }
    Interface *pInterface = Interface::Current();
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pInterface || !pPreferences)
        return false;
    // Only more than one entry is refused; an empty list passes, since the level's own selected
    // state was tested above.
    if (pInterface->SelectedGeometries().size() > 1)
    {
        ShowUploadError("Select only one mesh at a time");
        return false;
    }

    // The OBJ export writes the thumbnail only while this preference is on.
    const bool bThumbnail = pPreferences->objthumbnail.Value();
    // Changed only for the export. The old value is put back below on success and after the caught
    // errors alike, so nothing between here and there may return.
    pPreferences->objthumbnail = true;
    const QString sMesh = pPreferences->temppath.Value() + QStringLiteral("/KalvexCommunityMeshData") + QStringLiteral(".obj");
    // chopped(4) takes off ".obj": with the temporary path "/tmp" the picture is
    // "/tmp/KalvexCommunityMeshData_thumb.jpg".
    const QString sThumbnail = sMesh.chopped(4) + QStringLiteral("_thumb.jpg");
    bool bDone = false;
    try
    {
        pInterface->ExportSelection(sMesh, QString());
        // The export reports its own failures; a mesh file that is not there is not handed on.
        if (QFileInfo(sMesh).isFile())
        {
            // Both files are removed soon after this call returns, so they can be counted on only
            // while it runs.
            kalvex::detail::OnActivateKvxLifeAndUploadFiles({sThumbnail, sMesh}, kalvex::WebBrowserPlugin::ftModel);
            bDone = true;
        }
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    catch (const std::exception &)
    {
    }
    // Also runs after a failure; removing a file that does not exist merely returns false.
    QFile::remove(sThumbnail);
    QFile::remove(sMesh);
    pPreferences->objthumbnail = bThumbnail;
    if (!bDone)
        ShowUploadError("Error uploading file.");
    return bDone;
}

} // namespace GUI

// Opens either the ordinary menu or the marking menu. For the latter the order is fixed: make the
// geometry active, create and fill the menu, show it, destroy it, then carry out the choice.
void GUI::Interface::ShowContextMenu(kalvex::Geometry *pGeometry, const QPoint &cGlobalPosition, bool bRadial)
{
    if (!UsesRadialMenu(cGlobalPosition, bRadial))
    {
        ShowGeometryMenu(pGeometry, cGlobalPosition);
        return;
    }
    // The geometry becomes the active one whatever is chosen.
    if (pGeometry && pGeometry != ActiveGeometry())
        SetActiveGeometry(pGeometry);
    MarkingMenuManager &cManager = MarkingMenuManager::Instance();
    std::unique_ptr<MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(RadialMenuTemplate(pGeometry));
    // Without a menu for the template nothing is shown, but the geometry has already become
    // active.
    if (!pMenu)
        return;
    const NewMaterialList cNewMaterials = PrepareRadialMenu(*this, *pMenu, pGeometry);
    const QString sChosen = cManager.Show(pMenu.get(), cGlobalPosition.x(), cGlobalPosition.y());
    // The name and the class list are held apart from the menu, so it can go first. The choice may
    // open dialogs or delete the geometry, and the menu should not live through that.
    pMenu.reset();
    CarryOutRadialChoice(*this, pGeometry, cNewMaterials, sChosen);
}
