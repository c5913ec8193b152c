// Curve-node evaluation with layers, the cache and time warps; the inverse of the layer blend;
// Euler continuity; rotation interpolation through quaternions, against Eigen's rotations.
#include "KFCurveNodeFixture.h"
#include "animation/KFCurveEulerContinuity.h"
#include "animation/KFCurveKeyAttribute.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"

#include "../core/math/KPqxMathOracle.h"

#include <Eigen/Geometry>
#include <cmath>
#include <random>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

KTime EvalSeconds(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

// Slopes, weights and the other settings are the same for each key, so test curves differ only in
// times, values, interpolation and tangent mode.
KFCurveKeyRecord EvalKey(double pSeconds, float pValue, uint32_t pInterpolation, uint32_t pTangentMode = 0)
{
    KFCurveKeyRecord lKey;
    lKey.Set(EvalSeconds(pSeconds), pValue, pInterpolation, pTangentMode, 0.0f, 0.0f, 0, 0.3333f, 0.3333f, 0.0f, 0.0f);
    return lKey;
}

/// A curve of keys at whole seconds 0, 1, 2, ... of the interpolation.
KFCurve *EvalCurve(const std::vector<float> &pValues, uint32_t pInterpolation = KFCurveKeyAttribute::eInterpolationLinear,
                   uint32_t pTangentMode = 0)
{
    KFCurve *lCurve = KFCurve::Create();
    for (size_t i = 0; i < pValues.size(); ++i)
        lCurve->AddKey(EvalSeconds(double(i)), EvalKey(double(i), pValues[i], pInterpolation, pTangentMode));
    return lCurve;
}

/// Channel c of the node gets a curve of its column of the key triples.
void SetEvalChannels(KFCurveNode *pNode, const std::vector<std::vector<float>> &pKeys,
                     uint32_t pInterpolation = KFCurveKeyAttribute::eInterpolationLinear, uint32_t pTangentMode = 0)
{
    // The outer index of the keys is the second, the inner one the channel: {{1, 2, 3}, {5, 6, 7}}
    // gives channel 0 the value 1 at 0 s and 5 at 1 s. Each entry needs at least as many values as
    // the node has children, so four for a quaternion node.
    for (int c = 0; c < pNode->GetChildCount(); ++c) {
        std::vector<float> lColumn;
        for (const std::vector<float> &lKey : pKeys)
            lColumn.push_back(lKey[size_t(c)]);
        // Replacing the curve lets a test call this again on the same node to give it new keys.
        pNode->GetChild(c)->ReplaceCurve(EvalCurve(lColumn, pInterpolation, pTangentMode));
    }
}

// Angles are in degrees. Vectors are rows here, so the leftmost factor acts first: X, then Y, then
// Z.
Eigen::Matrix3d EulerRows(const double *a)
{
    return Rx(a[0]) * Ry(a[1]) * Rz(a[2]);
}

/// The row-convention matrix of an Eigen quaternion.
Eigen::Matrix3d QuaternionRows(const Eigen::Quaterniond &q)
{
    // Normalizing lets callers pass a plain weighted sum of quaternions. Eigen's matrices act on
    // column vectors, hence the transpose.
    return q.normalized().toRotationMatrix().transpose();
}

// The inverse of QuaternionRows up to the quaternion's sign, since q and -q stand for the same
// rotation. The matrix has to be a pure rotation.
Eigen::Quaterniond QuaternionOfRows(const Eigen::Matrix3d &m)
{
    return Eigen::Quaterniond(Eigen::Matrix3d(m.transpose()));
}

// Layered builds a node with a chain of constant layers, and Values evaluates it into a vector of
// just the values written. Most tests below combine the two and compare the result with numbers or
// Eigen rotations.
class PqxCurveNodeEvaluation : public KFCurveNodes
{
protected:
    // Entry 0 goes to the node itself and entry i to layer i, which is created on request. Each
    // triple becomes a single key at 0 s, so the values hold at any time.
    KFCurveNode *Layered(KFCurveNodeType *pType, const std::vector<std::vector<float>> &pLayers)
    {
        KFCurveNode *lNode = Channels(pType);
        SetEvalChannels(lNode, {pLayers[0]});
        for (size_t i = 1; i < pLayers.size(); ++i)
            SetEvalChannels(lNode->GetLayer(int(i), true), {pLayers[i]});
        return lNode;
    }
    std::vector<double> Values(KFCurveNode *pNode, KTime pTime, bool pCache = false)
    {
        // The buffer may be larger than the result, so it is cut at the end pointer that Evaluate
        // returns. The filler makes a value that was counted but not written stand out.
        std::vector<double> lValues(size_t(pNode->ValueBufferSize()), -999.0);
        const double *lEnd = pNode->Evaluate(lValues.data(), pTime, nullptr, pCache);
        lValues.resize(size_t(lEnd - lValues.data()));
        return lValues;
    }
};

using PqxLayerBlend = PqxCurveNodeEvaluation;
using PqxQuaternionInterpolation = PqxCurveNodeEvaluation;

TEST(PqxEulerContinuity, AnglesAndTriples)
{
    const struct
    {
        // The first angle is moved by full turns until it lies nearest the second: 0 near 1000
        // becomes 1080, 80 away, rather than 720. On a tie it stays put, as with 10 against 190,
        // where 10 and 370 are equally far.
        double a, b, mClosest;
    } lAngles[] = {{10, 370, 370}, {10, 190, 10}, {350, 10, -10}, {10, -170, 10}, {0, 1000, 1080}};
    for (const auto &r : lAngles)
        EXPECT_DOUBLE_EQ(KFCurveClosestEquivalentAngle(r.a, r.b), r.mClosest) << r.a << " " << r.b;
    EXPECT_DOUBLE_EQ(KFCurveNormalizeAngle(-30), 330);
    EXPECT_DOUBLE_EQ(KFCurveNormalizeAngle(720), 0);

    const int lAxes[3] = {0, 1, 2};
    const struct
    {
        double mCurrent[3], mPrevious[3], mOut[3];
        // True when the other triple for the same orientation is taken: 180 added to the outer
        // angles and the middle one replaced by 180 minus itself. So {190, 170, 190} becomes {370,
        // 10, 370}, and full turns bring it to {10, 10, 10}. With the middle angle at 90 only the
        // difference of the outer two matters: 10 - 20 = -10 is shared out as -5 and 5.
        bool mFlipped;
    } lTriples[] = {{{0, 0, 0}, {180, 180, 180}, {180, 180, 180}, true},
                    {{10, 90, 20}, {0, 90, 0}, {-5, 90, 5}, false},
                    {{350, 5, 10}, {0, 0, 0}, {-10, 5, 10}, false},
                    {{190, 170, 190}, {0, 0, 0}, {10, 10, 10}, true}};
    for (const auto &r : lTriples) {
        double lOut[3];
        EXPECT_EQ(KFCurveClosestEquivalentEuler(lOut, r.mCurrent, r.mPrevious, lAxes), r.mFlipped);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lOut[c], r.mOut[c], 1e-9) << c;
    }
    const double lCurrent[3] = {350, 0, 0}, lPrevious[3] = {0, 0, 0};
    double lOut[3];
    // An order that is not known reports no flip and passes the angles through unchanged, whereas
    // order 0 brings 350 to -10.
    EXPECT_FALSE(KFCurveClosestEquivalentEulerByOrder(12, lOut, lCurrent, lPrevious));
    EXPECT_EQ(lOut[0], 350);
    EXPECT_FALSE(KFCurveClosestEquivalentEulerByOrder(0, lOut, lCurrent, lPrevious));
    EXPECT_DOUBLE_EQ(lOut[0], -10);
}

TEST(PqxEulerContinuity, UnrollOffsetsAndPathQuality)
{
    const struct
    {
        int mOrder;
        // The offsets are what has to be added to the current angles. In the first row the
        // distances 360, -360 and 720 are whole turns. In the second, the flipped triple is
        // reached by adding 180 to each angle.
        double mCurrent[3], mReference[3], mOffsets[3];
        bool mFlipped;
    } lRows[] = {{0, {10, 0, 0}, {370, -360, 720}, {360, -360, 720}, false},
                 {0, {0, 0, 0}, {180, 180, 180}, {180, 180, 180}, true},
                 // An exact half turn rounds toward zero.
                 {0, {0, 0, 0}, {180, 0, 0}, {0, 0, 0}, false},
                 {12, {0, 0, 0}, {180, 180, 180}, {0, 0, 0}, false}};
    for (const auto &r : lRows) {
        double lOffsets[3];
        EXPECT_EQ(KFCurveGetEulerUnrollOffsets(r.mOrder, lOffsets, r.mCurrent, r.mReference), r.mFlipped);
        for (int c = 0; c < 3; ++c)
            EXPECT_DOUBLE_EQ(lOffsets[c], r.mOffsets[c]) << c;
    }
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, f[3] = {180, 180, 180};
    EXPECT_DOUBLE_EQ(ComputePathQuality(a, a), 100.0);
    EXPECT_NEAR(ComputePathQuality(a, b), 1.0, 1e-9);
    // Both triples describe the same orientation, yet the score is 0: the measure follows the path
    // of the angles, not the orientation reached.
    EXPECT_NEAR(ComputePathQuality(a, f), 0.0, 1e-9);
}

// Translations add up, as in 1 + 10 = 11, and scalings multiply, as in 4 * 0.5 = 2. A layer of
// zeros or ones respectively changes nothing. The results are compared exactly, which holds
// because these small numbers have exact float values.
TEST_F(PqxLayerBlend, LayerTypesBlendPerChannel)
{
    const struct
    {
        KFCurveNodeType *mType;
        std::vector<std::vector<float>> mLayers;
        std::vector<double> mExpected;
    } lRows[] = {{KFCurveNodeTypeLclTranslation, {{1, 2, 3}, {10, 20, 30}}, {11, 22, 33}},
                 {KFCurveNodeTypeLclTranslation, {{1, 2, 3}, {0, 0, 0}}, {1, 2, 3}},
                 {KFCurveNodeTypeLclScaling, {{2, 3, 4}, {2, 2, 0.5}}, {4, 6, 2}},
                 {KFCurveNodeTypeLclScaling, {{2, 3, 4}, {1, 1, 1}}, {2, 3, 4}},
                 {KFCurveNodeTypeLclTranslation, {{1, 2, 3}, {1, 1, 1}, {5, 5, 5}}, {7, 8, 9}}};
    for (const auto &r : lRows) {
        KFCurveNode *lNode = Layered(r.mType, r.mLayers);
        EXPECT_EQ(Values(lNode, EvalSeconds(0)), r.mExpected);
    }
}

TEST_F(PqxLayerBlend, RotationAndQuaternionLayersCompose)
{
    KFCurveNode *lRotation = Layered(KFCurveNodeTypeLclRotation, {{90, 0, 0}, {0, 0, 90}});
    // With row vectors the layer's factor stands on the left, so its turn about Z acts before the
    // node's own turn about X.
    EXPECT_TRUE(Near(EulerRows(Values(lRotation, 0).data()), Rz(90) * Rx(90), 1e-9));

    // A chain L0, L1, L2 blends as L0 ∘ (L1 ∘ L2).
    KFCurveNode *lChain = Layered(KFCurveNodeTypeLclRotation, {{30, 0, 0}, {0, 40, 0}, {0, 0, 50}});
    EXPECT_TRUE(Near(EulerRows(Values(lChain, 0).data()), Rz(50) * Ry(40) * Rx(30), 1e-9));

    KFCurveNode *lQuaternion = Channels(KFCurveNodeTypeLclRotation);
    lQuaternion->SetLayerType(KFCurveNode::eLayerQuaternion);
    ASSERT_EQ(lQuaternion->GetChildCount(), 4);
    // Eigen's constructor takes w first, while the node's channels run x, y, z, w; the channel
    // lists below reorder the parts accordingly.
    const Eigen::Quaterniond q = Eigen::Quaterniond(0.8, 0.2, -0.4, 0.4).normalized();
    const Eigen::Quaterniond l = Eigen::Quaterniond(0.6, -0.3, 0.5, 0.55).normalized();
    SetEvalChannels(lQuaternion, {{float(q.x()), float(q.y()), float(q.z()), float(q.w())}});
    SetEvalChannels(lQuaternion->CreateLayer(1, true), {{float(l.x()), float(l.y()), float(l.z()), float(l.w())}});
    const std::vector<double> lAngles = Values(lQuaternion, 0);
    // Four channels go in but three angles come out: evaluation turns the blended quaternion into
    // Euler angles.
    ASSERT_EQ(lAngles.size(), 3u);
    EXPECT_TRUE(Near(EulerRows(lAngles.data()), QuaternionRows(q * l), 1e-6));
}

TEST_F(PqxCurveNodeEvaluation, LayersOneByOneAndTheTimeWarp)
{
    KFCurveNode *lNode = Layered(KFCurveNodeTypeLclTranslation, {{1, 2, 3}, {10, 20, 30}});
    double lValues[8] = {};
    // The returned pointer tells how many values were written: three for layer 1, none for layer
    // 5, which does not exist.
    EXPECT_EQ(lNode->EvaluateLayer(lValues, 0, 1) - lValues, 3);
    EXPECT_EQ(lValues[1], 20);
    EXPECT_EQ(lNode->EvaluateLayer(lValues, 0, 5), lValues);
    // Once the node is not layered, the layer id no longer matters, and the node's own values come
    // back even for an id without a layer.
    lNode->SetLayered(false);
    for (int lId : {0, 1, 7}) {
        lNode->EvaluateLayer(lValues, 0, lId);
        EXPECT_EQ(lValues[1], 2) << lId;
    }

    KFCurveNode *lLeaf = Own(KFCurveNodeCreate("leaf", KFCurveNodeTypeLclTranslation));
    lLeaf->SetCurve(EvalCurve({0, 10}));
    // The keys at 0 s and 10 s remain once the one at 1 s is removed, so the curve's value equals
    // the time in seconds, and a result shows directly at which time the curve was read.
    lLeaf->GetCurve()->AddKey(EvalSeconds(10), EvalKey(10, 10, KFCurveKeyAttribute::eInterpolationLinear));
    lLeaf->GetCurve()->RemoveKey(1);
    KFCurveNode *lWarp = KFCurveNodeCreate("warp", KFCurveNodeTypeTimeWarp);
    lWarp->SetCurve(EvalCurve({2.5f}));
    ASSERT_TRUE(lLeaf->SetTimeWarp(lWarp));
    // The warp curve is constant at 2.5, so asking at 7 s reads the leaf at 2.5 s.
    EXPECT_NEAR(Values(lLeaf, EvalSeconds(7))[0], 2.5, 1e-6);
}

TEST_F(PqxCurveNodeEvaluation, CacheAnswersAndResets)
{
    KFCurveNode *lQuaternion = Channels(KFCurveNodeTypeLclRotation);
    lQuaternion->SetLayerType(KFCurveNode::eLayerQuaternion);
    SetEvalChannels(lQuaternion, {{0, 0, 0, 1}, {0.3f, 0.1f, 0.2f, 0.9f}});
    const std::vector<double> lFirst = Values(lQuaternion, EvalSeconds(0.5), true);
    EXPECT_TRUE(lQuaternion->IsCacheValid());
    EXPECT_EQ(Values(lQuaternion, EvalSeconds(0.5), true), lFirst);
    double lCached[4] = {};
    // The cache of this four-channel node holds the three resulting angles, so three values are
    // copied.
    EXPECT_EQ(lQuaternion->GetCachedValues(lCached) - lCached, 3);

    KFCurveNode *lNode = Layered(KFCurveNodeTypeLclTranslation, {{1, 2, 3}, {10, 20, 30}});
    // The base now moves from 1, 2, 3 at 0 s to 5, 6, 7 at 1 s while the layer stays constant, so
    // the sums differ with time: 11, 22, 33 at first and 15, 26, 37 a second later.
    SetEvalChannels(lNode, {{1, 2, 3}, {5, 6, 7}});
    const std::vector<double> lAtZero = Values(lNode, EvalSeconds(0), true);
    // A valid cache answers only for its own time, so this call evaluates anew and leaves the
    // cache holding 1 s.
    EXPECT_NE(Values(lNode, EvalSeconds(1), true), lAtZero);
    lNode->SetFlag(KFCurveNode::eCacheAllTimes, true);
    EXPECT_NE(Values(lNode, EvalSeconds(0.5), true), lAtZero) << "the cache holds the values at 1 s";
    // Without the flag these would differ: 13, 24, 35 at 0.5 s against 15, 26, 37 at 7 s.
    EXPECT_EQ(Values(lNode, EvalSeconds(0.5), true), Values(lNode, EvalSeconds(7), true));

    EXPECT_TRUE(lNode->GetChild(0)->GetCurve()->IsCandidate());
    // The next layer's cache is marked valid so that the two resets can be told apart: the first
    // clears the node, its children and their curves, and the second reaches the layer as well.
    lNode->GetNextLayer()->SetCacheState(KFCurveNode::eCacheValid);
    lNode->ResetCache(0, false);
    EXPECT_FALSE(lNode->IsCacheValid());
    EXPECT_FALSE(lNode->GetChild(0)->IsCacheValid());
    EXPECT_FALSE(lNode->GetChild(0)->GetCurve()->IsCandidate());
    EXPECT_TRUE(lNode->GetNextLayer()->IsCacheValid());
    lNode->ResetCache(0, true);
    EXPECT_FALSE(lNode->GetNextLayer()->IsCacheValid());
    // With no valid cache nothing is copied, and the returned pointer is the buffer's start.
    EXPECT_EQ(lNode->GetCachedValues(lCached), lCached);
}

// ComputeLayerValue is checked as the inverse of evaluation. In a chain of four random layers,
// layer 1 receives the computed values, and evaluating the whole chain must give the wanted ones.
// Layers 2 and 3 above it have to be taken into account as well.
TEST_F(PqxLayerBlend, ComputedLayerValueGivesBackTheWantedValues)
{
    // The fixed seed repeats the same draws in each run, so a failure can be reproduced.
    std::mt19937 lRandom(238);
    std::uniform_real_distribution<double> lUnit(-1.0, 1.0);
    auto lTriple = [&](double pScale, double pShift) {
        return std::vector<float>{float(pShift + pScale * lUnit(lRandom)), float(pShift + pScale * lUnit(lRandom)),
                                  float(pShift + pScale * lUnit(lRandom))};
    };
    auto lUnitQuaternion = [&] {
        Eigen::Quaterniond q(lUnit(lRandom), lUnit(lRandom), lUnit(lRandom), lUnit(lRandom));
        q.normalize();
        return std::vector<float>{float(q.x()), float(q.y()), float(q.z()), float(q.w())};
    };
    // Kinds 0 to 2 are translation, scaling and Euler rotation, in the order of the type array; 3
    // is rotation with quaternion layers.
    for (int lKind = 0; lKind < 4; ++lKind) {
        SCOPED_TRACE(lKind);
        KFCurveNode *lNode = nullptr;
        std::vector<double> lWanted;
        if (lKind == 3) {
            lNode = Channels(KFCurveNodeTypeLclRotation);
            lNode->SetLayerType(KFCurveNode::eLayerQuaternion);
            SetEvalChannels(lNode, {lUnitQuaternion()});
            for (int lId = 1; lId <= 3; ++lId)
                SetEvalChannels(lNode->GetLayer(lId, true), {lUnitQuaternion()});
            for (float v : lUnitQuaternion())
                lWanted.push_back(v);
        } else {
            KFCurveNodeType *lTypes[] = {KFCurveNodeTypeLclTranslation, KFCurveNodeTypeLclScaling, KFCurveNodeTypeLclRotation};
            // Scalings are drawn around 2, between 1 and 3, which keeps them away from zero, where
            // no factor could be found. Rotations span 80 degrees to either side.
            const double lScale = lKind == 2 ? 80.0 : 1.0, lShift = lKind == 1 ? 2.0 : 0.0;
            lNode = Layered(lTypes[lKind], {lTriple(lScale, lShift), lTriple(lScale, lShift), lTriple(lScale, lShift),
                                            lTriple(lScale, lShift)});
            for (float v : lTriple(lScale, lShift))
                lWanted.push_back(v);
        }
        double lLayerValues[8] = {};
        // Layer 1's old values are still in place during this call; they are replaced only
        // afterwards, so the order of the two steps matters.
        lNode->ComputeLayerValue(lLayerValues, lWanted.data(), 0, 1);
        KFCurveNode *lLayer = lNode->GetLayer(1);
        std::vector<float> lStored;
        for (int c = 0; c < lLayer->GetChildCount(); ++c)
            lStored.push_back(float(lLayerValues[c]));
        SetEvalChannels(lLayer, {lStored});
        const std::vector<double> lResult = Values(lNode, 0);
        if (lKind == 2) {
            // Orientations are compared, because different angle triples can describe the same
            // rotation.
            EXPECT_TRUE(Near(EulerRows(lResult.data()), EulerRows(lWanted.data()), 1e-6));
        } else if (lKind == 3) {
            // The wanted values are stored as x, y, z, w, so the last one goes first into Eigen's
            // constructor.
            const Eigen::Quaterniond q(lWanted[3], lWanted[0], lWanted[1], lWanted[2]);
            EXPECT_TRUE(Near(EulerRows(lResult.data()), QuaternionRows(q), 1e-6));
        } else {
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lResult[size_t(c)], lWanted[size_t(c)], 1e-6) << c;
        }
    }

    // A zero base admits no factor: the layer takes the neutral one.
    KFCurveNode *lScaling = Layered(KFCurveNodeTypeLclScaling, {{0, 2, 4}, {1, 1, 1}});
    const double lWanted[3] = {3, 3, 3};
    double lLayerValues[3] = {};
    lScaling->ComputeLayerValue(lLayerValues, lWanted, 0, 1);
    EXPECT_EQ(lLayerValues[0], 1.0);
    // The base is 2 on this channel, so the factor is 3 / 2 = 1.5.
    EXPECT_DOUBLE_EQ(lLayerValues[1], 1.5);
}

/// The oracle of modes 1 (linear keys), 2 and 3: the key rotations read from the curves, made
/// relative to key i and blended with Eigen's quaternions.
Eigen::Matrix3d OracleRotation(int pMode, const Eigen::Matrix3d r[4], double u)
{
    // The four rotations belong to keys i-1, i, i+1 and i+2. Being relative to key i, q[1] is the
    // identity.
    Eigen::Quaterniond q[4];
    for (int k = 0; k < 4; ++k)
        q[k] = QuaternionOfRows(r[k] * r[1].transpose());
    // A quaternion and its negative are the same rotation but blend along different ways. Each is
    // turned to the side of its predecessor, which has already been settled, so the loop has to
    // run upwards.
    for (int k = 1; k < 4; ++k)
        if (q[k - 1].dot(q[k]) < 0)
            q[k].coeffs() = -q[k].coeffs();
    Eigen::Quaterniond lResult;
    if (pMode == 1) {
        // The weighted sum is not of unit length; QuaternionRows normalizes it at the end.
        lResult.coeffs() = (1 - u) * q[1].coeffs() + u * q[2].coeffs();
    } else if (pMode == 2) {
        lResult = q[1].slerp(u, q[2]);
    } else {
        auto lReflect = [](const Eigen::Quaterniond &a, const Eigen::Quaterniond &b) {
            Eigen::Quaterniond lOut;
            // Mirrors b across a: the result lies as far beyond a as b lies before it on the same
            // arc.
            lOut.coeffs() = 2 * a.dot(b) * a.coeffs() - b.coeffs();
            return lOut;
        };
        auto lSum = [](const Eigen::Quaterniond &a, const Eigen::Quaterniond &b) {
            Eigen::Quaterniond lOut;
            // The normalized sum of two unit quaternions lies halfway between them on the arc.
            lOut.coeffs() = a.coeffs() + b.coeffs();
            return lOut.normalized();
        };
        // The inner control points lie a third of the way from each key towards a tangent point
        // built from its neighbours.
        const Eigen::Quaterniond b1 = q[1].slerp(1.0 / 3, lSum(lReflect(q[1], q[0]), q[2]));
        const Eigen::Quaterniond b2 = q[2].slerp(1.0 / 3, lReflect(q[2], lSum(lReflect(q[2], q[1]), q[3])));
        // De Casteljau's scheme with slerp in place of straight mixing: three blends, then two,
        // then one give the point at u.
        const Eigen::Quaterniond a = q[1].slerp(u, b1), b = b1.slerp(u, b2), c = b2.slerp(u, q[2]);
        lResult = a.slerp(u, b).slerp(u, b.slerp(u, c));
    }
    // Multiplying by key i's rotation undoes the relative form from the start of the function.
    return QuaternionRows(lResult) * r[1];
}

TEST_F(PqxQuaternionInterpolation, HalfTurnTakesTheShortWay)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation);
    SetEvalChannels(lNode, {{0, 0, 170}, {0, 0, -170}});
    // Each channel on its own runs from 170 down to -170, a sweep of 340 degrees whose middle is
    // 0. As quaternions the same keys are 20 degrees apart, with 180 in the middle.
    EXPECT_NEAR(Values(lNode, EvalSeconds(0.5))[2], 0.0, 1e-4) << "per channel, through 0";
    lNode->SetQuaternionInterpolation(2);
    EXPECT_TRUE(Near(EulerRows(Values(lNode, EvalSeconds(0.5)).data()), Rz(180), 1e-6));
}

TEST_F(PqxQuaternionInterpolation, ModesMatchEigenAndKeysReadDirectly)
{
    // The second set has angles beyond 180 degrees, and the third has identical keys, so no
    // rotation lies between them and the arc has zero length.
    const std::vector<std::vector<std::vector<float>>> lKeySets = {
        {{0, 0, 0}, {30, 10, 170}, {-20, 60, -170}, {10, 5, 90}},
        {{10, 80, 0}, {100, -30, 45}, {200, 10, 300}, {-50, 0, 10}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}};
    for (size_t lSet = 0; lSet < lKeySets.size(); ++lSet) {
        for (int lMode = 1; lMode <= 4; ++lMode) {
            SCOPED_TRACE(std::to_string(lSet) + " mode " + std::to_string(lMode));
            KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation);
            SetEvalChannels(lNode, lKeySets[lSet]);
            lNode->SetQuaternionInterpolation(uint16_t(lMode));
            for (int lKey = 0; lKey < 4; ++lKey) {
                const std::vector<double> lOnKey = Values(lNode, EvalSeconds(lKey));
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(lOnKey[size_t(c)], double(lKeySets[lSet][size_t(lKey)][size_t(c)]));
            }
            // The oracle covers modes 1 to 3, so mode 4 is checked on its keys alone.
            if (lMode == 4)
                continue;
            for (double lTime : {0.25, 1.6, 2.5}) {
                const int i = int(lTime);
                Eigen::Matrix3d r[4];
                for (int k = 0; k < 4; ++k) {
                    // The neighbours past the ends are read from the curves as extrapolated.
                    const int lIndex = std::clamp(i - 1 + k, 0, 3);
                    std::vector<double> a(lKeySets[lSet][size_t(lIndex)].begin(), lKeySets[lSet][size_t(lIndex)].end());
                    r[k] = EulerRows(a.data());
                }
                EXPECT_TRUE(Near(EulerRows(Values(lNode, EvalSeconds(lTime)).data()),
                                 OracleRotation(lMode, r, lTime - i), 1e-9))
                    << lTime;
            }
        }
    }
}

TEST_F(PqxQuaternionInterpolation, WithoutAKeyBeforeTheCubicMirrorsTheNextKey)
{
    // Key j's rotation relative to key i, mirrored, is the key before i that the curves lack.
    const std::vector<float> lI = {10, 20, 30}, lJ = {50, -30, 100};
    KPqxMatrix lRi, lRj;
    lRi.SetEulerXYZ(KPqxVector4(lI[0], lI[1], lI[2], 0));
    lRj.SetEulerXYZ(KPqxVector4(lJ[0], lJ[1], lJ[2], 0));
    KPqxMatrix lMirror;
    // The mirror is built in place: each step takes the matrix left by the one before as an
    // operand, so the three calls cannot be reordered.
    KPqxMatrix::MultiplyByTransposed3x3(lMirror, lRi, lRj);
    KPqxMatrix::Transpose3x3(lMirror, lMirror);
    KPqxMatrix::Multiply3x3(lMirror, lRi, lMirror);
    const KPqxVector4 m = lMirror.GetEulerAngles();
    const uint32_t lCubic = KFCurveKeyAttribute::eInterpolationCubic, lAuto = KFCurveKeyAttribute::eTangentAuto;

    KFCurveNode *lWithout = Channels(KFCurveNodeTypeLclRotation);
    SetEvalChannels(lWithout, {lI, lJ}, lCubic, lAuto);
    KFCurveNode *lWith = Channels(KFCurveNodeTypeLclRotation);
    // The extra key takes 0 s and pushes the shared pair to 1 s and 2 s, which is why this node is
    // read at 1 + u below.
    SetEvalChannels(lWith, {{float(m[0]), float(m[1]), float(m[2])}, lI, lJ}, lCubic, lAuto);
    lWithout->SetQuaternionInterpolation(1);
    lWith->SetQuaternionInterpolation(1);
    for (double u : {0.2, 0.5, 0.9}) {
        const std::vector<double> a = Values(lWithout, EvalSeconds(u)), b = Values(lWith, EvalSeconds(1 + u));
        EXPECT_TRUE(Near(EulerRows(a.data()), EulerRows(b.data()), 1e-5)) << u;
    }
}

// Halfway between keys of 10 and 80 degrees, a constant key holds its own 10, or the following
// key's 80 when the tangent mode 0x100 is set. Mode 4 has to respect both.
TEST_F(PqxQuaternionInterpolation, ConstantKeysHoldInModeFour)
{
    for (bool lNext : {false, true}) {
        KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation);
        SetEvalChannels(lNode, {{0, 0, 10}, {0, 0, 80}}, KFCurveKeyAttribute::eInterpolationConstant,
                        lNext ? 0x100u : 0u);
        lNode->SetQuaternionInterpolation(4);
        EXPECT_TRUE(Near(EulerRows(Values(lNode, EvalSeconds(0.5)).data()), Rz(lNext ? 80 : 10), 1e-9)) << lNext;
    }
}

TEST_F(PqxQuaternionInterpolation, BezierPointsOfLinearKeysLieOnTheChord)
{
    KFCurveNode *lNode = Channels(KFCurveNodeTypeLclRotation);
    SetEvalChannels(lNode, {{0, 0, 0}, {0, 0, 90}});
    KPqxQuaternion p[4];
    // Without quaternion interpolation there are no control points, and the call returns false.
    EXPECT_FALSE(lNode->GetQuaternionBezierPoints(EvalSeconds(0.5), p[0], p[1], p[2], p[3]));
    lNode->SetQuaternionInterpolation(1);
    ASSERT_TRUE(lNode->GetQuaternionBezierPoints(EvalSeconds(0.5), p[0], p[1], p[2], p[3]));
    EXPECT_NEAR(p[0][3], 1.0, 1e-12);
    // A turn of 90 degrees about Z has a z part of sin 45° ≈ 0.707. Its sign is left open because
    // both signs stand for the same rotation.
    EXPECT_NEAR(std::fabs(p[3][2]), std::sin(M_PI / 4), 1e-9);
    // For linear keys the second control point lies a third of the way along the straight line
    // between the end points, so its z part is about 0.236 in size.
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(p[1][c], p[0][c] + (p[3][c] - p[0][c]) / 3, 1e-12);
}

} // namespace
} // namespace pqxsdk_2012_0::test
