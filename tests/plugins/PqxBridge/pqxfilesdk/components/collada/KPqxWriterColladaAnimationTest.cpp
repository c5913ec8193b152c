// The COLLADA writer's animations: transform curves channel by channel or as sampled
// matrices, the curves of visibility, lights, cameras and blend shape weights with the ids
// their elements were written with, the turn of lights and cameras taken back after the
// write, and the documents read back.
#include "ColladaWrittenTreeFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "collada/DaeNavigation.h"
#include "core/documents/KPqxAnimStack.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "system/KPqxIsAnimated.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace pqx_collada_writer_animation_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Interpolation values handed to SetKeyFull. In the written document they come back as LINEAR,
// BEZIER and STEP.
constexpr uint32_t cAnimTestLinear = 4;
constexpr uint32_t cAnimTestCubic = 8;
constexpr uint32_t cAnimTestStep = 2;

// One key in the short form {seconds, value}; the remaining members default to a linear key with
// flat slopes. Both slopes belong to the segment after the key: mRight leaves this key and
// mNextLeft arrives at the following one.
struct AnimTestKey
{
    double mSeconds;
    float mValue;
    uint32_t mInterpolation = cAnimTestLinear;
    float mRight = 0.0f;
    float mNextLeft = 0.0f;
};

KTime AnimTestTime(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

// AddKeyAtTime gives the index that SetKeyFull then fills. Both tangent weights are one third, so
// the control points of a cubic segment lie a third of its duration away from its keys. The cubic
// test's expected numbers depend on that.
void AnimTestFill(KPqxAnimCurve *pCurve, std::initializer_list<AnimTestKey> pKeys)
{
    for (const AnimTestKey &lKey : pKeys) {
        const KTime lTime = AnimTestTime(lKey.mSeconds);
        pCurve->SetKeyFull(pCurve->AddKeyAtTime(lTime), lTime, lKey.mValue, lKey.mInterpolation,
                           lKey.mInterpolation == cAnimTestCubic ? 0x400u : 0x100u, lKey.mRight, lKey.mNextLeft, 0u,
                           float(1.0 / 3.0), float(1.0 / 3.0), 0.0f, 0.0f);
    }
}

void AnimTestSetEnum(KPqxProperty &pProperty, int pValue)
{
    pProperty.Set(&pValue, ePqxEnum);
}

/// The numbers of a text, -0 read as 0.
std::vector<double> AnimTestNumbers(const std::string &pText)
{
    std::vector<double> lNumbers;
    std::istringstream lIn(pText);
    // Reading stops at the first token that is no number. The "<no source ...>" text from Values
    // therefore gives an empty vector, and the size assertions fail instead of comparing rubbish.
    for (double d; lIn >> d;)
        lNumbers.push_back(d == 0.0 ? 0.0 : d);
    return lNumbers;
}

class PqxColladaWriterAnimation : public ColladaWrittenTreeFixture
{
protected:
    // The stack and its layer are made before any curve, because Curve and ValueCurve attach their
    // curves to mLayer. Single matrix output is switched off here, so a test that wants sampled
    // matrices has to switch it on itself.
    PqxColladaWriterAnimation()
    {
        mStack = KPqxAnimStack::Create(mScene, "take");
        mLayer = KPqxAnimLayer::Create(mScene, "base");
        mStack->AddMember(mLayer);
        SetSingleMatrix(false);
    }
    // The result is checked so that a refused option fails the test instead of leaving it to run
    // in the wrong mode.
    void SetSingleMatrix(bool pOn) { EXPECT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cSingleMatrixOption, pOn)); }
    KPqxNode *AnimTestNode(const char *pName, KPqxNodeAttribute *pAttribute = nullptr, KPqxNode *pParent = nullptr)
    {
        KPqxNode *lNode = PqxSceneAddNode(*mScene, pParent, pName);
        if (pAttribute)
            lNode->SetNodeAttribute(pAttribute);
        return lNode;
    }
    // Finds the curve of one component of a vector property on mLayer, creating it if needed.
    // Channels are named X, Y and Z even for colours, so "Y" of a light's colour is its green
    // part.
    KPqxAnimCurve *Curve(KPqxProperty &pProperty, const char *pChannel)
    {
        return pProperty.GetCurve(mLayer, pProperty.GetName().BufferConst(), pChannel, true);
    }
    // For properties with a single value, such as intensity or visibility, which need no channel
    // name.
    KPqxAnimCurve *ValueCurve(KPqxProperty &pProperty) { return pProperty.GetCurve<KPqxAnimCurve>(mLayer, true); }

    /// Every "animation" element of the document with its id or the id of its sampler.
    std::vector<xmlNode *> Animations() const
    {
        // Walks the tree with a stack, since animations can be nested. All children of an element
        // are recorded before any of them is opened: a library holding A with a nested A1,
        // followed by B, gives A, B, A1. A document without the library gives an empty list,
        // because the null element has no children to visit.
        std::vector<xmlNode *> lFound;
        std::vector<xmlNode *> lPending{Library("library_animations")};
        while (!lPending.empty()) {
            xmlNode *lElement = lPending.back();
            lPending.pop_back();
            for (xmlNode *lChild = lElement ? lElement->children : nullptr; lChild; lChild = lChild->next)
                if (lChild->type == XML_ELEMENT_NODE && xmlStrEqual(lChild->name, BAD_CAST "animation")) {
                    lFound.push_back(lChild);
                    lPending.push_back(lChild);
                }
        }
        return lFound;
    }
    /// The animation whose channel has the target, or null.
    xmlNode *AnimationOf(const std::string &pTarget) const
    {
        // Elements that only group other animations have no channel of their own, so they do not
        // match a target. The nested animation itself is found, since Animations lists it too.
        for (xmlNode *lAnimation : Animations())
            if (DaeWrittenAttribute(DaeFindChild(lAnimation, "channel"), "target") == pTarget)
                return lAnimation;
        return nullptr;
    }
    // Lists the targets in the order of Animations and leaves out grouping elements without a
    // channel. Comparing the whole list therefore also shows curves that should not have been
    // written.
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> lTargets;
        for (xmlNode *lAnimation : Animations())
            if (const xmlNode *lChannel = DaeFindChild(lAnimation, "channel"))
                lTargets.push_back(DaeWrittenAttribute(lChannel, "target"));
        return lTargets;
    }
    /// The value text of the source of the id in the animation.
    static std::string Values(const xmlNode *pAnimation, const std::string &pId)
    {
        // The source is looked up first, then the array inside it, whose id is the source's id
        // with "-array" added. A miss returns a text naming the id rather than an empty string,
        // because an empty array is a valid result for a curve that spans no time.
        const xmlNode *lSource = DaeFindChildByAttribute(pAnimation, "id", pId.c_str());
        for (const xmlNode *lChild = lSource ? lSource->children : nullptr; lChild; lChild = lChild->next)
            if (lChild->type == XML_ELEMENT_NODE && DaeWrittenAttribute(lChild, "id") == pId + "-array")
                return DaeWrittenText(lChild);
        return "<no source " + pId + ">";
    }
    // Gives each input as "SEMANTIC #source" in document order, so one comparison covers the
    // semantics, the links and their order. Without a sampler the list is empty.
    static std::vector<std::string> SamplerInputs(const xmlNode *pAnimation)
    {
        std::vector<std::string> lInputs;
        const xmlNode *lSampler = DaeFindChild(pAnimation, "sampler");
        for (const xmlNode *lChild = lSampler ? lSampler->children : nullptr; lChild; lChild = lChild->next)
            if (lChild->type == XML_ELEMENT_NODE)
                lInputs.push_back(DaeWrittenAttribute(lChild, "semantic") + " " + DaeWrittenAttribute(lChild, "source"));
        return lInputs;
    }

    KPqxAnimStack *mStack;
    KPqxAnimLayer *mLayer;
};

TEST_F(PqxColladaWriterAnimation, TransformCurvesGoChannelByChannelToTheNodeId)
{
    KPqxNode *lNode = AnimTestNode("N");
    const KString lId("nid");
    // The COLLADA_ID property replaces the node's name in the channel targets, "nid/translate.X".
    // The ids of sources and samplers are still built from the name, "N-translate.X", so the two
    // must not be mixed up in the table below.
    KPqxProperty::CreateOnObject(lNode, DTKString, "COLLADA_ID").Set(&lId, ePqxString);
    AnimTestFill(Curve(lNode->LclTranslation, "X"), {{0.0, 1.0f}, {0.5, 2.0f}, {1.0, 4.0f}});
    AnimTestFill(Curve(lNode->LclRotation, "Y"), {{0.0, 10.0f, cAnimTestStep}, {1.0, 20.0f, cAnimTestStep}});
    AnimTestFill(Curve(lNode->LclScaling, "Z"), {{0.0, 1.0f}, {2.0, 3.0f}});
    // A curve with a single key: rotateX is missing from the expected targets, so in channel mode
    // such a curve writes no animation.
    AnimTestFill(Curve(lNode->LclRotation, "X"), {{0.0, 5.0f}});
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());

    // The order is translation, rotation, scaling, and a vector comparison fails on an extra
    // target as well as on a missing one.
    EXPECT_EQ(Targets(), (std::vector<std::string>{"nid/translate.X", "nid/rotateY.ANGLE", "nid/scale.Z"}));
    struct TransformCase
    {
        const char *mTarget;
        const char *mBase;
        const char *mTimes;
        const char *mValues;
        const char *mNames;
    };
    // The times are those of the keys themselves, 0, 0.5 and 1 for the translation. Curves written
    // by channel are copied key by key and not resampled.
    const TransformCase lCases[] = {
        {"nid/translate.X", "N-translate.X", "0.000000 0.500000 1.000000", "1.000000 2.000000 4.000000",
         "LINEAR LINEAR LINEAR"},
        {"nid/rotateY.ANGLE", "N-rotateY.ANGLE", "0.000000 1.000000", "10.000000 20.000000", "STEP STEP"},
        {"nid/scale.Z", "N-scale.Z", "0.000000 2.000000", "1.000000 3.000000", "LINEAR LINEAR"},
    };
    const xmlNode *lLibrary = Library("library_animations");
    for (const TransformCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mTarget);
        const xmlNode *lAnimation = AnimationOf(lCase.mTarget);
        ASSERT_NE(lAnimation, nullptr) << mText;
        EXPECT_EQ(lAnimation->parent, lLibrary) << "directly in the library";
        const std::string lBase = lCase.mBase;
        EXPECT_EQ(Values(lAnimation, lBase + "-input"), lCase.mTimes);
        EXPECT_EQ(Values(lAnimation, lBase + "-output"), lCase.mValues);
        EXPECT_EQ(Values(lAnimation, lBase + "-interpolation"), lCase.mNames);
        EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lAnimation, "sampler"), "id"), lBase);
        EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lAnimation, "channel"), "source"), "#" + lBase);
        // Keys without a cubic one carry no tangents.
        EXPECT_EQ(SamplerInputs(lAnimation),
                  (std::vector<std::string>{"INPUT #" + lBase + "-input", "OUTPUT #" + lBase + "-output",
                                            "INTERPOLATION #" + lBase + "-interpolation"}));
    }
    // The node's own element had nothing left to hold.
    EXPECT_EQ(DaeFindChildByAttribute(lLibrary, "id", "N-anim"), nullptr);
    ExpectValidColladaSchema(mText);
}

TEST_F(PqxColladaWriterAnimation, CubicKeysWriteTheirControlPoints)
{
    KPqxNode *lNode = AnimTestNode("N");
    // The segment lasts 3 seconds, so a third is 1 second. Leaving key 0 at (0, 0) with slope 2
    // gives the control point (1, 2). Arriving at key 1 at (3, 3) with slope -1 gives (3 - 1, 3 +
    // 1) = (2, 4). The outer sides, before key 0 and after key 1, have no segment and are written
    // as 0 0.
    AnimTestFill(Curve(lNode->LclTranslation, "Y"),
                 {{0.0, 0.0f, cAnimTestCubic, 2.0f, -1.0f}, {3.0, 3.0f, cAnimTestCubic, 0.0f, 0.0f}});
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    const xmlNode *lAnimation = AnimationOf("N/translate.Y");
    ASSERT_NE(lAnimation, nullptr) << mText;
    // Thirds of the three seconds along the slopes 2 (out of key 0) and -1 (into key 1).
    EXPECT_EQ(AnimTestNumbers(Values(lAnimation, "N-translate.Y-intan")), (std::vector<double>{0, 0, 2, 4}));
    EXPECT_EQ(AnimTestNumbers(Values(lAnimation, "N-translate.Y-outtan")), (std::vector<double>{1, 2, 0, 0}));
    EXPECT_EQ(Values(lAnimation, "N-translate.Y-interpolation"), "BEZIER BEZIER");
    // The three inputs of a plain curve plus the in and out tangents.
    EXPECT_EQ(SamplerInputs(lAnimation).size(), 5u);
    ExpectValidColladaSchema(mText);
}

TEST_F(PqxColladaWriterAnimation, AttributeCurvesTargetTheElementsWritten)
{
    KPqxLight *lLight = KPqxLight::Create(mScene, "lamp");
    // Type 2 is the spot light, the type that writes a cone and so gives the "lamp/angle" channel
    // an element to point at.
    AnimTestSetEnum(lLight->LightType, 2);
    KPqxNode *lLit = AnimTestNode("L", lLight);
    // Intensity is kept in percent and written as a factor: 100 and 50 become 1 and 0.5.
    AnimTestFill(ValueCurve(lLight->Intensity), {{0.0, 100.0f}, {1.0, 50.0f}});
    KPqxProperty lColor = lLight->FindProperty("Color");
    AnimTestFill(Curve(lColor, "Y"), {{0.0, 0.25f}, {1.0, 0.75f}});
    AnimTestFill(ValueCurve(lLight->ConeAngle), {{0.0, 30.0f}, {1.0, 60.0f}});
    // Visibility belongs to the node, so its target starts with the node's name "L", while the
    // light's own curves start with the light's name "lamp".
    AnimTestFill(ValueCurve(lLit->Visibility), {{0.0, 1.0f, cAnimTestStep}, {1.0, 0.0f, cAnimTestStep}});

    KPqxCamera *lFocal = KPqxCamera::Create(mScene, "focalcam");
    // In aperture mode 3 the camera is described by its focal length, so this curve has to be
    // converted into angles before it can drive xfov.
    AnimTestSetEnum(lFocal->ApertureMode, 3);
    AnimTestNode("C", lFocal);
    AnimTestFill(ValueCurve(lFocal->FocalLength), {{0.0, 35.0f}, {1.0, 50.0f}});
    KPqxCamera *lFlat = KPqxCamera::Create(mScene, "flatcam");
    // An orthographic camera writes no xfov element. Its field-of-view curve has keys, yet a
    // channel for it would point at nothing, so none may appear.
    AnimTestSetEnum(lFlat->CameraProjectionType, 1);
    AnimTestSetEnum(lFlat->ApertureMode, 1);
    AnimTestNode("O", lFlat);
    AnimTestFill(ValueCurve(lFlat->FieldOfView), {{0.0, 40.0f}, {1.0, 50.0f}});

    KPqxMesh *lMesh = PqxCubeMesh(mScene, "MShape");
    AnimTestNode("M", lMesh);
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "blend");
    lMesh->AddDeformer(lBlendShape);
    // Two channels are added but only the second gets keys. Its target is Weight_0_1, channel 1 of
    // blend shape 0, and the unkeyed channel has to keep its place in that count.
    for (const char *lShapeName : {"open", "shut"}) {
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, "");
        lBlendShape->AddBlendShapeChannel(lChannel);
        KPqxShape *lShape = KPqxShape::Create(mScene, lShapeName);
        lShape->InitControlPoints(8);
        lChannel->AddTargetShape(lShape);
    }
    // The percentage is written as a weight from 0 to 1, so 50 becomes 0.5.
    AnimTestFill(ValueCurve(lBlendShape->GetBlendShapeChannel(1)->DeformPercent), {{0.0, 0.0f}, {1.0, 50.0f}});
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());

    struct TargetCase
    {
        const char *mTarget;
        const char *mOutputId;
        const char *mValues;
    };
    const TargetCase lCases[] = {
        {"lamp/intensity", "L-lib-intensity-animation-output", "1.000000 0.500000"},
        {"lamp/color.G", "L-lib-color-animation-outputG", "0.250000 0.750000"},
        {"lamp/angle", "L-lib-angle-animation-output", "30.000000 60.000000"},
        {"L/visibility", "L-visibility-animation-output", "1.000000 0.000000"},
        {"M-lib-morph-weights(Weight_0_1)", "M-lib-morph-weights-animation-outputWeight_0_1", "0.000000 0.500000"},
    };
    for (const TargetCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mTarget);
        const xmlNode *lAnimation = AnimationOf(lCase.mTarget);
        ASSERT_NE(lAnimation, nullptr) << mText;
        EXPECT_EQ(Values(lAnimation, lCase.mOutputId), lCase.mValues);
        // Unlike the transform curves, these write both tangent inputs even when their keys are
        // linear or stepped.
        EXPECT_EQ(SamplerInputs(lAnimation).size(), 5u);
    }
    // Checked apart from the table because the expected angles come from the camera itself. The
    // target uses the camera's name, but the output id starts with the node's, "C-lib". The
    // tolerance covers the rounding to six decimals.
    const xmlNode *lFieldOfView = AnimationOf("focalcam/xfov");
    ASSERT_NE(lFieldOfView, nullptr) << mText;
    const std::vector<double> lFov = AnimTestNumbers(Values(lFieldOfView, "C-lib-xfov-animation-output"));
    ASSERT_EQ(lFov.size(), 2u);
    EXPECT_NEAR(lFov[0], lFocal->ComputeFieldOfView(35.0), 1e-4);
    EXPECT_NEAR(lFov[1], lFocal->ComputeFieldOfView(50.0), 1e-4);
    EXPECT_EQ(AnimationOf("flatcam/xfov"), nullptr) << "no field of view for an orthographic camera";
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"Warning: Camera Focal Length converted to Field Of View"});
    // The converted angles must not leave a helper curve behind: after the write, no object named
    // tmpFOV may remain in the manager.
    int lTemporaryCurves = 0;
    for (int i = 0; i < mManager->GetObjectCount(); ++i)
        lTemporaryCurves += std::string(mManager->GetObject(i)->GetName()) == "tmpFOV";
    EXPECT_EQ(lTemporaryCurves, 0);
    ExpectValidColladaSchema(mText);
}

TEST_F(PqxColladaWriterAnimation, ASingleMatrixIsSampledAtTheFrameRate)
{
    SetSingleMatrix(true);
    KPqxNode *lParent = AnimTestNode("P");
    // The lift of 10 along Y is there to be absent: if global matrices were sampled, it would turn
    // up at index 7 of each matrix.
    lParent->LclTranslation.Set(pqxDouble3{{0, 10, 0}});
    KPqxNode *lNode = AnimTestNode("N", nullptr, lParent);
    AnimTestFill(Curve(lNode->LclTranslation, "X"), {{0.0, 0.0f}, {1.0, 3.0f}});
    // A single key spans no interval: the samples are empty.
    AnimTestFill(Curve(AnimTestNode("E")->LclTranslation, "Y"), {{0.5, 1.0f}});
    ASSERT_NO_FATAL_FAILURE(WriteAndParse());
    // The animation and its sources are still written, with empty arrays, so a missing source and
    // an empty one have to be told apart.
    const xmlNode *lEmpty = AnimationOf("E/matrix");
    ASSERT_NE(lEmpty, nullptr) << mText;
    EXPECT_EQ(Values(lEmpty, "E-Matrix-animation-input"), "");
    EXPECT_EQ(Values(lEmpty, "E-Matrix-animation-output-transform"), "");
    const xmlNode *lAnimation = AnimationOf("N/matrix");
    ASSERT_NE(lAnimation, nullptr) << mText;
    // Sampled matrices are nested in the node's own animation element, whereas channel curves go
    // directly into the library.
    EXPECT_EQ(DaeWrittenAttribute(lAnimation->parent, "id"), "N-anim");
    const std::vector<double> lTimes = AnimTestNumbers(Values(lAnimation, "N-Matrix-animation-input"));
    // One second at 30 frames per second, counting both ends: 0/30 up to 30/30 makes 31 samples.
    ASSERT_EQ(lTimes.size(), 31u);
    EXPECT_EQ(lTimes.front(), 0.0);
    EXPECT_EQ(lTimes.back(), 1.0);
    EXPECT_NEAR(lTimes[1], 1.0 / 30.0, 1e-6);
    std::istringstream lNames(Values(lAnimation, "N-Interpolations"));
    std::vector<std::string> lNameList;
    for (std::string lName; lNames >> lName;)
        lNameList.push_back(lName);
    EXPECT_EQ(lNameList, std::vector<std::string>(31, "LINEAR"));
    const std::vector<double> lMatrices = AnimTestNumbers(Values(lAnimation, "N-Matrix-animation-output-transform"));
    // Each sample is 16 numbers, row by row, so X, Y and Z of the translation sit at indices 3, 7
    // and 11. The last sample starts at 30 * 16 = 480.
    ASSERT_EQ(lMatrices.size(), 31u * 16u);
    // The local matrix: the parent's lift is not in it; the translation runs 0 to 3 along X.
    EXPECT_NEAR(lMatrices[3], 0.0, 1e-6);
    EXPECT_NEAR(lMatrices[30 * 16 + 3], 3.0, 1e-5);
    EXPECT_NEAR(lMatrices[30 * 16 + 7], 0.0, 1e-5);
    EXPECT_EQ(SamplerInputs(lAnimation),
              (std::vector<std::string>{"INPUT #N-Matrix-animation-input",
                                        "OUTPUT #N-Matrix-animation-output-transform",
                                        "INTERPOLATION #N-Interpolations"}));
    EXPECT_EQ(DaeWrittenAttribute(DaeFindChild(lAnimation, "sampler"), "id"), "N-Matrix-animation-transform");
    ExpectValidColladaSchema(mText);
}

TEST_F(PqxColladaWriterAnimation, LightsAndCamerasAreTurnedForTheWriteOnly)
{
    KPqxLight *lLight = KPqxLight::Create(mScene, "spot");
    AnimTestSetEnum(lLight->LightType, 2);
    KPqxNode *lLit = AnimTestNode("S", lLight);
    KPqxNode *lViewer = AnimTestNode("V", KPqxCamera::Create(mScene, "cam"));
    // The camera starts with a rotation of its own. The write has to add its turn to this and
    // later bring back exactly this value, not zero.
    lViewer->SetPostRotation(ePqxSourcePivot, KPqxVector4(5, 0, 0));
    AnimTestFill(Curve(lViewer->LclTranslation, "Z"), {{0.0, 0.0f}, {1.0, 2.0f}});
    std::vector<std::pair<KPqxVector4, KPqxVector4>> lDuring;
    // The hook runs inside each write, after the preprocessing, and records the rotations while
    // the turn is in place. It captures local variables by reference, so writes that trigger it
    // must stay within this test body.
    mWriter->mAfterPreprocess = [&](KPqxScene &) {
        lDuring.emplace_back(lLit->GetPostRotation(ePqxSourcePivot), lViewer->GetPostRotation(ePqxSourcePivot));
    };
    const std::string lFirst = WriteScene();
    // A second write shows whether the first one left anything behind: a turn that stayed would be
    // added to again and change both the recorded rotations and the text.
    const std::string lSecond = WriteScene();
    ASSERT_FALSE(lFirst.empty());
    ASSERT_EQ(lDuring.size(), 2u);
    for (const auto &[lSpot, lCamera] : lDuring) {
        // The light is turned by 90 degrees about X. The camera gets 90 about Y on top of its own
        // 5 about X, giving (5, 90, 0).
        EXPECT_EQ(pqxDouble4(lSpot), pqxDouble4(KPqxVector4(90, 0, 0)));
        EXPECT_EQ(pqxDouble4(lCamera), pqxDouble4(KPqxVector4(5, 90, 0)));
    }
    EXPECT_EQ(pqxDouble4(lLit->GetPostRotation(ePqxSourcePivot)), pqxDouble4(KPqxVector4(0, 0, 0)));
    EXPECT_EQ(pqxDouble4(lViewer->GetPostRotation(ePqxSourcePivot)), pqxDouble4(KPqxVector4(5, 0, 0)));
    EXPECT_EQ(lFirst, lSecond);
    // The same comparison in matrix mode, where the curves are written as sampled matrices. The
    // hook still adds to lDuring, but its size was checked before these writes.
    SetSingleMatrix(true);
    const std::string lThird = WriteScene();
    const std::string lFourth = WriteScene();
    EXPECT_EQ(lThird, lFourth) << "single matrix";
}

TEST_F(PqxColladaWriterAnimation, AnObjectIsAnimatedWhenSomeCurveOfItHasKeys)
{
    KPqxNode *lKeyed = AnimTestNode("keyed");
    // One key is enough to count as animated, even though a single key may write no channel.
    AnimTestFill(Curve(lKeyed->LclTranslation, "X"), {{0.0, 1.0f}});
    KPqxNode *lBare = AnimTestNode("bare");
    // Asking for the curve creates it without keys, and a curve without keys does not make its
    // node animated.
    Curve(lBare->LclTranslation, "Y");
    EXPECT_TRUE(KPqxIsAnimated(lKeyed));
    EXPECT_FALSE(KPqxIsAnimated(lBare));
    EXPECT_FALSE(KPqxIsAnimated(AnimTestNode("still")));
    EXPECT_FALSE(KPqxIsAnimated(nullptr));
}

} // namespace pqx_collada_writer_animation_test
