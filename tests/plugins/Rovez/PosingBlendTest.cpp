// The skeleton's palette and the per-vertex blend, against blends written here with Eigen.
#include "RovezScene.h"
#include "RovezTestSupport.h"

#include "Rovez/Skeleton.h"

#include <Eigen/Geometry>

#include <cmath>
#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fDegrees = 3.14159265f / 180.0f;

bool IsNearIdentity(const Matrix &m, float fTolerance = 1e-6f)
{
    const Matrix I = Identity();
    for (int i = 0; i < 16; ++i)
        if (std::fabs(static_cast<const float *>(m)[i] - static_cast<const float *>(I)[i]) > fTolerance)
            return false;
    return true;
}

/// A rigid motion in Eigen's form: p' = q·p + t.
struct Rigid
{
    Eigen::Quaternionf q = Eigen::Quaternionf::Identity();
    Eigen::Vector3f t = Eigen::Vector3f::Zero();

    /// The turn by the angle (degrees) about the axis through the pivot.
    static Rigid Turn(const Vector &cPivot, const Vector &cAxis, float fDegrees)
    {
        Rigid r;
        r.q = Eigen::Quaternionf(Eigen::AngleAxisf(fDegrees * s_fDegrees, ToEigen(cAxis).normalized()));
        r.t = ToEigen(cPivot) - r.q * ToEigen(cPivot);
        return r;
    }
};

/// Dual-quaternion blend with every term turned to the heaviest one's hemisphere, applied to p.
Eigen::Vector3f DualQuaternionBlend(std::vector<std::pair<Rigid, float>> aTerms, const Eigen::Vector3f &p)
{
    float fRest = 1.0f;
    for (const auto &cTerm : aTerms)
        fRest -= cTerm.second;
    aTerms.emplace_back(Rigid(), fRest);
    Eigen::Quaternionf cPivot = aTerms.front().first.q;
    float fHeaviest = -1e30f;
    for (const auto &[cMotion, w] : aTerms)
        if (w > fHeaviest)
        {
            fHeaviest = w;
            cPivot = cMotion.q;
        }
    Eigen::Vector4f cReal = Eigen::Vector4f::Zero(), cDual = Eigen::Vector4f::Zero();
    for (const auto &[cMotion, w] : aTerms)
    {
        const float s = cMotion.q.coeffs().dot(cPivot.coeffs()) < 0.0f ? -w : w;
        const Eigen::Quaternionf d = Eigen::Quaternionf(0.0f, 0.5f * cMotion.t.x(), 0.5f * cMotion.t.y(), 0.5f * cMotion.t.z()) * cMotion.q;
        cReal += s * cMotion.q.coeffs();
        cDual += s * d.coeffs();
    }
    const float n = cReal.norm();
    const Eigen::Quaternionf r(cReal / n), d(cDual / n);
    const Eigen::Vector3f t = 2.0f * (d * r.conjugate()).vec();
    return r * p + t;
}

/// A skeleton with joint 1 below it and joint 2 below joint 1, outside any scene.
struct TwoJoints
{
    TwoJoints()
    {
        m_pSkeleton->AddChild(m_pFirst);
        m_pFirst->AddChild(m_pSecond);
    }
    ServiceFixture m_cServices;
    std::unique_ptr<Skeleton> m_pOwner = std::make_unique<Skeleton>();
    Skeleton *m_pSkeleton = m_pOwner.get();
    Bone *m_pFirst = new Bone(m_pSkeleton, -1);
    Bone *m_pSecond = new Bone(m_pSkeleton, -1);
};

} // namespace

TEST(SkeletonPalette, CountKindAndTheIdentityForMissingJoints)
{
    TwoJoints c;
    Skeleton &s = *c.m_pSkeleton;
    EXPECT_EQ(s.TransformationCount(), 3);
    EXPECT_EQ(s.Type(), TransformationPalette::ttDualQuaternion);
    s.m_bPosingActive = false;
    EXPECT_EQ(s.TransformationCount(), 0) << "nothing is offered while posing is off";
    s.m_bPosingActive = true;

    c.m_pSecond->AddRotation(Vector(0, 1, 0), Vector(0, 0, 1), 0.5f);
    EXPECT_FALSE(IsNearIdentity(s.AsMatrix(2)));
    EXPECT_EQ(s.AsDualQuaternion(2).real.w, c.m_pSecond->m_cRigidTransformation.real.w);
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(s.Type(), TransformationPalette::ttDualQuaternion);
    c.m_pFirst->AddTransformation(Scaling(1, 2, 1));
    EXPECT_EQ(s.Type(), TransformationPalette::ttMatrix) << "a joint in matrix mode";

    // A free slot, an index beyond the table and a negative one are the identity.
    s.m_aBones[1] = nullptr;
    for (const int i : {1, 3, 255, -1})
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsNearIdentity(s.AsMatrix(i)));
        const DualQuaternion q = s.AsDualQuaternion(i);
        EXPECT_EQ(q.real.w, 1.0f);
        EXPECT_EQ(q.dual.LengthSquare(), 0.0f);
    }
    s.m_aBones[1] = c.m_pFirst;
}

TEST(SkeletonBlend, WeightsAndModesChooseTheBlend)
{
    TwoJoints c;
    Skeleton &s = *c.m_pSkeleton;
    const Vector cMove1(1, 0, 0), cMove2(0, 2, 0);
    c.m_pFirst->AddRigidTransformation(DualQuaternion(cMove1, Quaternion()));
    // The first joint's move reaches the second as well: the second's own share is cMove2.
    c.m_pSecond->AddRigidTransformation(DualQuaternion(cMove2, Quaternion()));
    const Vector p(0.5f, 0.25f, -1);
    struct Row
    {
        const char *m_pName;
        MeshBoneData::VertexData m_cRecord;
        bool m_bNormalize;
        Vector m_cExpected; ///< where p goes
    };
    const Vector cBoth = cMove1 + cMove2;
    const Row aRows[] = {
        {"no weight: the identity", Record({}), false, p},
        {"whole weight on joint 1", Record({{1, 1.0f}}), false, p + cMove1},
        {"0.6 and 0.6 normalised to halves", Record({{1, 0.6f}, {2, 0.6f}}), true, p + cMove1 * 0.5f + cBoth * 0.5f},
        {"0.3 and 0.3 stay, 0.4 on the identity", Record({{1, 0.3f}, {2, 0.3f}}), true, p + cMove1 * 0.3f + cBoth * 0.3f},
        {"0.6 and 0.6 unnormalised", Record({{1, 0.6f}, {2, 0.6f}}), false, p + cMove1 * 0.6f + cBoth * 0.6f},
        {"an index past the table acts as the identity", Record({{9, 1.0f}}), false, p},
    };
    for (const Row &r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        s.SetNormalization(r.m_bNormalize);
        ExpectNear(p * s.VertexTransformation(r.m_cRecord), r.m_cExpected, 1e-5f);
    }
    s.SetNormalization(false);

    // A joint in matrix mode makes a vertex naming it blend matrices: a half-scaled joint 2
    // at half weight gives the average of the two matrices, not a rigid motion.
    c.m_pSecond->AddTransformation(Scaling(2, 1, 1));
    const Matrix T2 = c.m_pSecond->Transformation();
    const MeshBoneData::VertexData cHalf = Record({{2, 0.5f}});
    ExpectNear(p * s.VertexTransformation(cHalf), (p + p * T2) * 0.5f, 1e-5f);
    // Other vertices still blend dual quaternions.
    ExpectNear(p * s.VertexTransformation(Record({{1, 0.5f}})), p + cMove1 * 0.5f, 1e-5f);
    // The skeleton in matrix mode: every vertex with an empty place blends matrices.
    s.AddTransformation(Scaling(1, 1, 3));
    const Matrix T0 = s.Transformation();
    const Matrix T1 = c.m_pFirst->Transformation();
    ExpectNear(p * s.VertexTransformation(Record({{1, 0.5f}})), (p * T1) * 0.5f + p * 0.5f, 1e-5f);
    EXPECT_FALSE(IsNearIdentity(T0));
}

// A cylinder bent by 90° at its middle: every vertex as an Eigen blend of the same motions
// would place it, in the dual-quaternion form (rigid joints) and the matrix form (a joint
// that also scales a little, which puts the blend into matrix mode).
TEST(SkeletonBlend, BentCylinderMatchesAnIndependentBlend)
{
    for (const bool bMatrix : {false, true})
    {
        SCOPED_TRACE(bMatrix ? "matrix blend" : "dual-quaternion blend");
        PosedCylinder c;
        ASSERT_NE(c.m_pSkeleton, nullptr);
        const Rigid cBend = Rigid::Turn(Vector(0, 2, 0), Vector(0, 0, 1), 90.0f);
        c.m_pUpper->AddRotation(Vector(0, 2, 0), Vector(0, 0, 1), 90.0f * s_fDegrees);
        Eigen::Matrix3f cScale = Eigen::Matrix3f::Identity();
        if (bMatrix)
        {
            c.m_pUpper->AddTransformation(Scaling(1.1f, 1, 1));
            cScale(0, 0) = 1.1f;
        }
        ASSERT_EQ(c.m_pUpper->m_iTransformationMode, bMatrix ? Bone::tmMatrix : Bone::tmRigid);
        for (unsigned v = 0; v < c.m_pData->VertexCount(); ++v)
        {
            const MeshBoneData::VertexData &r = c.m_pData->m_aVertexData[v];
            const Eigen::Vector3f p = ToEigen(c.m_pLevel->VertexPosition(v));
            const float w2 = r.Weight(2);
            Eigen::Vector3f cExpected;
            if (bMatrix)
                cExpected = p + w2 * (cScale * (cBend.q * p + cBend.t) - p);
            else
                cExpected = DualQuaternionBlend({{Rigid(), r.Weight(1)}, {cBend, w2}}, p);
            ExpectNear(c.m_pLevel->VertexPosition(v) * c.m_pSkeleton->VertexTransformation(r), cExpected, 1e-5f);
        }
    }
}

// Joints turned 200° apart: without turning the terms to one hemisphere the two quaternions
// nearly cancel and the vertex collapses or flips; with it, a vertex shared half and half
// lands where the shortest-arc blend puts it, at the radius it had.
TEST(SkeletonBlend, TwistPastAHalfTurnNeitherCollapsesNorFlips)
{
    TwoJoints c;
    c.m_pSkeleton->AddChild(c.m_pSecond); // siblings: each keeps its own turn
    const Vector cAxis(0, 1, 0);
    c.m_pFirst->AddRotation(Vector(), cAxis, -100.0f * s_fDegrees);
    c.m_pSecond->AddRotation(Vector(), cAxis, 200.0f * s_fDegrees);
    const Rigid a = Rigid::Turn(Vector(), cAxis, -100.0f), b = Rigid::Turn(Vector(), cAxis, 200.0f);
    const Vector p(1, 0.5f, 0);
    for (const float w : {0.5f, 0.3f, 0.7f})
    {
        SCOPED_TRACE(w);
        const Vector q = p * c.m_pSkeleton->VertexTransformation(Record({{1, w}, {2, 1.0f - w}}));
        ExpectNear(q, DualQuaternionBlend({{a, w}, {b, 1.0f - w}}, ToEigen(p)), 1e-5f);
        EXPECT_NEAR(std::hypot(q.x, q.z), 1.0f, 1e-5f) << "the radius is kept";
        EXPECT_NEAR(q.y, 0.5f, 1e-5f);
    }
    // Half and half of −100° and 200° (−160°) is −130°, on the −x side; the terms summed as
    // they are would land near +48°, on the +x side.
    EXPECT_LT((p * c.m_pSkeleton->VertexTransformation(Record({{1, 0.5f}, {2, 0.5f}}))).x, -0.6f);
}

TEST(SkeletonBlend, BoneEffectIsTheWeightedLivePosition)
{
    TwoJoints c;
    c.m_pFirst->AddRigidTransformation(DualQuaternion(Vector(0, 0, 4), Quaternion()));
    const Vector p(1, 2, 3);
    ExpectNear(c.m_pSkeleton->BoneEffect(p, 1, 0.5f), Vector(0.5f, 1, 3.5f), 1e-6f);
    ExpectNear(c.m_pSkeleton->BoneEffect(p, 7, 1.0f), Vector(), 0.0f);
}
