// Temporary animation curves of a scene, and data types by name.
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;

namespace k_pqx_scene_anim_curve_test {

class PqxSceneServices : public test::ManagedObjects
{
};

TEST_F(PqxSceneServices, CreateAnimCurveConnectsTheCurveAsASource)
{
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    ASSERT_NE(lScene, nullptr);
    KPqxAnimCurve *lCurve = KPqxScene::CreateAnimCurve(lScene, "temp");
    ASSERT_NE(lCurve, nullptr);
    EXPECT_STREQ(lCurve->GetName(), "temp");
    // The new curve hangs on the scene as a source and can be found by class and name, without any
    // animation stack or layer.
    EXPECT_EQ(lScene->FindSrcObjectOfClass(KPqxAnimCurve::ClassId, "temp"), lCurve);
    EXPECT_EQ(lCurve->GetScene(), lScene);
    lCurve->Destroy();
    // Destroying the curve also cuts its link, so the scene no longer finds it.
    EXPECT_EQ(lScene->FindSrcObjectOfClass(KPqxAnimCurve::ClassId, "temp"), nullptr);
    // Without a scene no curve is made and the answer is null.
    EXPECT_EQ(KPqxScene::CreateAnimCurve(nullptr, "temp"), nullptr);
}

TEST_F(PqxSceneServices, DataTypeFromName)
{
    const KPqxDataType lNumber = mManager->GetDataTypeFromName("Number");
    EXPECT_TRUE(lNumber.Valid());
    EXPECT_EQ(lNumber, DTNumber);
    // The type called "Number" stores a double.
    EXPECT_EQ(lNumber.GetType(), ePqxDouble);
    // An unknown name and a null one both give an invalid type, so callers must ask Valid before
    // using the result.
    EXPECT_FALSE(mManager->GetDataTypeFromName("NoSuchType").Valid());
    EXPECT_FALSE(mManager->GetDataTypeFromName(nullptr).Valid());
}

} // namespace k_pqx_scene_anim_curve_test
