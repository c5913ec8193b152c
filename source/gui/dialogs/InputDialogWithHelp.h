#pragma once
// A one-line text prompt with a help button.

#include <QtWidgets/QDialog>

class QLineEdit;

namespace GUI {

/// A modal prompt: the label, a line edit holding the initial text, and a row with a help
/// button for the topic and the OK and Cancel buttons. OK takes the edited text as the
/// result and accepts; Cancel keeps the result at the initial text.
/// Thread-safety: GUI thread only.
class InputDialogWithHelp : public QDialog
{
    Q_OBJECT

public:
    InputDialogWithHelp(const QString &sTitle, const QString &sLabel, const QString &sInitialText, const QString &sHelpTopic,
                        const QString &sHelpButtonText, QWidget *pParent);
    ~InputDialogWithHelp() override;

    /// The text taken by OK; the initial text until then.
    const QString &Result() const { return m_sResult; }
    QLineEdit *LineEdit() const { return m_pEdit; }

public slots:
    void OnUpdateText();

private:
    QLineEdit *m_pEdit;
    QString m_sResult;
};

} // namespace GUI
