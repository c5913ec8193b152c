#pragma once
// The command port: a text file through which a second start of the program hands import
// requests to a running instance. One request per line: "-import", a blank, the decimal id
// of the process that is to take it, a blank and the absolute path of the file. Writers
// append; the running instance takes its own lines and writes the others back. Both sides
// work under one lock file beside the port ("<port>.lock"), so a request appended while the
// port is rewritten is never lost.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kalvex::detail {

/// The port's file name in the temporary folder.
inline constexpr char s_pCommandPortName[] = "fakeCommandPort";

/// Why the folder cannot hold the port: it is missing, not a folder, another user's, or
/// writable by group or others (anyone who can write it can replace the port). Empty when
/// it is fit.
QString PortFolderProblem(const QString &sFolder);

/// Makes the folder and its missing parents, each readable by this user only (0700); true
/// when it exists afterwards.
bool MakePortFolder(const QString &sFolder);

/// The port file of the temporary folder.
QString CommandPortPath(const QString &sTemporaryFolder);

struct ImportRequest
{
    long long m_iProcessID = 0;
    QString m_sPath;
};

/// The request a line holds: "-import", a blank, decimal digits, a blank and a path, from
/// the line's start to its end (a line break at the end aside). The path is taken as
/// written, blanks included. Null for any other line.
std::optional<ImportRequest> ParseImportRequest(const QString &sLine);

/// The request a line of the port's bytes holds; null also when the bytes are not UTF-8.
std::optional<ImportRequest> ParseImportRequest(const QByteArray &aLine);

/// The port file is opened only when it is a regular file of this user, never through a
/// symbolic link: such a port counts as unreadable or unwritable.

/// Appends the request line under the port's lock; false when the port cannot be locked or
/// written, or the path holds a line break, which the line format cannot carry (nothing is
/// appended then).
bool AppendImportRequest(const QString &sPortPath, long long iProcessID, const QString &sFile);

/// One take of a process's requests out of the port.
struct PortTake
{
    enum Outcome
    {
        otTaken,      ///< read; the requests (maybe none) are out of the file
        otMissing,    ///< there is no port file
        otUnreadable, ///< the file exists but cannot be read
        otUnwritable, ///< requests were found but the file could not be rewritten: it is unchanged
        otBusy        ///< the lock could not be had
    };
    Outcome m_eOutcome = otTaken;
    QList<ImportRequest> m_aRequests; ///< in file order; empty unless taken
};

/// Under the port's lock: reads the port, and when it holds requests for the process,
/// rewrites it with every other non-blank line, byte for byte and in order (a last line
/// without a line break gets one, so that an appended request starts a line of its own).
PortTake TakeImportRequests(const QString &sPortPath, long long iProcessID);

/// Under the port's lock: makes the port an empty file; false when it cannot.
bool ResetCommandPort(const QString &sPortPath);

} // namespace kalvex::detail
