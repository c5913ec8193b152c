/*
 * Removes the active skeleton's selected joint, on a direct call or on a matching key, by running
 * three posing operations in a fixed order.
 */
#include "DeleteKeyJoint.h"

#include "Bone.h"
#include "BrushOperation.h"
#include "Displayer.h"
#include "KeyboardEventNotifier.h"
#include "PosingOperation.h"
#include "Skeleton.h"

namespace kalvex {

bool DeleteSelectedJoint()
{
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    const Bone *pSelected = pSkeleton ? pSkeleton->m_pSelectedBone : nullptr;
    if (!pSelected)
        return false;
    // Kept before the first operation clears the selection, because the deletion at the end still
    // has to name the joint.
    const int iJoint = pSelected->m_iIndex;
    const Displayer *pDisplay = Skeleton::s_pDisplayer;
    PosingOperation::DoSelectJoint(pSkeleton, -1, false, false);
    PosingOperation::DoBakePose(pSkeleton, true);
    PosingOperation::DoDeleteJoint(pSkeleton, iJoint, true, pDisplay && pDisplay->m_bMirror);
    return true;
}

bool DeleteSelectedJointOnKey(const KeyboardEventNotifier *pKeys, const ClassDesc *pToolClass)
{
    constexpr int s_iDeleteKey = 0x1000007; // Qt::Key_Delete
    const Displayer *pDisplay = Skeleton::s_pDisplayer;
    const BrushOperation *pActive = pDisplay ? pDisplay->ActiveBrush() : nullptr;
    // A missing notifier, display or brush counts as no match, and the skeleton is left untouched.
    if (!pKeys || pKeys->m_iKey != s_iDeleteKey || !pActive || !pActive->IsKindOf(pToolClass))
        return false;
    return DeleteSelectedJoint();
}

} // namespace kalvex
