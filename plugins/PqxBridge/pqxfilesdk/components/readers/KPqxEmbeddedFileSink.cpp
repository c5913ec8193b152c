/*
 * Writes an embedded blob to disk in three steps: Allocate opens the target and takes the
 * announced size, Append writes and counts the bytes, and Finish closes the file and decides
 * whether it stays. A failed open or write sets mFailed, after which Allocate and Append refuse.
 * The destructor finishes a file that is still open as failed.
 */
#include "readers/KPqxEmbeddedFileSink.h"

#include "fileio/KPqxFile.h"

#include <unistd.h>

#include <utility>

namespace pqxsdk_2012_0 {

namespace {

void PqxAppendComponent(std::string &pPath, const std::string &pComponent)
{
    if (!pPath.empty() && pPath.back() != '/' && pPath.back() != '\\')
        pPath += '/';
    pPath += pComponent;
}

} // namespace

KPqxEmbeddedFileSink::KPqxEmbeddedFileSink(KPqxFile &pFile, std::string pMediaFolder,
                                           std::vector<std::string> pComponents)
    : mFile(pFile)
    , mComponents(std::move(pComponents))
    , mFolderPath(std::move(pMediaFolder))
{
    // The last component is left out of the folder: a, b and c.png below /m give the folder /m/a/b
    // and the path /m/a/b/c.png.
    for (size_t i = 0; i + 1 < mComponents.size(); ++i)
        PqxAppendComponent(mFolderPath, mComponents[i]);
    mPath = mFolderPath;
    if (!mComponents.empty())
        PqxAppendComponent(mPath, mComponents.back());
}

KPqxEmbeddedFileSink::~KPqxEmbeddedFileSink()
{
    if (mOutput >= 0)
        Finish(false);
}

bool KPqxEmbeddedFileSink::Allocate(int pSize)
{
    if (pSize < 0 || mFailed || mComponents.empty())
        return false;
    if (mOutput < 0) {
        if (mFile.OpenWriteFolder(mFolderPath.c_str(), true, mFolder))
            mOutput = mFolder.CreateFile(mComponents.back());
        if (mOutput < 0) {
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
    // The room left is compared by subtraction, as mPosition + pCount could overflow.
    if (mOutput < 0 || mFailed || pCount < 0 || pCount > mSize - mPosition)
        return false;
    const unsigned char *lBytes = static_cast<const unsigned char *>(pData);
    for (int lLeft = pCount; lLeft > 0;) {
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        const ssize_t lWritten = write(mOutput, lBytes, size_t(lLeft));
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
    if (mOutput < 0)
        return false;
    const bool lClosed = close(mOutput) == 0;
    mOutput = -1;
    // With 100 bytes announced and 80 appended, the file is removed even after a successful read.
    const bool lKept = pReadSucceeded && lClosed && !mFailed && mPosition == mSize;
    if (!lKept)
        mFolder.RemoveFile(mComponents.back());
    return lKept;
}

} // namespace pqxsdk_2012_0
