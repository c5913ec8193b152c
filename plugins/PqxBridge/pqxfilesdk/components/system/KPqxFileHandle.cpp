/*
 * Each operation checks its arguments and that a file is open, then passes the call to one owned
 * disk file object. That object is made in the constructor and reused by each `Open`, which closes
 * an earlier file first.
 */
#include "system/KPqxFileHandle.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxSystemFile.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace pqxsdk_2012_0 {

KPqxFileHandle::KPqxFileHandle()
    : mFile(KPqxNew<KPqxSystemFile>())
{
}

KPqxFileHandle::~KPqxFileHandle()
{
    if (mFile)
        mFile->Close();
    KPqxDelete(mFile);
}

bool KPqxFileHandle::Open(const char *pFileName, const char *pMode)
{
    if (!mFile || !pFileName || !pMode)
        return false;
    if (mFile->IsOpen())
        mFile->Close();
    return mFile->Open(pFileName, pMode);
}

bool KPqxFileHandle::Close()
{
    return !IsOpen() || mFile->Close();
}

bool KPqxFileHandle::IsOpen() const
{
    return mFile && mFile->IsOpen();
}

char *KPqxFileHandle::ReadString(char *pBuffer, int pSize, bool pToken)
{
    // Two bytes are the least that hold one character and its NUL.
    if (!IsOpen() || !pBuffer || pSize < 2)
        return nullptr;
    return mFile->ReadString(pBuffer, pSize, pToken);
}

size_t KPqxFileHandle::Read(void *pBuffer, size_t pCount)
{
    if (!IsOpen() || !pBuffer)
        return 0;
    return mFile->Read(pBuffer, pCount);
}

bool KPqxFileHandle::Seek(int pOrigin, int64_t pOffset)
{
    return IsOpen() && mFile->Seek(pOrigin, pOffset) == 0;
}

int64_t KPqxFileHandle::Tell() const
{
    return IsOpen() ? mFile->Tell() : 0;
}

bool KPqxFileHandle::IsEndOfFile() const
{
    return IsOpen() && mFile->IsEndOfFile();
}

size_t KPqxFileHandle::Print(const char *pFormat, ...)
{
    if (!IsOpen() || !pFormat)
        return 0;
    char lFixed[cPrintBufferSize];
    va_list lArguments;
    va_start(lArguments, pFormat);
    va_list lAgain;
    // The first `vsnprintf` uses up the list it is given, so the second pass needs this copy; each
    // way out below must end it.
    va_copy(lAgain, lArguments);
    const int lLength = std::vsnprintf(lFixed, sizeof lFixed, pFormat, lArguments);
    va_end(lArguments);
    if (lLength < 0) {
        va_end(lAgain);
        return 0;
    }
    // The length leaves out the NUL: 16383 characters still fit the buffer of 16384, while 16384
    // go to the measured one.
    if (size_t(lLength) < sizeof lFixed) {
        va_end(lAgain);
        return mFile->Write(lFixed, size_t(lLength));
    }
    std::vector<char> lMeasured(size_t(lLength) + 1);
    std::vsnprintf(lMeasured.data(), lMeasured.size(), pFormat, lAgain);
    va_end(lAgain);
    // The length, not the vector's size, is written, which keeps the NUL out of the file.
    return mFile->Write(lMeasured.data(), size_t(lLength));
}

} // namespace pqxsdk_2012_0
