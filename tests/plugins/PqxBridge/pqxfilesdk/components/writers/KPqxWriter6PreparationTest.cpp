// The version-6 writer's preparation of a scene and its restoring: blend-shape percents on
// their geometries, hidden kinds and their flag words, names for unnamed objects, properties the
// version cannot hold, the texture conversion and unique names, and the scene as it was after.
#include "Writer6Fixture.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCachedEffect.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxVertexCacheDeformer.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_preparation {

namespace {

/// Counts the texture conversions it is asked for instead of running them.
class ConversionCounting6Writer : public Pqx6TestWriter
{
public:
    using Pqx6TestWriter::Pqx6TestWriter;
    // Counts instead of converting, so a test can read off how often the preparation asked for the
    // conversion. PropertiesTheVersionCannotHoldAreHiddenForTheBodyOnly expects one request for
    // three of its versions and none for the other two.
    void ConvertTexturesToLayerElements(KPqxScene &) override { ++mConversions; }
    int mConversions = 0;
};

} // namespace

// Holds the two helpers of these tests. Whatever must be seen while the scene is prepared goes
// through WriteAroundBody6; two tests also call PreprocessScene and PostprocessScene directly,
// where the state in between does not matter.
class PqxWriter6Preparation : public Writer6Fixture
{
protected:
    /// The preparation, the body (the check first, with no file) and the restoring, as a
    /// write runs them.
    void WriteAroundBody6(Pqx6TestWriter &pWriter, KPqxScene &pScene, const std::function<void()> &pDuringBody)
    {
        // The expectations sit inside a callback, so a body that is never reached would let them
        // pass unseen. The flag turns that into a failure.
        bool lRan = false;
        // The lambda refers to lRan and pDuringBody by reference, and both end with this call.
        // That is why mBody is emptied below, before the writer is used again.
        pWriter.mBody = [&](Pqx6TestWriter &) {
            lRan = true;
            pDuringBody();
        };
        pWriter.ExportAround(pScene, [&] { return pWriter.WriteDocumentBody(&pScene, nullptr); });
        pWriter.mBody = nullptr;
        EXPECT_TRUE(lRan);
    }

    // Hangs the node directly under the root node, since a node merely created in the scene is no
    // child of anything. The attribute is optional; the node is returned so that a caller can use
    // it as a link or connect to its properties.
    KPqxNode *AddNode6(KPqxScene &pScene, const char *pName, KPqxNodeAttribute *pAttribute = nullptr)
    {
        KPqxNode *lNode = KPqxNode::Create(&pScene, pName);
        pScene.GetRootNode()->AddChild(lNode);
        if (pAttribute)
            lNode->SetNodeAttribute(pAttribute);
        return lNode;
    }
};

// Follows one percent, value and curve, from the channel to the mesh and back. The snapshots
// around the write catch any other difference they record that the single expectations do not ask
// for.
TEST_F(PqxWriter6Preparation, ABlendShapePercentIsAShapePropertyDuringTheBodyAndComesBackAfter)
{
    KPqxScene *lScene = NewScene();
    KPqxMesh *lMesh = KPqxMesh::Create(lScene, "face");
    lMesh->InitControlPoints(3);
    AddNode6(*lScene, "faceNode", lMesh);
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "Take");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "Base");
    lStack->AddMember(lLayer);
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(lScene, "blend");
    ASSERT_GE(lMesh->AddDeformer(lBlendShape), 0);
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(lScene, "smileChannel");
    lBlendShape->AddBlendShapeChannel(lChannel);
    KPqxShape *lTarget = KPqxShape::Create(lScene, "Smile");
    lTarget->InitControlPoints(3);
    ASSERT_TRUE(lChannel->AddTargetShape(lTarget));
    // The plain value 40 differs from both key values, 0 and 100, so losing the value and losing
    // the curve show up as separate failures.
    lChannel->DeformPercent.Set(40.0);
    // Passing true makes the curve. The later lookups pass false, so they can find a curve but
    // cannot hide a lost one by creating another.
    KPqxAnimCurve *lCurve = lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(lLayer, true);
    ASSERT_NE(lCurve, nullptr);
    lCurve->AddKey(Seconds6(0), KPqxAnimCurveKey(Seconds6(0), 0.0f));
    lCurve->AddKey(Seconds6(1), KPqxAnimCurveKey(Seconds6(1), 100.0f));
    // Taken once the setup is complete; anything changed between here and the second snapshot
    // counts as a difference left by the write.
    const PqxSceneSnapshot lBefore(*lScene);

    // An ASSERT in a lambda returns from the lambda alone, so after a missing curve or a wrong key
    // count the test itself still goes on with its next checks.
    const auto ExpectTwoKeys = [](const KPqxAnimCurve *pCurve) {
        ASSERT_NE(pCurve, nullptr);
        ASSERT_EQ(pCurve->GetKeyCount(), 2);
        EXPECT_EQ(pCurve->GetKeyTime(0), Seconds6(0));
        EXPECT_EQ(pCurve->GetKeyValue(0), 0.0f);
        EXPECT_EQ(pCurve->GetKeyTime(1), Seconds6(1));
        EXPECT_EQ(pCurve->GetKeyValue(1), 100.0f);
    };
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    WriteAroundBody6(*lWriter, *lScene, [&] {
        // The property appears on the mesh and bears the target shape's name, "Smile", not that of
        // the channel, "smileChannel", or of the deformer, "blend".
        const KPqxProperty lSmile = lMesh->FindProperty("Smile", true);
        ASSERT_TRUE(lSmile.IsValid());
        EXPECT_TRUE(lSmile.GetFlag(KPqxProperty::eAnimatable));
        EXPECT_EQ(lSmile.Get<double>(ePqxDouble), 40.0);
        ExpectTwoKeys(lSmile.GetCurve<KPqxAnimCurve>(lLayer, false));
        // What answers for the percent now is the one all channels share: no value or keys
        // of this channel.
        const KPqxProperty lPercent = lChannel->FindProperty("DeformPercent", true);
        EXPECT_NE(lPercent.Get<double>(ePqxDouble), 40.0);
        EXPECT_EQ(lPercent.GetCurveNode(lLayer, false), nullptr);
    });

    // The property on the mesh lasts for the body alone; if it stayed, a second write would start
    // from a changed scene.
    EXPECT_FALSE(lMesh->FindProperty("Smile", true).IsValid());
    ASSERT_TRUE(lChannel->FindProperty("DeformPercent", true).IsValid());
    EXPECT_EQ(lChannel->DeformPercent.Get(), 40.0);
    // Compares addresses, so a copy with equal keys would fail. Code that held the curve before
    // the write can go on using it.
    EXPECT_EQ(lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(lLayer, false), lCurve) << "the same curve";
    ExpectTwoKeys(lCurve);
    const PqxSceneSnapshot lAfter(*lScene);
    EXPECT_EQ(lBefore, lAfter) << lBefore.Describe(lAfter);
    lScene->Destroy();
}

// Checks the generated names after both steps have run, which also shows that the restoring does
// not take them away again.
TEST_F(PqxWriter6Preparation, UnnamedAttributesDeformersAndClustersAreNamedAfterTheirNodes)
{
    KPqxScene *lScene = NewScene();
    KPqxMesh *lMesh = KPqxMesh::Create(lScene, "bodyMesh");
    AddNode6(*lScene, "Body", lMesh);
    KPqxSkin *lSkin = KPqxSkin::Create(lScene, "");
    KPqxVertexCacheDeformer *lCacheDeformer = KPqxVertexCacheDeformer::Create(lScene, "");
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(lScene, "");
    KPqxSkin *lNamedSkin = KPqxSkin::Create(lScene, "keptSkin");
    // The element type has to be spelled out, because a braced list of different pointer types
    // gives the loop nothing to deduce.
    for (KPqxDeformer *lDeformer : std::initializer_list<KPqxDeformer *>{lSkin, lCacheDeformer, lBlendShape, lNamedSkin})
        ASSERT_GE(lMesh->AddDeformer(lDeformer), 0);
    KPqxCluster *lCluster = KPqxCluster::Create(lScene, "");
    // The cluster is put into no skin here. Its name comes from the node it is linked to, hence
    // "Cluster Arm" and not "Cluster Body".
    ASSERT_TRUE(lCluster->SetLink(AddNode6(*lScene, "Arm")));
    KPqxNull *lCubeAttribute = KPqxNull::Create(lScene, "");
    AddNode6(*lScene, "Cube", lCubeAttribute);
    // Attached to no node, so there is no node name to take over; it gets a general name with a
    // number.
    KPqxNull *lFree = KPqxNull::Create(lScene, "");

    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    lWriter->PreprocessScene(*lScene);
    lWriter->PostprocessScene(*lScene);
    struct Row
    {
        const KPqxObject *mObject;
        const char *mName;
    };
    // The kind comes first, then the node's name. The blend shape has no kind word but keeps the
    // separator, so its name starts with a space. keptSkin and bodyMesh had names and must keep
    // them, although both belong to the node Body.
    const Row cRows[] = {
        {lSkin, "Skin Body"},      {lCacheDeformer, "VertexCache Body"}, {lBlendShape, " Body"},
        {lNamedSkin, "keptSkin"},  {lCluster, "Cluster Arm"},            {lCubeAttribute, "Cube"},
        {lFree, "NodeAttribute 2"}, {lMesh, "bodyMesh"},
    };
    for (const Row &lRow : cRows) {
        EXPECT_STREQ(lRow.mObject->GetName(), lRow.mName);
        // The initial name has to follow the current one; renaming with just one of them updated
        // would fail here.
        EXPECT_STREQ(lRow.mObject->GetInitialName(), lRow.mName);
    }
    lScene->Destroy();
}

// Bit 1 of the flag word marks an object as hidden during the body. The test compares complete
// words before and after, so a restoring that merely cleared this bit would be found out.
TEST_F(PqxWriter6Preparation, HiddenKindsAreFlaggedForTheBodyAndGetTheirWordsBack)
{
    KPqxScene *lScene = NewScene();
    KPqxMesh *lMesh = KPqxMesh::Create(lScene, "mesh");
    KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(lScene, "blend");
    lMesh->AddDeformer(lBlendShape);
    KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(lScene, "channel");
    lBlendShape->AddBlendShapeChannel(lChannel);
    KPqxShape *lShape = KPqxShape::Create(lScene, "target");
    lChannel->AddTargetShape(lShape);
    KPqxLine *lLine = KPqxLine::Create(lScene, "line");
    KPqxProceduralTexture *lNoise = KPqxProceduralTexture::Create(lScene, "noise");
    KPqxCachedEffect *lEffect = KPqxCachedEffect::Create(lScene, "effect");
    KPqxCache *lEffectCache = KPqxCache::Create(lScene, "effectCache");
    // This cache is used by the effect alone and is hidden along with it, whereas nodeCache below
    // is used by a node's property and stays visible.
    lEffect->SetCache(lEffectCache, 0);
    KPqxCache *lNodeCache = KPqxCache::Create(lScene, "nodeCache");
    AddNode6(*lScene, "user")->RootProperty.ConnectSrcObject(lNodeCache);
    // Flagged by the user before the write: the preparation leaves it, the restoring too.
    KPqxCache *lFlaggedCache = KPqxCache::Create(lScene, "flaggedCache");
    AddNode6(*lScene, "otherUser")->RootProperty.ConnectSrcObject(lFlaggedCache);
    // The word is 9: the hiding bit and one unrelated bit. Both must survive, so the restoring may
    // not clear bit 1 on an object that carried it beforehand.
    lFlaggedCache->SetAllObjectFlags(1 | 8);
    // Adds an unrelated bit to whatever the line already has, to prove that hiding it does not
    // lose the rest of its word.
    lLine->SetAllObjectFlags(lLine->GetAllObjectFlags() | 16);
    const uint32_t lNodeCacheWord = lNodeCache->GetAllObjectFlags();

    const std::vector<KPqxObject *> lHidden = {lBlendShape, lChannel, lShape, lLine, lNoise, lEffect, lEffectCache};
    std::vector<uint32_t> lWords;
    // Read before the preparation and kept in the order of lHidden; the loop after the write pairs
    // the two lists by index.
    for (const KPqxObject *lObject : lHidden)
        lWords.push_back(lObject->GetAllObjectFlags());
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    WriteAroundBody6(*lWriter, *lScene, [&] {
        for (const KPqxObject *lObject : lHidden)
            EXPECT_TRUE(lObject->GetObjectFlags(1)) << lObject->GetName();
        EXPECT_FALSE(lNodeCache->GetObjectFlags(1)) << "a node uses it";
    });
    for (size_t i = 0; i < lHidden.size(); ++i)
        EXPECT_EQ(lHidden[i]->GetAllObjectFlags(), lWords[i]) << lHidden[i]->GetName();
    EXPECT_EQ(lNodeCache->GetAllObjectFlags(), lNodeCacheWord);
    EXPECT_EQ(lFlaggedCache->GetAllObjectFlags(), 1u | 8u);
    lScene->Destroy();
}

// Each row runs a full write with a fresh scene and writer, so flags set for one version cannot
// leak into the next. The integer property is the control that no version hides.
TEST_F(PqxWriter6Preparation, PropertiesTheVersionCannotHoldAreHiddenForTheBodyOnly)
{
    struct Row
    {
        const char *mVersion;
        bool mLongLong;
        bool mVector2;
        bool mVisibilityInheritance;
        int mConversions;
    };
    // Long integers are hidden for the first two versions, two-component vectors for PQX200611
    // alone, and visibility inheritance for the first three. The last two rows expect nothing
    // hidden and no conversion.
    const Row cRows[] = {
        {"PQX200900", true, false, true, 1},
        {"PQX200611", true, true, true, 1},
        {"PQX201000", false, false, true, 1},
        {"PQX200900v7", false, false, false, 0},
        {"", false, false, false, 0},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mVersion);
        KPqxScene *lScene = NewScene();
        // Created on the manager, so it has to be added to the scene explicitly to belong to what
        // is written.
        KPqxObject *lHolder = KPqxObject::Create(mManager, "holder");
        lScene->AddMember(lHolder);
        const KPqxProperty lLongLong = KPqxProperty::CreateOnObject(lHolder, DTLongLong, "big");
        const KPqxProperty lInteger = KPqxProperty::CreateOnObject(lHolder, DTInteger, "count");
        const KPqxProperty lVector2 = KPqxProperty::CreateOnObject(lHolder, DTVector2, "uv");
        const KPqxProperty lInheritance =
            KPqxProperty::CreateOnObject(lHolder, DTVisibilityInheritance, "inherit");
        KPqxProperty lAlreadyHidden = KPqxProperty::CreateOnObject(lHolder, DTLongLong, "alreadyHidden");
        // Hidden before the write, so the restoring must tell the flags it set from those it
        // found. Unhiding by type would clear this one as well.
        lAlreadyHidden.ModifyFlag(32, true);

        // Built directly because NewWriter6 hands out a plain Pqx6TestWriter without the counter.
        // The version must therefore be set by hand, before the preparation reads it.
        ConversionCounting6Writer lWriter(*mManager, *mExporter, 0);
        lWriter.SetFileExportVersion(lRow.mVersion);
        WriteAroundBody6(lWriter, *lScene, [&] {
            EXPECT_EQ(lLongLong.GetFlag(32), lRow.mLongLong);
            EXPECT_FALSE(lInteger.GetFlag(32));
            EXPECT_EQ(lVector2.GetFlag(32), lRow.mVector2);
            EXPECT_EQ(lInheritance.GetFlag(32), lRow.mVisibilityInheritance);
        });
        EXPECT_EQ(lWriter.mConversions, lRow.mConversions);
        for (const KPqxProperty *lProperty : {&lLongLong, &lInteger, &lVector2, &lInheritance})
            EXPECT_FALSE(lProperty->GetFlag(32)) << lProperty->GetName().BufferConst();
        EXPECT_TRUE(lAlreadyHidden.GetFlag(32));
        lScene->Destroy();
    }
}

// The words differ from object to object (5, 8 and 2), so a word given back to the wrong object is
// noticed. The stack has bit 1 from the start and must keep it.
TEST_F(PqxWriter6Preparation, AnimationObjectsKeepTheirExactWordsAlsoWhenTheBodyAddsCurves)
{
    KPqxScene *lScene = NewScene();
    KPqxAnimStack *lStack = KPqxAnimStack::Create(lScene, "Take");
    KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(lScene, "Base");
    lStack->AddMember(lLayer);
    KPqxAnimCurve *lFirst = KPqxAnimCurve::Create(lScene, "first");
    KPqxAnimCurve *lSecond = KPqxAnimCurve::Create(lScene, "second");
    lStack->SetAllObjectFlags(1 | 4);
    lFirst->SetAllObjectFlags(8);
    lSecond->SetAllObjectFlags(2);
    const std::vector<std::pair<KPqxObject *, uint32_t>> lWords = {
        {lStack, 1u | 4u}, {lLayer, lLayer->GetAllObjectFlags()}, {lFirst, 8u}, {lSecond, 2u}};

    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1, "PQX200611");
    KPqxAnimCurve *lAdded = nullptr;
    uint32_t lAddedWord = 0;
    WriteAroundBody6(*lWriter, *lScene, [&] {
        for (const auto &lWord : lWords)
            EXPECT_TRUE(lWord.first->GetObjectFlags(1)) << lWord.first->GetName();
        // Made among the curves while the others are hidden.
        lAdded = KPqxAnimCurve::Create(lScene, "added");
        // The new curve's word is noted as it is made. If the restoring went through the curves by
        // position, this one could receive a word saved for another.
        lAddedWord = lAdded->GetAllObjectFlags();
    });
    for (const auto &lWord : lWords)
        EXPECT_EQ(lWord.first->GetAllObjectFlags(), lWord.second) << lWord.first->GetName();
    ASSERT_NE(lAdded, nullptr);
    EXPECT_EQ(lAdded->GetAllObjectFlags(), lAddedWord);

    // The restoring reports true for PQX200611 and false for PQX201000. Each answer comes from a
    // writer of its own that has prepared the scene first.
    for (const auto &[lVersion, lAnswer] : {std::pair{"PQX200611", true}, std::pair{"PQX201000", false}}) {
        const Owned<Pqx6TestWriter> lAnswering = NewWriter6(1, lVersion);
        lAnswering->PreprocessScene(*lScene);
        EXPECT_EQ(lAnswering->PostprocessScene(*lScene), lAnswer) << lVersion;
    }
    lScene->Destroy();
}

// The first object keeps "Wood" and the second is given another name. The exact new name is left
// open; what counts is that the two differ, during the body and after it.
TEST_F(PqxWriter6Preparation, ObjectsOfOneNameGetNamesOfTheirOwnForTheFile)
{
    KPqxScene *lScene = NewScene();
    KPqxSurfacePhong *lFirst = KPqxSurfacePhong::Create(lScene, "Wood");
    KPqxSurfacePhong *lSecond = KPqxSurfacePhong::Create(lScene, "Wood");
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    WriteAroundBody6(*lWriter, *lScene, [&] {
        EXPECT_STREQ(lFirst->GetName(), "Wood");
        EXPECT_STRNE(lSecond->GetName(), "Wood");
    });
    EXPECT_STRNE(lFirst->GetName(), lSecond->GetName()) << "the names for the file stay";
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer6_preparation
