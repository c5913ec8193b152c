/*
 * Keeps a curve key's time in the handle and forwards everything else to one key object held by
 * pointer. Each handle owns its object alone: copying clones it and destruction ends it. Writes
 * that take a time update both the handle and the key object, while value, mode and tangent reads
 * ask the key object.
 */
#include "core/objects/KPqxAnimCurveKey.h"

#include "core/objects/KPqxCurveKeyInterface.h"
#include "system/KPqxAnimKeyHooks.h"

namespace pqxsdk_2012_0 {

namespace {

KPqxCurveKeyInterface *CloneKey(const KPqxCurveKeyInterface *pKey)
{
    // Looked up on every call, so a hook installed later also serves handles that already exist.
    const KPqxAnimKeyCloneFunction lClone = KPqxGetAnimKeyCloneHook();
    return pKey && lClone ? lClone(pKey) : nullptr;
}

void DestroyKey(KPqxCurveKeyInterface *pKey)
{
    const KPqxAnimKeyDestroyFunction lDestroy = KPqxGetAnimKeyDestroyHook();
    if (pKey && lDestroy)
        lDestroy(pKey);
}

} // namespace

KPqxAnimCurveKey::KPqxAnimCurveKey(KTime pTime, float pValue)
    : KPqxAnimCurveKeyBase(pTime)
{
    if (const KPqxAnimKeyCreateFunction lCreate = KPqxGetAnimKeyCreateHook())
        mImpl = lCreate(this, nullptr);
    if (mImpl)
        mImpl->Set(pTime, pValue);
}

KPqxAnimCurveKey::KPqxAnimCurveKey(const KPqxAnimCurveKey &pOther)
    : KPqxAnimCurveKeyBase(pOther)
    , mImpl(CloneKey(pOther.mImpl))
{
}

KPqxAnimCurveKey &KPqxAnimCurveKey::operator=(const KPqxAnimCurveKey &pOther)
{
    // Keeps the key object on self-assignment, where a failed clone would otherwise lose it.
    if (this == &pOther)
        return *this;
    // A null clone still replaces the old key object, leaving this handle with the new time and no
    // key.
    KPqxCurveKeyInterface *lImpl = CloneKey(pOther.mImpl);
    DestroyKey(mImpl);
    mImpl = lImpl;
    mTime = pOther.mTime;
    return *this;
}

KPqxAnimCurveKey::~KPqxAnimCurveKey()
{
    DestroyKey(mImpl);
}

void KPqxAnimCurveKey::Set(KTime pTime, float pValue)
{
    mTime = pTime;
    if (mImpl)
        mImpl->Set(pTime, pValue);
}

void KPqxAnimCurveKey::SetTCB(KTime pTime, float pValue, float pTension, float pContinuity, float pBias)
{
    mTime = pTime;
    if (mImpl)
        mImpl->SetTCB(pTime, pValue, pTension, pContinuity, pBias);
}

float KPqxAnimCurveKey::GetValue() const
{
    return mImpl ? mImpl->GetValue() : 0.0f;
}

void KPqxAnimCurveKey::SetValue(float pValue)
{
    // Without a key object the value is dropped: after SetValue(5), GetValue still answers 0.
    if (mImpl)
        mImpl->SetValue(pValue);
}

uint32_t KPqxAnimCurveKey::GetInterpolation() const
{
    return mImpl ? mImpl->GetInterpolation() : 0;
}

uint32_t KPqxAnimCurveKey::GetTangentMode(bool pWithExtraFlags) const
{
    return mImpl ? mImpl->GetTangentMode(pWithExtraFlags) : 0;
}

float KPqxAnimCurveKey::GetTangentData(int pIndex) const
{
    return mImpl ? mImpl->GetTangentData(pIndex) : 0.0f;
}

} // namespace pqxsdk_2012_0
