/*
 * Carries requests from the object model to the dialogs, through a replaceable service object.
 * Calls about open windows start at the head of a dialog chain, and do nothing when it is empty.
 * Several calls that create a window first check that the application object is a QApplication,
 * because widgets cannot exist without one.
 */
#include "objectmodel/DialogServices.h"

#include "CurveEditor.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "Preferences.h"
#include "gui/dialogs/BadGeometry.h"
#include "gui/dialogs/DrawOnCurveOptions.h"
#include "gui/dialogs/FloatingPanel.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/PathPreferences.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "objectmodel/ServiceSlot.h"

#include <QtWidgets/QApplication>

#include <utility>

namespace kalvex::detail {
namespace {

// Constant-initialised, so it is already null before any dynamic initialiser could call Install().
constinit DialogServices *s_pInstalledDialogServices = nullptr;

} // namespace

DialogServices::~DialogServices() = default;

// With a node, clears the dialogs showing it. With null, clears them all except those showing the
// preferences. The loop reads the next link after RemoveTarget(), so that call must leave the
// dialog alive and linked. The curve cast works only while the node's NURBSCurve part still
// exists, not from a base class destructor.
void DialogServices::RemovePropertiesTarget(Node *pNode)
{
    const Node *pKept = pNode ? nullptr : Kernel()->Preferences();
    for (GUI::PropertiesDialog *pDialog = GUI::PropertiesDialog::s_pFirst; pDialog; pDialog = pDialog->NextOfKind())
        if (pNode ? pDialog->Target() == pNode : !pKept || pDialog->Target() != pKept)
            pDialog->RemoveTarget();
    // A curve going away also leaves the curve editors of the dialogs and panels.
    CurveEditor::DetachCurve(dynamic_cast<NURBSCurve *>(pNode));
}

void DialogServices::RefreshSceneInfo()
{
    // The head refreshes the rest of the chain.
    if (GUI::SceneInfoDialog *pFirst = GUI::SceneInfoDialog::s_pFirst)
        pFirst->Refresh();
}

void DialogServices::SceneTreeChanged(bool bStructure)
{
    GUI::SceneInfoDialog::RefreshLater(bStructure);
}

void DialogServices::ShowPropertiesType(const QString &sType)
{
    ShowType(sType, nullptr);
}

void DialogServices::ShowBadGeometry(const QString &sTitle, const QString &sText)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    GUI::BadGeometry *pWindow = GUI::BadGeometry::Instance();
    pWindow->SetText(sTitle, sText);
    pWindow->show();
    // show() does not bring forward a window that is already visible, hence the raise and the
    // activation.
    pWindow->raise();
    pWindow->activateWindow();
}

void DialogServices::ShowType(const QString &sType, Node *pNode)
{
    // The head of the chain shows it and passes it on to the other open windows.
    if (GUI::PropertiesDialog *pFirst = GUI::PropertiesDialog::s_pFirst)
        pFirst->ShowType(sType, pNode);
}

// Both arguments are written only after acceptance; on cancel, or without a QApplication, the
// caller's values stay as they were.
bool DialogServices::DrawOnCurveOptions(int &ioCount, bool &ioChordSpacing)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    // Each run starts from the dialog's own values, not from the last stroke's.
    GUI::DrawOnCurveOptions cDialog(Kernel()->MainWindow());
    if (GUI::RunModalDialog(cDialog) != QDialog::Accepted)
        return false;
    ioCount = cDialog.m_iNumberOfStamps;
    ioChordSpacing = cDialog.m_bEqualSpacing;
    return true;
}

void DialogServices::ShowPathPreferences(Preferences &cPreferences)
{
    GUI::PathPreferences cDialog(cPreferences);
    cDialog.exec();
    cDialog.hide();
}

QWidget *DialogServices::CreatePropertiesWindow(Node *pNode, QWidget *pParent)
{
    if (!pNode || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    return new GUI::FloatingPanel(pParent, pNode, false);
}

DialogServices &DialogServices::Current()
{
    return CurrentService(s_pInstalledDialogServices);
}

// Returns the previous pointer so that the caller can put it back later. Nothing is deleted here,
// so the installed object must outlive its installation.
DialogServices *DialogServices::Install(DialogServices *pServices)
{
    return std::exchange(s_pInstalledDialogServices, pServices);
}

} // namespace kalvex::detail
