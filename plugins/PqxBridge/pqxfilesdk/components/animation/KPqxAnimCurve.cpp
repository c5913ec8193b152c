/*
 * Wraps one KFCurve in an SDK object and passes key edits, reads, evaluation and file access on to
 * it. Methods check HasKey or mCurve first, so that without a curve or key, reads give a fallback
 * and writes do nothing. Extrapolation settings exist twice, in this object's members and in the
 * curve: they are pushed into the curve before it is stored or handed out, and pulled back after
 * it is read. Keys arrive either as handles, from which the record is taken out, or as plain
 * records.
 */
#include "animation/KPqxAnimCurves.h"

#include "core/objects/KPqxAnimCurveKey.h"
#include "core/objects/KPqxCurveKeyObject.h"

namespace pqxsdk_2012_0 {

namespace {

/// The record a key handle carries; null when it holds none.
const KFCurveKeyRecord *AnimCurveKeyRecord(const KPqxAnimCurveKeyBase &pKey)
{
    // Both the handle and the object behind it must have the expected type, or the result is null
    // and the callers refuse the key. The pointer leads into the handle's object, so it is good
    // only while that object lives.
    const auto *lKey = dynamic_cast<const KPqxAnimCurveKey *>(&pKey);
    const auto *lObject = lKey ? dynamic_cast<const KPqxCurveKeyObject *>(lKey->GetImpl()) : nullptr;
    return lObject ? &lObject->GetRecord() : nullptr;
}

/// Key i of the curve as a record: time, value, flags and data words.
KFCurveKeyRecord AnimCurveKeyRecordOf(const KFCurve &pCurve, int pIndex)
{
    KFCurveKeyRecord lRecord;
    lRecord.Set(pCurve.GetKeyTime(pIndex), pCurve.GetKeyValue(pIndex));
    if (const KFCurveKeyAttribute *lAttribute = pCurve.GetKeyAttribute(pIndex))
        lAttribute->CopyToRecord(lRecord);
    // Time and value are set again after the attribute copy, so that they come from the key
    // whatever CopyToRecord wrote to the record.
    lRecord.SetTime(pCurve.GetKeyTime(pIndex));
    lRecord.SetValue(pCurve.GetKeyValue(pIndex));
    return lRecord;
}

} // namespace

KPqxAnimCurveKFCurve::KPqxAnimCurveKFCurve(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mCurve(KFCurve::Create())
{
}

KPqxAnimCurveKFCurve *KPqxAnimCurveKFCurve::Cast(KPqxObject *pObject)
{
    return dynamic_cast<KPqxAnimCurveKFCurve *>(pObject);
}

// The curve goes before the base class part, and the pointer is cleared so that a later call finds
// no curve instead of a destroyed one.
void KPqxAnimCurveKFCurve::Destruct(bool pRecursive, bool pDependents)
{
    KFCurve::Destroy(mCurve);
    mCurve = nullptr;
    KPqxAnimCurve::Destruct(pRecursive, pDependents);
}

void KPqxAnimCurveKFCurve::ClearKeys()
{
    if (mCurve)
        mCurve->ClearKeys();
}

int KPqxAnimCurveKFCurve::AddKey(KTime pTime, const KPqxAnimCurveKeyBase &pKey, int *pHint)
{
    const KFCurveKeyRecord *lRecord = AnimCurveKeyRecord(pKey);
    if (!mCurve || !lRecord)
        return -1;
    return mCurve->AddKey(pTime, *lRecord, pHint);
}

bool KPqxAnimCurveKFCurve::SetKey(int pIndex, const KPqxAnimCurveKeyBase &pKey)
{
    const KFCurveKeyRecord *lRecord = AnimCurveKeyRecord(pKey);
    return HasKey(pIndex) && lRecord && mCurve->SetKey(pIndex, *lRecord);
}

bool KPqxAnimCurveKFCurve::RemoveKeys(int pFirst, int pLast)
{
    return mCurve && mCurve->RemoveKeys(pFirst, pLast);
}

bool KPqxAnimCurveKFCurve::RemoveKey(int pIndex)
{
    return HasKey(pIndex) && mCurve->RemoveKey(pIndex);
}

// The fallback is the infinite time, since 0 would look like the time of a real key.
KTime KPqxAnimCurveKFCurve::GetKeyTime(int pIndex) const
{
    return HasKey(pIndex) ? mCurve->GetKeyTime(pIndex) : KTime(KTime::kInfinite);
}

// The raw setter keeps the index and does not put the key in a new place, unlike
// KFCurve::SetKeyTime, which may remove the key and add it again. Callers must keep the keys in
// time order themselves.
void KPqxAnimCurveKFCurve::SetKeyTime(int pIndex, KTime pTime)
{
    if (HasKey(pIndex))
        mCurve->SetKeyTimeRaw(pIndex, pTime);
}

float KPqxAnimCurveKFCurve::Evaluate(KTime pTime, int *pHint)
{
    return mCurve ? mCurve->Evaluate(pTime, pHint) : 0.0f;
}

float KPqxAnimCurveKFCurve::EvaluateIndex(double pIndex)
{
    return mCurve ? mCurve->EvaluateIndex(pIndex) : 0.0f;
}

bool KPqxAnimCurveKFCurve::GetTimeInterval(KTimeSpan &pSpan) const
{
    // One key alone spans no time, so at least two are needed; on failure pSpan is left as it was.
    // The first and last keys give the ends because keys are held in time order.
    if (!mCurve || mCurve->GetKeyCount() < 2)
        return false;
    pSpan.mStart = mCurve->GetKeyTime(0);
    pSpan.mStop = mCurve->GetKeyTime(mCurve->GetKeyCount() - 1);
    return true;
}

// The members are what counts, and the curve's own settings are overwritten. There is no null
// check here, so callers must have made sure that mCurve is set.
void KPqxAnimCurveKFCurve::PushExtrapolation()
{
    mCurve->SetPreExtrapolation(mPreExtrapolation);
    mCurve->SetPreExtrapolationCount(mPreExtrapolationCount);
    mCurve->SetPostExtrapolation(mPostExtrapolation);
    mCurve->SetPostExtrapolationCount(mPostExtrapolationCount);
}

bool KPqxAnimCurveKFCurve::StoreWithVersion(KPqxFile *pFile, int pKeyVersion)
{
    if (!mCurve || !pFile)
        return false;
    PushExtrapolation();
    return mCurve->WriteToFile(pFile, false, false, pKeyVersion);
}

bool KPqxAnimCurveKFCurve::Store(KPqxFile *pFile)
{
    return StoreWithVersion(pFile, 4008);
}

bool KPqxAnimCurveKFCurve::StoreLegacy(KPqxFile *pFile)
{
    return StoreWithVersion(pFile, 4007);
}

bool KPqxAnimCurveKFCurve::Retrieve(KPqxFile *pFile)
{
    if (!mCurve || !mCurve->ReadFromFile(pFile))
        return false;
    // Without this pull, the next store would push the settings from before the read over those
    // just read. A failed read returns earlier and leaves the members alone.
    mPreExtrapolation = mCurve->GetPreExtrapolation();
    mPreExtrapolationCount = mCurve->GetPreExtrapolationCount();
    mPostExtrapolation = mCurve->GetPostExtrapolation();
    mPostExtrapolationCount = mCurve->GetPostExtrapolationCount();
    return true;
}

void KPqxAnimCurveKFCurve::ReserveKeys(int pCount)
{
    if (mCurve)
        mCurve->ReserveKeysIfUnlocked(pCount);
}

void KPqxAnimCurveKFCurve::BeginKeyModify()
{
    if (mCurve)
        mCurve->BeginKeyModify();
}

void KPqxAnimCurveKFCurve::EndKeyModify()
{
    if (mCurve)
        mCurve->EndKeyModify();
}

int KPqxAnimCurveKFCurve::AddKeyAtTime(KTime pTime, int *pHint)
{
    // Cubic, auto with chord, auto values 0, weights 3333 and 3333, velocities 0.
    KFCurveKeyRecord lRecord;
    lRecord.Set(pTime, 0.0f);
    lRecord.SetFlags(0x2108);
    lRecord.SetDataWord(0, 0);
    lRecord.SetDataWord(1, 0);
    // Multiplying by 0x10001 puts the same 16-bit weight in both halves of the word: 3333 is
    // 0x0D05, so the word becomes 0x0D050D05. The cast to 16 bits keeps anything above them from
    // spilling into the upper half.
    lRecord.SetDataWord(2, uint32_t(uint16_t(KFCurveKeyAttribute::cDefaultWeight)) * 0x10001u);
    lRecord.SetDataWord(3, 0);
    return AddKeyRecord(pTime, lRecord, pHint);
}

double KPqxAnimCurveKFCurve::FindKey(KTime pTime, int *pHint)
{
    return mCurve ? mCurve->FindKey(pTime, pHint) : -1.0;
}

uint32_t KPqxAnimCurveKFCurve::GetKeyInterpolation(int pIndex) const
{
    return HasKey(pIndex) ? mCurve->GetKeyInterpolation(pIndex) : KFCurveKeyAttribute::eInterpolationCubic;
}

void KPqxAnimCurveKFCurve::SetKeyInterpolation(int pIndex, uint32_t pInterpolation)
{
    if (HasKey(pIndex))
        mCurve->SetKeyInterpolation(pIndex, pInterpolation);
}

uint32_t KPqxAnimCurveKFCurve::GetKeyConstantMode(int pIndex) const
{
    const KFCurveKeyAttribute *lAttribute = HasKey(pIndex) ? mCurve->GetKeyAttribute(pIndex) : nullptr;
    // The bit is returned in place, so the result is 0x100 or 0, not 1 or 0. The key's
    // interpolation is not looked at.
    return lAttribute ? lAttribute->mFlags & 0x100u : 0u;
}

uint32_t KPqxAnimCurveKFCurve::GetKeyTangentMode(int pIndex, bool pIncludeOverrides) const
{
    return HasKey(pIndex) ? mCurve->GetKeyTangentMode(pIndex, pIncludeOverrides) : KFCurveKeyAttribute::eTangentAuto;
}

void KPqxAnimCurveKFCurve::SetKeyConstantMode(int pIndex, uint32_t pMode)
{
    if (HasKey(pIndex))
        mCurve->SetKeyConstantMode(pIndex, pMode);
}

// The handle gets a record built from the key as it is now, so later changes to the curve do not
// show in it, and changes to the handle need SetKey to reach the curve. Without such a key a
// default handle is returned.
KPqxAnimCurveKey KPqxAnimCurveKFCurve::GetKey(int pIndex) const
{
    KPqxAnimCurveKey lKey;
    if (!HasKey(pIndex))
        return lKey;
    lKey.SetTime(mCurve->GetKeyTime(pIndex));
    if (auto *lObject = dynamic_cast<KPqxCurveKeyObject *>(lKey.GetImpl()))
        lObject->SetRecord(AnimCurveKeyRecordOf(*mCurve, pIndex));
    return lKey;
}

float KPqxAnimCurveKFCurve::GetKeyValue(int pIndex) const
{
    return HasKey(pIndex) ? mCurve->GetKeyValue(pIndex) : 0.0f;
}

void KPqxAnimCurveKFCurve::SetKeyValue(int pIndex, float pValue)
{
    if (HasKey(pIndex))
        mCurve->SetKeyValue(pIndex, pValue);
}

void KPqxAnimCurveKFCurve::AddToKeyValue(int pIndex, float pDelta)
{
    if (HasKey(pIndex))
        mCurve->AddToKeyValue(pIndex, pDelta);
}

void KPqxAnimCurveKFCurve::MultiplyKeyValue(int pIndex, float pFactor)
{
    if (HasKey(pIndex))
        mCurve->MultiplyKeyValue(pIndex, pFactor);
}

void KPqxAnimCurveKFCurve::SetKeyFull(int pIndex, KTime pTime, float pValue, uint32_t pInterpolation,
                                      uint32_t pTangentMode, float pData0, float pData1, uint32_t pWeightedMode,
                                      float pRightWeight, float pNextLeftWeight, float pRightVelocity,
                                      float pNextLeftVelocity)
{
    if (HasKey(pIndex))
        mCurve->SetKeyFull(pIndex, pTime, pValue, pInterpolation, pTangentMode, pData0, pData1, pWeightedMode,
                           pRightWeight, pNextLeftWeight, pRightVelocity, pNextLeftVelocity);
}

int KPqxAnimCurveKFCurve::InsertKey(KTime pTime, int *pHint)
{
    return mCurve ? mCurve->InsertKey(pTime, pHint) : -1;
}

// Passing false takes in all keys, selected or not, and the curve's default value with them.
bool KPqxAnimCurveKFCurve::ScaleValues(float pFactor)
{
    return mCurve && mCurve->ScaleAllKeysValue(false, pFactor);
}

bool KPqxAnimCurveKFCurve::ScaleValuesAndTangents(float pFactor)
{
    return mCurve && mCurve->ScaleAllKeysValueAndTangents(false, pFactor);
}

void KPqxAnimCurveKFCurve::SetKeyTCB(int pIndex, KTime pTime, float pValue, float pTension, float pContinuity,
                                     float pBias)
{
    if (HasKey(pIndex))
        mCurve->SetKeyTcb(pIndex, pTime, pValue, pTension, pContinuity, pBias);
}

void KPqxAnimCurveKFCurve::SetKeyTangentMode(int pIndex, uint32_t pMode)
{
    if (HasKey(pIndex))
        mCurve->SetKeyTangentMode(pIndex, pMode);
}

// This works on the key's own record, which means its right slope and the next key's left slope.
// The key's own left slope belongs to the key before it and does not change.
void KPqxAnimCurveKFCurve::MultiplyKeyDerivatives(int pIndex, float pFactor)
{
    if (HasKey(pIndex) && pFactor != 1.0f)
        mCurve->ScaleKeyTangents(pIndex, pFactor);
}

// On a user key without break this sets the right slope too.
void KPqxAnimCurveKFCurve::SetKeyLeftDerivative(int pIndex, float pDerivative)
{
    if (HasKey(pIndex))
        mCurve->SetKeyLeftDerivative(pIndex, pDerivative);
}

// Only the right side changes, even on a user key without break, and on the last key nothing is
// stored.
void KPqxAnimCurveKFCurve::SetKeyRightDerivative(int pIndex, float pDerivative)
{
    if (HasKey(pIndex))
        mCurve->SetKeyRightDerivative(pIndex, pDerivative);
}

// With pForceDerivative the slope in pInfo is used even where an auto side would otherwise take
// mAuto; it is still converted when the record needs an auto parameter.
void KPqxAnimCurveKFCurve::SetKeyLeftTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pForceDerivative)
{
    if (HasKey(pIndex))
        mCurve->SetKeyLeftTangentInfo(pIndex, KFCurveTangentInfo(pInfo), pForceDerivative);
}

void KPqxAnimCurveKFCurve::SetKeyRightTangentInfo(int pIndex, const KFCurveTangentInfo &pInfo, bool pForceDerivative)
{
    if (HasKey(pIndex))
        mCurve->SetKeyRightTangentInfo(pIndex, KFCurveTangentInfo(pInfo), pForceDerivative);
}

// This also marks the left side as weighted, so a caller who wants the weight stored but not in
// use must clear the flag afterwards.
void KPqxAnimCurveKFCurve::SetKeyLeftWeight(int pIndex, float pWeight, bool pAdjustTangent)
{
    if (HasKey(pIndex))
        mCurve->SetKeyLeftWeight(pIndex, pWeight, pAdjustTangent);
}

void KPqxAnimCurveKFCurve::SetKeyRightWeight(int pIndex, float pWeight, bool pAdjustTangent)
{
    if (HasKey(pIndex))
        mCurve->SetKeyRightWeight(pIndex, pWeight, pAdjustTangent);
}

void KPqxAnimCurveKFCurve::SetKeyBreak(int pIndex, bool pBreak)
{
    if (HasKey(pIndex))
        mCurve->SetKeyBreak(pIndex, pBreak);
}

bool KPqxAnimCurveKFCurve::GetKeyBreak(int pIndex) const
{
    const KFCurveKeyAttribute *lAttribute = HasKey(pIndex) ? mCurve->GetKeyAttribute(pIndex) : nullptr;
    return lAttribute && (lAttribute->mFlags & KFCurveKeyAttribute::eTangentBreak);
}

// Each use defines a reader that calls the curve's method of the same name, so the name must exist
// in both classes with a single index parameter. Fallback is what callers get when HasKey says no.
// Readers that take a second argument, such as GetKeyLeftAuto, are written out below.
#define PQX_ANIM_CURVE_KEY_READ(Type, Name, Fallback)                                                                 \
    Type KPqxAnimCurveKFCurve::Name(int pIndex) const                                                                 \
    {                                                                                                                  \
        return HasKey(pIndex) ? mCurve->Name(pIndex) : Fallback;                                                       \
    }
PQX_ANIM_CURVE_KEY_READ(float, GetKeyLeftDerivative, 0.0f)
PQX_ANIM_CURVE_KEY_READ(float, GetKeyRightDerivative, 0.0f)
PQX_ANIM_CURVE_KEY_READ(KFCurveTangentInfo, GetKeyLeftTangentInfo, KFCurveTangentInfo())
PQX_ANIM_CURVE_KEY_READ(KFCurveTangentInfo, GetKeyRightTangentInfo, KFCurveTangentInfo())
PQX_ANIM_CURVE_KEY_READ(bool, IsKeyLeftWeighted, false)
PQX_ANIM_CURVE_KEY_READ(bool, IsKeyRightWeighted, false)
PQX_ANIM_CURVE_KEY_READ(float, GetKeyLeftWeight, 0.0f)
PQX_ANIM_CURVE_KEY_READ(float, GetKeyRightWeight, 0.0f)
PQX_ANIM_CURVE_KEY_READ(float, GetKeyLeftVelocity, 0.0f)
PQX_ANIM_CURVE_KEY_READ(float, GetKeyRightVelocity, 0.0f)
#undef PQX_ANIM_CURVE_KEY_READ

float KPqxAnimCurveKFCurve::GetKeyLeftAuto(int pIndex, bool pApplyOverrides) const
{
    return HasKey(pIndex) ? mCurve->GetKeyLeftAuto(pIndex, pApplyOverrides) : 0.0f;
}

float KPqxAnimCurveKFCurve::GetKeyRightAuto(int pIndex, bool pApplyOverrides) const
{
    return HasKey(pIndex) ? mCurve->GetKeyRightAuto(pIndex, pApplyOverrides) : 0.0f;
}

float KPqxAnimCurveKFCurve::EvaluateLeftDerivative(KTime pTime, int *pHint)
{
    return mCurve ? mCurve->EvaluateLeftDerivative(pTime, pHint) : 0.0f;
}

float KPqxAnimCurveKFCurve::EvaluateRightDerivative(KTime pTime, int *pHint)
{
    return mCurve ? mCurve->EvaluateRightDerivative(pTime, pHint) : 0.0f;
}

// The settings are pushed first so that the caller sees the current ones. Extrapolation changed
// directly on the returned curve does not reach the members, and the next push overwrites it. The
// curve still belongs to this object, so the caller must not destroy it.
KFCurve *KPqxAnimCurveKFCurve::GetKFCurve()
{
    if (mCurve)
        PushExtrapolation();
    return mCurve;
}

void KPqxAnimCurveKFCurve::CopyFrom(KPqxAnimCurve &pSource, bool pWithKeys)
{
    // When the source is of this class too, this call also brings its curve's extrapolation
    // settings up to date before the copy.
    KFCurve *lSource = pSource.GetKFCurve();
    if (!mCurve || !lSource)
        return;
    mCurve->CopyFrom(*lSource, pWithKeys);
    // The members follow, or the next store would put the old settings back.
    mPreExtrapolation = pSource.GetPreExtrapolation();
    mPreExtrapolationCount = pSource.GetPreExtrapolationCount();
    mPostExtrapolation = pSource.GetPostExtrapolation();
    mPostExtrapolationCount = pSource.GetPostExtrapolationCount();
}

int KPqxAnimCurveKFCurve::AddKeyRecord(KTime pTime, const KFCurveKeyRecord &pRecord, int *pHint)
{
    return mCurve ? mCurve->AddKey(pTime, pRecord, pHint) : -1;
}

bool KPqxAnimCurveKFCurve::SetKeyRecord(int pIndex, const KFCurveKeyRecord &pRecord)
{
    return HasKey(pIndex) && mCurve->SetKey(pIndex, pRecord);
}

// Takes over the curve and destroys the one held before, unless both are the same, which would
// leave a pointer to a destroyed curve. Null is accepted and leaves the object without a curve.
// The extrapolation members stay, so the next store or GetKFCurve writes them into the new curve.
void KPqxAnimCurveKFCurve::SetKFCurve(KFCurve *pCurve)
{
    if (mCurve != pCurve)
        KFCurve::Destroy(mCurve);
    mCurve = pCurve;
}

} // namespace pqxsdk_2012_0
