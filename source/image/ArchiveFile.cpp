#include "image/ArchiveFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtCore/QTemporaryFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kalvex {

namespace {

constexpr int s_iCopyBufferBytes = 4096;
constexpr int s_iCompressionLevel = 9;
// An archive expands to at most 4 GiB, and never closer than the margin to a full disk.
constexpr uint64_t s_iMostExpandedBytes = uint64_t(4) << 30;
constexpr uint64_t s_iFreeSpaceMargin = uint64_t(256) << 20;
// An entry that expands beyond this size may be at most this many times its packed size;
// data that packs tighter is all but uniform, the make of an archive built to fill a disk.
constexpr uint64_t s_iRatioCheckedBytes = uint64_t(16) << 20;
constexpr uint64_t s_iMostExpansionRatio = 200;

QString ArchiveText(const char *pText)
{
    return QCoreApplication::translate("ArchiveFile", pText);
}

zipFile Writer(void *p)
{
    return static_cast<zipFile>(p);
}

unzFile Reader(void *p)
{
    return static_cast<unzFile>(p);
}

/// The current entry's name with its full length (the zip field holds up to 65535 bytes).
bool CurrentEntryName(unzFile pReader, QByteArray &outName)
{
    unz_file_info cInfo;
    if (unzGetCurrentFileInfo(pReader, &cInfo, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    std::vector<char> aName(size_t(cInfo.size_filename) + 1);
    if (unzGetCurrentFileInfo(pReader, &cInfo, aName.data(), uLong(aName.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    outName = QByteArray(aName.data(), qsizetype(cInfo.size_filename));
    return true;
}

/// Calls fVisit with every entry's information and name, in archive order; false when one
/// cannot be read or fVisit answers false.
template <typename Visit>
bool EveryEntry(unzFile pReader, Visit fVisit)
{
    if (unzGoToFirstFile(pReader) != UNZ_OK)
        return false;
    for (;;)
    {
        unz_file_info cInfo;
        QByteArray aName;
        if (unzGetCurrentFileInfo(pReader, &cInfo, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            !CurrentEntryName(pReader, aName) || !fVisit(cInfo, aName))
            return false;
        const int iNext = unzGoToNextFile(pReader);
        if (iNext == UNZ_END_OF_LIST_OF_FILE)
            return true;
        if (iNext != UNZ_OK)
            return false;
    }
}

/// A zip archive without entries: nothing but the end record, with its comment.
bool IsEmptyArchive(const QString &sPath)
{
    QFile cFile(sPath);
    constexpr qint64 iRecord = 22;
    if (!cFile.open(QIODevice::ReadOnly) || cFile.size() < iRecord || cFile.size() > iRecord + 0xFFFF)
        return false;
    const QByteArray aBytes = cFile.readAll();
    auto fWord = [&](int i) { return int(uchar(aBytes[i])) | int(uchar(aBytes[i + 1])) << 8; };
    return aBytes.startsWith(QByteArray("PK\x05\x06", 4)) && aBytes.size() == cFile.size() &&
           aBytes.mid(4, 16) == QByteArray(16, '\0') && fWord(20) == aBytes.size() - iRecord;
}

uint64_t CurrentEntrySize(unzFile pReader)
{
    unz_file_info cInfo;
    if (unzGetCurrentFileInfo(pReader, &cInfo, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return 0;
    return cInfo.uncompressed_size;
}

/// A relative name without "..": the only names that can stay inside the target folder.
bool IsContainedName(const QByteArray &aName)
{
    if (aName.isEmpty() || aName.startsWith('/') || aName.contains('\0'))
        return false;
    for (const QByteArray &aPart : aName.split('/'))
        if (aPart == "..")
            return false;
    return true;
}

bool IsInside(const QString &sCanonicalRoot, const QString &sCanonicalPath)
{
    return sCanonicalPath == sCanonicalRoot || sCanonicalPath.startsWith(sCanonicalRoot + QLatin1Char('/'));
}

/// Whether the path, followed through every link of the part of it that exists, stays in
/// the root folder.
bool StaysInside(const QString &sCanonicalRoot, const QString &sPath)
{
    QString sExisting = QDir::cleanPath(sPath);
    while (!QFileInfo::exists(sExisting))
    {
        const QString sParent = QFileInfo(sExisting).path();
        if (sParent == sExisting)
            return false;
        sExisting = sParent;
    }
    return IsInside(sCanonicalRoot, QFileInfo(sExisting).canonicalFilePath());
}

bool WriteAll(int iFile, const char *pData, int iBytes)
{
    while (iBytes > 0)
    {
        const ssize_t iWritten = ::write(iFile, pData, size_t(iBytes));
        if (iWritten < 0 && errno == EINTR)
            continue;
        if (iWritten <= 0)
            return false;
        pData += iWritten;
        iBytes -= int(iWritten);
    }
    return true;
}

enum class EntryResult
{
    eWritten,
    eSkipped,
    eFailed
};

/// Copies the open entry into the target file, which is created or truncated and never
/// followed when it is a link (such a target is skipped). A target that cannot be opened
/// otherwise, a damaged entry or a failed write fails, and no partial file stays; the
/// reason goes to outReason.
EntryResult CopyEntry(unzFile pReader, const QString &sTarget, std::vector<char> &aBuffer, QString &outReason)
{
    const QByteArray aTarget = QFile::encodeName(sTarget);
    const int iFile = ::open(aTarget.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (iFile < 0)
    {
        if (errno == ELOOP)
            return EntryResult::eSkipped;
        outReason = QString::fromLocal8Bit(std::strerror(errno));
        return EntryResult::eFailed;
    }
    const uint64_t iExpected = CurrentEntrySize(pReader);
    uint64_t iTotal = 0;
    bool bGood = true;
    for (;;)
    {
        const int iRead = unzReadCurrentFile(pReader, aBuffer.data(), unsigned(aBuffer.size()));
        if (iRead == 0)
            break;
        if (iRead < 0)
        {
            bGood = false;
            break;
        }
        if (!WriteAll(iFile, aBuffer.data(), iRead))
        {
            outReason = QString::fromLocal8Bit(std::strerror(errno));
            bGood = false;
            break;
        }
        iTotal += uint64_t(iRead);
    }
    if (::close(iFile) != 0 && bGood)
    {
        outReason = QString::fromLocal8Bit(std::strerror(errno));
        bGood = false;
    }
    // The reader checks the CRC only once the whole stated size was read; a stream that
    // ends early is damaged too.
    bGood = unzCloseCurrentFile(pReader) == UNZ_OK && bGood && iTotal == iExpected;
    if (!bGood)
    {
        if (outReason.isEmpty())
            outReason = ArchiveText("the entry is damaged");
        ::unlink(aTarget.constData());
        return EntryResult::eFailed;
    }
    return EntryResult::eWritten;
}

} // namespace

ArchiveFile::ArchiveFile() = default;

ArchiveFile::~ArchiveFile()
{
    Close();
}

bool ArchiveFile::OpenForWriting(const QString &sPath, bool bFresh)
{
    if (sPath.isNull())
        return false;
    if (m_pZip)
        return true;
    if (m_pUnzip)
    {
        unzClose(Reader(m_pUnzip));
        m_pUnzip = nullptr;
    }
    m_bEmptyArchive = false;
    // The archive grows in a sibling file; an existing archive is copied there first so that
    // the entries are added to it.
    const QFileInfo cTarget(sPath);
    QTemporaryFile cPending(cTarget.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!cPending.open())
        return false;
    const bool bAdd = !bFresh && cTarget.exists();
    if (bAdd)
    {
        QFile cOld(cTarget.absoluteFilePath());
        if (!cOld.open(QIODevice::ReadOnly))
            return false;
        while (!cOld.atEnd())
        {
            const QByteArray aPiece = cOld.read(1 << 20);
            if (aPiece.isEmpty() || cPending.write(aPiece) != aPiece.size())
                return false;
        }
        cPending.setPermissions(cOld.permissions());
    }
    else
    {
        cPending.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                QFileDevice::ReadOther);
    }
    if (!cPending.flush())
        return false;
    cPending.setAutoRemove(false);
    const QString sPending = cPending.fileName();
    cPending.close();
    m_pZip = zipOpen(QFile::encodeName(sPending).constData(), bAdd ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    if (!m_pZip)
    {
        QFile::remove(sPending);
        return false;
    }
    m_sPendingFile = sPending;
    m_sPath = sPath;
    m_bWriteFailed = false;
    return true;
}

bool ArchiveFile::OpenForReading(const QString &sPath)
{
    if (sPath.isNull())
        return false;
    if (m_pUnzip || m_bEmptyArchive)
        return true;
    if (m_pZip && !CloseWriter(!m_bWriteFailed))
        return false;
    m_pUnzip = unzOpen(QFile::encodeName(sPath).constData());
    // The reader looks for the end record everywhere but at the file's first byte, where an
    // archive without entries has it.
    m_bEmptyArchive = !m_pUnzip && IsEmptyArchive(sPath);
    return m_pUnzip || m_bEmptyArchive;
}

bool ArchiveFile::CloseWriter(bool bKeep)
{
    bool bDone = zipClose(Writer(m_pZip), nullptr) == ZIP_OK && bKeep;
    m_pZip = nullptr;
    const QByteArray aPending = QFile::encodeName(m_sPendingFile);
    m_sPendingFile.clear();
    if (bDone)
    {
        // The archive counts as written once it reached the device.
        const int iFile = ::open(aPending.constData(), O_RDONLY | O_CLOEXEC);
        bDone = iFile >= 0 && ::fsync(iFile) == 0;
        if (iFile >= 0)
            ::close(iFile);
    }
    if (bDone)
        bDone = std::rename(aPending.constData(), QFile::encodeName(QFileInfo(m_sPath).absoluteFilePath()).constData()) == 0;
    if (!bDone)
        ::unlink(aPending.constData());
    m_bWriteFailed = false;
    return bDone;
}

bool ArchiveFile::Create(const QString &sPath)
{
    if (sPath.isNull())
        return false;
    // A new archive replaces whatever the path held, but only once it is complete.
    Close();
    return OpenForWriting(sPath, true);
}

bool ArchiveFile::Open(const QString &sPath)
{
    if (sPath.isNull())
        return false;
    if (m_sPath != sPath)
        Close();
    if (!OpenForReading(sPath))
        return false;
    m_sPath = sPath;
    return true;
}

bool ArchiveFile::AddFile(const QString &sFile, const QString &sEntryName)
{
    if (!OpenForWriting(m_sPath))
        return false;
    if (m_bWriteFailed)
        return false;
    const QByteArray aName = sEntryName.toLocal8Bit();
    QFile cSource(sFile);
    if (aName.size() > 0xFFFF || !cSource.open(QIODevice::ReadOnly))
    {
        m_bWriteFailed = true;
        return false;
    }
    // The entry is dated with the file's time of last change, in local time as zip keeps it.
    zip_fileinfo cInfo = {};
    const QDateTime cChanged = QFileInfo(sFile).lastModified();
    const QDate cDay = cChanged.date();
    const QTime cTime = cChanged.time();
    cInfo.tmz_date.tm_year = uInt(std::clamp(cDay.year(), 1980, 2107));
    cInfo.tmz_date.tm_mon = uInt(cDay.month() - 1);
    cInfo.tmz_date.tm_mday = uInt(cDay.day());
    cInfo.tmz_date.tm_hour = uInt(cTime.hour());
    cInfo.tmz_date.tm_min = uInt(cTime.minute());
    cInfo.tmz_date.tm_sec = uInt(cTime.second());
    if (zipOpenNewFileInZip(Writer(m_pZip), aName.constData(), &cInfo, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            s_iCompressionLevel) != ZIP_OK)
    {
        m_bWriteFailed = true;
        return false;
    }
    std::vector<char> aBuffer(s_iCopyBufferBytes);
    bool bGood = true;
    for (;;)
    {
        const qint64 iRead = cSource.read(aBuffer.data(), qint64(aBuffer.size()));
        if (iRead == 0)
            break;
        if (iRead < 0 || zipWriteInFileInZip(Writer(m_pZip), aBuffer.data(), unsigned(iRead)) != ZIP_OK)
        {
            bGood = false;
            break;
        }
    }
    bGood = zipCloseFileInZip(Writer(m_pZip)) == ZIP_OK && bGood;
    m_bWriteFailed = !bGood;
    return bGood;
}

QString ArchiveFile::EntryName(int iIndex)
{
    if (!OpenForReading(m_sPath) || m_bEmptyArchive)
        return QString();
    unz_global_info cGlobal;
    if (unzGetGlobalInfo(Reader(m_pUnzip), &cGlobal) != UNZ_OK || iIndex < 0 || uLong(iIndex) >= cGlobal.number_entry)
        return QString();
    if (unzGoToFirstFile(Reader(m_pUnzip)) != UNZ_OK)
        return QString();
    for (int i = 0; i < iIndex; ++i)
        if (unzGoToNextFile(Reader(m_pUnzip)) != UNZ_OK)
            return QString();
    QByteArray aName;
    if (!CurrentEntryName(Reader(m_pUnzip), aName))
        return QString();
    return QString::fromLocal8Bit(aName);
}

bool ArchiveFile::EntriesStayInside()
{
    if (!OpenForReading(m_sPath))
        return false;
    if (m_bEmptyArchive)
        return true;
    return EveryEntry(Reader(m_pUnzip), [](const unz_file_info &cInfo, const QByteArray &aName) {
        // Unix file types travel in the upper half of the external attributes.
        constexpr uLong iTypeMask = 0170000;
        constexpr uLong iLinkType = 0120000;
        return IsContainedName(aName) && ((cInfo.external_fa >> 16) & iTypeMask) != iLinkType;
    });
}

bool ArchiveFile::CheckExpansion(const QString &sFolder)
{
    // The reader never delivers more than an entry's recorded size, so the recorded sizes
    // bound what extraction writes before any of it is written.
    uint64_t iTotal = 0;
    const bool bRead = EveryEntry(Reader(m_pUnzip), [&](const unz_file_info &cInfo, const QByteArray &aName) {
        const uint64_t iExpanded = cInfo.uncompressed_size;
        if (iExpanded > s_iRatioCheckedBytes && iExpanded / s_iMostExpansionRatio > cInfo.compressed_size)
        {
            m_sFailure = ArchiveText("Entry %1 expands to %2 MiB from %3 bytes; it is refused")
                             .arg(QString::fromLocal8Bit(aName))
                             .arg(iExpanded >> 20)
                             .arg(uint64_t(cInfo.compressed_size));
            return false;
        }
        iTotal += iExpanded;
        return true;
    });
    if (!bRead)
        return false;
    const QStorageInfo cStorage(sFolder);
    const uint64_t iFree = cStorage.isValid() ? uint64_t(std::max<qint64>(cStorage.bytesAvailable(), 0)) : s_iMostExpandedBytes;
    const uint64_t iLimit = std::min(s_iMostExpandedBytes, iFree > s_iFreeSpaceMargin ? iFree - s_iFreeSpaceMargin : 0);
    if (iTotal > iLimit)
    {
        m_sFailure = ArchiveText("The archive expands to %1 MiB, more than the %2 MiB it may take here")
                         .arg((iTotal + (1 << 20) - 1) >> 20)
                         .arg(iLimit >> 20);
        return false;
    }
    return true;
}

bool ArchiveFile::ExtractAll(const QString &sFolder)
{
    m_sFailure.clear();
    if (!OpenForReading(m_sPath))
        return false;
    if (m_bEmptyArchive)
        return true;
    unzFile pReader = Reader(m_pUnzip);
    unz_global_info cGlobal;
    if (unzGetGlobalInfo(pReader, &cGlobal) != UNZ_OK)
        return false;
    if (cGlobal.number_entry == 0)
        return true;
    const QString sRoot = QFileInfo(sFolder).canonicalFilePath();
    if (sRoot.isEmpty() || !CheckExpansion(sRoot) || unzGoToFirstFile(pReader) != UNZ_OK)
        return false;
    std::vector<char> aBuffer(s_iCopyBufferBytes);
    for (;;)
    {
        QByteArray aName;
        if (!CurrentEntryName(pReader, aName) || unzOpenCurrentFile(pReader) != UNZ_OK)
            return false;
        const QString sName = QString::fromLocal8Bit(aName);
        const QString sTarget = sRoot + QLatin1Char('/') + sName;
        auto fFail = [&](const QString &sReason) {
            m_sFailure = ArchiveText("Entry %1 cannot be extracted: %2").arg(sName, sReason);
            unzCloseCurrentFile(pReader);
            return false;
        };
        // Names that would leave the root (by "..", an absolute path or a link) are skipped.
        if (IsContainedName(aName))
        {
            // A file's folders are made when the archive lists no entries for them.
            const QString sFolderPart = aName.endsWith('/') ? sTarget : QFileInfo(sTarget).path();
            if (StaysInside(sRoot, sFolderPart))
            {
                errno = 0;
                if (!QDir().mkpath(sFolderPart))
                    return fFail(errno ? QString::fromLocal8Bit(std::strerror(errno)) : ArchiveText("its folder cannot be made"));
                const QFileInfo cParent(sFolderPart);
                QString sReason;
                if (!aName.endsWith('/') && cParent.isDir() && IsInside(sRoot, cParent.canonicalFilePath()) &&
                    CopyEntry(pReader, sTarget, aBuffer, sReason) == EntryResult::eFailed)
                    return fFail(sReason);
            }
        }
        // Closing again after a copy is harmless; for a skipped entry it ends the read.
        unzCloseCurrentFile(pReader);
        const int iNext = unzGoToNextFile(pReader);
        if (iNext == UNZ_END_OF_LIST_OF_FILE)
            return true;
        if (iNext != UNZ_OK)
            return false;
    }
}

QString ArchiveFile::Failure() const
{
    return m_sFailure;
}

bool ArchiveFile::Close()
{
    bool bDone = true;
    m_bEmptyArchive = false;
    if (m_pUnzip)
    {
        unzClose(Reader(m_pUnzip));
        m_pUnzip = nullptr;
    }
    if (m_pZip)
    {
        const bool bKeep = !m_bWriteFailed;
        bDone = CloseWriter(bKeep) && bKeep;
    }
    return bDone;
}

} // namespace kalvex
