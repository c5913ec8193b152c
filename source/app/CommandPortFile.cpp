#include "app/CommandPortFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLockFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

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
    QSaveFile cFile(sPath);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Unbuffered))
        return false;
    if (cFile.write(aText) != aText.size())
    {
        cFile.cancelWriting();
        return false;
    }
    return cFile.commit();
}

} // namespace

QString CommandPortPath(const QString &sTemporaryFolder)
{
    return sTemporaryFolder + QLatin1Char('/') + QLatin1String(s_pCommandPortName);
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
    QFile cFile(sPortPath);
    if (!cFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
        return false;
    const QByteArray aLine = QStringLiteral("-import %1 %2\n").arg(iProcessID).arg(sFile).toUtf8();
    return cFile.write(aLine) == aLine.size();
}

PortTake TakeImportRequests(const QString &sPortPath, long long iProcessID)
{
    QLockFile cLock(LockPath(sPortPath));
    if (!cLock.tryLock(s_iLockWaitMs))
        return {PortTake::otBusy, {}};
    QFile cFile(sPortPath);
    if (!cFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return {cFile.exists() ? PortTake::otUnreadable : PortTake::otMissing, {}};

    PortTake cTake;
    QByteArray aKept;
    while (!cFile.atEnd())
    {
        const QByteArray aLine = cFile.readLine();
        const QString sLine = QString::fromUtf8(aLine);
        if (sLine.trimmed().isEmpty())
            continue;
        const std::optional<ImportRequest> cRequest = ParseImportRequest(sLine);
        if (cRequest && cRequest->m_iProcessID == iProcessID)
            cTake.m_aRequests.append(*cRequest);
        else
            aKept += aLine.endsWith('\n') ? aLine : aLine + '\n';
    }
    cFile.close();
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
