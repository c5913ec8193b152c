#pragma once
/// \file KFCurveImportProcessing.h
/// The processing the native readers apply to a curve node once its layers are merged, as the
/// curve library settings say.

#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KFCurveNode;

/// Mode 1 runs the gimbal killer, mode 2 the unroll filter, over the node's tree within
/// [start, stop]; any other mode does nothing. The filter's answer is not reported.
void ApplyImportRotationFilter(KFCurveNode &pNode, KTime pStart, KTime pStop);
/// The constant key reducer over the node's tree within [start, stop], with keep one key and
/// the four tolerances of the import settings.
void ApplyImportConstantKeyReducer(KFCurveNode &pNode, KTime pStart, KTime pStop);

} // namespace pqxsdk_2012_0
