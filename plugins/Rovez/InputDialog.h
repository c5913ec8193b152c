#pragma once
// The small modal dialog that asks for a pose name.

#include <QtCore/QString>
#include <QtWidgets/QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kalvex {

/// A label and a line edit above OK and Cancel; OK carries the caller's text and is enabled
/// exactly while the line edit holds some text. Runs through the application's modal-dialog
/// hook, so that tests and runs without a user answer it.
/// Thread-safety: GUI thread only.
class InputDialog : public QDialog
{
    Q_OBJECT

public:
    InputDialog(QWidget *pParent, const QString &sTitle, const QString &sLabel, const QString &sOkText);
    ~InputDialog() override;

    /// Runs the dialog; the text without leading and trailing white space when it is accepted,
    /// else an empty text.
    static QString GetText(QWidget *pParent, const QString &sTitle, const QString &sLabel, const QString &sOkText);

    QLineEdit *LineEdit() const { return m_pEdit; }
    QDialogButtonBox *ButtonBox() const { return m_pButtons; }

public slots:
    void OnNameChange(const QString &sText);

private:
    QLineEdit *m_pEdit = nullptr;
    QLabel *m_pLabel = nullptr;
    QDialogButtonBox *m_pButtons = nullptr;
};

} // namespace kalvex
