/*
 * Keeps up to four joint weights per vertex of a mesh level and changes them for painting, linking
 * and loading. A painted delta enters through PaintWeight, whose sign picks the adding or the
 * removing overload; these shift weight between a joint, its ancestors and its children, and set
 * joints through VertexData::SetWeight, which manages the slots. Subtree sums rely on a cache of
 * marks for two joints that all vertices share, so even asking for a subtree weight can change the
 * object. OnLinked sizes the records by the parent mesh and Serialize replaces them with those
 * read; with no records the vertex operations do nothing.
 */
#include "MeshBoneData.h"

#include "Bone.h"
#include "Error.h"
#include "Geometry.h"
#include "Mesh.h"
#include "Skeleton.h"
#include "SkeletonReference.h"
#include "StreamCounts.h"
#include "SubdivisionLevel.h"

#include <algorithm>

namespace kalvex {

namespace {

// The file and line recorded are those of this helper, not of the check that failed, so the text
// must tell the failures apart. What is thrown is the result of Format, called on an Error made
// with new.
[[noreturn]] void ThrowInvalid(const char *pText)
{
    throw (new Error(QString(), Error::ecGeneral, "MeshBoneData::CheckValidity", __FILE__, __LINE__))
        ->Format(QString::fromLatin1(pText));
}

/// −1e-6 ≤ d < 1.000001: a weight the donor or receiver can simply take.
bool Takes(float d)
{
    return d >= -MeshBoneData::s_fNoWeight && d < MeshBoneData::s_fClampFrom;
}

} // namespace

// Slots are searched by joint index, and an empty slot carries index 0, so joint 0 is also found
// in an empty slot. Setting joint 0 to 0.2 in joints {3,0,0,0} with weights {1,0,0,0} gives
// weights {1,0.2,0,0} without reaching the search for a free slot.
bool MeshBoneData::VertexData::SetWeight(uint8_t iBone, float fWeight)
{
    if (std::fabs(fWeight) < s_fNoWeight)
    {
        const auto *pSlot = std::find(m_aBones, m_aBones + 4, iBone);
        if (pSlot == m_aBones + 4)
            return true;
        const int i = int(pSlot - m_aBones);
        // Joints and weights are packed separately but must stay paired. Removing joint 3 from
        // joints {3,5,0,0} with weights {0.4,0.6,0,0} leaves {5,0,0,0} and {0.6,0,0,0}: the weight
        // loop ends once the 0 has moved into slot 1.
        for (int k = i; k < 3; ++k)
            m_aBones[k] = m_aBones[k + 1];
        m_aBones[3] = 0;
        // Weights move down until the first one that is not above 1e-6 has moved.
        bool bReachedLast = false;
        for (int k = i; k < 3; ++k)
        {
            m_aWeights[k] = m_aWeights[k + 1];
            bReachedLast = k == 2;
            if (!(m_aWeights[k] > s_fNoWeight))
                break;
        }
        m_aWeights[3] = 0.0f;
        if (bReachedLast && m_aBones[i] == 0)
            m_aWeights[i] = 0.0f;
        return true;
    }
    for (int i = 0; i < 4; ++i)
        if (m_aBones[i] == iBone)
        {
            m_aWeights[i] = fWeight;
            return true;
        }
    // The joint has no slot yet. A slot counts as free by its weight, not its index, so a leftover
    // index is simply overwritten.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(m_aWeights[i]) < s_fNoWeight)
        {
            m_aBones[i] = iBone;
            m_aWeights[i] = fWeight;
            // The slot after the new one is zeroed, so the next joint to be added finds it free.
            if (i < 3)
                m_aWeights[i + 1] = 0.0f;
            return true;
        }
    return false;
}

// Walks the tree depth first. A joint whose index lies outside the 256 marks is not marked itself,
// but its children are still visited; a child that is not a joint ends its branch, even if joints
// hang below it.
void MeshBoneData::SubtreeMarks::Mark(const Bone *pBone)
{
    if (!pBone)
        return;
    if (pBone->m_iIndex >= 0 && pBone->m_iIndex < int(m_aMarks.size()))
        m_aMarks[size_t(pBone->m_iIndex)] = 1.0f;
    for (TreeNode *pChild = pBone->FirstChild(); pChild; pChild = pChild->NextSibling())
        if (const auto *pBelow = dynamic_cast<const Bone *>(pChild))
            Mark(pBelow);
}

MeshBoneData::MeshBoneData() = default;

// Only default-constructs the bases, and the assignment below copies just this class's own
// members, so the copy does not take over the source's place in the tree.
MeshBoneData::MeshBoneData(const MeshBoneData &cOther) : Node(), TreeNode(), BoneDataProvider()
{
    *this = cOther;
}

// The skeleton pointer is shared, not cloned. The marks are copied together with the joint and
// count that key them; copying one without the other would make MarksOf return sums for the wrong
// joint.
MeshBoneData &MeshBoneData::operator=(const MeshBoneData &cOther)
{
    m_cSubtreeMarks = cOther.m_cSubtreeMarks;
    m_iMarkedBone = cOther.m_iMarkedBone;
    m_iMarkedBoneCount = cOther.m_iMarkedBoneCount;
    m_cOtherMarks = cOther.m_cOtherMarks;
    m_iOtherMarkedBone = cOther.m_iOtherMarkedBone;
    m_iOtherMarkedBoneCount = cOther.m_iOtherMarkedBoneCount;
    m_aVertexData = cOther.m_aVertexData;
    m_aColors = cOther.m_aColors;
    m_pSkeleton = cOther.m_pSkeleton;
    m_aDirtyVertices = cOther.m_aDirtyVertices;
    m_aParentWeights = cOther.m_aParentWeights;
    m_aPaintedWeights[0] = cOther.m_aPaintedWeights[0];
    m_aPaintedWeights[1] = cOther.m_aPaintedWeights[1];
    return *this;
}

MeshBoneData::~MeshBoneData() = default;

Bone *MeshBoneData::BoneAt(uint8_t iBone) const
{
    return m_pSkeleton ? m_pSkeleton->Bone(iBone) : nullptr;
}

// The marks built last move to the second place and the older ones are lost, by order of building
// and not of use: asking for A, B, A, C keeps B and C. A reference got from MarksOf therefore may
// not be held across a request for another joint.
void MeshBoneData::RebuildMarks(uint8_t iBone)
{
    m_cOtherMarks = m_cSubtreeMarks;
    m_iOtherMarkedBone = m_iMarkedBone;
    m_iOtherMarkedBoneCount = m_iMarkedBoneCount;
    m_iMarkedBone = iBone;
    m_iMarkedBoneCount = m_pSkeleton ? m_pSkeleton->BoneCount() : 0;
    m_cSubtreeMarks = SubtreeMarks();
    m_cSubtreeMarks.Mark(BoneAt(iBone));
}

void MeshBoneData::SetVertexWeight(unsigned iVertex, uint8_t iBone, float fWeight)
{
    if (iVertex < VertexCount())
        m_aVertexData[iVertex].SetWeight(iBone, fWeight);
}

MeshBoneData::JointChain MeshBoneData::AncestorsOf(uint8_t iBone) const
{
    JointChain aChain;
    const Bone *pBone = BoneAt(iBone);
    for (TreeNode *p = pBone ? pBone->Parent() : nullptr; p; p = p->Parent())
    {
        const auto *pAncestor = dynamic_cast<const Bone *>(p);
        if (!pAncestor)
            break;
        aChain.append(pAncestor);
    }
    return aChain;
}

bool MeshBoneData::PaintWeight(unsigned iVertex, uint8_t iBone, float fDelta, const JointChain &cAncestors)
{
    if (fDelta > s_fNoWeight)
        return AddWeight(iVertex, iBone, fDelta, &cAncestors);
    if (fDelta < -s_fNoWeight)
        return RemoveWeight(iVertex, iBone, fDelta, &cAncestors);
    return false;
}

bool MeshBoneData::AddWeight(unsigned iVertex, uint8_t iBone, float fAmount, bool bAncestors)
{
    // A null pointer does not convert implicitly to bool, so this call reaches the private pointer
    // overload and not this method again.
    if (!bAncestors)
        return AddWeight(iVertex, iBone, fAmount, nullptr);
    const JointChain aAncestors = AncestorsOf(iBone);
    return AddWeight(iVertex, iBone, fAmount, &aAncestors);
}

bool MeshBoneData::RemoveWeight(unsigned iVertex, uint8_t iBone, float fAmount, bool bAncestors)
{
    if (!bAncestors)
        return RemoveWeight(iVertex, iBone, fAmount, nullptr);
    const JointChain aAncestors = AncestorsOf(iBone);
    return RemoveWeight(iVertex, iBone, fAmount, &aAncestors);
}

bool MeshBoneData::AddWeight(unsigned iVertex, uint8_t iBone, float fAmount, const JointChain *pAncestors)
{
    if (iVertex >= VertexCount())
        return false;
    // Worked on a copy: when the joint finds no slot, the donors keep their weights.
    VertexData cRecord = m_aVertexData.at(iVertex);
    if (pAncestors)
    {
        // The donors are chosen before any of them gives.
        QVarLengthArray<uint8_t, 16> aDonors;
        // Joint 0 is left out here and appended after the loop, so it gives last and is listed
        // once, whether or not the chain reaches it.
        for (const Bone *pAncestor : *pAncestors)
            if (pAncestor->m_iIndex > 0 && cRecord.Weight(uint8_t(pAncestor->m_iIndex)) > s_fNoWeight)
                aDonors.append(uint8_t(pAncestor->m_iIndex));
        if (cRecord.Weight(0) > s_fNoWeight)
            aDonors.append(0);
        // With 0.5 to take, a parent holding 0.3 and joint 0 holding 0.4, the parent would fall to
        // -0.2, so it is emptied and 0.2 remains to be taken; joint 0 then keeps 0.2 and the loop
        // ends.
        float fToTake = fAmount;
        for (const uint8_t iDonor : std::as_const(aDonors))
        {
            const float fHeld = cRecord.Weight(iDonor);
            const float d = fHeld - fToTake;
            if (Takes(d))
            {
                cRecord.SetWeight(iDonor, d);
                break;
            }
            cRecord.SetWeight(iDonor, 0.0f);
            fToTake -= fHeld;
        }
    }
    // The joint gets the whole amount even if the donors covered less, so the vertex's sum may
    // rise. The record is written back only after this succeeds.
    if (!cRecord.SetWeight(iBone, MarksOf(iBone).Sum(cRecord, false) + fAmount))
        return false;
    m_aVertexData[iVertex] = cRecord;
    return true;
}

bool MeshBoneData::RemoveWeight(unsigned iVertex, uint8_t iBone, float fAmount, const JointChain *pAncestors)
{
    if (iVertex >= VertexCount())
        return false;
    // Unlike adding, removal works directly on the stored record.
    VertexData &cRecord = m_aVertexData[iVertex];
    if (pAncestors)
    {
        // The amount is negative, so subtracting it raises the receiver. With -0.3 and a parent at
        // 0.9, d is 1.2: the parent is held at 1 and 1 - 1.2 = -0.2 passes on to the next
        // ancestor.
        float fToGive = fAmount;
        for (const Bone *pAncestor : *pAncestors)
        {
            const uint8_t iReceiver = uint8_t(pAncestor->m_iIndex);
            const float d = cRecord.Weight(iReceiver) - fToGive;
            if (Takes(d))
            {
                cRecord.SetWeight(iReceiver, d);
                break;
            }
            cRecord.SetWeight(iReceiver, 1.0f);
            fToGive = 1.0f - d;
        }
    }
    const float d = cRecord.Weight(iBone) + fAmount;
    if (Takes(d))
        cRecord.SetWeight(iBone, d);
    else
    {
        // The joint held less than the amount: the rest comes equally from its children's
        // subtrees.
        cRecord.SetWeight(iBone, 0.0f);
        // The children are collected before any is reduced, because the division below needs their
        // final number. Each question about a child goes through the shared marks and may displace
        // those of this joint.
        QVarLengthArray<uint8_t, 16> aChildren;
        if (const Bone *pBone = BoneAt(iBone))
            for (TreeNode *pChild = pBone->FirstChild(); pChild; pChild = pChild->NextSibling())
                if (const auto *pChildBone = dynamic_cast<const Bone *>(pChild))
                    if (VertexWeight(iVertex, uint8_t(pChildBone->m_iIndex), true, false) > s_fNoWeight)
                        aChildren.append(uint8_t(pChildBone->m_iIndex));
        // Here d is the negative rest: a joint at 0.2 asked for -0.5 leaves -0.3, so two weighted
        // children lose 0.15 each. The ancestors have already been given the full amount, hence
        // the null chain. Without weighted children the loop does not run, and nothing is divided
        // by zero.
        for (const uint8_t iChild : std::as_const(aChildren))
            RemoveWeight(iVertex, iChild, d / float(aChildren.size()), nullptr);
    }
    // Joint 0 takes what the vertex lacks of a sum of 1.
    VertexData &cFilled = m_aVertexData[iVertex];
    const float fSum = cFilled.m_aWeights[0] + cFilled.m_aWeights[1] + cFilled.m_aWeights[2] + cFilled.m_aWeights[3];
    // An empty slot has index 0 and can take the difference: joints {5,0,0,0} with weights
    // {0.6,0,0,0} end with 0.4 in slot 1. If four other joints fill the slots, the sum stays below
    // 1.
    if (fSum < 1.0f)
        for (int i = 0; i < 4; ++i)
            if (cFilled.m_aBones[i] == 0)
            {
                cFilled.m_aWeights[i] += 1.0f - fSum;
                break;
            }
    return true;
}

float MeshBoneData::Normalize(float &a, float &b, float &c, float &d)
{
    const float s = a + b + c + d;
    // A sum of 2 gives 0.5 and the values are halved; a sum of 0.5 gives 2 and they are left
    // alone. Zero weights give infinity, and the negated test below also turns away a NaN, so
    // neither is multiplied in.
    const float fInverse = 1.0f / s;
    if (!(fInverse < 1.0f))
        return 1.0f;
    a *= fInverse;
    b *= fInverse;
    c *= fInverse;
    d *= fInverse;
    return s;
}

void MeshBoneData::SetVertexColor(unsigned iVertex, const kalvex::Color &cColor)
{
    // Tested against the colour array and not the record count, because OnLinked returns before
    // sizing the colours when there is no skeleton.
    if (qsizetype(iVertex) >= m_aColors.size() / 4)
        return;
    const float aChannels[4] = {cColor.r, cColor.g, cColor.b, cColor.a};
    uint8_t *pBytes = m_aColors.data() + 4 * qsizetype(iVertex);
    // Clamping comes before the cast, since converting a float outside the byte's range is
    // undefined in C++. A channel of 0.5 becomes 127.
    for (int i = 0; i < 4; ++i)
        pBytes[i] = uint8_t(std::clamp(aChannels[i] * 255.0f, 0.0f, 255.0f));
}

std::array<uint8_t, 4> MeshBoneData::Joints(unsigned iVertex) const
{
    if (iVertex >= VertexCount())
        return {};
    const VertexData &r = m_aVertexData.at(iVertex);
    return {r.m_aBones[0], r.m_aBones[1], r.m_aBones[2], r.m_aBones[3]};
}

std::array<float, 4> MeshBoneData::Weights(unsigned iVertex, bool bNormalized) const
{
    if (iVertex >= VertexCount())
        return {};
    const VertexData &r = m_aVertexData.at(iVertex);
    std::array<float, 4> aWeights = {r.m_aWeights[0], r.m_aWeights[1], r.m_aWeights[2], r.m_aWeights[3]};
    // Only the local copy is scaled; the stored weights keep their sum.
    if (bNormalized)
        Normalize(aWeights[0], aWeights[1], aWeights[2], aWeights[3]);
    return aWeights;
}

void MeshBoneData::OnLinked(const TreeNode *pPreviousParent)
{
    VertexDataProvider::OnLinked(pPreviousParent);
    auto *pMesh = dynamic_cast<Mesh *>(Parent());
    if (!pMesh)
        return;
    const unsigned iVertices = pMesh->VertexCount();
    // Linking under a mesh discards the earlier weights, even if no skeleton is found afterwards.
    // The records must have their new size before CopyDataFrom fills them.
    m_aVertexData = QVector<VertexData>(qsizetype(iVertices), VertexData());
    if (!m_pSkeleton)
        m_pSkeleton = Skeleton::ByMesh(pMesh, true);
    if (!m_pSkeleton)
        return;

    const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(pMesh);
    const int iLevel = pLevel ? int(pLevel->Index()) : 0;
    const Geometry *pGeometry = pMesh->Geometry();
    auto *pReference = pGeometry ? dynamic_cast<SkeletonReference *>(
                                       pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u))
                                 : nullptr;
    if (pReference)
    {
        // An index of -1 means no level has been recorded yet, so this one becomes the reference.
        // If level 2 is recorded and this is level 0, the weights come from level 2; if the levels
        // match, the reset records stay.
        const int iModified = pReference->LastModifiedLevelIndex();
        if (iModified == -1)
            pReference->SetLastModifiedLevelIndex(iLevel);
        else if (iModified != iLevel)
            CopyDataFrom(unsigned(iModified));
    }
    m_aColors = QVector<uint8_t>(4 * qsizetype(iVertices), uint8_t(0));
    SetName(QStringLiteral("bonedata"));
}

// The order of the fields is the file format: skeleton, records, colours, parent weights, painted
// weights, then the tree node's part. The storing and reading branches must be changed together,
// and a new field needs a version test when reading.
void MeshBoneData::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    const int iVersion = cStream.ClassVersion(&s_cMyClass);
    cStream == m_pSkeleton;

    if (bStoring)
    {
        detail::WriteArray(cStream, m_aVertexData);
        detail::WriteArray(cStream, m_aColors);
        cStream << int32_t(m_aParentWeights.size());
        for (const ParentWeights &cEntry : std::as_const(m_aParentWeights))
        {
            cStream << cEntry.m_iBone;
            detail::WriteArray(cStream, cEntry.m_aWeights);
        }
        detail::WriteArray(cStream, m_aPaintedWeights[0]);
        detail::WriteArray(cStream, m_aPaintedWeights[1]);
        TreeNode::Serialize(cStream);
        return;
    }

    const int32_t iRecords = detail::ReadCount(cStream);
    // Without a parent mesh the count cannot be compared here; CheckValidity compares it again
    // later.
    const auto *pMesh = dynamic_cast<const Mesh *>(Parent());
    if (pMesh && unsigned(iRecords) != pMesh->VertexCount())
        cStream.ReportCorruption();
    if (iVersion >= 1)
        detail::ReadArray(cStream, iRecords, m_aVertexData);
    else
    {
        // Older records hold three weights; the fourth is what they leave of 1.
        constexpr uint64_t iOldRecord = 4 + 3 * sizeof(float);
        // The size is checked before the vector is allocated, so a damaged count cannot ask for
        // memory the stream could not fill. The product is taken in 64 bits because a large count
        // times 16 overflows 32.
        cStream.RequireBytes(uint64_t(iRecords) * iOldRecord);
        // Reading goes into a local vector that is moved in at the end, so a read that throws
        // leaves the present records in place.
        QVector<VertexData> aRead(iRecords);
        for (VertexData &r : aRead)
        {
            if (cStream.Read(r.m_aBones, 4) != 4 || cStream.Read(r.m_aWeights, 12) != 12)
                cStream.ReportCorruption();
            // Stored weights of 0.5, 0.3 and 0.1 give a fourth of about 0.1.
            r.m_aWeights[3] = 1.0f - r.m_aWeights[0] - r.m_aWeights[1] - r.m_aWeights[2];
        }
        m_aVertexData = std::move(aRead);
    }
    detail::SerializeArray(cStream, m_aColors);
    // Records older than version 2 leave the parent weights as they are, and those older than
    // version 3 the painted buffers too.
    if (iVersion >= 2)
    {
        const int32_t iEntries = detail::ReadCount(cStream);
        // Each entry holds at least its joint byte and its count.
        cStream.RequireBytes(uint64_t(iEntries) * 5);
        QVector<ParentWeights> aRead(iEntries);
        for (ParentWeights &cEntry : aRead)
        {
            cStream >> cEntry.m_iBone;
            detail::SerializeArray(cStream, cEntry.m_aWeights);
        }
        m_aParentWeights = std::move(aRead);
    }
    if (iVersion >= 3)
    {
        detail::SerializeArray(cStream, m_aPaintedWeights[0]);
        detail::SerializeArray(cStream, m_aPaintedWeights[1]);
    }
    TreeNode::Serialize(cStream);
}

void MeshBoneData::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
    // Stricter than OnLinked, which accepts any Mesh as parent: here the parent has to be a
    // SubdivisionLevel.
    const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(Parent());
    if (!pLevel)
        ThrowInvalid("MeshBoneData has no parent mesh");
    if (VertexCount() != pLevel->VertexCount())
        ThrowInvalid("Joint weight array doesn't match vertex array");
    // The parent and count tests above run at each diagnostic level; just the pass over the
    // vertices depends on it.
    if (eLevel > dlNone)
        for (unsigned v = 0; v < VertexCount(); ++v)
            ValidateVertex(v);
}

} // namespace kalvex
