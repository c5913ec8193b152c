/*
 * Opens, checks and makes folders by descriptor, then creates, removes and tests files relative to
 * it. Open splits a path into parent and last component and, like OpenBelow, leaves the work to
 * OpenAt, which sets descriptor and state together on success. On failure the state, with an errno
 * in some cases, is what GetReason turns into words. The file operations do nothing unless an open
 * has succeeded, and Close or the destructor gives the descriptor back.
 */
#include "system/KPqxWriteFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// A name that is one component and names no folder above.
bool PqxIsOneComponent(const std::string &pName)
{
    // O_NOFOLLOW guards only the last component of a path, so a name with a "/" in it could still
    // pass through a link on the way.
    return !pName.empty() && pName != "." && pName != ".." && pName.find('/') == std::string::npos;
}

} // namespace

KPqxWriteFolder::~KPqxWriteFolder()
{
    Close();
}

// The source is left closed with descriptor -1, so its destructor cannot close the descriptor this
// object now owns.
KPqxWriteFolder::KPqxWriteFolder(KPqxWriteFolder &&pOther) noexcept
    : mDescriptor(std::exchange(pOther.mDescriptor, -1))
    , mState(std::exchange(pOther.mState, eClosed))
    , mErrno(pOther.mErrno)
{
}

KPqxWriteFolder &KPqxWriteFolder::operator=(KPqxWriteFolder &&pOther) noexcept
{
    if (this != &pOther) {
        // The folder held so far is closed first, or its descriptor would leak when overwritten.
        Close();
        mDescriptor = std::exchange(pOther.mDescriptor, -1);
        mState = std::exchange(pOther.mState, eClosed);
        mErrno = pOther.mErrno;
    }
    return *this;
}

void KPqxWriteFolder::Close()
{
    if (mDescriptor >= 0)
        close(mDescriptor);
    mDescriptor = -1;
    mState = eClosed;
    mErrno = 0;
}

bool KPqxWriteFolder::Open(const char *pPath, bool pCreate)
{
    Close();
    std::string lPath = pPath ? pPath : "";
    // "media//" becomes "media", while the size test keeps a lone "/" from turning into an empty
    // path.
    while (lPath.size() > 1 && (lPath.back() == '/' || lPath.back() == '\\'))
        lPath.pop_back();
    if (lPath.empty() || lPath == "/") {
        mState = lPath.empty() ? eNotMade : eRefused;
        return false;
    }
    const size_t lSeparator = lPath.find_last_of('/');
    // "a/b/c" gives parent "a/b" and name "c"; "c" alone gives parent "."; "/c" gives parent "/".
    const std::string lParentPath =
        lSeparator == std::string::npos ? "." : lSeparator == 0 ? "/" : lPath.substr(0, lSeparator);
    const std::string lName = lSeparator == std::string::npos ? lPath : lPath.substr(lSeparator + 1);
    const int lParent = open(lParentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lParent < 0) {
        mErrno = errno;
        // A missing parent counts as missing only when nothing was to be made; with pCreate set it
        // is a failure, since parents are not made here.
        mState = errno == ENOENT && !pCreate ? eMissing : eNotMade;
        return false;
    }
    const bool lOpen = OpenAt(lParent, lName, pCreate);
    close(lParent);
    return lOpen;
}

bool KPqxWriteFolder::OpenBelow(const KPqxWriteFolder &pParent, const std::string &pName, bool pCreate)
{
    Close();
    if (!pParent.IsOpen() || !PqxIsOneComponent(pName)) {
        mState = eNotMade;
        return false;
    }
    return OpenAt(pParent.mDescriptor, pName, pCreate);
}

bool KPqxWriteFolder::Duplicate(const KPqxWriteFolder &pFolder)
{
    Close();
    // The copy has its own descriptor, so either object can close without affecting the other.
    mDescriptor = pFolder.IsOpen() ? fcntl(pFolder.mDescriptor, F_DUPFD_CLOEXEC, 0) : -1;
    mErrno = mDescriptor < 0 ? errno : 0;
    mState = mDescriptor >= 0 ? eOpen : eNotMade;
    return IsOpen();
}

bool KPqxWriteFolder::OpenAt(int pParent, const std::string &pName, bool pCreate)
{
    if (!PqxIsOneComponent(pName)) {
        mState = eRefused;
        return false;
    }
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int lFolder = openat(pParent, pName.c_str(), kFlags);
    if (lFolder < 0 && errno == ENOENT) {
        if (!pCreate) {
            mState = eMissing;
            return false;
        }
        // Made by someone else meanwhile: it is checked as any existing one.
        if (mkdirat(pParent, pName.c_str(), 0700) != 0 && errno != EEXIST) {
            mErrno = errno;
            mState = eNotMade;
            return false;
        }
        // mkdirat yields no descriptor, so the folder is opened by name again, with the same flags
        // in case something else stands there by now.
        lFolder = openat(pParent, pName.c_str(), kFlags);
    }
    if (lFolder < 0) {
        mErrno = errno;
        // A link (ELOOP) or anything but a folder (ENOTDIR) stands there.
        mState = errno == ELOOP || errno == ENOTDIR ? eRefused : eNotMade;
        return false;
    }
    struct stat lStat;
    // The test runs on the open descriptor, not the name, so the folder checked is the very one
    // used later, even if the name is changed meanwhile.
    if (fstat(lFolder, &lStat) != 0 || !S_ISDIR(lStat.st_mode) || lStat.st_uid != geteuid()) {
        // With errno 0, GetReason falls through to the text about a folder of this user.
        mErrno = 0;
        close(lFolder);
        mState = eRefused;
        return false;
    }
    mDescriptor = lFolder;
    mState = eOpen;
    return true;
}

std::string KPqxWriteFolder::GetReason() const
{
    switch (mState) {
    case eOpen:
        return std::string();
    case eClosed:
        return "not opened";
    case eMissing:
        return "it does not exist";
    case eRefused:
        if (mErrno == ELOOP)
            return "a link stands in its place";
        if (mErrno == ENOTDIR)
            return "a file stands in its place";
        return "it is not a folder of this user";
    case eNotMade:
        break;
    }
    return mErrno ? std::strerror(mErrno) : "it cannot be made";
}

int KPqxWriteFolder::CreateFile(const std::string &pName) const
{
    if (!IsOpen() || !PqxIsOneComponent(pName))
        return -1;
    // The process umask narrows mode 0666. The descriptor is not kept here, so the caller must
    // close it.
    return openat(mDescriptor, pName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
}

void KPqxWriteFolder::RemoveFile(const std::string &pName) const
{
    if (IsOpen() && PqxIsOneComponent(pName))
        unlinkat(mDescriptor, pName.c_str(), 0);
}

bool KPqxWriteFolder::HoldsFile(const std::string &pName) const
{
    struct stat lStat;
    // Without AT_SYMLINK_NOFOLLOW a link to a regular file would be reported as one.
    return IsOpen() && PqxIsOneComponent(pName) &&
           fstatat(mDescriptor, pName.c_str(), &lStat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(lStat.st_mode);
}

} // namespace pqxsdk_2012_0
