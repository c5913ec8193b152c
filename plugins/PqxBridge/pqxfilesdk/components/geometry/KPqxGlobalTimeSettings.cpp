#include "geometry/KPqxGlobalTimeSettings.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxGlobalTimeSettings::~KPqxGlobalTimeSettings()
{
    ClearTimeMarkers();
}

void KPqxGlobalTimeSettings::RestoreDefaultSettings()
{
    mTimeMode = 0;
    mTimeProtocol = eFrame;
    mSnapOnFrameMode = 0;
    mCurrentTimeMarker = -1;
    ClearTimeMarkers();
}

void KPqxGlobalTimeSettings::CopyFrom(const KPqxGlobalTimeSettings &pOther)
{
    if (&pOther == this)
        return;
    mTimeMode = pOther.mTimeMode;
    mTimeProtocol = pOther.mTimeProtocol;
    mSnapOnFrameMode = pOther.mSnapOnFrameMode;
    mCurrentTimeMarker = pOther.mCurrentTimeMarker;
    ClearTimeMarkers();
    for (int i = 0; i < pOther.GetTimeMarkerCount(); ++i)
        AddTimeMarker(*pOther.GetTimeMarker(i));
}

bool KPqxGlobalTimeSettings::AddTimeMarker(const TimeMarker &pMarker)
{
    return mTimeMarkers.AddNewCopy(pMarker);
}

const KPqxGlobalTimeSettings::TimeMarker *KPqxGlobalTimeSettings::GetTimeMarker(int pIndex) const
{
    return pIndex >= 0 && pIndex < mTimeMarkers.GetCount() ? mTimeMarkers[pIndex] : nullptr;
}

void KPqxGlobalTimeSettings::ClearTimeMarkers()
{
    mTimeMarkers.DeleteAndClear();
}

} // namespace pqxsdk_2012_0
