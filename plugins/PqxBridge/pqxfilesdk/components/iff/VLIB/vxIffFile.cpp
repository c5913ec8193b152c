/*
 * Keeps one VlibFile behind a single pointer: setFile and the destructor both go through close,
 * and the chunk and string calls hand that pointer to the vlib functions and return their result
 * codes unchanged.
 */
#include "iff/VLIB/vxIffFile.h"

#include "iff/VLIB/vlibChunkSteps.h"

namespace pqxsdk_2012_0 {

vxIffFile::~vxIffFile()
{
    close();
}

void vxIffFile::setFile(VlibFile *pFile)
{
    // Setting the file already held must not close it, or the pointer stored next would name a
    // closed file. Null closes the held file and leaves none.
    if (mFile && mFile != pFile)
        close();
    mFile = pFile;
}

int vxIffFile::close()
{
    if (!mFile)
        return 0;
    VlibFile *lFile = mFile;
    // Cleared before the close, so the destructor cannot close the same file twice, whatever
    // vlibClose answers.
    mFile = nullptr;
    return vlibClose(lFile);
}

int vxIffFile::beginChunk(vxIffTag pTag, uint32_t pSize)
{
    // Only 0x80000000 becomes -1; widening to 64 bits keeps larger sizes positive, so 0xFFFFFFFF
    // arrives as 4294967295.
    return vlibBeginChunk(mFile, pTag, pSize == kUnknownSize ? -1 : int64_t(pSize));
}

int vxIffFile::writeChunk(vxIffTag pTag, int64_t pCount, const void *pBytes)
{
    return vlibWriteChunk(mFile, pTag, pCount, pBytes);
}

int vxIffFile::endChunk()
{
    return vlibEndChunk(mFile);
}

int vxIffFile::beginGroup(vxIffTag pId, vxIffTag pType)
{
    return mFile ? vlibBeginGroup(mFile, pId, pType) : vlibChunkFail(VlibErrorBadArgument);
}

int vxIffFile::endGroup()
{
    return vlibEndGroup(mFile);
}

int vxIffFile::writeString(const char *pText)
{
    return vlibWriteString(mFile, pText);
}

} // namespace pqxsdk_2012_0
