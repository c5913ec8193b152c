// The 3DS reader's scene: object nodes named after their meshes and instances with the pivot
// taken off the points, lights and cameras with their target nodes, the hierarchy the
// keyframer names (loops refused), the reference node, and the take.
#include "Reader3dsFixture.h"

#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNodePivot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pqx_3ds_reader_scene_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

// Each test writes a small 3DS file through the toolkit, sets the reader's options, reads the file
// into the shared scene and looks the resulting nodes up by name. Options must be set before the
// read that is to see them, and they stay in the settings until changed. A test that reads more
// than once clears the scene in between, or nodes of the previous read would still answer to the
// same names. The two Put helpers add keyframer motions that carry one parent name for the node
// and another for its target.
class Pqx3dsReaderScene : public Pqx3dsReaderFixture
{
protected:
    void SetSceneOption(const char *pName, bool pValue)
    {
        // The caller gives the bare key, such as "Light". The joined path is a temporary that
        // lives until the call returns, so its c_str() is valid for the whole call.
        mSettings->SetBoolProp((std::string("Import|AdvOptGrp|FileFormat|Quadrel_3ds|") + pName).c_str(), pValue);
    }
    // The search has to reach below the root's direct children: the hierarchy test finds ARM
    // through it although ARM hangs under BODY.
    KPqxNode *SceneNode(const char *pName) const { return mScene->GetRootNode()->FindChild(pName); }
    /// The name of the node's parent; "" for none.
    std::string ParentName(const char *pName) const
    {
        const KPqxNode *lNode = SceneNode(pName);
        // A node that does not exist also gives "", so comparing the result with a parent's name
        // fails for a missing node instead of crashing.
        return lNode && lNode->GetParent() ? lNode->GetParent()->GetName() : "";
    }
    // Writes the light and its motion as two separate records that share only the name pName,
    // which is how the motion refers to its light. An empty pParent or pTargetParent means that
    // the file names no parent.
    static void PutSceneSpot(Tk3dsDatabase *pDatabase, const char *pName, const char *pParent,
                             const char *pTargetParent)
    {
        Tk3dsLight *lLight = nullptr;
        Tk3dsInitSpotlight(&lLight);
        Tk3dsCopyFixedName(lLight->mName, kTk3dsObjectNameSize, pName);
        Tk3dsPutSpotlight(pDatabase, lLight);
        Tk3dsReleaseLight(&lLight);
        Tk3dsSpotlightMotion *lMotion = nullptr;
        Tk3dsInitSpotlightMotion(&lMotion, 1, 1, 1, 1, 1, 1);
        Tk3dsCopyFixedName(lMotion->mName, kTk3dsMotionNameSize, pName);
        Tk3dsCopyFixedName(lMotion->mParentName, kTk3dsMotionParentNameSize, pParent);
        Tk3dsCopyFixedName(lMotion->mTargetParentName, kTk3dsMotionTargetParentNameSize, pTargetParent);
        Tk3dsPutSpotlightMotion(pDatabase, lMotion);
        Tk3dsReleaseSpotlightMotion(&lMotion);
    }
    // Writes the motion alone and no camera. The caller supplies a camera of the same name when
    // the node is to have one, and leaves it out to get a node without an object.
    static void PutSceneCameraNode(Tk3dsDatabase *pDatabase, const char *pName, const char *pParent,
                                   const char *pTargetParent)
    {
        Tk3dsCameraMotion *lMotion = nullptr;
        Tk3dsInitCameraMotion(&lMotion, 1, 1, 1, 1);
        Tk3dsCopyFixedName(lMotion->mName, kTk3dsMotionNameSize, pName);
        Tk3dsCopyFixedName(lMotion->mParentName, kTk3dsMotionParentNameSize, pParent);
        Tk3dsCopyFixedName(lMotion->mTargetParentName, kTk3dsMotionTargetParentNameSize, pTargetParent);
        Tk3dsPutCameraMotion(pDatabase, lMotion);
        Tk3dsReleaseCameraMotion(&lMotion);
    }
};

TEST_F(Pqx3dsReaderScene, ObjectNodesAreNamedByMeshAndInstanceAndLoseThePivot)
{
    struct ObjectRow
    {
        const char *mInstance;
        Tk3dsPoint mPivot;
        bool mReferenceNode;
        const char *mNode;
        double x, y, z; // control point 0, the vertex (0, 0, 0)
    };
    // The unit scale that the reader puts into the points when there is no reference node.
    const double s = 2.54;
    // The last two rows trace the axes. The file's (x, y, z) becomes (x, z, -y), so the pivot (1,
    // 2, 3) becomes (1, 3, -2), and vertex (0, 0, 0) less that pivot is (-1, -3, 2). Without a
    // reference node this is scaled to (-2.54, -7.62, 5.08); with one the points keep the file's
    // units, as the reference node carries the scale.
    const ObjectRow cRows[] = {
        {"", {0, 0, 0}, false, "BOX", 0, 0, 0},
        {"B", {0, 0, 0}, false, "BOX.B", 0, 0, 0},
        {"", {1, 2, 3}, false, "BOX", -1 * s, -3 * s, 2 * s},
        {"", {1, 2, 3}, true, "BOX", -1, -3, 2},
    };
    for (const ObjectRow &lRow : cRows) {
        SCOPED_TRACE(lRow.mNode + std::string(lRow.mReferenceNode ? " reference node" : ""));
        const std::string lPath = Write3ds("box.3ds", [&](Tk3dsDatabase *pDatabase) {
            Tk3dsMesh *lMesh = New3dsTriangle("BOX");
            Tk3dsPutMesh(pDatabase, lMesh);
            Tk3dsReleaseMesh(&lMesh);
            Put3dsObjectNode(pDatabase, "BOX", "", lRow.mInstance, lRow.mPivot);
        });
        // Three of the rows expect a node called BOX, so one left from an earlier row could be
        // found in place of the new one.
        mScene->Clear();
        SetSceneOption("ReferenceNode", lRow.mReferenceNode);
        ASSERT_TRUE(Read3ds(lPath));
        KPqxNode *lNode = SceneNode(lRow.mNode);
        ASSERT_TRUE(lNode);
        KPqxMesh *lMesh = lNode->GetMesh();
        ASSERT_TRUE(lMesh);
        const KPqxVector4 lPoint = lMesh->GetControlPointAt(0);
        EXPECT_NEAR(lPoint[0], lRow.x, 1e-5);
        EXPECT_NEAR(lPoint[1], lRow.y, 1e-5);
        EXPECT_NEAR(lPoint[2], lRow.z, 1e-5);
    }
}

TEST_F(Pqx3dsReaderScene, InstancesOfOneMeshEachShowItWhereTheFilePlacesIt)
{
    // Both object nodes name the mesh BOX and differ in instance name and pivot, so the reader has
    // two pivots to honour with a single set of points.
    const std::string lPath = Write3ds("instances.3ds", [](Tk3dsDatabase *pDatabase) {
        Tk3dsMaterial *lMaterial = New3dsMaterial("RED");
        Put3dsMaterial(pDatabase, lMaterial);
        Tk3dsMesh *lMesh = New3dsGroupedTriangle("BOX", "RED");
        Tk3dsPutMesh(pDatabase, lMesh);
        Tk3dsReleaseMesh(&lMesh);
        Put3dsObjectNode(pDatabase, "BOX", "", "A", {1.0f, 0.0f, 0.0f});
        Put3dsObjectNode(pDatabase, "BOX", "", "B", {0.0f, 0.0f, 2.0f});
    });
    // With the reference node the points and shifts stay in the file's units, so the numbers below
    // carry no factor of 2.54.
    SetSceneOption("ReferenceNode", true);
    ASSERT_TRUE(Read3ds(lPath));
    KPqxNode *lFirst = SceneNode("BOX.A");
    KPqxNode *lSecond = SceneNode("BOX.B");
    ASSERT_TRUE(lFirst && lSecond);
    ASSERT_TRUE(lFirst->GetMesh());
    // The pointers are compared, not the contents: the nodes must share one mesh. Its points can
    // therefore lose only one pivot, and what differs for the other node has to sit on that node.
    EXPECT_EQ(lFirst->GetMesh(), lSecond->GetMesh());
    // The points lose the first pivot, (1, 0, 0) in the reader's axes; the second node moves
    // them by the first pivot less its own, (0, 2, 0).
    const KPqxVector4 lPoint = lFirst->GetMesh()->GetControlPointAt(1);
    // Only x is of interest here: an x of 1 in the file less the first pivot's 1 gives 0.
    EXPECT_NEAR(lPoint[0], 0.0, 1e-6);
    EXPECT_EQ(lFirst->GetGeometricTranslation(ePqxSourcePivot), KPqxVector4(0.0, 0.0, 0.0, 1.0));
    // Pivot B is (0, 0, 2) in the file and (0, 2, 0) in the reader's axes, so the shift is (1, 0,
    // 0) - (0, 2, 0) = (1, -2, 0).
    const KPqxVector4 lShift = lSecond->GetGeometricTranslation(ePqxSourcePivot);
    EXPECT_NEAR(lShift[0], 1.0, 1e-6);
    EXPECT_NEAR(lShift[1], -2.0, 1e-6);
    EXPECT_NEAR(lShift[2], 0.0, 1e-6);
    // The shift must also be readable from the node's property, not just through the pivot
    // accessor. The y value is used because it is the one that the axis change affects.
    const pqxDouble3 lProperty = lSecond->GeometricTranslation.Get();
    EXPECT_NEAR(lProperty[1], -2.0, 1e-6);
    // The first node takes the mesh's materials.
    EXPECT_EQ(lFirst->GetMaterialCount(), 1);
}

TEST_F(Pqx3dsReaderScene, LightsAndCamerasWithTheirTargets)
{
    const std::string lPath = Write3ds("lights.3ds", [](Tk3dsDatabase *pDatabase) {
        // Supplies the omni light LAMP and the spotlight SPOT, which has no projector and so
        // serves as the counterpart to SLIDE.
        Put3dsSampleObjects(pDatabase, false);
        Tk3dsLight *lSpot = nullptr;
        Tk3dsInitSpotlight(&lSpot);
        Tk3dsCopyFixedName(lSpot->mName, kTk3dsObjectNameSize, "SLIDE");
        lSpot->mSpot->mProjector = true;
        // The record holds the name through a pointer, so it is given a duplicate of its own and
        // not the literal.
        lSpot->mSpot->mProjectorName = KPqxStrDup("slide.png");
        Tk3dsPutSpotlight(pDatabase, lSpot);
        Tk3dsReleaseLight(&lSpot);
        Tk3dsCamera *lCamera = nullptr;
        Tk3dsInitCamera(&lCamera);
        Tk3dsCopyFixedName(lCamera->mName, kTk3dsObjectNameSize, "CAM");
        lCamera->mNearRange = 2.0f;
        lCamera->mFarRange = 100.0f;
        lCamera->mFov = 48.0f;
        Tk3dsPutCamera(pDatabase, lCamera);
        Tk3dsReleaseCamera(&lCamera);
        Tk3dsBackground *lBackground = nullptr;
        Tk3dsInitBackground(&lBackground);
        // The kind has to be set along with the colour, because a background record can describe
        // more than a solid colour.
        lBackground->mKind = kTk3dsSolidBackground;
        lBackground->mSolidColor = {0.25f, 0.5f, 1.0f};
        Tk3dsPutBackground(pDatabase, lBackground);
        Tk3dsReleaseBackground(&lBackground);
    });
    ASSERT_TRUE(Read3ds(lPath));

    KPqxNode *lLamp = SceneNode("LAMP");
    ASSERT_TRUE(lLamp && lLamp->GetLight());
    // The omni light is expected as type 0, and both spotlights below as type 2.
    EXPECT_EQ(lLamp->GetLight()->LightType.Get(), 0);
    for (const char *lName : {"SPOT", "SLIDE"}) {
        SCOPED_TRACE(lName);
        KPqxNode *lSpot = SceneNode(lName);
        // A target has no name of its own in the file; its node takes the light's name with
        // ".Target" added.
        KPqxNode *lTarget = SceneNode((std::string(lName) + ".Target").c_str());
        ASSERT_TRUE(lSpot && lSpot->GetLight() && lTarget);
        EXPECT_EQ(lSpot->GetLight()->LightType.Get(), 2);
        EXPECT_TRUE(lTarget->GetMarker());
        EXPECT_EQ(lSpot->GetTarget(), lTarget);
        // Once the light is aimed at its target, a further quarter turn about z is applied. It
        // belongs to the light's node, not to the target.
        EXPECT_EQ(lSpot->GetPostTargetRotation(), KPqxVector4(0.0, 0.0, 90.0));
    }
    // A spotlight without a projector must leave the file name empty, so a name carried over from
    // another light would show here.
    EXPECT_EQ(std::string(SceneNode("SPOT")->GetLight()->FileName.Get().Buffer()), "");
    EXPECT_EQ(std::string(SceneNode("SLIDE")->GetLight()->FileName.Get().Buffer()), "slide.png");

    KPqxNode *lCameraNode = SceneNode("CAM");
    KPqxNode *lCameraTarget = SceneNode("CAM.Target");
    ASSERT_TRUE(lCameraNode && lCameraNode->GetCamera() && lCameraTarget);
    EXPECT_TRUE(lCameraTarget->GetMarker());
    EXPECT_EQ(lCameraNode->GetTarget(), lCameraTarget);
    KPqxCamera *lCamera = lCameraNode->GetCamera();
    EXPECT_NEAR(lCamera->GetNearPlane(), 2.0 * 2.54, 1e-4);
    // The far plane is ten times the scaled range: 100 * 2.54 * 10 = 2540, while the near plane is
    // scaled only, 2 * 2.54 = 5.08. The tolerance is wider than for the near plane because
    // neighbouring floats around 2540 are already about 0.00024 apart.
    EXPECT_NEAR(lCamera->GetFarPlane(), 100.0 * 2.54 * 10.0, 1e-2);
    // The 48 degrees given in the file come out as a focal length of 50.
    EXPECT_NEAR(lCamera->FocalLength.Get<double>(ePqxDouble), 50.0, 1e-3);
    EXPECT_EQ(lCamera->GetApertureMode(), KPqxCamera::eHorizontal);
    const pqxDouble3 lBackground = lCamera->BackgroundColor.Get<pqxDouble3>(ePqxDouble3);
    // Exact comparison works because 0.25, 0.5 and 1.0 have exact float and double values. Other
    // colours would need a tolerance.
    EXPECT_EQ(lBackground, (pqxDouble3{{0.25, 0.5, 1.0}}));
}

TEST_F(Pqx3dsReaderScene, KeyframerNodesWithoutObjectsStillGetTheirNodes)
{
    // Neither name has a mesh or camera in the file; only the keyframer mentions them.
    const std::string lPath = Write3ds("ghosts.3ds", [&](Tk3dsDatabase *pDatabase) {
        Put3dsObjectNode(pDatabase, "NOBOX", "");
        PutSceneCameraNode(pDatabase, "NOCAM", "", "");
    });
    // Set outright, because a key missing from the settings reads as true and the nodes would then
    // hang under Pqx_Root.
    SetSceneOption("ReferenceNode", false);
    ASSERT_TRUE(Read3ds(lPath));
    for (const char *lName : {"NOBOX", "NOCAM", "NOCAM.Target"}) {
        SCOPED_TRACE(lName);
        KPqxNode *lNode = SceneNode(lName);
        ASSERT_TRUE(lNode);
        // The target has no marker either, unlike the target of a camera that exists.
        EXPECT_EQ(lNode->GetNodeAttribute(), nullptr);
        EXPECT_EQ(ParentName(lName), "RootNode");
    }
    // The link from node to target is made even though there is no camera to aim.
    EXPECT_EQ(SceneNode("NOCAM")->GetTarget(), SceneNode("NOCAM.Target"));
}

TEST_F(Pqx3dsReaderScene, TheKeyframerHierarchyUnderTheDefaultParent)
{
    const std::string lPath = Write3ds("tree.3ds", [&](Tk3dsDatabase *pDatabase) {
        for (const char *lName : {"BODY", "ARM", "LEG"}) {
            Tk3dsMesh *lMesh = New3dsTriangle(lName);
            Tk3dsPutMesh(pDatabase, lMesh);
            Tk3dsReleaseMesh(&lMesh);
        }
        Put3dsSampleObjects(pDatabase, true);
        Put3dsObjectNode(pDatabase, "BODY", "");
        // Parents are given by name. BODY is written before ARM here, so this case does not cover
        // a parent that follows its child.
        Put3dsObjectNode(pDatabase, "ARM", "BODY");
        // The omni light's node is not made with the Light option off.
        Put3dsObjectNode(pDatabase, "LEG", "LAMP");
        // A target without a parent of its own goes with its light; one with a parent under it.
        PutSceneSpot(pDatabase, "SPOT", "BODY", "");
        PutSceneCameraNode(pDatabase, "CAM", "", "ARM");
    });
    struct TreeRow
    {
        bool mReferenceNode, mLight;
        const char *mDefault;
    };
    // The first two rows change the default parent. The third turns the lights off, so LEG loses
    // its parent LAMP and has to fall back to the default one.
    const TreeRow cRows[] = {{false, true, "RootNode"}, {true, true, "Pqx_Root"}, {false, false, "RootNode"}};
    for (const TreeRow &lRow : cRows) {
        SCOPED_TRACE(std::string(lRow.mDefault) + (lRow.mLight ? "" : " without lights"));
        mScene->Clear();
        // Both options are set in every row, as a value from the previous row would otherwise
        // still hold.
        SetSceneOption("ReferenceNode", lRow.mReferenceNode);
        SetSceneOption("Light", lRow.mLight);
        ASSERT_TRUE(Read3ds(lPath));
        KPqxNode *lReference = SceneNode("Pqx_Root");
        // Checks both directions: the node exists when asked for and is absent when not.
        EXPECT_EQ(lReference != nullptr, lRow.mReferenceNode);
        if (lReference) {
            EXPECT_EQ(ParentName("Pqx_Root"), "RootNode");
            // The scale sits here because the points under this node are left in the file's units.
            EXPECT_EQ(lReference->LclScaling.Get(), (pqxDouble3{{2.54, 2.54, 2.54}}));
        }
        EXPECT_EQ(ParentName("BODY"), lRow.mDefault);
        EXPECT_EQ(ParentName("ARM"), "BODY");
        EXPECT_EQ(ParentName("LEG"), lRow.mLight ? "LAMP" : lRow.mDefault);
        EXPECT_EQ(ParentName("CAM"), lRow.mDefault);
        // The target follows its own parent ARM, while the camera, which names none, stays under
        // the default parent.
        EXPECT_EQ(ParentName("CAM.Target"), "ARM");
        // Without lights there is no SPOT node to look up, and ParentName would return "".
        if (lRow.mLight) {
            EXPECT_EQ(ParentName("SPOT"), "BODY");
            EXPECT_EQ(ParentName("SPOT.Target"), "BODY");
        }
    }
}

TEST_F(Pqx3dsReaderScene, ParentLoopsAreRefusedWithAMessage)
{
    SetSceneOption("ReferenceNode", false);
    ASSERT_TRUE(Read3ds(Write3ds("loops.3ds", Put3dsCyclicParents)));
    // The links are made in turn: A goes under B first, so B under A would close the loop. Only
    // that second link is dropped, and B falls back to the default parent while A keeps its own.
    EXPECT_EQ(ParentName("A"), "B");
    EXPECT_EQ(ParentName("B"), "RootNode");
    EXPECT_EQ(ParentName("SELF"), "RootNode");
    const std::string lMessages = mMessages.Buffer();
    // The match includes the line end, so nothing may follow the word "ignored." in the message.
    // On failure the collected messages are printed.
    EXPECT_NE(lMessages.find("Node B: cyclic parent A ignored.\n"), std::string::npos) << lMessages;
    EXPECT_NE(lMessages.find("Node SELF: cyclic parent SELF ignored.\n"), std::string::npos) << lMessages;
}

TEST_F(Pqx3dsReaderScene, TheTakeOfTheAnimationOption)
{
    const std::string lPath = Write3ds("take.3ds", [](Tk3dsDatabase *pDatabase) { Put3dsSampleObjects(pDatabase, true); });
    // The pass with animation comes first, so the second one also shows that clearing the scene
    // removes the earlier stack and take.
    for (const bool lAnimation : {true, false}) {
        SCOPED_TRACE(lAnimation ? "animation" : "no animation");
        mScene->Clear();
        SetSceneOption("Animation", lAnimation);
        ASSERT_TRUE(Read3ds(lPath));
        const int lStacks = mScene->RootProperty.GetSrcObjectCountOfClass(KPqxAnimStack::ClassId);
        const KPqxTakeInfo *lTake = mScene->GetTakeInfo("Take 001");
        if (!lAnimation) {
            EXPECT_EQ(lStacks, 0);
            EXPECT_EQ(lTake, nullptr);
            // With no stack there is nothing more to check, and the assertions below would fail.
            continue;
        }
        ASSERT_EQ(lStacks, 1);
        KPqxAnimStack *lStack = mScene->RootProperty.FindSrcObject<KPqxAnimStack>("Take 001");
        ASSERT_TRUE(lStack);
        ASSERT_EQ(lStack->GetMemberCount(), 1);
        EXPECT_STREQ(lStack->GetMember(0)->GetName(), "Base Layer");
        EXPECT_EQ(std::string(mScene->ActiveAnimStackName.Get().Buffer()), "Take 001");
        ASSERT_TRUE(lTake);
        // No keys yet: frames 0 to 150 at 30 frames a second.
        EXPECT_EQ(lTake->localTimeSpan.mStart.Get(), 0);
        // 150 frames / 30 frames a second = 5 seconds.
        EXPECT_DOUBLE_EQ(lTake->localTimeSpan.mStop.ToSeconds(), 5.0);
        EXPECT_EQ(lTake->referenceTimeSpan.mStart, lTake->localTimeSpan.mStart);
        EXPECT_EQ(lTake->referenceTimeSpan.mStop, lTake->localTimeSpan.mStop);
    }
}

} // namespace pqx_3ds_reader_scene_test
