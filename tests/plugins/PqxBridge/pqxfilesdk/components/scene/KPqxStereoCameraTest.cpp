// The stereo camera: its ten properties ahead of the camera's, the eye cameras and the
// connections to them, the film offsets and the eye matrices by mode.
#include "scene/KPqxCameraStereo.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_stereo_camera_test {

// Checks a stereo rig against results worked out separately: written formulas for the film offsets
// and Eigen transforms for the matrices. MakeRig supplies a rig with both eye cameras, and tables
// of cases take it through the modes. In those cases the rig has no node, so the mode shows in the
// local matrices only; the last test attaches it to a node to get global ones. The text below
// holds one line for each of the rig's own properties, with name, type, value, an A if animatable
// and the enum's choices, and must fit a new rig as well as a reset one.
const char *const s_sStereoTable = R"(Stereo|Enum|0|-|None;Converged;Off-axis;Parallel
InteraxialSeparation|Number|0|A|
ZeroParallax|Number|0|A|
ToeInAdjust|Number|0|A|
FilmOffsetRightCam|Number|0|A|
FilmOffsetLeftCam|Number|0|A|
RightCamera|object||-|
LeftCamera|object||-|
PrecompFileName|KString||-|
RelativePrecompFileName|KString||-|)";

/// The SDK's row-vector matrix against Eigen's column-vector transform.
void ExpectMatrix(const KPqxMatrix &pMatrix, const Eigen::Affine3d &pExpected)
{
    // The indices are swapped between the two sides because a row-vector matrix is the transpose
    // of the column-vector one: the translation stands in row 3 here and in column 3 in Eigen.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pMatrix.Get(r, c), pExpected.matrix()(c, r), 1e-9) << r << ", " << c;
}

class PqxStereoCamera : public ManagedObjects
{
protected:
    /// A rig with both eyes and the settings.
    KPqxCameraStereo *MakeRig(KPqxCameraStereo::EStereoType pMode, double pSeparation, double pParallax,
                              double pToeIn)
    {
        // The rig has no node yet and keeps the default focal length and film offsets, so a test
        // that depends on any of these has to set them afterwards.
        KPqxCameraStereo *lRig = KPqxCameraStereo::Create(mManager, "rig");
        lRig->SetLeftCamera(KPqxCamera::Create(mManager, "left"));
        lRig->SetRightCamera(KPqxCamera::Create(mManager, "right"));
        lRig->Stereo.Set(pMode);
        lRig->InteraxialSeparation.Set(pSeparation);
        lRig->ZeroParallax.Set(pParallax);
        lRig->ToeInAdjust.Set(pToeIn);
        return lRig;
    }
};

TEST_F(PqxStereoCamera, ANewRigHasItsTenPropertiesAheadOfTheCamerasAndNoEyes)
{
    // The rig examined is the second one made, so its table may not depend on being the first of
    // its class.
    KPqxCameraStereo::Create(mManager, "template");
    KPqxCameraStereo *lRig = KPqxCameraStereo::Create(mManager, "rig");
    ExpectPropertyTable(lRig, s_sStereoTable, false);
    const std::vector<std::string> lNames = PropertyNames(lRig);
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "camera");
    const std::vector<std::string> lCameraNames = PropertyNames(lCamera);
    ASSERT_EQ(lCameraNames.size(), 106u);
    ASSERT_EQ(lNames.size(), 116u);
    // Of the 116 names the first 10 are the rig's own, and the other 106 must be those of a plain
    // camera in the same order. A property added to either class changes these numbers.
    EXPECT_EQ(std::vector<std::string>(lNames.begin() + 10, lNames.end()), lCameraNames);
    EXPECT_EQ(lNames.back(), "Color");

    EXPECT_EQ(lRig->GetLeftCamera(), nullptr);
    EXPECT_EQ(lRig->GetRightCamera(), nullptr);
    // There is no left camera to ask here, and the result must still be 0.
    EXPECT_EQ(lRig->ComputeLeftFilmOffset(), 0.0);
    EXPECT_EQ(lRig->GetAttributeType(), 8);
    ASSERT_EQ(lRig->GetTypeFlags().GetCount(), 1);
    EXPECT_STREQ(lRig->GetTypeFlags().GetStringAt(0), "CameraStereo");

    // Two of the rig's own properties and one of the camera's are changed, so Reset has to restore
    // both groups. The focal length is then compared with that of the untouched camera.
    lRig->Stereo.Set(2);
    lRig->InteraxialSeparation.Set(4.0);
    const double lFocal = 80.0;
    lRig->FocalLength.Set(&lFocal, ePqxDouble);
    lRig->Reset();
    ExpectPropertyTable(lRig, s_sStereoTable, false);
    EXPECT_EQ(PropertyNames(lRig), lNames);
    EXPECT_EQ(lRig->FocalLength.Get<double>(ePqxDouble), lCamera->FocalLength.Get<double>(ePqxDouble));
}

TEST_F(PqxStereoCamera, ConnectPropertiesNeedsBothEyes)
{
    KPqxCameraStereo *lRig = KPqxCameraStereo::Create(mManager, "rig");
    KPqxCamera *lLeft = KPqxCamera::Create(mManager, "left");
    EXPECT_FALSE(lRig->SetLeftCamera(nullptr));
    EXPECT_TRUE(lRig->SetLeftCamera(lLeft));
    EXPECT_EQ(lRig->GetLeftCamera(), lLeft);
    // With one eye missing the call fails as a whole: the left camera must not be left connected,
    // which the source count below confirms.
    EXPECT_FALSE(lRig->ConnectProperties());
    EXPECT_EQ(lLeft->FocalLength.GetSrcPropertyCount(), 0);

    KPqxCamera *lRight = KPqxCamera::Create(mManager, "right");
    EXPECT_TRUE(lRig->SetRightCamera(lRight));
    // A second camera stays behind the first.
    EXPECT_TRUE(lRig->SetRightCamera(KPqxCamera::Create(mManager, "spare")));
    EXPECT_EQ(lRig->GetRightCamera(), lRight);
    ASSERT_TRUE(lRig->ConnectProperties());
    const char *const lFollowed[] = {"FocalLength", "FarPlane",   "NearPlane",
                                     "FilmWidth",   "FilmHeight", "FilmSqueezeRatio"};
    for (KPqxCamera *lEye : {lLeft, lRight}) {
        for (const char *lName : lFollowed) {
            SCOPED_TRACE(lName);
            const KPqxProperty lProperty = lEye->FindProperty(lName);
            ASSERT_EQ(lProperty.GetSrcPropertyCount(), 1);
            // The link runs from the rig's property to the eye's property of the same name, and
            // the eye has no other source.
            EXPECT_EQ(lProperty.GetSrcProperty(0), lRig->FindProperty(lName));
        }
    }
    // The right eye was connected after the left one: its properties come later in the rig's list.
    const KPqxProperty lRigFocal = lRig->FocalLength;
    ASSERT_EQ(lRigFocal.GetDstPropertyCount(), 2);
    EXPECT_EQ(lRigFocal.GetDstProperty(0), lLeft->FocalLength);
    EXPECT_EQ(lRigFocal.GetDstProperty(1), lRight->FocalLength);
    // The film offset is not linked, as it can differ between the eyes; the next test works it out
    // by mode.
    EXPECT_EQ(lRig->FilmOffsetX.GetDstPropertyCount(), 0);
}

TEST_F(PqxStereoCamera, FilmOffsetsByMode)
{
    struct Case
    {
        const char *mWhat;
        KPqxCameraStereo::EStereoType mMode;
        double mParallax;
        double mLeft;
        double mRight;
    };
    // Focal length times separation is 35 * 6.5 = 227.5, and divided by 100 * 50.8 = 5080 that
    // gives about 0.04478. In the off-axis mode the left eye adds this to its 0.1 and the right
    // eye subtracts it.
    const double lShift = 35.0 * 6.5 / (100.0 * 50.8);
    const Case lCases[] = {
        {"none", KPqxCameraStereo::eNone, 100.0, 0.0, 0.0},
        {"parallel", KPqxCameraStereo::eParallel, 100.0, 0.0, 0.0},
        {"converged", KPqxCameraStereo::eConverged, 100.0, 0.1, 0.1},
        {"off-axis", KPqxCameraStereo::eOffAxis, 100.0, 0.1 + lShift, 0.1 - lShift},
        // No parallax gives no shift rather than an infinite offset.
        {"off-axis without parallax", KPqxCameraStereo::eOffAxis, 0.0, 0.1, 0.1},
        {"another mode", static_cast<KPqxCameraStereo::EStereoType>(9), 100.0, 0.3, 0.7},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KPqxCameraStereo *lRig = MakeRig(lCase.mMode, 6.5, lCase.mParallax, 0.0);
        const double lFocal = 35.0;
        lRig->FocalLength.Set(&lFocal, ePqxDouble);
        lRig->FilmOffsetLeftCam.Set(0.1);
        lRig->FilmOffsetRightCam.Set(0.1);
        // The eyes' own offsets differ from the rig's 0.1, so a result shows where it came from.
        // None and parallel give 0, converged and off-axis start from the rig's 0.1, and the
        // unlisted mode 9 returns the eyes' own 0.3 and 0.7.
        const double lLeftOwn = 0.3, lRightOwn = 0.7;
        lRig->GetLeftCamera()->FilmOffsetX.Set(&lLeftOwn, ePqxDouble);
        lRig->GetRightCamera()->FilmOffsetX.Set(&lRightOwn, ePqxDouble);
        EXPECT_NEAR(lRig->ComputeLeftFilmOffset(), lCase.mLeft, 1e-12);
        EXPECT_NEAR(lRig->ComputeRightFilmOffset(), lCase.mRight, 1e-12);
    }
    // These two lines check the expected values themselves against plain figures, not the rig.
    EXPECT_NEAR(0.1 + lShift, 0.14478, 1e-5);
    EXPECT_NEAR(0.1 - lShift, 0.05522, 1e-5);
}

TEST_F(PqxStereoCamera, EyeMatricesByMode)
{
    using Eigen::AngleAxisd, Eigen::Translation3d, Eigen::Vector3d;
    const double lDegrees = 57.29577951308232;
    // Half the separation over the parallax is 3.25 / 100 = 0.0325, whose arctangent is about
    // 1.8615 degrees; the toe-in of 1 degree is added to it.
    const double lConverged = std::atan(0.0325) * lDegrees + 1.0;
    struct Case
    {
        const char *mWhat;
        KPqxCameraStereo::EStereoType mMode;
        double mSeparation;
        double mShift;
        double mTurn;
    };
    // Every rig here gets a toe-in of 1, but only off-axis and converged turn by it. None ignores
    // the separation as well.
    const Case lCases[] = {
        {"none", KPqxCameraStereo::eNone, 6.5, 0.0, 0.0},
        {"parallel", KPqxCameraStereo::eParallel, 6.5, 3.25, 0.0},
        {"off-axis", KPqxCameraStereo::eOffAxis, 6.5, 3.25, 1.0},
        {"converged", KPqxCameraStereo::eConverged, 6.5, 3.25, lConverged},
        // No separation converges at no angle (rather than NaN at zero parallax).
        {"converged without separation", KPqxCameraStereo::eConverged, 0.0, 0.0, 1.0},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        // The row without separation gets zero parallax too, which would make the ratio 0 / 0.
        // Only the toe-in is left as its turn.
        KPqxCameraStereo *lRig =
            MakeRig(lCase.mMode, lCase.mSeparation, lCase.mSeparation == 0.0 ? 0.0 : 100.0, 1.0);
        // One row serves both eyes: the left one takes shift and turn negated, so at a separation
        // of 6.5 the eyes stand at x = -3.25 and x = 3.25.
        for (double lSide : {-1.0, 1.0}) {
            const KPqxAffineMatrix lLocal =
                lSide < 0 ? lRig->GetLeftCameraLocalMatrix() : lRig->GetRightCameraLocalMatrix();
            EXPECT_NEAR(lLocal.GetT()[0], lSide * lCase.mShift, 1e-12);
            // The matrix reports its rotation in degrees, while Eigen takes radians, hence the
            // division by lDegrees below.
            EXPECT_NEAR(lLocal.GetR()[1], lSide * lCase.mTurn, 1e-9);
            ExpectMatrix(lLocal, Eigen::Affine3d(Translation3d(lSide * lCase.mShift, 0, 0) *
                                                 AngleAxisd(lSide * lCase.mTurn / lDegrees, Vector3d::UnitY())));
            // Without a node the eye stands nowhere in particular.
            const KPqxAffineMatrix lGlobal =
                lSide < 0 ? lRig->GetLeftCameraGlobalMatrix() : lRig->GetRightCameraGlobalMatrix();
            ExpectMatrix(lGlobal, Eigen::Affine3d::Identity());
        }
    }
    EXPECT_NEAR(lConverged, 2.8615, 1e-4);
}

TEST_F(PqxStereoCamera, OnANodeTheEyesFollowTheNodesGlobalTransform)
{
    using Eigen::AngleAxisd, Eigen::Translation3d, Eigen::Vector3d;
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxNode *lParent = KPqxNode::Create(lScene, "parent");
    KPqxNode *lNode = KPqxNode::Create(lScene, "node");
    lScene->GetRootNode()->AddChild(lParent);
    lParent->AddChild(lNode);
    lParent->LclTranslation.Set(pqxDouble3{{0.0, 5.0, 0.0}});
    lNode->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    lNode->LclRotation.Set(pqxDouble3{{0.0, 0.0, 90.0}});
    KPqxCameraStereo *lRig = MakeRig(KPqxCameraStereo::eConverged, 6.5, 100.0, 1.0);
    lNode->SetNodeAttribute(lRig);

    // This is the converged angle of the previous test, about 2.8615 degrees, turned back into
    // radians for Eigen.
    const double lTurn = (std::atan(0.0325) * 57.29577951308232 + 1.0) / 57.29577951308232;
    // The parent is not rotated, so its (0, 5, 0) and the node's (1, 2, 3) simply add up to (1, 7,
    // 3).
    const Eigen::Affine3d lGlobal(Translation3d(1, 7, 3) * AngleAxisd(M_PI / 2, Vector3d::UnitZ()));
    // The rightmost factor acts first: the eye turns about its own Y, moves along the node's X and
    // then takes the node's global transform. The node's quarter turn about Z maps its X to the
    // world's Y, so the left eye stands at (1, 3.75, 3).
    ExpectMatrix(lRig->GetLeftCameraGlobalMatrix(),
                 lGlobal * Translation3d(-3.25, 0, 0) * AngleAxisd(-lTurn, Vector3d::UnitY()));
    ExpectMatrix(lRig->GetRightCameraGlobalMatrix(),
                 lGlobal * Translation3d(3.25, 0, 0) * AngleAxisd(lTurn, Vector3d::UnitY()));
}

} // namespace pqx_stereo_camera_test
