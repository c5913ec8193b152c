/*
 * Holds a slot as a null pointer until a value other than its default is stored, so an untouched
 * record owns no vectors and its reads fall back to shared constants. Once allocated, a vector
 * stays until Reset or the destructor, even if the default is written back into it.
 */
#include "scene/KPqxNodePivot.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

const KPqxVector4 cPivotZeroVector(0.0, 0.0, 0.0, 1.0);
const KPqxVector4 cPivotUnitVector(1.0, 1.0, 1.0, 1.0);
const KPqxNodePivot cDefaultPivotRecord;

} // namespace

KPqxNodePivot::~KPqxNodePivot()
{
    Reset();
}

const KPqxVector4 &KPqxNodePivot::GetDefaultVector(int pSlot)
{
    return pSlot == eGeometricScaling ? cPivotUnitVector : cPivotZeroVector;
}

const KPqxNodePivot &KPqxNodePivot::GetDefault()
{
    return cDefaultPivotRecord;
}

const KPqxVector4 &KPqxNodePivot::GetVector(int pSlot) const
{
    if (pSlot < 0 || pSlot >= eVectorCount)
        return cPivotZeroVector;
    return mVectors[pSlot] ? *mVectors[pSlot] : GetDefaultVector(pSlot);
}

void KPqxNodePivot::SetVector(int pSlot, const KPqxVector4 &pValue)
{
    if (pSlot < 0 || pSlot >= eVectorCount)
        return;
    if (!mVectors[pSlot]) {
        const KPqxVector4 &lDefault = GetDefaultVector(pSlot);
        // Only x, y and z decide whether to allocate; the caller's w is ignored, so (0, 0, 0, 0)
        // written to an empty rotation pivot stores nothing.
        if (pValue[0] == lDefault[0] && pValue[1] == lDefault[1] && pValue[2] == lDefault[2])
            return;
        mVectors[pSlot] = KPqxNew<KPqxVector4>();
    }
    if (mVectors[pSlot])
        mVectors[pSlot]->Set(pValue[0], pValue[1], pValue[2], 1.0);
}

void KPqxNodePivot::Reset()
{
    for (KPqxVector4 *&lVector : mVectors) {
        KPqxDelete(lVector);
        lVector = nullptr;
    }
    mRotationOrder = ePqxEulerXYZ;
    mRotationSpaceForLimitOnly = false;
    mQuaternionInterpolation = ePqxQuatInterpOff;
    mPivotState = ePqxPivotReference;
}

} // namespace pqxsdk_2012_0
