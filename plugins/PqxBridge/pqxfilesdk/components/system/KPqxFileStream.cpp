/*
 * Holds one disk file object from construction to destruction and reuses it for each `Open`.
 * Reading, writing and moving first ask whether a file is open, so a closed stream never reaches
 * those calls.
 */
#include "system/KPqxFileStream.h"

#include "fileio/KPqxSystemFile.h"

namespace pqxsdk_2012_0 {

KPqxFileStream::KPqxFileStream()
    : mFile(KPqxSystemFile::Create())
{
}

KPqxFileStream::~KPqxFileStream()
{
    delete mFile;
}

bool KPqxFileStream::Open(const char *pPath, const char *pMode)
{
    return mFile->Open(pPath, pMode) && mFile->IsOpen();
}

bool KPqxFileStream::IsOpen() const
{
    return mFile->IsOpen();
}

bool KPqxFileStream::Close()
{
    return mFile->Close();
}

size_t KPqxFileStream::Read(void *pBuffer, size_t pCount)
{
    return mFile->IsOpen() ? mFile->Read(pBuffer, pCount) : 0;
}

size_t KPqxFileStream::Write(const void *pBuffer, size_t pCount)
{
    return mFile->IsOpen() ? mFile->Write(pBuffer, pCount) : 0;
}

bool KPqxFileStream::Seek(int pOrigin, int64_t pOffset)
{
    if (!mFile->IsOpen())
        return true;
    if (pOrigin == 1 || pOrigin == 2)
        return mFile->Seek(pOrigin, pOffset) == 0;
    // Any origin other than 1 or 2 counts as the start. The cast keeps the low 32 bits, so -1
    // becomes 4294967295.
    return mFile->Seek(0, static_cast<int64_t>(static_cast<uint32_t>(pOffset))) == 0;
}

int64_t KPqxFileStream::Tell() const
{
    return mFile->IsOpen() ? mFile->Tell() : 0;
}

} // namespace pqxsdk_2012_0
