// Arbitrary bytes as a point-cache file opened through the SDK's cache object: opening and
// reading every sample the file can hold never crashes, never reads past the end and never
// makes room for samples the file does not hold; a sample read succeeds only when it is there.
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxCache.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    static const std::string s_Path = "/tmp/fuzz_pqx_point_cache_" + std::to_string(getpid()) + ".pc2";
    std::FILE *lFile = std::fopen(s_Path.c_str(), "wb");
    if (!lFile)
        return 0;
    const bool lWritten = std::fwrite(pData, 1, pSize, lFile) == pSize;
    std::fclose(lFile);
    if (!lWritten)
        return 0;

    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxCache *lCache = KPqxCache::Create(lManager, "cache");
    lCache->SetCacheFileFormat(KPqxCache::ePC2);
    lCache->SetCacheFileName("fuzz.pc2", s_Path.c_str());
    if (lCache->OpenFileForRead()) {
        const int lValues = lCache->GetValueCount();
        const int lSamples = lCache->GetSampleCount();
        lCache->GetStartFrame();
        lCache->GetCacheTimePerFrame();
        // No sample lies wholly past the data: a larger header count must be refused unread.
        const size_t lHeld = pSize > 32 ? (pSize - 32) / 4 : 0;
        const bool lFits = lValues > 0 && size_t(lValues) <= lHeld;
        std::vector<double> lBuffer(lFits ? size_t(lValues) : 3);
        const unsigned lPoints = unsigned(lValues / 3);
        const int lReadable = lFits ? int(lHeld / size_t(lValues)) : 0;
        for (int i = 0; i < lSamples && i <= lReadable; ++i)
            if (lCache->Read(i, lBuffer.data(), lPoints) != (i < lReadable))
                std::abort();
        if (lSamples > 0 && lCache->Read(lSamples - 1, lBuffer.data(), lPoints) != (lSamples - 1 < lReadable))
            std::abort();
        if (lCache->Read(0, lBuffer.data(), lPoints + 1))
            std::abort();
        lCache->CloseFile();
    }
    lManager->Destroy();
    return 0;
}
