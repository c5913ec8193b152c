#pragma once
/// \file DaePivotStack.h
/// Whether the transform elements of a COLLADA "node" map one by one onto the SDK node's pivot
/// transform (translations, pivots, joint orient, rotation, rotate axis, scale), or the node's
/// transform has to be read as a whole.

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

/// False for any "matrix", for a "translate" or "rotate" whose "sid" names no part of the pivot
/// transform, and when a part appears more often than the pivot transform holds it.
bool DaeFitsPivotTransformStack(const xmlNode *pNode);

} // namespace pqxsdk_2012_0
