#include "DeleteKeyJoint.h"

#include "Bone.h"
#include "BrushOperation.h"
#include "Displayer.h"
#include "KeyboardEventNotifier.h"
#include "PosingOperation.h"
#include "Skeleton.h"

namespace kalvex {

bool DeleteSelectedJointOnKey(const KeyboardEventNotifier *pKeys, const ClassDesc *pToolClass)
{
    constexpr int s_iDeleteKey = 0x1000007; // Qt::Key_Delete
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    const BrushOperation *pActive = pDisplay ? pDisplay->ActiveBrush() : nullptr;
    Skeleton *pSkeleton = Skeleton::s_pActiveSkeleton;
    if (!pKeys || pKeys->m_iKey != s_iDeleteKey || !pActive || !pActive->IsKindOf(pToolClass) || !pSkeleton ||
        !pSkeleton->m_pSelectedBone)
        return false;
    const int iJoint = pSkeleton->m_pSelectedBone->m_iIndex;
    PosingOperation::DoSelectJoint(pSkeleton, -1, false, false);
    PosingOperation::DoBakePose(pSkeleton, true);
    PosingOperation::DoDeleteJoint(pSkeleton, iJoint, true, pDisplay->m_bMirror);
    return true;
}

} // namespace kalvex
