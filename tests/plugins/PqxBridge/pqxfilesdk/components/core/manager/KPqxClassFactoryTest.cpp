// Class factories: abstract classes make nothing, the animation curve makes a curve of keys,
// widget kinds share one class, a failing allocation runs no construction step, and a clone's
// source reaches the construction step.
#include "core/manager/KPqxSdkManager.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/documents/KPqxUIDefinitions.h"
#include "core/objects/KPqxObject.h"
#include "scene/KPqxNode.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_class_factory_test {

// Creates objects through the manager by class id and checks which C++ type comes out, which
// run-time class it reports and what was allocated on the way. The type and the run-time class can
// differ: one factory may serve several registered classes, so the tests examine both. The
// allocation counters of the base fixture are read before and after a call, or set to fail, to
// show that refused creations leave nothing behind.
class KPqxClassFactory : public ManagedObjects
{
};

TEST_F(KPqxClassFactory, AbstractClassesMakeNothing)
{
    for (const char *lName : {"KPqxAnimCurveBase", "KPqxAnimEvaluator", "KPqxBindingTableBase", "KPqxPreviewGenerator",
                              "KPqxThumbnailGenerator", "KPqxUIObject", "KPqxImageWidgetPreviewGenerator",
                              "KPqxImageProcess"}) {
        const KPqxClassId lClass = mManager->FindClass(lName);
        ASSERT_TRUE(lClass.IsValid()) << lName;
        // Taken anew for each class, so the message names the one that allocated. The null result
        // alone would not show an object that was built and then thrown away.
        const size_t lAllocs = Counts().mAllocs;
        const int lObjects = mManager->GetObjectCount();
        EXPECT_EQ(mManager->CreateObject(lClass, "none"), nullptr) << lName;
        EXPECT_EQ(Counts().mAllocs, lAllocs) << lName << " allocated";
        EXPECT_EQ(mManager->GetObjectCount(), lObjects);
    }
}

TEST_F(KPqxClassFactory, TheAnimationCurveMakesACurveOfKeys)
{
    KPqxObject *lCurve = mManager->CreateObject(KPqxAnimCurve::ClassId, "curve");
    ASSERT_NE(lCurve, nullptr);
    EXPECT_NE(dynamic_cast<KPqxAnimCurveKFCurve *>(lCurve), nullptr);
    // The object is of the derived C++ type but carries the class id it was requested by.
    EXPECT_EQ(lCurve->GetRuntimeClassId(), KPqxAnimCurve::ClassId);
    EXPECT_TRUE(lCurve->Is(KPqxAnimCurve::ClassId));
    EXPECT_EQ(lCurve->GetNameWithPrefix(), "AnimCurve::curve");
    EXPECT_NE(KPqxAnimCurveKFCurve::Create(mManager, "by the other id"), nullptr);
}

TEST_F(KPqxClassFactory, WidgetKindsAreWidgetDefinitionsOfTheirOwnRunTimeClass)
{
    KPqxObject *lAngle = mManager->CreateObject(mManager->FindClass("KPqxUIWidgetAngle"), "angle");
    KPqxObject *lColor = mManager->CreateObject(mManager->FindClass("KPqxUIWidgetColor"), "color");
    ASSERT_NE(lAngle, nullptr);
    ASSERT_NE(lColor, nullptr);
    EXPECT_NE(dynamic_cast<KPqxUIWidgetDefinition *>(lAngle), nullptr);
    EXPECT_NE(dynamic_cast<KPqxUIWidgetDefinition *>(lColor), nullptr);
    // Both are the same C++ type, so only the run-time class tells an angle widget from a colour
    // widget.
    EXPECT_NE(lAngle->GetRuntimeClassId(), lColor->GetRuntimeClassId());
    EXPECT_STREQ(lAngle->GetTypeName(), "KPqxUIWidgetAngle");
    EXPECT_STREQ(lColor->GetTypeName(), "KPqxUIWidgetColor");
    EXPECT_TRUE(lAngle->IsRuntimeClass());

    // The given text becomes both the class name and the file sub-type, and the new class can be
    // used at once.
    const KPqxClassId lKind = KPqxUIWidgetDefinition::RegisterWidgetKind(mManager, "TestWidgetSlider");
    ASSERT_TRUE(lKind.IsValid());
    EXPECT_EQ(lKind.GetParent(), KPqxUIWidgetDefinition::ClassId);
    EXPECT_EQ(lKind.GetPqxFileSubTypeName(), "TestWidgetSlider");
    EXPECT_EQ(mManager->FindClass("TestWidgetSlider"), lKind);
    EXPECT_NE(dynamic_cast<KPqxUIWidgetDefinition *>(mManager->CreateObject(lKind, "slider")), nullptr);
}

TEST_F(KPqxClassFactory, AFailedAllocationRunsNoConstructionStep)
{
    const int lObjects = mManager->GetObjectCount();
    // The switch stays on until cleared, so it must be reset before anything that needs memory
    // again.
    Counts().mFail = true;
    EXPECT_EQ(MakeThing("never"), nullptr);
    EXPECT_EQ(KPqxNode::Create(mManager, "never"), nullptr);
    Counts().mFail = false;
    EXPECT_TRUE(TestThing::s_aForceSets.empty()) << "no construction step ran";
    EXPECT_EQ(mManager->GetObjectCount(), lObjects);
}

TEST_F(KPqxClassFactory, ACloneHandsItsSourceToTheConstructionStep)
{
    KPqxThumbnail *lFresh = KPqxThumbnail::Create(mManager, "fresh");
    ASSERT_NE(lFresh, nullptr);
    EXPECT_FALSE(lFresh->IsReferencing()) << "a fresh object is built without source";
    KPqxObject *lClone = lFresh->Clone(1);
    ASSERT_NE(lClone, nullptr);
    EXPECT_NE(dynamic_cast<KPqxThumbnail *>(lClone), nullptr);
    // The clone points back to its source, which the fresh object above lacks.
    EXPECT_EQ(lClone->GetReferencedObject(), lFresh);
}

} // namespace pqx_class_factory_test
