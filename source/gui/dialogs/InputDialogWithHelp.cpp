#include "gui/dialogs/InputDialogWithHelp.h"

#include "gui/dialogs/HelpButton.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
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
    auto *pRow = new QHBoxLayout;
    auto *pHelp = new kalvex::HelpButton(this, sHelpTopic, sHelpButtonText);
    pHelp->setFixedWidth(80);
    pRow->addWidget(pHelp, 1);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    pRow->addWidget(pButtons);
    pLayout->addLayout(pRow);
    connect(pButtons, &QDialogButtonBox::accepted, this, &InputDialogWithHelp::OnUpdateText);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

InputDialogWithHelp::~InputDialogWithHelp() = default;

void InputDialogWithHelp::OnUpdateText()
{
    m_sResult = m_pEdit->text();
    accept();
}

} // namespace GUI
