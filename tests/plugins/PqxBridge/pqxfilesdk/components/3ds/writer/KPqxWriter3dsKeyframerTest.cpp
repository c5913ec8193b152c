// The 3DS writer's lights, cameras and keyframer nodes: the records from the attributes, keys
// sampled once a frame in the file's axes, parent references and dummies, and the round trip
// through the 3DS reader.
#include "Writer3dsFixture.h"

#include "3ds/reader/KPqxReader3ds.h"
#include "core/math/KPqxAffineMatrix.h"
#include "core/math/KPqxQuaternion.h"
#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pqx_3ds_writer_keyframer_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Builds scenes with lights, cameras, empty nodes and keyed properties, writes them and checks the
// loaded records and keyframer tracks value by value. The Add helpers hang nodes below a parent or
// the root, and KeyChannel puts keys on the layer that KeyframerLayer makes on first use. After
// WriteScene and Load, ObjectNode finds a node's record and ExpectPoint3ds compares a key of its
// tracks. Positions are expected in the file's axes, where (x, y, z) of the scene becomes (x, −z,
// y). The cached layer belongs to the current scene, so a test that clears the scene and keys
// again must reset mLayer first.
class Pqx3dsWriterKeyframer : public Writer3dsFixture
{
protected:
    KPqxAnimLayer *KeyframerLayer()
    {
        // The stack and layer are made once and then shared, so the channels keyed by one test
        // land on the same layer of "Take 001".
        if (!mLayer) {
            KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "Take 001");
            mLayer = KPqxAnimLayer::Create(mScene, "Base Layer");
            lStack->AddMember(mLayer);
        }
        return mLayer;
    }
    /// Keys (frame, value) on a channel of the property, at 30 frames a second.
    void KeyChannel(KPqxProperty &pProperty, const char *pChannel, const std::vector<std::pair<int, float>> &pKeys)
    {
        KPqxAnimLayer *lLayer = KeyframerLayer();
        pProperty.GetCurveNode(lLayer, true);
        // With a channel name the curve of that component is used, such as "X" of a translation. A
        // null channel is for properties with a single value, such as the field of view.
        KPqxAnimCurve *lCurve = pChannel ? pProperty.GetCurve(lLayer, pProperty.GetName().BufferConst(), pChannel, true)
                                         : pProperty.GetCurve<KPqxAnimCurve>(lLayer, true);
        // An ASSERT in a helper returns from the helper only; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(lCurve);
        lCurve->BeginKeyModify();
        for (const auto &[lFrame, lValue] : pKeys) {
            KTime lTime;
            lTime.SetTime(0, 0, 0, lFrame, 0, 6);
            // The value is set through the index just returned, before another insertion could
            // shift the positions of the keys.
            const int lIndex = lCurve->AddKeyAtTime(lTime);
            lCurve->SetKeyValue(lIndex, lValue);
        }
        lCurve->EndKeyModify();
    }
    KPqxNode *AddLightNode(const char *pName, int pType, KPqxNode *pParent = nullptr)
    {
        // In the checks below type 0 arrives as an omni light and type 2 as a spotlight, while
        // type 1 adds a record to neither list.
        KPqxLight *lLight = KPqxLight::Create(mScene, pName);
        lLight->LightType.Set(pType);
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        lNode->SetNodeAttribute(lLight);
        (pParent ? pParent : mScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }
    KPqxNode *AddCameraNode(const char *pName)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        lNode->SetNodeAttribute(KPqxCamera::Create(mScene, pName));
        mScene->GetRootNode()->AddChild(lNode);
        return lNode;
    }
    KPqxNode *AddEmptyNode(const char *pName, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        (pParent ? pParent : mScene->GetRootNode())->AddChild(lNode);
        return lNode;
    }
    static const Tk3dsObjectMotion *ObjectNode(const Loaded3dsFile &pFile, const char *pName, const char *pInstance = "")
    {
        // Dummies share the name "$$$DUMMY" and differ in their instance name, so both have to
        // match. The empty default finds ordinary nodes. The first match wins, and the pointer
        // comes from pFile's own list.
        for (const Tk3dsObjectMotion *lNode : pFile.mObjectNodes)
            if (std::string(lNode->mName) == pName && std::string(lNode->mInstanceName) == pInstance)
                return lNode;
        return nullptr;
    }
    /// Writes the scene, loads the file into pFile and answers its object node of the name.
    const Tk3dsObjectMotion *WrittenObjectNode(Loaded3dsFile &pFile, const char *pName)
    {
        // A gtest ASSERT cannot be used in a function that returns a value, hence ADD_FAILURE and
        // null. Null also means that the file has no such node, so callers assert on the result.
        if (!WriteScene()) {
            ADD_FAILURE() << mErrorText;
            return nullptr;
        }
        Load(pFile);
        return ObjectNode(pFile, pName);
    }
    static void ExpectPoint3ds(const Tk3dsTrack &pTrack, uint32_t pKey, float x, float y, float z)
    {
        // The key index is checked before the untyped value array is read. The cast holds for
        // tracks of points alone, such as position, scale and target; rotation, colour and float
        // tracks need their own types.
        ASSERT_LT(pKey, pTrack.mHeader.mKeyCount);
        const Tk3dsPoint &p = static_cast<const Tk3dsPoint *>(pTrack.mValues)[pKey];
        EXPECT_NEAR(p.mX, x, 1e-4) << "key " << pKey;
        EXPECT_NEAR(p.mY, y, 1e-4) << "key " << pKey;
        EXPECT_NEAR(p.mZ, z, 1e-4) << "key " << pKey;
    }

    // Null until the first key is needed. Clearing the scene does not reset it.
    KPqxAnimLayer *mLayer = nullptr;
};

TEST_F(Pqx3dsWriterKeyframer, TracksHoldAKeyAFrameInTheFileAxes)
{
    // One scene setup with the key count and first scale it should give. The count applies to
    // position, rotation and scale alike, even where just the translation has curves.
    struct SampleRow
    {
        const char *mCase;
        bool mAnimation;
        int mStopFrame;          // the last key of the translation, −1 for none
        pqxDouble3 mScaling;     // static
        uint32_t mKeys;          // per track
        Tk3dsPoint mFirstScale;  // key 0
    };
    // Frames 0 to 30 inclusive make 31 keys; without animation, or with curves that end before
    // frame 0, a single key remains. Scale swaps y and z without a sign, so (1, 2, 3) becomes (1,
    // 3, 2), and a scale of zero is written as (1, 1, 1).
    const SampleRow cRows[] = {
        {"animated over 30 frames", true, 30, {{1, 2, 3}}, 31, {1, 3, 2}},
        {"Animation off", false, 30, {{1, 2, 3}}, 1, {1, 3, 2}},
        {"stop before frame 0", true, -10, {{1, 1, 1}}, 1, {1, 1, 1}},
        {"scaling to nothing", true, -1, {{0, 0, 0}}, 1, {1, 1, 1}},
    };
    for (const SampleRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Clear();
        // The cached layer went with the cleared scene; without this reset KeyChannel would use a
        // stale pointer.
        mLayer = nullptr;
        SetOption("Animation", lRow.mAnimation);
        KPqxNode *lNode = AddQuad("quad");
        lNode->LclScaling.Set(lRow.mScaling);
        if (lRow.mStopFrame != -1) {
            // For a stop at −10 the first key goes to −20, so that the whole curve lies before
            // frame 0.
            const int lFirst = lRow.mStopFrame < 0 ? -20 : 0;
            KeyChannel(lNode->LclTranslation, "X", {{lFirst, 1.0f}, {lRow.mStopFrame, 4.0f}});
            KeyChannel(lNode->LclTranslation, "Z", {{lFirst, 3.0f}, {lRow.mStopFrame, 3.0f}});
        }
        ASSERT_TRUE(WriteScene()) << mErrorText;
        Loaded3dsFile lFile;
        Load(lFile);
        const Tk3dsObjectMotion *lRecord = ObjectNode(lFile, "quad");
        ASSERT_TRUE(lRecord);
        for (const Tk3dsTrack *lTrack : {&lRecord->mPosition, &lRecord->mRotation, &lRecord->mScale}) {
            ASSERT_EQ(lTrack->mHeader.mKeyCount, lRow.mKeys);
            for (uint32_t k = 0; k < lRow.mKeys; ++k) {
                EXPECT_EQ(lTrack->mKeys[k].mFrame, k);
                EXPECT_EQ(lTrack->mKeys[k].mFlags, 7);
                EXPECT_EQ(lTrack->mKeys[k].mTension, 0.0f);
                EXPECT_EQ(lTrack->mKeys[k].mBias, 0.0f);
            }
        }
        // Never rotated: no turn on any key.
        for (uint32_t k = 0; k < lRow.mKeys; ++k) {
            // No turn is written as angle 0 about (−1, 0, 0), not about a zero axis.
            const Tk3dsRotation &r = static_cast<const Tk3dsRotation *>(lRecord->mRotation.mValues)[k];
            EXPECT_EQ(r.mAngle, 0.0f);
            EXPECT_EQ(r.mX, -1.0f);
            EXPECT_EQ(r.mY, 0.0f);
            EXPECT_EQ(r.mZ, 0.0f);
        }
        ExpectPoint3ds(lRecord->mScale, 0, lRow.mFirstScale.mX, lRow.mFirstScale.mY, lRow.mFirstScale.mZ);
        // At frame 0 the scene has (1, 0, 3), which is (1, −3, 0) in the file. Both rows that stop
        // at 30 share this first key, but just the animated one has a key 30, where x has reached
        // 4.
        if (lRow.mStopFrame == 30) {
            ExpectPoint3ds(lRecord->mPosition, 0, 1.0f, -3.0f, 0.0f);
            if (lRow.mKeys == 31)
                ExpectPoint3ds(lRecord->mPosition, 30, 4.0f, -3.0f, 0.0f);
        }
    }
}

TEST_F(Pqx3dsWriterKeyframer, RotationKeysTurnFromFrameToFrame)
{
    KPqxNode *lNode = AddQuad("turning");
    // Keys at frames 0 and 1 give two rotation keys, and the second holds the turn since the
    // first.
    KeyChannel(lNode->LclRotation, "Y", {{0, 0.0f}, {1, 90.0f}});
    Loaded3dsFile lFile;
    const Tk3dsObjectMotion *lRecord = WrittenObjectNode(lFile, "turning");
    ASSERT_TRUE(lRecord);
    ASSERT_EQ(lRecord->mRotation.mHeader.mKeyCount, 2u);
    // A turn of 90° about the SDK's y axis is an angle of −90° about the file's z axis (or 90° about −z).
    const Tk3dsRotation &r = static_cast<const Tk3dsRotation *>(lRecord->mRotation.mValues)[1];
    // Angle and axis may both change sign and still mean the same turn, so the size of the angle
    // and the product of angle and z are checked instead of the bare values.
    EXPECT_NEAR(std::fabs(r.mAngle), M_PI / 2.0, 1e-4);
    EXPECT_NEAR(r.mX, 0.0, 1e-5);
    EXPECT_NEAR(r.mY, 0.0, 1e-5);
    EXPECT_NEAR(r.mAngle * r.mZ, -M_PI / 2.0, 1e-4);
}

TEST_F(Pqx3dsWriterKeyframer, RotationKeysAreTheAffineTurnBetweenFrames)
{
    // The expected keys come from the affine matrices' orthogonal inverse and product over the
    // curves' values at each frame; the written floats must be the same to the bit.
    KPqxNode *lNode = AddQuad("tumbling");
    // A fixed seed repeats the same sequence of random numbers on every run.
    std::mt19937 lRandom(397);
    // Angles beyond 360° either way bring in curves that pass through more than a full turn.
    std::uniform_real_distribution<float> lAngle(-400.0f, 400.0f);
    static const char *const cAxes[3] = {"X", "Y", "Z"};
    for (const char *lAxis : cAxes) {
        std::vector<std::pair<int, float>> lKeys;
        // Steps are 1 to 9 frames and the loop ends after 90, so each axis has its last key at
        // frame 82 or later.
        for (int lFrame = 0; lFrame <= 90; lFrame += std::uniform_int_distribution<int>(1, 9)(lRandom))
            lKeys.emplace_back(lFrame, lAngle(lRandom));
        KeyChannel(lNode->LclRotation, lAxis, lKeys);
    }
    Loaded3dsFile lFile;
    const Tk3dsObjectMotion *lRecord = WrittenObjectNode(lFile, "tumbling");
    ASSERT_TRUE(lRecord);
    // With the last key at frame 82 or later there are at least 83 keys, which guards against a
    // comparison loop that runs over next to nothing.
    ASSERT_GT(lRecord->mRotation.mHeader.mKeyCount, 80u);
    KFCurve *lCurves[3];
    for (int c = 0; c < 3; ++c)
        lCurves[c] = lNode->LclRotation.GetCurve(mLayer, lNode->LclRotation.GetName().BufferConst(), cAxes[c])->GetKFCurve();
    // Key 0 is measured against this default matrix, later keys against the rotation of the frame
    // before.
    KPqxAffineMatrix lPrevious;
    for (uint32_t k = 0; k < lRecord->mRotation.mHeader.mKeyCount; ++k) {
        SCOPED_TRACE(k);
        KTime lTime;
        lTime.SetTime(0, 0, 0, int(k), 0, 6);
        KPqxAffineMatrix lRotation, lInverse, lRelative;
        KPqxMatrix::SetEulerXYZ(lRotation, lCurves[0]->Evaluate(lTime), lCurves[1]->Evaluate(lTime),
                                lCurves[2]->Evaluate(lTime));
        // The relative turn is the current rotation times the inverse of the previous one. The
        // order of the factors matters, as rotations do not commute.
        KPqxAffineMatrix::InverseOrthogonal(lInverse, lPrevious);
        KPqxAffineMatrix::Multiply(lRelative, lRotation, lInverse);
        lPrevious = lRotation;
        KPqxQuaternion q;
        q.SetFromMatrix(lRelative);
        // Length of the quaternion's vector part. It is zero when nothing turned between two
        // frames, and the axis is then left at zero instead of being divided by zero.
        const double lLength = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        double lAxis[3] = {q[0], q[1], q[2]};
        for (double &a : lAxis)
            a = lLength > 0.0 ? a / lLength : 0.0;
        // Rounding can push the scalar part just past 1, where acos gives NaN, hence the clamp.
        // For 90° about the scene's y axis the scalar is about 0.7071, the angle −π/2 and the axis
        // (0, 1, 0), which becomes (0, 0, 1) in the file.
        float lExpected[4] = {float(-2.0 * std::acos(std::clamp(q[3], -1.0, 1.0))), float(lAxis[0]), float(-lAxis[2]),
                              float(lAxis[1])};
        // Applies when angle and axis are both near zero. A tiny turn with a unit axis fails the
        // test and keeps its values.
        if (std::all_of(lExpected, lExpected + 4, [](float v) { return std::fabs(double(v)) < 1e-5; }))
            std::copy_n(std::array<float, 4>{0.0f, -1.0f, 0.0f, 0.0f}.data(), 4, lExpected);
        const Tk3dsRotation &r = static_cast<const Tk3dsRotation *>(lRecord->mRotation.mValues)[k];
        // Copied in the order angle, x, y, z to line up with lExpected. The byte comparison also
        // tells −0.0 from 0.0, which a float comparison would not.
        const float lWritten[4] = {r.mAngle, r.mX, r.mY, r.mZ};
        EXPECT_EQ(std::memcmp(lWritten, lExpected, sizeof lWritten), 0)
            << lWritten[0] << " " << lWritten[1] << " " << lWritten[2] << " " << lWritten[3];
    }
}

TEST_F(Pqx3dsWriterKeyframer, LightAndCameraRecordsAndTheirNodes)
{
    KPqxNode *lOmni = AddLightNode("omni", 0);
    // Expected in the file as (1, −3, 2). The intensity of 50 further down is a percentage there:
    // a multiplier of 0.5.
    lOmni->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lOmni->GetLight()->Color.Set(pqxDouble3{{0.25, 0.5, 0.75}});
    lOmni->GetLight()->Intensity.Set(50.0);
    KPqxNode *lSpot = AddLightNode("spot", 2);
    lSpot->GetLight()->ConeAngle.Set(30.0);
    // The lists of omni lights and spotlights must still hold one entry each with this third light
    // in the scene.
    AddLightNode("sun", 1);
    KPqxNode *lCamera = AddCameraNode("cam");
    lCamera->LclTranslation.Set(pqxDouble3{{0.0, 1.0, 5.0}});
    KPqxNode *lTarget = AddEmptyNode("camtarget");
    lTarget->LclTranslation.Set(pqxDouble3{{0.0, 0.0, -2.0}});
    lCamera->SetTarget(lTarget);
    KPqxCamera *lAttribute = lCamera->GetCamera();
    const pqxDouble3 lBackground{{0.1, 0.2, 0.3}};
    lAttribute->BackgroundColor.Set(&lBackground, ePqxDouble3);
    // The keyed 40° is the vertical angle in this mode, so the writer needs the film size to get
    // the horizontal one.
    lAttribute->SetApertureMode(KPqxCamera::eVertical);
    const double lFilm[3] = {1.0, 0.75, 1.0};
    lAttribute->FilmWidth.Set(&lFilm[0], ePqxDouble);
    lAttribute->FilmHeight.Set(&lFilm[1], ePqxDouble);
    lAttribute->FilmSqueezeRatio.Set(&lFilm[2], ePqxDouble);
    KeyChannel(lAttribute->FieldOfView, nullptr, {{0, 40.0f}, {10, 40.0f}});
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lFile;
    Load(lFile);

    ASSERT_EQ(lFile.mOmniLightRecords.size(), 1u);
    const Tk3dsLight &lOmniRecord = *lFile.mOmniLightRecords[0];
    EXPECT_STREQ(lOmniRecord.mName, "omni");
    EXPECT_NEAR(lOmniRecord.mPosition.mY, -3.0, 1e-6);
    EXPECT_NEAR(lOmniRecord.mPosition.mZ, 2.0, 1e-6);
    EXPECT_NEAR(lOmniRecord.mColor.mBlue, 0.75, 1e-6);
    EXPECT_NEAR(lOmniRecord.mMultiplier, 0.5, 1e-6);
    ASSERT_EQ(lFile.mOmniNodes.size(), 1u);
    EXPECT_NEAR(static_cast<const Tk3dsColorF *>(lFile.mOmniNodes[0]->mColor.mValues)[0].mGreen, 0.5, 1e-6);

    ASSERT_EQ(lFile.mSpotlightRecords.size(), 1u);
    ASSERT_TRUE(lFile.mSpotlightRecords[0]->mSpot);
    EXPECT_NEAR(lFile.mSpotlightRecords[0]->mSpot->mHotspot, 30.0, 1e-6);
    // The falloff differs between the two places: 45 in the light's record, but 30, equal to the
    // cone angle, in the track of its node.
    EXPECT_NEAR(lFile.mSpotlightRecords[0]->mSpot->mFalloff, 45.0, 1e-6);
    ASSERT_EQ(lFile.mSpotNodes.size(), 1u);
    const Tk3dsSpotlightMotion &lSpotNode = *lFile.mSpotNodes[0];
    EXPECT_NEAR(static_cast<const float *>(lSpotNode.mHotspot.mValues)[0], 30.0, 1e-6);
    EXPECT_NEAR(static_cast<const float *>(lSpotNode.mFalloff.mValues)[0], 30.0, 1e-6);
    ASSERT_EQ(lSpotNode.mRoll.mHeader.mKeyCount, 1u);
    EXPECT_EQ(static_cast<const float *>(lSpotNode.mRoll.mValues)[0], 0.0f);
    // No target node: ten units ahead along −Y, (0, −10, 0) in the SDK's axes.
    ExpectPoint3ds(lSpotNode.mTargetPosition, 0, 0.0f, 0.0f, -10.0f);

    ASSERT_EQ(lFile.mCameraRecords.size(), 1u);
    const Tk3dsCamera &lCameraRecord = *lFile.mCameraRecords[0];
    // The camera at (0, 1, 5) becomes (0, −5, 1), and its target at (0, 0, −2) becomes (0, 2, 0).
    EXPECT_NEAR(lCameraRecord.mPosition.mY, -5.0, 1e-6);
    EXPECT_NEAR(lCameraRecord.mPosition.mZ, 1.0, 1e-6);
    EXPECT_NEAR(lCameraRecord.mTarget.mY, 2.0, 1e-6);
    ASSERT_TRUE(lFile.mBackground);
    EXPECT_NEAR(lFile.mBackground->mSolidColor.mGreen, 0.2, 1e-6);
    ASSERT_EQ(lFile.mCameraNodes.size(), 1u);
    const Tk3dsCameraMotion &lCameraNode = *lFile.mCameraNodes[0];
    ASSERT_EQ(lCameraNode.mFov.mHeader.mKeyCount, 11u);
    // The film is 1.0 wide and 0.75 high, so the horizontal angle is 2 · atan(tan(20°) · 1.0 /
    // 0.75), about 51.8°. The angle is constant, so key 5 stands for the others.
    EXPECT_NEAR(static_cast<const float *>(lCameraNode.mFov.mValues)[5], 51.8, 0.05);
    ExpectPoint3ds(lCameraNode.mTargetPosition, 0, 0.0f, 2.0f, 0.0f);
    // The scene's curve keeps its values.
    KPqxAnimCurve *lCurve = lAttribute->FieldOfView.GetCurve<KPqxAnimCurve>(KeyframerLayer());
    ASSERT_TRUE(lCurve);
    EXPECT_FLOAT_EQ(lCurve->GetKeyValue(0), 40.0f);
    // The target serves the camera only: no dummy of its own.
    for (const Tk3dsObjectMotion *lNode : lFile.mObjectNodes)
        EXPECT_STRNE(lNode->mInstanceName, "camtarget");
}

TEST_F(Pqx3dsWriterKeyframer, ParentReferencesAndDummies)
{
    // A child quad below a given parent, and the parent name its keyframer node should carry.
    struct ParentRow
    {
        const char *mCase;
        bool mReferenceNode;
        const char *mParent; // null: below the root
        bool mMeshParent;
        const char *mReference;
    };
    // A mesh parent is referred to by its plain name, a parent without a mesh by the dummy name, a
    // dot and its instance name. An empty reference means that the node hangs from nothing in the
    // file.
    const ParentRow cRows[] = {
        {"root level", false, nullptr, false, ""},
        {"root level, reference node", true, nullptr, false, "$$$DUMMY.RootNode"},
        {"mesh parent", false, "meshparent", true, "meshparent"},
        {"empty parent", false, "group", false, "$$$DUMMY.group"},
        // Below the scale root, which is not written: the root's dummy.
        {"scale root, reference node", true, "Pqx_Root", false, "$$$DUMMY.RootNode"},
        {"scale root", false, "Pqx_Root", false, ""},
    };
    for (const ParentRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // mLayer needs no reset here, as this test keys nothing.
        mScene->Clear();
        SetOption("ReferenceNode", lRow.mReferenceNode);
        KPqxNode *lParent = nullptr;
        if (lRow.mParent)
            lParent = lRow.mMeshParent ? AddQuad(lRow.mParent) : AddEmptyNode(lRow.mParent);
        AddQuad("child", lParent);
        ASSERT_TRUE(WriteScene()) << mErrorText;
        Loaded3dsFile lFile;
        Load(lFile);
        const Tk3dsObjectMotion *lChild = ObjectNode(lFile, "child");
        ASSERT_TRUE(lChild);
        EXPECT_STREQ(lChild->mParentName, lRow.mReference);
        if (lRow.mParent && !lRow.mMeshParent && std::string(lRow.mParent) == "group") {
            const Tk3dsObjectMotion *lDummy = ObjectNode(lFile, "$$$DUMMY", "group");
            ASSERT_TRUE(lDummy);
            // A dummy has no mesh to take its bounds from and gets a unit box around the origin,
            // from −0.5 to 0.5.
            EXPECT_EQ(lDummy->mBoundMin.mX, -0.5f);
            EXPECT_EQ(lDummy->mBoundMax.mZ, 0.5f);
        }
    }
    // An empty scene with the reference node: one dummy, for the root.
    mScene->Clear();
    // Set again because the option keeps the value of the last row, which had it off.
    SetOption("ReferenceNode", true);
    ASSERT_TRUE(WriteScene()) << mErrorText;
    Loaded3dsFile lFile;
    Load(lFile);
    ASSERT_EQ(lFile.mObjectNodes.size(), 1u);
    EXPECT_STREQ(lFile.mObjectNodes[0]->mName, "$$$DUMMY");
}

// Adds the way back to the keyframer helpers: the written file goes through KPqxReader3ds into a
// second scene, so transforms can be compared in the scene's own axes. The scene read is handed to
// the test, which has to destroy it.
class Pqx3dsRoundTrip : public Pqx3dsWriterKeyframer
{
protected:
    /// Reads the written file into a new scene of the manager, at the file's own scale.
    KPqxScene *ReadBackKeyframes()
    {
        // These are import options, apart from the writer's own. With them off the reader should
        // neither rescale nor add a reference node, either of which would upset the comparison
        // with the source scene.
        for (const char *lOption : {"Rescaling", "ReferenceNode", "Filter"})
            mSettings->SetBoolProp((std::string("Import|AdvOptGrp|FileFormat|Quadrel_3ds|") + lOption).c_str(), false);
        KPqxScene *lScene = KPqxScene::Create(mManager, "back");
        KPqxReader3ds lReader(*mManager, 3);
        lReader.SetIOSettings(mSettings);
        // EXPECT is used because this function returns a value; after a failed open or read the
        // caller still gets a scene, perhaps an empty one.
        EXPECT_TRUE(lReader.FileOpen(mPath.c_str()));
        EXPECT_TRUE(lReader.Read(lScene));
        lReader.FileClose();
        return lScene;
    }
    static void ExpectSameMatrix3ds(const KPqxAffineMatrix &pRead, const KPqxAffineMatrix &pWritten)
    {
        // Compares the whole 4 by 4 matrix, so rotation, scale and translation are checked
        // together without splitting them into angles.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(pRead.Get(r, c), pWritten.Get(r, c), 1e-4) << "row " << r << " column " << c;
    }
};

TEST_F(Pqx3dsRoundTrip, HierarchyTransformsLightsAndCamerasComeBack)
{
    SetOption("ReferenceNode", false);
    // Rescaling on the writing side would change the translations, which are compared as absolute
    // numbers below.
    SetOption("Rescaling", false);
    KPqxNode *lGroup = AddEmptyNode("group");
    lGroup->LclTranslation.Set(pqxDouble3{{1.0, 0.0, 0.0}});
    lGroup->LclRotation.Set(pqxDouble3{{0.0, 90.0, 0.0}});
    KPqxNode *lBox = AddQuad("box", lGroup);
    // Just X is keyed afterwards; the static Z of 2 must still reach the sampled position keys.
    lBox->LclTranslation.Set(pqxDouble3{{0.0, 0.0, 2.0}});
    KeyChannel(lBox->LclTranslation, "X", {{0, 0.0f}, {10, 5.0f}});
    KeyChannel(lBox->LclRotation, "Z", {{0, 0.0f}, {10, 60.0f}});
    KeyChannel(lBox->LclScaling, "Y", {{0, 1.0f}, {10, 2.0f}});
    KPqxNode *lLamp = AddLightNode("lamp", 0);
    lLamp->LclTranslation.Set(pqxDouble3{{0.0, 3.0, 0.0}});
    lLamp->GetLight()->Color.Set(pqxDouble3{{1.0, 0.5, 0.25}});
    lLamp->GetLight()->Intensity.Set(80.0);
    KPqxNode *lSpot = AddLightNode("spot", 2);
    lSpot->GetLight()->ConeAngle.Set(35.0);
    KPqxNode *lCamera = AddCameraNode("cam");
    lCamera->LclTranslation.Set(pqxDouble3{{0.0, 1.0, 8.0}});
    KPqxNode *lTarget = AddEmptyNode("camtarget");
    lTarget->LclTranslation.Set(pqxDouble3{{0.0, 1.0, -1.0}});
    lCamera->SetTarget(lTarget);
    // Here the mode is already horizontal, so 50° should come back as 50° whatever the film size.
    lCamera->GetCamera()->SetApertureMode(KPqxCamera::eHorizontal);
    const double lFieldOfView = 50.0;
    lCamera->GetCamera()->FieldOfView.Set(&lFieldOfView, ePqxDouble);
    ASSERT_TRUE(WriteScene()) << mErrorText;

    KPqxScene *lBack = ReadBackKeyframes();
    // The group has no mesh and is written as a dummy, so it comes back under the dummy name
    // joined with its instance name.
    KPqxNode *lReadGroup = lBack->GetRootNode()->FindChild("$$$DUMMY.group");
    KPqxNode *lReadBox = lBack->GetRootNode()->FindChild("box");
    ASSERT_TRUE(lReadGroup && lReadBox);
    EXPECT_EQ(lReadBox->GetParent(), lReadGroup);
    // Frame 5 has no key in the scene's curves, so it also tests the sampled values between the
    // keys. Global transforms bring in the group's rotation as well.
    for (int lFrame : {0, 5, 10}) {
        SCOPED_TRACE("frame " + std::to_string(lFrame));
        KTime lTime;
        lTime.SetTime(0, 0, 0, lFrame, 0, 6);
        ExpectSameMatrix3ds(lReadGroup->EvaluateGlobalTransform(lTime), lGroup->EvaluateGlobalTransform(lTime));
        ExpectSameMatrix3ds(lReadBox->EvaluateGlobalTransform(lTime), lBox->EvaluateGlobalTransform(lTime));
    }
    // The keys of every frame come back.
    KPqxAnimCurve *lX = lReadBox->LclTranslation.GetCurve(lBack->RootProperty.FindSrcObject<KPqxAnimStack>("Take 001")
                                                              ->RootProperty.GetSrcObject<KPqxAnimLayer>(0),
                                                          "Lcl Translation", "X");
    ASSERT_TRUE(lX);
    // The scene's curve had two keys, at frames 0 and 10; the file holds one for each frame from 0
    // to 10.
    EXPECT_EQ(lX->GetKeyCount(), 11);

    KPqxNode *lReadLamp = lBack->GetRootNode()->FindChild("lamp");
    ASSERT_TRUE(lReadLamp && lReadLamp->GetLight());
    EXPECT_NEAR(lReadLamp->GetLight()->Color.Get()[1], 0.5, 1e-6);
    // The intensity passes through the file as a multiplier of 0.8 and must be turned back into
    // 80.
    EXPECT_NEAR(lReadLamp->GetLight()->Intensity.Get(), 80.0, 1e-4);
    EXPECT_NEAR(lReadLamp->LclTranslation.Get()[1], 3.0, 1e-6);
    KPqxNode *lReadSpot = lBack->GetRootNode()->FindChild("spot");
    ASSERT_TRUE(lReadSpot && lReadSpot->GetLight());
    EXPECT_NEAR(lReadSpot->GetLight()->ConeAngle.Get(), 35.0, 1e-5);
    KPqxNode *lReadCamera = lBack->GetRootNode()->FindChild("cam");
    ASSERT_TRUE(lReadCamera && lReadCamera->GetCamera());
    EXPECT_NEAR(lReadCamera->LclTranslation.Get()[2], 8.0, 1e-5);
    double lReadFieldOfView = 0.0;
    lReadCamera->GetCamera()->FieldOfView.Get(&lReadFieldOfView, ePqxDouble);
    EXPECT_NEAR(lReadFieldOfView, 50.0, 1e-4);
    // The file keeps the target as part of the camera, not as a node of its own, so the name
    // "camtarget" is lost and the reader derives one from the camera.
    KPqxNode *lReadTarget = lBack->GetRootNode()->FindChild("cam.Target");
    ASSERT_TRUE(lReadTarget);
    EXPECT_EQ(lReadCamera->GetTarget(), lReadTarget);
    EXPECT_NEAR(lReadTarget->LclTranslation.Get()[2], -1.0, 1e-5);
    // This scene is separate from the fixture's mScene and was created for this test, so it is
    // released here.
    lBack->Destroy();
}

} // namespace pqx_3ds_writer_keyframer_test
