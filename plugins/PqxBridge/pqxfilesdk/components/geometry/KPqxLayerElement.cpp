// The layer element base: owner list, content stream, index remapping and destruction.
#include "geometry/KPqxLayerElement.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxStream.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxTexture.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// Items are read at most this many at a time, so that a count from a stream is only
// believed as far as data arrives.
constexpr int kLayerElementReadChunk = 64 * 1024;

bool LayerElementWriteInt(KPqxStream &pStream, int32_t pValue)
{
    return pStream.Write(&pValue, sizeof(pValue)) == sizeof(pValue);
}

bool LayerElementReadInt(const KPqxStream &pStream, int32_t &pValue)
{
    return pStream.Read(&pValue, sizeof(pValue)) == sizeof(pValue);
}

/// The polygon sizes of a mesh owner, in polygon order; false when none can be had.
bool LayerElementPolygonSizes(const KPqxLayerContainer *pOwner, KPqxArray<int> &outSizes)
{
    const KPqxMesh *lMesh = KPqxCast<KPqxMesh>(pOwner);
    if (!lMesh)
        return false;
    outSizes.Clear();
    for (int p = 0; p < lMesh->GetPolygonCount(); ++p)
        if (outSizes.Add(lMesh->GetPolygonSize(p)) < 0)
            return false;
    return true;
}

bool LayerElementIsListed(KPqxObject *pObject, int pCount, KPqxObject *(KPqxSdkManager::*pAt)(int) const,
                          const KPqxSdkManager &pManager)
{
    for (int i = 0; i < pCount; ++i)
        if ((pManager.*pAt)(i) == pObject)
            return true;
    return false;
}

} // namespace

KPqxLayerElement::~KPqxLayerElement() = default;

void KPqxLayerElement::SetOwner(KPqxLayerContainer *pOwner)
{
    if (mOwner)
        mOwner->DetachElement(this);
    mOwner = pOwner;
    if (mOwner)
        mOwner->AttachElement(this);
}

void KPqxLayerElement::Destroy()
{
    // Several layers of the owner may share the element: none may keep it.
    for (int i = 0; mOwner && i < mOwner->GetLayerCount(); ++i)
        if (KPqxLayer *lLayer = mOwner->GetLayer(i))
            lLayer->ForgetElement(this);
    if (mOwner)
        mOwner->DetachElement(this);
    mOwner = nullptr;
    if (mLayer)
        mLayer->ForgetElement(this);
    mLayer = nullptr;
    KPqxDelete(this);
}

bool KPqxLayerElement::WriteContent(KPqxStream &pStream) const
{
    const int32_t lLength = int32_t(mName.GetLen());
    return LayerElementWriteInt(pStream, mMappingMode) && LayerElementWriteInt(pStream, mReferenceMode) &&
           LayerElementWriteInt(pStream, lLength) &&
           (lLength == 0 || pStream.Write(mName.BufferConst(), size_t(lLength)) == size_t(lLength));
}

bool KPqxLayerElement::ReadContent(const KPqxStream &pStream)
{
    int32_t lMapping = 0;
    int32_t lReference = 0;
    int32_t lLength = 0;
    if (!LayerElementReadInt(pStream, lMapping))
        return false;
    mMappingMode = lMapping;
    if (!LayerElementReadInt(pStream, lReference))
        return false;
    mReferenceMode = lReference;
    if (!LayerElementReadInt(pStream, lLength) || lLength < 0)
        return false;
    if (lLength == 0)
        return true;
    // The name arrives in chunks too: a length is only believed as far as bytes come.
    KString lName;
    char lChunk[4096];
    for (int32_t lLeft = lLength; lLeft > 0;) {
        const size_t lWant = size_t(lLeft) < sizeof(lChunk) ? size_t(lLeft) : sizeof(lChunk);
        if (pStream.Read(lChunk, lWant) != lWant)
            return false;
        lName += KString(lChunk, lWant);
        lLeft -= int32_t(lWant);
    }
    mName = lName;
    return true;
}

bool KPqxLayerElement::WriteItems(KPqxStream &pStream, const KPqxLayerElementArray &pArray)
{
    const int lCount = pArray.GetCount();
    if (lCount < 0 || !LayerElementWriteInt(pStream, lCount))
        return false;
    const KPqxLayerElementArrayStorage *lStorage = pArray.GetStorage();
    if (lCount == 0)
        return true;
    const size_t lBytes = size_t(lCount) * lStorage->GetItemSize();
    return pStream.Write(lStorage->GetItem(0), lBytes) == lBytes;
}

bool KPqxLayerElement::ReadItems(const KPqxStream &pStream, KPqxLayerElementArray &pArray, bool pDiscard)
{
    int32_t lCount = 0;
    if (!LayerElementReadInt(pStream, lCount) || lCount < 0)
        return false;
    const size_t lItemSize = KPqxLayerElementItemSize(pArray.GetValueType());
    if (pDiscard) {
        char lScratch[4096];
        for (size_t lLeft = size_t(lCount) * lItemSize; lLeft > 0;) {
            const size_t lWant = lLeft < sizeof(lScratch) ? lLeft : sizeof(lScratch);
            if (pStream.Read(lScratch, lWant) != lWant)
                return false;
            lLeft -= lWant;
        }
        return true;
    }
    // The items already held are read over in place; past them the array grows as data arrives.
    for (int lDone = 0; lDone < lCount;) {
        const int lChunk = lCount - lDone < kLayerElementReadChunk ? lCount - lDone : kLayerElementReadChunk;
        if (pArray.GetStorage()->GetCount() < lDone + lChunk)
            pArray.Resize(lDone + lChunk);
        char *lItems = static_cast<char *>(pArray.GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE, pArray.GetValueType()));
        if (!lItems || pArray.GetStorage()->GetCount() < lDone + lChunk) {
            void *lBuffer = lItems;
            pArray.Release(&lBuffer, pArray.GetValueType());
            pArray.Resize(lDone);
            return false;
        }
        const size_t lWant = size_t(lChunk) * lItemSize;
        const size_t lGot = pStream.Read(lItems + size_t(lDone) * lItemSize, lWant);
        // A bool item is one byte 0 or 1; any other byte from a stream reads as true.
        if (pArray.GetValueType() == ePqxBool)
            for (size_t i = 0; i < lGot; ++i)
                lItems[size_t(lDone) + i] = lItems[size_t(lDone) + i] != 0;
        void *lBuffer = lItems;
        pArray.Release(&lBuffer, pArray.GetValueType());
        if (lGot != lWant) {
            // Only whole items read stay.
            pArray.Resize(lDone + int(lGot / lItemSize));
            return false;
        }
        lDone += lChunk;
    }
    if (pArray.GetStorage()->GetCount() != lCount)
        pArray.Resize(lCount);
    return true;
}

void KPqxLayerElement::VetReadObjects(KPqxLayerElementArray &pArray) const
{
    if (pArray.GetValueType() != ePqxReference)
        return;
    const KPqxSdkManager *lManager = mOwner ? mOwner->GetPqxSdkManager() : nullptr;
    // Texture elements take the channel's data type in a layer; materials keep theirs.
    const bool lTextures = mDataType != DTLayerElementMaterial;
    const int lCount = pArray.GetStorage()->GetCount();
    for (int i = 0; i < lCount; ++i) {
        KPqxObject *lObject = nullptr;
        std::memcpy(&lObject, pArray.GetStorage()->GetItem(i), sizeof(lObject));
        bool lLive = false;
        if (lObject && lManager)
            lLive = lTextures ? LayerElementIsListed(lObject, lManager->GetTextureCount(), &KPqxSdkManager::GetTexture, *lManager)
                              : LayerElementIsListed(lObject, lManager->GetSurfaceMaterialCount(),
                                                     &KPqxSdkManager::GetSurfaceMaterial, *lManager);
        if (!lLive)
            std::memset(pArray.GetStorage()->GetItem(i), 0, sizeof(lObject));
    }
}

int KPqxLayerElement::RemapIndexArray(int pNewMapping)
{
    if (mReferenceMode == eDIRECT)
        return -1;
    if (mMappingMode == pNewMapping)
        return 1;
    if (!mIndexArray)
        return 0;
    if (mMappingMode < eNO_MAPPING || mMappingMode > eALL_SAME)
        return 1;
    if (mMappingMode != eBY_POLYGON)
        return -1;
    if (!mOwner || !mOwner->Is(KPqxMesh::ClassId))
        return 0;
    if (pNewMapping < eNO_MAPPING || pNewMapping > eALL_SAME)
        return 1;
    if (pNewMapping != eBY_POLYGON_VERTEX)
        return -1;
    KPqxArray<int> lSizes;
    if (!LayerElementPolygonSizes(mOwner, lSizes))
        return 0;
    KPqxArray<int> lFormer;
    for (int i = 0; i < mIndexArray->GetCount(); ++i)
        lFormer.Add(mIndexArray->GetAt(i));
    mIndexArray->Clear();
    for (int i = 0; i < lFormer.GetCount() && i < lSizes.GetCount(); ++i)
        for (int v = 0; v < lSizes[i]; ++v)
            mIndexArray->Add(lFormer[i]);
    mMappingMode = eBY_POLYGON_VERTEX;
    return 1;
}

} // namespace pqxsdk_2012_0
