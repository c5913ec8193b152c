#pragma once
// The parts the small option dialogs of the commands share: their layout, the row of "OK"
// and "Cancel" and the refusal of a field that holds no usable value.

#include <QtCore/QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace GUI {

/// The dialog's layout: a vertical box with margin 8 and no size constraint.
QVBoxLayout *OptionLayout(QDialog &cDialog);

/// Appends a horizontal row with the push buttons "OK" (object name "OK", fixed width 60,
/// default and auto-default) and "Cancel" (fixed width 60, connected to `reject`), both
/// translated in the dialog's context; returns "OK" for the caller to connect.
QPushButton *AddOkCancelRow(QDialog &cDialog, QBoxLayout &cLayout, const QString &sOk, const QString &sCancel);

/// Tells the user why OK was refused (a warning with the dialog's title) and puts the focus
/// back into the field with its text selected, so that the dialog stays open for a correction.
void RefuseField(QDialog &cDialog, QLineEdit &cField, const QString &sText);

} // namespace GUI
