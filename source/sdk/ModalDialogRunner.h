#pragma once
/// \file ModalDialogRunner.h
/// The one place where the application's modal dialogs are run, replaceable so that tests
/// and batch runs answer them without a user.

#include <functional>

class QDialog;

namespace GUI {

/// Runs a modal dialog and returns its result (1 accepted, 0 rejected). The built-in runner
/// executes the dialog, or rejects it without showing it in a non-interactive run, so that
/// nothing ever waits for a user there.
using ModalDialogRunner = std::function<int(QDialog &)>;

int RunModalDialog(QDialog &cDialog);
/// Makes the runner current (empty: the built-in one again) and returns the previous one.
ModalDialogRunner SetModalDialogRunner(ModalDialogRunner fRunner);

} // namespace GUI
