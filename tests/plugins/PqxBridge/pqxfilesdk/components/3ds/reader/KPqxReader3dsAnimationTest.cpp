// The 3DS reader's keyframer tracks: static transforms and attribute values from the first keys,
// TCB curves of the keys taken, relative rotations accumulated, the key reducer with the Filter
// option, and light intensities and camera values from their tracks.
#include "Reader3dsFixture.h"

#include "3ds/KPqx3dsFrameTime.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsStrings.h"
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurveFilterUnroll.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace pqx_3ds_reader_animation_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

/// One key of a fixture track: frame, flags with tension, continuity and bias, and value.
struct AnimKeyRow3ds
{
    // Frames count 30 to the second, so 45 becomes a key at 1.5 s.
    uint32_t mFrame;
    // Selects which of the three parameters below take effect: 0x07 turns on all of them, 0x02 the
    // continuity alone, and 0x18 none.
    uint16_t mFlags;
    float mTension, mContinuity, mBias;
    // Positions and scales use the first three numbers. A rotation uses all four: the angle in
    // radians, then the axis x, y, z, relative to the key before.
    float mValue[4];
};

// Writes a small file with keyframer tracks, reads it into the scene and looks up the nodes and
// curves made from it. Options must be set before the read that they should affect, and the scene
// has to be cleared between reads within one test.
class Pqx3dsReaderAnimation : public Pqx3dsReaderFixture
{
protected:
    // The keys as written unless a test asks for the key reducer.
    Pqx3dsReaderAnimation() { SetAnimOption("Filter", false); }
    void SetAnimOption(const char *pName, bool pValue)
    {
        // The joined string is a temporary that lives until the end of this statement, so its
        // c_str() stays valid for the call.
        mSettings->SetBoolProp((std::string("Import|AdvOptGrp|FileFormat|Quadrel_3ds|") + pName).c_str(), pValue);
    }
    KPqxNode *AnimNode(const char *pName) const { return mScene->GetRootNode()->FindChild(pName); }
    // Gives the first member of the "Take 001" stack as a layer, or null when the scene has no
    // such stack, as after a read with animation off.
    KPqxAnimLayer *AnimLayer() const
    {
        KPqxAnimStack *lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>("Take 001");
        return lStack ? KPqxCast<KPqxAnimLayer>(lStack->GetMember(0)) : nullptr;
    }
    /// Fills the track's keys and values (of the width given) from the rows.
    static void FillAnimTrack(Tk3dsTrack &pTrack, const std::vector<AnimKeyRow3ds> &pRows, int pWidth)
    {
        // The track must have been initialised with as many keys as there are rows. On a mismatch
        // the ASSERT leaves only this helper: the failure is recorded, but the caller goes on with
        // an unfilled track.
        ASSERT_EQ(pTrack.mHeader.mKeyCount, pRows.size());
        float *lValues = static_cast<float *>(pTrack.mValues);
        for (size_t i = 0; i < pRows.size(); ++i) {
            Tk3dsKeyHeader &lKey = pTrack.mKeys[i];
            lKey.mFrame = pRows[i].mFrame;
            lKey.mFlags = pRows[i].mFlags;
            lKey.mTension = pRows[i].mTension;
            lKey.mContinuity = pRows[i].mContinuity;
            lKey.mBias = pRows[i].mBias;
            // Values lie one key after another without gaps, so the width must fit the track: with
            // width 4, component 2 of row 1 goes to index 1 × 4 + 2 = 6.
            for (int c = 0; c < pWidth; ++c)
                lValues[i * size_t(pWidth) + size_t(c)] = pRows[i].mValue[c];
        }
    }
    /// A file with the triangle "BOX" and its object node, whose tracks the filler sets.
    std::string WriteAnimBox(const std::vector<AnimKeyRow3ds> &pPosition, const std::vector<AnimKeyRow3ds> &pRotation,
                             const std::vector<AnimKeyRow3ds> &pScale)
    {
        // Every call uses the same file name, so a file should be read before the next one is
        // written.
        return Write3ds("anim.3ds", [&](Tk3dsDatabase *pDatabase) {
            Tk3dsMesh *lMesh = New3dsTriangle("BOX");
            Tk3dsPutMesh(pDatabase, lMesh);
            Tk3dsReleaseMesh(&lMesh);
            Tk3dsObjectMotion *lMotion = nullptr;
            Tk3dsInitObjectMotion(&lMotion, uint32_t(pPosition.size()), uint32_t(pRotation.size()),
                                  uint32_t(pScale.size()), 0, 0);
            // The name ties the motion to the mesh put above; both have to be "BOX".
            Tk3dsCopyFixedName(lMotion->mName, kTk3dsMotionNameSize, "BOX");
            FillAnimTrack(lMotion->mPosition, pPosition, 3);
            FillAnimTrack(lMotion->mRotation, pRotation, 4);
            FillAnimTrack(lMotion->mScale, pScale, 3);
            Tk3dsPutObjectMotion(pDatabase, lMotion);
            Tk3dsReleaseObjectMotion(&lMotion);
        });
    }
    // Finds the curve of one channel of a property on the layer of the take. Tests also use it to
    // show that a track without keys makes no curve.
    KPqxAnimCurve *AnimCurve(KPqxProperty &pProperty, const char *pChannel) const
    {
        return pProperty.GetCurve(AnimLayer(), pProperty.GetName().BufferConst(), pChannel);
    }
};

TEST_F(Pqx3dsReaderAnimation, PositionTracksGiveStaticValuesAndTheKeysTaken)
{
    const float cNaN = std::numeric_limits<float>::quiet_NaN();
    struct PositionRow
    {
        const char *mCase;
        std::vector<AnimKeyRow3ds> mKeys;
        // In the reader's axes, where a file point (x, y, z) becomes (x, z, −y): {1, 2, 3} is
        // expected as {1, 3, −2}.
        double mStatic[3];
        std::vector<int64_t> mFrames; // of the curve keys
        std::vector<double> mY;       // the "Y" curve's key values
    };
    // A key is taken only if its frame is later than that of the last key taken: of frames 0, 10,
    // 10, 5, 20 the second 10 and the 5 are dropped, leaving Y values 0, 1 and 4. A key with a NaN
    // component is dropped whole, and the static value then stays 0 instead of becoming the 7 of
    // the next key.
    const PositionRow cRows[] = {
        {"one key", {{45, 0, 0, 0, 0, {1, 2, 3}}}, {1, 3, -2}, {45}, {3}},
        {"no keys", {}, {0, 0, 0}, {}, {}},
        {"frames out of order",
         {{0, 0, 0, 0, 0, {0, 0, 0}},
          {10, 0, 0, 0, 0, {0, 0, 1}},
          {10, 0, 0, 0, 0, {0, 0, 2}},
          {5, 0, 0, 0, 0, {0, 0, 3}},
          {20, 0, 0, 0, 0, {0, 0, 4}}},
         {0, 0, 0},
         {0, 10, 20},
         {0, 1, 4}},
        {"a value that is no number", {{0, 0, 0, 0, 0, {cNaN, 0, 0}}, {5, 0, 0, 0, 0, {0, 0, 7}}}, {0, 0, 0}, {5}, {7}},
    };
    for (const PositionRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        const std::string lPath = WriteAnimBox(lRow.mKeys, {}, {});
        // Without this the "BOX" of the row before would still be in the scene, and FindChild
        // could return it.
        mScene->Clear();
        ASSERT_TRUE(Read3ds(lPath));
        KPqxNode *lNode = AnimNode("BOX");
        ASSERT_TRUE(lNode);
        const pqxDouble3 lStatic = lNode->LclTranslation.Get();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(lStatic[c], lRow.mStatic[c], 1e-6);
        KPqxAnimCurve *lY = AnimCurve(lNode->LclTranslation, "Y");
        if (lRow.mFrames.empty()) {
            EXPECT_FALSE(lY);
            continue;
        }
        ASSERT_TRUE(lY);
        // Has to stop the test on a mismatch, as the loop below indexes the expected frames and
        // values by the curve's own key count.
        ASSERT_EQ(lY->GetKeyCount(), int(lRow.mFrames.size()));
        for (int k = 0; k < lY->GetKeyCount(); ++k) {
            EXPECT_EQ(lY->GetKeyTime(k).GetFrame(6), lRow.mFrames[size_t(k)]);
            EXPECT_NEAR(lY->GetKeyValue(k), lRow.mY[size_t(k)], 1e-6);
        }
    }
    // The first row's key sits at 1.5 s with all three components.
    const std::string lPath = WriteAnimBox({{45, 0, 0, 0, 0, {1, 2, 3}}}, {}, {});
    mScene->Clear();
    ASSERT_TRUE(Read3ds(lPath));
    KPqxNode *lNode = AnimNode("BOX");
    ASSERT_TRUE(lNode);
    const double cExpected[3] = {1, 3, -2};
    const char *const cChannels[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 3; ++c) {
        KPqxAnimCurve *lCurve = AnimCurve(lNode->LclTranslation, cChannels[c]);
        ASSERT_TRUE(lCurve);
        EXPECT_NEAR(lCurve->GetKeyTime(0).ToSeconds(), 1.5, 1e-9);
        EXPECT_NEAR(lCurve->GetKeyValue(0), cExpected[c], 1e-6);
    }
}

TEST_F(Pqx3dsReaderAnimation, KeysAreTcbWithTheFlaggedParametersOnly)
{
    // All three keys carry the same tension, continuity and bias, so any difference between them
    // in the result comes from the flags alone.
    const std::string lPath = WriteAnimBox({{0, 0x07, 0.5f, 0.25f, -0.5f, {0, 0, 0}},
                                            {10, 0x02, 0.5f, 0.25f, -0.5f, {1, 0, 0}},
                                            {20, 0x18, 0.5f, 0.25f, -0.5f, {2, 0, 0}}},
                                           {}, {});
    ASSERT_TRUE(Read3ds(lPath));
    KPqxNode *lNode = AnimNode("BOX");
    ASSERT_TRUE(lNode);
    KPqxAnimCurve *lX = AnimCurve(lNode->LclTranslation, "X");
    ASSERT_TRUE(lX && lX->GetKFCurve());
    // Key 0 has flags 0x07 and keeps all three values, key 1 has 0x02 and keeps only the
    // continuity 0.25, and key 2 has 0x18 and gets zeros. All three must still be TCB keys.
    const float cExpected[3][3] = {{0.5f, 0.25f, -0.5f}, {0, 0.25f, 0}, {0, 0, 0}};
    for (int k = 0; k < 3; ++k) {
        const KFCurveKeyAttribute *lAttribute = lX->GetKFCurve()->GetKeyAttribute(k);
        ASSERT_TRUE(lAttribute);
        EXPECT_TRUE(lAttribute->mFlags & KFCurveKeyAttribute::eTangentTcb);
        for (int p = 0; p < 3; ++p)
            EXPECT_FLOAT_EQ(lAttribute->GetRawData(p), cExpected[k][p]) << "key " << k << " parameter " << p;
    }
}

TEST_F(Pqx3dsReaderAnimation, RotationsAccumulateAndScalesSwapTheirAxes)
{
    const float cQuarter = 1.5708f;
    // Both keys hold the same quarter turn about the file's z axis. As rotations are relative, the
    // second key must end at a half turn and not repeat the first.
    const std::string lPath = WriteAnimBox({}, {{0, 0, 0, 0, 0, {cQuarter, 0, 0, 1}}, {10, 0, 0, 0, 0, {cQuarter, 0, 0, 1}}},
                                           {{0, 0, 0, 0, 0, {2, 3, 4}}});
    ASSERT_TRUE(Read3ds(lPath));
    KPqxNode *lNode = AnimNode("BOX");
    ASSERT_TRUE(lNode);
    const pqxDouble3 lScale = lNode->LclScaling.Get();
    EXPECT_NEAR(lScale[0], 2.0, 1e-6);
    // The file's y and z change places, so {2, 3, 4} becomes {2, 4, 3}. Unlike a position, a scale
    // gets no minus sign.
    EXPECT_NEAR(lScale[1], 4.0, 1e-6);
    EXPECT_NEAR(lScale[2], 3.0, 1e-6);

    // Key k turns by −90° × (k + 1) about the reader's y axis.
    const char *const cChannels[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 2; ++k) {
        KPqxVector4 lAngles;
        for (int c = 0; c < 3; ++c) {
            KPqxAnimCurve *lCurve = AnimCurve(lNode->LclRotation, cChannels[c]);
            ASSERT_TRUE(lCurve);
            ASSERT_EQ(lCurve->GetKeyCount(), 2);
            lAngles[c] = lCurve->GetKeyValue(k);
        }
        // Compared as matrices because different angles can describe one rotation: −180° about y
        // equals 180° about both x and z.
        KPqxAffineMatrix lRead;
        lRead.SetR(lAngles);
        KPqxAffineMatrix lExpected;
        lExpected.SetR(KPqxVector4(0.0, -90.0 * (k + 1), 0.0));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lRead.Get(r, c), lExpected.Get(r, c), 1e-5) << "key " << k;
    }
    // The static value is the first key's rotation alone.
    KPqxAffineMatrix lStatic;
    const pqxDouble3 lRotation = lNode->LclRotation.Get();
    lStatic.SetR(KPqxVector4(lRotation[0], lRotation[1], lRotation[2]));
    // A turn of −90° about y puts 1 in this cell; +90° would give −1, and the −180° accumulated at
    // the second key would give 0.
    EXPECT_NEAR(lStatic.Get(0, 2), 1.0, 1e-5);
}

/// The rotation curves' values the unroll filter gives for a rotation track: the X, Y, Z angles
/// of the rotations accumulated over the keys (each by −angle about (x, z, −y)), as curves keyed
/// at the keys' frames, unrolled with precision 0.25 and the path test.
std::vector<std::array<float, 3>> FilterUnrolledRotations3ds(KPqxScene *pScene, const std::vector<AnimKeyRow3ds> &pKeys)
{
    KPqxAnimCurve *lCurves[3] = {};
    for (int c = 0; c < 3; ++c)
        lCurves[c] = KPqxScene::CreateAnimCurve(pScene, ("expected" + std::to_string(c)).c_str());
    // Starts from the identity, so the first key's turn is taken as it stands.
    KPqxQuaternion lAccumulated(0.0, 0.0, 0.0, 1.0);
    for (const AnimKeyRow3ds &lKey : pKeys) {
        // Takes the axis into the reader's axes as for positions: x, then the file's z, then minus
        // its y.
        const double lAxis[3] = {lKey.mValue[1], lKey.mValue[3], -double(lKey.mValue[2])};
        const double lLength = std::sqrt(lAxis[0] * lAxis[0] + lAxis[1] * lAxis[1] + lAxis[2] * lAxis[2]);
        const double lHalf = -double(lKey.mValue[0]) / 2.0;
        // Dividing by the length normalises the axis, so the file's axis may have any length
        // except zero.
        const double lSin = std::sin(lHalf) / lLength;
        const KPqxQuaternion lTurn(lAxis[0] * lSin, lAxis[1] * lSin, lAxis[2] * lSin, std::cos(lHalf));
        // The operand order matters only when the axis changes between keys. In the cases below
        // that happens just for the random axes, so they alone would show a swapped product.
        KPqxQuaternion::Product(lAccumulated, lTurn, lAccumulated);
        // Keeps rounding errors from building up over hundreds of keys. The results are compared
        // bit for bit, so leaving this step out could already change them.
        lAccumulated = lAccumulated.Normalized();
        const KPqxVector4 lAngles = KPqxMatrix::EulerAnglesNormalizedOf(lAccumulated);
        // Appended with their values as they are: setting a value over a new key's 0 would
        // leave a −0 out.
        for (int c = 0; c < 3; ++c)
            lCurves[c]->GetKFCurve()->AppendKeyFast(KPqx3dsFrameTime(int32_t(lKey.mFrame)), float(lAngles[c]));
    }
    KPqxAnimCurveFilterUnroll lUnroll;
    lUnroll.SetPrecision(0.25);
    lUnroll.SetCheckPathQuality(true);
    // The three curves are filtered together, since unrolling has to choose between whole X, Y, Z
    // triples and not single angles.
    lUnroll.ApplyToCurveArray(lCurves, 3);
    std::vector<std::array<float, 3>> lValues(pKeys.size());
    for (size_t k = 0; k < pKeys.size(); ++k)
        for (int c = 0; c < 3; ++c)
            lValues[k][size_t(c)] = lCurves[c]->GetKeyValue(int(k));
    // The curves were created in the scene under test; their values are copied out first, then
    // they are removed so that only the reader's remain.
    for (KPqxAnimCurve *lCurve : lCurves)
        lCurve->Destroy();
    return lValues;
}

TEST_F(Pqx3dsReaderAnimation, RotationCurvesHoldTheUnrollFiltersValuesExactly)
{
    // Steady turns about one axis, by steps on both sides of 0.01° and 90° (one key in 40 turns
    // back), turns that pass the gimbal position, and turns about random axes.
    struct Case
    {
        const char *mName;
        // The same angle and axis for all keys of a case; an angle of 0 marks the case that draws
        // random ones instead.
        float mAngle, mX, mY, mZ;
        uint32_t mKeys;
    };
    const Case cCases[] = {
        {"tiny steps about z", 0.0001f, 0, 0, 1, 200},     {"steps near 0.01 deg about x", 0.0001746f, 1, 0, 0, 200},
        {"steady turn about z", 0.3f, 0, 0, 1, 200},       {"steps of 88.8 deg about y", 1.55f, 0, 1, 0, 200},
        {"quarter turns about x", 1.5707964f, 1, 0, 0, 60}, {"steps past 90 deg about z", 1.6f, 0, 0, 1, 200},
        {"turn through the gimbal", 0.2f, 0, 1, 0.001f, 200}, {"random axes", 0, 0, 0, 0, 300},
        {"two keys", 2.5f, 0.3f, 0.4f, 0.5f, 2},
    };
    // The fixed seed gives the same keys on every run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 lRandom(289);
    std::uniform_real_distribution<float> lUnit(-1.0f, 1.0f);
    for (const Case &lCase : cCases) {
        SCOPED_TRACE(lCase.mName);
        std::vector<AnimKeyRow3ds> lKeys;
        for (uint32_t k = 0; k < lCase.mKeys; ++k) {
            AnimKeyRow3ds lKey{2 * k, 0, 0, 0, 0, {lCase.mAngle, lCase.mX, lCase.mY, lCase.mZ}};
            // Keys 39, 79, 119 and so on turn the other way, which gives the steady cases a change
            // of direction; the random case overwrites this just below.
            if (k % 40 == 39)
                lKey.mValue[0] = -lKey.mValue[0];
            if (lCase.mAngle == 0)
                for (int v = 0; v < 4; ++v)
                    lKey.mValue[v] = (v == 0 ? 3.0f : 1.0f) * lUnit(lRandom);
            lKeys.push_back(lKey);
        }
        mScene->Clear();
        ASSERT_TRUE(Read3ds(WriteAnimBox({}, lKeys, {})));
        KPqxNode *lNode = AnimNode("BOX");
        ASSERT_TRUE(lNode);
        const std::vector<std::array<float, 3>> lExpected = FilterUnrolledRotations3ds(mScene, lKeys);
        const char *const cChannels[3] = {"X", "Y", "Z"};
        for (int c = 0; c < 3; ++c) {
            KPqxAnimCurve *lCurve = AnimCurve(lNode->LclRotation, cChannels[c]);
            ASSERT_TRUE(lCurve);
            ASSERT_EQ(lCurve->GetKeyCount(), int(lKeys.size()));
            // Comparing the bits allows no tolerance and even tells −0 from 0, which a comparison
            // of floats would not.
            for (size_t k = 0; k < lKeys.size(); ++k)
                ASSERT_EQ(std::bit_cast<uint32_t>(lCurve->GetKeyValue(int(k))), std::bit_cast<uint32_t>(lExpected[k][size_t(c)]))
                    << cChannels[c] << " key " << k << ": " << lCurve->GetKeyValue(int(k)) << " against "
                    << lExpected[k][size_t(c)];
        }
    }
}

TEST_F(Pqx3dsReaderAnimation, AnimationOffSetsStaticValuesOnly)
{
    const std::string lPath = WriteAnimBox({{45, 0, 0, 0, 0, {1, 2, 3}}, {50, 0, 0, 0, 0, {4, 5, 6}}},
                                           {{0, 0, 0, 0, 0, {0, 0, 0, 0}}}, {});
    SetAnimOption("Animation", false);
    ASSERT_TRUE(Read3ds(lPath));
    KPqxNode *lNode = AnimNode("BOX");
    ASSERT_TRUE(lNode);
    // The first key's {1, 2, 3} still sets the static value, with the file's z of 3 as Y.
    EXPECT_NEAR(lNode->LclTranslation.Get()[1], 3.0, 1e-6);
    // A zero axis is no rotation.
    EXPECT_NEAR(lNode->LclRotation.Get()[0], 0.0, 1e-9);
    // Passing false asks for the curve node without creating one, which would spoil the check.
    EXPECT_FALSE(lNode->LclTranslation.GetCurveNode(false));
    EXPECT_EQ(mScene->RootProperty.GetSrcObjectCountOfClass(KPqxAnimStack::ClassId), 0);
}

TEST_F(Pqx3dsReaderAnimation, TheFilterOptionReducesTheKeysWithinItsPrecision)
{
    std::vector<AnimKeyRow3ds> lKeys;
    // The value equals the frame number, a straight line on which the keys between the ends add
    // nothing, so the reducer has plenty to remove.
    for (uint32_t f = 0; f <= 20; ++f)
        lKeys.push_back({f, 0, 0, 0, 0, {float(f), 0, 0}});
    const std::string lPath = WriteAnimBox(lKeys, {}, {});
    for (bool lFilter : {false, true}) {
        SCOPED_TRACE(lFilter ? "filter" : "no filter");
        mScene->Clear();
        // The fixture's constructor turned the option off, so it is set explicitly on both rounds.
        SetAnimOption("Filter", lFilter);
        ASSERT_TRUE(Read3ds(lPath));
        KPqxNode *lNode = AnimNode("BOX");
        ASSERT_TRUE(lNode);
        KPqxAnimCurve *lX = AnimCurve(lNode->LclTranslation, "X");
        ASSERT_TRUE(lX);
        // Only a reduction is required, not a certain number of keys; the loop below checks that
        // the curve still stays within 1.0 of every original value.
        if (lFilter)
            EXPECT_LT(lX->GetKeyCount(), 21);
        else
            EXPECT_EQ(lX->GetKeyCount(), 21);
        for (uint32_t f = 0; f <= 20; ++f) {
            KTime lTime;
            lTime.SetTime(0, 0, 0, int(f), 0, 6);
            EXPECT_NEAR(lX->Evaluate(lTime), double(f), 1.0) << "frame " << f;
        }
    }
}

TEST_F(Pqx3dsReaderAnimation, LightsAndCamerasTakeTheirTracks)
{
    const std::string lPath = Write3ds("lights.3ds", [](Tk3dsDatabase *pDatabase) {
        Tk3dsLight *lLight = nullptr;
        Tk3dsInitLight(&lLight);
        Tk3dsCopyFixedName(lLight->mName, kTk3dsObjectNameSize, "LAMP");
        lLight->mMultiplier = 0.5f;
        Tk3dsPutOmniLight(pDatabase, lLight);
        Tk3dsReleaseLight(&lLight);
        Tk3dsInitSpotlight(&lLight);
        Tk3dsCopyFixedName(lLight->mName, kTk3dsObjectNameSize, "SPOT");
        lLight->mMultiplier = 2.0f;
        Tk3dsPutSpotlight(pDatabase, lLight);
        Tk3dsReleaseLight(&lLight);
        Tk3dsCamera *lCamera = nullptr;
        Tk3dsInitCamera(&lCamera);
        Tk3dsCopyFixedName(lCamera->mName, kTk3dsObjectNameSize, "CAM");
        Tk3dsPutCamera(pDatabase, lCamera);
        Tk3dsReleaseCamera(&lCamera);

        Tk3dsOmniMotion *lOmni = nullptr;
        Tk3dsInitOmniMotion(&lOmni, 1, 1);
        Tk3dsCopyFixedName(lOmni->mName, kTk3dsMotionNameSize, "LAMP");
        static_cast<Tk3dsColorF *>(lOmni->mColor.mValues)[0] = {0.25f, 0.5f, 0.75f};
        Tk3dsPutOmniMotion(pDatabase, lOmni);
        Tk3dsReleaseOmniMotion(&lOmni);
        // "SPOT" matches the spotlight put above; "LOOSE" has a motion but no light of that name.
        for (const char *lName : {"SPOT", "LOOSE"}) {
            Tk3dsSpotlightMotion *lSpot = nullptr;
            Tk3dsInitSpotlightMotion(&lSpot, 1, 1, 0, 0, 0, 1);
            Tk3dsCopyFixedName(lSpot->mName, kTk3dsMotionNameSize, lName);
            static_cast<Tk3dsPoint *>(lSpot->mPosition.mValues)[0] = {1.0f, 2.0f, 3.0f};
            static_cast<Tk3dsColorF *>(lSpot->mColor.mValues)[0] = {1.0f, 0.0f, 0.0f};
            static_cast<Tk3dsPoint *>(lSpot->mTargetPosition.mValues)[0] = {0.0f, 10.0f, 0.0f};
            Tk3dsPutSpotlightMotion(pDatabase, lSpot);
            Tk3dsReleaseSpotlightMotion(&lSpot);
        }
        Tk3dsCameraMotion *lCameraMotion = nullptr;
        // The second count is 0, so one of the camera's tracks has no keys; the roll track gets
        // the single key of 30 set below.
        Tk3dsInitCameraMotion(&lCameraMotion, 1, 0, 1, 1);
        Tk3dsCopyFixedName(lCameraMotion->mName, kTk3dsMotionNameSize, "CAM");
        static_cast<float *>(lCameraMotion->mRoll.mValues)[0] = 30.0f;
        Tk3dsPutCameraMotion(pDatabase, lCameraMotion);
        Tk3dsReleaseCameraMotion(&lCameraMotion);
    });
    SetAnimOption("ReferenceNode", true);
    ASSERT_TRUE(Read3ds(lPath));

    // The node is checked before its light is asked for, so a missing node fails the ASSERT
    // instead of crashing the test.
    KPqxLight *lLamp = AnimNode("LAMP") ? AnimNode("LAMP")->GetLight() : nullptr;
    ASSERT_TRUE(lLamp);
    const pqxDouble3 lColor = lLamp->Color.Get();
    EXPECT_NEAR(lColor[0], 0.25, 1e-6);
    EXPECT_NEAR(lColor[2], 0.75, 1e-6);
    // Intensity is the multiplier times 100: 0.5 gives 50 here, and the spotlight's 2.0 gives 200.
    EXPECT_NEAR(lLamp->Intensity.Get(), 50.0, 1e-6);

    KPqxNode *lSpotNode = AnimNode("SPOT");
    ASSERT_TRUE(lSpotNode && lSpotNode->GetLight());
    EXPECT_NEAR(lSpotNode->GetLight()->ConeAngle.Get(), 45.0, 1e-9);
    EXPECT_NEAR(lSpotNode->GetLight()->Intensity.Get(), 200.0, 1e-6);
    EXPECT_NEAR(lSpotNode->GetLight()->Color.Get()[1], 0.0, 1e-9);
    KPqxNode *lSpotTarget = AnimNode("SPOT.Target");
    ASSERT_TRUE(lSpotTarget);
    // The target is a node of its own, placed from its own track: the file's y of 10 becomes z =
    // −10.
    EXPECT_NEAR(lSpotTarget->LclTranslation.Get()[2], -10.0, 1e-6);

    // A spot node of no light record: moved by its position track, nothing else.
    KPqxNode *lLoose = AnimNode("LOOSE");
    ASSERT_TRUE(lLoose);
    EXPECT_FALSE(lLoose->GetLight());
    const pqxDouble3 lLoosePosition = lLoose->LclTranslation.Get();
    EXPECT_NEAR(lLoosePosition[0], 1.0, 1e-6);
    EXPECT_NEAR(lLoosePosition[1], 3.0, 1e-6);
    EXPECT_NEAR(lLoosePosition[2], -2.0, 1e-6);

    KPqxCamera *lCamera = AnimNode("CAM") ? AnimNode("CAM")->GetCamera() : nullptr;
    ASSERT_TRUE(lCamera);
    double lFieldOfView = 0.0, lRoll = 0.0;
    // The value is written through an untyped pointer, so the variable must be of the type named
    // by the second argument.
    lCamera->FieldOfView.Get(&lFieldOfView, ePqxDouble);
    lCamera->Roll.Get(&lRoll, ePqxDouble);
    // No field of view is set in the test, so this is the default value, while the roll comes from
    // its track.
    EXPECT_NEAR(lFieldOfView, 45.0, 1e-9);
    EXPECT_NEAR(lRoll, 30.0, 1e-6);
}

TEST(Pqx3dsFrameTime, IsTheTimeSettingTheFrameGivesOverTheWholeRange)
{
    // Covers zero, both signs, the two sides of a full second at 29 and 30, 2^24, beyond which a
    // float no longer holds every integer, and both ends of int32_t, where arithmetic in 32 bits
    // would overflow.
    for (int32_t lFrame : {0, 1, -1, 29, 30, 10000, -10000, 1 << 24, std::numeric_limits<int32_t>::max(),
                           std::numeric_limits<int32_t>::min()}) {
        KTime lExpected;
        ASSERT_TRUE(lExpected.SetTime(0, 0, 0, lFrame, 0, 6)) << lFrame;
        // Compares the raw time values, so the shortcut has to agree with SetTime exactly and not
        // just to the nearest frame.
        EXPECT_EQ(KPqx3dsFrameTime(lFrame).Get(), lExpected.Get()) << lFrame;
    }
}

} // namespace pqx_3ds_reader_animation_test
