// The converter's node-level operations: which nodes it triangulates, how a geometry shared by
// several nodes is replaced on all of them, and blend-shape animation moving to the new geometry.
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"

#include "../../ManagedObjects.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_geometry_converter_test {

// SetUp gives each test a scene of its own, and the tests make their nodes and attributes in it.
// The manager and the IsListed lookup come from the base class.
class PqxGeometryConverter : public ManagedObjects
{
protected:
    void SetUp() override { mScene = KPqxScene::Create(mManager, "scene"); }
    // Adds a node to the scene and connects the attribute to it. With a null attribute the node is
    // left bare, which the "none" case relies on.
    KPqxNode *NodeWith(const char *pName, KPqxNodeAttribute *pAttribute)
    {
        KPqxNode *lNode = PqxSceneAddNode(*mScene, nullptr, pName);
        if (pAttribute)
            lNode->SetNodeAttribute(pAttribute);
        return lNode;
    }

    KPqxScene *mScene = nullptr;
};

TEST_F(PqxGeometryConverter, NodesOfOtherKindsAreRefusedAndKeptAsTheyWere)
{
    struct Case
    {
        const char *mName;
        // A factory instead of a finished attribute, so that an attribute comes into being in its
        // own round, just before the objects are counted.
        std::function<KPqxNodeAttribute *()> mMake;
    };
    const std::vector<Case> lCases = {
        {"none", [] { return nullptr; }},
        {"camera", [this] { return KPqxCamera::Create(mScene, "camera"); }},
        {"light", [this] { return KPqxLight::Create(mScene, "light"); }},
        {"skeleton", [this] { return KPqxSkeleton::Create(mScene, "skeleton"); }},
        // Empty NURBS, patches and surfaces have nothing to tessellate, and an empty patch has no
        // knots to give a NURBS: they stay too.
        {"nurb", [this] { return KPqxNurb::Create(mScene, "nurb"); }},
        {"patch", [this] { return KPqxPatch::Create(mScene, "patch"); }},
        {"surface", [this] { return KPqxNurbsSurface::Create(mScene, "surface"); }},
    };
    KPqxGeometryConverter lConverter(mManager);
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mName);
        KPqxNodeAttribute *lAttribute = lCase.mMake();
        KPqxNode *lNode = NodeWith(lCase.mName, lAttribute);
        // Counted once the attribute and the node exist, so the comparison at the end of the round
        // reflects the converter calls alone.
        const int lObjects = mManager->GetObjectCount();
        // The calls run one after another on the same node, so a refusal must also leave it fit
        // for the next call.
        EXPECT_FALSE(lConverter.TriangulateNodeGeometry(lNode));
        // An empty NURBS or surface still changes into the other kind, empty too.
        if (lCase.mName != std::string("surface")) {
            // Skipped for the surface, where the conversion would succeed and replace the
            // attribute that the checks below compare against. The std::string makes this a
            // comparison of text and not of pointers.
            EXPECT_FALSE(lConverter.NurbsSurfaceToNurbOnNode(lNode));
        }
        if (lCase.mName != std::string("nurb")) {
            EXPECT_FALSE(lConverter.NurbToNurbsSurfaceOnNode(lNode));
        }
        EXPECT_FALSE(lConverter.PatchToNurbOnNode(lNode));
        EXPECT_FALSE(lConverter.PatchToNurbsSurfaceOnNode(lNode));
        // For the "none" case both sides are null: no attribute may appear on the bare node.
        EXPECT_EQ(lNode->GetNodeAttribute(), lAttribute);
        // The count alone would miss one object replaced by another, which is why the attribute's
        // identity is checked first.
        EXPECT_EQ(mManager->GetObjectCount(), lObjects) << "nothing made or destroyed";
    }
    // A null node is refused as well, with false and not a crash.
    EXPECT_FALSE(lConverter.TriangulateNodeGeometry(nullptr));
}

TEST_F(PqxGeometryConverter, ASurfaceNodeGetsANurbOfItsName)
{
    KPqxNurbsSurface *lSurface = KPqxNurbsSurface::Create(mScene, "surface");
    KPqxNode *lNode = NodeWith("surface", lSurface);
    ASSERT_TRUE(KPqxGeometryConverter(mManager).NurbsSurfaceToNurbOnNode(lNode));
    // GetNurb gives null when the node's attribute is of another kind, so the assertion below also
    // proves the change of kind.
    const KPqxNurb *lNurb = lNode->GetNurb();
    ASSERT_NE(lNurb, nullptr);
    EXPECT_STREQ(lNurb->GetName(), "surface");
    // The surface is gone by now. Its pointer serves as a value to look up and must not be
    // dereferenced.
    EXPECT_FALSE(IsListed(lSurface));
}

TEST_F(PqxGeometryConverter, AMeshNodeGetsANewTriangleMeshAndTheOldOneIsDestroyed)
{
    KPqxMesh *lOld = PqxCubeMesh(mScene);
    KPqxNode *lNode = NodeWith("cube", lOld);
    // The conversion swaps the node's attribute, so the result has to be fetched from the node
    // again; lOld is no longer usable after this line.
    ASSERT_TRUE(KPqxGeometryConverter(mManager).TriangulateNodeGeometry(lNode));
    const KPqxMesh *lNew = lNode->GetMesh();
    ASSERT_NE(lNew, nullptr);
    // A new object is expected, not the old mesh changed in place.
    EXPECT_NE(lNew, lOld);
    EXPECT_FALSE(IsListed(lOld));
    // Six quads make two triangles apiece, 12 in all, while the 8 corners stay shared as control
    // points.
    EXPECT_EQ(lNew->GetPolygonCount(), 12);
    EXPECT_TRUE(lNew->IsTriangleMesh());
    EXPECT_EQ(lNew->GetControlPointsCount(), 8);
}

TEST_F(PqxGeometryConverter, AnInstancedMeshIsReplacedOnEveryNodeInDestinationOrder)
{
    KPqxMesh *lOld = PqxCubeMesh(mScene);
    std::vector<KPqxNode *> lNodes;
    for (const char *lName : {"a", "b", "c"}) {
        lNodes.push_back(PqxSceneAddNode(*mScene, nullptr, lName));
        // The same mesh is connected to three nodes, which makes them instances of one geometry.
        lNodes.back()->AddNodeAttribute(lOld);
    }
    ASSERT_EQ(lOld->RootProperty.GetDstObjectCount<KPqxNode>(), 3);
    std::vector<KPqxNode *> lOrder;
    // Recorded before the conversion, because the old mesh and its connections do not outlive it.
    for (int i = 0; i < 3; ++i)
        lOrder.push_back(lOld->RootProperty.GetDstObject<KPqxNode>(i));

    // Converting through the middle node shows that the replacement reaches the nodes before and
    // after it, and that the order does not start with the node passed in.
    ASSERT_TRUE(KPqxGeometryConverter(mManager).TriangulateNodeGeometry(lNodes[1]));
    KPqxNodeAttribute *lNew = lNodes[1]->GetNodeAttribute();
    ASSERT_NE(lNew, nullptr);
    EXPECT_FALSE(IsListed(lOld));
    ASSERT_EQ(lNew->RootProperty.GetDstObjectCount<KPqxNode>(), 3);
    for (int i = 0; i < 3; ++i) {
        // Two orders are compared in this loop: lNodes is in order of creation, whereas lOrder is
        // the order in which the old mesh listed its destinations. The new mesh must repeat the
        // latter.
        EXPECT_EQ(lNodes[size_t(i)]->GetNodeAttribute(), lNew);
        EXPECT_EQ(lNew->RootProperty.GetDstObject<KPqxNode>(i), lOrder[size_t(i)]);
    }
}

// Adds an animated source mesh and an empty target mesh to the scene of the base fixture. A test
// either moves the animation between the two directly or lets the triangulation of a node do it.
class PqxGeometryConverterShapes : public PqxGeometryConverter
{
protected:
    /// Two stacks of two layers each; an old mesh with blend shape "faces" of channels "smile"
    /// (keys in the second layer of the first stack) and "frown" (value 25).
    void SetUp() override
    {
        // Has to run first, since it creates the scene that the stacks, layers and meshes below
        // are made in.
        PqxGeometryConverter::SetUp();
        for (const char *lStackName : {"Take1", "Take2"}) {
            KPqxAnimStack *lStack = KPqxAnimStack::Create(mScene, lStackName);
            for (const char *lLayerName : {"Base", "Over"}) {
                KPqxAnimLayer *lLayer = KPqxAnimLayer::Create(mScene, lLayerName);
                lStack->AddMember(lLayer);
                // The flat list runs stack by stack: 0 and 1 are "Base" and "Over" of "Take1", 2
                // and 3 those of "Take2". Index 1 is therefore the layer that gets the keys.
                mLayers.push_back(lLayer);
            }
        }
        mOld = PqxCubeMesh(mScene, "old");
        KPqxBlendShape *lBlendShape = KPqxBlendShape::Create(mScene, "faces");
        ASSERT_GE(mOld->AddDeformer(lBlendShape), 0);
        for (const char *lName : {"smile", "frown"}) {
            KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mScene, lName);
            ASSERT_TRUE(lBlendShape->AddBlendShapeChannel(lChannel));
        }
        // A plain property value with no keys, to show that values move independently of curves.
        lBlendShape->GetBlendShapeChannel(1)->DeformPercent.Set(25.0);
        // The arguments are blend shape 0, channel 0 ("smile") and the layer; the final true asks
        // for the curve to be created, whereas the tests pass false to look without creating.
        KPqxAnimCurve *lCurve = mOld->GetShapeChannel(0, 0, mLayers[1], true);
        ASSERT_NE(lCurve, nullptr);
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(0)), 10.0f);
        lCurve->SetKeyValue(lCurve->AddKeyAtTime(KTime(46186158000)), 80.0f);
        mNew = KPqxMesh::Create(mScene, "new");
    }

    std::vector<KPqxAnimLayer *> mLayers;
    KPqxMesh *mOld = nullptr;
    KPqxMesh *mNew = nullptr;
};

TEST_F(PqxGeometryConverterShapes, BlendShapesChannelsCurvesAndValuesMoveToTheNewGeometry)
{
    KPqxGeometryConverter::MoveShapeAnimation(mScene, mOld, mNew);
    ASSERT_EQ(mNew->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    // The lookup filters by deformer type and the count above is 1, so the static cast is valid.
    const auto *lBlendShape = static_cast<KPqxBlendShape *>(mNew->GetDeformer(0, KPqxDeformer::eBlendShape));
    EXPECT_STREQ(lBlendShape->GetName(), "faces");
    ASSERT_EQ(lBlendShape->GetBlendShapeChannelCount(), 2);
    EXPECT_STREQ(lBlendShape->GetBlendShapeChannel(0)->GetName(), "smile");
    EXPECT_STREQ(lBlendShape->GetBlendShapeChannel(1)->GetName(), "frown");
    EXPECT_EQ(lBlendShape->GetBlendShapeChannel(1)->DeformPercent.Get(), 25.0);
    // Passing false creates nothing, so the 4 * 2 = 8 curves found here must have been made by the
    // move, although the fixture made just one on the old mesh.
    for (size_t l = 0; l < mLayers.size(); ++l)
        for (int j = 0; j < 2; ++j)
            EXPECT_NE(mNew->GetShapeChannel(0, j, mLayers[l], false), nullptr) << "layer " << l << " channel " << j;

    KPqxAnimCurve *lOldCurve = mOld->GetShapeChannel(0, 0, mLayers[1], false);
    KPqxAnimCurve *lNewCurve = mNew->GetShapeChannel(0, 0, mLayers[1], false);
    // The new geometry has to own a separate curve; the same pointer would make the key comparison
    // below compare a curve with itself.
    ASSERT_NE(lNewCurve, lOldCurve);
    ASSERT_EQ(lNewCurve->GetKeyCount(), 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(lNewCurve->GetKeyTime(k), lOldCurve->GetKeyTime(k));
        EXPECT_EQ(lNewCurve->GetKeyValue(k), lOldCurve->GetKeyValue(k));
    }
    // A layer without keys in the old geometry still gets a curve, but an empty one.
    EXPECT_EQ(mNew->GetShapeChannel(0, 0, mLayers[0], false)->GetKeyCount(), 0);
}

TEST_F(PqxGeometryConverterShapes, ANullSceneMovesNothing)
{
    KPqxGeometryConverter::MoveShapeAnimation(nullptr, mOld, mNew);
    // Without a type argument the count covers deformers of other kinds too, so the blend shape
    // must not have been moved either.
    EXPECT_EQ(mNew->GetDeformerCount(), 0);
}

TEST_F(PqxGeometryConverterShapes, TriangulatingANodeKeepsItsShapeAnimation)
{
    KPqxNode *lNode = NodeWith("face", mOld);
    // The old mesh is replaced here, so the checks below rely on the two keys known from SetUp and
    // do not read mOld again.
    ASSERT_TRUE(KPqxGeometryConverter(mManager).TriangulateNodeGeometry(lNode));
    KPqxMesh *lNew = lNode->GetMesh();
    ASSERT_NE(lNew, nullptr);
    // The copy inside the triangulation brings the blend shape along; the curves follow it.
    ASSERT_GE(lNew->GetDeformerCount(KPqxDeformer::eBlendShape), 1);
    // Same indices as in SetUp: the keys must be found on the same blend shape, channel and layer
    // of the new mesh.
    KPqxAnimCurve *lCurve = lNew->GetShapeChannel(0, 0, mLayers[1], false);
    ASSERT_NE(lCurve, nullptr);
    EXPECT_EQ(lCurve->GetKeyCount(), 2);
}

} // namespace pqx_geometry_converter_test
