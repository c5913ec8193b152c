/*
 * Turns the element's mapping mode into one position and, for indexed elements, sends that
 * position through the index array.
 */
#include "geometry/KPqxLayerElementCornerItem.h"

#include "geometry/KPqxLayerElement.h"
#include "geometry/KPqxLayerElementArray.h"

namespace pqxsdk_2012_0 {

int KPqxLayerElementCornerItem(const KPqxLayerElement &pElement, int pPolygon, int pCorner, int pControlPoint)
{
    int lItem = 0;
    switch (pElement.GetMappingMode()) {
    case KPqxLayerElement::eBY_VERTICE:
        lItem = pControlPoint;
        break;
    case KPqxLayerElement::eBY_POLYGON_VERTEX:
        lItem = pCorner;
        break;
    case KPqxLayerElement::eBY_POLYGON:
        lItem = pPolygon;
        break;
    case KPqxLayerElement::eALL_SAME:
        lItem = 0;
        break;
    default:
        return -1;
    }
    if (pElement.GetReferenceMode() == KPqxLayerElement::eDIRECT)
        return lItem;
    const KPqxLayerElementArrayTemplate<int> &lIndices = pElement.GetIndexArray();
    // With indices {2, 0, 1}, position 0 gives 2 and position 3 gives -1. A refused read lock
    // makes the count -1, so every position then gives -1.
    return lItem >= 0 && lItem < lIndices.GetCount() ? lIndices.GetAt(lItem) : -1;
}

} // namespace pqxsdk_2012_0
