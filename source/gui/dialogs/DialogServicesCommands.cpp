// The questions the commands of the 3D view ask through the dialogs' services.
#include "objectmodel/DialogServices.h"

#include "Kernel.h"
#include "gui/dialogs/InputDialogWithHelp.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/SubdivOptions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace kalvex::detail {

// The answer is true only after an accepted run, and outText is written only then, so a cancelled
// question leaves the caller's string as it was.
bool DialogServices::AskText(const QString &sCaption, const QString &sLabel, const QString &sPreset, const QString &sHelpTopic,
                             const QString &sHelpButton, QString &outText)
{
    // Without a widget application, or with no application object at all, the cast gives null. The
    // question then counts as refused, because Qt aborts the process when a widget is built
    // without a QApplication.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    GUI::InputDialogWithHelp cDialog(sCaption, sLabel, sPreset, sHelpTopic, sHelpButton, Kernel()->MainWindow());
    if (GUI::RunModalDialog(cDialog) != QDialog::Accepted)
        return false;
    outText = cDialog.Result();
    return true;
}

bool DialogServices::AskOkCancel(const QString &sTitle, const QString &sText)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    QMessageBox cBox(QMessageBox::Question, sTitle, sText, QMessageBox::NoButton, nullptr);
    QPushButton *pOk = cBox.addButton(QApplication::translate("EventHandler", "OK"), QMessageBox::AcceptRole);
    QPushButton *pCancel = cBox.addButton(QApplication::translate("EventHandler", "Cancel"), QMessageBox::RejectRole);
    // Return presses the default button, so a careless key press declines.
    cBox.setDefaultButton(pCancel);
    // With no escape button named, Qt falls back on the only button with the reject role, so
    // Escape counts as Cancel.
    cBox.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    cBox.exec();
    // The buttons are custom ones, so the answer is read by comparing the clicked button and not
    // from the result of exec.
    return cBox.clickedButton() == pOk;
}

void DialogServices::ClearSceneInfoSelection()
{
}

void DialogServices::ShowSubdivisionOptions()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    GUI::SubdivOptions cDialog(Kernel()->MainWindow());
    GUI::RunModalDialog(cDialog);
}

} // namespace kalvex::detail
