#pragma once
/// \file KPqxGlobalTimeSettings.h
/// A scene's time settings: the time mode, the time protocol, the snap mode and the time
/// markers. Made with `KPqxNew`, ended with `KPqxDelete`.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxGlobalTimeSettings
{
public:
    /// A named time on the time line.
    struct TimeMarker
    {
        KString mName;
        KTime mTime;
        bool mLoop = false;
    };
    /// How times are shown: as seconds, as time codes or as frames (the default).
    enum ETimeProtocol
    {
        eSeconds = 0,
        eTimeCode = 1,
        eFrame = 2
    };

    KPqxGlobalTimeSettings() { RestoreDefaultSettings(); }
    KPqxGlobalTimeSettings(const KPqxGlobalTimeSettings &) = delete;
    KPqxGlobalTimeSettings &operator=(const KPqxGlobalTimeSettings &) = delete;
    ~KPqxGlobalTimeSettings();

    /// The defaults of a new record; the markers are removed.
    void RestoreDefaultSettings();
    /// Every value and a copy of each marker of the other record, one by one.
    void CopyFrom(const KPqxGlobalTimeSettings &pOther);

    /// False when memory runs out.
    bool AddTimeMarker(const TimeMarker &pMarker);
    int GetTimeMarkerCount() const { return mTimeMarkers.GetCount(); }
    const TimeMarker *GetTimeMarker(int pIndex) const;

    int mTimeMode = 0;
    int mTimeProtocol = eFrame;
    int mSnapOnFrameMode = 0;
    int mCurrentTimeMarker = -1;

private:
    void ClearTimeMarkers();

    KPqxArray<TimeMarker *> mTimeMarkers;
};

} // namespace pqxsdk_2012_0
