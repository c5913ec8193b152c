#pragma once
/// \file KPqxAnimCurveFilters.h
/// The filters over the curve nodes of a node's transform (the matrix converter), and the rest
/// values of the three channels of a transform curve node.

#include "animation/KPqxAnimCurveFilterMatrixConverter.h"
#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveNode;

/// The static values of the three channels of a translation, rotation or scaling curve node
/// (w 0); the setter writes x, y, z into them.
KPqxVector4 KPqxGetTransformChannels(const KPqxAnimCurveNode &pNode);
void KPqxSetTransformChannels(KPqxAnimCurveNode &pNode, const KPqxVector4 &pValues);

} // namespace pqxsdk_2012_0
