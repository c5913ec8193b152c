#pragma once
/// \file KPqxLayerElementCornerItem.h
/// The item of a layer element's values that a polygon corner takes, as writers of formats
/// with one value list per corner resolve it.

namespace pqxsdk_2012_0 {

class KPqxLayerElement;

/// By the element's mapping (the control point, the running corner number, the polygon, or
/// the one item of an element all same) and, unless the element references directly, through
/// its index array. -1 for another mapping or a position outside the index array.
int KPqxLayerElementCornerItem(const KPqxLayerElement &pElement, int pPolygon, int pCorner, int pControlPoint);

} // namespace pqxsdk_2012_0
