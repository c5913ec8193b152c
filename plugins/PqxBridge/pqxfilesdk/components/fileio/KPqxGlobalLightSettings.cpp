#include "fileio/KPqxGlobalLightSettings.h"

#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

KPqxGlobalLightSettings::~KPqxGlobalLightSettings()
{
    ClearShadowPlanes();
}

void KPqxGlobalLightSettings::RestoreDefaultSettings()
{
    mAmbientColor = pqxDouble3{{0.4, 0.4, 0.4}};
    mFogEnable = false;
    mFogColor = pqxDouble3{{1.0, 1.0, 1.0}};
    mFogMode = 0;
    mFogStart = 0.3;
    mFogEnd = 1000.0;
    mFogDensity = 0.002;
    mShadowEnable = false;
    mShadowIntensity = 0.0;
    ClearShadowPlanes();
}

void KPqxGlobalLightSettings::CopyFrom(const KPqxGlobalLightSettings &pOther)
{
    if (&pOther == this)
        return;
    mAmbientColor = pOther.mAmbientColor;
    mFogEnable = pOther.mFogEnable;
    mFogColor = pOther.mFogColor;
    mFogMode = pOther.mFogMode;
    mFogStart = pOther.mFogStart;
    mFogEnd = pOther.mFogEnd;
    mFogDensity = pOther.mFogDensity;
    mShadowEnable = pOther.mShadowEnable;
    mShadowIntensity = pOther.mShadowIntensity;
    ClearShadowPlanes();
    for (int i = 0; i < pOther.GetShadowPlaneCount(); ++i)
        AddShadowPlane(*pOther.GetShadowPlane(i));
}

bool KPqxGlobalLightSettings::AddShadowPlane(const ShadowPlane &pPlane)
{
    return mShadowPlanes.AddNewCopy(pPlane);
}

const KPqxGlobalLightSettings::ShadowPlane *KPqxGlobalLightSettings::GetShadowPlane(int pIndex) const
{
    return pIndex >= 0 && pIndex < mShadowPlanes.GetCount() ? mShadowPlanes[pIndex] : nullptr;
}

void KPqxGlobalLightSettings::ClearShadowPlanes()
{
    mShadowPlanes.DeleteAndClear();
}

} // namespace pqxsdk_2012_0
