/*
 * Translates a kind number into one of a node's three limits and forwards reads and writes to it.
 * Rotation is special: besides its own bounds and flags it involves the node's source pivot, so
 * several methods write to the limited node and do nothing when there is none. ComputeFromNode
 * ties these together, deriving a bone length, bounds and pivot rotations from the node's current
 * transforms. What it writes depends on which limits are already active, so the active states must
 * be set before it is called.
 */
#include "scene/KPqxLimitsHelper.h"

#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "scene/KPqxLimits.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <cmath>

namespace pqxsdk_2012_0 {

// A const method can hand out a writable limit because mLimits is a reference, whose target does
// not become const with the helper. Null for an unknown kind is what the callers test.
KPqxLimits *KPqxLimitsHelper::Select(int pKind) const
{
    switch (pKind) {
    case eTranslation:
        return &mLimits.GetTranslationLimits();
    case eRotation:
        return &mLimits.GetRotationLimits();
    case eScaling:
        return &mLimits.GetScalingLimits();
    default:
        return nullptr;
    }
}

KPqxVector4 KPqxLimitsHelper::GetMin(int pKind) const
{
    const KPqxLimits *lLimits = Select(pKind);
    return lLimits ? lLimits->GetMin() : KPqxVector4(0, 0, 0, 0);
}

KPqxVector4 KPqxLimitsHelper::GetMax(int pKind) const
{
    const KPqxLimits *lLimits = Select(pKind);
    return lLimits ? lLimits->GetMax() : KPqxVector4(0, 0, 0, 0);
}

void KPqxLimitsHelper::SetMin(int pKind, const KPqxVector4 &pMin)
{
    if (KPqxLimits *lLimits = Select(pKind))
        lLimits->SetMin(pMin);
}

void KPqxLimitsHelper::SetMax(int pKind, const KPqxVector4 &pMax)
{
    if (KPqxLimits *lLimits = Select(pKind))
        lLimits->SetMax(pMax);
}

} // namespace pqxsdk_2012_0

namespace pqxsdk_2012_0 {

void KPqxLimitsHelper::SetLimitActive(int pKind, bool pOff)
{
    switch (pKind) {
    case eTranslation:
        mLimits.SetTranslationLimitActive(!pOff);
        break;
    case eRotation:
        mLimits.SetRotationLimitActive(!pOff);
        // Only switching on touches the node. SetLimitActive(eRotation, true) clears the active
        // bit and leaves the node's rotation space setting as it was.
        if (!pOff)
            if (KPqxNode *lNode = mLimits.GetLimitedNode())
                lNode->SetRotationSpaceForLimitOnly(ePqxSourcePivot, true);
        break;
    case eScaling:
        mLimits.SetScalingLimitActive(!pOff);
        break;
    default:
        break;
    }
}

bool KPqxLimitsHelper::GetLimitActive(int pKind) const
{
    switch (pKind) {
    case eTranslation:
        return mLimits.GetTranslationLimitActive();
    case eRotation:
        return mLimits.GetRotationLimitActive();
    case eScaling:
        return mLimits.GetScalingLimitActive();
    default:
        return false;
    }
}

void KPqxLimitsHelper::SetMinMaxEnabled(int pKind, bool pOn)
{
    KPqxLimits *lLimits = Select(pKind);
    if (!lLimits)
        return;
    bool lMin[3], lMax[3];
    lLimits->GetMinActive(lMin[0], lMin[1], lMin[2]);
    lLimits->GetMaxActive(lMax[0], lMax[1], lMax[2]);
    // Counts as enabled only with all six flags on. With just the three minimums on, pOn true sets
    // all six, while pOn false matches the state and leaves the three as they are. The active bit
    // plays no part.
    const bool lEnabled = lMin[0] && lMin[1] && lMin[2] && lMax[0] && lMax[1] && lMax[2];
    if (lEnabled == pOn)
        return;
    lLimits->SetMinActive(pOn, pOn, pOn);
    lLimits->SetMaxActive(pOn, pOn, pOn);
}

void KPqxLimitsHelper::SetLimitValue(int pKind, const KPqxVector4 &pValue)
{
    if (pKind == eRotation) {
        if (KPqxNode *lNode = mLimits.GetLimitedNode())
            lNode->SetPreRotation(ePqxSourcePivot, pValue);
        return;
    }
    // Equal bounds pin the channel: with both set to 5 on X, an input of 9 or 2 comes out as 5
    // once the X flags are enabled. Those flags are not set here.
    SetMin(pKind, pValue);
    SetMax(pKind, pValue);
}

void KPqxLimitsHelper::SetRotationOrderSpheric(bool pFlag)
{
    if (KPqxNode *lNode = mLimits.GetLimitedNode())
        lNode->SetRotationOrder(ePqxSourcePivot, pFlag ? ePqxEulerXYZ : ePqxSphericXYZ);
}

void KPqxLimitsHelper::SetPostRotation(const KPqxVector4 &pRotation)
{
    if (KPqxNode *lNode = mLimits.GetLimitedNode())
        lNode->SetPostRotation(ePqxSourcePivot, pRotation);
}

KPqxVector4 KPqxLimitsHelper::GetOwnerPostRotation() const
{
    const KPqxNode *lNode = mLimits.GetLimitedNode();
    return lNode ? lNode->GetPostRotation(ePqxSourcePivot) : KPqxVector4(0.0, 0.0, 0.0, 0.0);
}

// The axis part (0, -z, y) is the cross product of X and the direction, and w is 1 + x, which fits
// only a direction of length 1. For (0, 1, 0) this gives (0, 0, 1, 1), a quarter turn about Z. For
// (-1, 0, 0) all four parts are 0, hence the replacement.
KPqxVector4 KPqxLimitsHelper::RotationOfXOnto(const KPqxVector4 &pDirection)
{
    // The half-way quaternion between X and d; opposite to X it degenerates, and a half turn
    // about Z serves.
    KPqxQuaternion lTurn(0.0, -pDirection[2], pDirection[1], 1.0 + pDirection[0]);
    if (std::fabs(lTurn[3]) < 1e-9)
        lTurn = KPqxQuaternion(0.0, 0.0, 1.0, 0.0);
    KPqxMatrix lMatrix;
    lMatrix.SetQuaternion(lTurn);
    return lMatrix.GetEulerAngles();
}

// The pre-rotation is written to pNode, but the post-rotation and rotation order go to the limits'
// own node, so pNode has to be that node for the three to belong together.
void KPqxLimitsHelper::ComputeFromNode(KPqxNode &pNode)
{
    KPqxNode *lParent = pNode.GetParent();
    if (!lParent || (mLimits.GetTranslationLimitActive() && mLimits.GetRotationLimitActive() &&
                     mLimits.GetScalingLimitActive()))
        return;
    const KTime lAnyTime(KTime::kInfinite);
    const KPqxAffineMatrix lGlobal = pNode.EvaluateGlobalTransform(lAnyTime);
    const KPqxAffineMatrix lParentGlobal = lParent->EvaluateGlobalTransform(lAnyTime);
    const KPqxVector4 lHere = lGlobal.GetT(), lThere = lParentGlobal.GetT();
    KPqxVector4 lBone(lHere[0] - lThere[0], lHere[1] - lThere[1], lHere[2] - lThere[2], 0.0);
    // The length is stored even when the rotation limits are active and the pivots are left alone;
    // an early return above keeps the previous length.
    mLength = lBone.Length();

    if (!mLimits.GetTranslationLimitActive())
        SetLimitValue(eTranslation, pNode.EvaluateLocalTranslation(lAnyTime));
    if (!mLimits.GetScalingLimitActive())
        SetLimitValue(eScaling, pNode.EvaluateLocalScaling(lAnyTime));
    if (mLimits.GetRotationLimitActive())
        return;
    // Without a length the bone has no direction to turn X onto, so the pre- and post-rotation
    // keep their values and only the order changes.
    if (mLength <= 0.0) {
        SetRotationOrderSpheric(false);
        return;
    }
    // The bone in the node's own frame: its global rotation undone.
    KPqxAffineMatrix lRotation;
    // Only the rotation is taken over, so the node's position and scaling do not distort the
    // direction. With the parent at the origin and the node at (0, 5, 0), turned 90 degrees about
    // Z, the bone (0, 5, 0) becomes (5, 0, 0) and the resulting angles are zero.
    lRotation.SetR(lGlobal.GetR());
    KPqxVector4 lLocal = lRotation.Inverse().MultT(lBone);
    lLocal.Normalize();
    const KPqxVector4 lAngles = RotationOfXOnto(lLocal);
    pNode.SetPreRotation(ePqxSourcePivot, lAngles);
    SetPostRotation(lAngles);
    SetRotationOrderSpheric(true);
}

} // namespace pqxsdk_2012_0
