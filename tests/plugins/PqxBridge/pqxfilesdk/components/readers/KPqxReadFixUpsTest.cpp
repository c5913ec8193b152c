// The passes of the native readers over a finished read, on scenes built in memory: camera
// switcher indices, shapes stored as offsets and shape animation, duplicate version-5 textures
// and materials, layered texture alphas, trimmed surface regions, subdivision levels, media
// names, and the resolution of references to other documents.
#include "TakeFixture.h"

#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSceneCameras.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxReadFixUps.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxTrimNurbsSurface.h"
#include "system/KPqxFilePaths.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

// Tests put objects into mScene by hand and then call one or two passes directly on a reader,
// mostly without opening a file. Tests that loop over versions clear the scene at the start of
// each round.
class PqxReadFixUps : public TakeFixture
{
protected:
    /// A node of the name under the root holding the attribute.
    KPqxNode *Holder(const char *pName, KPqxNodeAttribute *pAttribute)
    {
        // The node is named and hung under the root before it gets its attribute. Callers pass an
        // attribute they have just created and keep their own pointer to it.
        KPqxNode *lNode = KPqxNode::Create(mManager, pName);
        mScene->GetRootNode()->AddChild(lNode);
        lNode->SetNodeAttribute(pAttribute);
        // Connects the attribute to the scene itself besides its node, so it can also be found
        // among the scene's own objects.
        mScene->RootProperty.ConnectSrcObject(pAttribute);
        return lNode;
    }

    /// A stack "Take" with the layers.
    std::vector<KPqxAnimLayer *> TakeLayers(int pCount)
    {
        KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, "Take");
        std::vector<KPqxAnimLayer *> lLayers;
        for (int i = 0; i < pCount; ++i) {
            // Index 0 becomes "Layer0" and any later one "Layer1", so names are distinct for up to
            // two layers, the most asked for here. The vector keeps the order in which the stack
            // received them.
            lLayers.push_back(KPqxAnimLayer::Create(mScene, i == 0 ? "Layer0" : "Layer1"));
            lStack->AddMember(lLayers.back());
        }
        return lLayers;
    }
};

TEST_F(PqxReadFixUps, SwitcherIndicesNameTheScenesCameras)
{
    // The switcher lists A, B, C; the scene's cameras are B, then A; no camera is called C.
    for (const bool lLegacy : {false, true}) {
        SCOPED_TRACE(lLegacy ? "version 5" : "versions 6 and 7");
        // Removes the cameras, switcher and take of the previous round. Left in place, they would
        // shift the camera positions that the remapped indices refer to.
        mScene->Clear();
        // Adding B before A makes the scene order differ from the switcher's list. With equal
        // orders the remapping would change nothing and prove nothing.
        Holder("B", KPqxCamera::Create(mManager, ""));
        Holder("A", KPqxCamera::Create(mManager, ""));
        auto *lSwitcher = KPqxCameraSwitcher::Create(mManager, "");
        Holder("Camera Switcher", lSwitcher);
        mScene->GetGlobalCameraSettings()->SetCameraSwitcher(lSwitcher);
        for (const char *lName : {"A", "B", "C"})
            lSwitcher->AddCameraName(lName);
        // Two layers are needed to tell the readers apart, as they differ in how many layers they
        // remap.
        const std::vector<KPqxAnimLayer *> lLayers = TakeLayers(2);
        const KPqxProperty lIndex = lSwitcher->FindProperty("Camera Index");
        ASSERT_TRUE(lIndex.IsValid());
        std::vector<KPqxAnimCurve *> lCurves;
        for (KPqxAnimLayer *lLayer : lLayers) {
            // Passing true creates the curve node when the layer has none yet. The check at the
            // end passes false, since by then it must exist.
            KPqxAnimCurveNode *lNode = lIndex.GetCurveNode(lLayer, true);
            ASSERT_NE(lNode, nullptr);
            // The channel value 1 means A and the curve default 2, set below, means B. They map to
            // 2 and 1, so a change to either can be seen on its own.
            lNode->SetChannelValue(0, 1);
            KPqxAnimCurve *lCurve = lNode->CreateCurve(lNode->GetName(), 0);
            ASSERT_NE(lCurve, nullptr);
            lCurve->GetKFCurve()->SetDefaultValue(2.0f);
            // Five keys cover both cameras that exist, the name without a camera (3), the index
            // without a name (0), and a repeated index.
            for (int k = 0; k < 5; ++k)
                lCurve->GetKFCurve()->AppendKeyFast(Sec(k), float(std::vector<int>{1, 2, 3, 0, 2}[size_t(k)]));
            lCurves.push_back(lCurve);
        }
        if (lLegacy)
            Make<KPqxReaderNative5>()->RemapCameraSwitcherIndices(mScene);
        else
            Make<KPqxReaderNative6>()->RemapCameraSwitcherIndices(mScene);

        // 1 (A) is the second camera, 2 (B) the first; 3 names no camera and 0 no name.
        const std::vector<float> cExpected = {2, 1, 3, 0, 1};
        for (int k = 0; k < 5; ++k)
            EXPECT_FLOAT_EQ(lCurves[0]->GetKeyValue(k), cExpected[size_t(k)]) << k;
        // Version 5 remaps the first layer only, and the curve's default value; the others the
        // channel value in every layer.
        EXPECT_FLOAT_EQ(lCurves[1]->GetKeyValue(0), lLegacy ? 1.0f : 2.0f);
        // The default 2 stands for B, the scene's first camera, so version 5 turns it into 1 while
        // the version-6 reader leaves it as it is.
        EXPECT_FLOAT_EQ(lCurves[0]->GetKFCurve()->GetDefaultValue(), lLegacy ? 1.0f : 2.0f);
        // Looks at the second layer: the version-6 reader has turned the channel's 1 into 2 there
        // too, whereas version 5 never reached that layer.
        EXPECT_FLOAT_EQ(lIndex.GetCurveNode(lLayers[1], false)->GetChannelValue(0, -1), lLegacy ? 1.0f : 2.0f);
    }
}

TEST_F(PqxReadFixUps, ShapesStoredAsOffsetsBecomeFullCopies)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    Holder("Face", lMesh);
    // Point i of the base mesh lies at (i, 0, 0) with normal (0, 0, 1), which makes it easy to see
    // from the results which base point an offset was added to.
    lMesh->InitControlPoints(10);
    lMesh->InitNormals(10);
    KPqxLayerElementArrayTemplate<KPqxVector4> *lNormals = nullptr;
    ASSERT_TRUE(lMesh->GetNormals(&lNormals));
    for (int i = 0; i < 10; ++i) {
        lMesh->SetControlPointAt(KPqxVector4(i, 0, 0), i);
        lNormals->SetAt(i, KPqxVector4(0, 0, 1));
    }
    auto *lBlend = KPqxBlendShape::Create(mManager, "blend");
    lMesh->AddDeformer(lBlend);
    auto *lChannel = KPqxBlendShapeChannel::Create(mManager, "Smile");
    lBlend->AddBlendShapeChannel(lChannel);
    auto *lShape = KPqxShape::Create(mManager, "Smile");
    lChannel->AddTargetShape(lShape);
    // Indices 3 and 7, and an index past the points that is skipped.
    for (int lIndex : {3, 7, 12})
        lShape->AddControlPointIndex(lIndex);
    // One offset per index, in the same order: (1, 0, 0) belongs to point 3, (0, 2, 0) to point 7
    // and (9, 9, 9) to index 12, which the ten-point mesh does not have.
    lShape->InitControlPoints(3);
    lShape->SetControlPointAt(KPqxVector4(1, 0, 0), 0);
    lShape->SetControlPointAt(KPqxVector4(0, 2, 0), 1);
    lShape->SetControlPointAt(KPqxVector4(9, 9, 9), 2);
    lShape->CreateLayer();
    KPqxLayerElementNormal *lShapeNormals = KPqxLayerElementNormal::Create(lShape, "");
    lShape->GetLayer(0)->SetNormals(lShapeNormals);
    // Normal offsets follow the same index list, but there are two for three indices; the third
    // index is out of range anyway.
    lShapeNormals->GetDirectArray().Add(KPqxVector4(1, 0, 0));
    lShapeNormals->GetDirectArray().Add(KPqxVector4(0, 1, 0));

    Make<KPqxReaderNative7>()->ExpandShapes(mScene);

    // The shape grows from three offsets to one point for each point of the mesh. Point 3 becomes
    // (4, 0, 0), point 7 becomes (7, 2, 0), and the others equal the base.
    ASSERT_EQ(lShape->GetControlPointsCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const KPqxVector4 lPoint = lShape->GetControlPointAt(i);
        EXPECT_DOUBLE_EQ(lPoint[0], i + (i == 3 ? 1 : 0)) << i;
        EXPECT_DOUBLE_EQ(lPoint[1], i == 7 ? 2 : 0) << i;
    }
    // Fetched again from the layer instead of through lShapeNormals, so the check sees the element
    // the shape has after the pass.
    auto &lExpanded = lShape->GetLayer(0)->GetNormals()->GetDirectArray();
    ASSERT_EQ(lExpanded.GetCount(), 10);
    EXPECT_EQ(lShape->GetLayer(0)->GetNormals()->GetMappingMode(), 1);
    // Offsets are added to the base normals without scaling: entry 3 is (0, 0, 1) plus (1, 0, 0),
    // so its x is 1. Entry 5 has no offset and stays (0, 0, 1).
    EXPECT_DOUBLE_EQ(lExpanded.GetAt(3)[0], 1.0);
    EXPECT_DOUBLE_EQ(lExpanded.GetAt(7)[1], 1.0);
    EXPECT_DOUBLE_EQ(lExpanded.GetAt(5)[2], 1.0);
    EXPECT_DOUBLE_EQ(lExpanded.GetAt(5)[0], 0.0);
}

TEST_F(PqxReadFixUps, ShapeAnimationMovesToTheChannel)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    Holder("Face", lMesh);
    auto *lBlend = KPqxBlendShape::Create(mManager, "blend");
    lMesh->AddDeformer(lBlend);
    // The channel's name differs from the shape's. The mesh property "Smile" can then be matched
    // only through the target shape.
    auto *lChannel = KPqxBlendShapeChannel::Create(mManager, "channel");
    lBlend->AddBlendShapeChannel(lChannel);
    lChannel->AddTargetShape(KPqxShape::Create(mManager, "Smile"));
    KPqxProperty lSmile = KPqxProperty::CreateOnObject(lMesh, DTNumber, "Smile");
    // The property is made animatable before a curve is requested for it further down.
    lSmile.ModifyFlag(KPqxProperty::eAnimatable, true);
    // Differs from both key values, 0 and 80, so the moved static value and the moved curve can be
    // told apart.
    const double lValue = 40.0;
    lSmile.Set(&lValue, ePqxDouble);
    KPqxAnimLayer *lLayer = TakeLayers(1)[0];
    KPqxAnimCurve *lCurve = lSmile.GetCurve<KPqxAnimCurve>(lLayer, true);
    ASSERT_NE(lCurve, nullptr);
    lCurve->GetKFCurve()->AppendKeyFast(Sec(0), 0.0f);
    lCurve->GetKFCurve()->AppendKeyFast(Sec(1), 80.0f);

    Make<KPqxReaderNative6>()->MoveShapeAnimation(mScene);

    EXPECT_DOUBLE_EQ(lChannel->DeformPercent.Get(), 40.0);
    // Asks without creating, so a curve found here was put on the channel by the pass and not by
    // the test.
    KPqxAnimCurve *lMoved = lChannel->DeformPercent.GetCurve<KPqxAnimCurve>(lLayer, false);
    ASSERT_NE(lMoved, nullptr);
    ASSERT_EQ(lMoved->GetKeyCount(), 2);
    EXPECT_FLOAT_EQ(lMoved->Evaluate(Sec(1)), 80.0f);
}

TEST_F(PqxReadFixUps, EqualVersion5TexturesAndMaterialsMergeIntoTheFirst)
{
    KPqxMesh *lMesh = KPqxMesh::Create(mManager, "mesh");
    Holder("Box", lMesh);
    KPqxFileTexture *lTextures[2];
    KPqxSurfaceMaterial *lMaterials[2];
    // Within each pair the settings are equal and only the names differ. Entry 0 is the one to
    // keep and entry 1 the duplicate.
    for (int i = 0; i < 2; ++i) {
        lTextures[i] = KPqxFileTexture::Create(mManager, i == 0 ? "wood" : "wood 1");
        lTextures[i]->SetFileName("/textures/wood.png");
        mScene->AddTexture(lTextures[i]);
        lMaterials[i] = KPqxSurfaceLambert::Create(mManager, i == 0 ? "red" : "red 1");
        mScene->AddMaterial(lMaterials[i]);
    }
    // A texture of other settings stays.
    KPqxFileTexture *lOther = KPqxFileTexture::Create(mManager, "stone");
    mScene->AddTexture(lOther);
    lMesh->CreateLayer();
    KPqxLayer *lLayer = lMesh->GetLayer(0);
    auto *lTextureElement = KPqxLayerElementTexture::Create(lMesh, "");
    lLayer->SetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES, lTextureElement);
    // The mesh refers to the duplicates, not to the ones that stay. The merge therefore has to
    // redirect these references as well, or the layer would go on pointing at objects taken out of
    // the scene.
    lTextureElement->GetDirectArray().Add(lTextures[1]);
    lTextureElement->GetDirectArray().Add(lOther);
    auto *lMaterialElement = KPqxLayerElementMaterial::Create(lMesh, "");
    lLayer->SetMaterials(lMaterialElement);
    lMaterialElement->GetDirectArray().Add(lMaterials[1]);

    auto lReader = Make<KPqxReaderNative5>();
    lReader->MergeDuplicateTextures(mScene);
    lReader->MergeDuplicateMaterials(mScene);

    // Three textures become two, and the unrelated one moves up from index 2 to index 1.
    ASSERT_EQ(mScene->GetTextureCount(), 2);
    EXPECT_EQ(mScene->GetTexture(0), lTextures[0]);
    EXPECT_EQ(mScene->GetTexture(1), lOther);
    EXPECT_EQ(lTextureElement->GetDirectArray().GetAt(0), lTextures[0]);
    EXPECT_EQ(lTextureElement->GetDirectArray().GetAt(1), lOther);
    ASSERT_EQ(mScene->GetMaterialCount(), 1);
    EXPECT_EQ(lMaterialElement->GetDirectArray().GetAt(0), lMaterials[0]);
}

TEST_F(PqxReadFixUps, LayeredTextureAlphasComeFromTheTexturesBefore72)
{
    struct Row
    {
        const char *mCase;
        int mVersion; // 0: the version-6 reader
        double mFirst;
    };
    // Texture alphas are copied for 7.1 and version 6, giving 0.5. From 7.2 on the layered texture
    // keeps its own value, which is 1.0 for an entry that was not set.
    const Row cRows[] = {{"7.1", 7100, 0.5}, {"7.2", 7200, 1.0}, {"version 6", 0, 0.5}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        mScene->Clear();
        auto *lLayered = KPqxLayeredTexture::Create(mManager, "layered");
        mScene->AddTexture(lLayered);
        // The first value is within the range of an alpha, the second is not, which covers both
        // outcomes in one layered texture.
        const double cAlphas[] = {0.5, 1.5};
        for (double lAlpha : cAlphas) {
            KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "t");
            lTexture->FindProperty("Texture alpha").Set(&lAlpha, ePqxDouble);
            lLayered->RootProperty.ConnectSrcObject(lTexture);
        }
        // Index 1 is the second texture connected above. Its stored 0.25 must survive in all rows,
        // for 1.5 is refused before 7.2 and nothing is copied from 7.2 on.
        lLayered->SetTextureAlpha(1, 0.25);
        if (lRow.mVersion) {
            PqxFixtureFile lFixture(lRow.mVersion);
            lFixture.Field("Objects");
            const std::string lPath = Write(lFixture, true, FileName("alpha", lRow.mVersion));
            // The file carries little more than its version. The importer is initialized on it
            // before the reader is made, and the reader opens no file of its own.
            ASSERT_TRUE(mImporter->Initialize(lPath.c_str()));
            Make<KPqxReaderNative7>()->FixLayeredTextureAlphas(mScene);
        } else {
            Make<KPqxReaderNative6>()->FixLayeredTextureAlphas(mScene);
        }
        double lFirst = 0, lSecond = 0;
        ASSERT_TRUE(lLayered->GetTextureAlpha(0, lFirst));
        ASSERT_TRUE(lLayered->GetTextureAlpha(1, lSecond));
        EXPECT_DOUBLE_EQ(lFirst, lRow.mFirst);
        // 1.5 is no alpha: the stored one stays.
        EXPECT_DOUBLE_EQ(lSecond, 0.25);
    }
}

TEST_F(PqxReadFixUps, TrimRegionsAndSubdivisionLevelsAreRebuilt)
{
    auto *lTrimmed = KPqxTrimNurbsSurface::Create(mManager, "trimmed");
    Holder("Trimmed", lTrimmed);
    auto *lInner = KPqxBoundary::Create(mManager, "inner");
    // The surface's only boundary is not marked as an outer one, so nothing says where a region
    // begins. The rebuild makes it the outer boundary of a single region.
    lInner->ClearOuterBoundaryFlag();
    lTrimmed->AddBoundary(lInner);

    auto *lSubdiv = KPqxSubdiv::Create(mManager, "subdiv");
    // Three levels are prepared, to be filled by the three meshes that follow the subdivision on
    // the same node.
    lSubdiv->InitLevels(3, 0, 0);
    KPqxNode *lNode = Holder("Sub", lSubdiv);
    KPqxMesh *lMeshes[3];
    // The loop variable is a reference to the array's pointer, so assigning to it fills lMeshes.
    for (KPqxMesh *&lMesh : lMeshes) {
        lMesh = KPqxMesh::Create(mManager, "level");
        lNode->AddNodeAttribute(lMesh);
    }
    auto lReader = Make<KPqxReaderNative6>();
    lReader->RebuildTrimSurfaceRegions(mScene);
    lReader->LinkSubdivLevels(mScene);

    ASSERT_EQ(lTrimmed->GetRegionCount(), 1);
    EXPECT_TRUE(lInner->OuterBoundary.Get());
    // Levels follow the order of the node's meshes: the first is the base and the last, index 2,
    // the finest.
    EXPECT_EQ(lSubdiv->GetBaseMesh(), lMeshes[0]);
    EXPECT_EQ(lSubdiv->GetFinestMesh(), lMeshes[2]);
}

TEST_F(PqxReadFixUps, Version6MediaNamesBecomeAbsoluteFileNames)
{
    for (const bool lVersion6 : {true, false}) {
        SCOPED_TRACE(lVersion6 ? "version 6" : "version 7");
        mScene->Clear();
        KPqxFileTexture *lTexture = KPqxFileTexture::Create(mManager, "wood");
        lTexture->SetFileName("tex/wood.png");
        // The media name is the key: objects that carry "Wood" as a name are to receive this
        // texture's file name.
        lTexture->SetMediaName("Wood");
        mScene->AddTexture(lTexture);
        auto *lCamera = KPqxCamera::Create(mManager, "");
        Holder("Cam", lCamera);
        lCamera->SetBackgroundMediaName("Wood");
        // No texture has this media name, so the foreground file name has to stay empty.
        lCamera->SetForegroundMediaName("Other");
        auto *lLight = KPqxLight::Create(mManager, "");
        Holder("Lamp", lLight);
        // A light keeps the media name in its file name property, and the pass replaces it there.
        lLight->FileName.Set(KString("Wood"));
        const std::string lPath = Write(PqxFixtureFile(6100), true, "media.pqx");
        // Computed with the library's helper, so the expected value does not depend on a fixed
        // directory.
        const KString lAbsolute = KPqxMakeAbsolutePath("tex/wood.png");
        if (lVersion6) {
            auto lReader = Make<KPqxReaderNative6>();
            // This pass is run after opening a file, and it must be a version-6 one.
            ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
            lReader->ResolveMediaFileNames(mScene);
            EXPECT_EQ(KString(lTexture->GetFileName()), lAbsolute);
            EXPECT_FALSE(KString(lTexture->GetRelativeFileName()).IsEmpty());
            EXPECT_EQ(KString(lCamera->GetBackgroundFileName()), lAbsolute);
            EXPECT_TRUE(KString(lCamera->GetForegroundFileName()).IsEmpty());
            EXPECT_EQ(lLight->FileName.Get(), lAbsolute);
        } else {
            // The same scene goes through the version-7 reader, which must leave the relative path
            // and the media name as they were.
            Make<KPqxReaderNative7>()->ResolveMediaFileNames(mScene);
            EXPECT_EQ(KString(lTexture->GetFileName()), KString("tex/wood.png"));
            EXPECT_EQ(lLight->FileName.Get(), KString("Wood"));
        }
    }
}

class PqxResolveReferences : public TakeFixture
{
protected:
    /// An external entry (entries move as the map grows: the map is asked again afterwards).
    static void Entry(KPqxDocumentReferenceMap &pMap, const char *pObject, const char *pPath)
    {
        pMap.AddReference(true, "R", pObject, pPath, pPath);
    }
};

TEST_F(PqxResolveReferences, EntriesFindTheObjectsOfTheirDocumentPath)
{
    // Not connected to mScene, so it is a root of its own; this is what sets the external mark in
    // the first check.
    KPqxScene *lLib = KPqxScene::Create(mManager, "Lib");
    KPqxNode *lFirst = KPqxNode::Create(mManager, "Cube");
    // A second node of the same name, to show which of two matches wins.
    KPqxNode *lSecond = KPqxNode::Create(mManager, "Cube");
    lLib->RootProperty.ConnectSrcObject(lFirst);
    lLib->RootProperty.ConnectSrcObject(lSecond);
    KPqxDocumentReferenceMap lMap;
    // One entry that can be resolved, one whose object is not in the document, and one whose
    // document path does not fit. The last two must stay null.
    Entry(lMap, "Model::Cube", "Lib");
    Entry(lMap, "Model::Sphere", "Lib");
    Entry(lMap, "Model::Cube", "Other");

    auto lReader = Make<KPqxReaderNative7>();
    lReader->ResolveReferences(lMap, mScene, lLib, false);
    // A later match overwrites an earlier one; another root marks 1.
    EXPECT_EQ(lMap.GetAt(0).object, lSecond);
    EXPECT_TRUE(lMap.GetAt(0).isExternal);
    EXPECT_EQ(lMap.GetAt(1).object, nullptr);
    EXPECT_EQ(lMap.GetAt(2).object, nullptr);

    // Under the same root with the flag clear the mark is 0; with it set, 1.
    KPqxScene *lInner = KPqxScene::Create(mManager, "Inner");
    // Brings the inner scene under mScene before its path name is asked for, so both share one
    // root and the path reflects that.
    mScene->RootProperty.ConnectSrcObject(lInner);
    lInner->RootProperty.ConnectSrcObject(KPqxNode::Create(mManager, "Cone"));
    // Copied into a std::string because GetPathName's result is used again in the loop below and
    // must outlive this statement.
    const std::string lInnerPath = std::string(lInner->GetPathName().BufferConst());
    for (const bool lFlag : {false, true}) {
        // A new map for each round, so an object or mark left by the previous round cannot pass
        // the check.
        KPqxDocumentReferenceMap lSame;
        Entry(lSame, "Model::Cone", lInnerPath.c_str());
        lReader->ResolveReferences(lSame, mScene, lInner, lFlag);
        EXPECT_NE(lSame.GetAt(0).object, nullptr);
        EXPECT_EQ(lSame.GetAt(0).isExternal, lFlag);
    }
}

TEST_F(PqxResolveReferences, DocumentsInACycleEndTheSearch)
{
    KPqxScene *lA = KPqxScene::Create(mManager, "A");
    KPqxScene *lB = KPqxScene::Create(mManager, "B");
    // Each document holds the other. The object searched for is in neither, so the search cannot
    // end early through a match and has to notice documents it has already visited.
    lA->RootProperty.ConnectSrcObject(lB);
    lB->RootProperty.ConnectSrcObject(lA);
    KPqxDocumentReferenceMap lMap;
    Entry(lMap, "Model::Cube", "A");
    Make<KPqxReaderNative6>()->ResolveReferences(lMap, mScene, lA, false);
    EXPECT_EQ(lMap.GetAt(0).object, nullptr);
}

} // namespace
} // namespace pqxsdk_2012_0::test

namespace pqxsdk_2012_0::test {
namespace {

TEST_F(PqxResolveReferences, AReadFindsTheReferencedObjectInALoadedDocument)
{
    // The document "Lib::Sub" holds the node "Cube" that the file's reference names.
    KPqxScene *lLib = KPqxScene::Create(mManager, "Lib");
    KPqxScene *lSub = KPqxScene::Create(mManager, "Sub");
    // The nesting is what the reference must follow: the path has two parts, the outer document
    // first.
    lLib->RootProperty.ConnectSrcObject(lSub);
    KPqxNode *lCube = KPqxNode::Create(mManager, "Cube");
    lSub->RootProperty.ConnectSrcObject(lCube);
    ASSERT_STREQ(lSub->GetPathName().BufferConst(), "Lib::Sub");
    // Both rounds look for the same cube, since the library is made once, outside mScene, and is
    // not touched by clearing it.
    for (const int lVersion : {7200, 6100}) {
        SCOPED_TRACE(lVersion);
        mScene->Clear();
        const bool lVersion7 = lVersion >= 7000;
        PqxFixtureFile lFixture(lVersion);
        lFixture.Field("Definitions").Field("ObjectType").String("Model").Field("Count").Int(1);
        PqxFixtureField &lReference = lFixture.Field("References").Field("Reference").String("R1").String("External");
        lReference.Field("Object").String("Model::Cube");
        // The path is written in two ways. Version 7 has one DocumentPath field listing the parts
        // from the outside in; version 6 nests one Document field inside another.
        if (lVersion7)
            lReference.Field("DocumentPath").String("Lib").String("Sub");
        else
            lReference.Field("Document").String("Lib").Field("Document").String("Sub").Block();
        PqxFixtureField &lRecord = lFixture.Field("Objects").Field("Model");
        // Only version-7 records start with an id.
        if (lVersion7)
            lRecord.Long(7);
        // The record refers to the reference by its name, R1, and the reader has to go from there
        // to the object in the loaded document.
        lRecord.String("Model::Named").String("Null").String("ReferenceTo").String("R1");
        lRecord.Field(lVersion7 ? "Properties70" : "Properties60");
        const std::string lPath = Write(lFixture, true, FileName("resolved", lVersion));
        // A generic lambda, since the two readers are of different types. A failed ASSERT inside
        // it ends the lambda only, and the search below then reports the missing node.
        const auto lRead = [&](auto pReader) {
            ASSERT_TRUE(pReader->FileOpen(lPath.c_str())) << pReader->GetLastErrorString();
            EXPECT_TRUE(pReader->Read(mScene)) << pReader->GetLastErrorString();
            EXPECT_NE(pReader->GetLastErrorID(), KPqxReader::eDocumentNotSupported);
        };
        if (lVersion7)
            lRead(Make<KPqxReaderNative7>());
        else
            lRead(Make<KPqxReaderNative6>());
        KPqxNode *lNamed = nullptr;
        // The node is looked up by name because the version-6 record has no id.
        for (int i = 0; i < mScene->GetRootProperty().GetSrcObjectCount(); ++i)
            if (auto *lNode = KPqxCast<KPqxNode>(mScene->GetRootProperty().GetSrcObject(i)))
                if (std::string(lNode->GetName()) == "Named")
                    lNamed = lNode;
        ASSERT_NE(lNamed, nullptr);
        // Compares pointers: the reference must lead to the very node in the library, not to a
        // copy of it.
        EXPECT_EQ(lNamed->GetReferencedObject(), lCube);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
