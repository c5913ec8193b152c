// The parts the seed makers of the record targets share: the corpus folder named on the command
// line, and one record written to a stream file.
#pragma once

#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"

#include <QtCore/QDir>
#include <QtCore/QString>

#include <optional>

namespace fuzz {

/// Non-interactive, and the corpus folder of the first argument, made when missing; nothing when
/// there is no argument or the folder cannot be made.
inline std::optional<QDir> SeedFolder(int argc, char **argv)
{
    kalvex::detail::SetNonInteractive(true);
    if (argc < 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return std::nullopt;
    return QDir(QString::fromLocal8Bit(argv[1]));
}

/// Writes the record as the only content of a stream file; false when the file cannot be
/// written in full.
template <class Record>
bool WriteRecordFile(const QString &sFile, Record &cRecord)
{
    kalvex::XStream cStream;
    cStream.Open(sFile, true);
    if (!cStream.IsValid())
        return false;
    cRecord.Serialize(cStream);
    return cStream.Close() && !cStream.m_bError;
}

} // namespace fuzz
