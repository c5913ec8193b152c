// The producer cameras of a scene: their nodes and views, the default camera name, copying,
// the switcher and what destroying the record takes with it.
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxError.h"
#include "geometry/KPqxSceneCameras.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_scene_cameras_test {

pqxDouble3 Vector3(const KPqxProperty &pProperty)
{
    return pProperty.Get<pqxDouble3>(ePqxDouble3);
}

class PqxSceneCameras : public ManagedObjects
{
protected:
    PqxSceneCameras()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mCameras(KPqxSceneCameras::Create(mScene))
    {
    }
    ~PqxSceneCameras() override { KPqxSceneCameras::Destroy(mCameras); }

    KPqxScene *mScene;
    KPqxSceneCameras *mCameras;
};

TEST_F(PqxSceneCameras, TheSevenCamerasSitOnHiddenNodesOutsideTheTreeWithTheirViews)
{
    ASSERT_NE(mCameras, nullptr);
    EXPECT_EQ(KPqxSceneCameras::Create(nullptr), nullptr);
    EXPECT_EQ(mCameras->GetDefaultCamera(), KString("Producer Perspective"));
    EXPECT_EQ(mCameras->GetDefaultViewingMode(), 0);
    EXPECT_EQ(mCameras->GetCameraSwitcher(), nullptr);
    struct
    {
        const char *mName;
        pqxDouble3 mPosition;
        pqxDouble3 mUp;
        bool mShow;
    } const lViews[] = {
        {"Producer Perspective", {{0, 71.3, 287.5}}, {{0, 1, 0}}, false},
        {"Producer Top", {{0, 4000, 0}}, {{0, 0, -1}}, false},
        {"Producer Bottom", {{0, -4000, 0}}, {{0, 0, -1}}, false},
        {"Producer Front", {{0, 0, 4000}}, {{0, 1, 0}}, false},
        {"Producer Back", {{0, 0, -4000}}, {{0, 1, 0}}, true},
        {"Producer Right", {{4000, 0, 0}}, {{0, 1, 0}}, true},
        {"Producer Left", {{-4000, 0, 0}}, {{0, 1, 0}}, true},
    };
    for (int i = 0; i < KPqxSceneCameras::eProducerCameraCount; ++i) {
        const auto &v = lViews[i];
        SCOPED_TRACE(v.mName);
        KPqxCamera *lCamera = mCameras->GetProducerCamera(i);
        ASSERT_NE(lCamera, nullptr);
        EXPECT_TRUE(mCameras->IsProducerCamera(lCamera));
        KPqxNode *lNode = lCamera->GetNode(0);
        ASSERT_NE(lNode, nullptr);
        EXPECT_STREQ(lNode->GetName(), v.mName);
        EXPECT_EQ(lNode->GetParent(), nullptr);
        EXPECT_FALSE(lNode->GetVisibility());
        EXPECT_EQ(lNode->Show.Get(), v.mShow);
        EXPECT_EQ(Vector3(lCamera->Position), v.mPosition);
        EXPECT_EQ(Vector3(lCamera->UpVector), v.mUp);
        const bool lPerspective = i == KPqxSceneCameras::ePerspective;
        // The perspective camera's node stays where it is; the others move with their camera.
        const pqxDouble3 lNodePlace = lPerspective ? pqxDouble3{{0, 0, 0}} : v.mPosition;
        EXPECT_EQ(lNode->LclTranslation.Get(), lNodePlace);
        EXPECT_EQ(lCamera->CameraProjectionType.Get<int>(ePqxEnum),
                  lPerspective ? KPqxCamera::ePerspective : KPqxCamera::eOrthogonal);
        EXPECT_EQ(lCamera->GetNearPlane(), lPerspective ? 10.0 : 1.0);
        EXPECT_EQ(lCamera->GetFarPlane(), lPerspective ? 4000.0 : 30000.0);
        EXPECT_EQ(lCamera->FieldOfView.Get<double>(ePqxDouble), 40.0);
        EXPECT_DOUBLE_EQ(lCamera->FocalLength.Get<double>(ePqxDouble), lCamera->ComputeFocalLength(40.0));
    }
    EXPECT_EQ(mCameras->GetProducerCamera(7), nullptr);
    EXPECT_EQ(mScene->GetRootNode()->GetChildCount(), 0);
}

TEST_F(PqxSceneCameras, RestoringTheDefaultsPutsChangedCamerasBack)
{
    KPqxCamera *lTop = mCameras->GetProducerCamera(KPqxSceneCameras::eTop);
    lTop->SetNearPlane(50.0);
    lTop->SetPosition(KPqxVector4(1, 2, 3, 0));
    ASSERT_TRUE(mCameras->SetDefaultCamera("Producer Top"));
    mCameras->SetDefaultViewingMode(3);
    mCameras->RestoreProducerCameraDefaults();
    EXPECT_EQ(mCameras->GetDefaultCamera(), KString("Producer Perspective"));
    EXPECT_EQ(mCameras->GetDefaultViewingMode(), 0);
    EXPECT_EQ(lTop->GetNearPlane(), 1.0);
    EXPECT_EQ(Vector3(lTop->Position), (pqxDouble3{{0, 4000, 0}}));
    EXPECT_EQ(lTop->GetNode(0)->LclTranslation.Get(), (pqxDouble3{{0, 4000, 0}}));
}

TEST_F(PqxSceneCameras, TheDefaultCameraMustNameACamera)
{
    KPqxNode *lInScene = KPqxNode::Create(mScene, "Shot Camera");
    ASSERT_NE(lInScene, nullptr);
    KPqxNode::Create(mManager, "Loose Camera");
    struct
    {
        const char *mName;
        bool mAccepted;
        int mCode;
        const char *mText;
    } const lCases[] = {
        {"Camera Switcher", true, -1, nullptr},
        {"Producer Left", true, -1, nullptr},
        {"Shot Camera", true, -1, nullptr},
        {"producer top", false, 1, "Unknown camera name."},
        {"Loose Camera", false, 1, "Unknown camera name."},
        {"Nobody", false, 1, "Unknown camera name."},
        {nullptr, false, 0, "Null parameter."},
    };
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mName ? c.mName : "null");
        mCameras->GetError()->ClearLastError();
        ASSERT_TRUE(mCameras->SetDefaultCamera("Producer Back"));
        EXPECT_EQ(mCameras->SetDefaultCamera(c.mName), c.mAccepted);
        EXPECT_EQ(mCameras->GetDefaultCamera(), KString(c.mAccepted ? c.mName : "Producer Back"));
        EXPECT_EQ(mCameras->GetLastErrorID(), c.mCode);
        if (c.mText) {
            EXPECT_STREQ(mCameras->GetLastErrorString(), c.mText);
        }
    }
}

TEST_F(PqxSceneCameras, CopyingTakesTheProducerNamesExactlyAndTheSettingsAcross)
{
    KPqxCamera *lFile = KPqxCamera::Create(mManager, "from the file");
    lFile->SetFarPlane(12345.0);
    EXPECT_FALSE(mCameras->CopyProducerCamera(KString("Producer left"), lFile));
    EXPECT_FALSE(mCameras->CopyProducerCamera(KString(""), lFile));
    EXPECT_FALSE(mCameras->CopyProducerCamera(KString("Producer Left"), nullptr));
    EXPECT_FALSE(mCameras->CopyProducerCamera(KString("Camera Switcher"), lFile));
    EXPECT_EQ(mCameras->GetProducerCamera(KPqxSceneCameras::eLeft)->GetFarPlane(), 30000.0);
    EXPECT_EQ(mCameras->GetLastErrorID(), -1);
    EXPECT_TRUE(mCameras->CopyProducerCamera(KString("Producer Left"), lFile));
    EXPECT_EQ(mCameras->GetProducerCamera(KPqxSceneCameras::eLeft)->GetFarPlane(), 12345.0);
    EXPECT_FALSE(mCameras->IsProducerCamera(lFile));

    // The record's copy: name, mode and cameras, not the switcher.
    KPqxSceneCameras *lOther = KPqxSceneCameras::Create(mScene);
    KPqxSceneCameras *lEmpty = KPqxSceneCameras::Create(mScene, false);
    ASSERT_NE(lEmpty, nullptr);
    EXPECT_FALSE(lEmpty->CopyProducerCamera(KString("Producer Left"), lFile)) << "no camera made";
    ASSERT_TRUE(mCameras->SetDefaultCamera("Producer Front"));
    mCameras->SetDefaultViewingMode(2);
    mCameras->SetCameraSwitcher(KPqxCameraSwitcher::Create(mManager, "switcher"));
    lOther->CopyFrom(*mCameras);
    EXPECT_EQ(lOther->GetDefaultCamera(), KString("Producer Front"));
    EXPECT_EQ(lOther->GetDefaultViewingMode(), 2);
    EXPECT_EQ(lOther->GetProducerCamera(KPqxSceneCameras::eLeft)->GetFarPlane(), 12345.0);
    EXPECT_NE(lOther->GetProducerCamera(KPqxSceneCameras::eLeft), mCameras->GetProducerCamera(KPqxSceneCameras::eLeft));
    EXPECT_EQ(lOther->GetCameraSwitcher(), nullptr);
    lEmpty->CopyFrom(*mCameras);
    EXPECT_EQ(lEmpty->GetDefaultCamera(), KString("Producer Front"));
    EXPECT_EQ(lEmpty->GetProducerCamera(0), nullptr);
    KPqxSceneCameras::Destroy(lOther);
    KPqxSceneCameras::Destroy(lEmpty);
}

TEST_F(PqxSceneCameras, TheSwitcherIsNoProducerAndItsNodeGoesWhenReplaced)
{
    const auto SwitcherOnNode = [&](const char *pName) {
        KPqxCameraSwitcher *lSwitcher = KPqxCameraSwitcher::Create(mManager, pName);
        KPqxNode::Create(mManager, pName)->SetNodeAttribute(lSwitcher);
        return lSwitcher;
    };
    KPqxCameraSwitcher *lFirst = SwitcherOnNode("first");
    mCameras->SetCameraSwitcher(lFirst);
    EXPECT_EQ(mCameras->GetCameraSwitcher(), lFirst);
    EXPECT_FALSE(mCameras->IsProducerCamera(lFirst));
    EXPECT_FALSE(mCameras->IsProducerCamera(nullptr));
    const int lBefore = mManager->GetObjectCount();
    mCameras->SetCameraSwitcher(lFirst);
    EXPECT_EQ(mManager->GetObjectCount(), lBefore) << "holding the same switcher again destroys nothing";
    KPqxCameraSwitcher *lSecond = SwitcherOnNode("second");
    mCameras->SetCameraSwitcher(lSecond);
    EXPECT_EQ(mManager->GetObjectCount(), lBefore) << "the first switcher and its node went";
    EXPECT_EQ(mCameras->GetCameraSwitcher(), lSecond);
    // A switcher on no node stays when replaced.
    KPqxCameraSwitcher *lLoose = KPqxCameraSwitcher::Create(mManager, "loose");
    mCameras->SetCameraSwitcher(lLoose);
    const int lWithLoose = mManager->GetObjectCount();
    mCameras->SetCameraSwitcher(nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lWithLoose);
}

TEST_F(PqxSceneCameras, DestroyingTheRecordDestroysTheCameraNodes)
{
    const int lBefore = mManager->GetObjectCount();
    KPqxSceneCameras *lOther = KPqxSceneCameras::Create(mScene);
    ASSERT_NE(lOther, nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lBefore + 14);
    lOther->SetCameraSwitcher(KPqxCameraSwitcher::Create(mManager, "switcher"));
    KPqxNode::Create(mManager, "switcher node")->SetNodeAttribute(lOther->GetCameraSwitcher());
    KPqxSceneCameras::Destroy(lOther);
    EXPECT_EQ(mManager->GetObjectCount(), lBefore);

    KPqxSceneCameras *lWithoutScene = KPqxSceneCameras::Create(nullptr, false);
    ASSERT_NE(lWithoutScene, nullptr);
    EXPECT_FALSE(lWithoutScene->CreateProducerCameras());
    EXPECT_STREQ(lWithoutScene->GetLastErrorString(), "Null parameter.");
    KPqxSceneCameras::Destroy(lWithoutScene);
}

} // namespace pqx_scene_cameras_test
