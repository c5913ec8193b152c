// The local file transport over the C library's streams and the POSIX file-system calls.
#include "iff/VLIB/vxLocalFileTransport.h"

#include "iff/VLIB/vxSystemErrorText.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pqxsdk_2012_0 {

using vxUtil::Error;
using vxUtil::WString;

namespace {

Error VxSystemCallFailed()
{
    // The error text goes in as an argument and not as the format, so a percent sign in it is not
    // read as a conversion.
    return Error(14, u"%S", vxUtil::LastWin32ErrorText().cStr());
}

/// The mode text of the C library for the open flags.
std::string VxOpenMode(uint32_t pFlags)
{
    // Append is tested first and wins over the other two flags; "a+" also lets the stream read.
    // Write alone gives "w", which creates the file or empties an existing one, while read with
    // write gives "r+", which needs the file to exist.
    std::string lMode;
    const bool lRead = (pFlags & vxUtil::OpenRead) != 0, lWrite = (pFlags & vxUtil::OpenWrite) != 0;
    if (pFlags & vxUtil::OpenAppend)
        lMode = "a+";
    else if (lRead && lWrite)
        lMode = "r+";
    else if (lRead)
        lMode = "r";
    else if (lWrite)
        lMode = "w";
    lMode += (pFlags & vxUtil::OpenText) ? "t" : "b";
    return lMode;
}

/// An account or group name of the system, by number.
template <typename Record, typename Lookup>
bool VxAccountName(Lookup pLookup, unsigned pId, std::string &pName, char *Record::*pField)
{
    // sysconf answers -1 when the system names no limit; 16384 bytes are used then.
    long lSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string lBuffer(static_cast<size_t>(lSize > 0 ? lSize : 16384), '\0');
    Record lRecord;
    Record *lFound = nullptr;
    // The lookups return 0 with a null result for a number that has no entry, so both have to be
    // tested.
    if (pLookup(pId, &lRecord, lBuffer.data(), lBuffer.size(), &lFound) != 0 || !lFound)
        return false;
    // The field points into lBuffer, so the name must be copied out before the buffer is
    // destroyed.
    pName = lFound->*pField;
    return true;
}

} // namespace

LocalFileTransport::LocalFileTransport(const WString &pPath) : mPath(pPath) {}

LocalFileTransport::LocalFileTransport(const char *pPath) : mPath(pPath, vxUtil::EncodingUtf8) {}

LocalFileTransport::LocalFileTransport(const vxUtil::String &pPath) : mPath(pPath, vxUtil::EncodingUtf8) {}

LocalFileTransport::~LocalFileTransport()
{
    close();
}

Error LocalFileTransport::read(void *pBuffer, uint32_t pLength, uint32_t *pCount)
{
    if (!file)
        return Error::fromCode(4);
    // The count is stored before the end is tested, so the last bytes can come together with code
    // 3: reading 16 bytes from a 10-byte file gives a count of 10 and code 3. Asking for exactly
    // 10 normally succeeds, and the next read gives 0 and code 3.
    const size_t lRead = std::fread(pBuffer, 1, pLength, file);
    if (pCount)
        *pCount = static_cast<uint32_t>(lRead);
    if (std::feof(file))
        return Error::fromCode(3);
    // A read error is not the end of the file.
    if (std::ferror(file))
        return Error::fromCode(4);
    return Error();
}

Error LocalFileTransport::write(const void *pData, uint32_t pLength, uint32_t *pCount)
{
    if (!file)
        return Error::fromCode(4);
    // Bytes counted here may still be in the stream's buffer, so a full disk may show only when
    // close flushes them.
    const size_t lWritten = std::fwrite(pData, 1, pLength, file);
    if (pCount)
        *pCount = static_cast<uint32_t>(lWritten);
    return lWritten < pLength ? Error::fromCode(4) : Error();
}

Error LocalFileTransport::open(uint32_t pFlags)
{
    // A transport has one stream, so an earlier one is closed first. If fopen then fails, the
    // stream stays null and isOpen answers false.
    close();
    file = std::fopen(mPath.toUtf8(), VxOpenMode(pFlags).c_str());
    if (file)
        return Error();
    return Error::fromCode(errno == ENOENT ? 18 : errno == EEXIST ? 2 : 4);
}

Error LocalFileTransport::close()
{
    if (!file)
        return Error();
    const int lResult = std::fclose(file);
    // fclose releases the stream even when it reports a failure, so the pointer is cleared in both
    // cases; the destructor's close would otherwise use a freed stream.
    file = nullptr;
    return lResult == 0 ? Error() : Error::fromCode(4);
}

Error LocalFileTransport::makeDirectory()
{
    // The process's umask takes permissions away from 0777.
    if (mkdir(mPath.toUtf8(), 0777) == 0)
        return Error();
    return Error::fromCode(errno == EEXIST ? 2 : 4);
}

Error LocalFileTransport::makeDirectories()
{
    if (isDirectory())
        return Error();
    // The parent is a separate transport because toParent changes the path it is called on. For
    // "/a/b/c" with nothing made yet, the calls go down through "/a/b" to "/a", where toParent
    // answers 12 and ends the descent; the folders are then made from "/a" back up. The first
    // failure stops the rest.
    LocalFileTransport lParent(mPath);
    if (lParent.toParent().code() == 0) {
        Error lMade = lParent.makeDirectories();
        if (lMade.code() != 0)
            return lMade;
    }
    return makeDirectory();
}

Error LocalFileTransport::toParent()
{
    const uint32_t lLast = mPath.rfind(u'/');
    // "a/b/c" becomes "a/b". A separator at index 0, as in "/a", is refused, since cutting there
    // would leave an empty path.
    if (lLast == vxUtil::npos || lLast == 0)
        return Error::fromCode(12);
    mPath.erase(lLast);
    // The remembered answer belonged to the longer path.
    directoryChecked = false;
    return Error();
}

bool LocalFileTransport::isDirectory()
{
    if (directoryChecked)
        return directoryCached;
    WString lPath(mPath);
    // The length test keeps "/" itself from becoming empty.
    if (lPath.length() > 1 && lPath.charAt(lPath.lastIndex()) == u'/')
        lPath.erase(lPath.lastIndex());
    struct stat lStatus;
    // A failed stat answers false without being remembered, so a folder made later is still found.
    // stat follows links: a link to a folder counts as a folder here.
    if (stat(lPath.toUtf8(), &lStatus) != 0)
        return false;
    directoryCached = S_ISDIR(lStatus.st_mode);
    directoryChecked = true;
    return directoryCached;
}

bool LocalFileTransport::isSymbolicLink() const
{
    struct stat lStatus;
    return lstat(mPath.toUtf8(), &lStatus) == 0 && S_ISLNK(lStatus.st_mode);
}

Error LocalFileTransport::list(std::vector<WString> &pEntries, bool pFullPaths)
{
    pEntries.clear();
    WString lFolder(mPath);
    if (!lFolder.isEmpty() && lFolder.charAt(lFolder.lastIndex()) != u'/')
        lFolder.append(u'/');
    if (lFolder.utf8ByteSize() > PATH_MAX)
        return Error::fromCode(12);
    // An empty path lists the current folder, and its entries then have no folder in front even
    // when full paths are asked for.
    DIR *lDirectory = opendir(lFolder.isEmpty() ? "." : lFolder.toUtf8());
    if (!lDirectory)
        return Error::fromCode(4);
    // Names are UTF-8 like the paths the transports open, so that a listed name opens again.
    while (const dirent *lEntry = readdir(lDirectory)) {
        // Entries come in the order readdir gives them, unsorted and with "." and ".." among them.
        const WString lName(lEntry->d_name, vxUtil::EncodingUtf8);
        pEntries.push_back(pFullPaths ? lFolder + lName : lName);
    }
    closedir(lDirectory);
    return Error();
}

Error LocalFileTransport::moveTo(vxUtil::FileTransport &pDestination)
{
    vxUtil::FileInfo lSource, lTarget;
    Error lInfo = getInfo(lSource);
    // The result is dropped on purpose: a destination that does not exist yet is a normal case,
    // and only lTarget is needed.
    pDestination.getInfo(lTarget);
    if (lInfo.code() != 0)
        return lInfo;
    if (!lSource.exists)
        return Error::fromCode(18);
    // rename is tried only between two transports of the same name, and only when both paths are
    // of one kind or the target is missing. A refusal, such as for a target on another file
    // system, falls through to copying.
    if (name() == pDestination.name() && (isDirectory() == pDestination.isDirectory() || !lTarget.exists)) {
        if (std::rename(mPath.toUtf8(), pDestination.path().toUtf8()) == 0)
            return Error();
    }
    return copyThenRemove(pDestination);
}

Error LocalFileTransport::remove()
{
    // A link is removed as a link, whatever it points to.
    if (isDirectory() && !isSymbolicLink()) {
        // rmdir takes only an empty folder. POSIX lets a system report a filled one as either
        // ENOTEMPTY or EEXIST, so both give code 13.
        if (rmdir(mPath.toUtf8()) == 0)
            return Error();
        return Error::fromCode(errno == ENOTEMPTY || errno == EEXIST ? 13 : 4);
    }
    return unlink(mPath.toUtf8()) == 0 ? Error() : Error::fromCode(4);
}

WString LocalFileTransport::directory() const
{
    const uint32_t lLast = mPath.rfind(u'/');
    // The separator stays with the directory: "/a/b.txt" gives "/a/" here and "b.txt" from
    // fileName, which cuts at the same place.
    return lLast == vxUtil::npos ? WString() : mPath.substring(0, lLast + 1);
}

WString LocalFileTransport::fileName() const
{
    const uint32_t lLast = mPath.rfind(u'/');
    return lLast == vxUtil::npos ? WString() : mPath.substring(lLast + 1);
}

WString LocalFileTransport::name() const
{
    return WString(u"LocalFileTransport");
}

Error LocalFileTransport::getInfo(vxUtil::FileInfo &pInfo)
{
    WString lLong;
    Error lResult = vxUtil::toLongPath(mPath, lLong);
    const char *lPath = lLong.toUtf8();
    // A missing path is not an error in itself, so callers must look at exists; the size, kind and
    // times are then left as they came in. access follows links, so a link whose target is gone
    // counts as missing.
    pInfo.exists = access(lPath, F_OK) == 0;
    pInfo.writable = pInfo.exists && access(lPath, W_OK) == 0;
    pInfo.readable = pInfo.exists && access(lPath, R_OK) == 0;
    if (!pInfo.exists)
        return lResult;
    struct statx lStatus;
    if (statx(AT_FDCWD, lPath, 0, STATX_BASIC_STATS | STATX_BTIME, &lStatus) != 0)
        return VxSystemCallFailed();
    pInfo.isDirectory = S_ISDIR(lStatus.stx_mode);
    // Anything that is not a folder counts as a file, devices and sockets included.
    pInfo.isFile = !pInfo.isDirectory;
    pInfo.reservedFlag5 = false;
    pInfo.size = lStatus.stx_size;
    pInfo.modified = lStatus.stx_mtime.tv_sec;
    // Not every file system records a birth time. stx_mask tells whether one was supplied; if not,
    // the time of the last status change stands in.
    pInfo.created = (lStatus.stx_mask & STATX_BTIME) ? lStatus.stx_btime.tv_sec : lStatus.stx_ctime.tv_sec;
    return lResult;
}

Error LocalFileTransport::getOwnerGroup(vxUtil::FileInfo &pInfo)
{
    // Set first so that every failing way out leaves readable text. When only the group lookup
    // fails, the owner is already filled in and the group stays "Unknown".
    pInfo.owner = "Unknown";
    pInfo.group = "Unknown";
    const Error lFailed(-1, "Failed to query Owner/Group of %s", mPath.toUtf8());
    WString lLong;
    const Error lResult = vxUtil::toLongPath(mPath, lLong);
    struct stat lStatus;
    if (stat(lLong.toUtf8(), &lStatus) != 0)
        return lFailed;
    char lHost[256] = {};
    // The last byte is held back from gethostname, so the zero-filled buffer stays terminated even
    // if the name is cut.
    gethostname(lHost, sizeof lHost - 1);
    std::string lName;
    if (!VxAccountName<passwd>(&getpwuid_r, lStatus.st_uid, lName, &passwd::pw_name))
        return lFailed;
    vxUtil::String lOwner;
    // Host "node7" and account "render" give "node7\render".
    lOwner.format("%s\\%s", lHost, lName.c_str());
    pInfo.owner = lOwner;
    if (!VxAccountName<group>(&getgrgid_r, lStatus.st_gid, lName, &group::gr_name))
        return lFailed;
    vxUtil::String lGroup;
    lGroup.format("%s\\%s", lHost, lName.c_str());
    pInfo.group = lGroup;
    return lResult;
}

} // namespace pqxsdk_2012_0
