#include "readers/KPqxEmbeddedFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

/// An existing folder that is no link, or one made now.
bool PqxPlainFolderOrMade(const std::string &pPath)
{
    struct stat lStat;
    if (lstat(pPath.c_str(), &lStat) == 0)
        return S_ISDIR(lStat.st_mode);
    if (errno != ENOENT)
        return false;
    if (mkdir(pPath.c_str(), 0777) == 0)
        return true;
    // Made meanwhile by someone else: it must still be a plain folder.
    return errno == EEXIST && lstat(pPath.c_str(), &lStat) == 0 && S_ISDIR(lStat.st_mode);
}

} // namespace

KPqxEmbeddedFileSink::KPqxEmbeddedFileSink(std::string pMediaFolder, std::vector<std::string> pComponents)
    : mMediaFolder(std::move(pMediaFolder))
    , mComponents(std::move(pComponents))
{
    mPath = mMediaFolder;
    for (const std::string &lComponent : mComponents) {
        if (!mPath.empty() && mPath.back() != '/' && mPath.back() != '\\')
            mPath += '/';
        mPath += lComponent;
    }
}

KPqxEmbeddedFileSink::~KPqxEmbeddedFileSink()
{
    if (mFile >= 0)
        Finish(false);
}

bool KPqxEmbeddedFileSink::MakePlainFolders(const std::string &pBase, const std::vector<std::string> &pComponents,
                                            size_t pCount)
{
    std::string lFolder = pBase;
    for (size_t i = 0; i < pCount && i < pComponents.size(); ++i) {
        if (!lFolder.empty() && lFolder.back() != '/' && lFolder.back() != '\\')
            lFolder += '/';
        lFolder += pComponents[i];
        if (!PqxPlainFolderOrMade(lFolder))
            return false;
    }
    return true;
}

bool KPqxEmbeddedFileSink::Allocate(int pSize)
{
    if (pSize < 0 || mFailed || mComponents.empty())
        return false;
    if (mFile < 0) {
        if (!MakePlainFolders(mMediaFolder, mComponents, mComponents.size() - 1)) {
            mFailed = true;
            return false;
        }
        mFile = open(mPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (mFile < 0) {
            mFailed = true;
            return false;
        }
    }
    mSize = pSize;
    mPosition = 0;
    return true;
}

bool KPqxEmbeddedFileSink::Append(const void *pData, int pCount)
{
    if (mFile < 0 || mFailed || pCount < 0 || pCount > mSize - mPosition)
        return false;
    const unsigned char *lBytes = static_cast<const unsigned char *>(pData);
    for (int lLeft = pCount; lLeft > 0;) {
        const ssize_t lWritten = write(mFile, lBytes, size_t(lLeft));
        if (lWritten <= 0) {
            mFailed = true;
            return false;
        }
        lBytes += lWritten;
        lLeft -= int(lWritten);
    }
    mPosition += pCount;
    return true;
}

bool KPqxEmbeddedFileSink::Finish(bool pReadSucceeded)
{
    if (mFile < 0)
        return false;
    const bool lClosed = close(mFile) == 0;
    mFile = -1;
    const bool lKept = pReadSucceeded && lClosed && !mFailed && mPosition == mSize;
    if (!lKept)
        unlink(mPath.c_str());
    return lKept;
}

} // namespace pqxsdk_2012_0
