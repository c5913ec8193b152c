/*
 * Keeps a scene's light, fog and shadow values in one heap record that a handle owns. Create makes
 * the record and fills it through RestoreDefaults; until then, and again after Destroy, setters do
 * nothing and getters answer with fixed fallback values, so callers need no check first. The fog
 * setters work as a pair: each limits its value by the other one stored, which makes their order
 * matter. Only a shadow plane index out of range writes to the error holder.
 */
#include "fileio/KPqxSceneLighting.h"

#include "core/memory/KPqxArray.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxError.h"

#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// Entry n is the text of code n in EError, so a new code needs its text at the same place here.
const char *const cLightingErrors[] = {"Index out of range."};

} // namespace

struct KPqxSceneLighting::Record
{
    KPqxColor mAmbientColor = KPqxColor(1, 1, 1, 1);
    bool mFogEnable = false;
    KPqxColor mFogColor = KPqxColor(1, 1, 1, 1);
    int mFogMode = 0;
    double mFogStart = 0.0;
    double mFogEnd = 0.0;
    double mFogDensity = 0.0;
    bool mShadowEnable = false;
    double mShadowIntensity = 0.0;
    KPqxArray<KPqxShadowPlane> mShadowPlanes;
    KPqxError mError = KPqxError(cLightingErrors, int(std::size(cLightingErrors)));
};

bool KPqxSceneLighting::Create()
{
    // A record held already is reused, but its values are still reset below and its planes
    // dropped; only its error holder keeps its state.
    if (!mRecord)
        mRecord = KPqxNew<Record>();
    if (!mRecord)
        return false;
    RestoreDefaults();
    return true;
}

void KPqxSceneLighting::Destroy()
{
    // The pointer is nulled because the destructor calls Destroy again, which would otherwise free
    // the same record twice.
    KPqxDelete(mRecord);
    mRecord = nullptr;
}

void KPqxSceneLighting::CopyFrom(const KPqxSceneLighting &pOther)
{
    // Copying onto itself has to stop here: the planes are cleared before they are added, so the
    // source would lose its own.
    if (&pOther == this || !mRecord || !pOther.mRecord)
        return;
    Record &r = *mRecord;
    const Record &o = *pOther.mRecord;
    // Values are taken as stored, without the setters' limits, so start and end cannot cut each
    // other while the copy is half done. The error holder is not copied.
    r.mAmbientColor = o.mAmbientColor;
    r.mFogEnable = o.mFogEnable;
    r.mFogColor = o.mFogColor;
    r.mFogMode = o.mFogMode;
    r.mFogStart = o.mFogStart;
    r.mFogEnd = o.mFogEnd;
    r.mFogDensity = o.mFogDensity;
    r.mShadowEnable = o.mShadowEnable;
    r.mShadowIntensity = o.mShadowIntensity;
    r.mShadowPlanes.Clear();
    for (int i = 0; i < o.mShadowPlanes.GetCount(); ++i)
        r.mShadowPlanes.Add(o.mShadowPlanes[i]);
}

void KPqxSceneLighting::RestoreDefaults()
{
    if (!mRecord)
        return;
    Record &r = *mRecord;
    r.mAmbientColor.Set(0.4, 0.4, 0.4, 0.0);
    r.mFogEnable = false;
    r.mFogColor.Set(1.0, 1.0, 1.0, 0.0);
    r.mFogMode = 0;
    r.mFogStart = 0.3;
    r.mFogEnd = 1000.0;
    r.mFogDensity = 0.002;
    r.mShadowEnable = false;
    r.mShadowIntensity = 0.0;
    r.mShadowPlanes.Clear();
}

void KPqxSceneLighting::SetAmbientColor(const KPqxColor &pColor)
{
    if (mRecord)
        mRecord->mAmbientColor.Set(pColor);
}

KPqxColor KPqxSceneLighting::GetAmbientColor() const
{
    return mRecord ? mRecord->mAmbientColor : KPqxColor();
}

void KPqxSceneLighting::SetFogEnable(bool pEnable)
{
    if (mRecord)
        mRecord->mFogEnable = pEnable;
}

bool KPqxSceneLighting::GetFogEnable() const
{
    return mRecord && mRecord->mFogEnable;
}

void KPqxSceneLighting::SetFogColor(const KPqxColor &pColor)
{
    if (mRecord)
        mRecord->mFogColor.Set(pColor);
}

KPqxColor KPqxSceneLighting::GetFogColor() const
{
    return mRecord ? mRecord->mFogColor : KPqxColor();
}

void KPqxSceneLighting::SetFogMode(int pMode)
{
    if (mRecord)
        mRecord->mFogMode = pMode;
}

int KPqxSceneLighting::GetFogMode() const
{
    return mRecord ? mRecord->mFogMode : 0;
}

void KPqxSceneLighting::SetFogDensity(double pDensity)
{
    if (mRecord)
        mRecord->mFogDensity = pDensity;
}

double KPqxSceneLighting::GetFogDensity() const
{
    return mRecord ? mRecord->mFogDensity : 0.0;
}

void KPqxSceneLighting::SetFogStart(double pStart)
{
    // Keeps 0 <= start <= end. With the default end of 1000, a start of 2000 is stored as 1000 and
    // -5 as 0. To move the range up to 2000..3000, set the end first, then the start.
    if (mRecord)
        mRecord->mFogStart = pStart > mRecord->mFogEnd ? mRecord->mFogEnd : pStart < 0.0 ? 0.0 : pStart;
}

double KPqxSceneLighting::GetFogStart() const
{
    return mRecord ? mRecord->mFogStart : 0.0;
}

void KPqxSceneLighting::SetFogEnd(double pEnd)
{
    // The end follows the start already stored: with start 0.3, an end of 0.1 becomes 0.3. To move
    // the range down, set the start first.
    if (mRecord)
        mRecord->mFogEnd = pEnd < mRecord->mFogStart ? mRecord->mFogStart : pEnd;
}

double KPqxSceneLighting::GetFogEnd() const
{
    return mRecord ? mRecord->mFogEnd : 0.0;
}

void KPqxSceneLighting::SetShadowEnable(bool pEnable)
{
    if (mRecord)
        mRecord->mShadowEnable = pEnable;
}

bool KPqxSceneLighting::GetShadowEnable() const
{
    return mRecord && mRecord->mShadowEnable;
}

void KPqxSceneLighting::SetShadowIntensity(double pIntensity)
{
    // Written with >= so that a NaN, which fails both comparisons, ends as 0 rather than being
    // stored.
    if (mRecord)
        mRecord->mShadowIntensity = pIntensity > 300.0 ? 300.0 : pIntensity >= 0.0 ? pIntensity : 0.0;
}

double KPqxSceneLighting::GetShadowIntensity() const
{
    return mRecord ? mRecord->mShadowIntensity : 0.0;
}

bool KPqxSceneLighting::AddShadowPlane(const KPqxShadowPlane &pPlane)
{
    return mRecord && mRecord->mShadowPlanes.Add(pPlane) >= 0;
}

void KPqxSceneLighting::RemoveAllShadowPlanes()
{
    if (mRecord)
        mRecord->mShadowPlanes.Clear();
}

int KPqxSceneLighting::GetShadowPlaneCount() const
{
    return mRecord ? mRecord->mShadowPlanes.GetCount() : 0;
}

KPqxShadowPlane *KPqxSceneLighting::GetShadowPlane(int pIndex)
{
    if (!mRecord)
        return nullptr;
    // With two planes, indexes 0 and 1 pass while -1 and 2 set the error. A later good call does
    // not clear that error.
    if (pIndex < 0 || pIndex >= mRecord->mShadowPlanes.GetCount()) {
        mRecord->mError.SetLastErrorID(eIndexOutOfRange);
        return nullptr;
    }
    // Points into the record's own array, so edits change the scene directly; the pointer ends
    // with RemoveAllShadowPlanes, RestoreDefaults, CopyFrom onto this handle, or Destroy.
    return &mRecord->mShadowPlanes[pIndex];
}

KPqxError *KPqxSceneLighting::GetError()
{
    return mRecord ? &mRecord->mError : nullptr;
}

int KPqxSceneLighting::GetLastErrorID() const
{
    return mRecord ? mRecord->mError.GetLastErrorID() : -1;
}

const char *KPqxSceneLighting::GetLastErrorString() const
{
    return mRecord ? mRecord->mError.GetLastErrorString() : nullptr;
}

} // namespace pqxsdk_2012_0
