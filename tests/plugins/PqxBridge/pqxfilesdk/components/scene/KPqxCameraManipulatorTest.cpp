// The camera manipulator: dolly, pan and orbit drags against numbers worked out by hand or with
// Eigen, the up axis of the scene, the refusals, the initial aim, framing, copy and the camera's
// end.
#include "scene/KPqxCameraManipulator.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxSceneObjects.h"

#include "../../ManagedObjects.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_camera_manipulator_test {

using Mode = KPqxCameraManipulator::ManipulationMode;

// Compares x, y and z only; the fourth component of the SDK vector is ignored.
void ExpectPoint(const KPqxVector4 &pActual, const Eigen::Vector3d &pExpected, double pTolerance = 1e-9)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pActual[c], pExpected[c], pTolerance) << "component " << c;
}

// Builds a scene with one camera on a node under the root and a manipulator bound to it. Tests
// place the camera, start a drag at a pixel, move to another pixel, and read the result from the
// node and the camera's properties.
class PqxCameraManipulator : public ManagedObjects
{
protected:
    PqxCameraManipulator()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mCamera(KPqxCamera::Create(mScene, "camera"))
        , mNode(AddNode("camera node"))
        , mManipulator(KPqxCameraManipulator::Create(mManager, "manipulator"))
    {
        // The camera gets its node before the manipulator gets the camera, because position and
        // rotation live on the node.
        mNode->SetNodeAttribute(mCamera);
        mManipulator->SetCamera(mCamera);
    }

    KPqxNode *AddNode(const char *pName)
    {
        KPqxNode *lNode = KPqxNode::Create(mScene, pName);
        mScene->GetRootNode()->AddChild(lNode);
        return lNode;
    }
    static pqxDouble3 Triple(const Eigen::Vector3d &v) { return pqxDouble3{{v[0], v[1], v[2]}}; }
    /// The camera at the position, looking at the interest.
    void Place(const Eigen::Vector3d &pPosition, const Eigen::Vector3d &pInterest)
    {
        // Writes the translation and the interest. The node's rotation stays as it was, so tests
        // that check the aim depend on the manipulator to turn the node.
        mNode->LclTranslation.Set(Triple(pPosition));
        const pqxDouble3 lInterest = Triple(pInterest);
        mCamera->InterestPosition.Set(&lInterest, ePqxDouble3);
    }
    KPqxVector4 Position() const { return KPqxVector4(mNode->LclTranslation.Get().mData); }
    KPqxVector4 Interest() const
    {
        return KPqxVector4(mCamera->InterestPosition.Get<pqxDouble3>(ePqxDouble3).mData);
    }
    /// Where the node's rotation turns the camera's viewing axis (X).
    KPqxVector4 Forward() const
    {
        const KPqxAffineMatrix lRotation(KPqxVector4(0, 0, 0), KPqxVector4(mNode->LclRotation.Get().mData),
                                         KPqxVector4(1, 1, 1));
        // The matrix is built with no translation and unit scale, and its rows are the images of
        // the axes, so row 0 is the turned X axis.
        return lRotation.GetRow(0);
    }
    double Roll() const { return mCamera->Roll.Get<double>(ePqxDouble); }
    void SetDouble(KPqxProperty &pProperty, double pValue) { pProperty.Set(&pValue, ePqxDouble); }
    // The scene stays Z up for the rest of the test. In the case tables, a case that depends on Y
    // up therefore has to come before the Z up one.
    void SetZUp() { mScene->GetGlobalSettings()->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eZUp)); }

    // Members are initialised in this order, and both the camera and AddNode need mScene, so it
    // has to stay first.
    KPqxScene *mScene;
    KPqxCamera *mCamera;
    KPqxNode *mNode;
    KPqxCameraManipulator *mManipulator;
};

TEST_F(PqxCameraManipulator, DollyMovesAlongTheViewAndStopsAtTheNearPlane)
{
    struct Case
    {
        const char *mWhat;
        Eigen::Vector3d mStart, mInterest;
        double mNearPlane;
        int mX, mY;
        Eigen::Vector3d mStep, mEnd;
    };
    // The drag counts pixels right plus pixels up. At distance 10 a pixel is worth 0.025, so 40
    // pixels move the camera by 1, from z = 10 to 9. With the near plane at 10 that would bring
    // the interest closer than the plane, so the camera stays, while moving out to 11 is allowed.
    // On the interest itself there is no view direction, and the step becomes -0.0025 along X: -40
    // pixels give +0.1.
    const Case lCases[] = {
        {"40 pixels right", {0, 0, 10}, {0, 0, 0}, 5.0, 140, 100, {0, 0, -0.025}, {0, 0, 9}},
        {"40 pixels up", {0, 0, 10}, {0, 0, 0}, 5.0, 100, 60, {0, 0, -0.025}, {0, 0, 9}},
        {"held at the default near plane", {0, 0, 10}, {0, 0, 0}, 10.0, 140, 100, {0, 0, -0.025}, {0, 0, 10}},
        {"out, away from the interest", {0, 0, 10}, {0, 0, 0}, 10.0, 60, 100, {0, 0, -0.025}, {0, 0, 11}},
        {"on the interest: along -X", {1, 2, 3}, {1, 2, 3}, 0.001, 60, 100, {-0.0025, 0, 0}, {1.1, 2, 3}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        Place(lCase.mStart, lCase.mInterest);
        SetDouble(mCamera->NearPlane, lCase.mNearPlane);
        ASSERT_TRUE(mManipulator->BeginManipulation(Mode::Dolly, 100, 100));
        EXPECT_EQ(mManipulator->GetManipulationMode(), Mode::Dolly);
        ExpectPoint(mManipulator->GetState()->mDollyStep, lCase.mStep, 1e-15);
        EXPECT_TRUE(mManipulator->Manipulate(lCase.mX, lCase.mY));
        ExpectPoint(Position(), lCase.mEnd);
        // A dolly moves the camera alone; the interest must stay where it was.
        ExpectPoint(Interest(), lCase.mInterest);
        mManipulator->EndManipulation();
        EXPECT_EQ(mManipulator->GetManipulationMode(), Mode::None);
    }
}

TEST_F(PqxCameraManipulator, PanMovesCameraInterestAndLookAtTargetTogether)
{
    KPqxNode *lAim = AddNode("aim");
    // With a look-at target connected, the manipulator has to move that node along with the
    // interest.
    mNode->LookAtProperty.ConnectSrcObject(lAim);
    struct Case
    {
        const char *mWhat;
        bool mZUp;
        Eigen::Vector3d mStart;
        double mRoll;
        int mX, mY;
        Eigen::Vector3d mShift;
    };
    // The camera moves against the drag, so the picture follows the pointer. At distance 400 a
    // pixel is worth 1 unit and at 800 it is worth 2, hence -100 and -200 for the same 100 pixels.
    // At distance 0 a pixel is worth nothing. A roll of 90 degrees turns the right vector to -Y,
    // so a drag to the right shifts by +Y.
    const Case lCases[] = {
        {"100 pixels right at distance 400", false, {0, 0, 400}, 0.0, 100, 0, {-100, 0, 0}},
        {"50 pixels down", false, {0, 0, 400}, 0.0, 0, 50, {0, 50, 0}},
        {"at distance 800 twice as far", false, {0, 0, 800}, 0.0, 100, 0, {-200, 0, 0}},
        {"the right vector turned by the roll", false, {0, 0, 400}, 90.0, 100, 0, {0, 100, 0}},
        {"Z up", true, {400, 0, 0}, 0.0, 0, 50, {0, 0, 50}},
        {"on the interest nothing moves", false, {0, 0, 0}, 0.0, 100, 50, {0, 0, 0}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        if (lCase.mZUp)
            SetZUp();
        Place(lCase.mStart, Eigen::Vector3d::Zero());
        SetDouble(mCamera->Roll, lCase.mRoll);
        ASSERT_TRUE(mManipulator->BeginManipulation(Mode::Pan, 0, 0));
        EXPECT_TRUE(mManipulator->Manipulate(lCase.mX, lCase.mY));
        ExpectPoint(Position(), lCase.mStart + lCase.mShift);
        ExpectPoint(Interest(), lCase.mShift);
        // The target is not put back between cases, yet the expected position holds no earlier
        // shift. The drag must therefore set it to the new interest, not add to where the last
        // case left it.
        ExpectPoint(KPqxVector4(lAim->LclTranslation.Get().mData), lCase.mShift);
    }
}

TEST_F(PqxCameraManipulator, OrbitTurnsAboutTheUpAxisAndAimsAtTheInterest)
{
    using Eigen::AngleAxisd, Eigen::Vector3d;
    struct Case
    {
        const char *mWhat;
        bool mZUp;
        Vector3d mStart;
        int mX, mY;
        Vector3d mEnd;
        double mTurnTable = 0.0;
    };
    // 0.5 degree a pixel; the offset turns against the drag's right-handed sense, the
    // turntable angle with it.
    const Case lCases[] = {
        {"180 pixels right", false, {0, 0, 10}, 180, 0, AngleAxisd(-M_PI / 2, Vector3d::UnitY()) * Vector3d(0, 0, 10)},
        {"60 pixels left", false, {3, 0, 4}, -60, 0, AngleAxisd(M_PI / 6, Vector3d::UnitY()) * Vector3d(3, 0, 4)},
        {"vertical", false, {0, 0, 10}, 0, 60, AngleAxisd(-M_PI / 6, Vector3d::UnitX()) * Vector3d(0, 0, 10)},
        {"with the turntable at 30", false, {0, 0, 10}, 180, 0,
         AngleAxisd(-M_PI / 3, Vector3d::UnitY()) * Vector3d(0, 0, 10), 30.0},
        {"Z up", true, {10, 0, 0}, 180, 0, AngleAxisd(-M_PI / 2, Vector3d::UnitZ()) * Vector3d(10, 0, 0)},
    };
    // For 180 pixels right the angle is 90 degrees and the camera goes from (0, 0, 10) to (-10, 0,
    // 0). With the turntable at 30 the net turn is 90 - 30 = 60 degrees.
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        if (lCase.mZUp)
            SetZUp();
        Place(lCase.mStart, Vector3d::Zero());
        SetDouble(mCamera->TurnTable, lCase.mTurnTable);
        ASSERT_TRUE(mManipulator->BeginManipulation(Mode::Orbit, 0, 0));
        EXPECT_TRUE(mManipulator->Manipulate(lCase.mX, lCase.mY));
        ExpectPoint(Position(), lCase.mEnd);
        // The interest is the origin, so the viewing axis must be the reversed, normalised
        // position.
        ExpectPoint(Forward(), -lCase.mEnd.normalized());
        EXPECT_EQ(Roll(), 0.0);
    }
}

TEST_F(PqxCameraManipulator, OrbitPastThePoleTurnsTheRollOver)
{
    using Eigen::AngleAxisd, Eigen::Vector3d;
    // Puts the camera at 60 degrees of elevation, about (0, 8.66, 5), so that the pole is 30
    // degrees or 60 pixels away.
    const Vector3d lStart = AngleAxisd(M_PI / 3, Vector3d::UnitX()).inverse() * Vector3d(0, 0, 10);
    ASSERT_GT(lStart[1], 8.0);
    Place(lStart, Vector3d::Zero());
    ASSERT_TRUE(mManipulator->BeginManipulation(Mode::Orbit, 0, 0));
    // 40 pixels add 20 degrees and reach 80, still short of the pole, so the roll stays 0.
    EXPECT_TRUE(mManipulator->Manipulate(0, 40));
    EXPECT_EQ(Roll(), 0.0);
    // The 120 pixels count from the start of the drag, not from the previous call: 60 + 60 = 120
    // degrees, past the pole. The camera is then upside down relative to the up axis, which the
    // roll of 180 makes up for.
    EXPECT_TRUE(mManipulator->Manipulate(0, 120));
    ExpectPoint(Position(), AngleAxisd(-M_PI / 3, Vector3d::UnitX()) * lStart);
    EXPECT_EQ(Roll(), 180.0);
}

TEST_F(PqxCameraManipulator, DragsAreAbsoluteAndTheStartPositionChangesNothing)
{
    Place({0, 0, 10}, {0, 0, 0});
    // This rotation does not aim at the interest. That it survives the first call shows that a
    // drag of zero pixels returns before the camera is aimed.
    mNode->LclRotation.Set(pqxDouble3{{5.0, 6.0, 7.0}});
    ASSERT_TRUE(mManipulator->BeginManipulation(Mode::Orbit, 7, 9));
    EXPECT_TRUE(mManipulator->Manipulate(7, 9));
    ExpectPoint(Position(), {0, 0, 10});
    EXPECT_EQ(mNode->LclRotation.Get()[0], 5.0);

    EXPECT_TRUE(mManipulator->Manipulate(50, 20));
    const KPqxVector4 lFirst = Position();
    const pqxDouble3 lRotation = mNode->LclRotation.Get();
    // A detour and a return to the same pixel must give bit-identical results. That works only if
    // each call starts from the state saved at the beginning, since adding up increments would
    // collect rounding errors.
    EXPECT_TRUE(mManipulator->Manipulate(90, -10));
    EXPECT_TRUE(mManipulator->Manipulate(50, 20));
    EXPECT_EQ(Position(), lFirst);
    EXPECT_EQ(mNode->LclRotation.Get(), lRotation);
}

TEST_F(PqxCameraManipulator, AnOrthographicCameraIsNotOrbited)
{
    Place({0, 0, 10}, {0, 0, 0});
    const int lOrthographic = KPqxCamera::eOrthogonal;
    mCamera->CameraProjectionType.Set(&lOrthographic, ePqxEnum);
    EXPECT_FALSE(mManipulator->BeginManipulation(Mode::Orbit, 0, 0));
    EXPECT_EQ(mManipulator->GetManipulationMode(), Mode::None);
    // A dolly is allowed.
    EXPECT_TRUE(mManipulator->BeginManipulation(Mode::Dolly, 0, 0));

    const int lPerspective = KPqxCamera::ePerspective;
    mCamera->CameraProjectionType.Set(&lPerspective, ePqxEnum);
    ASSERT_TRUE(mManipulator->BeginManipulation(Mode::Orbit, 0, 0));
    // The projection changes in the middle of the drag, so Manipulate has to check it again and
    // cannot rely on the check made when the drag began.
    mCamera->CameraProjectionType.Set(&lOrthographic, ePqxEnum);
    EXPECT_FALSE(mManipulator->Manipulate(100, 0));
    ExpectPoint(Position(), {0, 0, 10});
}

TEST_F(PqxCameraManipulator, SetCameraAimsOrPlacesTheInterest)
{
    Place({0, 3, 0}, {0, 3, -10});
    // Init mode 1 keeps the interest and turns the node towards it.
    mManipulator->SetCamera(mCamera, 1);
    ExpectPoint(Forward(), {0, 0, -1});

    KPqxNode *lAim = AddNode("aim");
    mNode->LookAtProperty.ConnectSrcObject(lAim);
    Place({1, 0, 0}, {1, 0, 5});
    mNode->LclRotation.Set(pqxDouble3{{0.0, 0.0, 90.0}});
    // Init mode 2 works the other way round: the rotation stays and the interest moves onto the
    // viewing axis at its old distance. Turning X by 90 degrees about Z gives Y, and the distance
    // is 5, so (1, 0, 0) becomes (1, 5, 0). The look-at target follows.
    mManipulator->SetCamera(mCamera, 2);
    ExpectPoint(Interest(), {1, 5, 0});
    ExpectPoint(KPqxVector4(lAim->LclTranslation.Get().mData), {1, 5, 0});
    EXPECT_EQ(mNode->LclRotation.Get()[2], 90.0);

    // Another init mode, or a camera in no scene, moves nothing.
    mManipulator->SetCamera(mCamera, 3);
    ExpectPoint(Interest(), {1, 5, 0});
    KPqxCamera *lLoose = KPqxCamera::Create(mManager, "loose");
    KPqxNode::Create(mManager, "loose node")->SetNodeAttribute(lLoose);
    // The camera is still taken and returned by GetCamera, but without a scene neither starting
    // nor continuing a drag works.
    mManipulator->SetCamera(lLoose, 1);
    EXPECT_EQ(mManipulator->GetCamera(), lLoose);
    EXPECT_FALSE(mManipulator->BeginManipulation(Mode::Pan, 0, 0));
    EXPECT_FALSE(mManipulator->Manipulate(5, 5));
    mManipulator->SetCamera(nullptr);
    EXPECT_EQ(mManipulator->GetCamera(), nullptr);
    EXPECT_FALSE(mManipulator->BeginManipulation(Mode::Dolly, 0, 0));
}

TEST_F(PqxCameraManipulator, FramingAimsAtTheMeanOfTheMeshBoxes)
{
    auto lMeshNode = [&](const char *pName, KPqxVector4 pMin, KPqxVector4 pMax, pqxDouble3 pTranslation) {
        KPqxNode *lNode = AddNode(pName);
        KPqxMesh *lMesh = KPqxMesh::Create(mScene, pName);
        lMesh->InitControlPoints(3);
        // The maximum corner goes in first, so a box that relied on the order of the points
        // instead of comparing them would come out wrong.
        lMesh->SetControlPointAt(pMax, 0);
        lMesh->SetControlPointAt(pMin, 1);
        lMesh->SetControlPointAt((pMin + pMax) * 0.5, 2);
        lNode->SetNodeAttribute(lMesh);
        lNode->LclTranslation.Set(pTranslation);
        return lNode;
    };
    KPqxNode *lFirst = lMeshNode("first", KPqxVector4(0, 0, 0), KPqxVector4(2, 2, 2), {{10, 0, 0}});
    KPqxNode *lSecond = lMeshNode("second", KPqxVector4(-1, -1, -1), KPqxVector4(1, 1, 1), {{0, 0, -4}});
    // Only a node's own translation counts.
    lFirst->LclRotation.Set(pqxDouble3{{0, 45, 0}});
    lFirst->LclScaling.Set(pqxDouble3{{3, 3, 3}});
    AddNode("null")->SetNodeAttribute(KPqxNull::Create(mScene, "null"));
    Place({0, 0, 20}, {0, 0, 0});

    // Nothing is selected yet, so the interest stays. A selected node without a mesh, added next,
    // makes no difference either.
    mManipulator->FrameSelected();
    ExpectPoint(Interest(), {0, 0, 0});
    AddNode("selected null")->SetSelected(true);
    mManipulator->FrameSelected();
    ExpectPoint(Interest(), {0, 0, 0});

    lSecond->SetSelected(true);
    mManipulator->FrameSelected();
    // The box of the second mesh is centred on its node's origin, so the interest is the node's
    // translation. The selected node without a mesh is still selected but takes no part in the
    // mean.
    ExpectPoint(Interest(), {0, 0, -4});
    ExpectPoint(Forward(), {0, 0, -1});

    mManipulator->FrameAll();
    // The box centres are (1, 1, 1) + (10, 0, 0) = (11, 1, 1) and (0, 0, -4), with the mean (5.5,
    // 0.5, -1.5). The rotation and scaling of the first node do not enter, and neither does the
    // null.
    ExpectPoint(Interest(), {5.5, 0.5, -1.5}, 1e-6);
    ExpectPoint(Position(), {0, 0, 20});
    ExpectPoint(Forward(), (Eigen::Vector3d(5.5, 0.5, -21.5)).normalized(), 1e-6);
}

TEST_F(PqxCameraManipulator, ACopyDrivesTheSameCameraAndTheEndOfTheCameraStopsBoth)
{
    Place({0, 0, 10}, {0, 0, 0});
    // At the default near plane of 10 the dolly below would be held at its start, so the plane is
    // moved closer first.
    SetDouble(mCamera->NearPlane, 1.0);
    ASSERT_TRUE(mManipulator->BeginManipulation(Mode::Dolly, 3, 4));
    KPqxCameraManipulator *lCopy = KPqxCameraManipulator::Create(mManager, "copy");
    // Copying in the middle of a drag takes the mode and the start of the drag along, in a state
    // object of its own. From the start pixel (3, 4), moving to (43, 4) is 40 pixels and again 1
    // unit.
    lCopy->Copy(*mManipulator);
    EXPECT_EQ(lCopy->GetCamera(), mCamera);
    EXPECT_EQ(lCopy->GetManipulationMode(), Mode::Dolly);
    EXPECT_NE(lCopy->GetState(), mManipulator->GetState());
    EXPECT_TRUE(lCopy->Manipulate(43, 4));
    ExpectPoint(Position(), {0, 0, 9});

    mCamera->Destroy();
    EXPECT_EQ(mManipulator->GetCamera(), nullptr);
    EXPECT_EQ(lCopy->GetCamera(), nullptr);
    EXPECT_FALSE(lCopy->Manipulate(10, 10));
    // Framing without a camera has to return without effect, and ending the drag must still reset
    // the mode.
    mManipulator->FrameAll();
    lCopy->EndManipulation();
    EXPECT_EQ(lCopy->GetManipulationMode(), Mode::None);
}

} // namespace pqx_camera_manipulator_test
