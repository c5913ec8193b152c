/*
 * Takes a snapshot of a skeleton's joint matrices and stores or loads it as one raw block followed
 * by the node's record. Matrix i belongs to slot i of the joint table, so free slots keep a place
 * too.
 */
#include "Pose.h"

#include "Skeleton.h"
#include "StreamCounts.h"

namespace kalvex {

Pose::Pose() : Node(QString(), QString())
{
}

Pose::~Pose() = default;

void Pose::Capture(const Skeleton *pSkeleton)
{
    // Cleared before the null check, so capturing from no skeleton leaves an empty pose.
    m_aMatrices.clear();
    if (!pSkeleton)
        return;
    m_aMatrices.reserve(pSkeleton->BoneCount());
    for (const kalvex::Bone *pBone : pSkeleton->m_aBones)
        m_aMatrices.append(pBone ? pBone->m_mAccumulated * pBone->Transformation() : Matrix().SetIdentity());
}

void Pose::Serialize(Stream &cStream)
{
    if (cStream.IsStoring())
    {
        cStream << int32_t(m_aMatrices.size());
        if (!m_aMatrices.isEmpty())
            cStream.Write(m_aMatrices.constData(), uint64_t(m_aMatrices.size()) * sizeof(Matrix));
    }
    else
    {
        const int32_t iCount = detail::ReadCount(cStream);
        // The bytes are demanded before the array is sized, so a damaged count cannot cause a huge
        // allocation. Three matrices of 16 floats need 192 bytes.
        cStream.RequireBytes(uint64_t(iCount) * sizeof(Matrix));
        QVector<Matrix> aMatrices(iCount);
        const uint64_t iBytes = uint64_t(iCount) * sizeof(Matrix);
        if (iBytes && cStream.Read(aMatrices.data(), iBytes) != iBytes)
            cStream.ReportCorruption();
        m_aMatrices = std::move(aMatrices);
    }
    Node::Serialize(cStream);
}

} // namespace kalvex
