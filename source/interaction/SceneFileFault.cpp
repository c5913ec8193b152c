/*
 * Checks a scene file without loading the scene and returns one translated sentence about the
 * first fault it meets, or an empty string. The version word is judged first, because it decides
 * which positions the header holds. From those positions follows the smallest size the file can
 * have, and only a file that reaches it has its contents table walked entry by entry. Each check
 * relies on the ones before it, so their order matters.
 */
#include "interaction/SceneFileFault.h"

#include "Stream.h"
#include "objectmodel/SceneFileCauses.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace GUI {
namespace {

// The container's header: the version, then (from 503) the contents table's position, then
// (from 505) the preview's position, and the data from byte 268 on.
constexpr qint64 s_iTablePositionOffset = 4;
constexpr qint64 s_iThumbnailOffset = 12;
constexpr qint64 s_iHeaderEnd = 268;
// The smallest contents table (its entry count) and table entry (an empty name, position and
// length).
constexpr qint64 s_iMinTable = 4;
constexpr qint64 s_iMinContentsEntry = 4 + 8 + 8;

QString FaultTr(const char *pText)
{
    return QCoreApplication::translate("GUI::Interface", pText);
}

// Copies the bytes instead of casting the pointer, as the offset need not be aligned for T. A read
// that would pass the end fails and leaves outValue as it was.
template <typename T> bool ReadAt(const QByteArray &aHeader, qint64 iOffset, T &outValue)
{
    if (iOffset + qint64(sizeof(T)) > aHeader.size())
        return false;
    std::memcpy(&outValue, aHeader.constData() + iOffset, sizeof(T));
    return true;
}

QString NotASceneFile()
{
    return kalvex::detail::NotASceneFileText();
}

QString CutShort(qint64 iSize, qint64 iNeeded)
{
    return FaultTr("The file is cut short: it ends at byte %1 of at least %2.").arg(iSize).arg(iNeeded);
}

/// The contents table ends the file: its entries (a name's length and bytes, then the
/// entry's position and length) must all be there.
QString ContentsTableFault(QFile &cFile, qint64 iSize, qint64 iTablePosition)
{
    if (!cFile.seek(iTablePosition))
        return QString();
    const QByteArray aTable = cFile.readAll();
    int32_t iCount = 0;
    if (!ReadAt(aTable, 0, iCount) || iCount < 0)
        return NotASceneFile();
    qint64 iAt = s_iMinTable;
    for (int32_t i = 0; i < iCount; ++i)
    {
        uint32_t iNameLength = 0;
        // This entry's length field is itself missing, so the needed size counts this entry as
        // well as the ones after it, each at its smallest.
        if (!ReadAt(aTable, iAt, iNameLength))
            return CutShort(iSize, iTablePosition + iAt + qint64(iCount - i) * s_iMinContentsEntry);
        // A name longer than the whole file cannot be the result of a cut, so it is reported as
        // damage.
        if (qint64(iNameLength) > iSize)
            return FaultTr("The file is damaged: its table of contents cannot be read.");
        // The 16 bytes are the entry's position and length. With two entries and a first name of 5
        // bytes, iAt goes from 4 to 29; in a table of 20 bytes the needed size is then the table
        // position + 29 + 20.
        iAt += 4 + qint64(iNameLength) + 16;
        if (iAt > aTable.size())
            return CutShort(iSize, iTablePosition + iAt + qint64(iCount - i - 1) * s_iMinContentsEntry);
    }
    return QString();
}

} // namespace

QString SceneFileFault(const QString &sFileName)
{
    QFile cFile(sFileName);
    if (!cFile.open(QIODevice::ReadOnly))
        return FaultTr("The file cannot be read: %1.").arg(cFile.errorString());
    const qint64 iSize = cFile.size();
    if (iSize == 0)
        return FaultTr("The file is empty.");
    const QByteArray aHeader = cFile.read(s_iHeaderEnd);
    int32_t iVersion = 0;
    if (!ReadAt(aHeader, 0, iVersion))
        return NotASceneFile();
    switch (kalvex::detail::ClassifyVersionWord(iVersion))
    {
    case kalvex::detail::VersionWord::NoVersion:
        return NotASceneFile();
    case kalvex::detail::VersionWord::Newer:
        return kalvex::detail::NewerVersionText(iVersion);
    case kalvex::detail::VersionWord::FirstRelease:
        return QString();
    case kalvex::detail::VersionWord::Readable:
        break;
    }
    if (iVersion <= 502)
        return QString();

    const qint64 iDataStart = iVersion > 504 ? s_iHeaderEnd : s_iThumbnailOffset;
    int64_t iTablePosition = 0;
    if (!ReadAt(aHeader, s_iTablePositionOffset, iTablePosition))
        return CutShort(iSize, iDataStart + s_iMinTable);
    if (iTablePosition < s_iThumbnailOffset)
        return NotASceneFile();
    // The file must reach past both its header and the table's entry count: a version 503 file
    // with its table at 5000 needs 5004 bytes.
    qint64 iNeeded = std::max<qint64>(iDataStart, iTablePosition + s_iMinTable);
    if (iVersion > 504)
    {
        int64_t iThumbnailPosition = 0;
        if (!ReadAt(aHeader, s_iThumbnailOffset, iThumbnailPosition))
            return CutShort(iSize, iNeeded);
        if (iThumbnailPosition < 0)
            return NotASceneFile();
        iNeeded = std::max<qint64>(iNeeded, iThumbnailPosition + 4);
    }
    if (iSize < iNeeded)
        return CutShort(iSize, iNeeded);
    return ContentsTableFault(cFile, iSize, iTablePosition);
}

} // namespace GUI
