#include "RovezTestSupport.h"

#include "Rovez/Bone.h"
#include "Rovez/Skeleton.h"
#include "support/ExpectError.h"

#include <cmath>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

constexpr float s_fPi = 3.14159265358979f;

Eigen::Quaternionf Rotation(float fDegrees, const Eigen::Vector3f &cAxis)
{
    return Eigen::Quaternionf(Eigen::AngleAxisf(fDegrees * s_fPi / 180.0f, cAxis.normalized()));
}

/// Our dual quaternion of "rotate by q, then translate by t", built from Eigen's parts: real q,
/// dual ½·(0, t)·q.
DualQuaternion DualOf(const Eigen::Quaternionf &q, const Eigen::Vector3f &t)
{
    const Eigen::Quaternionf d = Eigen::Quaternionf(0.0f, 0.5f * t.x(), 0.5f * t.y(), 0.5f * t.z()) * q;
    return DualQuaternion(Quaternion(q.w(), q.x(), q.y(), q.z()), Quaternion(d.w(), d.x(), d.y(), d.z()));
}

/// A skeleton with a chain of two joints below it: skeleton → upper → lower.
struct Chain
{
    Chain()
    {
        m_pUpper = new Bone(m_pSkeleton.get(), -1);
        m_pLower = new Bone(m_pSkeleton.get(), -1);
        m_pSkeleton->AddChild(m_pUpper);
        m_pUpper->AddChild(m_pLower);
    }
    std::unique_ptr<Skeleton> m_pSkeleton = std::make_unique<Skeleton>();
    Bone *m_pUpper;
    Bone *m_pLower;
};

const Vector s_aPoints[] = {Vector(0, 0, 0), Vector(1.5f, -2, 0.25f), Vector(-3, 4, 7)};

} // namespace

// The two product conventions, each against Eigen once: a matrix product applies its left
// factor first, a dual quaternion product its right factor first.
TEST(RotationConventions, MatrixAppliesLeftFirstDualQuaternionRightFirst)
{
    const Eigen::Quaternionf qA = Rotation(90, {0, 0, 1}), qB = Rotation(30, {1, 2, 3});
    const Eigen::Vector3f tA(1, 0, 0), tB(0, -2, 5);
    const Eigen::Vector3f p(1, 0, 0);
    // A first: (1, 0, 0) turned 90° about z is (0, 1, 0), moved by (1, 0, 0) is (1, 1, 0); then B.
    const Eigen::Vector3f cAThenB = qB * (qA * p + tA) + tB;
    ExpectNear(Vector(1, 0, 0) * (RigidMatrix(qA, tA) * RigidMatrix(qB, tB)), cAThenB, 1e-5f);
    ExpectNear((DualOf(qB, tB) * DualOf(qA, tA)).Transform(Vector(1, 0, 0)), cAThenB, 1e-5f);
    // And the matrix of each transforms as Eigen does.
    ExpectNear(DualOf(qA, tA).Transform(Vector(1, 0, 0)), Eigen::Vector3f(1, 1, 0), 1e-6f);
    ExpectMatrixNear(DualOf(qB, tB).ToMatrix(), RigidMatrix(qB, tB), 1e-6f);
}

TEST(Bone, SetSkeletonChoosesTheSlot)
{
    // Table: skeleton, joint 1, free, free, joint 4.
    struct Case
    {
        int m_iIndex;
        bool m_bFull; ///< slots 2 and 3 taken too
        int m_iSlot;
    };
    const Case aCases[] = {{3, false, 3}, {2, false, 2},  {0, false, 2}, {-1, false, 2},
                           {5, false, 2}, {9, false, 2},  {3, true, 5},  {0, true, 5}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "index " << c.m_iIndex << (c.m_bFull ? ", full" : ""));
        Skeleton cSkeleton;
        Bone cOne, cTwo, cThree, cFour;
        cSkeleton.m_aBones = {&cSkeleton, &cOne, c.m_bFull ? &cTwo : nullptr, c.m_bFull ? &cThree : nullptr, &cFour};
        Bone cJoint;
        cJoint.SetSkeleton(&cSkeleton, c.m_iIndex);
        EXPECT_EQ(cJoint.m_iIndex, c.m_iSlot);
        EXPECT_EQ(cJoint.m_pSkeleton, &cSkeleton);
        EXPECT_EQ(cSkeleton.Bone((unsigned char)c.m_iSlot), &cJoint);
        EXPECT_EQ(cSkeleton.BoneCount(), c.m_bFull ? 6 : 5);
        EXPECT_EQ(cJoint.Name(), QStringLiteral("Joint %1").arg(c.m_iSlot));
    }
}

TEST(Bone, NamesAndTheSkeletonsOwnSlot)
{
    Skeleton cSkeleton;
    EXPECT_EQ(cSkeleton.m_iIndex, 0);
    EXPECT_EQ(cSkeleton.Bone(0), &cSkeleton);
    EXPECT_EQ(cSkeleton.Name(), QStringLiteral("Skeleton"));
    EXPECT_EQ(cSkeleton.Bone(1), nullptr) << "an index equal to the length";

    Bone cNamed;
    cNamed.SetName(QStringLiteral("Elbow"));
    cNamed.SetSkeleton(&cSkeleton, -1);
    EXPECT_EQ(cNamed.Name(), QStringLiteral("Elbow"));

    // Constructed without a skeleton: in no table, index as given.
    Bone cLoose(nullptr, -1);
    EXPECT_EQ(cLoose.m_pSkeleton, nullptr);
    EXPECT_EQ(cLoose.m_iIndex, -1);
    EXPECT_TRUE(cLoose.Name().isEmpty());
    EXPECT_EQ(cLoose.m_iMirrorIndex, -1);
    EXPECT_EQ(cLoose.m_iTransformationMode, Bone::tmNone);
    cNamed.SetSkeleton(nullptr, 3);
    EXPECT_EQ(cNamed.m_pSkeleton, nullptr);
    EXPECT_EQ(cNamed.m_iIndex, 1);
}

// Weights keep the joint index in one byte: the skeleton's slot 0 and 255 joints, no slot 256.
TEST(Bone, ATableHoldsTheSkeletonAnd255Joints)
{
    Skeleton cSkeleton;
    std::vector<std::unique_ptr<Bone>> aJoints;
    for (int i = 1; i <= 255; ++i)
        aJoints.push_back(std::make_unique<Bone>(&cSkeleton, -1));
    ASSERT_EQ(cSkeleton.BoneCount(), 256);
    EXPECT_EQ(aJoints.back()->m_iIndex, 255);
    EXPECT_EQ(cSkeleton.Bone(255), aJoints.back().get());

    Bone cExtra;
    ExpectError([&] { cExtra.SetSkeleton(&cSkeleton, -1); }, QStringLiteral("A skeleton can have at most 255 joints"),
                "Bone::SetSkeleton");
    EXPECT_EQ(cSkeleton.BoneCount(), 256);
    EXPECT_EQ(cExtra.m_pSkeleton, nullptr);
    EXPECT_EQ(cExtra.m_iIndex, -1);
    EXPECT_TRUE(cExtra.Name().isEmpty());

    // A freed slot is still taken.
    cSkeleton.m_aBones[17] = nullptr;
    cExtra.SetSkeleton(&cSkeleton, -1);
    EXPECT_EQ(cExtra.m_iIndex, 17);
}

TEST(Bone, CompositionModesReachEveryJointBelow)
{
    const Eigen::Quaternionf q1 = Rotation(40, {0, 1, 1}), q2 = Rotation(-75, {1, 0, 0.5f});
    const Eigen::Vector3f t1(1, 2, 3), t2(-0.5f, 0, 4);
    Chain c;
    c.m_pUpper->AddRigidTransformation(DualOf(q1, t1));
    c.m_pUpper->AddRigidTransformation(DualOf(q2, t2));
    for (Bone *pBone : {c.m_pUpper, c.m_pLower})
    {
        EXPECT_EQ(pBone->m_iTransformationMode, Bone::tmRigid);
        for (const Vector &p : s_aPoints)
            ExpectNear(pBone->TransformToLive(p), q2 * (q1 * ToEigen(p) + t1) + t2, 1e-4f);
        // D × q normalised: unit real part.
        EXPECT_NEAR(pBone->m_cRigidTransformation.real.Length(), 1.0f, 1e-6f);
    }
    EXPECT_EQ(c.m_pSkeleton->m_iTransformationMode, Bone::tmNone) << "the joint above is not moved";

    // A scaling matrix makes it general; a later rigid composition keeps it general.
    c.m_pUpper->AddTransformation(Scaling(2, 1, 0.5f));
    EXPECT_EQ(c.m_pUpper->m_iTransformationMode, Bone::tmMatrix);
    c.m_pUpper->AddRotation(Vector(1, 1, 1), Vector(0, 0, 1), 0.3f);
    for (Bone *pBone : {c.m_pUpper, c.m_pLower})
    {
        EXPECT_EQ(pBone->m_iTransformationMode, Bone::tmMatrix);
        const Eigen::Quaternionf q3 = Rotation(0.3f * 180.0f / s_fPi, {0, 0, 1});
        const Eigen::Vector3f c3(1, 1, 1);
        const Eigen::Vector3f s = (q2 * (q1 * ToEigen(s_aPoints[2]) + t1) + t2).cwiseProduct(Eigen::Vector3f(2, 1, 0.5f));
        ExpectNear(pBone->TransformToLive(s_aPoints[2]), q3 * (s - c3) + c3, 1e-3f);
    }
    ExpectMatrixNear(c.m_pLower->Transformation(), c.m_pUpper->Transformation(), 1e-6f);

    // A rigid matrix on a joint at rest is rigid composition.
    Bone cRest;
    cRest.AddTransformation(RigidMatrix(q1, t1));
    EXPECT_EQ(cRest.m_iTransformationMode, Bone::tmRigid);
}

TEST(Bone, AddRotationIsTheRigidCompositionOfThatRotation)
{
    const Vector cCenter(2, -1, 0.5f), cAxis(1, 1, 0);
    const float fAngle = 1.1f;
    Bone cRotated, cComposed;
    cRotated.AddRotation(cCenter, cAxis, fAngle);
    // The rotation about the axis through the centre: p' = R·(p − c) + c, so t = c − R·c.
    const Eigen::Quaternionf q(Eigen::AngleAxisf(fAngle, ToEigen(cAxis).normalized()));
    cComposed.AddRigidTransformation(DualOf(q, ToEigen(cCenter) - q * ToEigen(cCenter)));
    for (const Vector &p : s_aPoints)
    {
        ExpectNear(cRotated.TransformToLive(p), q * (ToEigen(p) - ToEigen(cCenter)) + ToEigen(cCenter), 1e-5f);
        ExpectNear(cRotated.TransformToLive(p), cComposed.TransformToLive(p), 1e-5f);
    }
}

// TransformToStatic undoes TransformToLive in every mode; the half turn less a tenth of a
// degree about a tilted axis converts a matrix near the end of the trace form's range.
TEST(Bone, StaticUndoesLiveInEveryMode)
{
    const Eigen::Quaternionf qNearHalfTurn = Rotation(179.9f, {1, 2, 3});
    Matrix cShear = Scaling(1.5f, 0.5f, 2);
    cShear(1, 0) = 0.3f;
    cShear(3, 1) = 4;
    struct Case
    {
        const char *m_pName;
        Matrix m_cM;
        int m_iMode;
    };
    const Case aCases[] = {
        {"at rest", Identity(), Bone::tmNone},
        {"rigid", RigidMatrix(Rotation(63, {0, 1, 0}), {1, -2, 3}), Bone::tmRigid},
        {"rigid near a half turn", RigidMatrix(qNearHalfTurn, {0.5f, 0, -1}), Bone::tmRigid},
        {"general", cShear, Bone::tmMatrix},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        Bone cBone;
        if (c.m_iMode != Bone::tmNone)
            cBone.AddTransformation(c.m_cM);
        EXPECT_EQ(cBone.m_iTransformationMode, c.m_iMode);
        for (const Vector &p : s_aPoints)
        {
            ExpectNear(cBone.TransformToLive(p), p * c.m_cM, 1e-4f);
            ExpectNear(cBone.TransformToStatic(cBone.TransformToLive(p)), p, 1e-5f);
        }
    }
}

TEST(Bone, FinalizeKeepsThePivotAndFoldsTheTransformation)
{
    Bone cBone;
    cBone.m_vPivot = Vector(1, 2, 3);
    cBone.m_vSecondPoint = Vector(0, 1, 0);
    cBone.AddRotation(Vector(0, 0, 0), Vector(0, 0, 1), 0.5f);
    cBone.AddTransformation(Scaling(2, 2, 2));
    const Vector cPivot = cBone.Pivot();
    const Vector cSecond = cBone.TransformToLive(cBone.m_vSecondPoint);
    const Matrix cTotal = cBone.Transformation();
    cBone.Finalize();
    ExpectNear(cBone.Pivot(), cPivot, 1e-6f);
    ExpectNear(cBone.m_vSecondPoint, cSecond, 1e-6f);
    EXPECT_TRUE(cBone.Transformation().IsIdentity());
    EXPECT_EQ(cBone.m_iTransformationMode, Bone::tmNone);
    ExpectMatrixNear(cBone.m_mAccumulated, cTotal, 1e-6f);
    EXPECT_TRUE(cBone.m_mLive.IsIdentity());

    // A pivot set on a posed joint is stored in rest space.
    cBone.AddRotation(Vector(0, 0, 0), Vector(1, 0, 0), 1.0f);
    cBone.SetPivot(Vector(4, 5, 6));
    ExpectNear(cBone.Pivot(), Vector(4, 5, 6), 1e-5f);
    ExpectNear(cBone.m_vPivot, cBone.TransformToStatic(Vector(4, 5, 6)), 1e-6f);
}

TEST(Bone, GeometryList)
{
    auto *pA = reinterpret_cast<Geometry *>(0x10), *pB = reinterpret_cast<Geometry *>(0x20); // compared only
    Bone cBone;
    cBone.AddGeometry(pA);
    cBone.AddGeometry(pB);
    cBone.AddGeometry(pA);
    EXPECT_TRUE(cBone.IsGeometryContained(pB));
    cBone.RemoveGeometry(pA);
    EXPECT_EQ(cBone.m_aGeometries, (QVector<Geometry *>{pB, pA}));
    const Bone cCopy(cBone);
    EXPECT_EQ(cCopy.m_aGeometries, cBone.m_aGeometries);
    EXPECT_NE(cCopy.ID(), cBone.ID());
}
