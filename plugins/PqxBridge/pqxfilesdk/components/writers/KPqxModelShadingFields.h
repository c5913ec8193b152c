#pragma once
/// \file KPqxModelShadingFields.h
/// The values the native writers store for a node's shading mode and culling mode.

namespace pqxsdk_2012_0 {

/// The "Shading" letter of the mode: 'W', 'F', 'Y', 'T', 'U' for modes 1 to 5; 0 (no field)
/// for any other mode.
inline char KPqxShadingCode(int pMode)
{
    constexpr char cCodes[] = {'W', 'F', 'Y', 'T', 'U'};
    return pMode >= 1 && pMode <= 5 ? cCodes[pMode - 1] : '\0';
}

/// The "Culling" text: "CullingOnCCW" for 1, "CullingOnCW" for 2, "CullingOff" for any other.
inline const char *KPqxCullingName(int pMode)
{
    return pMode == 1 ? "CullingOnCCW" : pMode == 2 ? "CullingOnCW" : "CullingOff";
}

} // namespace pqxsdk_2012_0
