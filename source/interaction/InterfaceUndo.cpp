// The controller's undo and redo: recording into its two buffers and taking one step back or
// forward. The record format and the step itself belong to the buffers and the undo steps;
// the controller checks a step before it touches the scene.
#include "interaction/GUIInterface.h"

#include "Error.h"
#include "Kernel.h"
#include "LogFile.h"
#include "Operation.h"
#include "brush/Operations/OperationFactory.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InternalOperation.h"
#include "objectmodel/OperationBuffer.h"

#include <QtCore/QCoreApplication>

namespace GUI {
namespace {

QString UndoText(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

// The first record of the step that could not be recreated, named by class or type code;
// empty when every record can be.
QString MissingRecordName(const QList<kalvex::OperationBuffer::RecordHeader> &aHeaders)
{
    for (const kalvex::OperationBuffer::RecordHeader &cHeader : aHeaders)
        if (!cHeader.m_bCreatable)
            return cHeader.m_iTypeCode == -1 ? UndoText("class %1").arg(cHeader.m_sClassName)
                                             : UndoText("type code %1").arg(cHeader.m_iTypeCode);
    return QString();
}

} // namespace

bool Interface::CheckBufferFile(const kalvex::OperationBuffer &cBuffer)
{
    if (cBuffer.HasFile())
        return true;
    if (!m_bMissingUndoFileShown)
    {
        m_bMissingUndoFileShown = true;
        kalvex::Kernel()->SetStatus(kalvex::Kernel::stError,
                                    UndoText("Undo is off: the file %1 could not be opened").arg(cBuffer.Path()));
    }
    return false;
}

bool Interface::StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute)
{
    if (kalvex::OperationBuffer *pUndo = UndoBuffer(); pUndo && RedoBuffer())
        return StoreOperation(pOperation, pUndo, bClearOther, bChained, bExecute);
    return InterfaceServices::StoreOperation(pOperation, bClearOther, bChained, bExecute);
}

bool Interface::DoOperation(kalvex::Operation *pOperation, bool bJoined)
{
    if (kalvex::OperationBuffer *pUndo = UndoBuffer(); pUndo && RedoBuffer())
        return StoreSdkOperation(pOperation, pUndo, true, bJoined, true);
    return InterfaceServices::DoOperation(pOperation, bJoined);
}

namespace {

/// One record of either operation kind, through the one record writer; nothing without both
/// buffers. The buffer's file is checked first (fCheck).
template <class TOperation, class TCheck>
bool StoreInBuffers(kalvex::detail::UndoBuffers cBuffers, TCheck fCheck, TOperation *pOperation,
                    kalvex::OperationBuffer *pBuffer, bool bClearOpposite, bool bGroup, bool bExecute)
{
    if (!pBuffer || !cBuffers.m_pUndo || !cBuffers.m_pRedo)
        return false;
    fCheck(*pBuffer);
    return kalvex::detail::StoreOperation(cBuffers, pOperation, *pBuffer, bClearOpposite, bGroup, bExecute);
}

} // namespace

bool Interface::StoreOperation(Operations::Operation *pOperation, kalvex::OperationBuffer *pBuffer, bool bClearOpposite,
                               bool bGroup, bool bExecute)
{
    return StoreInBuffers({UndoBuffer(), RedoBuffer()}, [this](kalvex::OperationBuffer &c) { CheckBufferFile(c); },
                          pOperation, pBuffer, bClearOpposite, bGroup, bExecute);
}

bool Interface::StoreSdkOperation(kalvex::Operation *pOperation, kalvex::OperationBuffer *pBuffer, bool bClearOpposite,
                                  bool bGroup, bool bExecute)
{
    return StoreInBuffers({UndoBuffer(), RedoBuffer()}, [this](kalvex::OperationBuffer &c) { CheckBufferFile(c); },
                          pOperation, pBuffer, bClearOpposite, bGroup, bExecute);
}

void Interface::UndoFrom(kalvex::OperationBuffer *pBuffer)
{
    kalvex::detail::UndoBuffers cBuffers{UndoBuffer(), RedoBuffer()};
    if (!pBuffer || !cBuffers.m_pUndo || !cBuffers.m_pRedo || (pBuffer != cBuffers.m_pUndo && pBuffer != cBuffers.m_pRedo))
        return;
    try
    {
        // Every record of the step must be recreatable before the first one runs: a step
        // stopped half-way would leave the scene between two states with records lost.
        const QString sMissing = MissingRecordName(pBuffer->TopStepHeaders());
        if (!sMissing.isEmpty())
        {
            const QString sText = pBuffer == cBuffers.m_pUndo ? UndoText("Cannot undo: no operation of %1 is available")
                                                              : UndoText("Cannot redo: no operation of %1 is available");
            kalvex::utils::LogFile::Log(sText.arg(sMissing) + QLatin1Char('\n'));
            kalvex::Kernel()->SetStatus(kalvex::Kernel::stError, sText.arg(sMissing));
            kalvex::Kernel()->m_eUndoRedo.Trigger();
            return;
        }
        kalvex::detail::ReplayOperations(cBuffers, *pBuffer);
    }
    catch (kalvex::Error *pError)
    {
        // A damaged record has emptied its buffer; the step ends here. Undo can no longer
        // lead back to the saved state.
        if (pBuffer == cBuffers.m_pUndo)
            SetSceneChanged(true);
        pError->Report();
        kalvex::Kernel()->m_eUndoRedo.Trigger();
    }
}

void Interface::Undo()
{
    kalvex::utils::LogFile::Log(QStringLiteral("Undo\n"));
    UndoFrom(UndoBuffer());
}

void Interface::Redo()
{
    kalvex::utils::LogFile::Log(QStringLiteral("Redo\n"));
    UndoFrom(RedoBuffer());
}

Operations::Operation *Interface::CreateOperation(int iTypeCode)
{
    return Operations::CreateOperation(iTypeCode);
}

} // namespace GUI
