/*
 * Shows a modal dialog through one replaceable function kept in a function-local static; without
 * one, a non-interactive process gets Rejected at once and an interactive one runs the dialog's
 * own event loop.
 */
#include "gui/dialogs/ModalDialogRunner.h"

#include "foundation/Interactivity.h"

#include <QtWidgets/QDialog>

#include <utility>

namespace GUI {

namespace {

ModalDialogRunner &InstalledRunner()
{
    static ModalDialogRunner s_fRunner;
    return s_fRunner;
}

} // namespace

int RunModalDialog(QDialog &cDialog)
{
    if (const ModalDialogRunner &fRunner = InstalledRunner())
        return fRunner(cDialog);
    if (kalvex::detail::IsNonInteractive())
        return QDialog::Rejected;
    return cDialog.exec();
}

ModalDialogRunner SetModalDialogRunner(ModalDialogRunner fRunner)
{
    return std::exchange(InstalledRunner(), std::move(fRunner));
}

} // namespace GUI
