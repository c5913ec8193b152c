// The camera switcher: its index, the owned name list and its copy.
#include "scene/KPqxCameraSwitcher.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_camera_switcher_test {

// Both helpers go through the switcher's public calls. MakeSwitcher adds the names in list order,
// and NamesOf reads them back by index into strings of its own, so a list can be compared by its
// text whoever owns the characters.
class PqxCameraSwitcher : public ManagedObjects
{
protected:
    KPqxCameraSwitcher *MakeSwitcher(std::initializer_list<const char *> pNames)
    {
        KPqxCameraSwitcher *lSwitcher = KPqxCameraSwitcher::Create(mManager, "switcher");
        for (const char *lName : pNames)
            lSwitcher->AddCameraName(lName);
        return lSwitcher;
    }
    static std::vector<std::string> NamesOf(const KPqxCameraSwitcher *pSwitcher)
    {
        std::vector<std::string> lNames;
        for (int i = 0; i < pSwitcher->GetCameraNameCount(); ++i)
            lNames.push_back(pSwitcher->GetCameraName(i));
        return lNames;
    }
};

TEST_F(PqxCameraSwitcher, ANewSwitcher)
{
    // The switcher under test is not the first of its class in this manager, so the table is
    // checked on a later one.
    KPqxCameraSwitcher::Create(mManager, "template");
    KPqxCameraSwitcher *lSwitcher = MakeSwitcher({});
    ExpectPropertyTable(lSwitcher, "Color|Color|0.8,0.8,0.8|-|\nCamera Index|Integer|1|A|");
    EXPECT_EQ(lSwitcher->GetCameraIndex(), 1);
    EXPECT_EQ(lSwitcher->GetCameraNameCount(), 0);
    EXPECT_EQ(lSwitcher->GetAttributeType(), 9);
    EXPECT_EQ(lSwitcher->GetTypeFlags().GetCount(), 0);
    lSwitcher->SetCameraIndex(3);
    EXPECT_EQ(lSwitcher->GetCameraIndex(), 3);
}

TEST_F(PqxCameraSwitcher, NamesAreKeptInOrderAndCleared)
{
    KPqxCameraSwitcher *lSwitcher = MakeSwitcher({"a", "b"});
    // A null name adds no entry: the count stays 2.
    lSwitcher->AddCameraName(nullptr);
    ASSERT_EQ(lSwitcher->GetCameraNameCount(), 2);
    EXPECT_STREQ(lSwitcher->GetCameraName(1), "b");
    // Valid indices run from 0 to count - 1. One past the end and a negative index both give null.
    EXPECT_EQ(lSwitcher->GetCameraName(2), nullptr);
    EXPECT_EQ(lSwitcher->GetCameraName(-1), nullptr);
    lSwitcher->ClearCameraNames();
    EXPECT_EQ(lSwitcher->GetCameraNameCount(), 0);
    EXPECT_EQ(lSwitcher->GetCameraName(0), nullptr);
    // The names are the switcher's: ending one with names leaves no more blocks behind than
    // ending one without.
    const long lBefore = Counts().mLive;
    MakeSwitcher({})->Destroy();
    const long lBetween = Counts().mLive;
    // The two differences are the net cost of one create and destroy, without names and with
    // three. A name left behind by each AddCameraName would make the second larger.
    MakeSwitcher({"x", "y", "z"})->Destroy();
    EXPECT_EQ(Counts().mLive - lBetween, lBetween - lBefore);
}

TEST_F(PqxCameraSwitcher, ACopyTakesTheOthersNamesAsItsOwn)
{
    KPqxCameraSwitcher *lSource = MakeSwitcher({"one", "two", "three"});
    lSource->SetCameraIndex(2);
    // The target starts with more names than the source, so a leftover "d" or "e" would show after
    // the copy.
    KPqxCameraSwitcher *lTarget = MakeSwitcher({"a", "b", "c", "d", "e"});
    lTarget->Copy(*lSource);
    EXPECT_EQ(NamesOf(lTarget), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(lTarget->GetCameraIndex(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(lTarget->GetCameraName(i), lSource->GetCameraName(i));
    // With the source gone, a name merely shared with it would no longer be valid here.
    lSource->Destroy();
    EXPECT_STREQ(lTarget->GetCameraName(2), "three");
    // Itself or another class: nothing changes.
    lTarget->Copy(*lTarget);
    lTarget->Copy(*KPqxNodeAttribute::Create(mManager, "attribute"));
    EXPECT_EQ(lTarget->GetCameraNameCount(), 3);
}

} // namespace pqx_camera_switcher_test
