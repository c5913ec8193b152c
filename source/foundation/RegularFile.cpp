/*
 * Opens a path without blocking, checks the opened descriptor and only then hands it out, either
 * raw or owned by a QFile.
 */
#include "foundation/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvex::detail {

int OpenRegularFile(const QString &sPath, int iFlags)
{
    const int iFile = ::open(QFile::encodeName(sPath).constData(), iFlags | O_NONBLOCK | O_CLOEXEC, 0600);
    if (iFile < 0)
        return -1;
    struct stat cInfo;
    // Checking the descriptor instead of the path means the file examined is the very one opened.
    if (::fstat(iFile, &cInfo) != 0 || !S_ISREG(cInfo.st_mode))
    {
        ::close(iFile);
        errno = EINVAL;
        return -1;
    }
    const int iStatus = ::fcntl(iFile, F_GETFL);
    if (iStatus < 0 || ::fcntl(iFile, F_SETFL, iStatus & ~O_NONBLOCK) != 0)
    {
        ::close(iFile);
        return -1;
    }
    return iFile;
}

bool OpenRegularFile(QFile &cFile, QIODevice::OpenMode eMode)
{
    int iFlags = 0;
    if ((eMode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        iFlags = O_RDWR;
    else if (eMode & QIODevice::WriteOnly)
        iFlags = O_WRONLY;
    else
        iFlags = O_RDONLY;
    if (eMode & QIODevice::Append)
        iFlags |= O_APPEND;
    // ReadWrite contains the WriteOnly bit, so it too is refused unless Append is set.
    if ((eMode & QIODevice::WriteOnly) && !(eMode & QIODevice::Append))
        return false;
    const int iFile = OpenRegularFile(cFile.fileName(), iFlags);
    if (iFile < 0)
        return false;
    // Once this succeeds cFile closes the descriptor; until then it has to be closed here.
    if (!cFile.open(iFile, eMode, QFileDevice::AutoCloseHandle))
    {
        ::close(iFile);
        return false;
    }
    return true;
}

} // namespace kalvex::detail
