// The light record of scene files: one procedure writes the current form and reads every
// stored version.
#include "render/XLight.h"

#include "Stream.h"
#include "render/RecordExchange.h"

#include <algorithm>
#include <cmath>

namespace kalvex {
namespace {

using detail::ExchangeRecordAttribute;
using detail::ExchangeRecordValue;

constexpr int s_iLightVersionWithDiffuse = 82;
constexpr int s_iLightVersionWithTree = 300;     // the name text before it
constexpr int s_iLightVersionAfterLock = 333;    // newer files hold the lock and camera matrix
constexpr int s_iLightVersionAfterShadows = 346; // newer files hold decay and shadow settings
constexpr uint64_t s_iLightSpareBytes = 12;

bool IsFiniteLightColor(const Color &cColor)
{
    return std::isfinite(cColor.r) && std::isfinite(cColor.g) && std::isfinite(cColor.b) && std::isfinite(cColor.a);
}

bool IsFiniteLightMatrix(const Matrix &cMatrix)
{
    const float *pElements = cMatrix;
    return std::all_of(pElements, pElements + 16, [](float f) { return std::isfinite(f); });
}

} // namespace

void XLight::Serialize(Stream &cStream)
{
    const bool bLoading = !cStream.IsStoring();

    char aSpare[s_iLightSpareBytes] = {};
    if (bLoading)
    {
        cStream.RequireBytes(s_iLightSpareBytes);
        if (cStream.Read(aSpare, s_iLightSpareBytes) != s_iLightSpareBytes)
            cStream.ReportCorruption();
    }
    else
        cStream.Write(aSpare, s_iLightSpareBytes);

    ExchangeRecordAttribute(cStream, m_fIntensity);
    if (cStream.IsOlderThan(s_iLightVersionWithTree))
    {
        QString sName = Name();
        cStream == sName;
        if (bLoading)
            SetName(sName);
    }
    if (!cStream.IsOlderThan(s_iLightVersionWithDiffuse))
    {
        ExchangeRecordAttribute(cStream, m_cDiffuse);
        ExchangeRecordAttribute(cStream, m_cDiffuse);
    }
    if (!cStream.IsOlderThan(s_iLightVersionWithTree))
        TreeNode::Serialize(cStream);
    if (cStream.IsNewerThan(s_iLightVersionAfterLock))
    {
        ExchangeRecordAttribute(cStream, m_bLockedToCamera);
        ExchangeRecordValue(cStream, m_cCameraMatrix);
    }
    if (cStream.IsNewerThan(s_iLightVersionAfterShadows))
    {
        ExchangeRecordAttribute(cStream, m_fDecay);
        ExchangeRecordAttribute(cStream, m_bLockedToCamera);
        ExchangeRecordAttribute(cStream, m_bShowManipulator);
        ExchangeRecordAttribute(cStream, m_bShowLight);
        ExchangeRecordAttribute(cStream, m_bCastShadows);
        ExchangeRecordAttribute(cStream, m_iLightType);
        ExchangeRecordAttribute(cStream, m_fDepthMapBias);
        // The map's side comes from these: a damaged record must not ask for a 2^30-texel
        // map, so the list is always the program's own and the index is held inside it.
        int32_t iFirst = m_iFirstExponent;
        int32_t iEnd = m_iEndExponent;
        ExchangeRecordValue(cStream, iFirst);
        ExchangeRecordValue(cStream, iEnd);
        ExchangeRecordAttribute(cStream, m_iDepthMapResolution);
        if (bLoading)
            m_iDepthMapResolution.SetValue(std::clamp(m_iDepthMapResolution.Value(), 0, s_iResolutionCount - 1),
                                           Attribute::tfSilent);
    }

    if (!bLoading)
        return;
    if (!std::isfinite(Intensity()) || !std::isfinite(Attenuation()) || !std::isfinite(m_fDepthMapBias.Value()) ||
        !IsFiniteLightColor(m_cDiffuse.Value()) || !IsFiniteLightMatrix(m_cCameraMatrix))
        cStream.ReportCorruption();
}

} // namespace kalvex
