#include "app/CommandPortFile.h"

#include "foundation/RegularFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvex::detail {

namespace {

// Waits this long for a writer or reader of another process to finish with the port; a
// lock left by a process that died is taken over at once.
constexpr int s_iLockWaitMs = 5000;

QString LockPath(const QString &sPortPath)
{
    return sPortPath + QStringLiteral(".lock");
}

// The whole text, written and flushed to the device; false when any step failed, and the
// previous content is kept then. Unbuffered, so that a short write (a full disk, a size
// limit) is seen by the write itself rather than lost in a later flush.
bool WriteWhole(const QString &sPath, const QByteArray &aText)
{
    // A save file writes through a symbolic link to its target, and would wait in the
    // opening of a FIFO: a link, FIFO, socket or device in the port's place is removed first,
    // so that only the port itself is ever written.
    struct stat cInfo;
    const QByteArray aPath = QFile::encodeName(sPath);
    if (::lstat(aPath.constData(), &cInfo) == 0 && !S_ISREG(cInfo.st_mode))
        if (S_ISDIR(cInfo.st_mode) || ::unlink(aPath.constData()) != 0)
            return false;
    QSaveFile cFile(sPath);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (cFile.write(aText) != aText.size())
    {
        cFile.cancelWriting();
        return false;
    }
    return cFile.commit();
}

// Opens the port without following a symbolic link in its place, and only when it is a
// regular file of this user: another user who can write the folder must not be able to
// make the port read or append to a file of their choice, nor make both programs wait in
// the opening of a FIFO. -1 when refused or failed.
int OpenPortFile(const QString &sPortPath, int iFlags)
{
    const int iFile = OpenRegularFile(sPortPath, iFlags | O_NOFOLLOW);
    if (iFile < 0)
        return -1;
    struct stat cInfo;
    if (::fstat(iFile, &cInfo) != 0 || cInfo.st_uid != ::geteuid())
    {
        ::close(iFile);
        return -1;
    }
    return iFile;
}

} // namespace

QString PortFolderProblem(const QString &sFolder)
{
    struct stat cInfo;
    const QByteArray aFolder = QFile::encodeName(sFolder);
    if (::lstat(aFolder.constData(), &cInfo) != 0)
        return QStringLiteral("the folder %1 does not exist").arg(sFolder);
    if (!S_ISDIR(cInfo.st_mode))
        return QStringLiteral("%1 is not a folder").arg(sFolder);
    if (cInfo.st_uid != ::geteuid())
        return QStringLiteral("the folder %1 belongs to another user").arg(sFolder);
    if ((cInfo.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return QStringLiteral("the folder %1 is writable by other users").arg(sFolder);
    return QString();
}

bool MakePortFolder(const QString &sFolder)
{
    // The missing folders are made readable by this user only; existing ones are left as
    // they are and judged by `PortFolderProblem`.
    const QFileInfo cFolder(sFolder);
    if (!cFolder.exists())
    {
        const QString sParent = cFolder.absolutePath();
        if (!QFileInfo::exists(sParent) && !MakePortFolder(sParent))
            return false;
        if (::mkdir(QFile::encodeName(sFolder).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

QString CommandPortPath(const QString &sTemporaryFolder)
{
    return sTemporaryFolder + QLatin1Char('/') + QLatin1String(s_pCommandPortName);
}

std::optional<ImportRequest> ParseImportRequest(const QByteArray &aLine)
{
    // Bytes that are not UTF-8 cannot name a file the writer meant: such a line is no request.
    const QString sLine = QString::fromUtf8(aLine);
    if (sLine.toUtf8() != aLine)
        return std::nullopt;
    return ParseImportRequest(sLine);
}

std::optional<ImportRequest> ParseImportRequest(const QString &sLine)
{
    // The path is taken as written: a file name may hold runs of blanks, or end in one.
    static const QRegularExpression s_cRequest(QStringLiteral("^-import ([0-9]+) (.+)$"));
    QString sRequest = sLine;
    while (sRequest.endsWith(QLatin1Char('\n')) || sRequest.endsWith(QLatin1Char('\r')))
        sRequest.chop(1);
    const QRegularExpressionMatch cMatch = s_cRequest.match(sRequest);
    if (!cMatch.hasMatch())
        return std::nullopt;
    bool bNumber = false;
    const long long iProcessID = cMatch.captured(1).toLongLong(&bNumber);
    if (!bNumber)
        return std::nullopt;
    return ImportRequest{iProcessID, cMatch.captured(2)};
}

bool AppendImportRequest(const QString &sPortPath, long long iProcessID, const QString &sFile)
{
    // A line break in the path would end the request early and start another one.
    if (sFile.contains(QLatin1Char('\n')) || sFile.contains(QLatin1Char('\r')))
        return false;
    QLockFile cLock(LockPath(sPortPath));
    if (!cLock.tryLock(s_iLockWaitMs))
        return false;
    const int iFile = OpenPortFile(sPortPath, O_WRONLY | O_APPEND | O_CREAT);
    if (iFile < 0)
        return false;
    QFile cFile;
    if (!cFile.open(iFile, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
    {
        ::close(iFile);
        return false;
    }
    const QByteArray aLine = QStringLiteral("-import %1 %2\n").arg(iProcessID).arg(sFile).toUtf8();
    return cFile.write(aLine) == aLine.size();
}

PortTake TakeImportRequests(const QString &sPortPath, long long iProcessID)
{
    QLockFile cLock(LockPath(sPortPath));
    if (!cLock.tryLock(s_iLockWaitMs))
        return {PortTake::otBusy, {}};
    // Read as raw bytes: a text-mode read drops carriage returns inside lines, and decoding
    // would replace bytes that are not UTF-8, so the lines written back would differ from
    // those read, and a later take could find a request the first one did not.
    const int iFile = OpenPortFile(sPortPath, O_RDONLY);
    if (iFile < 0)
    {
        struct stat cInfo;
        const bool bExists = ::lstat(QFile::encodeName(sPortPath).constData(), &cInfo) == 0;
        return {bExists ? PortTake::otUnreadable : PortTake::otMissing, {}};
    }
    QFile cFile;
    if (!cFile.open(iFile, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
    {
        ::close(iFile);
        return {PortTake::otUnreadable, {}};
    }
    const QByteArray aPort = cFile.readAll();
    cFile.close();

    PortTake cTake;
    QByteArray aKept;
    for (qsizetype iStart = 0; iStart < aPort.size();)
    {
        const qsizetype iBreak = aPort.indexOf('\n', iStart);
        const qsizetype iEnd = iBreak < 0 ? aPort.size() : iBreak + 1;
        const QByteArray aLine = aPort.mid(iStart, iEnd - iStart);
        iStart = iEnd;
        if (aLine.trimmed().isEmpty())
            continue;
        const std::optional<ImportRequest> cRequest = ParseImportRequest(aLine);
        if (cRequest && cRequest->m_iProcessID == iProcessID)
            cTake.m_aRequests.append(*cRequest);
        else
            aKept += aLine.endsWith('\n') ? aLine : aLine + '\n';
    }
    if (!cTake.m_aRequests.isEmpty() && !WriteWhole(sPortPath, aKept))
        return {PortTake::otUnwritable, {}};
    return cTake;
}

bool ResetCommandPort(const QString &sPortPath)
{
    QLockFile cLock(LockPath(sPortPath));
    return cLock.tryLock(s_iLockWaitMs) && WriteWhole(sPortPath, QByteArray());
}

} // namespace kalvex::detail
