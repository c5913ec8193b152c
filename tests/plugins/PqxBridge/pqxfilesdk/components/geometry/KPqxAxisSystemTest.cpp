// The scene's up axis: the axis system's up vector and the global settings that store it.
#include "geometry/KPqxAxisSystem.h"

#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxSceneObjects.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_axis_system_test {

class PqxAxisSystem : public ManagedObjects
{
};

TEST_F(PqxAxisSystem, TheUpVectorAndItsSign)
{
    struct Case
    {
        int mUp;
        KPqxAxisSystem::EUpVector mExpected;
        int mSign;
    };
    const Case lCases[] = {{1, KPqxAxisSystem::eXAxis, 1},  {2, KPqxAxisSystem::eYAxis, 1},
                           {-3, KPqxAxisSystem::eZAxis, -1}, {7, KPqxAxisSystem::eYAxis, 1},
                           {0, KPqxAxisSystem::eYAxis, 1}};
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mUp);
        int lSign = 0;
        EXPECT_EQ(KPqxAxisSystem(lCase.mUp).GetUpVector(lSign), lCase.mExpected);
        EXPECT_EQ(lSign, lCase.mSign);
    }
    int lSign = 0;
    EXPECT_EQ(KPqxAxisSystem().GetUpVector(lSign), KPqxAxisSystem::eYAxis);
}

TEST_F(PqxAxisSystem, TheGlobalSettingsAnswerWhatUpAxisHolds)
{
    KPqxGlobalSettings *lSettings = KPqxGlobalSettings::Create(mManager, "settings");
    int lSign = 0;
    EXPECT_EQ(lSettings->GetAxisSystem().GetUpVector(lSign), KPqxAxisSystem::eYAxis);
    lSettings->UpAxis.Set(2);
    EXPECT_EQ(lSettings->GetAxisSystem().GetUpVector(lSign), KPqxAxisSystem::eZAxis);
    lSettings->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eXAxis));
    EXPECT_EQ(lSettings->UpAxis.Get(), 0);
    EXPECT_EQ(lSettings->GetAxisSystem(), KPqxAxisSystem(KPqxAxisSystem::eXAxis));
}

} // namespace pqx_axis_system_test
