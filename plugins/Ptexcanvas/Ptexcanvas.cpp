// The per-face set-up controller: its gates and attributes, the handled meshes and the Mesh
// menu's state.
#include "Ptexcanvas.h"
#include "PtexcanvasText.h"

#include "PtexcanvasDialogs.h"

#include "Action.h"
#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace ptexcanvas {

// Keeps a list of mesh identifiers, with the status each mesh had when collected, and drives the
// menu state, the dialogs and the preview from it. Kernel events arrive in OnEvent and attribute
// changes in OnNodeEvent, which hand over to the dialogs or to the methods that rebuild or drop
// the list. CollectMeshes has to fill the list before the status queries, which raise on an empty
// one, and before RestoreStatuses, which writes the saved values back. Reset ends a set-up and
// clears the flag below, which UpdateMenuItemStatus reads to lock the Mesh menu.
bool s_bResolutionDialogActive = false;

} // namespace ptexcanvas

namespace {

// Not owned: SetInstance stores it and the destructor clears it.
Ptexcanvas *s_pController = nullptr;


// Throws a pointer, so a handler has to catch `Error *`. The file and line recorded are those of
// this helper, which is why the caller passes its own name.
[[noreturn]] void Raise(const QString &sText, const char *pFunction)
{
    throw new Error(sText, Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

// A null node counts as false, and so does any text other than exactly "true" in lower case.
bool IsTrue(const Node *pNode, const char *pAttribute)
{
    return pNode && pNode->AttributeValue(QString::fromLatin1(pAttribute)) == QLatin1String("true");
}

/// Whether a set-up may be offered for the geometry.
bool Offered(const Geometry *pGeometry)
{
    // Accepts null, so CollectMeshes can pass the active geometry without checking it first.
    return pGeometry && pGeometry->Visible() && !IsTrue(pGeometry, "isptexdisabled");
}

/// The last action under the menu (its submenus included) whose text is exactly the text.
QAction *LastActionNamed(const QMenu &cMenu, const QString &sText)
{
    QAction *pFound = nullptr;
    // The search is recursive and goes on after a match, so a later action with the same text
    // replaces an earlier one.
    for (QAction *pAction : cMenu.findChildren<QAction *>())
        if (pAction->text() == sText)
            pFound = pAction;
    return pFound;
}

/// A start-up problem: logged, and shown once as a warning (a log line without a user).
void WarnOnce(const QString &sText)
{
    // Remembered for the whole process: a repeated text is logged again but opens no second box.
    static QStringList s_aShown;
    Kernel()->Log(sText + (sText.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")));
    if (s_aShown.contains(sText))
        return;
    s_aShown << sText;
    Kernel()->MessageBox(Kernel::mtWarning, QStringLiteral("Ptexcanvas"), sText.trimmed());
}

} // namespace

Ptexcanvas::Ptexcanvas()
    : m_eStartup(this, QString()), m_eGeometryAdded(this, QString()), m_eGeometryRemoving(this, QString()),
      m_eSceneReset(this, QString()), m_bNoTextureCoordinates(this, QStringLiteral("NoTextureCoordinates")),
      m_bDeleteUVlessPaintLayers(this, QStringLiteral("DeleteUVlessPaintLayers")),
      m_bTransferUVlessToUVs(this, QStringLiteral("TransferUVlessToUVs")),
      m_iRadialcmdMap(this, QStringLiteral("RadialcmdMap")), m_eViewportDraw(this, QString()),
      m_bCheckPtexUVLayout(this, QStringLiteral("CheckPtexUVLayout")), m_pDialogs(MakePtexcanvasDialogs())
{
    m_eStartup.Connect(Kernel()->m_eStartupComplete);
    m_eGeometryAdded.Connect(Kernel()->m_eGeometryAdded);
    m_eGeometryRemoving.Connect(Kernel()->m_eGeometryRemoving);
    m_eSceneReset.Connect(Kernel()->m_eSceneReplacing);
    m_eViewportDraw.Connect(Kernel()->m_eDrawOverlays);
    for (EventGate *pGate : {&m_eStartup, &m_eGeometryAdded, &m_eGeometryRemoving, &m_eSceneReset, &m_eViewportDraw})
        pGate->SetVisible(false);
    for (AttributeInstance<bool> *pFlag :
         {&m_bNoTextureCoordinates, &m_bDeleteUVlessPaintLayers, &m_bTransferUVlessToUVs, &m_bCheckPtexUVLayout})
    {
        pFlag->SetVisible(false);
        // False is the idle state of these flags, since OnNodeEvent acts on them only when they
        // are true.
        pFlag->SetValue(false, Attribute::tfSilent);
    }
    m_iRadialcmdMap.SetVisible(false);
    // -1 is neither a command (0 to 3) nor the idle value 4 that OnRadialCommand leaves behind.
    m_iRadialcmdMap.SetValue(-1, Attribute::tfSilent);
}

Ptexcanvas::~Ptexcanvas()
{
    if (m_pDialogs)
        m_pDialogs->DeletePreview();
    // Destroying a controller other than the registered one must leave the registered one
    // reachable.
    if (s_pController == this)
        s_pController = nullptr;
}

Ptexcanvas *Ptexcanvas::Instance()
{
    return s_pController;
}

void Ptexcanvas::SetInstance(Ptexcanvas *pController)
{
    s_pController = pController;
}

std::unique_ptr<PtexcanvasDialogs> Ptexcanvas::InstallDialogs(std::unique_ptr<PtexcanvasDialogs> pDialogs)
{
    std::unique_ptr<PtexcanvasDialogs> pBefore = std::move(m_pDialogs);
    // Null selects the program's own dialogs, because the event handlers use m_pDialogs without a
    // null check. The previous dialogs go back to the caller as they are, with nothing closed.
    m_pDialogs = pDialogs ? std::move(pDialogs) : MakePtexcanvasDialogs();
    return pBefore;
}

void Ptexcanvas::FindMenuItems()
{
    const QString sMesh = ptexcanvas::Tr("Mesh");
    const QString sSetup = ptexcanvas::Tr("PTEX Setup...");
    const QString sFlatten = ptexcanvas::Tr("Flatten to UV Space");
    const QString sUnflatten = ptexcanvas::Tr("Unflatten from UV Space");
    auto *pWindow = qobject_cast<QMainWindow *>(Kernel()->MainWindow());
    QMenuBar *pBar = pWindow ? pWindow->menuBar() : nullptr;
    for (QAction *pEntry : pBar ? pBar->actions() : QList<QAction *>())
    {
        QMenu *pMenu = pEntry->menu();
        if (!pEntry->text().contains(sMesh) || !pMenu)
            continue;
        // The unique connection keeps a second call of this method from running the slot twice
        // each time the menu opens.
        connect(pMenu, &QMenu::aboutToShow, this, &Ptexcanvas::UVlessMenuItemStatus, Qt::UniqueConnection);
        m_pMeshMenuAction = pMenu->menuAction();
        m_pSetupAction = LastActionNamed(*pMenu, sSetup);
        m_pFlattenAction = LastActionNamed(*pMenu, sFlatten);
        m_pUnflattenAction = LastActionNamed(*pMenu, sUnflatten);
        break;
    }
    // A neighbour that is missing (no unwrapper, another main window) must not stop the
    // program from starting: the set-up works without the items it would enable.
    if (!m_pMeshMenuAction || !m_pSetupAction || !m_pFlattenAction || !m_pUnflattenAction)
        WarnOnce(ptexcanvas::Tr("Can't find one of the menu items %1, %2, %3, and %4!").arg(sSetup, sFlatten, sUnflatten, sMesh));
    // The class is matched by its run-time name, and the search ends at the first node that also
    // casts to Action. One found by an earlier call is kept.
    for (Node *pNode = Node::First(); pNode && !m_pUnwrapAction; pNode = pNode->Next())
        if (pNode->RuntimeClass()->Name() == QLatin1String("UnwrapAction"))
            m_pUnwrapAction = dynamic_cast<Action *>(pNode);
    if (!m_pUnwrapAction)
        WarnOnce(QStringLiteral("Can't find the plugin class named \"UnwrapAction\"!\n"));
}

void Ptexcanvas::OnEvent(const EventGate &cGate)
{
    if (&cGate == &m_eStartup)
        return FindMenuItems();
    if (&cGate == &m_eViewportDraw)
    {
        // Drawing returns before the count check below, so a redraw can't reset a set-up in
        // progress.
        if (m_pDialogs->HasPreview() && MeshCount() > 0)
            m_pDialogs->DrawPreview();
        return;
    }
    if (&cGate != &m_eSceneReset && &cGate != &m_eGeometryAdded && &cGate != &m_eGeometryRemoving)
        return;
    // The meshes of a scene being replaced are about to go: forget them untouched.
    if (&cGate == &m_eSceneReset)
        ClearMeshes();
    const Scene *pScene = Kernel()->Scene();
    // The handled meshes survive only while there are as many of them as geometries in the scene.
    // One handled mesh in a scene of one stays; once the scene counts two, 1 != 2 and everything
    // is reset.
    if (m_eSceneReset.Value() != 0 || MeshCount() != int(pScene ? pScene->GeometryCount() : 0))
        Reset();
}

void Ptexcanvas::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_bNoTextureCoordinates && m_bNoTextureCoordinates.Value())
    {
        m_pDialogs->AskNoTextureCoordinates();
        // Back to false once the dialog returns, so that setting the attribute to true again is a
        // new change.
        m_bNoTextureCoordinates.SetValue(false, Attribute::tfSilent);
    }
    // CollectMeshes has to stand before HasMeshSetup: it refreshes the list, and its zero result
    // stops the condition before the query that raises on an empty list.
    if (&cAttribute == &m_bDeleteUVlessPaintLayers && m_bDeleteUVlessPaintLayers.Value() && CollectMeshes() != 0 &&
        HasMeshSetup())
    {
        for (int i = 0; i < MeshCount(); ++i)
            if (Mesh *pMesh = HandledMesh(i))
                pMesh->SetPtexcanvasStatus(0);
        m_bDeleteUVlessPaintLayers.SetValue(false, Attribute::tfSilent);
    }
    if (&cAttribute == &m_bTransferUVlessToUVs && m_bTransferUVlessToUVs.Value())
    {
        m_pDialogs->ShowTransfer();
        m_bTransferUVlessToUVs.SetValue(false, Attribute::tfSilent);
    }
    if (&cAttribute == &m_iRadialcmdMap && m_iRadialcmdMap.Value() != 4)
        OnRadialCommand();
    if (&cAttribute == &m_bCheckPtexUVLayout && m_bCheckPtexUVLayout.Value())
        OnCheckLayouts();
}

void Ptexcanvas::OnRadialCommand()
{
    // Read first, because the reset to idle overwrites the value.
    const int iCommand = m_iRadialcmdMap.Value();
    // Idle again whatever happens, so that the next pick of the same item is heard.
    m_iRadialcmdMap.SetValue(4, Attribute::tfSilent);
    if (!m_pDialogs->IsResolutionDialogOpen())
        return;
    if (iCommand < PtexcanvasDialogs::raIncrease || iCommand > PtexcanvasDialogs::raCancel)
    {
        Kernel()->Log(QStringLiteral("Marking menus triggered a wrong actions!\n"));
        return;
    }
    m_pDialogs->RunResolutionAction(PtexcanvasDialogs::ResolutionAction(iCommand));
}

void Ptexcanvas::OnCheckLayouts()
{
    for (unsigned i = 0;; ++i)
    {
        const Scene *pScene = Kernel()->Scene();
        if (!pScene || i >= pScene->GeometryCount())
            break;
        // Runs from the last geometry to the first: with three, the indices are 2, 1, 0. Of two
        // layouts sharing a row, the one later in the scene is therefore handed over first. Scene
        // and count are read anew on each pass.
        Geometry *pGeometry = pScene->Geometry(pScene->GeometryCount() - 1 - i);
        if (pGeometry && IsTrue(pGeometry->LowestLevel(), "isptexuvlayout"))
            RelocatePtexLayout(pGeometry);
    }
    m_bCheckPtexUVLayout.SetValue(false, Attribute::tfSilent);
}

Mesh *Ptexcanvas::HandledMesh(int i) const
{
    if (i < 0 || i >= m_aMeshIDs.size())
        return nullptr;
    // The cast also gives null when the identifier belongs to a node that is not a mesh.
    return dynamic_cast<Mesh *>(Node::ByID(m_aMeshIDs[i]));
}

unsigned Ptexcanvas::TotalFaceCount() const
{
    unsigned n = 0;
    for (int i = 0; i < MeshCount(); ++i)
        if (const Mesh *pMesh = HandledMesh(i))
            n += pMesh->FaceCount();
    return n;
}

Mesh *Ptexcanvas::CheckedMesh(int i) const
{
    Mesh *pMesh = HandledMesh(i);
    if (!pMesh)
        Raise(QStringLiteral("Multiple Objects include some invalid Meshes."), "Ptexcanvas::CheckedMesh");
    return pMesh;
}

bool Ptexcanvas::HasMeshWithStatus(unsigned iStatus, const char *pEmptyText) const
{
    if (m_aMeshIDs.isEmpty())
        Raise(QString::fromLatin1(pEmptyText), iStatus == 2 ? "Ptexcanvas::HasMeshSetup" : "Ptexcanvas::HasMeshPreparing");
    // Stops at the first match, so a mesh that is gone raises only if no mesh before it has the
    // status.
    for (int i = 0; i < MeshCount(); ++i)
        if (CheckedMesh(i)->PtexcanvasStatus() == iStatus)
            return true;
    return false;
}

bool Ptexcanvas::HasMeshSetup() const
{
    return HasMeshWithStatus(2, "Multiple objects become empty!");
}

bool Ptexcanvas::HasMeshPreparing() const
{
    return HasMeshWithStatus(1, "Multiple Objects become empty!");
}

int Ptexcanvas::CollectMeshes()
{
    // The list is rebuilt from nothing, so identifiers and saved statuses keep matching indices.
    ClearMeshes();
    const Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return 0;
    for (unsigned i = 0; i < pScene->GeometryCount(); ++i)
    {
        const Geometry *pGeometry = pScene->Geometry(i);
        const SubdivisionLevel *pLevel = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        // Selected faces take precedence: if two geometries have some, those two are handled and
        // an active third without any is left out.
        if (pLevel && pLevel->SelectedFaceCount() != 0 && Offered(pGeometry))
            m_aMeshIDs << pLevel->ID();
    }
    if (!m_aMeshIDs.isEmpty())
        m_bFacesSelected = true;
    else if (const Geometry *pActive = pScene->ActiveGeometry(); Offered(pActive) && pActive->ActiveLevel())
        m_aMeshIDs << pActive->ActiveLevel()->ID();
    // Saves the statuses as they are now, so collecting has to come before a set-up changes them;
    // otherwise a cancel would restore the changed values.
    for (int i = 0; i < MeshCount(); ++i)
        m_aSavedStatuses << HandledMesh(i)->PtexcanvasStatus();
    return MeshCount();
}

void Ptexcanvas::UpdateMenuItemStatus(bool bCollect)
{
    if (bCollect)
        CollectMeshes();
    const bool bAny = MeshCount() > 0;
    if (m_pSetupAction)
        m_pSetupAction->setEnabled(bAny);
    const Scene *pScene = Kernel()->Scene();
    const Geometry *pActive = pScene ? pScene->ActiveGeometry() : nullptr;
    const Mesh *pActiveLowest = pActive ? pActive->LowestLevel() : nullptr;
    // Testing bAny first keeps the status queries from raising on an empty list.
    const bool bPreparing = bAny && HasMeshPreparing();
    // A mesh in preparation locks the items by itself. A finished one does so only if the active
    // geometry's lowest level is at status 2 too; with that level at 0 they stay enabled.
    const bool bLocked =
        bAny && (bPreparing || (HasMeshSetup() && pActiveLowest && pActiveLowest->PtexcanvasStatus() == 2));
    for (QAction *pAction : {m_pFlattenAction.data(), m_pUnflattenAction.data()})
        if (pAction)
            pAction->setEnabled(!bLocked);
    if (m_pUnwrapAction)
        m_pUnwrapAction->SetEnabled(!bLocked);
    // Locking the menu during the dialog also keeps it from opening, which would collect the
    // meshes again and replace their saved statuses.
    const bool bMenuLocked = bPreparing && ptexcanvas::s_bResolutionDialogActive;
    if (m_pMeshMenuAction)
        m_pMeshMenuAction->setEnabled(!bMenuLocked);
    Kernel()->SetAttributeValue(QStringLiteral("meshmenuhotkeyhandler"),
                                bMenuLocked ? QStringLiteral("false") : QStringLiteral("true"));
}

void Ptexcanvas::UVlessMenuItemStatus()
{
    // Runs as a Qt slot, and an exception must not travel back through Qt's signal delivery.
    try
    {
        UpdateMenuItemStatus(true);
    }
    catch (Error *pError)
    {
        pError->Report();
    }
}

void Ptexcanvas::ClearMeshes()
{
    m_aMeshIDs.clear();
    m_aSavedStatuses.clear();
    m_bFacesSelected = false;
}

void Ptexcanvas::UpdateSelectionFlag()
{
    // Reads the selection again for the meshes already handled, without changing which ones they
    // are.
    m_bFacesSelected = false;
    for (int i = 0; i < MeshCount(); ++i)
        if (const Mesh *pMesh = HandledMesh(i); pMesh && pMesh->SelectedFaceCount() != 0)
            m_bFacesSelected = true;
}

void Ptexcanvas::RestoreStatuses()
{
    // Does nothing once the list is cleared, which is how the meshes of a scene being replaced
    // stay untouched.
    if (m_aMeshIDs.isEmpty() || m_aMeshIDs.size() != m_aSavedStatuses.size())
        return;
    for (int i = 0; i < MeshCount(); ++i)
        if (Mesh *pMesh = HandledMesh(i))
            pMesh->SetPtexcanvasStatus(m_aSavedStatuses[i]);
}

void Ptexcanvas::Reset()
{
    // The dialog closes while the list is still filled, since its cancel needs the identifiers and
    // saved statuses that ClearMeshes drops.
    m_pDialogs->CloseResolutionDialog();
    ptexcanvas::s_bResolutionDialogActive = false;
    // Asked before the deletion, after which the answer would be lost.
    const bool bHadPreview = m_pDialogs->HasPreview();
    m_pDialogs->DeletePreview();
    ClearMeshes();
    // The view still shows the preview's last frame until it draws again.
    if (bHadPreview)
        Kernel()->Redraw();
}

void Ptexcanvas::ShowResolutionDialog()
{
    // Zero means not chosen yet; any other level is kept from the previous set-up.
    if (m_iResolutionLevel == 0)
    {
        const unsigned n = TotalFaceCount();
        // Four times the faces lower the level by one, so the total texel count stays roughly
        // level. For 10000 faces, log2 is about 13.3, half of it is cut to 6, and the level is 4.
        m_iResolutionLevel = n == 0 ? 2 : 10 - int(std::log2(double(n)) * 0.5);
    }
    // Very dense meshes would fall below the minimum: 262144 faces give 10 - 9 = 1, which is
    // raised to 2.
    m_iResolutionLevel = std::max(m_iResolutionLevel, 2);
    m_pDialogs->OpenResolutionDialog(m_iResolutionLevel);
}

} // namespace kalvex
