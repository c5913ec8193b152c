#include "VertexInfluences.h"

#include <cmath>

namespace kalvex {

void VertexInfluences::Reset()
{
    *this = VertexInfluences();
}

void VertexInfluences::Insert(int iJoint, double fWeight)
{
    // An infinite weight would pass the comparisons and turn every weight into NaN when the
    // record is normalised; NaN and weights of 0 or below carry no influence.
    if (iJoint < 0 || !std::isfinite(fWeight) || fWeight <= 0.0)
        return;
    for (int k = 0; k < s_iSlots; ++k)
    {
        if (!(m_aWeights[k] < fWeight))
            continue;
        for (int s = s_iSlots - 1; s > k; --s)
        {
            m_aWeights[s] = m_aWeights[s - 1];
            m_aJoints[s] = m_aJoints[s - 1];
        }
        m_aWeights[k] = fWeight;
        m_aJoints[k] = iJoint;
        return;
    }
}

int VertexInfluences::Count() const
{
    for (int k = s_iSlots; k > 0; --k)
        if (m_aJoints[k - 1] != -1)
            return k;
    return 0;
}

void VertexInfluences::Normalize()
{
    const double fSum = m_aWeights[0] + m_aWeights[1] + m_aWeights[2] + m_aWeights[3];
    if (fSum == 0.0)
        return;
    for (double &fWeight : m_aWeights)
        fWeight /= fSum;
}

} // namespace kalvex
