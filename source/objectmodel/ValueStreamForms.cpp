// The value types' own stream forms: each writes its fields in order, never storage such as
// text or array buffers, and reads them back the same way; the bounding box also reads the
// layout of files older than 218.
#include "AxisAlignedBoundingBox.h"
#include "CheckableFloatArray.h"
#include "MirrorConfiguration.h"
#include "StampConfiguration.h"
#include "Stream.h"

#include <algorithm>

namespace kalvex {

void CheckableFloatArray::Serialize(Stream &cStream)
{
    if (cStream.IsStoring())
    {
        const uint32_t iCount = std::min(m_iCount, 2u);
        cStream << s_bActive << iCount << m_bComplementary;
        for (uint32_t i = 0; i < iCount; ++i)
            cStream << m_aName[i] << m_aMinimum[i] << m_aMaximum[i] << m_aValue[i];
        return;
    }
    uint32_t iCount = 0;
    cStream >> s_bActive >> iCount >> m_bComplementary;
    // Each element takes at least its text count and three floats.
    cStream.RequireBytes(uint64_t(iCount) * (4 + 3 * sizeof(float)));
    // There is room for two elements; further ones are read past so the stream stays aligned.
    QString sName;
    float fMinimum = 0.0f, fMaximum = 0.0f, fValue = 0.0f;
    for (uint32_t i = 0; i < iCount; ++i)
    {
        cStream >> sName >> fMinimum >> fMaximum >> fValue;
        if (i < 2)
        {
            m_aName[i] = sName;
            m_aMinimum[i] = fMinimum;
            m_aMaximum[i] = fMaximum;
            m_aValue[i] = fValue;
        }
    }
    m_iCount = std::min(iCount, 2u);
}

void StampConfiguration::Serialize(Stream &cStream)
{
    cStream == m_sFileName;
    for (bool *pFlag : {&m_bEnabled, &m_bOrientToStroke, &m_bThirdFlag, &m_bFlipX, &m_bFlipY})
        cStream == *pFlag;
    cStream == m_fRotation;
    for (bool *pFlag : {&m_bRandomize, &m_bFlipRandomizeX, &m_bFlipRandomizeY})
        cStream == *pFlag;
    for (float *pJitter : {&m_fScaleJitter, &m_fRotateJitter, &m_fPositionXJitter, &m_fPositionYJitter, &m_fStrengthJitter})
        cStream == *pJitter;
}

void MirrorConfiguration::Serialize(Stream &cStream)
{
    cStream == m_bLocal;
    cStream == m_iPlaneCount;
    cStream == m_aNormals;
    cStream == m_aPositions;
}

void AxisAlignedBoundingBox::Serialize(Stream &cStream)
{
    const bool bOldLayout = cStream.IsOlderThan(218);
    if (bOldLayout)
    {
        unsigned char iFlag = 0;
        cStream == iFlag;
    }
    cStream == low;
    cStream == high;
    if (bOldLayout && !cStream.IsStoring() && low.x == 0.0f && low.y == 0.0f && low.z == 0.0f && high.x == 0.0f && high.y == 0.0f &&
        high.z == 0.0f)
        Reset();
}

} // namespace kalvex
