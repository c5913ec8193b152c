// The modal "Transfer Details" window of a transfer node.
#include "AttributeTransfer.h"

#include "AttributeEventbox.h"
#include "CollapsableContainer.h"
#include "HelpButton.h"
#include "Kernel.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

namespace kalvex {

QWidget *AttributeTransfer::CreatePropertiesWindow(QWidget *)
{
    // Widgets need a widget application; a batch program without one gets no window.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    auto *pDialog = new QDialog(Kernel()->MainWindow());
    // The panel is built for a node without a name; the node keeps its own.
    const QString sName = Name();
    SetName(QString());
    auto *pPanel = new GUI::CollapsableContainer(pDialog, true);
    pPanel->SetNode(this);
    pPanel->adjustSize();
    SetName(sName);

    auto *pLayout = new QVBoxLayout(pDialog);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(pPanel);
    pDialog->setModal(true);
    pDialog->setWindowTitle(QCoreApplication::translate("AttributeTransfer", "Transfer Details"));
    // The gate's button ("Transfer Details", or "Import" in the import form) also accepts.
    for (AttributeEventbox *pBox : pPanel->findChildren<AttributeEventbox *>())
        if (pBox->EditedAttribute() && pBox->EditedAttribute()->ID() == m_eTransferDetails.ID())
            QObject::connect(pBox->Button(), &QPushButton::clicked, pDialog, &QDialog::accept);

    auto *pRow = new QHBoxLayout();
    pRow->setContentsMargins(10, 0, 10, 10);
    auto *pHelp = new HelpButton(pDialog, QStringLiteral("TransferDetailsHelp"), HelpButton::tr("Help..."));
    pHelp->setFixedWidth(80);
    pRow->addWidget(pHelp, 1);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, pDialog);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
    pRow->addWidget(pButtons, 0);
    pLayout->addLayout(pRow);
    pDialog->resize(pPanel->width(), pPanel->height() + 40);
    return pDialog;
}

} // namespace kalvex
