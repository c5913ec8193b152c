// The subdivision-level commands: subdividing, stepping the active level, removing the
// highest level, the level-data question, a selected object as a sculpt layer, and marking
// every level's vertex data as current.
#include "Kernel.h"
#include "LogFile.h"
#include "Preferences.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Timer.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "scene/XScene.h"
#include "subdivision/SubdivisionSettings.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QCoreApplication>

namespace GUI {
namespace LevelBlocks {

QString Text(const char *pText, const char *pDisambiguation = nullptr)
{
    return QCoreApplication::translate("EventHandler", pText, pDisambiguation);
}

/// The settings of level creation that follow the preferences.
void LoadSubdivisionSettings()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    if (!pPreferences)
        return;
    kalvex::SubdivisionLevel::SetUVCreation(pPreferences->createuvs.Value());
    kalvex::detail::SubdivisionSettings::SetSmoothUVs(pPreferences->smoothuv.Value());
    kalvex::detail::SubdivisionSettings::SetSmoothPositions(pPreferences->smoothpos.Value());
}

/// What a level command may have changed: the level count and the active level's index.
std::pair<unsigned, unsigned> LevelState(const kalvex::XGeometry &cGeometry)
{
    const XSubdivisionLevel *pActive = cGeometry.GetActiveLevel();
    return {cGeometry.LevelCount(), pActive ? pActive->Index() : 0u};
}

/// Marks the scene modified by a change the undo history does not hold: it then asks to be
/// saved whatever undo does.
void MarkModifiedOutsideUndo()
{
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->SetDirty(true);
}

/// Empties the undo history when a level was added, removed or stepped (the recorded steps
/// name levels by index), then redraws and refreshes the panels.
void FinishLevelChange(Interface &cInterface, bool bLevelsChanged, bool bSceneInfo)
{
    if (bLevelsChanged)
        cInterface.ClearUndoHistory();
    RedrawActiveCamera();
    kalvex::detail::DialogServices::Current().ShowType(QStringLiteral("Geometry"), nullptr);
    kalvex::detail::LayerPanelServices::Current().RefreshLayerLists(false);
    if (bSceneInfo)
        kalvex::detail::DialogServices::Current().RefreshSceneInfo();
}

/// Shows the level of the active geometry and the visible faces of the scene; the level text
/// gets the suffix form when one is given. With bRepick the pick under the cursor is made
/// again first.
void ReportLevel(Interface &cInterface, kalvex::XScene &cScene, int iType, const QString &sSuffixForm, bool bRepick = true)
{
    if (bRepick)
        RepeatCursorPick(cInterface);
    auto *pActive = dynamic_cast<kalvex::XGeometry *>(cInterface.ActiveGeometry());
    const XSubdivisionLevel *pLevel = pActive ? pActive->GetActiveLevel() : nullptr;
    if (pLevel)
    {
        uint64_t iFaces = 0;
        ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
            ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) { iFaces += cLevel.FaceCount() - cLevel.m_iHiddenFaceCount; });
        });
        const QString sLevel = QString::number(pLevel->Index());
        cInterface.ShowHUDMessage(iType, sSuffixForm.isEmpty() ? sLevel : sSuffixForm.arg(sLevel), QString::number(iFaces));
    }
    else
        cInterface.ShowHUDMessage(1, QString(), QString());
    cInterface.HideHUDMessage(11);
}

void SubdivideFaces(Interface &cInterface, kalvex::XScene &cScene)
{
    // Timed as a whole for the performance report (benchmark runs log it after each section).
    static int s_iTimerSlot = -1;
    const kalvex::Timer cTimer("Subdivide faces", s_iTimerSlot);
    auto *pActive = dynamic_cast<kalvex::XGeometry *>(cInterface.ActiveGeometry());
    const unsigned iHighestBefore = pActive && pActive->GetHighestLevel() ? pActive->GetHighestLevel()->Index() : 0u;
    LoadSubdivisionSettings();
    bool bChanged = false;
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        if (cGeometry.Locked())
        {
            ShowStatus(Text("Cannot subdivide locked object!"), 2);
            return;
        }
        const auto cBefore = LevelState(cGeometry);
        cGeometry.SubdivideActiveLevel();
        bChanged = bChanged || LevelState(cGeometry) != cBefore;
        cInterface.SelectGeometry(nullptr, false, false);
    });
    if (bChanged)
        MarkModifiedOutsideUndo();
    FinishLevelChange(cInterface, bChanged, true);
    pActive = dynamic_cast<kalvex::XGeometry *>(cInterface.ActiveGeometry());
    const bool bGrew = pActive && pActive->GetHighestLevel() && pActive->GetHighestLevel()->Index() > iHighestBefore;
    // No pick under the cursor here: a pick draws the whole scene into the picker's buffer,
    // several times the cost of making the level, and nothing needs one until the pointer
    // moves or a stroke starts, which pick for themselves. Subdividing removes no level, so
    // the last pick's mesh and face stay valid until then.
    ReportLevel(cInterface, cScene, 0, bGrew ? Text("%1 (new)", "HUD. %1 = Level X") : QString(), false);
}

void StepLevels(Interface &cInterface, kalvex::XScene &cScene, int iDirection)
{
    auto *pActive = dynamic_cast<kalvex::XGeometry *>(cInterface.ActiveGeometry());
    const unsigned iActiveBefore = pActive && pActive->GetActiveLevel() ? pActive->GetActiveLevel()->Index() : 0u;
    LoadSubdivisionSettings();
    bool bChanged = false;
    bool bCountChanged = false; // a step past the highest level may make one
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        const auto cBefore = LevelState(cGeometry);
        cGeometry.StepLevel(iDirection, true);
        bChanged = bChanged || LevelState(cGeometry) != cBefore;
        bCountChanged = bCountChanged || LevelState(cGeometry).first != cBefore.first;
        cInterface.SelectGeometry(nullptr, false, false);
    });
    if (bCountChanged)
        MarkModifiedOutsideUndo();
    FinishLevelChange(cInterface, bChanged, false);

    pActive = dynamic_cast<kalvex::XGeometry *>(cInterface.ActiveGeometry());
    const XSubdivisionLevel *pLevel = pActive ? pActive->GetActiveLevel() : nullptr;
    const bool bHighest = pLevel && pLevel == pActive->GetHighestLevel();
    int iType = 4;
    if (iDirection > 0)
        iType = pLevel && pLevel->Index() != iActiveBefore ? 2 : 3;
    ReportLevel(cInterface, cScene, iType, bHighest ? Text("%1 (highest)", "HUD. %1 = Level X") : QString());
}

void DeleteHighestLevel(Interface &cInterface, kalvex::XScene &cScene)
{
    kalvex::utils::LogFile::Log(QStringLiteral("Removing highest level\n"));
    bool bChanged = false;
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        const auto cBefore = LevelState(cGeometry);
        cGeometry.RemoveHighestLevel();
        bChanged = bChanged || LevelState(cGeometry) != cBefore;
    });
    if (bChanged)
        MarkModifiedOutsideUndo();
    FinishLevelChange(cInterface, bChanged, true);
}

void MoveLevelsData(Interface &cInterface, kalvex::XScene &cScene)
{
    auto &cDialogs = kalvex::detail::DialogServices::Current();
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        if (cGeometry.Locked())
            ShowStatus(Text("Levels cannot be moved for locked object!"), 2);
        else if (cGeometry.m_bLevelDataOnDisk)
        {
            if (cDialogs.AskOkCancel(Text("Move Levels Data"),
                                     Text("The Level data for %1 is currently stored on the Hard Drive.\nTo move it to RAM "
                                          "to speed up Level functions, press OK.")
                                         .arg(cGeometry.Name())))
                cGeometry.MoveLevelDataToMemory();
        }
        else if (cDialogs.AskOkCancel(Text("Move Levels Data"),
                                      Text("The Level data for %1 is currently stored in RAM.\nTo move it to the Hard "
                                           "Drive to free up RAM, press OK.")
                                          .arg(cGeometry.Name())))
            cGeometry.MoveLevelDataToDisk();
    });
    // The data stays where it is, so the recorded steps still fit.
    FinishLevelChange(cInterface, false, true);
    RepeatCursorPick(cInterface);
}

void ObjectToLayer(Interface &cInterface, kalvex::XScene &)
{
    auto *pActive = dynamic_cast<kalvex::XGeometry *>(cInterface.ActiveGeometry());
    const QList<kalvex::Geometry *> aSelection = cInterface.SelectedGeometries();
    if (!pActive || aSelection.isEmpty() || aSelection.first() == pActive)
    {
        ShowStatus(Text("ERROR: This operation needs an active and a selected object!"), 2);
        return;
    }
    pActive->GeometryToLayer(aSelection.first(), kalvex::Geometry::matchVertexID, true, 0.001f);
    MarkModifiedOutsideUndo();
    RedrawActiveCamera();
}

void RepairLevels(Interface &, kalvex::XScene &cScene)
{
    ForEachGeometry(cScene, [](kalvex::XGeometry &cGeometry) {
        ForEachLevel(cGeometry, [](XSubdivisionLevel &cLevel) {
            for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
                cLevel.SetVertexStrokeID(v, cLevel.m_iStrokeCounter);
            ++cLevel.m_iMeshVersion;
        });
    });
}

using Body = void (*)(Interface &, kalvex::XScene &);

void AddLevelBlock(FunctionBlocks &cBlocks, const char *pName, bool bOnRelease, Body fBody)
{
    cBlocks.Add(QString::fromLatin1(pName), [bOnRelease, fBody](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        kalvex::XScene *pScene = CurrentScene();
        if ((bOnRelease ? IsStop(eKind) : IsStart(eKind)) && pInterface && pScene)
            fBody(*pInterface, *pScene);
        return nullptr;
    });
}

} // namespace LevelBlocks

void AddLevelBlocks(FunctionBlocks &cBlocks)
{
    using namespace LevelBlocks;
    cBlocks.Add(QStringLiteral("Subdivide faces"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        kalvex::XScene *pScene = CurrentScene();
        if (eKind == FunctionEvent::Options)
            kalvex::detail::DialogServices::Current().ShowSubdivisionOptions();
        else if (IsStop(eKind) && pInterface && pScene)
            SubdivideFaces(*pInterface, *pScene);
        return nullptr;
    });
    AddLevelBlock(cBlocks, "Level up faces", true, [](Interface &cInterface, kalvex::XScene &cScene) { StepLevels(cInterface, cScene, 1); });
    AddLevelBlock(cBlocks, "Level down faces", true, [](Interface &cInterface, kalvex::XScene &cScene) { StepLevels(cInterface, cScene, -1); });
    AddLevelBlock(cBlocks, "Delete highest level", false, DeleteHighestLevel);
    AddLevelBlock(cBlocks, "Move Levels Data", true, MoveLevelsData);
    AddLevelBlock(cBlocks, "Object To Layer", false, ObjectToLayer);
    AddLevelBlock(cBlocks, "Repair KVX", false, RepairLevels);
}

} // namespace GUI
