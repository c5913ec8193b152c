// The detail transfer's menu entry, its gate and its played-back script command.
#include "AttributeTransfer.h"

#include "AttributeTransferOperation.h"
#include "BakeworksPreferences.h"
#include "TopologyImporter.h"

#include "Error.h"
#include "Kernel.h"
#include "ModalDialogRunner.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDialog>

#include <memory>

namespace kalvex {

namespace {

// Set while the menu's dialog is open, so that the entry is not entered twice.
bool s_bTransferDialogOpen = false;

std::unique_ptr<AttributeTransferOperation> NewTransferOperation()
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(TransferDetailOperation::StaticClass()));
    std::unique_ptr<AttributeTransferOperation> pOperation(dynamic_cast<AttributeTransferOperation *>(pNode.get()));
    if (pOperation)
        pNode.release();
    return pOperation;
}

// The name a played-back line addresses: the line's first word must be "attributetransfer",
// the name is the text between its first two double quotes. False for any other line.
bool AddressedName(const QString &sLine, QString &outName)
{
    if (sLine.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty) != QLatin1String("attributetransfer"))
        return false;
    const qsizetype iOpen = sLine.indexOf(QLatin1Char('"'));
    const qsizetype iClose = iOpen < 0 ? -1 : sLine.indexOf(QLatin1Char('"'), iOpen + 1);
    if (iClose < 0)
        return false;
    outName = sLine.mid(iOpen + 1, iClose - iOpen - 1);
    return true;
}

// The transfer nodes that take played-back lines (the importer takes none).
bool TakesCommands(const Node &cNode)
{
    return cNode.IsKindOf(AttributeTransfer::StaticClass()) && !cNode.IsKindOf(TopologyImporter::StaticClass());
}

} // namespace

void AttributeTransfer::AddMenuItem()
{
    BakeworksPreferences::HideTransferSettings();
    Kernel()->AddCallbackMenuItem(Kernel::menuMesh, QString(),
                                  QCoreApplication::translate("AttributeTransfer", "Transfer Details"),
                                  &AttributeTransfer::OnTransferDetailsMenu, QStringLiteral("Transfer Details"), 11, -1,
                                  false);
}

void AttributeTransfer::OnTransferDetailsMenu()
{
    if (s_bTransferDialogOpen)
        return;
    s_bTransferDialogOpen = true;
    try
    {
        std::unique_ptr<AttributeTransferOperation> pOperation = NewTransferOperation();
        std::unique_ptr<QWidget> pWindow(pOperation ? pOperation->Transfer()->CreatePropertiesWindow(Kernel()->MainWindow())
                                                    : nullptr);
        if (auto *pDialog = qobject_cast<QDialog *>(pWindow.get()))
        {
            pDialog->setAttribute(Qt::WA_DeleteOnClose, false);
            if (GUI::RunModalDialog(*pDialog) == QDialog::Accepted)
                Kernel()->DoOperation(pOperation.get(), false);
        }
    }
    catch (Error *pError)
    {
        pError->Report();
    }
    s_bTransferDialogOpen = false;
}

void AttributeTransfer::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_eTransferDetails)
    {
        if (!m_pTarget.Value())
            throw new Error(QCoreApplication::translate("AttributeTransfer", "Please select a target model"),
                            Error::ecGeneral, "AttributeTransfer::OnNodeEvent", __FILE__, __LINE__);
        return;
    }
    if (&cAttribute == &m_sNextCommand && m_bHearsCommands)
        ReplayCommand(m_sNextCommand.Value());
}

void AttributeTransfer::ReplayCommand(const QString &sLine)
{
    QString sName;
    if (!AddressedName(sLine, sName))
        return;
    if (sName == Name())
    {
        // The transfer runs as an undoable step of its own, with this node's settings, so a
        // recorded transfer replays as one.
        try
        {
            m_eTransferDetails.Trigger();
            if (std::unique_ptr<AttributeTransferOperation> pOperation = NewTransferOperation())
            {
                pOperation->Transfer()->CopyFrom(this);
                Kernel()->DoOperation(pOperation.get(), false);
            }
        }
        catch (Error *pError)
        {
            pError->Report();
        }
        return;
    }
    // The first transfer node in the node list speaks for all of them.
    Node *pFirst = First();
    while (pFirst && !TakesCommands(*pFirst))
        pFirst = pFirst->Next();
    if (pFirst != this)
        return;
    for (Node *pNode = First(); pNode; pNode = pNode->Next())
        if (TakesCommands(*pNode) && pNode->Name() == sName)
            return;
    Kernel()->Log(QStringLiteral("attributetransfer: no transfer operation named %1").arg(sName));
}

} // namespace kalvex
