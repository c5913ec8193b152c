// Arbitrary bytes read into a new patch as its content: reading never crashes, never makes
// room for points the bytes do not hold, and a patch reported as read has exactly its grid of
// control points and writes back the very members and points it consumed.
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxPatch.h"

#include "support/pqx/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxPatch *lPatch = KPqxPatch::Create(lManager, "patch");
    test::MemoryStream lStream(std::vector<unsigned char>(pData, pData + pSize));
    const bool lRead = lPatch->ContentReadFrom(lStream);
    // Every point held came from the bytes: 34 bytes of members and 8 of counts go first.
    if (size_t(lPatch->GetControlPointsCount()) * 32 > pSize)
        std::abort();
    if (lRead) {
        if (int64_t(lPatch->GetUCount()) * lPatch->GetVCount() != lPatch->GetControlPointsCount())
            std::abort();
        test::MemoryStream lBack;
        if (!lPatch->ContentWriteTo(lBack))
            std::abort();
        // The members, the points and the layer count come back as read; the layers' own
        // entries may differ (objects no longer alive, user data that is never read).
        const size_t lFixed = 34 + 4 + size_t(lPatch->GetControlPointsCount()) * 32 + 4;
        if (lBack.Bytes().size() < lFixed || lStream.Position() < lFixed)
            std::abort();
        for (size_t i = 0; i < lFixed; ++i) {
            // Flags read as true from any byte other than 0 and come back as 1.
            const bool lFlag = i >= 24 && i < 30;
            if (lFlag ? (lBack.Bytes()[i] != 0) != (pData[i] != 0) : lBack.Bytes()[i] != pData[i])
                std::abort();
        }
    }
    lManager->Destroy();
    return 0;
}
