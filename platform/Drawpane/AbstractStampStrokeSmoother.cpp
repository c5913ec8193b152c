#include "Drawpane/AbstractStampStrokeSmoother.h"

#include <algorithm>
#include <cmath>

namespace orvt::Drawpane {
namespace {

/// The least spacing of two stamps as a part of the stamp's radius.
constexpr float s_fRadiusSpacing = 0.125f;

} // namespace

AbstractStampStrokeSmoother::AbstractStampStrokeSmoother() = default;
AbstractStampStrokeSmoother::~AbstractStampStrokeSmoother() = default;

void AbstractStampStrokeSmoother::BeginStroke()
{
    m_bActive = true;
    m_bHasPoint = false;
    m_bHasPressure = false;
    m_fPressure = 0.0f;
    m_fCarried = 0.0f;
}

void AbstractStampStrokeSmoother::AddPoint(float fX, float fY, float fRadius, float, float, float)
{
    if (!m_bActive)
        return;
    m_fRadius = fRadius;
    m_fLastX = fX;
    m_fLastY = fY;
    if (!m_bHasPoint)
    {
        // The stroke's first stamp sits on its first point.
        m_bHasPoint = true;
        m_fSmoothX = fX;
        m_fSmoothY = fY;
        m_fCarried = 0.0f;
        OnStamp(fX, fY);
        return;
    }
    AdvanceTo(m_fSmoothX + 0.5f * (fX - m_fSmoothX), m_fSmoothY + 0.5f * (fY - m_fSmoothY));
}

float AbstractStampStrokeSmoother::FilterPressure(float fPressure)
{
    if (!m_bHasPressure)
    {
        m_bHasPressure = true;
        m_fPressure = fPressure;
    }
    else
        m_fPressure += 0.5f * (fPressure - m_fPressure);
    return m_fPressure;
}

void AbstractStampStrokeSmoother::EndStroke()
{
    if (!m_bActive)
        return;
    // The stroke is over before the last stamps go out, so that a stamp callback that ends
    // the stroke again does not run the path a second time.
    m_bActive = false;
    if (m_bHasPoint)
    {
        m_bHasPoint = false;
        AdvanceTo(m_fLastX, m_fLastY);
    }
}

void AbstractStampStrokeSmoother::AdvanceTo(float fX, float fY)
{
    // Stamps much closer than their own size add nothing a user could see but work: the
    // spacing is at least a fixed part of the stamp's radius.
    const float fSpacing = std::max({m_cParameters.m_fSpacing, 0.01f, s_fRadiusSpacing * m_fRadius});
    const float fDX = fX - m_fSmoothX;
    const float fDY = fY - m_fSmoothY;
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    if (fLength > 0.0f)
    {
        // Stamps at every multiple of the spacing along the segment, counted from the last
        // stamp; the rest of the segment carries over to the next one.
        float fAt = fSpacing - m_fCarried;
        while (fAt <= fLength)
        {
            const float t = fAt / fLength;
            OnStamp(m_fSmoothX + t * fDX, m_fSmoothY + t * fDY);
            fAt += fSpacing;
        }
        m_fCarried = fLength - (fAt - fSpacing);
    }
    m_fSmoothX = fX;
    m_fSmoothY = fY;
}

} // namespace orvt::Drawpane
