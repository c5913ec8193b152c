#pragma once
// Joint weights for the posing benchmarks: every vertex weighted to four distinct joints of
// 1 to iJoints − 1, the weights adding up to 1.

#include "Rovez/MeshBoneData.h"

#include <QtCore/QVector>

#include <algorithm>
#include <random>

namespace kalvex::bench {

inline void FillRandomJointWeights(QVector<MeshBoneData::VertexData> &aRecords, int iJoints, std::mt19937 &cRandom)
{
    std::uniform_int_distribution<int> cJoint(1, iJoints - 1);
    std::uniform_real_distribution<float> cWeight(0.05f, 1.0f);
    for (MeshBoneData::VertexData &r : aRecords)
    {
        float fSum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            int j = cJoint(cRandom);
            while (std::find(r.m_aBones, r.m_aBones + k, uint8_t(j)) != r.m_aBones + k)
                j = cJoint(cRandom);
            r.m_aBones[k] = uint8_t(j);
            fSum += r.m_aWeights[k] = cWeight(cRandom);
        }
        for (float &w : r.m_aWeights)
            w /= fSum;
    }
}

} // namespace kalvex::bench
