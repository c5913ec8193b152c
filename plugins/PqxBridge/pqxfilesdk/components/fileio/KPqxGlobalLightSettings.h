#pragma once
/// \file KPqxGlobalLightSettings.h
/// A scene's global light settings: the ambient light, the fog and the shadow planes. Made with
/// `KPqxNew`, ended with `KPqxDelete`.

#include "core/memory/KPqxArray.h"
#include "core/values/KPqxTypes.h"

namespace pqxsdk_2012_0 {

class KPqxGlobalLightSettings
{
public:
    /// A plane shadows are cast on.
    struct ShadowPlane
    {
        pqxDouble3 mOrigin;
        pqxDouble3 mNormal;
        bool mEnable = true;
    };

    KPqxGlobalLightSettings() { RestoreDefaultSettings(); }
    KPqxGlobalLightSettings(const KPqxGlobalLightSettings &) = delete;
    KPqxGlobalLightSettings &operator=(const KPqxGlobalLightSettings &) = delete;
    ~KPqxGlobalLightSettings();

    /// The defaults of a new record; the shadow planes are removed.
    void RestoreDefaultSettings();
    /// Every value and a copy of each shadow plane of the other record.
    void CopyFrom(const KPqxGlobalLightSettings &pOther);

    /// False when memory runs out.
    bool AddShadowPlane(const ShadowPlane &pPlane);
    int GetShadowPlaneCount() const { return mShadowPlanes.GetCount(); }
    const ShadowPlane *GetShadowPlane(int pIndex) const;

    pqxDouble3 mAmbientColor;
    bool mFogEnable = false;
    pqxDouble3 mFogColor;
    int mFogMode = 0;
    double mFogStart = 0.0;
    double mFogEnd = 0.0;
    double mFogDensity = 0.0;
    bool mShadowEnable = false;
    double mShadowIntensity = 0.0;

private:
    void ClearShadowPlanes();

    KPqxArray<ShadowPlane *> mShadowPlanes;
};

} // namespace pqxsdk_2012_0
