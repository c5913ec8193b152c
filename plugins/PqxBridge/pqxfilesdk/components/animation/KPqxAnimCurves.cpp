/*
 * Answers null to every request to create or clone a key object; destroying does nothing.
 */
#include "animation/KPqxAnimCurves.h"

namespace pqxsdk_2012_0 {

KPqxAnimKeyObject *KPqxAnimKeyCreate(void *, const void *)
{
    return nullptr;
}

KPqxAnimKeyObject *KPqxAnimKeyClone(const KPqxAnimKeyObject *)
{
    return nullptr;
}

void KPqxAnimKeyDestroy(KPqxAnimKeyObject *) {}

} // namespace pqxsdk_2012_0
