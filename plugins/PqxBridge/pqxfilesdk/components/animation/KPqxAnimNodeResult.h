#pragma once
/// \file KPqxAnimNodeResult.h
/// One node's evaluated transforms, kept inside the node for the evaluator that wrote them last:
/// evaluating a node then reads and writes the node's own memory, with no look-up and no
/// allocation. An evaluator finds the result its own when the owner tag is the one it holds;
/// any other result it takes over and computes afresh.

#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxVector.h"
#include "system/KTime.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

struct KPqxAnimNodeResult
{
    /// The owning evaluator's tag (0: none); tags are never given twice.
    uint64_t mOwner = 0;
    KTime mTime;
    /// The node's own change count, and the change signal when the result was last found
    /// current.
    uint32_t mChangeCount = 0;
    uint64_t mSignal = 0;
    /// The pivot set evaluated in, and whether a write to the node made the result out of date.
    int mPivotSet = 0;
    bool mOutOfDate = false;
    /// This result's number, unique in the process, and the parent's result with the number of
    /// the one the global transform was composed with.
    uint64_t mVersion = 0;
    const KPqxAnimNodeResult *mParent = nullptr;
    uint64_t mParentVersion = 0;
    KPqxVector4 mTranslation, mRotation, mScaling;
    KPqxAffineMatrix mLocal, mGlobal;
};

} // namespace pqxsdk_2012_0
