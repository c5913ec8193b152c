#pragma once
/// \file DaeTranslationCurves.h
/// Moving a node's translation animation by a fixed offset, as when a COLLADA node's origin
/// shifts the whole of its translation.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

class KPqxNode;

/// Adds the offset's x, y and z, each rounded to single precision, to every key of the node's
/// "Lcl Translation" curves X, Y and Z in every animation stack and layer of the node's scene.
/// Missing curves are not made; a node in no scene has none.
void DaeOffsetTranslationCurves(KPqxNode *pNode, const KPqxVector4 &pOffset);

} // namespace pqxsdk_2012_0
