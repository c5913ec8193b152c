#include "scene/KPqxCharacter.h"

namespace pqxsdk_2012_0 {

KPqxCharacter::KPqxCharacter(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mControlSet(this)
{
}

void KPqxCharacter::Destruct(bool pRecursive, bool pDependents)
{
    mControlSet.Reset();
    KPqxConstraint::Destruct(pRecursive, pDependents);
}

} // namespace pqxsdk_2012_0
