#pragma once
/// \file KPqxSceneLighting.h
/// The lighting of a scene as files of versions 5 and 6 carry it: the ambient light colour, the
/// fog and the planes shadows are cast on. A handle on a private record: `Create` makes the
/// record with its defaults, `Destroy` frees it. Setters clamp instead of failing.

#include "core/math/KPqxVector.h"
#include "system/KPqxColor.h"

namespace pqxsdk_2012_0 {

class KPqxError;

/// A plane shadows are cast on: enabled, with its origin and normal.
struct KPqxShadowPlane
{
    bool mEnable = true;
    KPqxVector4 mOrigin = KPqxVector4(0, 0, 0, 0);
    KPqxVector4 mNormal = KPqxVector4(0, 1, 0, 0);
};

class KPqxSceneLighting
{
public:
    /// The codes of the error holder.
    enum EError
    {
        eIndexOutOfRange = 0,
        eErrorCount
    };

    /// A handle without a record.
    KPqxSceneLighting() = default;
    KPqxSceneLighting(const KPqxSceneLighting &) = delete;
    KPqxSceneLighting &operator=(const KPqxSceneLighting &) = delete;
    ~KPqxSceneLighting() { Destroy(); }

    /// Makes the record (both colours 1, 1, 1, 1 at construction) and restores the defaults; a
    /// record held already stays. False without memory.
    bool Create();
    /// Frees the record with its planes; the handle holds none afterwards.
    void Destroy();
    bool IsValid() const { return mRecord != nullptr; }

    /// Every member and a copy of each plane of the other; nothing onto itself or between
    /// handles without records.
    void CopyFrom(const KPqxSceneLighting &pOther);
    /// Ambient (0.4, 0.4, 0.4, 0), fog off, fog colour (1, 1, 1, 0), mode 0, start 0.3, end
    /// 1000, density 0.002, shadows off, intensity 0, no planes.
    void RestoreDefaults();

    /// Each component clamped to 0..1.
    void SetAmbientColor(const KPqxColor &pColor);
    KPqxColor GetAmbientColor() const;
    void SetFogEnable(bool pEnable);
    bool GetFogEnable() const;
    /// Each component clamped to 0..1.
    void SetFogColor(const KPqxColor &pColor);
    KPqxColor GetFogColor() const;
    void SetFogMode(int pMode);
    int GetFogMode() const;
    void SetFogDensity(double pDensity);
    double GetFogDensity() const;
    /// The end when beyond it, 0 when negative.
    void SetFogStart(double pStart);
    double GetFogStart() const;
    /// The start when before it.
    void SetFogEnd(double pEnd);
    double GetFogEnd() const;
    void SetShadowEnable(bool pEnable);
    bool GetShadowEnable() const;
    /// Clamped to 0..300.
    void SetShadowIntensity(double pIntensity);
    double GetShadowIntensity() const;

    /// Appends a copy; false without a record or memory.
    bool AddShadowPlane(const KPqxShadowPlane &pPlane);
    void RemoveAllShadowPlanes();
    int GetShadowPlaneCount() const;
    /// Null, with error 0 "Index out of range.", outside 0 .. count − 1.
    KPqxShadowPlane *GetShadowPlane(int pIndex);

    /// The error holder; null without a record.
    KPqxError *GetError();
    /// −1 and null without a record.
    int GetLastErrorID() const;
    const char *GetLastErrorString() const;

private:
    struct Record;
    Record *mRecord = nullptr;
};

/// The name the scene and the readers know the record by.
using KPqxGlobalLightSettings = KPqxSceneLighting;
using KPqxSceneLightingSettings = KPqxSceneLighting;

} // namespace pqxsdk_2012_0
