#pragma once
/// \file KPqxNodeTransformData.h
/// The private transform record a node owns: the target rotations, shading and take modes,
/// the inherit type the evaluator reads and the names read for the node's children.

#include "core/math/KPqxVector.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

/// 0 none, 1 to 5 the shading letters 'W', 'F', 'Y', 'T', 'U'.
using EPqxShadingMode = int;

struct KPqxNodeTransformData
{
    KPqxNodeTransformData() = default;
    KPqxNodeTransformData(const KPqxNodeTransformData &) = delete;
    KPqxNodeTransformData &operator=(const KPqxNodeTransformData &) = delete;
    /// Ends the names the list owns.
    ~KPqxNodeTransformData();

    KPqxVector4 mPostTargetRotation{0.0, 0.0, 0.0, 0.0};
    KPqxVector4 mUpTargetRotation{0.0, 0.0, 0.0, 0.0};
    EPqxShadingMode mShadingMode = 0;
    bool mMultiLayer = false;
    int mMultiTake = 1;
    int mInheritType = 0;
    /// The state of each pivot set (0 active, 1 reference).
    int mPivotState[2] = {0, 0};
    /// Each made with `KPqxNew`.
    KPqxArray<KString *> mNames;
};

} // namespace pqxsdk_2012_0
