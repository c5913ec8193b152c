// The COLLADA animations: clips deciding the stack of each animation, the sampler's keys and
// interpolations on the curves (seen through the curves' own evaluation), the bindings of
// node, camera and light values, matrix animations, units and short lists.
#include "DaeNodeReadingFixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pqx_collada_reader_animation_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// One animation as a document writes it: its sources, a sampler and one channel.
struct DaeAnimationSpec
{
    // The defaults let a case stop after the arguments it cares about. Since the arguments are
    // positional, a case that needs a late one, such as pAsset, must spell out the ones before it:
    // `1, "", "", "", 1, lMetres`.
    DaeAnimationSpec(std::string pId, std::string pTarget, std::string pTimes, std::string pValues, int pStride = 1,
                     std::string pInterpolations = "", std::string pInTangents = "", std::string pOutTangents = "",
                     int pTangentStride = 1, std::string pAsset = "")
        : mId(std::move(pId))
        , mTarget(std::move(pTarget))
        , mTimes(std::move(pTimes))
        , mValues(std::move(pValues))
        , mStride(pStride)
        , mInterpolations(std::move(pInterpolations))
        , mInTangents(std::move(pInTangents))
        , mOutTangents(std::move(pOutTangents))
        , mTangentStride(pTangentStride)
        , mAsset(std::move(pAsset))
    {
    }
    std::string mId;
    // The channel's target: an id, a slash and a sid, with an optional member. "n/translate.X"
    // drives one component, while "n/translate" takes as many values per key as mStride tells.
    std::string mTarget;
    std::string mTimes;
    std::string mValues;
    // Output values per key: 1 for a single component, 3 for a whole vector, 16 for a matrix.
    int mStride = 1;
    // One name per key, separated by blanks. When empty, the sampler gets no INTERPOLATION input
    // at all, which is a different case from a list with too few names.
    std::string mInterpolations;
    std::string mInTangents;
    std::string mOutTangents;
    // Shared by the in- and out-tangents. With 1 each key has one number, with 2 it has a time and
    // a value: "0.5 1 3 4" is (0.5, 1) for key 0 and (3, 4) for key 1.
    int mTangentStride = 1;
    // A complete asset element, written as the first child of the animation so that its unit
    // applies to this animation alone.
    std::string mAsset;
};

// Counts tokens separated by whitespace, so doubled or trailing blanks add nothing and an empty
// text gives 0.
int DaeTokenCount(const std::string &pText)
{
    std::istringstream lIn(pText);
    int lCount = 0;
    for (std::string lToken; lIn >> lToken;)
        ++lCount;
    return lCount;
}

// Builds one source whose counts are derived from the text, so a case can't announce more values
// than it holds. The accessor count is a whole division: 32 values of stride 16 make 2 keys, and a
// rest that fills no key is dropped. pStride must not be 0.
std::string DaeAnimSource(const std::string &pId, const std::string &pValues, int pStride, bool pNames = false)
{
    const char *lArray = pNames ? "Name_array" : "float_array";
    const std::string lCount = std::to_string(DaeTokenCount(pValues));
    return "<source id=\"" + pId + "\"><" + lArray + " id=\"" + pId + "-a\" count=\"" + lCount + "\">" + pValues +
           "</" + lArray + "><technique_common><accessor source=\"#" + pId + "-a\" count=\"" +
           std::to_string(DaeTokenCount(pValues) / pStride) + "\" stride=\"" + std::to_string(pStride) +
           "\"/></technique_common></source>";
}

// Puts the sources, the sampler and the channel together, deriving their ids from the animation's
// id ("a" gives "a-in", "a-out", "a-sampler"). Ids must therefore differ within a document. The
// texts are pasted in unescaped and have to be valid XML content already.
std::string DaeAnimationXml(const DaeAnimationSpec &pSpec)
{
    const std::string &a = pSpec.mId;
    std::string lXml = "<animation id=\"" + a + "\">" + pSpec.mAsset + DaeAnimSource(a + "-in", pSpec.mTimes, 1) +
                       DaeAnimSource(a + "-out", pSpec.mValues, pSpec.mStride);
    std::string lInputs = "<input semantic=\"INPUT\" source=\"#" + a + "-in\"/><input semantic=\"OUTPUT\" source=\"#" +
                          a + "-out\"/>";
    // The optional sources and their inputs are added in pairs, so the sampler never refers to a
    // source that was not written.
    if (!pSpec.mInterpolations.empty()) {
        lXml += DaeAnimSource(a + "-interp", pSpec.mInterpolations, 1, true);
        lInputs += "<input semantic=\"INTERPOLATION\" source=\"#" + a + "-interp\"/>";
    }
    if (!pSpec.mInTangents.empty()) {
        lXml += DaeAnimSource(a + "-intan", pSpec.mInTangents, pSpec.mTangentStride);
        lInputs += "<input semantic=\"IN_TANGENT\" source=\"#" + a + "-intan\"/>";
    }
    if (!pSpec.mOutTangents.empty()) {
        lXml += DaeAnimSource(a + "-outtan", pSpec.mOutTangents, pSpec.mTangentStride);
        lInputs += "<input semantic=\"OUT_TANGENT\" source=\"#" + a + "-outtan\"/>";
    }
    return lXml + "<sampler id=\"" + a + "-sampler\">" + lInputs + "</sampler><channel source=\"#" + a +
           "-sampler\" target=\"" + pSpec.mTarget + "\"/></animation>";
}

KTime DaeAnimSeconds(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

class PqxColladaReaderAnimation : public DaeNodeReadingFixture
{
protected:
    // Wraps the animations in their library. pClips follows the closing tag, so it has to be a
    // complete sibling element and not bare clips.
    static std::string Library(const std::vector<DaeAnimationSpec> &pAnimations, const std::string &pClips = "")
    {
        std::string lXml = "<library_animations>";
        for (const DaeAnimationSpec &lSpec : pAnimations)
            lXml += DaeAnimationXml(lSpec);
        return lXml + "</library_animations>" + pClips;
    }
    // Looks in whatever mScene holds at the time of the call, so pointers should be fetched again
    // after each read. Gives null when the stack is missing or has no members; otherwise the
    // stack's first member is taken as its layer.
    KPqxAnimLayer *Layer(const char *pStack) const
    {
        KPqxAnimStack *lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>(pStack);
        return lStack && lStack->GetMemberCount() > 0 ? KPqxCast<KPqxAnimLayer>(lStack->GetMember(0)) : nullptr;
    }
    int StackCount() const { return mScene->RootProperty.GetSrcObjectCountOfClass(KPqxAnimStack::ClassId); }
    /// The curve of the channel of the property in the stack's layer; null when there is none.
    KPqxAnimCurve *Curve(KPqxProperty &pProperty, const char *pChannel, const char *pStack = "Take 001") const
    {
        KPqxAnimLayer *lLayer = Layer(pStack);
        if (!lLayer)
            return nullptr;
        // A null pChannel is for properties of a single value, such as Visibility or FieldOfView.
        // Otherwise the curve is looked up by the property's own name and the channel's.
        return pChannel ? pProperty.GetCurve(lLayer, pProperty.GetName().BufferConst(), pChannel)
                        : pProperty.GetCurve<KPqxAnimCurve>(lLayer);
    }
    /// The node "n" with a translate and the animations.
    bool ReadTranslated(const std::vector<DaeAnimationSpec> &pAnimations, const std::string &pClips = "")
    {
        // The sid "translate" is what the targets "n/translate" and "n/translate.X" resolve to;
        // renaming it would leave the animations without a target.
        return ReadNodes("<node id=\"n\"><translate sid=\"translate\">0 0 0</translate></node>", Library(pAnimations, pClips));
    }
    KPqxNode *N() const { return FindByColladaId("n"); }
};

// Without clips the animations share "Take 001". With clips each one moves to the stack of the
// first clip that names it, and those no clip names stay in "Take 001".
TEST_F(PqxColladaReaderAnimation, ClipsDecideTheStackOfEachAnimation)
{
    {
        SCOPED_TRACE("no clips");
        ASSERT_TRUE(ReadTranslated({{"a", "n/translate.X", "0 1", "0 5"}}));
        // Takes come from the clips alone: there is none to offer here, although reading still
        // makes one stack.
        EXPECT_EQ(mReader->GetTakeInfo()->GetCount(), 0);
        EXPECT_EQ(StackCount(), 1);
        ASSERT_NE(Layer("Take 001"), nullptr);
        EXPECT_STREQ(Layer("Take 001")->GetName(), "Layer0");
        ASSERT_NE(Curve(N()->LclTranslation, "X"), nullptr);
        EXPECT_EQ(Curve(N()->LclTranslation, "X")->GetKeyCount(), 2);
    }
    SCOPED_TRACE("two clips");
    // a2 is in both clips and a4 in neither. These are the two cases that decide between the
    // stacks.
    const std::string lClips = "<library_animation_clips>"
                               "<animation_clip id=\"walk\"><instance_animation url=\"#a1\"/>"
                               "<instance_animation url=\"#a2\"/></animation_clip>"
                               "<animation_clip id=\"run\"><instance_animation url=\"#a2\"/>"
                               "<instance_animation url=\"#a3\"/></animation_clip></library_animation_clips>";
    const std::string lDocument =
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">" +
        Library({{"a1", "n1/translate.X", "0 1", "0 1"},
                 {"a2", "n2/translate.X", "0 1", "0 2"},
                 {"a3", "n3/translate.X", "0 1", "0 3"},
                 {"a4", "n4/translate.X", "0 1", "0 4"}},
                lClips) +
        "<library_visual_scenes><visual_scene id=\"s\">"
        "<node id=\"n1\"><translate sid=\"translate\">0 0 0</translate></node>"
        "<node id=\"n2\"><translate sid=\"translate\">0 0 0</translate></node>"
        "<node id=\"n3\"><translate sid=\"translate\">0 0 0</translate></node>"
        "<node id=\"n4\"><translate sid=\"translate\">0 0 0</translate></node>"
        "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>";
    const std::filesystem::path lPath = mFolder / "clips.dae";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the reader opens it.
    std::ofstream(lPath, std::ios::binary) << lDocument;
    // The helpers of the fixture search mScene, so the scene read by this test's own reader has to
    // take its place. The reader is driven by hand because the takes must be looked at between
    // FileOpen and Read.
    mScene = KPqxScene::Create(mManager, "clips");
    Owned<NodeReadingColladaReader> lReader(KPqxNew<NodeReadingColladaReader>(*mManager, 4));
    ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
    // The takes are offered before the document is read.
    KPqxArray<KPqxTakeInfo *> *lTakes = lReader->GetTakeInfo();
    // Stops the test on a wrong count, as the next lines index both takes.
    ASSERT_EQ(lTakes->GetCount(), 2);
    EXPECT_EQ((*lTakes)[0]->name, "walk");
    EXPECT_EQ((*lTakes)[1]->name, "run");
    ASSERT_TRUE(lReader->Read(mScene));
    // "walk", "run" and "Take 001", the last one for a4 alone.
    EXPECT_EQ(StackCount(), 3);
    // Also false when the node or the stack is missing. The negative checks below mean something
    // only because the same nodes and stacks appear in positive ones: n2 in "walk", n3 in "run",
    // n4 in "Take 001".
    const auto lHas = [this](const char *pNode, const char *pStack) {
        KPqxNode *lNode = FindByColladaId(pNode);
        return lNode && Layer(pStack) && Curve(lNode->LclTranslation, "X", pStack) != nullptr;
    };
    EXPECT_TRUE(lHas("n1", "walk"));
    EXPECT_TRUE(lHas("n2", "walk"));
    EXPECT_FALSE(lHas("n2", "run")) << "an animation of two clips lands in the first only";
    EXPECT_TRUE(lHas("n3", "run"));
    EXPECT_TRUE(lHas("n4", "Take 001"));
    EXPECT_FALSE(lHas("n1", "Take 001"));
}

// Each case is a curve of two keys, and the checks look at the one segment between them: the right
// side of key 0 and the left side of key 1.
TEST_F(PqxColladaReaderAnimation, InterpolationsGiveTheirKeysAndSlopes)
{
    // The float nearest to one third, the weight expected on sides whose tangents give no weight
    // of their own.
    const float lThird = 0.3333333432674408f;
    struct InterpolationCase
    {
        const char *mLabel;
        DaeAnimationSpec mSpec;
        // As the labelled cases show, 4 is linear, 2 is step and 8 is bezier, which hermite and
        // cardinal are turned into as well.
        unsigned mInterpolation;
        // 0x100 for the cases without tangents, 0x400 for those that list them.
        unsigned mTangentMode;
        // The two slopes are compared only when mTangentMode is 0x400; in the other cases they are
        // ignored.
        float mRightSlope;
        float mNextLeftSlope;
        bool mRightWeighted;
        bool mNextLeftWeighted;
        float mRightWeight;
        float mNextLeftWeight;
        // Compared halfway between the two keys, and skipped when negative.
        double mMiddle; // the curve at t = 0.5
        std::vector<std::string> mMessages;
    };
    // In "time/value tangents", key 0 leaves towards (0.5, 1): slope 1 / 0.5 = 2 and weight 0.5 /
    // 2 = 0.25 of the segment. Key 1 is reached from (1.5, 3): slope (4 - 3) / (2 - 1.5) = 2,
    // weight 0.25 again. In "bezier before linear", the left side of key 1 takes the straight
    // slope 2, so the control values are 0, 0, 4/3, 2 and the middle is (3 * 4/3 + 2) / 8 = 0.75.
    const InterpolationCase lCases[] = {
        {"linear", {"a", "n/translate.X", "0 1", "0 2", 1, "LINEAR LINEAR"}, 4, 0x100, 0, 0, false, false, lThird, lThird, 1.0, {}},
        {"no names: linear", {"a", "n/translate.X", "0 1", "0 2"}, 4, 0x100, 0, 0, false, false, lThird, lThird, 1.0, {}},
        {"step", {"a", "n/translate.X", "0 1", "0 2", 1, "STEP STEP"}, 2, 0x100, 0, 0, false, false, lThird, lThird, 0.0, {}},
        {"bezier without tangents", {"a", "n/translate.X", "0 1", "0 2", 1, "BEZIER BEZIER"}, 8, 0x100, 0, 0, false, false,
         lThird, lThird, 1.0, {}},
        {"bezier before linear", {"a", "n/translate.X", "0 1", "0 2", 1, "BEZIER LINEAR", "0 0", "0 0"}, 8, 0x400, 0, 2, true,
         false, lThird, lThird, 0.75, {}},
        {"time/value tangents", {"a", "n/translate.X", "0 2", "0 4", 1, "BEZIER BEZIER", "-1 0 1.5 3", "0.5 1 3 4", 2}, 8, 0x400,
         2, 2, true, true, 0.25, 0.25, 2.0, {}},
        {"a tangent at its key's time", {"a", "n/translate.X", "0 2", "0 4", 1, "BEZIER BEZIER", "-1 0 2 3", "0 1 3 4", 2}, 8,
         0x400, 0, 0, true, true, 0, 0, -1.0, {}},
        {"hermite", {"a", "n/translate.X", "0 1", "0 2", 1, "HERMITE HERMITE", "0 0.5", "3 0"}, 8, 0x400, 6, 1, true, true,
         lThird, lThird, -1.0, {}},
        {"cardinal", {"a", "n/translate.X", "0 1", "0 2", 1, "CARDINAL CARDINAL"}, 8, 0x100, 0, 0, false, false, lThird, lThird,
         1.0,
         {"Warning: This interpolation type is not supported: CARDINAL It will be interpreted as BEZIER."}},
    };
    for (const InterpolationCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadTranslated({lCase.mSpec}));
        KPqxAnimCurve *lCurve = Curve(N()->LclTranslation, "X");
        ASSERT_NE(lCurve, nullptr);
        ASSERT_EQ(lCurve->GetKeyCount(), 2);
        EXPECT_EQ(lCurve->GetKeyInterpolation(0), lCase.mInterpolation);
        // A constant key has no tangents to tell of.
        if (lCase.mInterpolation == 2) {
            EXPECT_EQ(lCurve->GetKeyConstantMode(0), 0u);
        } else {
            // The mask keeps bits 8 to 11, so flags outside them can't fail the comparison.
            EXPECT_EQ(lCurve->GetKeyTangentMode(0) & 0xF00u, lCase.mTangentMode);
        }
        if (lCase.mTangentMode == 0x400) {
            EXPECT_FLOAT_EQ(lCurve->GetKeyRightDerivative(0), lCase.mRightSlope);
            EXPECT_FLOAT_EQ(lCurve->GetKeyLeftDerivative(1), lCase.mNextLeftSlope);
        }
        EXPECT_EQ(lCurve->IsKeyRightWeighted(0), lCase.mRightWeighted);
        EXPECT_EQ(lCurve->IsKeyLeftWeighted(1), lCase.mNextLeftWeighted);
        // The curve keeps weights from 0.0001 on.
        EXPECT_NEAR(lCurve->GetKeyRightWeight(0), lCase.mRightWeight, 2e-4);
        // A tangent at its key's own time has no length, so its case expects weight 0. The
        // tolerance is wide enough to accept the smallest weight the curve keeps instead.
        EXPECT_NEAR(lCurve->GetKeyLeftWeight(1), lCase.mNextLeftWeight, 2e-4);
        // The last key has nothing after it: no slopes and no weighted sides.
        EXPECT_FALSE(lCurve->IsKeyRightWeighted(1));
        EXPECT_FLOAT_EQ(lCurve->GetKeyValue(1), float(lCase.mSpec.mValues == "0 4" ? 4 : 2));
        if (lCase.mMiddle >= 0.0) {
            // The middle depends on the spacing of the keys: 1.0 for times "0 2" and 0.5 for "0
            // 1".
            EXPECT_NEAR(lCurve->Evaluate(DaeAnimSeconds(lCase.mSpec.mTimes == "0 2" ? 1.0 : 0.5)), lCase.mMiddle, 1e-4);
        }
        // The whole list is compared, so the cases without expected messages must stay silent, and
        // CARDINAL must warn once although both keys name it.
        EXPECT_EQ(Messages(), lCase.mMessages);
    }
}

// A target without a member needs three values per key for a translation; a target with one needs
// a single value and leaves the other channels alone.
TEST_F(PqxColladaReaderAnimation, StridesChooseTheChannels)
{
    ASSERT_TRUE(ReadTranslated({{"a", "n/translate", "0 1", "1 2 3 4 5 6", 3}}));
    for (int c = 0; c < 3; ++c) {
        const char *lChannel[] = {"X", "Y", "Z"};
        KPqxAnimCurve *lCurve = Curve(N()->LclTranslation, lChannel[c]);
        ASSERT_NE(lCurve, nullptr) << lChannel[c];
        // The second key holds 4 5 6, so channel c reads 4 + c at one second.
        EXPECT_FLOAT_EQ(lCurve->Evaluate(DaeAnimSeconds(1.0)), float(4 + c));
    }
    ASSERT_TRUE(ReadTranslated({{"a", "n/translate.Y", "0 1", "1 2"}}));
    EXPECT_EQ(Curve(N()->LclTranslation, "X"), nullptr);
    ASSERT_NE(Curve(N()->LclTranslation, "Y"), nullptr);
    EXPECT_FLOAT_EQ(Curve(N()->LclTranslation, "Y")->Evaluate(DaeAnimSeconds(0.5)), 1.5f);

    // Two values per key don't fit the three channels, and none of them may get keys. A curve that
    // exists but is empty is accepted too.
    ASSERT_TRUE(ReadTranslated({{"a", "n/translate", "0 1", "1 2 3 4", 2}}));
    for (const char *lChannel : {"X", "Y", "Z"})
        EXPECT_TRUE(!Curve(N()->LclTranslation, lChannel) || Curve(N()->LclTranslation, lChannel)->GetKeyCount() == 0)
            << lChannel;
}

// Nodes are addressed by their own id, but cameras and lights by the id of the library element
// ("c/fov", "l/col.G"), while the curves end up on the attribute of the node that instances it.
TEST_F(PqxColladaReaderAnimation, NodeCameraAndLightValuesTakeTheirAnimations)
{
    // The "origin" translate is not animated, but its 10 is added to the keys of the other one: 10
    // + 2 = 12 at one second. The visibility target has no element of its own in the node.
    ASSERT_TRUE(ReadNodes("<node id=\"n\"><translate sid=\"origin\">10 0 0</translate>"
                          "<translate sid=\"translate\">0 0 0</translate><rotate sid=\"rotateZ\">0 0 1 0</rotate>"
                          "<scale sid=\"scale\">1 1 1</scale></node>"
                          "<node id=\"cn\"><instance_camera url=\"#c\"/></node>"
                          "<node id=\"ln\"><instance_light url=\"#l\"/></node>",
                          Library({{"at", "n/translate.X", "0 1", "1 2"},
                                   {"ar", "n/rotateZ.ANGLE", "0 1", "0 90"},
                                   {"as", "n/scale", "0 1", "1 1 1 2 3 4", 3},
                                   {"av", "n/visibility", "0 1", "1 0", 1, "STEP STEP"},
                                   {"af", "c/fov", "0 1", "30 60"},
                                   {"ac", "l/col.G", "0 1", "0 1"},
                                   {"ao", "l/cone", "0 1", "20 40"},
                                   {"ai", "l/power", "0 1", "1 3"}}) +
                              "<library_cameras><camera id=\"c\"><optics><technique_common><perspective>"
                              "<xfov sid=\"fov\">30</xfov></perspective></technique_common></optics></camera>"
                              "</library_cameras><library_lights><light id=\"l\"><technique_common><spot>"
                              "<color sid=\"col\">1 1 1</color><falloff_angle sid=\"cone\">20</falloff_angle>"
                              "</spot></technique_common><technique profile=\"TAVRIN\">"
                              "<intensity sid=\"power\">1</intensity></technique></light></library_lights>"));
    KPqxNode *lNode = N();
    // Single values are looked up with a null channel. The green component "G" of the document is
    // found as channel "Y" of the colour.
    const struct
    {
        const char *mLabel;
        KPqxAnimCurve *mCurve;
        double mAtOne;
    } lCurves[] = {
        {"translate X, offset by the origin", Curve(lNode->LclTranslation, "X"), 12.0},
        {"rotate Z", Curve(lNode->LclRotation, "Z"), 90.0},
        {"scale Z", Curve(lNode->LclScaling, "Z"), 4.0},
        {"visibility", Curve(lNode->Visibility, nullptr), 0.0},
        {"field of view", Curve(KPqxCast<KPqxCamera>(FindByColladaId("cn")->GetNodeAttribute())->FieldOfView, nullptr),
         60.0},
        {"colour G", Curve(KPqxCast<KPqxLight>(FindByColladaId("ln")->GetNodeAttribute())->Color, "Y"), 1.0},
        {"cone angle", Curve(KPqxCast<KPqxLight>(FindByColladaId("ln")->GetNodeAttribute())->ConeAngle, nullptr), 40.0},
        {"intensity, unscaled", Curve(KPqxCast<KPqxLight>(FindByColladaId("ln")->GetNodeAttribute())->Intensity, nullptr),
         3.0},
    };
    for (const auto &lCurve : lCurves) {
        SCOPED_TRACE(lCurve.mLabel);
        ASSERT_NE(lCurve.mCurve, nullptr);
        EXPECT_EQ(lCurve.mCurve->GetKeyCount(), 2);
        // One second is the time of the last key, so the result is that key's value whatever the
        // interpolation: 0 for the stepped visibility, 90 for the rotation.
        EXPECT_NEAR(lCurve.mCurve->Evaluate(DaeAnimSeconds(1.0)), lCurve.mAtOne, 1e-4);
    }
    // Channels that weren't targeted get no curve, and the static origin makes none either.
    EXPECT_EQ(Curve(lNode->LclRotation, "X"), nullptr);
    EXPECT_EQ(Curve(lNode->LclTranslation, "Y"), nullptr);
}

// Each matrix is split into translation, rotation and scaling, and the nine channels are keyed
// even where nothing changes, as the identity case shows.
TEST_F(PqxColladaReaderAnimation, MatrixAnimationsFillNineLinearCurves)
{
    // The blank at the end matters, since the matrices are joined as text: without it the last 1
    // and the next first 1 would merge into "11" and leave 31 values for two keys.
    const std::string lIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ";
    // Matrices are written row by row, so the translation 5, 6, 7 is the last number of the first
    // three rows.
    const std::string lMoved = "1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1 ";
    const struct
    {
        const char *mLabel;
        std::string mValues;
        double mTranslation[3];
    } lCases[] = {{"identity", lIdentity + lIdentity, {0, 0, 0}}, {"translation only", lIdentity + lMoved, {5, 6, 7}}};
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mLabel);
        ASSERT_TRUE(ReadNodes("<node id=\"n\"><matrix sid=\"transform\">" + lIdentity + "</matrix></node>",
                              Library({{"m", "n/transform", "0 1", lCase.mValues, 16}})));
        KPqxNode *lNode = N();
        for (int c = 0; c < 3; ++c) {
            const char *lChannel[] = {"X", "Y", "Z"};
            SCOPED_TRACE(lChannel[c]);
            KPqxAnimCurve *lT = Curve(lNode->LclTranslation, lChannel[c]);
            KPqxAnimCurve *lR = Curve(lNode->LclRotation, lChannel[c]);
            KPqxAnimCurve *lS = Curve(lNode->LclScaling, lChannel[c]);
            ASSERT_TRUE(lT && lR && lS);
            for (KPqxAnimCurve *lCurve : {lT, lR, lS}) {
                ASSERT_EQ(lCurve->GetKeyCount(), 2);
                // Linear, as the animation gives no interpolation names.
                EXPECT_EQ(lCurve->GetKeyInterpolation(0), 4u);
            }
            EXPECT_FLOAT_EQ(lT->GetKeyValue(0), 0.0f);
            EXPECT_FLOAT_EQ(lT->GetKeyValue(1), float(lCase.mTranslation[c]));
            EXPECT_FLOAT_EQ(lR->GetKeyValue(1), 0.0f);
            EXPECT_FLOAT_EQ(lS->GetKeyValue(1), 1.0f);
        }
    }
    // Twelve values per key are no full matrix. The animation is skipped as a whole, with a
    // warning that names it, so not even a translation curve appears.
    ASSERT_TRUE(ReadNodes("<node id=\"n\"><matrix sid=\"transform\">" + lIdentity + "</matrix></node>",
                          Library({{"m12", "n/transform", "0", "1 0 0 0 0 1 0 0 0 0 1 0", 12}})));
    EXPECT_EQ(Curve(N()->LclTranslation, "X"), nullptr);
    EXPECT_TRUE(HasMessage("Warning: Matrix animation \"m12\" does not hold 16 values per key; skipped."))
        << ::testing::PrintToString(Messages());
}

// The unit of the animation's own asset counts against that of the document: 1 / 0.01 = 100.
// Lengths are multiplied by it; angles and scale factors are not.
TEST_F(PqxColladaReaderAnimation, AnAnimationInMetresScalesOnlyLengthsIntoCentimetres)
{
    const std::string lMetres = "<asset><unit meter=\"1\"/></asset>";
    const std::string lDocumentAsset = "<asset><unit meter=\"0.01\"/></asset>";
    // The second matrix key has 2 on its diagonal and 3 as X translation, so one matrix shows both
    // rules: the translation becomes 300 and the scaling stays 2.
    ASSERT_TRUE(ReadText(
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">" + lDocumentAsset +
        Library({{"t", "n/translate.X", "0 1", "0 2", 1, "", "", "", 1, lMetres},
                 {"r", "n/rotateZ.ANGLE", "0 1", "0 30", 1, "", "", "", 1, lMetres},
                 {"m", "k/transform", "0 1", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 2 0 0 3 0 2 0 0 0 0 2 0 0 0 0 1", 16, "", "",
                  "", 1, lMetres}}) +
        "<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><translate sid=\"translate\">0 0 0</translate>"
        "<rotate sid=\"rotateZ\">0 0 1 0</rotate></node><node id=\"k\"><matrix sid=\"transform\">"
        "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix></node></visual_scene></library_visual_scenes>"
        "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>"));
    ASSERT_NE(Curve(N()->LclTranslation, "X"), nullptr);
    EXPECT_FLOAT_EQ(Curve(N()->LclTranslation, "X")->GetKeyValue(1), 200.0f);
    ASSERT_NE(Curve(N()->LclRotation, "Z"), nullptr);
    EXPECT_FLOAT_EQ(Curve(N()->LclRotation, "Z")->GetKeyValue(1), 30.0f);
    KPqxNode *lMatrixNode = FindByColladaId("k");
    ASSERT_NE(Curve(lMatrixNode->LclTranslation, "X"), nullptr);
    EXPECT_FLOAT_EQ(Curve(lMatrixNode->LclTranslation, "X")->GetKeyValue(1), 300.0f);
    EXPECT_FLOAT_EQ(Curve(lMatrixNode->LclScaling, "X")->GetKeyValue(1), 2.0f);
}

// Keys are made as far as the times, the values and the names, if given, all reach. Missing
// tangents cost no keys; they only leave that side of the key unweighted.
TEST_F(PqxColladaReaderAnimation, ShortListsGiveOnlyTheKeysTheyHold)
{
    {
        SCOPED_TRACE("an output shorter than its input");
        ASSERT_TRUE(ReadTranslated({{"a", "n/translate.X", "0 1 2 3", "5 6"}}));
        KPqxAnimCurve *lCurve = Curve(N()->LclTranslation, "X");
        ASSERT_NE(lCurve, nullptr);
        EXPECT_EQ(lCurve->GetKeyCount(), 2);
        // The two values belong to the first two times, 0 and 1; the times 2 and 3 are dropped.
        EXPECT_EQ(lCurve->GetKeyTime(1), DaeAnimSeconds(1.0));
    }
    {
        SCOPED_TRACE("fewer names than keys");
        ASSERT_TRUE(ReadTranslated({{"a", "n/translate.X", "0 1 2", "5 6 7", 1, "LINEAR"}}));
        ASSERT_NE(Curve(N()->LclTranslation, "X"), nullptr);
        // One name for three keys gives one key, whereas leaving the names out altogether keeps
        // them all as linear.
        EXPECT_EQ(Curve(N()->LclTranslation, "X")->GetKeyCount(), 1);
    }
    {
        SCOPED_TRACE("a tangent array too short for the later keys");
        ASSERT_TRUE(ReadTranslated({{"a", "n/translate.X", "0 1 2", "0 1 0", 1, "BEZIER BEZIER BEZIER", "0", "3"}}));
        KPqxAnimCurve *lCurve = Curve(N()->LclTranslation, "X");
        ASSERT_NE(lCurve, nullptr);
        ASSERT_EQ(lCurve->GetKeyCount(), 3);
        EXPECT_TRUE(lCurve->IsKeyRightWeighted(0));
        // A lone number is the value of the control point a third of the way along the segment, so
        // the slope is 3 * (3 - 0) / 1 = 9.
        EXPECT_FLOAT_EQ(lCurve->GetKeyRightDerivative(0), 9.0f);
        EXPECT_FALSE(lCurve->IsKeyLeftWeighted(1)) << "key 1 has no in-tangent";
        EXPECT_FALSE(lCurve->IsKeyRightWeighted(1)) << "key 1 has no out-tangent";
    }
    {
        SCOPED_TRACE("keys at one time");
        ASSERT_TRUE(ReadTranslated({{"a", "n/translate.X", "1 1", "0 4", 1, "BEZIER BEZIER", "1 1", "1 1"}}));
        KPqxAnimCurve *lCurve = Curve(N()->LclTranslation, "X");
        ASSERT_NE(lCurve, nullptr);
        // Two keys can't share a time, so one is left. The segment has no length to divide by, and
        // the slope is expected to be 0.
        EXPECT_EQ(lCurve->GetKeyCount(), 1);
        EXPECT_FLOAT_EQ(lCurve->GetKeyRightDerivative(0), 0.0f);
    }
}

// Runs the same rules together on a document from disk: clips, units, origin offset, stepped keys,
// a baked matrix and both warnings.
TEST_F(PqxColladaReaderAnimation, TheFixtureDocumentReadsItsClipsCurvesAndMatrices)
{
    ASSERT_TRUE(ReadFixtureFile("animation_clips_curves.dae"));
    EXPECT_EQ(StackCount(), 2) << "\"run\" gets no stack: its only animation lands in \"walk\"";
    KPqxNode *lMover = FindByColladaId("mover");
    KPqxAnimCurve *lMove = Curve(lMover->LclTranslation, "X", "walk");
    ASSERT_NE(lMove, nullptr);
    ASSERT_EQ(lMove->GetKeyCount(), 3);
    // Metres into centimetres, then the origin of the node added.
    const float lValues[] = {1.0f, 201.0f, 101.0f};
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(lMove->GetKeyValue(k), lValues[k]) << k;
    KPqxAnimCurve *lTurn = Curve(lMover->LclRotation, "Z", "walk");
    ASSERT_NE(lTurn, nullptr);
    EXPECT_EQ(lTurn->GetKeyCount(), 2);
    // 2 is the stepped interpolation, as in the STEP case above.
    EXPECT_EQ(lTurn->GetKeyInterpolation(0), 2u);
    KPqxNode *lBaked = FindByColladaId("baked");
    // No stack is named here, so this looks in "Take 001", the second of the two stacks counted
    // above.
    ASSERT_NE(Curve(lBaked->LclTranslation, "Z"), nullptr);
    EXPECT_FLOAT_EQ(Curve(lBaked->LclTranslation, "Z")->GetKeyValue(1), 7.0f);
    EXPECT_FLOAT_EQ(Curve(lBaked->LclScaling, "Y")->GetKeyValue(1), 2.0f);
    // Only the presence of the two warnings is checked, so other messages from the document don't
    // matter.
    EXPECT_TRUE(HasMessage("Warning: This interpolation type is not supported: CARDINAL It will be interpreted as BEZIER."));
    EXPECT_TRUE(HasMessage("Warning: Matrix animation \"short\" does not hold 16 values per key; skipped."));
}

} // namespace pqx_collada_reader_animation_test
