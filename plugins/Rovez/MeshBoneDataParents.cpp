// The parent weights: what a joint's parent carries beside the joint, kept so that deleting the
// joint (or undoing its creation) can give the parent its weights back.
#include "MeshBoneData.h"

#include "Kernel.h"
#include "Timer.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

// Calls fCall for direct children that are a Bone; other nodes are passed over and grandchildren
// are not visited.
template <class F>
void ForEachChildJoint(const Bone &cParent, F fCall)
{
    for (TreeNode *pChild = cParent.FirstChild(); pChild; pChild = pChild->NextSibling())
        if (const auto *pBone = dynamic_cast<const Bone *>(pChild))
            fCall(*pBone);
}

} // namespace

QVector<float> MeshBoneData::ParentShare(const Bone &cParent, const Bone &cChild)
{
    const unsigned n = VertexCount();
    const auto iParent = uint8_t(cParent.m_iIndex), iChild = uint8_t(cChild.m_iIndex);
    QVector<float> aShare(qsizetype(n), 0.0f);
    // One joint's subtree at a time, so that the subtree marks are built once per joint.
    for (unsigned m = 0; m < n; ++m)
        aShare[m] = VertexWeight(m, iParent, true, true);
    for (unsigned m = 0; m < n; ++m)
        aShare[m] -= VertexWeight(m, iChild, true, true) - VertexWeight(m, iChild, false, false);
    ForEachChildJoint(cParent, [&](const Bone &cOther) {
        if (&cOther == &cChild)
            return;
        const auto iOther = uint8_t(cOther.m_iIndex);
        for (unsigned m = 0; m < n; ++m)
            aShare[m] -= VertexWeight(m, iOther, true, true);
    });
    // Float differences can end slightly below zero, which would be no usable weight.
    for (float &f : aShare)
        f = std::max(f, 0.0f);
    return aShare;
}

// Recomputes entries that already exist and adds none. An empty entry, or one sized for another
// vertex count, is left as it is.
void MeshBoneData::UpdateChildEntries(const Bone &cParent)
{
    ForEachChildJoint(cParent, [&](const Bone &cChild) {
        for (ParentWeights &cEntry : m_aParentWeights)
            if (cEntry.m_iBone == uint8_t(cChild.m_iIndex) && !cEntry.m_aWeights.isEmpty() &&
                cEntry.m_aWeights.size() == qsizetype(VertexCount()))
                cEntry.m_aWeights = ParentShare(cParent, cChild);
    });
}

void MeshBoneData::InitializeSkeletonParentWeights()
{
    // A filled list is kept, so a second call does nothing.
    if (!m_pSkeleton || !m_aParentWeights.isEmpty() || m_pSkeleton->BoneCount() <= 1)
        return;
    Kernel()->SetStatus(Kernel::stNormal,
                        QCoreApplication::translate("MeshBoneData", "Prepare the data for undo/redo bone creation/deletion..."));
    const uint32_t iStart = Timer::Current();
    // Entries get their full size here because UpdateChildEntries passes over empty ones. Free
    // slots get no entry.
    for (int i = 1; i < m_pSkeleton->BoneCount(); ++i)
        if (m_pSkeleton->m_aBones[i])
            m_aParentWeights.append({uint8_t(i), QVector<float>(qsizetype(VertexCount()), 0.0f)});
    // Every listed joint's children, and the skeleton's own (the first joints under it).
    if (!m_aParentWeights.isEmpty())
    {
        // The list starts at slot 1, so the loop below does not reach the joints directly under
        // the skeleton.
        UpdateChildEntries(*m_pSkeleton);
        for (qsizetype e = 0; e < m_aParentWeights.size(); ++e)
            if (const Bone *pParent = m_pSkeleton->Bone(m_aParentWeights[e].m_iBone))
                UpdateChildEntries(*pParent);
    }
    Kernel()->Log(QStringLiteral("It takes %1 msec to initialize the parent weights of all the joints!\n")
                      .arg(Timer::Current() - iStart));
}

void MeshBoneData::UpdateParentWeights(const Bone *pBone)
{
    // A changed weight alters the subtree totals of the ancestors too, so the chain is redone from
    // pBone's own children up to the first node that is not a Bone.
    for (const TreeNode *p = pBone; p; p = p->Parent())
    {
        const auto *pParent = dynamic_cast<const Bone *>(p);
        if (!pParent)
            return;
        UpdateChildEntries(*pParent);
    }
}

void MeshBoneData::StoreParentWeights(uint8_t iBone, uint8_t iSource)
{
    ParentWeights *pEntry = nullptr;
    for (ParentWeights &cEntry : m_aParentWeights)
        if (cEntry.m_iBone == iBone)
        {
            pEntry = &cEntry;
            break;
        }
    if (!pEntry)
    {
        m_aParentWeights.append(ParentWeights());
        // Taken after the append, which may move the list's storage.
        pEntry = &m_aParentWeights.last();
    }
    pEntry->m_iBone = iBone;
    const unsigned n = VertexCount();
    pEntry->m_aWeights.resize(qsizetype(n));
    float *pWeights = pEntry->m_aWeights.data();
    const VertexData *pRecords = m_aVertexData.constData();
    for (unsigned m = 0; m < n; ++m)
        pWeights[m] = pRecords[m].Weight(iSource);
}

} // namespace kalvex
