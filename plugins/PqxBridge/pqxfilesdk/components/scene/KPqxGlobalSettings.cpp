#include "scene/KPqxGlobalSettings.h"

#include "core/values/KPqxDataType.h"

namespace pqxsdk_2012_0 {

namespace {

const char *const kTimeModeNames[] = {
    "Default", "Frames120",      "Frames100",      "Frames60", "Frames50", "Frames48",   "Frames30",  "Frames30_Drop",
    "NTSC_DropFrame", "NTSC_FullFrame", "PAL", "Cinema",   "Frames1000", "Cinema_ND", "Custom",       "TimeModeCount",
};

constexpr const char *kDefaultCameraName = "Producer Perspective";
constexpr int kFallbackTimeMode = 6;

} // namespace

bool KPqxGlobalSettings::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    UpAxis.DefineWithDefault(this, DTInteger, "UpAxis", pForceSet, 1);
    UpAxisSign.DefineWithDefault(this, DTInteger, "UpAxisSign", pForceSet, 1);
    FrontAxis.DefineWithDefault(this, DTInteger, "FrontAxis", pForceSet, 2);
    FrontAxisSign.DefineWithDefault(this, DTInteger, "FrontAxisSign", pForceSet, 1);
    CoordAxis.DefineWithDefault(this, DTInteger, "CoordAxis", pForceSet, 0);
    CoordAxisSign.DefineWithDefault(this, DTInteger, "CoordAxisSign", pForceSet, 1);
    OriginalUpAxis.DefineWithDefault(this, DTInteger, "OriginalUpAxis", pForceSet, -1);
    OriginalUpAxisSign.DefineWithDefault(this, DTInteger, "OriginalUpAxisSign", pForceSet, 1);
    UnitScaleFactor.DefineWithDefault(this, DTNumber, "UnitScaleFactor", pForceSet, 1.0);
    OriginalUnitScaleFactor.DefineWithDefault(this, DTNumber, "OriginalUnitScaleFactor", pForceSet, 1.0);
    AmbientColor.DefineWithDefault(this, DTColor, "AmbientColor", pForceSet, pqxDouble3{{0.0, 0.0, 0.0}});
    DefaultCamera.DefineWithDefault(this, DTKString, "DefaultCamera", pForceSet, KString(kDefaultCameraName));
    TimeMode.DefineWithDefault(this, DTEnum, "TimeMode", pForceSet, 0);
    for (const char *lName : kTimeModeNames)
        TimeMode.AddEnumValue(lName);
    TimeSpanStart.DefineWithDefault(this, DTTime, "TimeSpanStart", pForceSet, KTime(0));
    TimeSpanStop.DefineWithDefault(this, DTTime, "TimeSpanStop", pForceSet, KTime(0));
    return true;
}

bool KPqxGlobalSettings::Construct(const KPqxObject *pFrom)
{
    const bool lResult = KPqxObject::Construct(pFrom);
    if (const KPqxGlobalSettings *lFrom = KPqxCast<KPqxGlobalSettings>(pFrom))
        mAxisSystem = lFrom->mAxisSystem;
    else
        RestoreDefaults();
    return lResult;
}

void KPqxGlobalSettings::RestoreDefaults()
{
    WriteAxisProperties();
    UnitScaleFactor.Set(1.0);
    OriginalUnitScaleFactor.Set(1.0);
    AmbientColor.Set(pqxDouble3{{0.0, 0.0, 0.0}});
    DefaultCamera.Set(KString(kDefaultCameraName));
    TimeMode.Set(0);
    TimeSpanStart.Set(KTime(0));
    TimeSpanStop.Set(KTime(KTime::kTicksPerSecond));
}

KPqxObject &KPqxGlobalSettings::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    KPqxObject::Copy(pOther);
    const KPqxGlobalSettings &lOther = static_cast<const KPqxGlobalSettings &>(pOther);
    mAxisSystem = lOther.mAxisSystem;
    SetAmbientColor(lOther.GetAmbientColor());
    DefaultCamera.Set(lOther.GetDefaultCamera());
    TimeMode.Set(lOther.GetTimeMode());
    TimeSpanStart.Set(lOther.TimeSpanStart.Get());
    TimeSpanStop.Set(lOther.TimeSpanStop.Get());
    return *this;
}

void KPqxGlobalSettings::WriteAxisProperties()
{
    UpAxis.Set(mAxisSystem.GetUpAxisIndex());
    UpAxisSign.Set(mAxisSystem.GetUpSign());
    FrontAxis.Set(mAxisSystem.GetFrontAxisIndex());
    FrontAxisSign.Set(mAxisSystem.GetFrontSign());
    CoordAxis.Set(mAxisSystem.GetCoorAxisIndex());
    CoordAxisSign.Set(mAxisSystem.GetCoorSign());
}

void KPqxGlobalSettings::SetAxisSystem(const KPqxAxisSystem &pAxisSystem)
{
    mAxisSystem = pAxisSystem;
    WriteAxisProperties();
}

KPqxAxisSystem KPqxGlobalSettings::GetAxisSystem() const
{
    mAxisSystem = KPqxAxisSystem::FromComponents(UpAxis.Get(), UpAxisSign.Get(), FrontAxis.Get(), FrontAxisSign.Get(),
                                                 CoordAxis.Get(), CoordAxisSign.Get());
    return mAxisSystem;
}

void KPqxGlobalSettings::SetOriginalUpAxis(const KPqxAxisSystem &pAxisSystem)
{
    OriginalUpAxis.Set(pAxisSystem.GetUpAxisIndex());
    OriginalUpAxisSign.Set(pAxisSystem.GetUpSign());
}

int KPqxGlobalSettings::GetOriginalUpAxis() const
{
    const int lAxis = OriginalUpAxis.Get();
    return lAxis >= 0 && lAxis <= 2 ? lAxis : -1;
}

void KPqxGlobalSettings::SetSystemUnit(const KPqxSystemUnit &pUnit)
{
    UnitScaleFactor.Set(pUnit.GetScaleFactor());
}

KPqxSystemUnit KPqxGlobalSettings::GetSystemUnit() const
{
    return KPqxSystemUnit(UnitScaleFactor.Get(), 1.0);
}

void KPqxGlobalSettings::SetOriginalSystemUnit(const KPqxSystemUnit &pUnit)
{
    OriginalUnitScaleFactor.Set(pUnit.GetScaleFactor());
}

KPqxSystemUnit KPqxGlobalSettings::GetOriginalSystemUnit() const
{
    return KPqxSystemUnit(OriginalUnitScaleFactor.Get(), 1.0);
}

void KPqxGlobalSettings::SetAmbientColor(const KPqxColor &pColor)
{
    AmbientColor.Set(pqxDouble3{{pColor.mRed, pColor.mGreen, pColor.mBlue}});
}

KPqxColor KPqxGlobalSettings::GetAmbientColor() const
{
    // The property holds red, green and blue; the colour is opaque.
    const pqxDouble3 lValue = AmbientColor.Get();
    return KPqxColor(lValue[0], lValue[1], lValue[2], 1.0);
}

bool KPqxGlobalSettings::SetDefaultCamera(const char *pName)
{
    if (!pName)
        return false;
    DefaultCamera.Set(KString(pName));
    return true;
}

KString KPqxGlobalSettings::GetDefaultCamera() const
{
    return DefaultCamera.Get();
}

void KPqxGlobalSettings::SetTimeMode(int pTimeMode)
{
    TimeMode.Set(pTimeMode);
}

int KPqxGlobalSettings::ResolveTimeMode(int pTimeMode)
{
    if (pTimeMode != 0)
        return pTimeMode;
    const int lGlobal = KTime::GetGlobalTimeMode();
    return lGlobal != 0 ? lGlobal : kFallbackTimeMode;
}

int KPqxGlobalSettings::GetTimeMode() const
{
    return ResolveTimeMode(TimeMode.Get());
}

void KPqxGlobalSettings::SetTimelineDefaultTimeSpan(const KTimeSpan &pSpan)
{
    TimeSpanStart.Set(pSpan.mStart);
    TimeSpanStop.Set(pSpan.mStop);
}

void KPqxGlobalSettings::GetTimelineDefaultTimeSpan(KTimeSpan &pSpan) const
{
    pSpan.mStart = TimeSpanStart.Get();
    pSpan.mStop = TimeSpanStop.Get();
}

} // namespace pqxsdk_2012_0
