// Whole-array copies of index and object arrays under one lock each.
#include "geometryconversion/KPqxTextureLayerConverterItems.h"

#include "geometry/KPqxLayerElement.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

template <typename T>
std::vector<T> ReadItemsOf(const KPqxLayerElementArray &pArray, EPqxType pType)
{
    std::vector<T> lItems;
    // The array calls here need a non-const reference. The items are only read, under a read lock,
    // so the caller's array keeps its contents.
    auto &lArray = const_cast<KPqxLayerElementArray &>(pArray);
    const int lCount = lArray.GetCount();
    // No items, another value type and a refused lock all give the same empty vector, so a caller
    // cannot tell them apart. The type check also guards the byte copy below, which relies on T
    // having the size of one stored item.
    if (lCount <= 0 || lArray.GetValueType() != pType)
        return lItems;
    void *lBuffer = lArray.GetLocked(KPqxLayerElementArray::eLOCK_READ, pType);
    if (!lBuffer)
        return lItems;
    lItems.resize(size_t(lCount));
    std::memcpy(lItems.data(), lBuffer, sizeof(T) * size_t(lCount));
    lArray.Release(&lBuffer, pType);
    return lItems;
}

template <typename T>
bool WriteItemsOf(KPqxLayerElementArray &pArray, const std::vector<T> &pItems, EPqxType pType)
{
    if (pArray.GetValueType() != pType)
        return false;
    // The resize comes before the lock so that the buffer has room for all the items. Its outcome
    // is read back from the status and the count. A later false from the lock therefore does not
    // mean an untouched array: it already has the new size.
    pArray.Resize(int(pItems.size()));
    if (pArray.GetStatus() != KPqxLayerElementArray::eSUCCESS || pArray.GetCount() != int(pItems.size()))
        return false;
    // An empty list is finished once the array has been resized to zero, and succeeds without a
    // lock.
    if (pItems.empty())
        return true;
    void *lBuffer = pArray.GetLocked(KPqxLayerElementArray::eLOCK_WRITE, pType);
    if (!lBuffer)
        return false;
    std::memcpy(lBuffer, pItems.data(), sizeof(T) * pItems.size());
    pArray.Release(&lBuffer, pType);
    return true;
}

} // namespace

std::vector<int> KPqxReadIndexItems(const KPqxLayerElement &pElement)
{
    return ReadItemsOf<int>(pElement.GetIndexArray(), ePqxInt);
}

bool KPqxWriteIndexItems(KPqxLayerElement &pElement, const std::vector<int> &pItems)
{
    return WriteItemsOf<int>(pElement.GetIndexArray(), pItems, ePqxInt);
}

std::vector<void *> KPqxReadObjectItems(const KPqxLayerElementArray &pArray)
{
    return ReadItemsOf<void *>(pArray, ePqxReference);
}

bool KPqxWriteObjectItems(KPqxLayerElementArray &pArray, const std::vector<void *> &pItems)
{
    return WriteItemsOf<void *>(pArray, pItems, ePqxReference);
}

std::vector<KPqxSurfaceMaterial *> KPqxReadNodeMaterials(const KPqxNode &pNode)
{
    // Slot m holds whatever the node returns for material m, null included, so a position in the
    // vector stays usable as the node's material index.
    std::vector<KPqxSurfaceMaterial *> lMaterials(size_t(pNode.GetMaterialCount()));
    for (size_t m = 0; m < lMaterials.size(); ++m)
        lMaterials[m] = pNode.GetMaterial(int(m));
    return lMaterials;
}

} // namespace pqxsdk_2012_0
