// Arbitrary bytes as one 3DS chunk: the first two bytes are its tag, the rest its data. The
// record of the tag is read from a toolkit file, copied, written and freed; no count or size
// read from the data sizes anything the chunk cannot hold.
#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsChunkIo.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2 || pSize > (1u << 20))
        return 0;
    const uint32_t lSize = static_cast<uint32_t>(kTk3dsChunkHeaderSize + pSize - 2);
    std::vector<uint8_t> lChunkBytes = {pData[0], pData[1], uint8_t(lSize), uint8_t(lSize >> 8), uint8_t(lSize >> 16),
                                        uint8_t(lSize >> 24)};
    lChunkBytes.insert(lChunkBytes.end(), pData + 2, pData + pSize);
    const std::string lPath = fuzz::WritePqxInputFile("pqx_3ds_records", ".3ds", lChunkBytes.data(), lChunkBytes.size());
    if (lPath.empty())
        return 0;

    Tk3dsClearErrors();
    Tk3dsFile *lIn = Tk3dsOpenFile(lPath.c_str(), "rb");
    Tk3dsFile *lOut = Tk3dsOpenFile("/dev/null", "wb");
    if (lIn && lOut) {
        Tk3dsChunk *lChunk = nullptr;
        Tk3dsInitChunkAs(&lChunk, pData[0] | (pData[1] << 8));
        lChunk->mSize = lSize;
        lChunk->mFileSlot = lIn->mSlot;
        Tk3dsReadChunkData(lChunk);
        Tk3dsClearErrors();
        Tk3dsChunk *lCopy = nullptr;
        Tk3dsInitChunkAs(&lCopy, lChunk->mTag);
        lCopy->mSize = lSize;
        Tk3dsCopyChunkData(lChunk, lCopy);
        Tk3dsClearErrors();
        Tk3dsSelectFile(lOut);
        lCopy->mOutputSlot = lOut->mSlot;
        Tk3dsWriteChunkHeader(lCopy->mTag, lSize);
        Tk3dsWriteChunkData(lCopy);
        Tk3dsClearErrors();
        Tk3dsReleaseChunk(&lCopy);
        Tk3dsReleaseChunk(&lChunk);
    }
    Tk3dsClearErrors();
    Tk3dsCloseAllFiles();
    Tk3dsClearErrors();
    return 0;
}
