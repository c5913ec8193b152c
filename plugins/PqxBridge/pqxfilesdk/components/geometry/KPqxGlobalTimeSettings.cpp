/*
 * Keeps a scene's time settings in one heap record that the handle reaches through a single
 * pointer. `Create` has to run before a setter has an effect, because the accessors test that
 * pointer first and fall back to fixed answers without it. The markers are copies owned by the
 * record, and the reference index is a position among them, so both are reset together. A refused
 * index leaves its code in the record's error holder, where it stays through later successful
 * calls.
 */
#include "geometry/KPqxGlobalTimeSettings.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

namespace {

// Indexed by the codes of `EError`: a new code needs its text at the same position here, before
// `eErrorCount` grows.
const char *const s_aTimeSettingsErrors[] = {"Index out of range."};

} // namespace

struct KPqxGlobalTimeSettings::Data
{
    int mTimeMode = cDefaultTimeMode;
    int mTimeProtocol = cDefaultTimeProtocol;
    int mSnapOnFrameMode = 0;
    KPqxArray<KPqxTimeMarker *> mTimeMarkers;
    int mReferenceTimeIndex = -1;
    KTimeSpan mDefaultTimeSpan{KTime(0), KTime(KTime::kTicksPerSecond)};
    KPqxError mError{s_aTimeSettingsErrors, eErrorCount};
};

bool KPqxGlobalTimeSettings::Create()
{
    if (!mData)
        mData = KPqxNew<Data>();
    return mData != nullptr;
}

void KPqxGlobalTimeSettings::Destroy()
{
    if (!mData)
        return;
    // The array holds pointers to markers, so they are deleted while the record still exists.
    RemoveAllTimeMarkers();
    KPqxDelete(mData);
    mData = nullptr;
}

KPqxGlobalTimeSettings &KPqxGlobalTimeSettings::operator=(const KPqxGlobalTimeSettings &pOther)
{
    if (&pOther == this || !mData || !pOther.mData)
        return *this;
    mData->mTimeMode = pOther.mData->mTimeMode;
    mData->mTimeProtocol = pOther.mData->mTimeProtocol;
    mData->mSnapOnFrameMode = pOther.mData->mSnapOnFrameMode;
    // This also sets the reference index to -1, which is why the other's index is written only
    // after the markers are in place.
    RemoveAllTimeMarkers();
    for (int i = 0; i < pOther.GetTimeMarkerCount(); ++i)
        AddTimeMarker(*pOther.mData->mTimeMarkers[i]);
    // Written directly, because `SetReferenceTimeIndex` would refuse the -1 of a source without a
    // reference marker and record an error.
    mData->mReferenceTimeIndex = pOther.mData->mReferenceTimeIndex;
    return *this;
}

void KPqxGlobalTimeSettings::RestoreDefaultSettings()
{
    if (!mData)
        return;
    mData->mTimeMode = cDefaultTimeMode;
    mData->mTimeProtocol = cDefaultTimeProtocol;
    mData->mSnapOnFrameMode = 0;
    // Brings the reference index back to -1 as well, so it needs no line of its own.
    RemoveAllTimeMarkers();
}

void KPqxGlobalTimeSettings::SetTimeMode(int pTimeMode)
{
    if (mData)
        mData->mTimeMode = pTimeMode;
}

int KPqxGlobalTimeSettings::GetTimeMode() const
{
    // The rule of the global settings: 0 defers to the process-wide mode of `KTime`.
    const int lMode = mData ? mData->mTimeMode : cDefaultTimeMode;
    if (lMode != 0)
        return lMode;
    const int lGlobal = KTime::GetGlobalTimeMode();
    // The answer is never 0: stored 0 with global 11 gives 11, and stored 0 with global 0 gives 6.
    return lGlobal != 0 ? lGlobal : cDefaultTimeMode;
}

void KPqxGlobalTimeSettings::SetTimeProtocol(int pProtocol)
{
    if (mData)
        mData->mTimeProtocol = pProtocol;
}

int KPqxGlobalTimeSettings::GetTimeProtocol() const
{
    const int lProtocol = mData ? mData->mTimeProtocol : cDefaultTimeProtocol;
    // Only 2 defers here, so a stored 0 is a real protocol and is returned as it is, unlike 0 in
    // `GetTimeMode`.
    if (lProtocol != cGlobalTimeProtocol)
        return lProtocol;
    const int lGlobal = KTime::GetGlobalTimeProtocol();
    return lGlobal != cGlobalTimeProtocol ? lGlobal : cDefaultTimeProtocol;
}

void KPqxGlobalTimeSettings::SetSnapOnFrameMode(int pMode)
{
    if (mData)
        mData->mSnapOnFrameMode = pMode;
}

int KPqxGlobalTimeSettings::GetSnapOnFrameMode() const
{
    return mData ? mData->mSnapOnFrameMode : 0;
}

void KPqxGlobalTimeSettings::SetSnapOnFrame(bool pSnap)
{
    SetSnapOnFrameMode(pSnap ? 1 : 0);
}

bool KPqxGlobalTimeSettings::GetSnapOnFrame() const
{
    return GetSnapOnFrameMode() != 0;
}

void KPqxGlobalTimeSettings::SetTimelineDefaultTimeSpan(const KTimeSpan &pSpan)
{
    if (mData)
        mData->mDefaultTimeSpan = pSpan;
}

void KPqxGlobalTimeSettings::GetTimelineDefaultTimeSpan(KTimeSpan &pSpan) const
{
    // The fallback repeats the initial value in `Data`; change both together.
    pSpan = mData ? mData->mDefaultTimeSpan : KTimeSpan{KTime(0), KTime(KTime::kTicksPerSecond)};
}

int KPqxGlobalTimeSettings::GetTimeMarkerCount() const
{
    return mData ? mData->mTimeMarkers.GetCount() : 0;
}

KPqxTimeMarker *KPqxGlobalTimeSettings::GetTimeMarker(int pIndex) const
{
    if (!mData)
        return nullptr;
    if (pIndex < 0 || pIndex >= mData->mTimeMarkers.GetCount()) {
        mData->mError.SetLastErrorID(eIndexOutOfRange);
        return nullptr;
    }
    // The stored marker itself, so edits through it change the settings. It is invalid once the
    // markers are removed, which assignment and restoring the defaults do too.
    return mData->mTimeMarkers[pIndex];
}

bool KPqxGlobalTimeSettings::AddTimeMarker(const KPqxTimeMarker &pMarker)
{
    return mData && mData->mTimeMarkers.AddNewCopy(pMarker);
}

void KPqxGlobalTimeSettings::RemoveAllTimeMarkers()
{
    if (!mData)
        return;
    mData->mTimeMarkers.DeleteAndClear();
    mData->mReferenceTimeIndex = -1;
}

bool KPqxGlobalTimeSettings::SetReferenceTimeIndex(int pIndex)
{
    if (!mData)
        return false;
    // With no markers even index 0 is refused, and -1 cannot be set here: only
    // `RemoveAllTimeMarkers` or an assignment brings it back.
    if (pIndex < 0 || pIndex >= mData->mTimeMarkers.GetCount()) {
        mData->mError.SetLastErrorID(eIndexOutOfRange);
        return false;
    }
    mData->mReferenceTimeIndex = pIndex;
    return true;
}

int KPqxGlobalTimeSettings::GetReferenceTimeIndex() const
{
    return mData ? mData->mReferenceTimeIndex : -1;
}

KPqxError *KPqxGlobalTimeSettings::GetError() const
{
    return mData ? &mData->mError : nullptr;
}

int KPqxGlobalTimeSettings::GetLastErrorID() const
{
    return mData ? mData->mError.GetLastErrorID() : -1;
}

const char *KPqxGlobalTimeSettings::GetLastErrorString() const
{
    return mData ? mData->mError.GetLastErrorString() : "";
}

} // namespace pqxsdk_2012_0
