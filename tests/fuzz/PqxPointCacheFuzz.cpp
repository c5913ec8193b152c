// Arbitrary bytes as a point-cache file opened through the SDK's cache object: opening and
// reading every sample the file can hold never crashes, never reads past the end and never
// makes room for samples the file does not hold; a sample read succeeds only when it is there.
// The file is also converted into a multi-channel cache in a scratch folder.
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxCache.h"
#include "vxCache/KPqxCacheConversions.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_point_cache", ".pc2", pData, pSize);
    if (lPath.empty())
        return 0;

    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxCache *lCache = KPqxCache::Create(lManager, "cache");
    lCache->SetCacheFileFormat(KPqxCache::ePC2);
    lCache->SetCacheFileName("fuzz.pc2", lPath.c_str());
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

    // One file for the cache, or one per sample for short inputs (every sample is a file).
    char lTemplate[] = "/tmp/pqxpointcachefuzzXXXXXX";
    if (mkdtemp(lTemplate)) {
        const std::string lFolder = std::string(lTemplate) + "/";
        KPqxConvertPc2ToCache(lPath.c_str(), lFolder.c_str(), "fz", pSize < 512 ? int(pSize & 1) : 0, 250);
        std::error_code lIgnored;
        std::filesystem::remove_all(lTemplate, lIgnored);
    }
    return 0;
}
