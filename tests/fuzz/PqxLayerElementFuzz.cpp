// Arbitrary bytes read as the content of a layer element: the first byte picks the kind, the
// owner is a mesh of a live manager. Then the count, every item, the memory use and a copy:
// nothing may crash or leak, and every object pointer read back is a live object.
#include "PqxLayerElementKinds.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxStream.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace pqxsdk_2012_0;

namespace {

class FuzzElementStream : public KPqxStream
{
public:
    FuzzElementStream(const uint8_t *pData, size_t pSize)
        : mData(pData)
        , mSize(pSize)
    {
    }
    size_t Write(const void *, size_t) override { return 0; }
    size_t Read(void *pData, size_t pSize) const override
    {
        const size_t lSize = pSize < mSize - mRead ? pSize : mSize - mRead;
        std::memcpy(pData, mData + mRead, lSize);
        mRead += lSize;
        return lSize;
    }

private:
    const uint8_t *mData;
    size_t mSize;
    mutable size_t mRead = 0;
};

bool IsLiveObject(const KPqxSdkManager &pManager, const void *pObject)
{
    for (int i = 0; i < pManager.GetObjectCount(); ++i)
        if (pManager.GetObject(i) == pObject)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 1)
        return 0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxMesh *lMesh = KPqxMesh::Create(lManager, "mesh");
    KPqxSurfaceMaterial::Create(lManager, "material");
    KPqxFileTexture::Create(lManager, "texture");
    KPqxLayerElement *lElement = fuzz::CreatePqxLayerElement(pData[0], lMesh);
    KPqxLayerElement *lCopy = fuzz::CreatePqxLayerElement(pData[0], lMesh);
    if (!lElement || !lCopy)
        abort();
    FuzzElementStream lStream(pData + 1, pSize - 1);
    lElement->ReadContent(lStream);

    KPqxLayerElementArray &lDirect = lElement->GetDirectArray();
    const int lCount = lDirect.GetCount();
    const bool lObjects = lDirect.GetValueType() == ePqxReference && !dynamic_cast<KPqxLayerElementUserData *>(lElement);
    unsigned char lItem[64];
    for (int i = 0; i < lCount; ++i) {
        lDirect.GetAt(i, lItem);
        void *lObject = nullptr;
        std::memcpy(&lObject, lItem, sizeof(lObject));
        if (lObjects && lObject && !IsLiveObject(*lManager, lObject))
            abort();
    }
    KPqxLayerElementArrayTemplate<int> &lIndex = lElement->GetIndexArray();
    for (int i = 0; i < lIndex.GetCount(); ++i)
        (void)lIndex.GetAt(i);
    (void)lElement->MemoryUsage();
    lCopy->GetDirectArray().Resize(lCount > 0 ? lCount : 0);
    lCopy->GetIndexArray() = lIndex;
    (void)lCopy->MemoryUsage();
    lManager->Destroy();
    return 0;
}
