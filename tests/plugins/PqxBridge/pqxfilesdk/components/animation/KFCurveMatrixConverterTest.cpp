// The matrix converters: the matrix set, the curve library's converter on transform nodes and
// curve arrays, and the converter over animation curve nodes, with Eigen as the oracle of the
// rotations and the curves compared by evaluation at the sample times.
#include "animation/KFCurve.h"
#include "animation/KFCurveFilterMatrixConverter.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurveFilterMatrixConverter.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "scene/KPqxNode.h"

#include "../core/math/KPqxMathOracle.h"
#include "KFCurveEvaluateFixture.h"
#include "../../ManagedObjects.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using KA = KFCurveKeyAttribute;
using Slot = KFCurveMatrixConversion::MatrixSlot;

/// X turning first.
Eigen::Matrix3d EulerXYZ(double x, double y, double z)
{
    // A point counts as a row that multiplies from the left, so the leftmost factor turns it
    // first. Every expected product in these tests is written in that order.
    return Rx(x) * Ry(y) * Rz(z);
}
/// Z turning first.
Eigen::Matrix3d EulerZYX(double x, double y, double z)
{
    // The same row convention as above with the factors reversed. Angles are still passed as x, y,
    // z, whatever the turning order.
    return Rz(z) * Ry(y) * Rx(x);
}

// Builds a matrix for row points: the rotation times a uniform scale in the upper three rows, the
// translation in row 3. The scale does not touch the translation, so a scale of 2 with a
// translation of (1, 2, 3) still has 1, 2, 3 in row 3.
KPqxAffineMatrix Affine(const Eigen::Matrix3d &pRotation, const Eigen::Vector3d &pTranslation = Eigen::Vector3d::Zero(),
                        double pScale = 1.0)
{
    // Starts as the identity, so the last column, which the loop does not write, stays 0, 0, 0, 1.
    KPqxAffineMatrix m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m.At(r, c) = pRotation(r, c) * pScale;
        m.At(3, r) = pTranslation[r];
    }
    return m;
}

// Writes only the diagonal and relies on the default matrix being the identity for the rest. A
// factor of 0 gives a matrix without an inverse, which the singular case below needs.
KPqxAffineMatrix Scaling(double x, double y, double z)
{
    KPqxAffineMatrix m;
    m.At(0, 0) = x;
    m.At(1, 1) = y;
    m.At(2, 2) = z;
    return m;
}

// Copies index for index without transposing, so products taken in Eigen keep the row order of the
// matrices they came from.
Eigen::Matrix4d ToEigen(const KPqxAffineMatrix &m)
{
    Eigen::Matrix4d e;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            e(r, c) = m.Get(r, c);
    return e;
}

// Makes a key record with zeros and equal weights in the remaining fields. Linear interpolation is
// the default because the expected values between keys can then be worked out by hand.
KFCurveKeyRecord Key(double pSeconds, float pValue, uint32_t pInterpolation = KA::eInterpolationLinear,
                     uint32_t pMode = 0)
{
    KFCurveKeyRecord lKey;
    lKey.Set(Seconds(pSeconds), pValue, pInterpolation, pMode, 0.0f, 0.0f, 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
    return lKey;
}

/// Keys of the values at the times in seconds.
void AddKeys(KFCurve *pCurve, const std::vector<std::pair<double, float>> &pKeys,
             uint32_t pInterpolation = KA::eInterpolationLinear, uint32_t pMode = 0)
{
    // The time goes in twice, once as the place to insert and once inside the record, and the two
    // have to agree.
    for (const auto &[lSeconds, lValue] : pKeys)
        pCurve->AddKey(Seconds(lSeconds), Key(lSeconds, lValue, pInterpolation, pMode));
}

// Reads the key times in seconds, rounded to a microsecond. A time converted to seconds may miss
// the decimal literal by a last digit, and the rounding lets the tests compare whole lists with
// exact equality.
std::vector<double> KeyTimes(const KFCurve *pCurve)
{
    std::vector<double> lTimes;
    for (int i = 0; i < pCurve->GetKeyCount(); ++i)
        lTimes.push_back(std::round(pCurve->GetKeyTime(i).ToSeconds() * 1e6) / 1e6);
    return lTimes;
}

// ----- the matrix set -----

TEST(PqxMatrixSet, StoringKeepsTheFlagsAndOnlyMarkingBringsAllIdentityBack)
{
    MatrixSet lSet;
    EXPECT_TRUE(lSet.IsAllIdentity());
    // A tolerance of 0.0 asks for exact equality: a new set holds true identities, not just flags
    // that say so.
    for (int i = 0; i < MatrixSet::kMatrixCount; ++i) {
        EXPECT_TRUE(lSet.IsIdentity(i));
        EXPECT_EQ(lSet.Get(i).Compare(KPqxAffineMatrix(), 0.0), 0);
    }
    const KPqxAffineMatrix lTurn = Affine(Rz(90));
    // The answer tells whether the slot now holds something other than the identity, not whether
    // the call was accepted. The nearly-identity matrix below is answered with false although its
    // slot is valid.
    EXPECT_TRUE(lSet.Set(Slot::PreRotation, lTurn));
    EXPECT_FALSE(lSet.IsIdentity(Slot::PreRotation));
    EXPECT_FALSE(lSet.IsAllIdentity());
    // Within 1e-6 of the identity counts as the identity; the all-identity flag stays off.
    KPqxAffineMatrix lNearly;
    // Half the tolerance of 1e-6, so the slot's own flag goes back to identity while the flag for
    // the whole set does not follow.
    lNearly.At(3, 1) = 5e-7;
    EXPECT_FALSE(lSet.Set(Slot::PreRotation, lNearly));
    EXPECT_TRUE(lSet.IsIdentity(Slot::PreRotation));
    EXPECT_FALSE(lSet.IsAllIdentity());
    // The index 13 is refused, also with false, so a caller cannot tell a refused index from a
    // stored identity by the answer alone.
    EXPECT_FALSE(lSet.Set(13, lTurn));
    EXPECT_TRUE(lSet.Set(Slot::Global, lTurn));
    // Changes flags only. The Global slot then reports the identity while Get still hands out the
    // turn stored before, so code that reads a slot has to look at the flag first.
    lSet.MarkAllIdentity();
    EXPECT_TRUE(lSet.IsAllIdentity());
    EXPECT_TRUE(lSet.IsIdentity(Slot::Global));
    EXPECT_EQ(lSet.Get(Slot::Global), lTurn) << "the stored value stays";
}

// Covers three kinds of slot: a full matrix, a pure axis scaling and one flagged as identity.
// Inverting twice has to be neutral, so that a set can be inverted for a calculation and then put
// back.
TEST(PqxMatrixSet, InvertingInPlaceSkipsIdentitiesAndTwiceGivesTheStoredMatrices)
{
    MatrixSet lSet;
    // Rotation, translation and a uniform scale together, so an inverse that merely transposed the
    // rotation or negated the translation would not pass.
    const KPqxAffineMatrix lRigid = Affine(EulerXYZ(30, -20, 75), Eigen::Vector3d(1, -2, 3), 2.5);
    // Powers of two have exact reciprocals, 0.5, 2 and -0.25, which is why the tolerance for this
    // slot can be as tight as 1e-15.
    const KPqxAffineMatrix lAxes = Scaling(2, 0.5, -4);
    KPqxAffineMatrix lNearly;
    lNearly.At(3, 0) = 5e-7;
    lSet.Set(Slot::PreRotation, lRigid);
    lSet.Set(Slot::PreScaling, lAxes);
    lSet.Set(Slot::Local, lNearly);
    lSet.InvertInPlace();
    // Checks the inverse by its definition: stored matrix times original must give the identity,
    // within rounding.
    EXPECT_LE((ToEigen(lSet.Get(Slot::PreRotation)) * ToEigen(lRigid) - Eigen::Matrix4d::Identity()).cwiseAbs().maxCoeff(),
              1e-12);
    EXPECT_LE((ToEigen(lSet.Get(Slot::PreScaling)) - ToEigen(Scaling(0.5, 2, -0.25))).cwiseAbs().maxCoeff(), 1e-15);
    EXPECT_EQ(lSet.Get(Slot::Local).Compare(lNearly, 0.0), 0) << "an identity is not inverted";
    lSet.InvertInPlace();
    EXPECT_EQ(lSet.Get(Slot::PreRotation).Compare(lRigid, 1e-12), 0);
    EXPECT_EQ(lSet.Get(Slot::PreScaling).Compare(lAxes, 1e-15), 0);

    // Marked all identity, nothing is inverted.
    const KPqxAffineMatrix lStored = lSet.Get(Slot::PreRotation);
    // PreRotation still stores a real rotation here, but its flag now says identity. Inversion
    // goes by the flag, so the value must come through bit for bit.
    lSet.MarkAllIdentity();
    lSet.InvertInPlace();
    EXPECT_EQ(lSet.Get(Slot::PreRotation).Compare(lStored, 0.0), 0);
}

// ----- the curve library's converter -----

/// A "Transform" node with "T", "R" and "S" children, each with X, Y and Z curves.
class PqxMatrixConverter : public ManagedObjects
{
protected:
    // Destroys the parent nodes that Transform() recorded. The parts below them are not listed in
    // mNodes and must not be destroyed one by one here.
    ~PqxMatrixConverter() override
    {
        for (KFCurveNode *lNode : mNodes)
            KFCurveNodeDestroy(lNode);
    }

    // The parts are added in the order T, R, S, and Curve() finds them by that position. Without
    // scaling the third child is missing, so indices 6 to 8 must not be asked for.
    KFCurveNode *Transform(bool pWithScaling = true)
    {
        // The cast gives the null a definite pointer type, so the call picks the overload that
        // takes a node type.
        KFCurveNode *lTransform = KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr));
        mNodes.push_back(lTransform);
        KFCurveNodeType *const lTypes[3] = {KFCurveNodeTypeLclTranslation, KFCurveNodeTypeLclRotation,
                                            KFCurveNodeTypeLclScaling};
        const char *const lNames[3] = {"T", "R", "S"};
        for (int p = 0; p < (pWithScaling ? 3 : 2); ++p) {
            KFCurveNode *lPart = KFCurveNodeCreateWithChannels(lTypes[p], lNames[p]);
            lPart->CreateCurves();
            lTransform->AddChild(lPart);
        }
        // A curve without keys evaluates to its default value, so the scaling has to rest at 1. A
        // scaling of 0 would flatten every sample and leave no rotation to extract. The flag in
        // the condition keeps the loop away from a third child that was not added.
        for (int i = 0; pWithScaling && i < 3; ++i)
            Curve(lTransform, 6 + i)->SetDefaultValue(1.0f);
        return lTransform;
    }
    /// Curve i of the nine: translation x, y, z, rotation x, y, z, scaling x, y, z.
    static KFCurve *Curve(KFCurveNode *pTransform, int i)
    {
        // The quotient picks the part and the remainder the axis: for 5, 5 / 3 = 1 is the rotation
        // and 5 % 3 = 2 its z curve.
        return pTransform->GetChild(i / 3)->GetChild(i % 3)->GetCurve();
    }
    /// Copies of the nine curves with their keys.
    std::vector<std::shared_ptr<KFCurve>> Snapshot(KFCurveNode *pTransform)
    {
        // The converter rewrites the curves in place, so a test that compares before and after
        // must take the copies before Apply. The shared pointers carry KFCurve::Destroy as their
        // deleter, since the curves come from KFCurve::Create. All nine curves must exist.
        std::vector<std::shared_ptr<KFCurve>> lCopies;
        for (int i = 0; i < 9; ++i) {
            lCopies.emplace_back(KFCurve::Create(), &KFCurve::Destroy);
            lCopies.back()->CopyFrom(*Curve(pTransform, i), true);
        }
        return lCopies;
    }
    /// A converter that samples every 0.25 s and runs no pass after.
    static void Plain(KFCurveFilterMatrixConverter &pConverter, double pPeriod = 0.25)
    {
        // With both passes off, the keys found afterwards are exactly the samples the conversion
        // wrote. Otherwise constant channels could lose keys and angles could shift by full turns.
        pConverter.SetResamplingPeriod(Seconds(pPeriod));
        pConverter.SetApplyUnroll(false);
        pConverter.SetApplyConstantKeyReducer(false);
    }

    std::vector<KFCurveNode *> mNodes;
};

// Each row sets up one way for Apply to return false and names the code and text to expect. What
// differs is the state of the curves: the first row still has the passes after the conversion run,
// the others must leave all keys as they were.
TEST_F(PqxMatrixConverter, FailuresAnswerWithTheirCodeAndText)
{
    KFCurve *lOne = KFCurve::Create();
    // The same curve eight times will do, because the count alone decides this case.
    KFCurve *lEight[8] = {lOne, lOne, lOne, lOne, lOne, lOne, lOne, lOne};
    struct
    {
        const char *mWhat;
        std::function<void(KFCurveFilterMatrixConverter &)> mSetUp;
        std::function<bool(KFCurveFilterMatrixConverter &, KFCurveNode *)> mApply;
        bool mWithScaling;
        int mCode;
        const char *mText;
        bool mPassesRun;
    } const lCases[] = {
        {"nothing to convert", [](KFCurveFilterMatrixConverter &) {},
         [](KFCurveFilterMatrixConverter &f, KFCurveNode *n) { return f.Apply(*n, true); }, true, 1,
         "MatrixConverter, No key were changed by filter.", true},
        {"no scaling node", [](KFCurveFilterMatrixConverter &f) { f.SetForceApply(true); },
         [](KFCurveFilterMatrixConverter &f, KFCurveNode *n) { return f.Apply(*n, true); }, false, 3,
         "MatrixConverter, Missing curve.", false},
        {"a single curve", [](KFCurveFilterMatrixConverter &) {},
         [](KFCurveFilterMatrixConverter &f, KFCurveNode *n) { return f.Apply(*Curve(n, 0)); }, true, 2,
         "MatrixConverter, invalid apply method.", false},
        {"eight curves", [](KFCurveFilterMatrixConverter &) {},
         [&](KFCurveFilterMatrixConverter &f, KFCurveNode *) { return f.Apply(lEight, 8); }, true, 3,
         "Matrix Converter, You need 9 curves.", false},
        {"period of zero", [](KFCurveFilterMatrixConverter &f) { f.SetResamplingPeriod(KTime(0)); f.SetForceApply(true); },
         [](KFCurveFilterMatrixConverter &f, KFCurveNode *n) { return f.Apply(*n, true); }, true, 1,
         "MatrixConverter, Invalid resampling period.", false},
        {"too many samples", [](KFCurveFilterMatrixConverter &f) { f.SetMaxSampleCount(3); f.SetForceApply(true); },
         [](KFCurveFilterMatrixConverter &f, KFCurveNode *n) { return f.Apply(*n, true); }, true, 1,
         "MatrixConverter, Too many samples.", false},
        {"flattened matrix", [](KFCurveFilterMatrixConverter &f) { f.SetDestinationMatrix(Slot::PreScaling, Scaling(1, 0, 1)); },
         [](KFCurveFilterMatrixConverter &f, KFCurveNode *n) { return f.Apply(*n, true); }, true, 1,
         "MatrixConverter, Singular matrix.", false},
    };
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        KFCurveNode *lTransform = Transform(c.mWithScaling);
        // A rotation that wraps and a constant translation: what the passes after would change.
        AddKeys(Curve(lTransform, 3), {{0.0, 0.0f}, {1.0, 350.0f}});
        AddKeys(Curve(lTransform, 0), {{0.0, 2.0f}, {0.5, 2.0f}, {1.0, 2.0f}});
        KFCurveFilterMatrixConverter lConverter;
        // The keys span one second, so this period gives five samples, at 0, 0.25, 0.5, 0.75 and
        // 1. That is more than the limit of 3 in the case with too many samples.
        lConverter.SetResamplingPeriod(Seconds(0.25));
        // Every case but the first has a destination set to convert to.
        const KPqxAffineMatrix lDestination =
            c.mPassesRun ? KPqxAffineMatrix() : Affine(Rz(45), Eigen::Vector3d(1, 2, 3));
        // A destination other than the identity gives the converter work to do, so the other cases
        // cannot end early as having nothing to convert.
        lConverter.SetDestinationMatrix(Slot::PostRotation, lDestination);
        // Runs after the common settings so that a case can override them, as the one with a
        // period of zero does.
        c.mSetUp(lConverter);
        EXPECT_FALSE(c.mApply(lConverter, lTransform));
        EXPECT_EQ(lConverter.GetLastErrorID(), c.mCode);
        EXPECT_STREQ(lConverter.GetLastErrorString(), c.mText);
        // A failed apply must also hand the destination set back as the caller stored it. The
        // tolerance allows for rounding only.
        EXPECT_EQ(lConverter.GetDestinationMatrix(Slot::PostRotation).Compare(lDestination, 1e-12), 0)
            << "the destination set is as stored";
        // Building a std::string makes this a comparison of the characters; two plain pointers
        // would be compared by address.
        const bool lFlat = c.mText == std::string("MatrixConverter, Singular matrix.");
        EXPECT_EQ(lConverter.GetDestinationMatrix(Slot::PreScaling).Get(1, 1), lFlat ? 0.0 : 1.0);
        EXPECT_EQ(lConverter.GetDestinationMatrix(Slot::PreScaling).Get(0, 0), 1.0) << "a flat matrix stays as stored";
        KFCurve *lRotation = Curve(lTransform, 3);
        // A return of false does not mean untouched curves. In the first case the end angle is
        // unrolled to 350 - 360 = -10, the nearest equivalent to the 0 before it.
        if (c.mPassesRun) {
            // Unrolled and resampled at the period; the constant keys reduced.
            EXPECT_EQ(KeyTimes(lRotation), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
            EXPECT_NEAR(lRotation->Evaluate(Seconds(1.0)), -10.0f, 1e-4);
            EXPECT_LT(Curve(lTransform, 0)->GetKeyCount(), 3);
        } else {
            // The errors are found before any key is written, so both the wrapping rotation and
            // the constant translation keep their keys.
            EXPECT_EQ(lRotation->GetKeyCount(), 2);
            EXPECT_EQ(lRotation->GetKeyValue(1), 350.0f);
            EXPECT_EQ(Curve(lTransform, 0)->GetKeyCount(), 3);
        }
    }
    // The case table refers to this curve through lEight, so it has to outlive the loop.
    KFCurve::Destroy(lOne);
}

// A different rotation order is enough reason to convert, with both matrix sets at the identity
// and no force. The angles change while the orientation they describe must not.
TEST_F(PqxMatrixConverter, AnotherDestinationOrderReExpressesTheRotationAndResamplesTheRest)
{
    KFCurveNode *lTransform = Transform();
    AddKeys(Curve(lTransform, 0), {{0.0, 1.0f}, {1.0, 5.0f}});
    AddKeys(Curve(lTransform, 3), {{0.0, 30.0f}, {1.0, 60.0f}});
    AddKeys(Curve(lTransform, 4), {{0.0, 20.0f}, {1.0, -40.0f}});
    AddKeys(Curve(lTransform, 5), {{0.0, 10.0f}, {1.0, 80.0f}});
    // Cubic keys with a bend at 0.5 s show whether resampling follows the curve's shape: a
    // straight line between the end keys would give 1.5 there, not 3.
    AddKeys(Curve(lTransform, 7), {{0.0, 1.0f}, {0.5, 3.0f}, {1.0, 2.0f}}, KA::eInterpolationCubic, KA::eTangentAuto);
    const auto lBefore = Snapshot(lTransform);
    KFCurveFilterMatrixConverter lConverter;
    Plain(lConverter);
    // The new angles are read back with EulerZYX below, so this order and that function belong
    // together.
    lConverter.SetDestinationRotationOrder(10);
    ASSERT_TRUE(lConverter.Apply(*lTransform, true));
    // Every curve gets all five keys, including those that had none before, because each sample
    // writes all nine channels.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(KeyTimes(Curve(lTransform, i)), (std::vector<double>{0, 0.25, 0.5, 0.75, 1})) << i;
    // Compares at the sample times only. Between them the new angles are interpolated separately
    // and need not follow the old orientation exactly.
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(t);
        const KTime lTime = Seconds(t);
        const auto Now = [&](int i) { return double(Curve(lTransform, i)->Evaluate(lTime)); };
        const auto Was = [&](int i) { return double(lBefore[size_t(i)]->Evaluate(lTime)); };
        // Rotations are compared as matrices, since different angles under different orders can
        // describe the same turn.
        const Eigen::Matrix3d lNew = EulerZYX(Now(3), Now(4), Now(5));
        const Eigen::Matrix3d lOld = EulerXYZ(Was(3), Was(4), Was(5));
        EXPECT_LE((lNew - lOld).cwiseAbs().maxCoeff(), 1e-5);
        EXPECT_NEAR(Now(0), Was(0), 1e-5);
        EXPECT_NEAR(Now(7), Was(7), 1e-5) << "the scaling keeps its shape at the samples";
    }
}

// With a period of 0.3 s the one second does not divide evenly: after 0.9 the next step would be
// 1.2. The option decides whether that last sample is pulled back to the stop at 1.0 or left on
// the grid.
TEST_F(PqxMatrixConverter, TheLastSampleLiesOnTheStopOrOnePeriodOn)
{
    for (bool lAtStop : {true, false}) {
        SCOPED_TRACE(lAtStop);
        KFCurveNode *lTransform = Transform();
        AddKeys(Curve(lTransform, 0), {{0.0, 0.0f}, {1.0, 10.0f}});
        KFCurveFilterMatrixConverter lConverter;
        Plain(lConverter, 0.3);
        // No matrix or order is set, so without force Apply would find nothing to convert, return
        // false and write no samples.
        lConverter.SetForceApply(true);
        lConverter.SetLastKeyAtStop(lAtStop);
        ASSERT_TRUE(lConverter.Apply(*lTransform, true));
        EXPECT_EQ(KeyTimes(Curve(lTransform, 0)),
                  (std::vector<double>{0, 0.3, 0.6, 0.9, lAtStop ? 1.0 : 1.2}));
    }
}

// The destination set stays at the identity, so nothing there can hold the pre-rotation and the
// keys have to take it up themselves.
TEST_F(PqxMatrixConverter, APreRotationIsBakedIntoTheRotationKeys)
{
    KFCurveNode *lTransform = Transform();
    AddKeys(Curve(lTransform, 3), {{0.0, 10.0f}, {1.0, 40.0f}});
    AddKeys(Curve(lTransform, 4), {{0.0, -15.0f}, {1.0, 5.0f}});
    const auto lBefore = Snapshot(lTransform);
    KFCurveFilterMatrixConverter lConverter;
    Plain(lConverter);
    lConverter.SetSourceMatrix(Slot::PreRotation, Affine(Rz(90)));
    ASSERT_TRUE(lConverter.Apply(*lTransform, true));
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(t);
        const auto Now = [&](int i) { return double(Curve(lTransform, i)->Evaluate(Seconds(t))); };
        const auto Was = [&](int i) { return double(lBefore[size_t(i)]->Evaluate(Seconds(t))); };
        // In row order the factor on the right acts last, so the pre-rotation turns the result of
        // the animated angles.
        const Eigen::Matrix3d lExpected = EulerXYZ(Was(3), Was(4), Was(5)) * Rz(90);
        EXPECT_LE((EulerXYZ(Now(3), Now(4), Now(5)) - lExpected).cwiseAbs().maxCoeff(), 1e-5);
    }
}

// With no key on any of the nine curves there is no interval to sample. The conversion then runs
// once on the default values and must not create keys.
TEST_F(PqxMatrixConverter, CurvesWithoutKeysConvertTheirDefaultValuesOnly)
{
    KFCurveNode *lTransform = Transform();
    Curve(lTransform, 0)->SetDefaultValue(1.0f);
    Curve(lTransform, 5)->SetDefaultValue(30.0f);
    KFCurveFilterMatrixConverter lConverter;
    Plain(lConverter);
    lConverter.SetSourceMatrix(Slot::PreTranslation, Affine(Eigen::Matrix3d::Identity(), Eigen::Vector3d(4, 5, 6)));
    lConverter.SetSourceMatrix(Slot::PreRotation, Affine(Rx(90)));
    ASSERT_TRUE(lConverter.Apply(*lTransform, true));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Curve(lTransform, i)->GetKeyCount(), 0) << i;
    // The offsets add to the resting translation: 1 + 4 = 5, 0 + 5 = 5 and 0 + 6 = 6. The
    // pre-rotation of 90 degrees about x does not turn them, or y and z would come out
    // differently.
    EXPECT_NEAR(Curve(lTransform, 0)->GetDefaultValue(), 5.0f, 1e-5);
    EXPECT_NEAR(Curve(lTransform, 1)->GetDefaultValue(), 5.0f, 1e-5);
    EXPECT_NEAR(Curve(lTransform, 2)->GetDefaultValue(), 6.0f, 1e-5);
    const Eigen::Matrix3d lNew = EulerXYZ(Curve(lTransform, 3)->GetDefaultValue(), Curve(lTransform, 4)->GetDefaultValue(),
                                          Curve(lTransform, 5)->GetDefaultValue());
    EXPECT_LE((lNew - EulerXYZ(0, 0, 30) * Rx(90)).cwiseAbs().maxCoeff(), 1e-5);
    EXPECT_NEAR(Curve(lTransform, 6)->GetDefaultValue(), 1.0f, 1e-6);
}

// Converts from set A to set B and then from B to A with a second converter. The angles are
// compared directly, not as matrices, which works because the y angle stays between -20 and 15,
// well inside 90 degrees, where the split into angles is unique.
TEST_F(PqxMatrixConverter, ConvertingThereAndBackGivesTheFirstCurves)
{
    KFCurveNode *lTransform = Transform();
    AddKeys(Curve(lTransform, 0), {{0.0, 1.0f}, {1.0, -3.0f}});
    AddKeys(Curve(lTransform, 2), {{0.0, 2.0f}, {1.0, 4.0f}});
    AddKeys(Curve(lTransform, 3), {{0.0, 10.0f}, {1.0, 50.0f}});
    AddKeys(Curve(lTransform, 4), {{0.0, -20.0f}, {1.0, 15.0f}});
    AddKeys(Curve(lTransform, 5), {{0.0, 5.0f}, {1.0, 25.0f}});
    // All three axes share one scaling, and the matrices carry uniform scales only. Turns and
    // scalings can then be swapped, and the product still splits into translation, rotation and
    // scaling; unequal axes could leave a shear that the nine curves cannot hold.
    for (int i = 6; i < 9; ++i)
        AddKeys(Curve(lTransform, i), {{0.0, 1.0f}, {1.0, 2.0f}});
    const auto lBefore = Snapshot(lTransform);
    // Takes the setter as a parameter so that the same matrices can go into the source of one
    // converter and the destination of the other.
    const auto SetA = [](auto lSet) {
        lSet(Slot::PreRotation, Affine(EulerXYZ(20, 10, -30)));
        lSet(Slot::PostRotation, Affine(EulerXYZ(-5, 40, 0)));
        lSet(Slot::Global, Affine(Rz(15), Eigen::Vector3d(1, 2, 3), 2.0));
    };
    const auto SetB = [](auto lSet) {
        lSet(Slot::PreRotation, Affine(EulerXYZ(-10, 30, 5), Eigen::Vector3d::Zero(), 1.5));
        lSet(Slot::PreTranslation, Affine(Rx(25), Eigen::Vector3d(0, -1, 0)));
        lSet(Slot::Local, Affine(Ry(-35), Eigen::Vector3d(3, 0, 1)));
    };
    KFCurveFilterMatrixConverter lThere, lBack;
    for (KFCurveFilterMatrixConverter *f : {&lThere, &lBack})
        Plain(*f);
    SetA([&](int s, const KPqxAffineMatrix &m) { lThere.SetSourceMatrix(s, m); });
    SetB([&](int s, const KPqxAffineMatrix &m) { lThere.SetDestinationMatrix(s, m); });
    SetB([&](int s, const KPqxAffineMatrix &m) { lBack.SetSourceMatrix(s, m); });
    SetA([&](int s, const KPqxAffineMatrix &m) { lBack.SetDestinationMatrix(s, m); });
    ASSERT_TRUE(lThere.Apply(*lTransform, true));
    // Guards the test against passing for nothing: two conversions that both did no work would
    // also give back the first curves.
    EXPECT_GT(std::fabs(Curve(lTransform, 3)->Evaluate(Seconds(0.5)) - lBefore[3]->Evaluate(Seconds(0.5))), 1.0f)
        << "the first conversion changed the rotation";
    ASSERT_TRUE(lBack.Apply(*lTransform, true));
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(Curve(lTransform, i)->Evaluate(Seconds(t)), lBefore[size_t(i)]->Evaluate(Seconds(t)), 1e-4)
                << "curve " << i << " at " << t;
}

// Turning replacement off normally keeps the translation curves out of the conversion. An Offset
// matrix overrides that, and the override is written into the converter's own option, so it
// outlasts the call.
TEST_F(PqxMatrixConverter, AnOffsetSwitchesTranslationReplacementOnUntilReset)
{
    KFCurveNode *lTransform = Transform();
    AddKeys(Curve(lTransform, 0), {{0.0, 1.0f}, {1.0, 2.0f}});
    KFCurveFilterMatrixConverter lConverter;
    Plain(lConverter);
    lConverter.SetReplaceTranslation(false);
    lConverter.SetSourceMatrix(Slot::PreTranslation, Affine(Eigen::Matrix3d::Identity(), Eigen::Vector3d(0, 0, 5)));
    // Apply succeeds, but the offset of 5 in z goes nowhere: z stays without keys and x keeps its
    // two.
    ASSERT_TRUE(lConverter.Apply(*lTransform, true));
    EXPECT_FALSE(lConverter.GetReplaceTranslation());
    EXPECT_EQ(Curve(lTransform, 0)->GetKeyCount(), 2) << "the translation was left alone";
    EXPECT_EQ(Curve(lTransform, 2)->GetKeyCount(), 0);

    // A fresh transform with the same converter, which still holds the PreTranslation from before.
    // Both matrices count now: x starts at 1 + 7 = 8 and z at 0 + 5 = 5.
    KFCurveNode *lOther = Transform();
    AddKeys(Curve(lOther, 0), {{0.0, 1.0f}, {1.0, 2.0f}});
    lConverter.SetSourceMatrix(Slot::Offset, Affine(Eigen::Matrix3d::Identity(), Eigen::Vector3d(7, 0, 0)));
    ASSERT_TRUE(lConverter.Apply(*lOther, true));
    EXPECT_TRUE(lConverter.GetReplaceTranslation());
    EXPECT_EQ(Curve(lOther, 0)->GetKeyCount(), 5);
    EXPECT_NEAR(Curve(lOther, 0)->Evaluate(Seconds(0.0)), 8.0f, 1e-5);
    EXPECT_NEAR(Curve(lOther, 2)->Evaluate(Seconds(0.0)), 5.0f, 1e-5);
    lConverter.SetReplaceTranslation(false);
    // Reset brings the option back to on, even though it was switched off just before.
    lConverter.Reset();
    EXPECT_TRUE(lConverter.GetReplaceTranslation());
}

// An x scaling of 0 at 0.5 s flattens that sample's matrix, and no rotation can be read from it.
// The converter then repeats the angles of the sample before.
TEST_F(PqxMatrixConverter, AFlatScalingSampleKeepsThePreviousRotation)
{
    KFCurveNode *lTransform = Transform();
    AddKeys(Curve(lTransform, 5), {{0.0, 20.0f}, {1.0, 60.0f}});
    AddKeys(Curve(lTransform, 6), {{0.0, 1.0f}, {0.5, 0.0f}, {1.0, 1.0f}});
    KFCurveFilterMatrixConverter lConverter;
    Plain(lConverter);
    lConverter.SetSourceMatrix(Slot::PreRotation, Affine(Rz(10)));
    ASSERT_TRUE(lConverter.Apply(*lTransform, true));
    KFCurve *lZ = Curve(lTransform, 5);
    ASSERT_EQ(lZ->GetKeyCount(), 5);
    // Normalizing an axis of zero length would divide by zero, and a single NaN key would spoil
    // the curve around it.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(std::isfinite(lZ->GetKeyValue(i))) << i;
    // The pre-rotation adds 10 to the z angle. At 0.25 s that gives 30 + 10 = 40, which is
    // repeated at 0.5 s in place of 50; at 0.75 s the scaling is 0.5 again and the angle is 50 +
    // 10 = 60.
    EXPECT_NEAR(lZ->GetKeyValue(1), 40.0f, 1e-4);
    EXPECT_NEAR(lZ->GetKeyValue(2), lZ->GetKeyValue(1), 1e-6) << "the rotation of 0.25 s holds at 0.5 s";
    EXPECT_NEAR(lZ->GetKeyValue(3), 60.0f, 1e-4);
}

// Resampled keys keep the user tangent mode, so their slopes must be set explicitly. Each segment
// gets the slope of the straight line between its two samples.
TEST_F(PqxMatrixConverter, UserTangentsGetTheSlopesBetweenSamples)
{
    KFCurveNode *lTransform = Transform();
    AddKeys(Curve(lTransform, 1), {{0.0, 0.0f}, {1.0, 4.0f}}, KA::eInterpolationCubic, KA::eTangentUser);
    KFCurveFilterMatrixConverter lConverter;
    Plain(lConverter);
    lConverter.SetSourceMatrix(Slot::PreTranslation, Affine(Eigen::Matrix3d::Identity(), Eigen::Vector3d(0, 1, 0)));
    ASSERT_TRUE(lConverter.Apply(*lTransform, true));
    KFCurve *lY = Curve(lTransform, 1);
    ASSERT_EQ(lY->GetKeyCount(), 5);
    // Five keys make four segments, and each pass checks one of them: the right slope of its first
    // key and the left slope of its last. The outer sides of the first and last key are not
    // checked.
    for (int i = 0; i + 1 < lY->GetKeyCount(); ++i) {
        SCOPED_TRACE(i);
        // The mask leaves only the tangent mode, so other flags stored in the same value do not
        // matter.
        EXPECT_EQ(lY->GetKeyTangentMode(i) & KA::eTangentModeMask, uint32_t(KA::eTangentUser));
        // Rise over the period in units per second: from 1 to 1.625 within 0.25 s would be 0.625 /
        // 0.25 = 2.5.
        const double lSlope = (lY->GetKeyValue(i + 1) - lY->GetKeyValue(i)) / 0.25;
        EXPECT_NEAR(lY->GetKeyRightDerivative(i), lSlope, 1e-3);
        EXPECT_NEAR(lY->GetKeyLeftDerivative(i + 1), lSlope, 1e-3);
    }
}

// ----- the converter over animation curve nodes -----

class PqxAnimMatrixConverter : public ManagedObjects
{
protected:
    // Sets up a scene with one stack, its first layer and a node whose translation, rotation and
    // scaling each have a curve node. No channel has a curve yet; the tests add those they need.
    // The checks use EXPECT because ASSERT returns from the function and cannot be used in a
    // constructor.
    PqxAnimMatrixConverter()
    {
        mScene = KPqxScene::Create(mManager, "scene");
        EXPECT_TRUE(mScene && mScene->CreateAnimStack("take"));
        KPqxAnimStack *lStack = mScene->RootProperty.GetSrcObject<KPqxAnimStack>(0);
        mLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
        mNode = KPqxNode::Create(mScene, "cube");
        EXPECT_TRUE(mLayer && mNode);
        mT = mLayer->CreateCurveNode(mNode->LclTranslation);
        mR = mLayer->CreateCurveNode(mNode->LclRotation);
        mS = mLayer->CreateCurveNode(mNode->LclScaling);
        EXPECT_TRUE(mT && mR && mS);
    }
    /// Keys of the values at the times on the channel, made with a new curve.
    static KPqxAnimCurve *Keyed(KPqxAnimCurveNode *pNode, int pChannel,
                                const std::vector<std::pair<double, float>> &pKeys)
    {
        // The keys go into the underlying KFCurve, while the returned animation curve stays
        // connected to the channel and can be evaluated or compared by pointer later.
        KPqxAnimCurve *lCurve = pNode->CreateCurve(pChannel);
        AddKeys(lCurve->GetKFCurve(), pKeys);
        return lCurve;
    }
    // Counts all source objects of the scene, not curves alone, so the number itself says little.
    // The tests compare it before and after a conversion to see which curves were added or
    // removed.
    int AnimCurveCount() const { return mScene->GetSrcObjectCount(); }

    KPqxScene *mScene = nullptr;
    KPqxAnimLayer *mLayer = nullptr;
    KPqxNode *mNode = nullptr;
    KPqxAnimCurveNode *mT = nullptr;
    KPqxAnimCurveNode *mR = nullptr;
    KPqxAnimCurveNode *mS = nullptr;
};

// The conversion needs translation, rotation and scaling together. A single curve, an object or a
// stack is therefore declined without an error code, while an array of the wrong length is an
// error with a code.
TEST_F(PqxAnimMatrixConverter, OnlyTransformsAreConverted)
{
    KPqxAnimCurveFilterMatrixConverter lConverter;
    EXPECT_STREQ(lConverter.GetName(), "FCurve Matrix Converter");
    KPqxAnimCurve *lCurve = Keyed(mT, 0, {{0.0, 1.0f}, {1.0, 2.0f}});
    EXPECT_FALSE(lConverter.NeedsApplyToCurve(*lCurve));
    EXPECT_FALSE(lConverter.NeedsApplyToObject(mNode, nullptr));
    EXPECT_FALSE(lConverter.NeedsApplyToAnimStack(nullptr));
    EXPECT_FALSE(lConverter.ApplyToCurve(*lCurve));
    EXPECT_FALSE(lConverter.ApplyToObject(mNode, nullptr));
    EXPECT_FALSE(lConverter.ApplyToAnimStack(nullptr));
    EXPECT_EQ(lConverter.GetLastErrorID(), -1) << "no message";
    // This asks only whether all three nodes are there. It answers true with no matrix set,
    // although applying without force would then find nothing to convert.
    EXPECT_TRUE(lConverter.NeedsApplyToTransformCurveNodes(mT, mR, mS));
    EXPECT_FALSE(lConverter.NeedsApplyToTransformCurveNodes(mT, nullptr, mS));
    // With force on, having nothing to convert cannot be the reason for the refusal, so the null
    // node is.
    lConverter.SetForceApply(true);
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(mT, mR, nullptr));
    EXPECT_EQ(lConverter.GetLastErrorID(), -1) << "a null node ends it without a message";
    // The rotation channel started without a curve, so finding none shows that the null check
    // comes before any temporary curve is created.
    EXPECT_EQ(mR->GetCurve(0), nullptr) << "and nothing was made";

    KPqxAnimCurve *lEight[8] = {lCurve, lCurve, lCurve, lCurve, lCurve, lCurve, lCurve, lCurve};
    EXPECT_FALSE(lConverter.ApplyToCurveArray(lEight, 8));
    EXPECT_EQ(lConverter.GetLastErrorID(), 3);
    EXPECT_STREQ(lConverter.GetLastErrorString(), "Matrix Converter, You need 9 curves.");
}

// Moves each setting away from its default first, then checks which ones Reset brings back. Code
// that reuses a converter must set the period, the rotation orders and force itself.
TEST_F(PqxAnimMatrixConverter, ResetRestoresTheIntervalAndOptionsButKeepsPeriodOrdersAndForce)
{
    KPqxAnimCurveFilterMatrixConverter lConverter;
    lConverter.SetStartTime(Seconds(1.0));
    lConverter.SetStopTime(Seconds(2.0));
    lConverter.SetSourceMatrix(Slot::Global, Affine(Rz(5)));
    lConverter.SetDestinationMatrix(Slot::Local, Affine(Rz(5)));
    lConverter.SetApplyUnroll(false);
    lConverter.SetLastKeyAtStop(false);
    lConverter.SetResamplingPeriod(Seconds(0.5));
    lConverter.SetSourceRotationOrder(2);
    lConverter.SetDestinationRotationOrder(4);
    lConverter.SetForceApply(true);
    lConverter.Reset();
    EXPECT_EQ(lConverter.GetStartTime().Get(), KTime::kMinusInfinite);
    EXPECT_EQ(lConverter.GetStopTime().Get(), KTime::kInfinite);
    EXPECT_TRUE(lConverter.GetApplyUnroll() && lConverter.GetLastKeyAtStop());
    EXPECT_TRUE(lConverter.GetSourceSet().IsAllIdentity() && lConverter.GetDestinationSet().IsAllIdentity());
    EXPECT_EQ(lConverter.GetResamplingPeriod(), Seconds(0.5));
    EXPECT_EQ(lConverter.GetSourceRotationOrder(), 2);
    EXPECT_EQ(lConverter.GetDestinationRotationOrder(), 4);
    EXPECT_TRUE(lConverter.GetForceApply());
    // Reset leaves force alone, so its starting value has to be read from a new converter.
    KFCurveFilterMatrixConverter lLibrary;
    EXPECT_FALSE(lLibrary.GetForceApply()) << "force starts off";
}

// Runs with the passes after the conversion left on. Channels that turn out constant end without
// keys, and their converted value moves to the channel itself.
TEST_F(PqxAnimMatrixConverter, TheNodesAreConvertedAndCurvesLeftWithoutKeysGo)
{
    KPqxAnimCurve *lX = Keyed(mT, 0, {{0.0, 1.0f}, {1.0, 3.0f}});
    KPqxAnimCurve *lEmpty = mS->CreateCurve(1);
    // A channel without a curve takes part with its resting value: the 30 degrees have to show up
    // in the converted rotation below.
    mR->SetChannelValue(2, 30.0);
    // Taken after both curves exist, so losing the empty scaling curve lowers it by one.
    const int lCurves = AnimCurveCount();
    KPqxAnimCurveFilterMatrixConverter lConverter;
    lConverter.SetResamplingPeriod(Seconds(0.25));
    lConverter.SetSourceMatrix(Slot::PreTranslation, Affine(Eigen::Matrix3d::Identity(), Eigen::Vector3d(0, 2, 0)));
    lConverter.SetSourceMatrix(Slot::PreRotation, Affine(Rx(90)));
    ASSERT_TRUE(lConverter.ApplyToTransformCurveNodes(mT, mR, mS));
    EXPECT_EQ(KeyTimes(lX->GetKFCurve()), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    // The pre-translation moves y only, so x still runs from 1 to 3 and passes 2 halfway.
    EXPECT_NEAR(lX->Evaluate(Seconds(0.5)), 2.0f, 1e-5);
    // The constant samples were reduced away: every channel left without keys lost its curve,
    // the temporaries are gone, and the values at rest are the converted ones, those of the
    // last sample.
    EXPECT_EQ(mT->GetCurve(0), lX);
    // Starts at channel 1 for the translation because its x channel is the one that really moves
    // and keeps its curve.
    for (KPqxAnimCurveNode *lNode : {mT, mR, mS})
        for (int c = (lNode == mT ? 1 : 0); c < 3; ++c)
            EXPECT_EQ(lNode->GetCurveCount(c), 0) << lNode->GetName() << " " << c;
    EXPECT_EQ(AnimCurveCount(), lCurves - 1) << "the empty scaling curve went";
    (void)lEmpty;
    EXPECT_NEAR(mT->GetChannel(0).Get<double>(ePqxDouble), 3.0, 1e-5);
    EXPECT_NEAR(mT->GetChannel(1).Get<double>(ePqxDouble), 2.0, 1e-5);
    const Eigen::Matrix3d lRotation = EulerXYZ(mR->GetChannel(0).Get<double>(ePqxDouble),
                                               mR->GetChannel(1).Get<double>(ePqxDouble),
                                               mR->GetChannel(2).Get<double>(ePqxDouble));
    EXPECT_LE((lRotation - EulerXYZ(0, 0, 30) * Rx(90)).cwiseAbs().maxCoeff(), 1e-6);
    EXPECT_NEAR(mS->GetChannel(1).Get<double>(ePqxDouble), 1.0, 1e-9);
}

// With quaternion interpolation the three angles at a time belong together. The converter has to
// sample them through the curve node, as Evaluate does here, and not curve by curve.
TEST_F(PqxAnimMatrixConverter, AQuaternionRotationIsSampledAsAWhole)
{
    Keyed(mR, 0, {{0.0, 0.0f}, {1.0, 90.0f}});
    Keyed(mR, 1, {{0.0, 0.0f}, {1.0, 90.0f}});
    Keyed(mR, 2, {{0.0, 0.0f}, {1.0, 0.0f}});
    ASSERT_TRUE(mR->SetQuaternionInterpolation(3));
    // Recorded before the conversion, which replaces the keys that these orientations come from.
    // At 0.5 s the separate curves would give 45, 45, 0, and the check after the loop makes sure
    // the whole rotation is measurably different from that.
    std::vector<Eigen::Matrix3d> lExpected;
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        double lAngles[3];
        mR->Evaluate(lAngles, Seconds(t));
        lExpected.push_back(EulerXYZ(lAngles[0], lAngles[1], lAngles[2]));
    }
    // Between the keys the whole rotation differs from the curves taken one by one.
    ASSERT_GT((lExpected[2] - EulerXYZ(45, 45, 0)).cwiseAbs().maxCoeff(), 1e-3);
    KPqxAnimCurveFilterMatrixConverter lConverter;
    lConverter.SetResamplingPeriod(Seconds(0.25));
    lConverter.SetApplyUnroll(false);
    lConverter.SetApplyConstantKeyReducer(false);
    // No matrix or order differs, so force is what makes the converter resample.
    lConverter.SetForceApply(true);
    ASSERT_TRUE(lConverter.ApplyToTransformCurveNodes(mT, mR, mS));
    ASSERT_EQ(mR->GetCurve(0)->GetKeyCount(), 5);
    // Key k lies at k times 0.25 s, the same times in the same order as the recorded orientations.
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const Eigen::Matrix3d lNow = EulerXYZ(mR->GetCurve(0)->GetKeyValue(k), mR->GetCurve(1)->GetKeyValue(k),
                                              mR->GetCurve(2)->GetKeyValue(k));
        EXPECT_LE((lNow - lExpected[size_t(k)]).cwiseAbs().maxCoeff(), 1e-5);
    }
}

// The return is false and the code 1, yet the curve is changed: resampled at the period and
// unrolled, 350 becoming 350 - 360 = -10. A caller must not take false to mean that the keys are
// as before.
TEST_F(PqxAnimMatrixConverter, NothingToConvertStillRunsThePassesAfter)
{
    KPqxAnimCurve *lX = Keyed(mR, 0, {{0.0, 0.0f}, {1.0, 350.0f}});
    KPqxAnimCurveFilterMatrixConverter lConverter;
    lConverter.SetResamplingPeriod(Seconds(0.25));
    // Only one of the nine channels has a curve here. The other eight need temporary ones while
    // the passes run, and the count must come back to this value afterwards.
    const int lCurves = AnimCurveCount();
    EXPECT_FALSE(lConverter.ApplyToTransformCurveNodes(mT, mR, mS));
    EXPECT_EQ(lConverter.GetLastErrorID(), 1);
    EXPECT_STREQ(lConverter.GetLastErrorString(), "MatrixConverter, No key were changed by filter.");
    EXPECT_EQ(KeyTimes(lX->GetKFCurve()), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    EXPECT_NEAR(lX->Evaluate(Seconds(1.0)), -10.0f, 1e-4);
    EXPECT_EQ(AnimCurveCount(), lCurves) << "the curves made for the other channels went again";
}

} // namespace
} // namespace pqxsdk_2012_0::test
