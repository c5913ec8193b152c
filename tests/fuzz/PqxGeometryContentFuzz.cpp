// Arbitrary bytes read into a new geometry base as its content: reading never crashes or
// leaks, never makes room for points the bytes do not hold, and whatever was read can be
// measured, boxed, copied and written again.
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayerElementArray.h"

#include "support/pqx/MemoryStream.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxGeometryBase *lGeometry = KPqxGeometryBase::Create(lManager, "geometry");
    test::MemoryStream lStream(std::vector<unsigned char>(pData, pData + pSize));
    lGeometry->ContentReadFrom(lStream);
    // Every point held came from the bytes.
    if (size_t(lGeometry->GetControlPointsCount()) * 32 > pSize)
        std::abort();
    (void)lGeometry->MemoryUsage();
    lGeometry->ComputeBBox();
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    if (lGeometry->GetNormals(&lNormals) && !lNormals)
        std::abort();
    KPqxGeometryBase *lCopy = KPqxGeometryBase::Create(lManager, "copy");
    lCopy->Copy(*lGeometry);
    if (lCopy->GetControlPointsCount() != lGeometry->GetControlPointsCount() ||
        lCopy->GetLayerCount() != lGeometry->GetLayerCount())
        std::abort();
    test::MemoryStream lBack;
    if (!lGeometry->ContentWriteTo(lBack))
        std::abort();
    lManager->Destroy();
    return 0;
}
