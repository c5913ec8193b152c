/*
 * Command bodies and geometry walks meet here: a registered block resolves the controller and the
 * scene anew at each event and hands both to its body as references, so a body needs no null
 * checks for them. The walks go by index and filter with dynamic_cast, so geometries of other
 * kinds are passed over silently. The target walk settles the face selection and the cursor pick
 * once, before its loop, and may change the active geometry before the first visit.
 */
#include "interaction/functions/TargetGeometries.h"

#include "PickerLS.h"
#include "interaction/CursorEnvironment.h"
#include "objectmodel/ApplicationServices.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/FunctionBlocks.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

namespace GUI {

kalvex::XScene *CurrentScene()
{
    return kalvex::XScene::Current();
}

void AddSceneBlock(FunctionBlocks &cBlocks, const char *pName, SceneBlockBody fBody)
{
    cBlocks.Add(QString::fromLatin1(pName), [fBody](EventHandler &, FunctionEvent eKind) -> Function * {
        Interface *pInterface = Interface::Current();
        kalvex::XScene *pScene = CurrentScene();
        if (IsStart(eKind) && pInterface && pScene)
            fBody(*pInterface, *pScene);
        return nullptr;
    });
}

bool AnyFaceSelection(const kalvex::XScene &cScene)
{
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        if (const auto *pGeometry = dynamic_cast<const kalvex::XGeometry *>(cScene.Geometry(i)); pGeometry && pGeometry->HasSelectedFaces())
            return true;
    return false;
}

kalvex::XGeometry *GeometryUnderCursor(Interface &cInterface)
{
    const kalvex::PickHit *pHit = cInterface.CursorHits().PrimaryHit();
    if (!pHit || !pHit->m_pMesh)
        return nullptr;
    // A hit on a mesh that is not a subdivision level counts as no geometry, just like no hit.
    const auto *pLevel = dynamic_cast<const XSubdivisionLevel *>(pHit->m_pMesh);
    return pLevel ? dynamic_cast<kalvex::XGeometry *>(pLevel->Geometry()) : nullptr;
}

void ForEachTarget(Interface &cInterface, kalvex::XScene &cScene, const std::function<void(kalvex::XGeometry &)> &fVisit)
{
    // Read once: a visit that clears the last selected face does not switch the later geometries
    // to the object rule, they just fail the face test.
    const bool bFaces = AnyFaceSelection(cScene);
    kalvex::XGeometry *pUnder = GeometryUnderCursor(cInterface);
    if (!bFaces && cInterface.SelectedGeometries().isEmpty() && pUnder)
        cInterface.SetActiveGeometry(pUnder);

    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
    {
        auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(cScene.Geometry(i));
        if (!pGeometry)
            continue;
        bool bTarget;
        if (bFaces)
            bTarget = pGeometry->HasSelectedFaces();
        else
        {
            const QList<kalvex::Geometry *> aSelection = cInterface.SelectedGeometries();
            // The count includes geometries of other kinds, so one XGeometry beside another kind
            // is not alone. pUnder is only compared here, never dereferenced after the first
            // visit.
            bTarget = aSelection.contains(pGeometry) || cScene.GeometryCount() == 1 ||
                      (aSelection.isEmpty() && (pGeometry == cInterface.ActiveGeometry() || pGeometry == pUnder));
        }
        if (bTarget)
            fVisit(*pGeometry);
    }
}

void ForEachGeometry(kalvex::XScene &cScene, const std::function<void(kalvex::XGeometry &)> &fVisit)
{
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(cScene.Geometry(i)))
            fVisit(*pGeometry);
}

void ForEachLevel(kalvex::XGeometry &cGeometry, const std::function<void(XSubdivisionLevel &)> &fVisit)
{
    // The next level is asked for after the visit, so fVisit must leave its level alive.
    for (XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        fVisit(*pLevel);
}

void RepeatCursorPick(Interface &cInterface)
{
    QRect cView;
    if (!CursorEnvironment::Current().ViewRectangle(cView))
        return;
    // The cursor position is scaled by the view size: 0.5 in a view 801 wide gives 400.5, cut to
    // pixel 400.
    cInterface.ProcessCursor(QPoint(int(cInterface.CursorX() * float(cView.width())), int(cInterface.CursorY() * float(cView.height()))));
}

void RedrawActiveCamera()
{
    CursorEnvironment::Current().RedrawActiveCamera();
}

void ShowStatus(const QString &sText, int iType)
{
    kalvex::detail::ApplicationServices::Current().SetStatus(sText, iType);
}

} // namespace GUI
