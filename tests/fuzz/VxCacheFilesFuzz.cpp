// Arbitrary bytes read as a multi-channel cache's description and as one of its data files:
// the header, every time block, every channel name, element count and array of each kind.
#include "iff/VLIB/vlibTempName.h"
#include "vxCache/vxCacheDescription.h"
#include "vxCache/vxCacheFileIffIO.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Reads every block of the data file, trying the array kinds in turn.
void VxCacheFuzzBlocks(vxCacheFileIffIO &pFile, size_t pInputSize)
{
    std::vector<uint8_t> lArray;
    int lKind = 0;
    for (int lBlocks = 0; lBlocks < 1000 && pFile.findNextTimeBlock(); ++lBlocks) {
        int32_t lTime = 0;
        pFile.readTime(lTime);
        vxUtil::WString lName;
        for (int lChannels = 0; lChannels < 1000 && pFile.readChannelName(lName); ++lChannels) {
            const uint32_t lCount = pFile.readElementCount();
            // A count whose array cannot be in the input is read with no room at all.
            const uint64_t lBytes = uint64_t(lCount) * 24;
            const uint32_t lAsked = lBytes <= pInputSize ? lCount : 0;
            lArray.assign(size_t(lAsked) * 24 + 1, 0);
            switch (lKind++ % 5) {
            case 0:
                pFile.readDoubleArray(reinterpret_cast<double *>(lArray.data()), lAsked);
                break;
            case 1:
                pFile.readFloatArray(reinterpret_cast<float *>(lArray.data()), lAsked);
                break;
            case 2:
                pFile.readInt32Array(reinterpret_cast<int32_t *>(lArray.data()), lAsked);
                break;
            case 3:
                pFile.readDoubleVectorArray(reinterpret_cast<double *>(lArray.data()), lAsked);
                break;
            default:
                pFile.readFloatVectorArray(reinterpret_cast<float *>(lArray.data()), lAsked);
                break;
            }
        }
        if (pFile.leaveTimeBlock() != 0)
            break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    char lName[4096];
    if (!vlibTempName(lName, sizeof lName, "vxfuzz"))
        return 0;
    if (FILE *lOut = std::fopen(lName, "wb")) {
        std::fwrite(pData, 1, iSize, lOut);
        std::fclose(lOut);
    }
    const vxUtil::WString lPath(lName, vxUtil::EncodingLocale);
    {
        vxCacheDescription lDescription(lPath);
        lDescription.read();
        vxUtil::WString lText;
        for (int i = 0; i < lDescription.channelCount(); ++i)
            lDescription.channelName(i, lText);
    }
    {
        vxCacheFileIffIO lFile(vxCacheFileIO::ModeRead);
        lFile.open(lPath);
        if (lFile.isOpen())
            VxCacheFuzzBlocks(lFile, iSize);
        int32_t lFound = 0;
        if (lFile.isOpen())
            lFile.findTime(250, lFound);
    }
    unlink(lName);
    return 0;
}
