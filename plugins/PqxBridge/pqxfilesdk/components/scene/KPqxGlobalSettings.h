#pragma once
/// \file KPqxGlobalSettings.h
/// The scene-wide conventions of a scene, kept as properties so that they are saved and
/// loaded like any other object: the axis system, the up axis of the source application, the
/// unit, the ambient colour, the default camera, the time mode and the default time span.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/string/KString.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "system/KPqxColor.h"
#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxGlobalSettings : public KPqxObjectOf<KPqxGlobalSettings, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    using IntegerProperty = KPqxTypedProperty<int, ePqxInt>;
    using NumberProperty = KPqxTypedProperty<double, ePqxDouble>;
    using TimeProperty = KPqxTypedProperty<KTime, ePqxTime>;

    /// The fifteen properties in the order below, each looked up first; the creation value is
    /// set when forced or when the property is new. The "TimeMode" names are listed once.
    bool ConstructProperties(bool pForceSet) override;
    /// Without a source the properties are reset (see `RestoreDefaults`); with one, its cached
    /// axis system is taken.
    bool Construct(const KPqxObject *pFrom) override;
    /// From other settings: the property values and the cached axis system; the time mode is
    /// stored resolved as `GetTimeMode` answers it.
    KPqxObject &Copy(const KPqxObject &pOther) override;
    /// The six axis properties from the cached axis system; unit scales 1.0, black ambient
    /// colour, "Producer Perspective", time mode 0 and the span 0 to one second. The original
    /// up axis stays.
    void RestoreDefaults();

    /// Stores the system in the cache and the six axis properties.
    void SetAxisSystem(const KPqxAxisSystem &pAxisSystem);
    /// The six axis properties as they stand (written by a reader, for example), also kept in
    /// the cache; not checked.
    KPqxAxisSystem GetAxisSystem() const;
    /// The up axis index and sign of the system into "OriginalUpAxis" and "OriginalUpAxisSign".
    void SetOriginalUpAxis(const KPqxAxisSystem &pAxisSystem);
    /// 0, 1 or 2 when "OriginalUpAxis" holds one of these, else -1.
    int GetOriginalUpAxis() const;

    /// The unit's scale factor into "UnitScaleFactor" / "OriginalUnitScaleFactor"; the getters
    /// answer a unit of the stored factor with multiplier 1.0.
    void SetSystemUnit(const KPqxSystemUnit &pUnit);
    KPqxSystemUnit GetSystemUnit() const;
    void SetOriginalSystemUnit(const KPqxSystemUnit &pUnit);
    KPqxSystemUnit GetOriginalSystemUnit() const;

    /// Red, green and blue; the colour read back is opaque.
    void SetAmbientColor(const KPqxColor &pColor);
    KPqxColor GetAmbientColor() const;
    /// False for null, the name kept.
    bool SetDefaultCamera(const char *pName);
    KString GetDefaultCamera() const;
    void SetTimeMode(int pTimeMode);
    /// The stored mode; for 0 ("Default") the global time mode, or 6 ("Frames30") when that is
    /// 0 too.
    int GetTimeMode() const;
    void SetTimelineDefaultTimeSpan(const KTimeSpan &pSpan);
    void GetTimelineDefaultTimeSpan(KTimeSpan &pSpan) const;

    // The properties, in the order they are made. Axis values are indices 0 X, 1 Y, 2 Z and
    // signs ±1; "OriginalUpAxis" -1 records no up axis of the source application.
    IntegerProperty UpAxis;
    IntegerProperty UpAxisSign;
    IntegerProperty FrontAxis;
    IntegerProperty FrontAxisSign;
    IntegerProperty CoordAxis;
    IntegerProperty CoordAxisSign;
    IntegerProperty OriginalUpAxis;
    IntegerProperty OriginalUpAxisSign;
    /// Centimetres per unit of the scene, now and before its last conversion.
    NumberProperty UnitScaleFactor;
    NumberProperty OriginalUnitScaleFactor;
    KPqxTypedProperty<pqxDouble3, ePqxDouble3> AmbientColor;
    KPqxTypedProperty<KString, ePqxString> DefaultCamera;
    /// 0 "Default" to 15 "TimeModeCount".
    KPqxTypedProperty<int, ePqxEnum> TimeMode;
    TimeProperty TimeSpanStart;
    TimeProperty TimeSpanStop;

private:
    /// The stored mode with 0 resolved.
    static int ResolveTimeMode(int pTimeMode);
    void WriteAxisProperties();

    mutable KPqxAxisSystem mAxisSystem{KPqxAxisSystem::eYUpDefault};
};

} // namespace pqxsdk_2012_0
