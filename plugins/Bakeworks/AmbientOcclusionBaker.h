#pragma once
// The extraction operation that also reads the settings of the older ambient-occlusion operation.

#include "Mapper.h"

namespace kalvex {

/// Runs like any other `Mapper`. Thread-safety: GUI thread only.
class AmbientOcclusionBaker : public Mapper
{
    KALVEX_DECLARE_CLASS(AmbientOcclusionBaker)
};

} // namespace kalvex
