// Hiding and showing faces and curves, isolating the active object, locking objects and
// deleting faces, each as one undo step.
#include "LogFile.h"
#include "NURBSCurve.h"
#include "NURBSCurveEditor.h"
#include "brush/Operations/DeleteFaceOperation.h"
#include "brush/Operations/HideFaceOperation.h"
#include "brush/Operations/LockObjectOperation.h"
#include "brush/Operations/XDeleteGeometryOperation.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "interaction/functions/TargetGeometries.h"
#include "mesh/XGeometry.h"
#include "objectmodel/DialogServices.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <memory>

namespace GUI {
namespace HideLockDeleteBlocks {

/// Records the operation in the undo buffer after executing it, emptying the redo buffer.
bool ExecuteAndStore(Interface &cInterface, Operations::Operation &cOperation, bool bGroup = false)
{
    // The result tells DeleteSelectedFaces whether a step was stored that its second operation can
    // join through bGroup.
    return cInterface.StoreOperation(&cOperation, cInterface.UndoBuffer(), true, bGroup, true);
}

/// Names the level in the operation and starts its pending face list afresh.
void TakeLevel(kalvex::XScene &cScene, Operations::HideFaceOperation &cOperation, XSubdivisionLevel &cLevel)
{
    // The operation receives only the level's ID; the face numbers wait in the level's own list.
    // Call this before the first AddFaceChange of a level, or records left from earlier would be
    // carried out as well.
    cOperation.AddLevel(cScene.LevelID(&cLevel));
    cLevel.m_aFaceVisibility.Clear();
}

// Appends one face with the state it is to get, not the one it has: hiding face 7 adds the record
// (7, 0), showing it adds (7, 1). DeleteSelectedFaces uses the same records with flag 0 to name
// the faces to delete.
void AddFaceChange(XSubdivisionLevel &cLevel, unsigned iFace, bool bVisible)
{
    FaceVisibilityInfo cRecord{};
    cRecord.m_iFace = iFace;
    cRecord.m_iFlag = bVisible ? 1 : 0;
    cLevel.m_aFaceVisibility.Add(cRecord);
}

void ClearPendingChanges(kalvex::XGeometry &cGeometry)
{
    ForEachLevel(cGeometry, [](XSubdivisionLevel &cLevel) { cLevel.m_aFaceVisibility.Clear(); });
}

/// Executes and stores the hide operation, then lets every level of the scene forget its
/// pending changes and announces the change.
void FinishHiding(Interface &cInterface, kalvex::XScene &cScene, Operations::HideFaceOperation &cOperation)
{
    // Must run before the lists are cleared, because they are the only place where the face
    // numbers are held.
    ExecuteAndStore(cInterface, cOperation);
    ForEachGeometry(cScene, ClearPendingChanges);
    cScene.ContentChanged();
}

// Hides the selected faces of the targets on all their levels, or every visible face of the
// targets when the scene has no selection.
void HideSelected(Interface &cInterface, kalvex::XScene &cScene)
{
    Operations::HideFaceOperation cOperation;
    const bool bAny = AnyFaceSelection(cScene);
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) {
            // With a selection somewhere, a level that has no part in it is not named in the
            // operation at all.
            if (bAny && cLevel.SelectedFaceCount() == 0)
                return;
            TakeLevel(cScene, cOperation, cLevel);
            // Only faces that really change are recorded. With face 1 already hidden and faces 1
            // and 2 selected, the list holds face 2 alone.
            for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
                if (cLevel.IsFaceVisible(f) && (!bAny || cLevel.IsFaceSelected(f)))
                    AddFaceChange(cLevel, f, false);
        });
    });
    FinishHiding(cInterface, cScene, cOperation);
}

// Walks all geometries instead of the targets, since an object without any selected face is
// exactly what has to disappear. With no selection at all, everything visible is hidden.
void HideUnselected(Interface &cInterface, kalvex::XScene &cScene)
{
    Operations::HideFaceOperation cOperation;
    ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
        ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) {
            // Every face is selected, so nothing is left to hide; a level without faces (0 equals
            // 0) is skipped here too.
            if (cLevel.FaceCount() == cLevel.SelectedFaceCount())
                return;
            TakeLevel(cScene, cOperation, cLevel);
            for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
                if (cLevel.IsFaceVisible(f) && !cLevel.IsFaceSelected(f))
                    AddFaceChange(cLevel, f, false);
        });
    });
    FinishHiding(cInterface, cScene, cOperation);
}

// Hides every geometry except the active one, on all levels and whatever the selection is.
void Isolate(Interface &cInterface, kalvex::XScene &cScene)
{
    Operations::HideFaceOperation cOperation;
    const kalvex::Geometry *pActive = cScene.ActiveGeometry();
    QList<kalvex::XGeometry *> aOthers;
    ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
        // The active geometry is left out entirely, so faces of it that were hidden before stay
        // hidden.
        if (&cGeometry == pActive)
            return;
        aOthers << &cGeometry;
        ForEachLevel(cGeometry, [&](XSubdivisionLevel &cLevel) {
            TakeLevel(cScene, cOperation, cLevel);
            for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
                if (cLevel.IsFaceVisible(f))
                    AddFaceChange(cLevel, f, false);
        });
    });
    // Same order as in FinishHiding: execute first, then empty the lists. Only the geometries
    // collected in aOthers were given records, so only they are cleared.
    ExecuteAndStore(cInterface, cOperation);
    for (kalvex::XGeometry *pGeometry : aOthers)
        ClearPendingChanges(*pGeometry);
    cScene.ContentChanged();
}

// Leaves the whole change to the scene and builds no face records here; UnhideAll is the
// counterpart, with false as first argument.
void HideAll(Interface &, kalvex::XScene &cScene)
{
    cScene.HideFaces(true, nullptr);
    cScene.ContentChanged();
}

// Empty curve slots are skipped. Showing the result is left to the caller: HideCurves redraws the
// camera, UnhideAll announces a content change.
void SetCurvesVisible(kalvex::XScene &cScene, bool bVisible)
{
    for (unsigned i = 0; i < cScene.CurveCount(); ++i)
        if (kalvex::NURBSCurve *pCurve = cScene.Curve(int(i)))
            pCurve->SetVisible(bVisible);
}

void HideCurves(Interface &, kalvex::XScene &cScene)
{
    SetCurvesVisible(cScene, false);
    RedrawActiveCamera();
}

// Brings back curves as well as faces; the command table has no entry that shows curves alone.
void UnhideAll(Interface &, kalvex::XScene &cScene)
{
    SetCurvesVisible(cScene, true);
    cScene.HideFaces(false, nullptr);
    cScene.ContentChanged();
}

// The reverse of HideSelected, but on the active level of each target only. Without a selection in
// the scene, all hidden faces of that level come back.
void UnhideSelected(Interface &cInterface, kalvex::XScene &cScene)
{
    Operations::HideFaceOperation cOperation;
    const bool bAny = AnyFaceSelection(cScene);
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        XSubdivisionLevel *pLevel = cGeometry.GetActiveLevel();
        if (!pLevel || (bAny && pLevel->SelectedFaceCount() == 0))
            return;
        TakeLevel(cScene, cOperation, *pLevel);
        // Only hidden faces are recorded: with faces 0 and 3 hidden and only face 3 selected, the
        // single record is (3, 1).
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            if (!pLevel->IsFaceVisible(f) && (!bAny || pLevel->IsFaceSelected(f)))
                AddFaceChange(*pLevel, f, true);
    });
    FinishHiding(cInterface, cScene, cOperation);
}

void LockSelected(Interface &cInterface, kalvex::XScene &cScene)
{
    // Locked geometries cannot be picked: unlock them for one pick, so that a locked
    // geometry under the cursor can be meant, and lock them again.
    QList<kalvex::XGeometry *> aLocked;
    // Remembers which geometries were locked, because after the unlocking nothing else tells them
    // apart.
    ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
        if (cGeometry.Locked())
        {
            aLocked << &cGeometry;
            cGeometry.SetLocked(false);
        }
    });
    if (!aLocked.isEmpty())
    {
        RepeatCursorPick(cInterface);
        // The locks return before the operation is built. The toggle below reads Locked(), and
        // would otherwise take every geometry for an unlocked one.
        for (kalvex::XGeometry *pGeometry : aLocked)
            pGeometry->SetLocked(true);
    }
    Operations::LockObjectOperation cOperation;
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        // Toggles each target: a locked one is recorded as unlocked and an unlocked one as locked.
        cOperation.AddObject(kalvex::XScene::GeometryID(&cGeometry), !cGeometry.Locked());
        // The target gives up its selection on every level, whichever way its lock changes.
        ForEachLevel(cGeometry, [](XSubdivisionLevel &cLevel) { cLevel.SetSelected(false); });
    });
    // Without a target there is nothing to record, and no empty step enters the undo buffer.
    if (cOperation.States().ItemCount() != 0)
        ExecuteAndStore(cInterface, cOperation);
    // The hits still come from the pick made while everything was unlocked, so the pick is
    // repeated under the final lock states.
    if (!aLocked.isEmpty())
        RepeatCursorPick(cInterface);
}

/// Every geometry of the scene takes the state the function gives it.
void SetEveryLock(Interface &cInterface, kalvex::XScene &cScene, bool (*fState)(const kalvex::XGeometry &))
{
    // All new states are gathered before the operation runs, so fState sees the locks as they
    // were, and the whole scene changes in one undo step.
    Operations::LockObjectOperation cOperation;
    ForEachGeometry(cScene, [&](kalvex::XGeometry &cGeometry) {
        cOperation.AddObject(kalvex::XScene::GeometryID(&cGeometry), fState(cGeometry));
    });
    ExecuteAndStore(cInterface, cOperation);
}

void InvertLocked(Interface &cInterface, kalvex::XScene &cScene)
{
    // With one of three geometries locked, the other two are locked afterwards and the first is
    // free.
    SetEveryLock(cInterface, cScene, [](const kalvex::XGeometry &cGeometry) { return !cGeometry.Locked(); });
}

void UnlockAll(Interface &cInterface, kalvex::XScene &cScene)
{
    SetEveryLock(cInterface, cScene, [](const kalvex::XGeometry &) { return false; });
}

/// Deletes what is selected on the current level of each target: a whole geometry when every
/// face of its current level is selected; the selected faces of a geometry of one level;
/// nothing on a subdivided geometry, whose finer levels the faces would leave behind.
void DeleteSelectedFaces(Interface &cInterface, kalvex::XScene &cScene)
{
    // Whole geometries and single faces need different operations, so the targets are sorted into
    // two collections first and nothing is deleted while the loop runs.
    Operations::XDeleteGeometryOperation cGeometries;
    Operations::DeleteFaceOperation cFaces;
    bool bSubdivided = false;
    ForEachTarget(cInterface, cScene, [&](kalvex::XGeometry &cGeometry) {
        XSubdivisionLevel *pLevel = cGeometry.GetActiveLevel();
        if (!pLevel || pLevel->SelectedFaceCount() == 0)
            return;
        // Tested before the level count, so a fully selected object can go even when it is
        // subdivided. With 6 of 6 faces selected the geometry is marked; with 2 of 6 the faces are
        // recorded on a single level, and refused when there are more levels.
        if (pLevel->SelectedFaceCount() == pLevel->FaceCount())
            cGeometries.MarkForDeletion(&cGeometry);
        else if (cGeometry.LevelCount() > 1)
            bSubdivided = true;
        else
        {
            // The same steps as TakeLevel, which accepts only a hide operation: name the level,
            // then empty its list before filling it.
            cFaces.AddLevel(cScene.LevelID(pLevel));
            pLevel->m_aFaceVisibility.Clear();
            for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
                if (pLevel->IsFaceSelected(f))
                    AddFaceChange(*pLevel, f, false);
        }
    });
    // Stays false when no faces were deleted; the geometry deletion then starts an undo step of
    // its own. Otherwise it joins the step just stored, and one undo brings back both.
    bool bStored = false;
    if (cFaces.LevelIDs().ItemCount() != 0)
    {
        bStored = ExecuteAndStore(cInterface, cFaces);
        ForEachGeometry(cScene, ClearPendingChanges);
    }
    if (cGeometries.MarkedIDs().ItemCount() != 0)
        cInterface.StoreSdkOperation(&cGeometries, cInterface.UndoBuffer(), true, bStored, true);
    // Shown once for the command, however many subdivided targets were passed over; the other
    // targets have been handled by then.
    if (bSubdivided)
        ShowStatus(tr("Faces cannot be deleted from a subdivided object."), 2);
}

using Body = void (*)(Interface &, kalvex::XScene &);

// One row per command that needs nothing but a log line, two status texts and a body;
// AddHideLockDeleteBlocks turns each row into a block.
struct Command
{
    const char *m_pName;
    bool m_bOnRelease; ///< acts on release and menu events, else on press and menu events
    const char *m_pLog;
    // This text and the next are untranslated source texts. QT_TRANSLATE_NOOP in the table only
    // marks them for the translation tools; tr looks them up when the command runs, so the context
    // must stay "EventHandler" in both places.
    const char *m_pBefore;
    const char *m_pAfter;
    Body m_fBody;
};

// The blocks keep references to these rows, so the table must live as long as they do. "Delete
// faces" is absent because it asks the curve editor first and has more to tidy up afterwards.
const Command s_aCommands[] = {
    {"Hide selected", false, "Hide selected faces\n", QT_TRANSLATE_NOOP("EventHandler", "hiding..."), QT_TRANSLATE_NOOP("EventHandler", "done"), HideSelected},
    {"Hide unselected", false, "Hide unselected faces\n", QT_TRANSLATE_NOOP("EventHandler", "hiding..."), QT_TRANSLATE_NOOP("EventHandler", "done"), HideUnselected},
    {"Isolate", false, "Isolate active object\n", QT_TRANSLATE_NOOP("EventHandler", "Isolating..."), QT_TRANSLATE_NOOP("EventHandler", "done"), Isolate},
    {"Hide all", false, "Hide all\n", QT_TRANSLATE_NOOP("EventHandler", "hiding..."), QT_TRANSLATE_NOOP("EventHandler", "done"), HideAll},
    {"Hide curves", false, "Hide curves\n", QT_TRANSLATE_NOOP("EventHandler", "hiding..."), QT_TRANSLATE_NOOP("EventHandler", "done"), HideCurves},
    {"Unhide all", true, "Unhide all\n", QT_TRANSLATE_NOOP("EventHandler", "unhiding..."), QT_TRANSLATE_NOOP("EventHandler", "done"), UnhideAll},
    {"Unhide selected", true, "Unhide selected\n", QT_TRANSLATE_NOOP("EventHandler", "unhiding..."), QT_TRANSLATE_NOOP("EventHandler", "done"), UnhideSelected},
    {"Lock selected", false, "Lock objects\n", QT_TRANSLATE_NOOP("EventHandler", "locking"), QT_TRANSLATE_NOOP("EventHandler", "done"), LockSelected},
    {"Invert locked", false, "Invert locked\n", QT_TRANSLATE_NOOP("EventHandler", "locking"), QT_TRANSLATE_NOOP("EventHandler", "done"), InvertLocked},
    {"Unlock all", false, "Unlock all\n", QT_TRANSLATE_NOOP("EventHandler", "unlocking"), QT_TRANSLATE_NOOP("EventHandler", "done"), UnlockAll},
};

/// A curve being edited takes the delete key for its selected control point.
bool DeleteCurvePoint(Interface &cInterface, kalvex::XScene &cScene)
{
    kalvex::NURBSCurveEditor *pEditor = cInterface.CurveEditor();
    const kalvex::NURBSCurve *pCurve = cScene.EditedCurve();
    // Editor, edited curve and its editing flag must all be present; otherwise the key falls
    // through to the faces.
    if (!pEditor || !pCurve || !pCurve->m_bEditing)
        return false;
    pEditor->OnDelete();
    // True means the key press is used up, even if the editor found no point to delete, and the
    // caller leaves the faces alone.
    return true;
}

} // namespace HideLockDeleteBlocks

void AddHideLockDeleteBlocks(FunctionBlocks &cBlocks)
{
    using namespace HideLockDeleteBlocks;
    // Capturing cCommand by reference is sound because it names a row of the static table, not a
    // copy that ends with the loop.
    for (const Command &cCommand : s_aCommands)
        cBlocks.Add(QString::fromLatin1(cCommand.m_pName), [&cCommand](EventHandler &, FunctionEvent eKind) -> Function * {
            // Looked up at every event, not at registration, since the blocks outlast any one
            // scene.
            Interface *pInterface = Interface::Current();
            kalvex::XScene *pScene = CurrentScene();
            // A menu run passes both tests, while a key press and its release pass one each, so a
            // command runs once per keystroke in either column.
            if (!(cCommand.m_bOnRelease ? IsStop(eKind) : IsStart(eKind)) || !pInterface || !pScene)
                return nullptr;
            kalvex::utils::LogFile::Log(QString::fromLatin1(cCommand.m_pLog));
            ShowStatus(tr(cCommand.m_pBefore));
            cCommand.m_fBody(*pInterface, *pScene);
            ShowStatus(tr(cCommand.m_pAfter));
            return nullptr;
        });
    cBlocks.Add(QStringLiteral("Delete faces"), [](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        kalvex::XScene *pScene = CurrentScene();
        // DeleteCurvePoint stands last because it acts as well as tests: the short circuit keeps
        // it from running on a release or with a null pointer.
        if (!IsStart(eKind) || !pInterface || !pScene || DeleteCurvePoint(*pInterface, *pScene))
            return nullptr;
        kalvex::utils::LogFile::Log(QStringLiteral("Delete selected faces\n"));
        ShowStatus(tr("deleting..."));
        DeleteSelectedFaces(*pInterface, *pScene);
        ShowStatus(tr("done."));
        // Cursor hits hold mesh pointers and face numbers that the deletion may have made stale,
        // so they are dropped before anything can use them.
        pInterface->ClearCursorHits();
        kalvex::detail::DialogServices::Current().RefreshSceneInfo();
        return nullptr;
    });
}

} // namespace GUI
