/*
 * Turns the live joint transformations into one matrix per vertex. The constructor copies the
 * joint table into fixed slots, so a later change to a joint shows only in a newly built snapshot,
 * and Blend reads nothing but those slots and its arguments. Blend chooses between a linear sum of
 * matrices and a sum of dual quaternions; the matrix sum also steps in when the quaternions nearly
 * cancel out.
 */
#include "SkeletonBlend.h"

#include "MeshBoneData.h"
#include "Skeleton.h"

#include <cmath>
#include <cstring>

namespace kalvex::detail {

namespace {

/// Below this length the blended rotation is no rotation at all.
constexpr float s_fShortestBlend = 1e-8f;

// Starts from the identity scaled by the rest, so four zero weights give the identity. With
// weights 0.5, 0.25, 0, 0 the rest is 0.25 and the result is 0.25·I + 0.5·M0 + 0.25·M1.
Matrix MatrixBlend(const Matrix *const aTransformations[4], const float w[4], float fRest)
{
    Matrix cSum;
    cSum.SetIdentity();
    float *pSum = cSum;
    for (int k = 0; k < 16; ++k)
        pSum[k] *= fRest;
    for (int i = 0; i < 4; ++i)
    {
        const float *pTerm = *aTransformations[i];
        for (int k = 0; k < 16; ++k)
            pSum[k] += w[i] * pTerm[k];
    }
    return cSum;
}

} // namespace

PaletteBlend::PaletteBlend(const Skeleton &cSkeleton) : m_bNormalize(cSkeleton.m_bNormalizeWeights)
{
    for (Slot &cSlot : m_aSlots)
        cSlot.m_mTransformation.SetIdentity();
    const int iCount = std::min(cSkeleton.BoneCount(), int(m_aSlots.size()));
    for (int i = 0; i < iCount; ++i)
        if (const Bone *pBone = cSkeleton.m_aBones[i])
        {
            Slot &cSlot = m_aSlots[size_t(i)];
            // Filled in whatever the joint's mode, since rigid joints need it too when Blend falls
            // back to matrices.
            cSlot.m_mTransformation = pBone->Transformation();
            cSlot.m_bMatrix = pBone->m_iTransformationMode == Bone::tmMatrix;
            if (pBone->m_iTransformationMode == Bone::tmRigid)
                cSlot.m_cRigid = pBone->m_cRigidTransformation;
        }
}

bool PaletteBlend::operator==(const PaletteBlend &cOther) const
{
    if (m_bNormalize != cOther.m_bNormalize)
        return false;
    for (size_t i = 0; i < m_aSlots.size(); ++i)
    {
        const Slot &a = m_aSlots[i], &b = cOther.m_aSlots[i];
        if (a.m_bMatrix != b.m_bMatrix || std::memcmp(&a.m_mTransformation, &b.m_mTransformation, sizeof(Matrix)) != 0 ||
            std::memcmp(&a.m_cRigid, &b.m_cRigid, sizeof(DualQuaternion)) != 0)
            return false;
    }
    return true;
}

Matrix PaletteBlend::Blend(const uint8_t aBones[4], const float aWeights[4]) const
{
    float w[4] = {aWeights[0], aWeights[1], aWeights[2], aWeights[3]};
    if (m_bNormalize)
        MeshBoneData::Normalize(w[0], w[1], w[2], w[3]);
    // Negative when unnormalised weights exceed 1: 0.75 + 0.5 leaves -0.25, and the five
    // coefficients still add up to 1.
    const float fRest = 1.0f - w[0] - w[1] - w[2] - w[3];
    const Slot *aSlots[4] = {&m_aSlots[aBones[0]], &m_aSlots[aBones[1]], &m_aSlots[aBones[2]], &m_aSlots[aBones[3]]};
    const Matrix *aMatrices[4] = {&aSlots[0]->m_mTransformation, &aSlots[1]->m_mTransformation,
                                  &aSlots[2]->m_mTransformation, &aSlots[3]->m_mTransformation};
    if (aSlots[0]->m_bMatrix || aSlots[1]->m_bMatrix || aSlots[2]->m_bMatrix || aSlots[3]->m_bMatrix)
        return MatrixBlend(aMatrices, w, fRest);

    // The heaviest term sets the hemisphere; the identity's rest counts as a term.
    Quaternion cPivot;
    // The comparison below is strict, so the rest wins a tie: one weight of 0.5 against a rest of
    // 0.5 leaves the pivot unchanged.
    float fHeaviest = fRest;
    for (int i = 0; i < 4; ++i)
        if (w[i] > fHeaviest)
        {
            fHeaviest = w[i];
            cPivot = aSlots[i]->m_cRigid.real;
        }
    const DualQuaternion cIdentity;
    DualQuaternion cSum = cIdentity * ((cIdentity.real | cPivot) < 0.0f ? -fRest : fRest);
    for (int i = 0; i < 4; ++i)
    {
        const DualQuaternion &cTerm = aSlots[i]->m_cRigid;
        cSum += cTerm * ((cTerm.real | cPivot) < 0.0f ? -w[i] : w[i]);
    }
    if (cSum.real.Length() < s_fShortestBlend)
        return MatrixBlend(aMatrices, w, fRest);
    return cSum.Normalize().ToMatrix();
}

} // namespace kalvex::detail
