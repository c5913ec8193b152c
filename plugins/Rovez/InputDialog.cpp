/*
 * Builds a one-line text prompt and runs it modally. Edits of the line go to OnNameChange, which
 * switches OK on or off, and GetText hands back the text once the dialog is accepted.
 */
#include "InputDialog.h"

#include "ModalDialogRunner.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace kalvex {

InputDialog::InputDialog(QWidget *pParent, const QString &sTitle, const QString &sLabel, const QString &sOkText)
    : QDialog(pParent)
{
    setWindowTitle(sTitle);
    auto *pGrid = new QGridLayout(this);
    m_pLabel = new QLabel(sLabel, this);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setMinimumWidth(200);
    pGrid->addWidget(m_pLabel, 0, 0, Qt::AlignLeft);
    pGrid->addWidget(m_pEdit, 0, 1, Qt::AlignLeft);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton *pOk = m_pButtons->button(QDialogButtonBox::Ok);
    pOk->setText(sOkText);
    // The line edit starts empty and textChanged fires only on a change, so the initial state of
    // OK has to be set by hand.
    pOk->setEnabled(false);
    pGrid->addWidget(m_pButtons, 1, 1);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pEdit, &QLineEdit::textChanged, this, &InputDialog::OnNameChange);
}

InputDialog::~InputDialog() = default;

void InputDialog::OnNameChange(const QString &sText)
{
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(!sText.isEmpty());
}

QString InputDialog::GetText(QWidget *pParent, const QString &sTitle, const QString &sLabel, const QString &sOkText)
{
    InputDialog cDialog(pParent, sTitle, sLabel, sOkText);
    if (GUI::RunModalDialog(cDialog) != QDialog::Accepted)
        return QString();
    // OnNameChange looks at the untrimmed text: three spaces enable OK but are trimmed to nothing
    // here, so an accepted dialog can give an empty text too.
    return cDialog.m_pEdit->text().trimmed();
}

} // namespace kalvex
