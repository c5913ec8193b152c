// The motion-capture state of the I/O settings: the time mode and frame-rate option, the frame
// period, and the kept object with its ownership option.
#include "fileio/KPqxMotionInfo.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxAsfSkeleton.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_motion_info_test {

constexpr const char *cImportRate = "Import|AdvOptGrp|FileFormat|Motion_Base|MotionFrameRate";
constexpr const char *cImportOwned = "Import|AdvOptGrp|FileFormat|Motion_Base|MotionASFSceneOwned";
constexpr const char *cExportRate = "Export|AdvOptGrp|FileFormat|Motion_Base|MotionFrameRate";

/// Settings with the two motion options of both directions, as the motion formats add them.
class PqxMotionInfo : public ManagedObjects
{
protected:
    PqxMotionInfo()
        : mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
        for (const char *lDirection : {"Import", "Export"}) {
            KPqxProperty lGroup = mSettings->GetProperty(lDirection);
            for (const char *lName : {"AdvOptGrp", "FileFormat", "Motion_Base"})
                lGroup = mSettings->AddOption(lGroup, lName, DTCompound, "");
            const double lRate = 0.0;
            mSettings->AddOptionWithValue(lGroup, "MotionFrameRate", DTNumber, "", &lRate, ePqxDouble);
            const bool lOwned = true;
            mSettings->AddOptionWithValue(lGroup, "MotionASFSceneOwned", DTBool, "", &lOwned, ePqxBool);
        }
    }
    ~PqxMotionInfo() override
    {
        if (mSettings)
            mSettings->Destroy();
    }
    static int64_t FrameTicks(int pTimeMode)
    {
        KTime lFrame;
        lFrame.SetTime(0, 0, 0, 1, 0, pTimeMode);
        return lFrame.Get();
    }

    KPqxIOSettings *mSettings;
};

TEST_F(PqxMotionInfo, ResetTakesTheGlobalModeAndWritesItsRate)
{
    KPqxMotionInfo &lImport = mSettings->GetImportMotionInfo();
    EXPECT_EQ(lImport.GetTimeMode(), 0);
    EXPECT_EQ(lImport.GetDirection(), 0);
    EXPECT_EQ(lImport.GetASFScene(), nullptr);
    lImport.Reset(0);
    EXPECT_EQ(lImport.GetTimeMode(), KTime::GetGlobalTimeMode());
    EXPECT_EQ(mSettings->GetDoubleProp(cImportRate, 0.0), 30.0);
    EXPECT_EQ(mSettings->GetDoubleProp(cExportRate, -1.0), 0.0) << "the other direction's option";

    KPqxMotionInfo &lExport = mSettings->GetExportMotionInfo();
    lExport.Reset(1);
    EXPECT_EQ(lExport.GetDirection(), 1);
    EXPECT_EQ(mSettings->GetDoubleProp(cExportRate, 0.0), 30.0);
}

TEST_F(PqxMotionInfo, TimeModesAndRates)
{
    KPqxMotionInfo &lInfo = mSettings->GetImportMotionInfo();
    struct Case
    {
        int mMode;
        double mCustomRate;
        int mStoredMode;
        double mWrittenRate;
    };
    const Case lCases[] = {{0, 0.0, KTime::GetGlobalTimeMode(), 30.0},
                           {0, 24.0, 11, 24.0},
                           {0, 25.0004, 10, 25.0004},
                           {0, 17.3, 0, 17.3},
                           {10, 0.0, 10, 25.0},
                           {3, 24.0, 3, 60.0}};
    for (const Case &lCase : lCases) {
        EXPECT_TRUE(lInfo.SetTimeMode(lCase.mMode, lCase.mCustomRate)) << lCase.mMode << " " << lCase.mCustomRate;
        EXPECT_EQ(lInfo.GetTimeMode(), lCase.mStoredMode) << lCase.mMode << " " << lCase.mCustomRate;
        EXPECT_EQ(mSettings->GetDoubleProp(cImportRate, 0.0), lCase.mWrittenRate);
    }

    // Without the frame-rate option the mode is still taken.
    KPqxIOSettings *lBare = KPqxIOSettings::Create(mManager, "bare");
    EXPECT_FALSE(lBare->GetImportMotionInfo().SetTimeMode(0, 24.0));
    EXPECT_EQ(lBare->GetImportMotionInfo().GetTimeMode(), 11);
    lBare->Destroy();
}

TEST_F(PqxMotionInfo, FramePeriod)
{
    KPqxMotionInfo &lInfo = mSettings->GetImportMotionInfo();
    ASSERT_TRUE(mSettings->SetDoubleProp(cImportRate, 25.0));
    KTime lExpected;
    lExpected.SetSeconds(1.0 / 25.0);
    EXPECT_EQ(lInfo.GetFramePeriod().Get(), lExpected.Get()) << "mode 0: one over the option's rate";
    lInfo.SetTimeMode(11, 0.0);
    EXPECT_EQ(lInfo.GetFramePeriod().Get(), FrameTicks(11));
    EXPECT_EQ(lInfo.GetFramePeriod().Get(), 1924423250) << "46186158000 / 24";

    // Rates with no period in ticks give one frame of the global mode.
    lInfo.SetTimeMode(0, 17.3);
    ASSERT_EQ(lInfo.GetTimeMode(), 0) << "no mode runs at that rate";
    const double lInfinity = std::numeric_limits<double>::infinity();
    for (double lRate : {0.0, -25.0, lInfinity, -lInfinity, std::nan("")}) {
        ASSERT_TRUE(mSettings->SetDoubleProp(cImportRate, lRate));
        EXPECT_EQ(lInfo.GetFramePeriod().Get(), FrameTicks(0)) << lRate;
    }
    EXPECT_EQ(FrameTicks(0), 1539538600) << "46186158000 / 30";
    EXPECT_EQ(KPqxMotionInfo().GetFramePeriod().Get(), FrameTicks(0)) << "a record of no settings";
}

TEST_F(PqxMotionInfo, KeptObjectAndItsOwnership)
{
    KPqxMotionInfo &lInfo = mSettings->GetImportMotionInfo();
    TestThing *lSkeleton = MakeThing("skeleton");
    ASSERT_NE(lSkeleton, nullptr);
    EXPECT_TRUE(lInfo.SetASFScene(lSkeleton, false));
    EXPECT_EQ(lInfo.GetASFScene(), lSkeleton);
    EXPECT_FALSE(mSettings->GetBoolProp(cImportOwned, true));
    lInfo.Reset(0);
    EXPECT_EQ(lInfo.GetASFScene(), lSkeleton) << "not owned: kept";
    EXPECT_TRUE(IsListed(lSkeleton));

    EXPECT_TRUE(lInfo.SetASFScene(lSkeleton, true));
    lInfo.Reset(0);
    EXPECT_EQ(lInfo.GetASFScene(), nullptr);
    EXPECT_FALSE(IsListed(lSkeleton)) << "owned: destroyed";

    // Without the ownership option the object counts as owned; the write fails.
    KPqxIOSettings *lBare = KPqxIOSettings::Create(mManager, "bare");
    TestThing *lOther = MakeThing("other");
    EXPECT_FALSE(lBare->GetExportMotionInfo().SetASFScene(lOther, false));
    EXPECT_EQ(lBare->GetExportMotionInfo().GetASFScene(), lOther);
    lBare->GetExportMotionInfo().Reset(1);
    EXPECT_EQ(lBare->GetExportMotionInfo().GetASFScene(), nullptr);
    EXPECT_FALSE(IsListed(lOther));
    lBare->Destroy();
}



/// A skeleton that tells when it is destroyed.
class PqxWatchedSkeleton : public KPqxAsfSkeleton
{
public:
    explicit PqxWatchedSkeleton(bool &pDestroyed)
        : mDestroyed(pDestroyed)
    {
    }
    void Destroy() override
    {
        mDestroyed = true;
        delete this;
    }

private:
    bool &mDestroyed;
};

TEST_F(PqxMotionInfo, HeldSkeletonsAreDestroyedWhenOwned)
{
    KPqxMotionInfo &lInfo = mSettings->GetImportMotionInfo();
    bool lFirstGone = false;
    bool lSecondGone = false;
    auto *lFirst = new PqxWatchedSkeleton(lFirstGone);
    EXPECT_TRUE(lInfo.SetASFSkeleton(lFirst, true));
    EXPECT_TRUE(lInfo.SetASFSkeleton(lFirst, true));
    EXPECT_FALSE(lFirstGone) << "the same skeleton stored again is kept";
    auto *lSecond = new PqxWatchedSkeleton(lSecondGone);
    EXPECT_TRUE(lInfo.SetASFSkeleton(lSecond, true));
    EXPECT_TRUE(lFirstGone) << "a second read must not leak the first skeleton";
    EXPECT_EQ(lInfo.GetASFSkeleton(), lSecond);

    mSettings->SetBoolProp(cImportOwned, false);
    lInfo.Reset(0);
    EXPECT_FALSE(lSecondGone);
    EXPECT_EQ(lInfo.GetASFSkeleton(), lSecond);
    EXPECT_TRUE(lInfo.SetASFSkeleton(lSecond, true));
    lInfo.Reset(0);
    EXPECT_TRUE(lSecondGone);
    EXPECT_EQ(lInfo.GetASFSkeleton(), nullptr);
}

} // namespace pqx_motion_info_test
