/*
 * Finds the object a received file could update and asks the artist what to do with the file. The
 * caller gets the object from PortUpdateObject first and passes it to AskPortChoice, which names
 * it on a button and turns the pressed button into a PortChoice.
 */
#include "app/CommandPortDialog.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "app/Interactivity.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace kalvex::detail {

namespace {

// All texts share one translation context and are looked up by their English wording, so changing
// a wording here loses its translation until the catalogues follow.
QString PortText(const char *pText)
{
    return QCoreApplication::translate("Kalvex", pText);
}

} // namespace

Geometry *PortUpdateObject()
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return nullptr;
    if (Geometry *pActive = pScene->ActiveGeometry())
        return pActive;
    // Without an active geometry the target must be unambiguous: one geometry is taken, while none
    // or three give null.
    return pScene->GeometryCount() == 1 ? pScene->Geometry(0) : nullptr;
}

PortChoice AskPortChoice(const QString &sFile, const Geometry *pObject)
{
    const QString sTitle = PortText("Send to Kalvex");
    const QString sText = PortText("Kalvex has received new data");
    if (!CanPresentMessageBox())
    {
        Kernel()->Log(QStringLiteral("%1: %2\n%3\n").arg(sTitle, sText, sFile));
        return PortChoice::Cancel;
    }
    // Save and Open serve only as identifiers for the update and import choices; their labels are
    // replaced below, and the switch at the end relies on the same pairing.
    QMessageBox cBox(QMessageBox::Question, sTitle, sText,
                     QMessageBox::Ok | QMessageBox::Save | QMessageBox::Open | QMessageBox::Cancel);
    // The file comes from a request that any process of the user can write: name it, so the
    // artist sees what would be opened.
    cBox.setInformativeText(sFile);
    cBox.button(QMessageBox::Ok)->setText(PortText("Open as new scene"));
    cBox.button(QMessageBox::Open)->setText(PortText("Import into current scene"));
    QAbstractButton *pUpdate = cBox.button(QMessageBox::Save);
    if (pObject)
        pUpdate->setText(PortText("Update active object (%1)").arg(pObject->Name()));
    else
    {
        pUpdate->setText(PortText("Update active object"));
        pUpdate->setEnabled(false);
    }
    switch (PresentMessageBox(cBox))
    {
    case QMessageBox::Ok:
        return PortChoice::OpenAsNewScene;
    case QMessageBox::Open:
        return PortChoice::ImportIntoScene;
    case QMessageBox::Save:
        // Keeps the promise that UpdateObject is never returned without an object, even if a
        // presenter answers with the disabled button.
        return pObject ? PortChoice::UpdateObject : PortChoice::Cancel;
    default:
        return PortChoice::Cancel;
    }
}

} // namespace kalvex::detail
