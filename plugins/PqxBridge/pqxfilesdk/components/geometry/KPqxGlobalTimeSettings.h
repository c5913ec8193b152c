#pragma once
/// \file KPqxGlobalTimeSettings.h
/// A scene's time settings: the time mode, the time protocol, the snap mode, the named time
/// markers with a reference marker, and the default time span. The handle owns one record,
/// made by `Create` and freed by `Destroy`; without it every read answers the default and
/// every write does nothing.

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "fileio/KPqxError.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

/// A named time on the time line.
struct KPqxTimeMarker
{
    KString mName;
    KTime mTime;
    bool mLoop = false;
};

class KPqxGlobalTimeSettings
{
public:
    /// The codes of the error holder.
    enum EError
    {
        eIndexOutOfRange = 0,
        eErrorCount
    };
    /// Protocol 2 defers to the process-wide protocol of `KTime`.
    static constexpr int cDefaultTimeMode = 6;
    static constexpr int cDefaultTimeProtocol = 1;
    static constexpr int cGlobalTimeProtocol = 2;

    /// No record yet.
    KPqxGlobalTimeSettings() = default;
    KPqxGlobalTimeSettings(const KPqxGlobalTimeSettings &) = delete;
    ~KPqxGlobalTimeSettings() { Destroy(); }
    /// The other's mode, protocol, snap mode, copies of its markers in order and its reference
    /// index; the default time span stays. Nothing for itself or when either has no record.
    KPqxGlobalTimeSettings &operator=(const KPqxGlobalTimeSettings &pOther);

    /// Makes the record with the defaults (a second call keeps the first record); false
    /// without memory.
    bool Create();
    /// Removes the markers and frees the record.
    void Destroy();
    bool IsCreated() const { return mData != nullptr; }

    /// Mode 6, protocol 1, snap mode 0, no markers, reference index -1; the span stays.
    void RestoreDefaultSettings();

    void SetTimeMode(int pTimeMode);
    /// The stored mode; for 0 the global mode of `KTime`, or 6 when that is 0 too.
    int GetTimeMode() const;
    void SetTimeProtocol(int pProtocol);
    /// The stored protocol; for 2 the global protocol of `KTime`, or 1 when that is 2 too.
    int GetTimeProtocol() const;
    void SetSnapOnFrameMode(int pMode);
    int GetSnapOnFrameMode() const;
    /// The snap mode as a switch: stores 1 or 0, reports whether it is not 0.
    void SetSnapOnFrame(bool pSnap);
    bool GetSnapOnFrame() const;

    void SetTimelineDefaultTimeSpan(const KTimeSpan &pSpan);
    /// 0 to one second by default.
    void GetTimelineDefaultTimeSpan(KTimeSpan &pSpan) const;

    int GetTimeMarkerCount() const;
    /// Null with error 0 outside the markers.
    KPqxTimeMarker *GetTimeMarker(int pIndex) const;
    /// Appends a copy; false without memory or record.
    bool AddTimeMarker(const KPqxTimeMarker &pMarker);
    /// Deletes every marker; the reference index becomes -1.
    void RemoveAllTimeMarkers();
    /// Only an index of a marker is stored; otherwise error 0 and false.
    bool SetReferenceTimeIndex(int pIndex);
    int GetReferenceTimeIndex() const;

    /// Null without a record.
    KPqxError *GetError() const;
    /// -1 and an empty text without a record or error.
    int GetLastErrorID() const;
    const char *GetLastErrorString() const;

private:
    struct Data;
    Data *mData = nullptr;
};

} // namespace pqxsdk_2012_0
