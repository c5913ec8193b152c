/*
 * Builds the common parts of small option dialogs and reports a refused field. OptionLayout comes
 * first, because AddOkCancelRow appends to a layout it is given. Cancel is connected here, while
 * OK is handed back unconnected, so that the caller can check its fields and call RefuseField
 * instead of accepting.
 */
#include "gui/dialogs/OptionDialogRows.h"

#include "app/Interactivity.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace GUI {

QVBoxLayout *OptionLayout(QDialog &cDialog)
{
    auto *pLayout = new QVBoxLayout(&cDialog);
    pLayout->setContentsMargins(8, 8, 8, 8);
    // The layout does not force its minimum size on the dialog.
    pLayout->setSizeConstraint(QLayout::SetNoConstraint);
    return pLayout;
}

QPushButton *AddOkCancelRow(QDialog &cDialog, QBoxLayout &cLayout, const QString &sOk, const QString &sCancel)
{
    auto *pRow = new QHBoxLayout;
    auto *pOk = new QPushButton(sOk, &cDialog);
    pOk->setObjectName(QStringLiteral("OK"));
    pOk->setFixedWidth(60);
    // Makes Enter in a field press OK.
    pOk->setDefault(true);
    pOk->setAutoDefault(true);
    auto *pCancel = new QPushButton(sCancel, &cDialog);
    pCancel->setObjectName(QStringLiteral("Cancel"));
    pCancel->setFixedWidth(60);
    pRow->addWidget(pOk);
    pRow->addWidget(pCancel);
    cLayout.addLayout(pRow);
    QObject::connect(pCancel, &QPushButton::clicked, &cDialog, &QDialog::reject);
    return pOk;
}

void RefuseField(QDialog &cDialog, QLineEdit &cField, const QString &sText)
{
    kalvex::detail::KernelBox cBox;
    cBox.m_iType = int(kalvex::detail::MessageBoxType::Warning);
    cBox.m_sTitle = cDialog.windowTitle();
    cBox.m_sText = sText;
    cBox.m_iButtons = QMessageBox::Ok;
    cBox.m_iDefaultButton = QMessageBox::Ok;
    kalvex::detail::PresentKernelBox(cBox, nullptr);
    // Focus and selection follow the message, so that the next typing replaces the refused text.
    cField.setFocus(Qt::OtherFocusReason);
    cField.selectAll();
}

} // namespace GUI
