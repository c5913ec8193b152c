/*
 * Passes byte operations down a chain of streams until the last one hands them to its file object.
 * Each method asks the inner stream first and uses mFile only without one; with neither, it
 * returns a fixed fallback. Each stream keeps its own mode, set when it is opened, attached or
 * closed, and View depends on it at every level. The base offset is only stored here: no method
 * adds it to a position.
 */
#include "fileio/KPqxStream.h"

#include "fileio/KPqxFormattedText.h"
#include "fileio/KPqxSystemFile.h"
#include "geometryconversion/KPqxMemoryFile.h"

#include <cstdarg>
#include <cstring>

namespace pqxsdk_2012_0 {

KPqxStream::KPqxStream(int64_t pBaseOffset, KPqxStream *pInner, KPqxStreamMode pMode, bool pOwnsInner)
    : mBaseOffset(pBaseOffset)
    , mInner(pInner)
    , mMode(pMode)
    , mOwnsInner(pOwnsInner)
{
}

KPqxStream::~KPqxStream()
{
    // A lent inner stream or file is left alone and must be released by its owner.
    if (mInner && mOwnsInner)
        delete mInner;
    if (mFile && mOwnsFile)
        delete mFile;
}

void KPqxStream::ReplaceFile(KPqxSystemFile *pFile, bool pOwned)
{
    // The old file goes before the new one is stored, so pFile must not be the owned file already
    // held here.
    if (mFile && mOwnsFile)
        delete mFile;
    mFile = pFile;
    mOwnsFile = pOwned;
}

bool KPqxStream::OpenMemory(void *pAddress, size_t pSize, bool pGrowable)
{
    bool lOpened = false;
    if (mInner) {
        lOpened = mInner->OpenMemory(pAddress, pSize, pGrowable);
    } else {
        auto *lMemory = new KPqxMemoryFile;
        ReplaceFile(lMemory, true);
        lOpened = lMemory->SetBuffer(pAddress, pSize, pGrowable);
    }
    // When the block is refused, the new memory file stays in place, but the stream counts as
    // closed.
    mMode = lOpened ? eKPqxStreamReading : eKPqxStreamClosed;
    return lOpened;
}

bool KPqxStream::Attach(KPqxSystemFile *pFile)
{
    if (mInner) {
        const bool lAttached = mInner->Attach(pFile);
        // The file lands at the end of the chain, so the mode worked out there is copied up.
        mMode = mInner->GetMode();
        return lAttached;
    }
    // The file stays the caller's and has to outlive its use here. Attaching null lets go of the
    // present file, leaves the stream closed and still returns true.
    ReplaceFile(pFile, false);
    const int lOpenMode = pFile ? pFile->GetOpenMode() : -1;
    if (lOpenMode == 0)
        mMode = eKPqxStreamReading;
    else if (lOpenMode >= 1 && lOpenMode <= 3)
        mMode = eKPqxStreamWriting;
    else
        mMode = eKPqxStreamClosed;
    return true;
}

bool KPqxStream::Open(const char *pName, const char *pModeText)
{
    bool lOpened = false;
    if (mInner) {
        lOpened = mInner->Open(pName, pModeText);
    } else {
        ReplaceFile(KPqxSystemFile::Create(), true);
        lOpened = mFile->Open(pName, pModeText);
    }
    // Any 'r' counts as reading, so "r+b" gives the reading mode although the file can be written
    // too.
    const bool lReading = pModeText && std::strchr(pModeText, 'r');
    mMode = !lOpened ? eKPqxStreamClosed : (lReading ? eKPqxStreamReading : eKPqxStreamWriting);
    return lOpened;
}

bool KPqxStream::Open(const char *pName, int pModeNumber, bool pText)
{
    bool lOpened = false;
    if (mInner) {
        lOpened = mInner->Open(pName, pModeNumber, pText);
    } else {
        ReplaceFile(KPqxSystemFile::Create(), true);
        lOpened = mFile->Open(pName, pModeNumber, pText);
    }
    // Number 2, read and write, counts as writing, so View returns null for it.
    mMode = !lOpened ? eKPqxStreamClosed : (pModeNumber == 0 ? eKPqxStreamReading : eKPqxStreamWriting);
    return lOpened;
}

bool KPqxStream::Close()
{
    bool lClosed = true;
    if (mInner)
        lClosed = mInner->Close();
    else if (mFile)
        lClosed = mFile->Close();
    // The file object is kept after closing, so its name can still be asked for; the next open
    // replaces it. The mode becomes closed even when closing failed.
    mMode = eKPqxStreamClosed;
    return lClosed;
}

size_t KPqxStream::Read(void *pData, size_t pSize) const
{
    if (mInner)
        return mInner->Read(pData, pSize);
    return mFile ? mFile->Read(pData, pSize) : 0;
}

char *KPqxStream::ReadString(char *pBuffer, int pSize)
{
    if (mInner)
        return mInner->ReadString(pBuffer, pSize);
    return mFile ? mFile->ReadString(pBuffer, pSize, false) : nullptr;
}

size_t KPqxStream::Write(const void *pData, size_t pSize)
{
    if (mInner)
        return mInner->Write(pData, pSize);
    return mFile ? mFile->Write(pData, pSize) : 0;
}

int KPqxStream::Seek(int pOrigin, int64_t pOffset)
{
    if (mInner)
        return mInner->Seek(pOrigin, pOffset);
    return mFile ? mFile->Seek(pOrigin, pOffset) : -1;
}

int64_t KPqxStream::Tell() const
{
    if (mInner)
        return mInner->Tell();
    return mFile ? mFile->Tell() : 0;
}

int KPqxStream::SetPosition(int64_t pPosition)
{
    if (mInner)
        return mInner->SetPosition(pPosition);
    return mFile ? mFile->SetPosition(pPosition) : -1;
}

bool KPqxStream::IsOpen() const
{
    if (mInner)
        return mInner->IsOpen();
    return mFile && mFile->IsOpen();
}

const char *KPqxStream::GetFileName() const
{
    if (mInner)
        return mInner->GetFileName();
    return mFile ? mFile->GetFileName() : "";
}

int KPqxStream::GetError() const
{
    if (mInner)
        return mInner->GetError();
    return mFile ? mFile->GetError() : 0;
}

void KPqxStream::ClearError()
{
    if (mInner)
        mInner->ClearError();
    else if (mFile)
        mFile->ClearError();
}

bool KPqxStream::IsEndOfFile() const
{
    if (mInner)
        return mInner->IsEndOfFile();
    return mFile && mFile->IsEndOfFile();
}

int KPqxStream::Printf(const char *pFormat, ...)
{
    va_list lArgs;
    va_start(lArgs, pFormat);
    const KPqxFormattedText lText(pFormat, lArgs);
    va_end(lArgs);
    // Goes through the virtual Write, not the file's own Printf, so a subclass that transforms
    // bytes sees the text as well. Printing 42 with "%d" returns 2.
    return static_cast<int>(Write(lText.Data(), lText.Size()));
}

int KPqxStream::Truncate(int64_t pSize)
{
    if (mInner)
        return mInner->Truncate(pSize);
    return mFile ? mFile->Truncate(pSize) : -1;
}

void *KPqxStream::GetMemory(size_t &outSize)
{
    if (mInner)
        return mInner->GetMemory(outSize);
    if (mFile)
        return mFile->GetMemory(outSize);
    outSize = 0;
    return nullptr;
}

const unsigned char *KPqxStream::View(int64_t pPosition, size_t pSize) const
{
    // Each stream in the chain repeats this test for its own mode, so one that is not reading is
    // enough to refuse the view.
    if (mMode != eKPqxStreamReading)
        return nullptr;
    if (mInner)
        return mInner->View(pPosition, pSize);
    size_t lSize = 0;
    const auto *lBlock = static_cast<const unsigned char *>(mFile ? mFile->GetMemory(lSize) : nullptr);
    // A disk file read whole, when it can be.
    if (!lBlock && mFile)
        lBlock = mFile->ReadView(lSize);
    // The position is checked first so that the subtraction cannot wrap, and no sum is formed that
    // could overflow. In a block of 100 bytes, position 90 allows 10 bytes but not 20; position
    // 100 allows only an empty range.
    if (!lBlock || pPosition < 0 || uint64_t(pPosition) > lSize || pSize > lSize - size_t(pPosition))
        return nullptr;
    return lBlock + pPosition;
}

} // namespace pqxsdk_2012_0
