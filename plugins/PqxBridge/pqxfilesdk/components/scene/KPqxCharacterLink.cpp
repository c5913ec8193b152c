#include "scene/KPqxCharacterLink.h"

namespace pqxsdk_2012_0 {

KPqxCharacterLink::KPqxCharacterLink()
{
    Reset();
}

KPqxCharacterLink::KPqxCharacterLink(const KPqxCharacterLink &pOther)
{
    *this = pOther;
}

KPqxCharacterLink &KPqxCharacterLink::operator=(const KPqxCharacterLink &pOther)
{
    if (this == &pOther)
        return *this;
    mNode = pOther.mNode;
    mName = pOther.mName;
    mOffsetT = pOther.mOffsetT;
    mOffsetR = pOther.mOffsetR;
    mOffsetS = pOther.mOffsetS;
    mParentOffsetR = pOther.mParentOffsetR;
    mHasRotationSpace = pOther.mHasRotationSpace;
    mRotationLimits = pOther.mRotationLimits;
    mPreRotation = pOther.mPreRotation;
    mPostRotation = pOther.mPostRotation;
    mRotationOrder = pOther.mRotationOrder;
    mAxisLength = pOther.mAxisLength;
    return *this;
}

void KPqxCharacterLink::Reset()
{
    mNode = nullptr;
    mName.Clear();
    mOffsetT = KPqxVector4(0.0, 0.0, 0.0, 1.0);
    mOffsetR = KPqxVector4(0.0, 0.0, 0.0, 1.0);
    mOffsetS = KPqxVector4(1.0, 1.0, 1.0, 1.0);
    mParentOffsetR = KPqxVector4(0.0, 0.0, 0.0, 1.0);
    mHasRotationSpace = false;
    mRotationLimits.SetMinActive(false, false, false);
    mRotationLimits.SetMaxActive(false, false, false);
    mRotationLimits.SetMin(KPqxVector4(0.0, 0.0, 0.0));
    mRotationLimits.SetMax(KPqxVector4(0.0, 0.0, 0.0));
    mPreRotation = KPqxVector4(0.0, 0.0, 0.0, 1.0);
    mPostRotation = KPqxVector4(0.0, 0.0, 0.0, 1.0);
    mRotationOrder = 0;
    mAxisLength = 1.0;
    mLinkProperty = KPqxProperty();
}

} // namespace pqxsdk_2012_0
