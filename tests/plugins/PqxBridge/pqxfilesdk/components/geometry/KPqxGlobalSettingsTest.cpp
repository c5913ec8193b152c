// The global settings: the values of a new object, the accessors over the fifteen properties,
// the time mode rule, construction from a clone source and the copy.
#include "scene/KPqxGlobalSettings.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_global_settings_test {

// Writes settings through the accessors and reads them back as properties, or the other way round,
// so that the stored and the reported value are both pinned down where they may differ. Every test
// makes its own objects, but the global time mode belongs to KTime and is shared by all tests in
// the process. Tests that depend on it set it themselves, and the fixture puts it back to 0 at the
// end.
class PqxGlobalSettings : public ManagedObjects
{
protected:
    // Runs even when an ASSERT has left the test early, so a mode such as 11 cannot leak into the
    // next test.
    ~PqxGlobalSettings() override { KTime::SetGlobalTimeMode(0); }
    KPqxGlobalSettings *Make(const char *pName = "settings") { return KPqxGlobalSettings::Create(mManager, pName); }
};

TEST_F(PqxGlobalSettings, ANewObjectReportsTheDefaults)
{
    for (int lRound = 0; lRound < 2; ++lRound) {
        SCOPED_TRACE(lRound);
        KPqxGlobalSettings *lSettings = Make();
        const KPqxAxisSystem lAxes = lSettings->GetAxisSystem();
        // Axis indexes count from 0, so up is the second axis here; the Z-up system in the
        // accessor test reads 2.
        EXPECT_EQ(lAxes.GetUpAxisIndex(), 1);
        EXPECT_EQ(lAxes.GetUpSign(), 1);
        EXPECT_EQ(lAxes.GetFrontAxisIndex(), 2);
        EXPECT_EQ(lAxes.GetFrontSign(), 1);
        EXPECT_EQ(lAxes.GetCoorAxisIndex(), 0);
        EXPECT_EQ(lAxes.GetCoorSign(), 1);
        // A new object has no original up axis and says so with -1, both in the property and in
        // the getter. The sign is 1 all the same.
        EXPECT_EQ(lSettings->OriginalUpAxis.Get(), -1);
        EXPECT_EQ(lSettings->GetOriginalUpAxis(), -1);
        EXPECT_EQ(lSettings->OriginalUpAxisSign.Get(), 1);
        EXPECT_EQ(lSettings->GetSystemUnit(), KPqxSystemUnit::cm);
        EXPECT_EQ(lSettings->GetOriginalSystemUnit(), KPqxSystemUnit::cm);
        const KPqxColor lAmbient = lSettings->GetAmbientColor();
        EXPECT_EQ(lAmbient.mRed + lAmbient.mGreen + lAmbient.mBlue, 0.0);
        EXPECT_EQ(lSettings->GetDefaultCamera(), "Producer Perspective");
        KTimeSpan lSpan;
        lSettings->GetTimelineDefaultTimeSpan(lSpan);
        EXPECT_EQ(lSpan.mStart.Get(), 0);
        EXPECT_EQ(lSpan.mStop.Get(), 46186158000ll);
        EXPECT_EQ(lSettings->TimeMode.Get(), 0);
        // The sixteen names once, however many objects were made.
        ASSERT_EQ(lSettings->TimeMode.GetEnumCount(), 16);
        EXPECT_EQ(lSettings->TimeMode.GetEnumValue(0), "Default");
        EXPECT_EQ(lSettings->TimeMode.GetEnumValue(7), "Frames30_Drop");
        EXPECT_EQ(lSettings->TimeMode.GetEnumValue(15), "TimeModeCount");
        EXPECT_EQ(lSettings->GetClassId().GetName(), "KPqxGlobalSettings");
    }
    KPqxGlobalSettings *lSettings = Make();
    // Constructs the properties again on an object that already has them. Adding the names a
    // second time would make 32.
    lSettings->ConstructProperties(true);
    EXPECT_EQ(lSettings->TimeMode.GetEnumCount(), 16);
}

TEST_F(PqxGlobalSettings, AccessorsOverTheProperties)
{
    KPqxGlobalSettings *lSettings = Make();
    // Written straight to the property, past SetAxisSystem. The getter has to follow it and not
    // answer from an older axis system.
    lSettings->UpAxis.Set(2);
    EXPECT_EQ(lSettings->GetAxisSystem().GetUpAxisIndex(), 2);
    lSettings->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eZUp));
    EXPECT_EQ(lSettings->FrontAxisSign.Get(), -1);
    EXPECT_EQ(lSettings->GetAxisSystem(), KPqxAxisSystem(KPqxAxisSystem::eZUp));

    lSettings->SetOriginalUpAxis(KPqxAxisSystem(KPqxAxisSystem::eZUp));
    EXPECT_EQ(lSettings->GetOriginalUpAxis(), 2);
    // 7 is no axis index, so the getter answers -1 although the property holds 7.
    lSettings->OriginalUpAxis.Set(7);
    EXPECT_EQ(lSettings->GetOriginalUpAxis(), -1);

    // The second argument, 3.0, makes no difference to the outcome: the unit read back compares
    // equal to m.
    lSettings->SetSystemUnit(KPqxSystemUnit(100.0, 3.0));
    lSettings->SetOriginalSystemUnit(KPqxSystemUnit::Inch);
    EXPECT_EQ(lSettings->GetSystemUnit(), KPqxSystemUnit::m);
    EXPECT_EQ(lSettings->GetOriginalSystemUnit().GetScaleFactor(), 2.54);

    lSettings->SetAmbientColor(KPqxColor(0.25, 0.5, 0.75, 0.1));
    const KPqxColor lAmbient = lSettings->GetAmbientColor();
    EXPECT_EQ(lAmbient.mRed, 0.25);
    EXPECT_EQ(lAmbient.mBlue, 0.75);
    // The alpha of 0.1 does not come back; the getter answers 1.0.
    EXPECT_EQ(lAmbient.mAlpha, 1.0);

    EXPECT_TRUE(lSettings->SetDefaultCamera("Producer Top"));
    // A null name is refused with false, and the camera set just before stays.
    EXPECT_FALSE(lSettings->SetDefaultCamera(nullptr));
    EXPECT_EQ(lSettings->GetDefaultCamera(), "Producer Top");

    lSettings->SetTimelineDefaultTimeSpan(KTimeSpan{KTime(10), KTime(20)});
    KTimeSpan lSpan;
    lSettings->GetTimelineDefaultTimeSpan(lSpan);
    EXPECT_EQ(lSpan.mStart.Get(), 10);
    EXPECT_EQ(lSpan.mStop.Get(), 20);
}

// A stored mode other than 0 wins, a stored 0 falls back on the global mode, and if that is 0 too
// the answer is 6. So 3 with global 11 gives 3, while 0 with global 11 gives 11.
TEST_F(PqxGlobalSettings, TheTimeModeRule)
{
    KPqxGlobalSettings *lSettings = Make();
    struct Row
    {
        int mStored, mGlobal, mExpected;
    };
    for (const Row &r : {Row{0, 0, 6}, Row{0, 11, 11}, Row{3, 11, 3}, Row{10, 0, 10}}) {
        KTime::SetGlobalTimeMode(r.mGlobal);
        lSettings->SetTimeMode(r.mStored);
        EXPECT_EQ(lSettings->GetTimeMode(), r.mExpected) << r.mStored << " " << r.mGlobal;
    }
}

TEST_F(PqxGlobalSettings, CloneSourceAndCopy)
{
    KPqxGlobalSettings *lSource = Make("source");
    lSource->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eYUpLeftHanded));
    lSource->SetAmbientColor(KPqxColor(0.1, 0.2, 0.3));
    lSource->SetDefaultCamera("Producer Front");
    lSource->SetSystemUnit(KPqxSystemUnit::mm);
    lSource->SetTimelineDefaultTimeSpan(KTimeSpan{KTime(5), KTime(500)});
    // Stored as 0 on purpose, so that the copy has something to resolve.
    lSource->SetTimeMode(0);
    // Has to be set before Copy, which resolves the mode at that moment.
    KTime::SetGlobalTimeMode(11);

    KPqxGlobalSettings *lCopy = Make("copy");
    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetAxisSystem(), KPqxAxisSystem(KPqxAxisSystem::eYUpLeftHanded));
    EXPECT_EQ(lCopy->GetAmbientColor().mGreen, 0.2);
    EXPECT_EQ(lCopy->GetDefaultCamera(), "Producer Front");
    EXPECT_EQ(lCopy->GetSystemUnit(), KPqxSystemUnit::mm);
    // Mode 0 is stored resolved, as the getter answers it.
    EXPECT_EQ(lCopy->TimeMode.Get(), 11);
    KTimeSpan lSpan;
    lCopy->GetTimelineDefaultTimeSpan(lSpan);
    EXPECT_EQ(lSpan.mStop.Get(), 500);

    // A clone source gives its cached axis system to the new object.
    KPqxGlobalSettings *lClone = static_cast<KPqxGlobalSettings *>(
        mManager->CreateObject(KPqxGlobalSettings::ClassId, "clone", nullptr, lSource));
    ASSERT_NE(lClone, nullptr);
    // Restoring the defaults separates two things: the camera returns to the class default, while
    // the axis system is the one taken over from the source at construction.
    lClone->RestoreDefaults();
    EXPECT_EQ(lClone->GetAxisSystem(), KPqxAxisSystem(KPqxAxisSystem::eYUpLeftHanded));
    EXPECT_EQ(lClone->GetDefaultCamera(), "Producer Perspective");
}

} // namespace pqx_global_settings_test
