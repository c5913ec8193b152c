#include "objectmodel/XStream.h"

#include "TreeNode.h"

#include "Error.h"
#include "LogFile.h"
#include "foundation/Interactivity.h"
#include "foundation/RegularFile.h"
#include "objectmodel/LoadedLinkRules.h"
#include "objectmodel/SceneFileCauses.h"
#include "objectmodel/StreamHooks.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <algorithm>
#include <limits>
#include <utility>

namespace kalvex {
namespace {

// Byte offsets of the container's header fields.
constexpr int64_t s_iTablePositionOffset = 4;
constexpr int64_t s_iThumbnailOffset = 12;
constexpr int64_t s_iHeaderEnd = 268;
// Smallest stored forms: a class-table entry (empty name, version) and a contents entry
// (empty name, position, length).
constexpr uint64_t s_iMinClassEntry = 4 + 4;
constexpr uint64_t s_iMinContentsEntry = 4 + 8 + 8;
// Nodes of files older than 503 may store the nodes they refer to inline, inside their own
// data; a damaged file could nest them until the stack runs out.
constexpr int s_iMaxInlineDepth = 4096;

QString ContentsLine(qsizetype iIndex, const XStream::ContentsEntry &cEntry)
{
    return QStringLiteral("%1: %2(%3) %4\n")
        .arg(iIndex, 4, 10, QLatin1Char('0'))
        .arg(uint32_t(cEntry.m_iPosition), 8, 16, QLatin1Char('0'))
        .arg(uint32_t(cEntry.m_iLength), 8, 16, QLatin1Char('0'))
        .arg(cEntry.m_sClassName);
}

// How one node's write or read ended.
enum class EntryResult
{
    Done,
    Failed,
    OutOfMemory
};

// Lets a node write or read its data. A failure is logged with what was raised, marks the
// stream failed and is dropped, so that one broken node does not stop the others; the
// caller decides what running out of memory means for the whole transfer.
EntryResult SerializeEntry(Node &cNode, XStream &cStream)
{
    const auto Failed = [&](const QString &sWhat, EntryResult eResult) {
        utils::LogFile::Log(QStringLiteral("%1 of a %2 node in %3 failed: %4\n")
                                .arg(cStream.IsStoring() ? QStringLiteral("Writing") : QStringLiteral("Reading"),
                                     cNode.RuntimeClass()->Name(), cStream.FileName(), sWhat));
        cStream.SetError(true);
        return eResult;
    };
    try
    {
        cNode.Serialize(cStream);
        return EntryResult::Done;
    }
    catch (Error *pError)
    {
        const bool bOutOfMemory = pError->Code() == Error::ecOutOfMemory;
        const QString sMessage = pError->Message();
        pError->Discard();
        return Failed(sMessage, bOutOfMemory ? EntryResult::OutOfMemory : EntryResult::Failed);
    }
    catch (const std::bad_alloc &)
    {
        return Failed(Error::s_cBadAlloc.Message(), EntryResult::OutOfMemory);
    }
    catch (const std::exception &cException)
    {
        return Failed(QString::fromLocal8Bit(cException.what()), EntryResult::Failed);
    }
    catch (...)
    {
        return Failed(QStringLiteral("an exception of unknown type"), EntryResult::Failed);
    }
}

} // namespace

XStream::XStream() = default;

XStream::~XStream()
{
    try
    {
        Close();
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    ReleaseDevice();
}

QString XStream::FileName() const
{
    return m_sFileName;
}

bool XStream::IsValid()
{
    return m_pDevice && (m_iSizeHint != 0 || m_bStoring) && m_iVersion <= s_iCurrentVersion && !m_bError;
}

bool XStream::IsOlderThan(int iVersion) const
{
    return m_iVersion < iVersion;
}

bool XStream::IsNewerThan(int iVersion) const
{
    return m_iVersion > iVersion;
}

int XStream::ClassVersion(const ClassDesc *pClass) const
{
    return m_mClassVersions.value(pClass, -1);
}

bool XStream::IsStoring() const
{
    return m_bStoring;
}

void XStream::SetError(bool bError)
{
    m_bError = bError;
}

int XStream::Version() const
{
    return m_iVersion;
}

uint64_t XStream::CurrentPosition() const
{
    return m_pDevice ? uint64_t(m_pDevice->pos()) : 0;
}

void XStream::SetCurrentPosition(uint64_t iPosition)
{
    if (!m_pDevice)
        return;
    // Seeking writes out what is buffered; a failure there is a failed write like any other.
    FlushChecked();
    m_pDevice->seek(qint64(std::min<uint64_t>(iPosition, uint64_t(std::numeric_limits<qint64>::max()))));
}

uint64_t XStream::RemainingBytes() const
{
    if (!m_pDevice)
        return 0;
    const int64_t iSize = m_bStoring ? m_pDevice->size() : m_iFileSize;
    const int64_t iPosition = m_pDevice->pos();
    return iPosition < iSize ? uint64_t(iSize - iPosition) : 0;
}

void XStream::ReportCorruption()
{
    const QString sPosition = QString::number(CurrentPosition());
    utils::LogFile::Log(QStringLiteral("Corrupt content found in file: %1 at %2\n").arg(m_sFileName, sPosition));
    throw new Error(tr("Corrupt stream file %1 at %2").arg(m_sFileName, sPosition), Error::ecGeneral,
                    "XStream::ReportCorruption", __FILE__, __LINE__);
}

void XStream::ReportDamage(const QString &sWhat)
{
    m_sLastDamage = sWhat;
    const QString sPosition = QString::number(CurrentPosition());
    utils::LogFile::Log(QStringLiteral("Corrupt content found in file: %1 at %2: %3\n").arg(m_sFileName, sPosition, sWhat));
    throw new Error(tr("Corrupt stream file %1 at %2").arg(m_sFileName, sPosition) + QLatin1Char('\n') + detail::DamagedText(sWhat),
                    Error::ecGeneral, "XStream::ReportDamage", __FILE__, __LINE__);
}

void XStream::RefuseFile(const QString &sCause)
{
    utils::LogFile::Log(QStringLiteral("%1 is refused: %2\n").arg(m_sFileName, sCause));
    throw new Error(tr("The file %1 cannot be read.").arg(m_sFileName) + QLatin1Char('\n') + sCause, Error::ecGeneral, "XStream::Open",
                    __FILE__, __LINE__);
}

void XStream::Open(const QString &sFileName, bool bStoring, int iSizeHint, bool bShowProgress)
{
    if (m_pDevice)
        Close();
    m_sFileName = sFileName;
    m_bStoring = bStoring;
    m_iSizeHint = iSizeHint;
    m_bProgress = bShowProgress;
    m_bSceneFile = true;
    m_bError = false;
    m_aMissingImages.clear();
    // The preview's place belongs to one file: a file written without one records none.
    if (bStoring)
        m_iThumbnailPosition = 0;
    ResetNodeTables();
    // A new file starts a new contents table: the nodes of an earlier file may be gone, and
    // their entries must neither be written again nor answer the references of this file.
    // Only Reopen keeps the table.
    m_aContents.clear();
    OpenDevice(true);
    TransferHeader();
}

void XStream::Reopen(bool bStoring)
{
    ReleaseDevice();
    m_bStoring = bStoring;
    m_bError = false;
    m_bSceneFile = true;
    ResetNodeTables();
    OpenDevice(false);
    TransferHeader();
}

void XStream::OpenDevice(bool bTruncate)
{
    m_iFileSize = 0;
    if (m_sFileName.isEmpty())
        return;
    m_sFileName = detail::AnnounceFileEvent(m_bStoring ? detail::StreamFileEvent::WriteOpen : detail::StreamFileEvent::ReadOpen,
                                            m_sFileName);
    if (m_bStoring && m_bSafeSave)
    {
        auto *pFile = new QSaveFile(m_sFileName);
        if (!pFile->open(QIODevice::WriteOnly))
        {
            delete pFile;
            return;
        }
        m_pDevice = pFile;
        return;
    }
    auto *pFile = new QFile(m_sFileName);
    QIODevice::OpenMode eMode = QIODevice::ReadOnly;
    if (m_bStoring)
        eMode = bTruncate ? QIODevice::ReadWrite | QIODevice::Truncate : QIODevice::ReadWrite;
    // A FIFO or device in the file's place is not read: opening one waits for a writer, and
    // reading it never ends.
    if (!(m_bStoring ? pFile->open(eMode) : detail::OpenRegularFile(*pFile, eMode)))
    {
        delete pFile;
        return;
    }
    m_pDevice = pFile;
    if (!m_bStoring)
        m_iFileSize = pFile->size();
}

void XStream::TransferHeader()
{
    if (!m_bStoring)
    {
        m_mClassVersions.clear();
        m_aUnknownClasses.clear();
    }
    if (!m_pDevice)
        return;
    if (m_bStoring)
    {
        m_iVersion = s_iCurrentVersion;
        WriteInt(m_iVersion);
    }
    else
    {
        m_iSizeHint = m_iFileSize > 0 ? std::max<int64_t>(1, m_iFileSize >> 10) : 0;
        // A file shorter than its version word has no version: it reads as version 0.
        int32_t iWord = 0;
        m_iVersion = Read(&iWord, sizeof(iWord)) == sizeof(iWord) ? iWord : 0;
        if (m_iVersion != s_iCurrentVersion)
            utils::LogFile::Log(QStringLiteral("%1: Current stream version is %2, file is %3\n")
                                    .arg(m_sFileName, QString::number(s_iCurrentVersion), QString::number(m_iVersion)));
        // A word above the current version is a newer release's only as far as releases could
        // come; beyond that it is no version, and the file no file of this program.
        if (m_iVersion > s_iCurrentVersion)
            RefuseFile(detail::ClassifyVersionWord(m_iVersion) == detail::VersionWord::Newer ? detail::NewerVersionText(m_iVersion)
                                                                                               : detail::NotASceneFileText());
    }

    if (m_iVersion > 502)
    {
        if (m_iVersion > 504)
        {
            if (!m_bStoring)
            {
                SetCurrentPosition(s_iThumbnailOffset);
                m_iThumbnailPosition = ReadInt64();
                m_iHeaderWord = ReadInt();
                if (m_bCheckStructure)
                    CheckThumbnail();
            }
            // The unused header area is never written: a new file holds zeros there.
            SetCurrentPosition(s_iHeaderEnd);
        }
        else
            SetCurrentPosition(s_iThumbnailOffset);
    }

    if (m_iVersion > 501)
    {
        if (m_bStoring)
        {
            int iCount = 0;
            for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
                ++iCount;
            WriteInt(iCount);
            for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
            {
                *this << pClass->Name();
                WriteInt(pClass->FileVersion());
                m_mClassVersions.insert(pClass, pClass->FileVersion());
            }
        }
        else
        {
            const int iCount = ReadInt();
            if (iCount < 0 || uint64_t(iCount) * s_iMinClassEntry > RemainingBytes())
            {
                ReportDamage(tr("its class table counts %1 classes, more than the file can hold").arg(iCount));
                return;
            }
            QString sName;
            for (int i = 0; i < iCount; ++i)
            {
                const uint64_t iEntry = CurrentPosition();
                *this >> sName;
                const int iFileVersion = ReadInt();
                const ClassDesc *pClass = ClassDesc::ByName(sName);
                if (m_bCheckStructure)
                    CheckClassTableEntry(pClass, sName, iFileVersion, i, iEntry);
                // Classes the program does not register are skipped.
                if (pClass)
                    m_mClassVersions.insert(pClass, iFileVersion);
            }
        }
    }
    if (!m_bStoring)
        m_iDataStart = CurrentPosition();
}

void XStream::CheckClassTableEntry(const ClassDesc *pClass, const QString &sName, int iFileVersion, int iIndex,
                                   uint64_t iEntryPosition)
{
    // A name listed twice would give one class two versions, the later one silently winning.
    // Class names are words: one holding a control character, or a version no release could
    // have written, was read from bytes that are not the table's (a damaged length or count).
    const bool bListed = pClass ? m_mClassVersions.contains(pClass) : m_aUnknownClasses.contains(sName);
    const bool bWord = std::none_of(sName.cbegin(), sName.cend(), [](QChar c) { return c.unicode() < 0x20; });
    if (sName.isEmpty() || bListed || !bWord || iFileVersion < 0 || iFileVersion > detail::s_iLargestPlausibleVersion)
    {
        ReportDamage(tr("entry %1 of its class table (at byte %2) cannot be read").arg(iIndex + 1).arg(iEntryPosition));
        return;
    }
    if (!pClass)
    {
        m_aUnknownClasses.insert(sName);
        return;
    }
    // Data of a class version this program never wrote cannot be read right.
    if (iFileVersion > pClass->FileVersion())
    {
        utils::LogFile::Log(QStringLiteral("%1: class %2 has version %3, this program writes %4\n")
                                .arg(m_sFileName, sName, QString::number(iFileVersion), QString::number(pClass->FileVersion())));
        RefuseFile(detail::NewerClassText(sName, iFileVersion, pClass->FileVersion()));
    }
}

void XStream::CheckThumbnail()
{
    // No preview is recorded as 0; one that is lies in the data area as a length and its bytes.
    if (m_iThumbnailPosition == 0)
        return;
    const uint64_t iResume = CurrentPosition();
    bool bSound = m_iThumbnailPosition >= s_iHeaderEnd && m_iThumbnailPosition <= m_iFileSize - 4;
    if (bSound)
    {
        SetCurrentPosition(uint64_t(m_iThumbnailPosition));
        const int32_t iLength = ReadInt();
        bSound = iLength >= 0 && uint64_t(iLength) <= RemainingBytes();
    }
    if (!bSound)
    {
        SetCurrentPosition(s_iThumbnailOffset);
        ReportCorruption();
    }
    SetCurrentPosition(iResume);
}

bool XStream::ListsClass(const QString &sName) const
{
    const ClassDesc *pClass = ClassDesc::ByName(sName);
    return pClass ? m_mClassVersions.contains(pClass) : m_aUnknownClasses.contains(sName);
}

QStringList XStream::SkippedClasses() const
{
    QStringList aNames;
    for (const ContentsEntry &cEntry : m_aContents)
        if (!cEntry.m_pNode)
            aNames.push_back(cEntry.m_sClassName);
    return aNames;
}

bool XStream::Close()
{
    if (!m_pDevice)
        return true;
    bool bResult = true;
    if (m_bStoring && m_iVersion > 502)
    {
        // Entries appended while earlier nodes write themselves are written too.
        for (qsizetype i = 0; i < m_aContents.size(); ++i)
        {
            const int64_t iStart = int64_t(CurrentPosition());
            m_aContents[i].m_iPosition = iStart;
            // Running out of memory fails this save like any other failed node.
            bResult = SerializeEntry(*m_aContents[i].m_pNode, *this) == EntryResult::Done && bResult;
            m_aContents[i].m_iLength = int64_t(CurrentPosition()) - iStart;
        }
        const int64_t iTablePosition = int64_t(CurrentPosition());
        WriteInt(int(m_aContents.size()));
        if (!m_aContents.isEmpty())
            utils::LogFile::Log(QStringLiteral("File contents:\n"));
        for (qsizetype i = 0; i < m_aContents.size(); ++i)
        {
            const ContentsEntry &cEntry = m_aContents[i];
            *this << cEntry.m_sClassName;
            WriteInt64(cEntry.m_iPosition);
            WriteInt64(cEntry.m_iLength);
            utils::LogFile::Log(ContentsLine(i, cEntry));
        }
        SetCurrentPosition(s_iTablePositionOffset);
        WriteInt64(iTablePosition);
    }
    if (m_bStoring && m_iVersion > 504)
    {
        SetCurrentPosition(s_iThumbnailOffset);
        WriteInt64(m_iThumbnailPosition);
        WriteInt(m_iHeaderWord);
    }
    if (m_bStoring)
        FlushChecked();

    if (auto *pSaveFile = qobject_cast<QSaveFile *>(m_pDevice))
    {
        // The previous file is replaced only by a complete file; otherwise the temporary is
        // dropped and the owner learns of the failed save through the error flag.
        if (!bResult || m_bError || !pSaveFile->commit())
            m_bError = true;
    }
    else
        m_pDevice->close();

    Error *pListenerError = nullptr;
    try
    {
        detail::AnnounceFileEvent(m_bStoring ? detail::StreamFileEvent::WriteClosed : detail::StreamFileEvent::ReadClosed,
                                  m_sFileName);
    }
    catch (Error *pError)
    {
        pListenerError = pError;
    }
    if (m_bRemoveOnClose)
        QFile::remove(m_sFileName);
    ReleaseDevice();
    if (pListenerError)
        throw pListenerError;
    return bResult;
}

void XStream::ReleaseDevice()
{
    // Deleting an uncommitted save file removes its temporary and leaves the target alone.
    delete m_pDevice;
    m_pDevice = nullptr;
    m_iFileSize = 0;
}

bool XStream::Eof()
{
    return !m_pDevice || m_pDevice->atEnd();
}

QVector<XStream::ContentsEntry> XStream::ReadContentsTable()
{
    SetCurrentPosition(s_iTablePositionOffset);
    const int64_t iTablePosition = ReadInt64();
    // The table follows the version and its own position, and its count must fit in the file.
    if (iTablePosition < s_iThumbnailOffset || iTablePosition > m_iFileSize - 4)
    {
        ReportDamage(tr("its table of contents is recorded at byte %1, outside the file").arg(iTablePosition));
        return {};
    }
    SetCurrentPosition(uint64_t(iTablePosition));
    const int iCount = ReadInt();
    if (iCount < 0 || uint64_t(iCount) * s_iMinContentsEntry > RemainingBytes())
    {
        ReportDamage(tr("its table of contents counts %1 entries, more than the file can hold").arg(iCount));
        return {};
    }
    QVector<ContentsEntry> aEntries(iCount);
    if (iCount)
        utils::LogFile::Log(QStringLiteral("File contents:\n"));
    // Where the checks are on, node data lies before the table and the table ends the file.
    const int64_t iDataEnd = m_bCheckStructure ? iTablePosition : m_iFileSize;
    for (int i = 0; i < iCount; ++i)
    {
        ContentsEntry &cEntry = aEntries[i];
        *this >> cEntry.m_sClassName;
        bool bComplete = Read(&cEntry.m_iPosition, sizeof(int64_t)) == sizeof(int64_t);
        bComplete = Read(&cEntry.m_iLength, sizeof(int64_t)) == sizeof(int64_t) && bComplete;
        if (!bComplete)
            ReportDamage(tr("its table of contents is cut short"));
        if (cEntry.m_iPosition < 0 || cEntry.m_iPosition > iDataEnd || cEntry.m_iLength < 0 ||
            cEntry.m_iLength > iDataEnd - cEntry.m_iPosition)
            ReportDamage(tr("the data of its %1 node (contents entry %2, %3 bytes from byte %4) runs past the end of the data")
                             .arg(cEntry.m_sClassName)
                             .arg(i)
                             .arg(cEntry.m_iLength)
                             .arg(cEntry.m_iPosition));
        if (m_bCheckStructure && !ListsClass(cEntry.m_sClassName))
            ReportDamage(tr("contents entry %1 names the class %2, which its class table does not list").arg(i).arg(cEntry.m_sClassName));
        utils::LogFile::Log(ContentsLine(i, cEntry));
    }
    if (m_bCheckStructure && int64_t(CurrentPosition()) != m_iFileSize)
        ReportDamage(tr("its table of contents does not end the file"));
    if (m_bCheckStructure)
        CheckEntriesApart(aEntries);
    return aEntries;
}

void XStream::CheckEntriesApart(const QVector<ContentsEntry> &aEntries)
{
    // Each node's data is its own: two entries whose ranges share a byte would read one node
    // from the other's data. Empty ranges share no byte.
    QVector<qsizetype> aOrder(aEntries.size());
    for (qsizetype i = 0; i < aOrder.size(); ++i)
        aOrder[i] = i;
    std::stable_sort(aOrder.begin(), aOrder.end(),
                     [&](qsizetype a, qsizetype b) { return aEntries[a].m_iPosition < aEntries[b].m_iPosition; });
    qsizetype iReaching = -1; // the entry whose data reaches furthest so far
    for (const qsizetype i : std::as_const(aOrder))
    {
        const ContentsEntry &cEntry = aEntries[i];
        if (cEntry.m_iLength == 0)
            continue;
        if (iReaching >= 0)
        {
            const ContentsEntry &cBefore = aEntries[iReaching];
            if (cEntry.m_iPosition < cBefore.m_iPosition + cBefore.m_iLength)
                ReportDamage(tr("the data of its %1 node (contents entry %2) overlaps that of its %3 node (contents entry %4)")
                                 .arg(cEntry.m_sClassName)
                                 .arg(i)
                                 .arg(cBefore.m_sClassName)
                                 .arg(iReaching));
            if (cEntry.m_iPosition + cEntry.m_iLength <= cBefore.m_iPosition + cBefore.m_iLength)
                continue;
        }
        iReaching = i;
    }
}

void XStream::RequireContentsTableFrom(uint64_t iBodyEnd)
{
    if (m_bStoring || m_iVersion <= 502 || !m_pDevice)
        return;
    const uint64_t iResume = CurrentPosition();
    const bool bCheckStructure = std::exchange(m_bCheckStructure, true);
    struct Restore
    {
        XStream &m_cStream;
        bool m_bCheckStructure;
        uint64_t m_iResume;
        ~Restore()
        {
            m_cStream.m_bCheckStructure = m_bCheckStructure;
            m_cStream.SetCurrentPosition(m_iResume);
        }
    } cRestore{*this, bCheckStructure, iResume};
    SetCurrentPosition(s_iTablePositionOffset);
    if (ReadInt64() < int64_t(iBodyEnd))
    {
        SetCurrentPosition(s_iTablePositionOffset);
        ReportCorruption();
    }
    ReadContentsTable();
}

bool XStream::ReadContents()
{
    if (!m_aContents.isEmpty() || m_bStoring || m_iVersion <= 502 || !m_pDevice)
        return true;
    const uint64_t iResume = CurrentPosition();
    QVector<ContentsEntry> aEntries = ReadContentsTable();
    // The nodes are written after everything else the file holds, so none starts before the
    // place reached so far: one that does shows a class table or data that was read with a
    // damaged count or length, and what follows it would be read from the wrong bytes.
    for (const ContentsEntry &cEntry : std::as_const(aEntries))
        if (uint64_t(cEntry.m_iPosition) < iResume)
        {
            SetCurrentPosition(iResume);
            ReportDamage(tr("the data of its %1 node lies inside the tables before the data").arg(cEntry.m_sClassName));
            return false;
        }

    // Every node exists before any of them reads its data, so a reference to a node stored
    // later in the file already finds the final object. An entry of a class the program does
    // not know is skipped: the load goes on, but it is not a clean one. The stream is marked
    // failed only once every other node has read its data, since some nodes stop reading at
    // a failed stream.
    bool bResult = true;
    bool bSkipped = false;
    m_aContents = std::move(aEntries);
    try
    {
        for (ContentsEntry &cEntry : m_aContents)
        {
            const ClassDesc *pClass = ClassDesc::ByName(cEntry.m_sClassName);
            if (!pClass)
            {
                utils::LogFile::Log(
                    QStringLiteral("Class %1 not found during the load of the kvx file %2\n").arg(cEntry.m_sClassName, m_sFileName));
                bSkipped = true;
                bResult = false;
                continue;
            }
            cEntry.m_pNode = pClass->CreateInstances(1);
        }
    }
    catch (...)
    {
        // Refused memory while the nodes are made: none of them is kept.
        DiscardLoadedNodes();
        m_bError = true;
        throw;
    }

    for (qsizetype i = 0; i < m_aContents.size(); ++i)
        if (Node *pNode = m_aContents[i].m_pNode)
        {
            SetCurrentPosition(uint64_t(m_aContents[i].m_iPosition));
            m_sLastDamage.clear();
            const EntryResult eResult = SerializeEntry(*pNode, *this);
            if (eResult == EntryResult::OutOfMemory)
            {
                DiscardLoadedNodes();
                Error::ThrowBadAlloc();
            }
            const uint64_t iEnd = uint64_t(m_aContents[i].m_iPosition + m_aContents[i].m_iLength);
            // Where the checks are on, a node must read its data to exactly the recorded end:
            // reading less or more, or failing, means the data or its length is damaged.
            if (m_bCheckStructure && (eResult != EntryResult::Done || CurrentPosition() != iEnd))
            {
                const ContentsEntry cEntry = m_aContents[i];
                // The node named, and what was wrong inside its data where the reading said it.
                QString sWhat = eResult != EntryResult::Done
                                    ? tr("its %1 node (contents entry %2, at byte %3) cannot be read")
                                    : tr("its %1 node (contents entry %2, at byte %3) does not read its data to its recorded length");
                sWhat = sWhat.arg(cEntry.m_sClassName).arg(i).arg(cEntry.m_iPosition);
                if (!m_sLastDamage.isEmpty())
                    sWhat += QStringLiteral(": ") + m_sLastDamage;
                DiscardLoadedNodes();
                m_bError = true;
                SetCurrentPosition(uint64_t(cEntry.m_iPosition));
                ReportDamage(sWhat);
            }
            // A node that read beyond its own data took another node's bytes for its own.
            const bool bWithin = CurrentPosition() <= iEnd;
            if (eResult == EntryResult::Done && !bWithin)
            {
                utils::LogFile::Log(QStringLiteral("Reading of a %1 node in %2 went past its data\n")
                                        .arg(m_aContents[i].m_sClassName, m_sFileName));
                m_bError = true;
            }
            bResult = eResult == EntryResult::Done && bWithin && bResult;
        }
    SetCurrentPosition(iResume);
    if (bSkipped)
        m_bError = true;

    // Links read from the file are checked before anything follows them: damaged links could
    // give an object two owners or make a list or a tree loop. Such a file is corrupt, and
    // none of its nodes is kept; the position reported is that of the entry at fault.
    QVector<Node *> aLoaded;
    for (const ContentsEntry &cEntry : std::as_const(m_aContents))
        if (cEntry.m_pNode)
            aLoaded.push_back(cEntry.m_pNode);
    const qsizetype iFault = detail::FindLoadedLinkFault(aLoaded);
    if (iFault >= 0)
    {
        const Node *pFaulty = aLoaded[iFault];
        int64_t iFaultPosition = int64_t(iResume);
        for (const ContentsEntry &cEntry : std::as_const(m_aContents))
            if (cEntry.m_pNode == pFaulty)
                iFaultPosition = cEntry.m_iPosition;
        DiscardLoadedNodes();
        m_bError = true;
        SetCurrentPosition(uint64_t(iFaultPosition));
        ReportCorruption();
    }
    return bResult;
}

void XStream::DiscardLoadedNodes()
{
    QVector<Node *> aLoaded;
    for (const ContentsEntry &cEntry : std::as_const(m_aContents))
        if (cEntry.m_pNode)
            aLoaded.push_back(cEntry.m_pNode);
    m_aContents.clear();
    // With every link that a file can set cut, each node deletes only itself.
    detail::CutLoadedLinks(aLoaded);
    for (Node *pNode : std::as_const(aLoaded))
        delete pNode;
}

uint64_t XStream::Read(void *pData, uint64_t iSize)
{
    if (!m_pDevice || iSize == 0)
        return 0;
    if (iSize < s_iProgressChunk || !m_bProgress)
    {
        const qint64 iRead =
            m_pDevice->read(static_cast<char *>(pData), qint64(std::min<uint64_t>(iSize, std::numeric_limits<qint64>::max())));
        return iRead > 0 ? uint64_t(iRead) : 0;
    }
    return TransferWithProgress(static_cast<char *>(pData), nullptr, iSize);
}

uint64_t XStream::Write(const void *pData, uint64_t iSize)
{
    if (!m_pDevice || iSize == 0)
        return 0;
    if (iSize < s_iProgressChunk || !m_bProgress)
        return WriteChecked(*m_pDevice, pData, iSize);
    return TransferWithProgress(nullptr, static_cast<const char *>(pData), iSize);
}

uint64_t XStream::TransferWithProgress(char *pRead, const char *pWrite, uint64_t iSize)
{
    detail::ProgressStart(pRead ? tr("reading...") : tr("writing..."), m_iSizeHint, m_iSizeHint / 100);
    uint64_t iMoved = 0;
    for (uint64_t iOffset = 0; iOffset < iSize; iOffset += s_iProgressChunk)
    {
        detail::ProgressSet(int64_t(CurrentPosition() >> 10));
        const uint64_t iChunk = std::min(s_iProgressChunk, iSize - iOffset);
        if (pRead)
        {
            const qint64 iRead = m_pDevice->read(pRead + iOffset, qint64(iChunk));
            iMoved += iRead > 0 ? uint64_t(iRead) : 0;
            if (uint64_t(std::max<qint64>(iRead, 0)) < iChunk)
                break;
        }
        else
            // A failed chunk is reported once; the rest is still written, as for every write.
            iMoved += WriteChecked(*m_pDevice, pWrite + iOffset, iChunk);
    }
    detail::ProgressEnd();
    return iMoved;
}

uint64_t XStream::WriteChecked(QFileDevice &cDevice, const void *pData, uint64_t iSize)
{
    const qint64 iWritten =
        cDevice.write(static_cast<const char *>(pData), qint64(std::min<uint64_t>(iSize, std::numeric_limits<qint64>::max())));
    const uint64_t iCount = iWritten > 0 ? uint64_t(iWritten) : 0;
    if (iCount < iSize)
        ReportShortWrite();
    return iCount;
}

void XStream::FlushChecked()
{
    if (m_pDevice && m_bStoring && !m_pDevice->flush())
        ReportShortWrite();
}

void XStream::ReportShortWrite()
{
    if (m_bError)
        return;
    m_bError = true;
    detail::ShowMessageBox(detail::MessageBoxType::Critical, detail::HookedApplicationTitle(),
                           tr("Could not write to file. Disk may be full."));
    detail::ResetHeldModifier();
}

int64_t XStream::ReadInt64()
{
    int64_t iValue = 0;
    Read(&iValue, sizeof(iValue));
    return iValue;
}

void XStream::ReadToFile(const QString &sFileName)
{
    // The target is written from scratch, so no stale tail of an earlier file survives.
    QFile cTarget(sFileName);
    const bool bOpened = cTarget.open(QIODevice::ReadWrite | QIODevice::Truncate);
    uint32_t iLength = 0;
    Read(&iLength, sizeof(iLength));
    if (!bOpened)
        throw new Error(QStringLiteral("Unable to open temporary file %1").arg(sFileName), Error::ecGeneral, "XStream::ReadToFile",
                        __FILE__, __LINE__);
    RequireBytes(iLength);
    QByteArray aBuffer(qsizetype(std::min<uint64_t>(iLength, s_iFileChunk)), Qt::Uninitialized);
    uint64_t iLeft = iLength;
    while (iLeft)
    {
        const uint64_t iRead = Read(aBuffer.data(), std::min(iLeft, s_iFileChunk));
        if (!iRead)
            break;
        WriteChecked(cTarget, aBuffer.constData(), iRead);
        iLeft -= iRead;
    }
    if (!cTarget.flush())
        ReportShortWrite();
    cTarget.close();
}

void XStream::WriteFromFile(const QString &sFileName)
{
    QFile cSource(sFileName);
    if (!cSource.open(QIODevice::ReadOnly))
    {
        WriteInt(0);
        return;
    }
    const int64_t iSize = cSource.size();
    if (iSize >= (int64_t(1) << 31))
        throw new Error(QStringLiteral("Unable to write temporary file %1").arg(sFileName), Error::ecGeneral,
                        "XStream::WriteFromFile", __FILE__, __LINE__);
    WriteInt(int32_t(iSize));
    QByteArray aBuffer(qsizetype(std::min<uint64_t>(uint64_t(iSize), s_iFileChunk)), Qt::Uninitialized);
    uint64_t iLeft = uint64_t(iSize);
    while (iLeft)
    {
        const qint64 iRead = cSource.read(aBuffer.data(), qint64(std::min(iLeft, s_iFileChunk)));
        if (iRead <= 0)
            break;
        Write(aBuffer.constData(), uint64_t(iRead));
        iLeft -= uint64_t(iRead);
    }
    // A file that shrank while it was copied is padded, so the stream holds the length it announced.
    if (iLeft)
    {
        aBuffer.fill('\0');
        while (iLeft)
        {
            const uint64_t iChunk = std::min<uint64_t>(iLeft, uint64_t(aBuffer.size()));
            Write(aBuffer.constData(), iChunk);
            iLeft -= iChunk;
        }
    }
}

Node *XStream::ReadPointer()
{
    if (m_iVersion >= 503)
    {
        // In a scene file the reference right after the class table is the one to the file's
        // first node, which it was written for: another word there was read from bytes that
        // are not the data, as a class table with a damaged count or length leaves it. It is
        // looked at before any node is made.
        if (m_bCheckStructure && m_aContents.isEmpty() && CurrentPosition() == m_iDataStart)
        {
            int32_t iRoot = -1;
            if (Read(&iRoot, sizeof(iRoot)) != sizeof(iRoot) || iRoot != 0)
                ReportDamage(tr("its data does not begin where its class table ends"));
            SetCurrentPosition(m_iDataStart);
        }
        if (m_aContents.isEmpty())
            ReadContents();
        int32_t iIndex = 0;
        const bool bRead = Read(&iIndex, sizeof(iIndex)) == sizeof(iIndex);
        if (!bRead || iIndex < -1 || iIndex >= m_aContents.size())
        {
            ReportCorruption();
            return nullptr;
        }
        return iIndex == -1 ? nullptr : m_aContents[iIndex].m_pNode;
    }

    if (m_iVersion >= 300)
    {
        QString sClassName;
        *this >> sClassName;
        const int iIndex = ReadInt();
        if (iIndex != -1)
            return iIndex >= 0 && uint32_t(iIndex) < m_aNodeTable.ItemCount() ? m_aNodeTable[uint32_t(iIndex)] : nullptr;
        if (sClassName.isEmpty())
            return nullptr;
        // The referenced node is stored right here.
        const ClassDesc *pClass = ClassDesc::ByName(sClassName);
        if (!pClass)
            throw new Error(tr("No class with the name %1 found, the kvx file will be loaded only partially").arg(sClassName),
                            Error::ecGeneral, "XStream::ReadPointer", __FILE__, __LINE__);
        if (m_iInlineDepth >= s_iMaxInlineDepth)
        {
            ReportCorruption();
            return nullptr;
        }
        Node *pNode = pClass->CreateInstances(1);
        if (pNode)
        {
            m_aInlineNodes.push_back(pNode);
            ++m_iInlineDepth;
            try
            {
                pNode->Serialize(*this);
            }
            catch (...)
            {
                --m_iInlineDepth;
                throw;
            }
            --m_iInlineDepth;
        }
        return pNode;
    }

    QString sClassName;
    QString sName;
    *this >> sClassName >> sName;
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
        if (pNode->RuntimeClass()->Name() == sClassName && pNode->Name() == sName)
            return pNode;
    return nullptr;
}

void XStream::WritePointer(Node *pNode)
{
    if (!pNode)
    {
        WriteInt(-1);
        return;
    }
    if (const auto it = m_mNodeIndices.constFind(pNode); it != m_mNodeIndices.constEnd())
    {
        WriteInt(*it);
        return;
    }
    const int iIndex = int(m_aContents.size());
    m_mNodeIndices.insert(pNode, iIndex);
    m_aContents.append(ContentsEntry{pNode->RuntimeClass()->Name(), 0, 0, pNode});
    WriteInt(iIndex);
}

int XStream::RegisterNode(Node *pNode)
{
    return int(m_aNodeTable.Add(pNode));
}

void XStream::ResetNodeTables()
{
    m_aNodeTable.Clear();
    m_aInlineNodes.clear();
    m_mNodeIndices.clear();
}

} // namespace kalvex
