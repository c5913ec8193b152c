// The version-7 writer's objects section: the order of the kinds, the options that leave kinds
// out, the plain document's kinds and the generic objects at the end.
#include "WriterFixture.h"

#include "../readers/RecordingModules.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxImplementation.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSelectionSet.h"
#include "geometry/KPqxTextures.h"
#include "core/documents/KPqxCollections.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxCharacterPose.h"
#include "scene/KPqxConstraints.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxGeometryWeightedMap.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxPoses.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "scene/KPqxVideo.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_objects {

namespace {

/// The blocks of "Objects": block name and object name, in file order.
std::vector<std::string> ObjectsOf(const PqxFileTree &pTree)
{
    // An entry reads like "Model Model::Cube". A block with fewer than two values keeps the space
    // after its name, so callers can cut at the first space in either case. A file without
    // "Objects" gives an empty list.
    std::vector<std::string> lBlocks;
    if (const PqxFileNode *lObjects = pTree.Find("Objects"))
        for (const PqxFileNode &lBlock : lObjects->mChildren)
            lBlocks.push_back(lBlock.mName + " " + (lBlock.mValues.size() > 1 ? lBlock.mValues[1].AsText() : ""));
    return lBlocks;
}

// RecordingModules wants a callback for the calls it records; the order test has no use for them
// and passes this one.
void ObjectsIgnoreCall(const char *, const char *, void *) {}

/// The object's own name, without its name-space prefix.
std::string ObjectsPlainName(const std::string &pName)
{
    // The cut is made at the first "::": "Model::Cube" gives "Cube", and a name without "::" comes
    // back whole.
    const size_t lPrefix = pName.find("::");
    return lPrefix == std::string::npos ? pName : pName.substr(lPrefix + 2);
}

// Searching backwards from position 0 can match only at the start of the text. "Model Model::top"
// would therefore also accept a block named "Model Model::topmost", but not one that mentions the
// text further on.
bool ObjectsHas(const std::vector<std::string> &pBlocks, const std::string &pPrefix)
{
    for (const std::string &lBlock : pBlocks)
        if (lBlock.rfind(pPrefix, 0) == 0)
            return true;
    return false;
}

} // namespace

// The tests build a document, pass it to WriteObjects and compare the resulting strings. RichScene
// gives the common content for the tests of kinds and options; the caller destroys the scene it
// returns.
class PqxWriter7Objects : public WriterFixture
{
protected:
    /// A scene with a mesh node, a material, a blend shape with a channel, a character, a
    /// position constraint and an animation stack with a layer, a curve node and a keyed curve.
    KPqxScene *RichScene()
    {
        KPqxScene *lScene = NewScene();
        KPqxNode *lNode = PqxSceneAddTriangle(*lScene, "Cube");
        KPqxSurfacePhong::Create(lScene, "paint");
        KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(lScene, "blend");
        static_cast<KPqxMesh *>(lNode->GetNodeAttribute())->AddDeformer(lBlendShape);
        KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(lScene, "smile");
        lBlendShape->AddBlendShapeChannel(lChannel);
        KPqxCharacter::Create(lScene, "hero");
        KPqxConstraintPosition::Create(lScene, "follow");
        KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "Take");
        KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "Base");
        lStack->AddMember(lLayer);
        // The last argument has the missing curve created. The layer it goes into has to exist by
        // then.
        KPqxAnimCurve *lCurve = lNode->LclTranslation.GetCurve(lLayer, "T", "X", true);
        if (lCurve)
            lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
        return lScene;
    }

    std::vector<std::string> WriteObjects(KPqxDocument *pDocument)
    {
        // The counter gives each call its own file, objects0.pqx, objects1.pqx and so on, so that
        // a test writing several scenes does not read an older one.
        const std::string lPath = Path("objects" + std::to_string(mFiles++) + ".pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        // EXPECT is used here because ASSERT needs a function that returns void.
        EXPECT_TRUE(WriteDocument(*lWriter, pDocument, lPath));
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        return ObjectsOf(lTree);
    }

    // GoogleTest builds a new fixture for each test, so the count starts again at 0.
    int mFiles = 0;
};

TEST_F(PqxWriter7Objects, KindsComeInTheirFixedOrder)
{
    KPqxScene *lScene = RichScene();
    const std::vector<std::string> lBlocks = WriteObjects(lScene);
    // Neighbouring blocks of one kind collapse into one entry, so the blend shape and its channel
    // give a single "Deformer". A kind that came back after another kind would be listed twice and
    // fail the comparison.
    std::vector<std::string> lKinds;
    for (const std::string &lBlock : lBlocks) {
        const std::string lKind = lBlock.substr(0, lBlock.find(' '));
        if (lKinds.empty() || lKinds.back() != lKind)
            lKinds.push_back(lKind);
    }
    // The character has no kind of its own in this list; its block has to fall under one of the
    // kinds named here.
    std::vector<std::string> lExpected = {"Geometry", "Model", "Material", "Deformer", "Constraint"};
    for (const char *lKind : {"AnimationStack", "AnimationLayer", "AnimationCurveNode", "AnimationCurve"})
        lExpected.push_back(lKind);
    EXPECT_EQ(lKinds, lExpected) << ::testing::PrintToString(lBlocks);
    EXPECT_FALSE(ObjectsHas(lBlocks, "Model Model::RootNode")) << "the scene's root node is not an object";
    lScene->Destroy();
}

TEST_F(PqxWriter7Objects, EveryKindHasItsPlaceInTheSection)
{
    // With these modules on the manager the section opens with a "PluginParameters" block, which
    // is checked below.
    RecordingModules lModules(*mManager, &ObjectsIgnoreCall);
    KPqxScene *lScene = NewScene();
    KPqxNode *lNode = PqxSceneAddTriangle(*lScene, "Cube");
    // Created in an order unlike the file's, so that the order comes from the section.
    MakeThing("thing", lScene);
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "stack");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "layer");
    lStack->AddMember(lLayer);
    KPqxAnimCurve *lCurve = lNode->LclTranslation.GetCurve(lLayer, "T", "X", true);
    ASSERT_NE(lCurve, nullptr);
    lCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
    // GetCurve makes the curve and its curve node without names from the test. Both are named here
    // because the expected order is a list of object names.
    lCurve->SetName("curve");
    lNode->LclTranslation.GetCurveNode(lLayer)->SetName("curvenode");
    KPqxConstraintPosition::Create(lScene, "follow");
    KPqxReference::Create(lScene, "ref");
    KPqxSelectionSet::Create(lScene, "chosen");
    KPqxSelectionNode::Create(lScene, "picked");
    KPqxContainer::Create(lScene, "box");
    lScene->CreateControlSetPlug("plug");
    KPqxCharacterPose::Create(lScene, "charpose");
    KPqxProceduralTexture::Create(lScene, "procedural");
    KPqxLayeredTexture::Create(lScene, "layered");
    KPqxBindingOperator::Create(lScene, "operator");
    KPqxBindingTable::Create(lScene, "table");
    KPqxImplementation::Create(lScene, "impl");
    KPqxCache::Create(lScene, "cache");
    KPqxFileTexture::Create(lScene, "wood");
    KPqxVideo::Create(lScene, "clip");
    KPqxBlendShapeChannel::Create(lScene, "channel");
    KPqxBlendShape::Create(lScene, "blend");
    KPqxVertexCacheDeformer::Create(lScene, "vcache");
    KPqxCluster::Create(lScene, "cluster");
    KPqxSkin::Create(lScene, "skin");
    KPqxSurfacePhong::Create(lScene, "paint");
    KPqxPose::Create(lScene, "pose");
    KPqxGenericNode::Create(lScene, "generic");
    KPqxGeometryWeightedMap::Create(lScene, "weights");

    const std::vector<std::string> lBlocks = WriteObjects(lScene);
    ASSERT_FALSE(lBlocks.empty());
    EXPECT_EQ(lBlocks.front().substr(0, lBlocks.front().find(' ')), "PluginParameters");
    // The order is compared by object name and not by block name, because several classes share a
    // block name such as "Deformer". "thing" was created before most of the others and still has
    // to come last.
    const std::vector<std::string> cOrder = {
        "CubeMesh", "weights",  "Cube",       "generic", "pose",     "paint", "skin",     "cluster",
        "vcache",   "blend",    "channel",    "clip",    "wood",     "cache", "impl",     "table",
        "operator", "layered",  "procedural", "charpose", "plug",    "box",   "picked",   "chosen",
        "ref",      "follow",   "stack",      "layer",   "curvenode", "curve", "thing"};
    // Blocks whose names are not in the list, such as the plug-in parameters, are dropped before
    // the comparison. A listed object that is missing, written twice or out of place makes the two
    // lists differ.
    std::vector<std::string> lWritten;
    for (const std::string &lBlock : lBlocks) {
        const std::string lName = ObjectsPlainName(lBlock.substr(lBlock.find(' ') + 1));
        if (std::find(cOrder.begin(), cOrder.end(), lName) != cOrder.end())
            lWritten.push_back(lName);
    }
    EXPECT_EQ(lWritten, cOrder) << ::testing::PrintToString(lBlocks);
    lScene->Destroy();
}

TEST_F(PqxWriter7Objects, OptionsLeaveKindsOut)
{
    // One run: the options to change, then texts that no block may contain and texts that at least
    // one block must contain.
    struct Row
    {
        const char *mCase;
        std::vector<std::pair<const char *, bool>> mOptions;
        std::vector<std::string> mAbsent;
        std::vector<std::string> mPresent;
    };
    // With "Model" off the geometry goes but the node's own block stays. The text "AnimationCurve"
    // also covers "AnimationCurveNode", because the texts are searched as substrings.
    const Row cRows[] = {
        {"Model off", {{"Model", false}}, {"Geometry "}, {"Model Model::Cube"}},
        {"Character off", {{"Character", false}}, {"hero"}, {"follow"}},
        {"Character and Constraint off", {{"Character", false}, {"Constraint", false}}, {"hero", "follow"}, {}},
        {"Animation off", {{"Animation", false}}, {"AnimationStack", "AnimationLayer", "AnimationCurve"}, {}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The settings outlive a row, so all four options are switched back on first. Without
        // this, "Model" from the first row would still be off in the second.
        for (const char *lOption : {"Model", "Character", "Constraint", "Animation"})
            mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + lOption).c_str(), true);
        for (const auto &lOption : lRow.mOptions)
            mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + lOption.first).c_str(), lOption.second);
        KPqxScene *lScene = RichScene();
        const std::vector<std::string> lBlocks = WriteObjects(lScene);
        // Unlike ObjectsHas, this finds the text anywhere in a block's string, so an object name
        // such as "hero" matches whatever kind it is written under.
        const auto lMentions = [&](const std::string &pText) {
            for (const std::string &lBlock : lBlocks)
                if (lBlock.find(pText) != std::string::npos)
                    return true;
            return false;
        };
        for (const std::string &lAbsent : lRow.mAbsent)
            EXPECT_FALSE(lMentions(lAbsent)) << lAbsent;
        for (const std::string &lPresent : lRow.mPresent)
            EXPECT_TRUE(lMentions(lPresent)) << lPresent;
        lScene->Destroy();
    }
}

TEST_F(PqxWriter7Objects, APlainDocumentWritesItsNodesAndNoSceneKinds)
{
    // This is a plain KPqxDocument and not a scene. It holds a material and two nodes, which the
    // writer handles in any document, and a constraint, which it writes just for scenes.
    KPqxDocument *lDocument = KPqxDocument::Create(mManager, "plain");
    KPqxNode::Create(lDocument, "top");
    // The node differs from "top" in this object flag, and that is enough to keep it out of the
    // section.
    KPqxNode::Create(lDocument, "hidden")->SetObjectFlags(1, true);
    KPqxSurfacePhong::Create(lDocument, "paint");
    KPqxConstraintPosition::Create(lDocument, "follow");
    const std::vector<std::string> lBlocks = WriteObjects(lDocument);
    EXPECT_TRUE(ObjectsHas(lBlocks, "Material "));
    EXPECT_TRUE(ObjectsHas(lBlocks, "Model Model::top"));
    EXPECT_FALSE(ObjectsHas(lBlocks, "Model Model::hidden"));
    for (const std::string &lBlock : lBlocks)
        EXPECT_EQ(lBlock.find("follow"), std::string::npos) << lBlock;
    lDocument->Destroy();
}

TEST_F(PqxWriter7Objects, ObjectsOfOtherClassesComeLastUnderTheirTypeName)
{
    KPqxScene *lScene = NewScene();
    TestThing *lThing = MakeThing("thing", lScene);
    // The node is created after the thing, so creation order alone would put the node last.
    PqxSceneAddNode(*lScene, nullptr, "node");
    const std::vector<std::string> lBlocks = WriteObjects(lScene);
    ASSERT_FALSE(lBlocks.empty());
    // The block is named after the class's type name, followed by the object's name with its
    // prefix. The name is read while the scene still exists.
    EXPECT_EQ(lBlocks.back(), std::string("TestThing ") + lThing->GetNameWithPrefix().BufferConst());
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer7_objects
