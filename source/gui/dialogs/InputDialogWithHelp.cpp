/*
 * Builds the prompt around one line edit and copies its text into the stored result only when OK
 * is chosen, so edits in progress do not show through Result() before that.
 */
#include "gui/dialogs/InputDialogWithHelp.h"

#include "gui/dialogs/HelpButtonRow.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

InputDialogWithHelp::InputDialogWithHelp(const QString &sTitle, const QString &sLabel, const QString &sInitialText,
                                         const QString &sHelpTopic, const QString &sHelpButtonText, QWidget *pParent)
    : QDialog(pParent), m_pEdit(new QLineEdit(sInitialText, this)), m_sResult(sInitialText)
{
    setModal(true);
    setWindowTitle(sTitle);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(sLabel, this));
    pLayout->addWidget(m_pEdit);
    // NewHelpButtonRow sets this pointer, so it has to run before the connections below.
    QDialogButtonBox *pButtons = nullptr;
    pLayout->addLayout(NewHelpButtonRow(this, sHelpTopic, sHelpButtonText, QDialogButtonBox::Ok | QDialogButtonBox::Cancel, pButtons));
    connect(pButtons, &QDialogButtonBox::accepted, this, &InputDialogWithHelp::OnUpdateText);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

InputDialogWithHelp::~InputDialogWithHelp() = default;

void InputDialogWithHelp::OnUpdateText()
{
    // Stored before accept(), whose signals may lead a listener to read the result.
    m_sResult = m_pEdit->text();
    accept();
}

} // namespace GUI
