#pragma once
/// \file KPqxSampleConversion.h
/// Widening of cached float samples to doubles, the one conversion of every sample read.

#include <cstddef>

namespace pqxsdk_2012_0 {

/// pTo[i] = pFrom[i] for i below pCount; the ranges must not overlap. Uses the widest vector
/// instructions the processor has.
void KPqxWidenSamples(const float *pFrom, double *pTo, size_t pCount);

} // namespace pqxsdk_2012_0
