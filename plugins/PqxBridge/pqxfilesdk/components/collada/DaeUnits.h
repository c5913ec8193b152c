#pragma once
/// \file DaeUnits.h
/// The length unit of a COLLADA "unit" element: its "meter" attribute (metres per unit)
/// becomes the SDK unit of scale factor meter x 100 (centimetres per unit), multiplier 1.

#include "geometry/KPqxSystemUnit.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

/// The unit of the element; without element or "meter" attribute one metre. An empty "meter"
/// reads as 0, which gives the scale factor 0: callers that divide by it test it first.
void DaeReadUnit(KPqxSystemUnit &outUnit, const xmlNode *pUnit);
/// A unit of meter x 100 in SDK memory, for the caller to end with `KPqxDelete`; null without
/// memory.
KPqxSystemUnit *DaeMakeUnit(double pMeter);
/// A film size in inches as centimetres, cut (not rounded) to five decimals; the factor is
/// 2.54 as a single-precision number, as the film sizes of other writers are.
double DaeInchesToCentimeters(double pInches);

} // namespace pqxsdk_2012_0
