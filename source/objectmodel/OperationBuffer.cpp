#include "objectmodel/OperationBuffer.h"

#include "LogFile.h"
#include "Operation.h"
#include "objectmodel/InternalOperation.h"

#include "foundation/Interactivity.h"
#include "objectmodel/StreamHooks.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QStorageInfo>

#include <algorithm>

#include <memory>

namespace kalvex {
namespace {

constexpr uint64_t s_iFirstRecord = 4;

/// Whether the registered class makes operations, whose records can be replayed. A brush
/// class (an operation whose descriptor names `Node` as its parent) is asked through an
/// instance.
bool MakesOperations(const ClassDesc *pClass)
{
    if (!pClass)
        return false;
    if (pClass->IsDerivedFrom(kalvex::Operation::StaticClass()))
        return true;
    const std::unique_ptr<Node> pProbe(pClass->CreateInstances(1));
    return dynamic_cast<kalvex::Operation *>(pProbe.get()) != nullptr;
}

// Joined byte, kind and length: the smallest record.
constexpr int32_t s_iSmallestRecord = 9;

QHash<QString, OperationBuffer::IdentityResolver> &Resolvers()
{
    static QHash<QString, OperationBuffer::IdentityResolver> s_mResolvers;
    return s_mResolvers;
}

OperationBuffer::OperationFactory &Factory()
{
    static OperationBuffer::OperationFactory s_fFactory;
    return s_fFactory;
}

void LogOpenError(const QFile &cFile)
{
    utils::LogFile::Log(QStringLiteral("Error %1 while opening the file %2\n").arg(int(cFile.error())).arg(cFile.fileName()));
}

} // namespace

OperationBuffer::OperationBuffer(const QString &sFileName) : m_sPath(sFileName)
{
    QFile cFile(sFileName);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    {
        LogOpenError(cFile);
        return;
    }
    cFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    cFile.close();
    Open(sFileName, true, 0, false);
    m_bSceneFile = true;
    m_bRemoveOnClose = true;
    if (m_pDevice)
        SetCurrentPosition(s_iFirstRecord);
}

OperationBuffer::~OperationBuffer() = default;

void OperationBuffer::Clear()
{
    if (m_pDevice)
        SetCurrentPosition(s_iFirstRecord);
    m_bStepDropped = false;
    m_eClear.Trigger();
}

bool OperationBuffer::StoreRecord(bool bJoined, const std::function<void()> &fWriteHead, Node &cOperation)
{
    if (!m_pDevice)
        return false;
    if (bJoined && m_bStepDropped)
        return false;
    m_bStoring = true;
    ResetNodeTables();
    const uint64_t iStart = CurrentPosition();
    if (!bJoined)
    {
        m_iStepStart = iStart;
        m_bStepDropped = false;
    }
    m_bShortWrite = false;
    // The stream's own disk-full message is shown once per stream; the buffer tells the
    // user itself, once per failure streak, so the stream's message is kept quiet here.
    m_bError = true;
    try
    {
        fWriteHead();
        cOperation.Serialize(*this);
    }
    catch (Error *)
    {
        m_bError = false;
        DropRecord(iStart);
        throw;
    }
    const int32_t iLength = int32_t(CurrentPosition() - iStart + 4);
    *this << iLength;
    // The record counts as stored only once the device took all of it: a buffered write
    // that fails shows only when it is flushed.
    if (!m_bShortWrite && !m_pDevice->flush())
        m_bShortWrite = true;
    m_bError = false;
    if (m_bShortWrite)
    {
        // A torn record must never be popped, and a step missing a record must not be
        // undone in part: the top goes back to where the step started.
        DropRecord(m_iStepStart);
        m_bStepDropped = true;
        ReportStoreFailure();
        return false;
    }
    m_bStoreFailing = false;
    return true;
}

void OperationBuffer::ReportStoreFailure()
{
    if (m_bStoreFailing)
        return;
    m_bStoreFailing = true;
    const QString sFolder = QFileInfo(m_sFileName).absolutePath();
    const qint64 iFree = std::max<qint64>(QStorageInfo(sFolder).bytesAvailable(), 0);
    const QString sText = tr("This change cannot be undone: the undo folder %1 is full (%2 free).")
                              .arg(QDir::toNativeSeparators(sFolder), QLocale().formattedDataSize(iFree));
    detail::ShowMessageBox(detail::MessageBoxType::Warning, detail::HookedApplicationTitle(), sText);
}

void OperationBuffer::DropRecord(uint64_t iStart)
{
    // Bytes still buffered from the failed write would go out with the next flush, wherever
    // the file then stands: the device is closed (its last attempt can only land beyond the
    // record's start) and opened again, and the file is cut at the record's start, which also
    // gives the space back.
    ReleaseDevice();
    QFile cFile(m_sFileName);
    if (cFile.open(QIODevice::ReadWrite))
    {
        cFile.resize(qint64(iStart));
        cFile.close();
    }
    auto *pFile = new QFile(m_sFileName);
    if (!pFile->open(QIODevice::ReadWrite))
    {
        LogOpenError(*pFile);
        delete pFile;
        return;
    }
    m_pDevice = pFile;
    m_pDevice->seek(qint64(iStart));
}

bool OperationBuffer::Store(Operations::Operation *pOperation, bool bJoined)
{
    if (!pOperation)
        return false;
    return StoreRecord(bJoined, [&] { *this << bJoined << int32_t(pOperation->TypeCode()); }, *pOperation);
}

bool OperationBuffer::Store(kalvex::Operation *pOperation, bool bJoined)
{
    if (!pOperation)
        return false;
    return StoreRecord(bJoined, [&] { *this << bJoined << int32_t(-1) << pOperation->RuntimeClass()->Name(); }, *pOperation);
}

Node *OperationBuffer::Pop(bool &outJoined)
{
    outJoined = false;
    if (!m_pDevice)
        return nullptr;
    const uint64_t iTop = CurrentPosition();
    if (iTop <= s_iFirstRecord)
        return nullptr;
    m_bStoring = false;
    // Reads are checked against the file's size, which stores have changed.
    m_iFileSize = m_pDevice->size();
    ResetNodeTables();
    const uint64_t iStart = RecordStart(iTop);
    if (iStart == 0)
        return nullptr;
    SetCurrentPosition(iStart);
    int32_t iKind = 0;
    *this >> outJoined >> iKind;

    Node *pResult = nullptr;
    try
    {
        if (iKind >= 0)
        {
            if (Factory())
                if (Operations::Operation *pOperation = Factory()(iKind))
                {
                    pResult = pOperation;
                    pOperation->Serialize(*this);
                }
        }
        else if (iKind == -1)
        {
            QString sClassName;
            *this >> sClassName;
            const ClassDesc *pClass = ClassDesc::ByName(sClassName);
            if (MakesOperations(pClass))
                if (Node *pNode = pClass->CreateInstances(1))
                {
                    pResult = pNode;
                    pNode->Serialize(*this);
                }
        }
    }
    catch (Error *)
    {
        delete pResult;
        SetCurrentPosition(iStart);
        throw;
    }
    SetCurrentPosition(iStart);
    return pResult;
}

uint64_t OperationBuffer::RecordStart(uint64_t iTop)
{
    SetCurrentPosition(iTop - 4);
    int32_t iLength = 0;
    *this >> iLength;
    if (iLength < s_iSmallestRecord || uint64_t(iLength) > iTop - s_iFirstRecord)
    {
        Clear();
        ReportCorruption();
        return 0;
    }
    return iTop - uint64_t(iLength);
}

QList<OperationBuffer::RecordHeader> OperationBuffer::TopStepHeaders()
{
    QList<RecordHeader> aHeaders;
    if (!m_pDevice)
        return aHeaders;
    const uint64_t iTop = CurrentPosition();
    m_bStoring = false;
    m_iFileSize = m_pDevice->size();
    uint64_t iPosition = iTop;
    try
    {
        while (iPosition > s_iFirstRecord)
        {
            const uint64_t iStart = RecordStart(iPosition);
            if (iStart == 0)
                return aHeaders;
            SetCurrentPosition(iStart);
            RecordHeader cHeader;
            *this >> cHeader.m_bJoined >> cHeader.m_iTypeCode;
            if (cHeader.m_iTypeCode >= 0)
            {
                if (Factory())
                {
                    std::unique_ptr<Operations::Operation> pProbe(Factory()(cHeader.m_iTypeCode));
                    cHeader.m_bCreatable = pProbe != nullptr;
                }
            }
            else if (cHeader.m_iTypeCode == -1)
            {
                *this >> cHeader.m_sClassName;
                const ClassDesc *pClass = ClassDesc::ByName(cHeader.m_sClassName);
                cHeader.m_bCreatable = MakesOperations(pClass);
            }
            aHeaders.append(cHeader);
            if (!cHeader.m_bJoined)
                break;
            iPosition = iStart;
        }
    }
    catch (Error *)
    {
        // A damaged length has cleared the buffer already; otherwise the top stays.
        if (m_pDevice && CurrentPosition() > s_iFirstRecord)
            SetCurrentPosition(iTop);
        throw;
    }
    SetCurrentPosition(iTop);
    return aHeaders;
}

void OperationBuffer::Truncate()
{
    if (!m_pDevice)
        return;
    const uint64_t iPosition = CurrentPosition();
    ReleaseDevice();
    QFile cFile(m_sFileName);
    if (!cFile.open(QIODevice::ReadWrite))
    {
        LogOpenError(cFile);
        return;
    }
    cFile.resize(qint64(iPosition));
}

bool OperationBuffer::Restart(const QString &sFileName)
{
    Truncate();
    if (!sFileName.isEmpty())
        m_sFileName = sFileName;
    m_bStoring = true;
    OpenDevice(false);
    if (!m_pDevice)
        return false;
    SetCurrentPosition(uint64_t(m_pDevice->size()));
    return true;
}

uint64_t OperationBuffer::Write(const void *pData, uint64_t iSize)
{
    const uint64_t iWritten = XStream::Write(pData, iSize);
    if (iWritten != iSize)
        m_bShortWrite = true;
    return iWritten;
}

void OperationBuffer::WritePointer(Node *pNode)
{
    if (!pNode)
    {
        *this << QStringLiteral("NULL");
        return;
    }
    const QString sClassName = pNode->RuntimeClass()->Name();
    const auto cResolver = Resolvers().constFind(sClassName);
    if (cResolver != Resolvers().constEnd())
    {
        *this << sClassName << cResolver->m_fIdentity(pNode);
        return;
    }
    const QString sName = pNode->Name();
    if (sName.isEmpty())
        throw new Error(tr("Cannot serialize pointers of type %1 into operation buffer.").arg(sClassName), Error::ecGeneral,
                        "kalvex::OperationBuffer::WritePointer", __FILE__, __LINE__);
    *this << sClassName << sName;
}

Node *OperationBuffer::ReadPointer()
{
    QString sClassName;
    *this >> sClassName;
    if (sClassName == QLatin1String("NULL"))
        return nullptr;
    const auto cResolver = Resolvers().constFind(sClassName);
    if (cResolver != Resolvers().constEnd())
        return cResolver->m_fNode(ReadInt());
    QString sName;
    *this >> sName;
    const ClassDesc *pClass = ClassDesc::ByName(sClassName);
    if (!pClass)
        return nullptr;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (pNode->RuntimeClass() == pClass && pNode->Name() == sName)
            return pNode;
    return nullptr;
}

void OperationBuffer::SetIdentityResolver(const QString &sClassName, IdentityResolver cResolver)
{
    if (cResolver.m_fIdentity && cResolver.m_fNode)
        Resolvers().insert(sClassName, std::move(cResolver));
    else
        Resolvers().remove(sClassName);
}

void OperationBuffer::SetOperationFactory(OperationFactory fFactory)
{
    Factory() = std::move(fFactory);
}

} // namespace kalvex
