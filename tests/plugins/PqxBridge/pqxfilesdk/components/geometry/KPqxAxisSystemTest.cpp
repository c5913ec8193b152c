// Axis systems: construction, handedness, the conversion matrix between them (with Eigen as the
// oracle), the quaternion of a rotation matrix, the full matrix product, and the conversion of
// whole scenes.
#include "geometry/KPqxAxisSystem.h"

#include "core/math/KPqxQuaternion.h"

#include "SceneConversionFixture.h"

#include <Eigen/Geometry>

#include <array>
#include <cstdlib>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_axis_system_test {

using Axes = KPqxAxisSystem;

// The order is index and sign of the up axis, then of the front axis, then of the third axis. {2,
// 1, 1, -1, 0, 1} reads as Z up, front along -Y, third axis along +X.
std::array<int, 6> Stored(const Axes &a)
{
    return {a.GetUpAxisIndex(), a.GetUpSign(), a.GetFrontAxisIndex(), a.GetFrontSign(), a.GetCoorAxisIndex(),
            a.GetCoorSign()};
}

// The cast lets through numbers outside the enumeration, which the tests use to reach the fallback
// with 9.
Axes Predefined(int pValue)
{
    return Axes(Axes::EPreDefinedAxisSystem(pValue));
}

TEST(PqxAxisSystem, ConstructionAndHandedness)
{
    struct Row
    {
        const char *mCase;
        Axes mSystem;
        std::array<int, 6> mStored;
        Axes::ECoorSystem mHandedness;
    };
    // Parity picks the front from the two axes left after up, in index order: with Y up, even is X
    // and odd is Z. The third axis is up × front when right-handed and its negative when
    // left-handed. For -X up and front Y the product is -Z, so the left-handed row expects index 2
    // with sign 1. A refused up or front falls back to predefined 3 as a whole: the "front 3" row
    // asks for left-handed and gets right-handed.
    const Row lRows[] = {
        {"Y up, front Z, right", Axes(Axes::eYAxis, Axes::eParityOdd, Axes::eRightHanded), {1, 1, 2, 1, 0, 1}, Axes::eRightHanded},
        {"Y up, front Z, left", Axes(Axes::eYAxis, Axes::eParityOdd, Axes::eLeftHanded), {1, 1, 2, 1, 0, -1}, Axes::eLeftHanded},
        {"Z up, front -Y, right", Axes(Axes::eZAxis, Axes::EFrontVector(-2), Axes::eRightHanded), {2, 1, 1, -1, 0, 1}, Axes::eRightHanded},
        {"-X up, front Y, left", Axes(Axes::EUpVector(-1), Axes::eParityEven, Axes::eLeftHanded), {0, -1, 1, 1, 2, 1}, Axes::eLeftHanded},
        {"up 0 is refused", Axes(Axes::EUpVector(0), Axes::eParityEven, Axes::eRightHanded), Stored(Predefined(3)), Axes::eRightHanded},
        {"front 3 is refused", Axes(Axes::eXAxis, Axes::EFrontVector(3), Axes::eLeftHanded), Stored(Predefined(3)), Axes::eRightHanded},
        {"the default", Axes(), Stored(Predefined(3)), Axes::eRightHanded},
        {"predefined 0", Predefined(0), {2, 1, 1, -1, 0, 1}, Axes::eRightHanded},
        {"predefined 1", Predefined(1), {1, 1, 2, 1, 0, 1}, Axes::eRightHanded},
        {"predefined 2", Predefined(2), {2, 1, 1, -1, 0, 1}, Axes::eRightHanded},
        {"predefined 3", Predefined(3), {1, 1, 2, 1, 0, 1}, Axes::eRightHanded},
        {"predefined 4", Predefined(4), {1, 1, 2, 1, 0, 1}, Axes::eRightHanded},
        {"predefined 5", Predefined(5), {1, 1, 2, 1, 0, -1}, Axes::eLeftHanded},
        {"predefined 6", Predefined(6), {1, 1, 2, 1, 0, -1}, Axes::eLeftHanded},
        {"predefined 9", Predefined(9), Stored(Predefined(3)), Axes::eRightHanded},
    };
    for (const Row &r : lRows) {
        SCOPED_TRACE(r.mCase);
        EXPECT_EQ(Stored(r.mSystem), r.mStored);
        EXPECT_EQ(r.mSystem.GetCoorSystem(), r.mHandedness);
        EXPECT_TRUE(r.mSystem.IsValid());
    }
    // Equality goes by the stored axes, not by the number used: 0 and 2 hold the same six values,
    // while 1 and 5 differ in the sign of the third axis.
    EXPECT_EQ(Predefined(0), Predefined(2));
    EXPECT_EQ(Predefined(9), Predefined(3));
    EXPECT_NE(Predefined(1), Predefined(5));
    int lSign = 0;
    // The axis comes back without its sign, which goes to the out parameter: -3 is split into the
    // Z axis and -1.
    EXPECT_EQ(Axes(Axes::EUpVector(-3), Axes::eParityEven, Axes::eRightHanded).GetUpVector(lSign), Axes::eZAxis);
    EXPECT_EQ(lSign, -1);
    // An up index outside 0 to 2, as a file may store it, reports Y and is not convertible.
    const Axes lStored = Axes::FromComponents(7, 1, 2, 1, 0, 1);
    EXPECT_EQ(lStored.GetUpVector(lSign), Axes::eYAxis);
    EXPECT_FALSE(lStored.IsValid());
    EXPECT_FALSE(Axes::FromComponents(1, 1, 1, 1, 0, 1).IsValid());
    EXPECT_FALSE(Axes::FromComponents(1, 2, 2, 1, 0, 1).IsValid());
    KPqxAffineMatrix lMatrix;
    // The conversion refuses an invalid source, and the matrix is then exactly the identity, as
    // the zero tolerance below demands.
    EXPECT_FALSE(Predefined(1).GetConversionMatrixFrom(lStored, lMatrix));
    EXPECT_TRUE(NearMatrix(ToEigen(lMatrix), Eigen::Matrix4d::Identity(), 0.0));
}

TEST(PqxAxisSystem, ConversionMatricesOfEveryPredefinedPair)
{
    std::mt19937 lRandom(7);
    std::uniform_real_distribution<double> lValue(-10.0, 10.0);
    // Covers all 49 ordered pairs, those of a system with itself included, where the same checks
    // hold.
    for (int s = 0; s < 7; ++s)
        for (int t = 0; t < 7; ++t) {
            SCOPED_TRACE(testing::Message() << s << " to " << t);
            const Axes S = Predefined(s), T = Predefined(t);
            KPqxAffineMatrix M;
            ASSERT_TRUE(T.GetConversionMatrixFrom(S, M));
            const Eigen::Matrix4d e = ToEigen(M);
            const Eigen::Matrix3d r = e.topLeftCorner<3, 3>();
            EXPECT_TRUE((r * r.transpose()).isApprox(Eigen::Matrix3d::Identity(), 1e-15));
            // An exact comparison is possible because the matrix only permutes axes and flips
            // signs, so its entries are 0, 1 or -1. A change of handedness needs a mirror, which
            // shows as -1.
            EXPECT_EQ(r.determinant(), S.GetCoorSystem() == T.GetCoorSystem() ? 1.0 : -1.0);
            // Points are row vectors here, so a translation would sit in row 3; the checks on this
            // row and on column 3 show there is none.
            EXPECT_EQ(e.row(3), Eigen::RowVector4d(0, 0, 0, 1));
            EXPECT_EQ(e.col(3), Eigen::Vector4d(0, 0, 0, 1));
            // A point p of S is p·M in T, by the axis mapping.
            const Eigen::RowVector4d p(lValue(lRandom), lValue(lRandom), lValue(lRandom), 1.0);
            const Eigen::RowVector4d q = p * e;
            // From 0 to 3, up goes from index 2 to 1, front from index 1 with sign -1 to index 2
            // with sign 1, and the third axis stays at 0. The point (1, 2, 3) therefore becomes
            // (1, 3, -2).
            EXPECT_EQ(q[T.GetUpAxisIndex()], p[S.GetUpAxisIndex()] * S.GetUpSign() * T.GetUpSign());
            EXPECT_EQ(q[T.GetFrontAxisIndex()], p[S.GetFrontAxisIndex()] * S.GetFrontSign() * T.GetFrontSign());
            EXPECT_EQ(q[T.GetCoorAxisIndex()], p[S.GetCoorAxisIndex()] * S.GetCoorSign() * T.GetCoorSign());
        }
}

TEST(PqxAxisSystem, QuaternionFromMatrixAgreesWithEigen)
{
    // Eigen's UnitRandom draws from std::rand, so this seed is what makes the rotations
    // repeatable.
    std::srand(11);
    double lWorst = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const Eigen::Quaterniond lRotation = Eigen::Quaterniond::UnitRandom();
        const Eigen::Matrix3d lColumns = lRotation.toRotationMatrix();
        KPqxMatrix lRows;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                lRows.At(r, c) = lColumns(c, r);
        KPqxQuaternion q;
        q.SetFromMatrix(lRows);
        const Eigen::Quaterniond lExpected(lColumns);
        // Both vectors are laid out as x, y, z, w by hand, so Eigen's own component order does not
        // matter.
        Eigen::Vector4d lGot(q[0], q[1], q[2], q[3]), lWant(lExpected.x(), lExpected.y(), lExpected.z(), lExpected.w());
        // q and -q describe the same rotation, so the sign is aligned first; otherwise a correct
        // result could differ by up to 2 in a component.
        if (lGot.dot(lWant) < 0.0)
            lGot = -lGot;
        lWorst = std::max(lWorst, (lGot - lWant).cwiseAbs().maxCoeff());
    }
    EXPECT_LE(lWorst, 1e-12);
}

TEST(PqxAxisSystem, TheFullProductMayWriteIntoEitherOperand)
{
    std::mt19937 lRandom(3);
    std::uniform_real_distribution<double> lValue(-3.0, 3.0);
    Eigen::Matrix4d a, b;
    // i / 4 is the row and i % 4 the column, so one loop fills all sixteen cells of both matrices.
    for (int i = 0; i < 16; ++i) {
        a(i / 4, i % 4) = lValue(lRandom);
        b(i / 4, i % 4) = lValue(lRandom);
    }
    const Eigen::Matrix4d lExpected = a * b;
    KPqxMatrix lResult;
    // The last argument is the left factor: the call with b and then a gives a * b in Eigen's
    // terms.
    KPqxMatrix::Multiply(lResult, FromEigen(b), FromEigen(a));
    EXPECT_TRUE(NearMatrix(ToEigen(lResult), lExpected, 1e-12));
    KPqxMatrix lLeft = FromEigen(a);
    // Here the result overwrites the left factor. Cell (0, 1) still needs a(0, 0) after cell (0,
    // 0) is computed, so a product written straight into the output would go wrong.
    KPqxMatrix::Multiply(lLeft, FromEigen(b), lLeft);
    EXPECT_TRUE(NearMatrix(ToEigen(lLeft), lExpected, 1e-12));
    KPqxMatrix lRight = FromEigen(b);
    // The same for the right factor, where cell (1, 0) still needs b(0, 0).
    KPqxMatrix::Multiply(lRight, lRight, FromEigen(a));
    EXPECT_TRUE(NearMatrix(ToEigen(lRight), lExpected, 1e-12));
}

class PqxAxisConversion : public SceneConversion
{
protected:
    // The target system is the object and the source the argument, the reverse of this helper's
    // parameter order. EXPECT is used because ASSERT cannot return from a function that gives a
    // value.
    Eigen::Matrix4d MatrixBetween(int pSource, int pTarget)
    {
        KPqxAffineMatrix lMatrix;
        EXPECT_TRUE(Predefined(pTarget).GetConversionMatrixFrom(Predefined(pSource), lMatrix));
        return ToEigen(lMatrix);
    }
};

TEST_F(PqxAxisConversion, TopLevelTranslationItsCurvesAndLimits)
{
    // The scene has to be told its source system first, since ConvertScene takes the source from
    // the settings.
    Settings().SetAxisSystem(Predefined(0));
    KPqxNode *lTop = AddNode("top");
    KPqxNode *lDeep = AddNode("deep", lTop);
    lTop->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    lDeep->LclTranslation.Set(pqxDouble3{{4, 5, 6}});
    KPqxAnimCurveNode *lCurves = Animate(lTop->LclTranslation, "take", {1, 2, 3});
    KPqxAnimCurveNode *lDeepCurves = Animate(lDeep->LclTranslation, "take", {4, 5, 6});
    KPqxNode *lShortNode = AddNode("short");
    // This node has two channels, one fewer than a full translation, to show that the conversion
    // passes it over.
    KPqxAnimCurveNode *lShort = AddShortCurveNode(lShortNode->LclTranslation, "take", {1.0, 2.0});
    KPqxLimits &lLimits = lTop->GetLimits().GetTranslationLimits();
    lLimits.SetMin(KPqxVector4(-7, 1, 0, 0));
    lLimits.SetMax(KPqxVector4(7, 5, 0, 0));
    // Y is limited at both ends, X has only its minimum active and Z neither, so a flag that stays
    // on the wrong axis shows.
    lLimits.SetMinActive(true, true, false);
    lLimits.SetMaxActive(false, true, false);

    Predefined(3).ConvertScene(mScene);

    // (x, y, z) becomes (x, z, -y); the curve that came from Y now drives Z, negated.
    EXPECT_EQ(Vec(lTop->LclTranslation.Get()), Eigen::Vector3d(1, 3, -2));
    // The child keeps its local values because the turn of its parent already carries it into the
    // new system.
    EXPECT_EQ(Vec(lDeep->LclTranslation.Get()), Eigen::Vector3d(4, 5, 6));
    // Checks the channels' own values, apart from the keys: Y's 2 arrives in channel 2 as -2, and
    // Z's 3 in channel 1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lCurves->GetChannelValue(i, 0.0f), (std::array<float, 3>{1, 3, -2})[i]);
    EXPECT_EQ(Keys(lCurves->GetChannelCurve(0)), (std::vector<float>{1, 11}));
    EXPECT_EQ(Keys(lCurves->GetChannelCurve(1)), (std::vector<float>{3, 13}));
    EXPECT_EQ(Keys(lCurves->GetChannelCurve(2)), (std::vector<float>{-2, -12}));
    EXPECT_EQ(Keys(lDeepCurves->GetChannelCurve(2)), (std::vector<float>{6, 16}));
    // A translation curve node of two channels is left as it is.
    EXPECT_EQ(lShort->GetChannelValue(1, 0.0f), 2.0f);
    EXPECT_EQ(Keys(lShort->GetChannelCurve(0)), (std::vector<float>{2}));
    // Y's limit 1 to 5 maps to Z with sign -1; the flags move with it.
    EXPECT_EQ(lLimits.GetMin()[2], -5.0);
    // Negation also swaps the ends: the old minimum 1 becomes the maximum -1, and the old maximum
    // 5 the minimum -5. Negating in place would leave a minimum above its maximum.
    EXPECT_EQ(lLimits.GetMax()[2], -1.0);
    EXPECT_EQ(lLimits.GetMin()[0], -7.0);
    EXPECT_EQ(lLimits.GetMax()[0], 7.0);
    bool x, y, z;
    lLimits.GetMinActive(x, y, z);
    // Z takes over Y's active flags and Y the inactive ones of Z, while X keeps its own.
    EXPECT_EQ((std::array<bool, 3>{x, y, z}), (std::array<bool, 3>{true, false, true}));
    lLimits.GetMaxActive(x, y, z);
    EXPECT_EQ((std::array<bool, 3>{x, y, z}), (std::array<bool, 3>{false, false, true}));
    // The node takes the turn in its pre-rotation; the settings hold the new system.
    EXPECT_TRUE(lTop->GetRotationActive());
    KPqxMatrix lPre;
    const KPqxVector4 &lAngles = lTop->GetPreRotation(ePqxSourcePivot);
    // The angles are rebuilt into a matrix before comparing, because different Euler angles can
    // give the same rotation.
    KPqxMatrix::SetEulerXYZ(lPre, lAngles[0], lAngles[1], lAngles[2]);
    EXPECT_TRUE(NearMatrix(ToEigen(lPre), MatrixBetween(0, 3), 1e-12));
    EXPECT_EQ(Settings().GetAxisSystem(), Predefined(3));
}

TEST_F(PqxAxisConversion, CamerasClustersAndGlobalPoseEntriesTurn)
{
    Settings().SetAxisSystem(Predefined(0));
    KPqxNode *lTop = AddNode("top");
    KPqxCamera *lCamera = AddCamera("camera", lTop);
    // A unit vector with two unequal parts, so a swapped axis or a lost sign would show: it turns
    // into (0, 0.8, -0.6).
    const pqxDouble3 lUp{{0.0, 0.6, 0.8}};
    lCamera->UpVector.Set(&lUp, ePqxDouble3);
    KPqxCluster *lCluster = AddSkinnedMesh("mesh", lTop);
    // Rotation, translation and uneven scale together make the later checks cover the whole matrix
    // product and not just its rotation.
    KPqxAffineMatrix lBind(KPqxVector4(1, 2, 3), KPqxVector4(10, 20, 30), KPqxVector4(1, 2, 1));
    KPqxAffineMatrix lLink(KPqxVector4(-1, 0, 4), KPqxVector4(0, 45, 0), KPqxVector4(1, 1, 1));
    lCluster->SetTransformMatrix(lBind);
    lCluster->SetTransformLinkMatrix(lLink);
    lCluster->SetTransformAssociateModelMatrix(lLink);
    KPqxPose *lPose = KPqxPose::Create(mScene, "bind");
    lPose->SetIsBindPose(true);
    lPose->Add(lTop, lBind, false, true);
    // The third argument marks this entry as local, unlike the one before it; the last two checks
    // depend on that difference.
    lPose->Add(lCamera->GetNode(), lLink, true, true);

    Predefined(1).ConvertScene(mScene);

    const Eigen::Matrix4d M = MatrixBetween(0, 1);
    const Eigen::Vector3d lTurnedUp = (Eigen::RowVector3d(0.0, 0.6, 0.8) * M.topLeftCorner<3, 3>()).transpose();
    EXPECT_TRUE(Vec(lCamera->UpVector.Get<pqxDouble3>(ePqxDouble3)).isApprox(lTurnedUp, 1e-15));
    KPqxAffineMatrix lMatrix;
    // These matrices lead into world space, so the turn is multiplied on the right, after
    // everything the row-vector matrix already does.
    EXPECT_TRUE(NearMatrix(ToEigen(lCluster->GetTransformMatrix(lMatrix)), ToEigen(lBind) * M, 1e-12));
    EXPECT_TRUE(NearMatrix(ToEigen(lCluster->GetTransformLinkMatrix(lMatrix)), ToEigen(lLink) * M, 1e-12));
    EXPECT_TRUE(NearMatrix(ToEigen(lCluster->GetTransformAssociateModelMatrix(lMatrix)), ToEigen(lLink) * M, 1e-12));
    ASSERT_EQ(lPose->GetCount(), 2);
    // The entries are looked up by node, so the test does not depend on their order in the pose.
    const int lTopEntry = lPose->Find(lTop), lCameraEntry = lPose->Find(lCamera->GetNode());
    EXPECT_TRUE(NearMatrix(ToEigen(lPose->GetMatrix(lTopEntry)), ToEigen(lBind) * M, 1e-12));
    EXPECT_FALSE(lPose->IsLocalMatrix(lTopEntry));
    // A local matrix is relative to its parent, which has already turned. It must stay bit for bit
    // the same, hence the tolerance 0.
    EXPECT_TRUE(NearMatrix(ToEigen(lPose->GetMatrix(lCameraEntry)), ToEigen(lLink), 0.0));
    EXPECT_TRUE(lPose->IsLocalMatrix(lCameraEntry));
}

TEST_F(PqxAxisConversion, NothingChangesWithoutADifferenceOrAValidSystem)
{
    KPqxNode *lTop = AddNode("top");
    lTop->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    KPqxPose *lPose = KPqxPose::Create(mScene, "bind");
    const KPqxAffineMatrix lMatrix(KPqxVector4(1, 2, 3), KPqxVector4(10, 0, 0), KPqxVector4(1, 1, 1));
    lPose->Add(lTop, lMatrix, false, true);

    // Already in the target system (the settings' default is predefined 3, equal to 1 and 4).
    for (int t : {1, 3, 4}) {
        Predefined(t).ConvertScene(mScene);
        EXPECT_EQ(Vec(lTop->LclTranslation.Get()), Eigen::Vector3d(1, 2, 3));
        // An inactive rotation shows that no pre-rotation was put on the node, not even one of
        // zero degrees.
        EXPECT_FALSE(lTop->GetRotationActive());
        EXPECT_TRUE(NearMatrix(ToEigen(lPose->GetMatrix(0)), ToEigen(lMatrix), 0.0));
    }
    // Six axis properties that are no permutation: the settings keep what they hold.
    Settings().UpAxis.Set(7);
    Predefined(0).ConvertScene(mScene);
    EXPECT_EQ(Vec(lTop->LclTranslation.Get()), Eigen::Vector3d(1, 2, 3));
    EXPECT_EQ(Settings().UpAxis.Get(), 7);
    // The up axis is made valid again first, so that the zero sign, which is neither 1 nor -1, is
    // the one cause of the next refusal.
    Settings().UpAxis.Set(1);
    Settings().FrontAxisSign.Set(0);
    Predefined(0).ConvertScene(mScene);
    EXPECT_EQ(Vec(lTop->LclTranslation.Get()), Eigen::Vector3d(1, 2, 3));
    EXPECT_EQ(Settings().FrontAxisSign.Get(), 0);
    // There is nothing to compare for a null scene; the test passes if the call returns.
    Predefined(0).ConvertScene(nullptr);
}

TEST_F(PqxAxisConversion, ThroughOneRootNode)
{
    Settings().SetAxisSystem(Predefined(0));
    KPqxNode *lRoot = AddNode("Root");
    KPqxNode *lInner = AddNode("inner", lRoot);
    lInner->LclTranslation.Set(pqxDouble3{{1, 2, 3}});
    KPqxCamera *lCamera = AddCamera("camera", lInner);
    const pqxDouble3 lUp{{0.0, 0.0, 1.0}};
    lCamera->UpVector.Set(&lUp, ePqxDouble3);

    // The node's name is not accepted at this point, so the call changes neither its rotation nor
    // the settings.
    Predefined(1).ConvertScene(mScene, lRoot);
    EXPECT_EQ(Vec(lRoot->LclRotation.Get()), Eigen::Vector3d(0, 0, 0));
    EXPECT_EQ(Settings().GetAxisSystem(), Predefined(0));

    // Only the name differs from the call above, so it is the name that makes the node usable as
    // the root of the conversion.
    lRoot->SetName("Pqx_Root");
    Predefined(1).ConvertScene(mScene, lRoot);
    KPqxMatrix lRotation;
    const pqxDouble3 r = lRoot->LclRotation.Get();
    KPqxMatrix::SetEulerXYZ(lRotation, r[0], r[1], r[2]);
    EXPECT_TRUE(NearMatrix(ToEigen(lRotation), MatrixBetween(0, 1), 1e-12));
    // The root's local rotation carries the whole turn, so the nodes below keep their local values
    // and get no pre-rotation.
    EXPECT_EQ(Vec(lInner->LclTranslation.Get()), Eigen::Vector3d(1, 2, 3));
    EXPECT_FALSE(lInner->GetRotationActive());
    // The up vector turns although its camera lies below the root, as node transforms do not reach
    // it: (0, 0, 1) becomes (0, 1, 0).
    EXPECT_TRUE(Vec(lCamera->UpVector.Get<pqxDouble3>(ePqxDouble3)).isApprox(Eigen::Vector3d(0, 1, 0), 1e-15));
    EXPECT_EQ(Settings().GetAxisSystem(), Predefined(1));
}

TEST_F(PqxAxisConversion, EveryNodeKeepsItsWorldPlacement)
{
    // With X up, even parity picks Y, so -1 means a front along -Y. X × -Y is -Z, which gives the
    // third axis index 2 and sign -1.
    const Axes lXUp(Axes::eXAxis, Axes::EFrontVector(-1), Axes::eRightHanded);
    const Axes lLeftZ(Axes::eZAxis, Axes::eParityOdd, Axes::eLeftHanded);
    struct Row
    {
        Axes mSource, mTarget;
    };
    // Each pair keeps its handedness, three right-handed and one left-handed. The turn is then a
    // pure rotation that a node's rotation can hold, which a mirror is not.
    const Row lRows[] = {{Predefined(0), Predefined(1)},
                         {Predefined(1), Predefined(2)},
                         {Predefined(3), lXUp},
                         {Predefined(5), lLeftZ}};
    unsigned lSeed = 1;
    for (const Row &r : lRows) {
        SCOPED_TRACE(lSeed);
        // Drops the previous row's nodes; the source system is set after the clearing, so it is in
        // place when the new hierarchy is built.
        mScene->Clear();
        Settings().SetAxisSystem(r.mSource);
        const std::vector<KPqxNode *> lNodes = AddRandomHierarchy(lSeed++);
        // Has to be taken before ConvertScene, which changes the nodes in place.
        const std::vector<Eigen::Matrix4d> lBefore = GlobalMatrices(lNodes);
        KPqxAffineMatrix M;
        ASSERT_TRUE(r.mTarget.GetConversionMatrixFrom(r.mSource, M));
        r.mTarget.ConvertScene(mScene);
        const std::vector<Eigen::Matrix4d> lAfter = GlobalMatrices(lNodes);
        // Each world matrix must equal the old one followed by the conversion, at every depth. The
        // tolerance is wider than in the tests above because rounding adds up along the chain of
        // parents.
        for (size_t i = 0; i < lNodes.size(); ++i)
            EXPECT_TRUE(NearMatrix(lAfter[i], lBefore[i] * ToEigen(M), 1e-9)) << lNodes[i]->GetName();
    }
}

} // namespace pqx_axis_system_test
