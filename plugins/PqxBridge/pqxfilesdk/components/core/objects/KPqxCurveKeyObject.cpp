/*
 * Makes, copies and ends the key objects behind the handles, all in SDK memory.
 */
#include "core/objects/KPqxCurveKeyObject.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

void KPqxCurveKeyObject::CopyFrom(const KPqxCurveKeyInterface *pOther)
{
    const auto *lOther = dynamic_cast<const KPqxCurveKeyObject *>(pOther);
    if (!lOther || lOther == this)
        return;
    // The record brings the time too; this separate call lets an override of the virtual SetTime
    // see it.
    SetTime(lOther->GetTime());
    mRecord = lOther->mRecord;
}

KPqxCurveKeyInterface *KPqxAnimKeyCreate(void *, const void *)
{
    return KPqxNew<KPqxCurveKeyObject>();
}

KPqxCurveKeyInterface *KPqxAnimKeyClone(const KPqxCurveKeyInterface *pKey)
{
    // A key of another implementation casts to null and gets no clone.
    const auto *lKey = dynamic_cast<const KPqxCurveKeyObject *>(pKey);
    return lKey ? KPqxNew<KPqxCurveKeyObject>(*lKey) : nullptr;
}

void KPqxAnimKeyDestroy(KPqxCurveKeyInterface *pKey)
{
    KPqxDelete(pKey);
}

} // namespace pqxsdk_2012_0
