#pragma once
/// \file KPqxTextureLayerConverterItems.h
/// Whole-array reads and writes of layer element arrays for the texture layer converter: an
/// array is copied out under one read lock and written back under one write lock, so the
/// polygon loops work on plain memory instead of taking a lock per item.

#include "geometry/KPqxLayerElementArray.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxLayerElement;
class KPqxNode;
class KPqxSurfaceMaterial;

/// The items of an index array; empty when the array cannot be read.
std::vector<int> KPqxReadIndexItems(const KPqxLayerElement &pElement);
/// The index array becomes the items; false when it cannot be locked for writing.
bool KPqxWriteIndexItems(KPqxLayerElement &pElement, const std::vector<int> &pItems);
/// The object pointers of a direct array of references; empty for another value type.
std::vector<void *> KPqxReadObjectItems(const KPqxLayerElementArray &pArray);
/// The direct array of references becomes the items; false when it cannot be locked.
bool KPqxWriteObjectItems(KPqxLayerElementArray &pArray, const std::vector<void *> &pItems);

/// The node's materials in order; the polygon loops read them here instead of through the
/// node's connections.
std::vector<KPqxSurfaceMaterial *> KPqxReadNodeMaterials(const KPqxNode &pNode);
/// Material i of the list, null outside it.
inline KPqxSurfaceMaterial *KPqxNodeMaterialAt(const std::vector<KPqxSurfaceMaterial *> &pMaterials, int pIndex)
{
    return pIndex >= 0 && size_t(pIndex) < pMaterials.size() ? pMaterials[size_t(pIndex)] : nullptr;
}

/// Item i of the items, -1 outside them.
inline int KPqxIndexItemAt(const std::vector<int> &pItems, int pIndex)
{
    return pIndex >= 0 && size_t(pIndex) < pItems.size() ? pItems[size_t(pIndex)] : -1;
}

} // namespace pqxsdk_2012_0
