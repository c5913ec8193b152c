#pragma once
/// \file vxCacheDataType.h
/// The data types of a multi-channel cache's channels and the ways a channel is evaluated
/// between two samples. A sample of an array type (2 to 6) holds `count` elements.

#include <cstddef>

namespace pqxsdk_2012_0 {

enum vxCacheDataType : int {
    vxCacheUnknownData = 0,
    vxCacheDouble = 1,
    vxCacheDoubleArray = 2,
    vxCacheDoubleVectorArray = 3,
    vxCacheInt32Array = 4,
    vxCacheFloatArray = 5,
    vxCacheFloatVectorArray = 6,
};

enum vxCacheInterpolation : int {
    vxCacheInterpolateNone = 0,
    vxCacheInterpolatePrevious = 1,
    vxCacheInterpolateNext = 2,
    vxCacheInterpolateLinear = 3,
    vxCacheInterpolateCubic = 4,
};

/// Whether samples of the type are arrays.
constexpr bool vxCacheIsArrayType(int pType)
{
    return pType >= vxCacheDoubleArray && pType <= vxCacheFloatVectorArray;
}

/// Bytes of one element of an array type; 0 for the others.
constexpr size_t vxCacheElementSize(int pType)
{
    switch (pType) {
    case vxCacheDoubleArray:
        return 8;
    case vxCacheDoubleVectorArray:
        return 24;
    case vxCacheInt32Array:
    case vxCacheFloatArray:
        return 4;
    case vxCacheFloatVectorArray:
        return 12;
    default:
        return 0;
    }
}

/// Bytes of one number of an array type's elements (8 for doubles, 4 for floats and 32-bit
/// integers); 0 for the others.
constexpr size_t vxCacheNumberSize(int pType)
{
    switch (pType) {
    case vxCacheDoubleArray:
    case vxCacheDoubleVectorArray:
        return 8;
    case vxCacheInt32Array:
    case vxCacheFloatArray:
    case vxCacheFloatVectorArray:
        return 4;
    default:
        return 0;
    }
}

} // namespace pqxsdk_2012_0
