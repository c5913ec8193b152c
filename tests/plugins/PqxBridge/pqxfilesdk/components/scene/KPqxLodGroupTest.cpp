// The level-of-detail group: its properties, the level children of its thresholds and display
// levels (added, set, read, and those a reader filled in), and its copy.
#include "scene/KPqxLodGroup.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxSystemUnit.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_lod_group_test {

// The rows use the layout name, type, default, flag column. The two compounds have no value of
// their own; their children are the levels, and a new group has none.
const char *const s_sLodGroupTable = R"(Color|Color|0.8,0.8,0.8|-|
MinMaxDistance|Bool|0|-|
MinDistance|Number|-100|-|
MaxDistance|Number|100|-|
WorldSpace|Bool|0|-|
Thresholds|Compound||-|
DisplayLevels|Compound||-|)";

/// A group whose owner refuses reads while asked to.
class RefusingLodGroup : public KPqxLodGroup
{
public:
    using KPqxLodGroup::KPqxLodGroup;
    bool PropertyNotify(int pKind, KPqxProperty &pProperty) override
    {
        // Returning false for a read makes the property system treat the value as refused. Other
        // notifications, and reads while the flag is off, go on to the base class.
        if (pKind == KPqxProperty::eGetValue && mRefuseReads)
            return false;
        return KPqxLodGroup::PropertyNotify(pKind, pProperty);
    }
    // Off at first, so that construction and the adding of levels work normally before a test
    // turns it on.
    bool mRefuseReads = false;

protected:
    ~RefusingLodGroup() override = default;
    // The destructor is protected, so KPqxDelete needs this friendship to destroy an object of
    // this class.
    template <typename T>
    friend void KPqxDelete(T *);
};

std::vector<std::string> ChildNames(const KPqxProperty &pCompound)
{
    std::vector<std::string> lNames;
    // The walk goes from the first child through its siblings and stops at an invalid handle. A
    // compound without children gives an empty list.
    for (KPqxProperty c = pCompound.GetChild(); c.IsValid(); c = c.GetSibling())
        lNames.push_back(c.GetName().BufferConst());
    return lNames;
}

/// Children made through the properties, as a reader makes them.
void FillLikeAReader(KPqxLodGroup *pGroup, int pCount)
{
    // Child i gets a threshold of 10 * (i + 1) m and display level i + 5. A count of 3 thus gives
    // 10, 20, 30 m and levels 5, 6, 7, without going through AddThreshold or AddDisplayLevel.
    for (int i = 0; i < pCount; ++i) {
        const std::string lName = "Level" + std::to_string(i);
        const KPqxDistance lDistance(10.0f * float(i + 1), "m");
        KPqxProperty::Create(pGroup->Thresholds, DTDistance, lName.c_str()).Set(&lDistance, ePqxDistance);
        const int lLevel = i + 5;
        KPqxProperty::Create(pGroup->DisplayLevels, DTEnum, lName.c_str()).Set(&lLevel, ePqxEnum);
    }
}

class PqxLodGroup : public ManagedObjects
{
protected:
    /// A new group with two thresholds (1 m, 2 m) and two display levels (1, 2).
    KPqxLodGroup *GroupOfTwo()
    {
        KPqxLodGroup *lGroup = KPqxLodGroup::Create(mManager, "group");
        // These checks are EXPECT and not ASSERT because a fatal assertion returns without a
        // value, which a function returning a pointer cannot do.
        EXPECT_TRUE(lGroup->AddThreshold(KPqxDistance(1.0f, "m")));
        EXPECT_TRUE(lGroup->AddThreshold(KPqxDistance(2.0f, "m")));
        EXPECT_TRUE(lGroup->AddDisplayLevel(1));
        EXPECT_TRUE(lGroup->AddDisplayLevel(2));
        return lGroup;
    }
};

TEST_F(PqxLodGroup, ANewGroupHasItsDefaultsAndNoLevels)
{
    for (const char *lName : {"first", "second"}) {
        SCOPED_TRACE(lName);
        KPqxLodGroup *lGroup = KPqxLodGroup::Create(mManager, lName);
        ASSERT_NE(lGroup, nullptr);
        ExpectPropertyTable(lGroup, s_sLodGroupTable);
        EXPECT_EQ(lGroup->MinDistance.Get(), -100.0);
        EXPECT_EQ(lGroup->MaxDistance.Get(), 100.0);
        EXPECT_EQ(lGroup->GetNumThresholds(), 0);
        EXPECT_EQ(lGroup->GetNumDisplayLevels(), 0);
        KPqxDistance lDistance;
        int lLevel = 0;
        // Index 0 equals the count of an empty group, and no child exists there, so both getters
        // fail.
        EXPECT_FALSE(lGroup->GetThreshold(0, lDistance));
        EXPECT_FALSE(lGroup->GetDisplayLevel(0, lLevel));
    }
    KPqxLodGroup *lGroup = KPqxLodGroup::Create(mManager, "group");
    EXPECT_EQ(lGroup->GetAttributeType(), 18);
    const KStringList lFlags = lGroup->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "LodGroup");
}

TEST_F(PqxLodGroup, AddedLevelsAreNamedByIndexAndCounted)
{
    KPqxLodGroup *lGroup = GroupOfTwo();
    EXPECT_EQ(ChildNames(lGroup->Thresholds), (std::vector<std::string>{"Level0", "Level1"}));
    EXPECT_EQ(ChildNames(lGroup->DisplayLevels), (std::vector<std::string>{"Level0", "Level1"}));
    EXPECT_EQ(lGroup->GetNumThresholds(), 2);
    EXPECT_EQ(lGroup->GetNumDisplayLevels(), 2);
    KPqxDistance lDistance;
    ASSERT_TRUE(lGroup->GetThreshold(1, lDistance));
    EXPECT_EQ(lDistance, KPqxDistance(2.0f, "m"));
    int lLevel = 0;
    ASSERT_TRUE(lGroup->GetDisplayLevel(1, lLevel));
    EXPECT_EQ(lLevel, 2);
    EXPECT_EQ(lGroup->Thresholds.Find("Level1").GetPropertyDataType().GetName(), KString("Distance"));
    EXPECT_EQ(lGroup->DisplayLevels.Find("Level1").GetPropertyDataType().GetName(), KString("Enum"));

    // Past ten levels the names carry no leading zeros.
    for (int i = 2; i < 11; ++i)
        lGroup->AddDisplayLevel(i);
    // The loop adds Level2 to Level10, nine levels on top of the two already there, which makes
    // 11.
    EXPECT_TRUE(lGroup->DisplayLevels.Find("Level10").IsValid());
    EXPECT_EQ(lGroup->GetNumDisplayLevels(), 11);
}

TEST_F(PqxLodGroup, IndexesOutsideTheLevelsFailAndCreateNothing)
{
    struct Case
    {
        int mIndex;
        bool mGets;
        bool mSets;
    };
    // The getters accept the count itself when such a child exists; the setters stop below it.
    const Case aCases[] = {{-1, false, false}, {0, true, true}, {1, true, true}, {2, false, false}, {3, false, false}};
    for (const Case &c : aCases) {
        SCOPED_TRACE(c.mIndex);
        // Every index is tried on a group of its own, so the 7 set in one case cannot be read in
        // the next.
        KPqxLodGroup *lGroup = GroupOfTwo();
        KPqxDistance lDistance;
        int lLevel = -1;
        EXPECT_EQ(lGroup->GetThreshold(c.mIndex, lDistance), c.mGets);
        EXPECT_EQ(lGroup->GetDisplayLevel(c.mIndex, lLevel), c.mGets);
        EXPECT_EQ(lGroup->SetThreshold(c.mIndex, KPqxDistance(7.0f, "m")), c.mSets);
        EXPECT_EQ(lGroup->SetDisplayLevel(c.mIndex, 7), c.mSets);
        // A setter with a bad index must not create the missing child, so there are still two
        // names on each side.
        EXPECT_EQ(ChildNames(lGroup->Thresholds).size(), 2u);
        EXPECT_EQ(ChildNames(lGroup->DisplayLevels).size(), 2u);
        if (c.mSets) {
            EXPECT_TRUE(lGroup->GetThreshold(c.mIndex, lDistance));
            EXPECT_EQ(lDistance, KPqxDistance(7.0f, "m"));
            EXPECT_TRUE(lGroup->GetDisplayLevel(c.mIndex, lLevel));
            EXPECT_EQ(lLevel, 7);
        }
    }
    // A child at the count that a reader added is found.
    KPqxLodGroup *lGroup = GroupOfTwo();
    // The group itself added two levels, so index 2 equals its count. The child Level2 made here
    // holds 10 * 3 = 30 m.
    FillLikeAReader(lGroup, 3);
    KPqxDistance lDistance;
    ASSERT_TRUE(lGroup->GetThreshold(2, lDistance));
    EXPECT_EQ(lDistance, KPqxDistance(30.0f, "m"));
}

TEST_F(PqxLodGroup, LevelsAReaderFilledAreUsedAtOnceAndAdditionsFollowThem)
{
    KPqxLodGroup *lGroup = KPqxLodGroup::Create(mManager, "read");
    FillLikeAReader(lGroup, 3);
    KPqxDistance lDistance;
    // Nothing has asked for a count yet, so the getter has to find children that the group did not
    // add itself.
    ASSERT_TRUE(lGroup->GetThreshold(1, lDistance));
    EXPECT_EQ(lDistance, KPqxDistance(20.0f, "m"));
    // The new threshold must be numbered after the three existing ones and become Level3.
    // Numbering from 0 would clash with Level0, whose 10 m is checked below.
    EXPECT_TRUE(lGroup->AddThreshold(KPqxDistance(40.0f, "m")));
    EXPECT_EQ(ChildNames(lGroup->Thresholds), (std::vector<std::string>{"Level0", "Level1", "Level2", "Level3"}));
    ASSERT_TRUE(lGroup->GetThreshold(0, lDistance));
    EXPECT_EQ(lDistance, KPqxDistance(10.0f, "m"));
    EXPECT_EQ(lGroup->GetNumThresholds(), 4);

    // Index 2 is valid because three levels were filled in. Its value goes from 7 to 9, and the
    // level added next becomes the fourth.
    EXPECT_TRUE(lGroup->SetDisplayLevel(2, 9));
    EXPECT_TRUE(lGroup->AddDisplayLevel(8));
    int lLevel = 0;
    ASSERT_TRUE(lGroup->GetDisplayLevel(0, lLevel));
    EXPECT_EQ(lLevel, 5);
    ASSERT_TRUE(lGroup->GetDisplayLevel(2, lLevel));
    EXPECT_EQ(lLevel, 9);
    EXPECT_EQ(lGroup->GetNumDisplayLevels(), 4);
}

TEST_F(PqxLodGroup, ARefusedReadGivesZeroCentimetresAndSucceeds)
{
    KPqxLodGroup::Create(mManager, "class page");
    RefusingLodGroup *lGroup = KPqxNew<RefusingLodGroup>(mManager, "refusing");
    // KPqxLodGroup::Create would make a plain group, so the derived one is allocated and
    // constructed by hand. Its properties must exist before levels can be added.
    ASSERT_TRUE(lGroup->Construct(nullptr));
    ASSERT_TRUE(lGroup->AddThreshold(KPqxDistance(3.0f, "m")));
    ASSERT_TRUE(lGroup->AddDisplayLevel(4));
    lGroup->mRefuseReads = true;
    // The 5 km, and the 6 further down, differ from the expected results, so an output left
    // untouched by the getter would be noticed.
    KPqxDistance lDistance(5.0f, "km");
    // The child exists, so the call succeeds even though its value cannot be read. A true result
    // therefore does not prove that the stored 3 m was delivered.
    ASSERT_TRUE(lGroup->GetThreshold(0, lDistance));
    EXPECT_EQ(lDistance.GetValue(), 0.0f);
    EXPECT_EQ(lDistance.GetUnit(), KPqxSystemUnit(1.0, 1.0));
    int lLevel = 6;
    ASSERT_TRUE(lGroup->GetDisplayLevel(0, lLevel));
    EXPECT_EQ(lLevel, 0);
}

TEST_F(PqxLodGroup, ACopyTakesTheLevelsAndCountsThem)
{
    KPqxLodGroup *lSource = GroupOfTwo();
    lSource->AddThreshold(KPqxDistance(3.0f, "m"));
    lSource->MinDistance.Set(-5.0);
    KPqxLodGroup *lCopy = KPqxLodGroup::Create(mManager, "copy");
    // The target already has one threshold and a count of 1. Copy has to replace that level and
    // renew the count: 3 is expected, where appending would give 4, and the first threshold must
    // be 1 m, not 9 m.
    lCopy->AddThreshold(KPqxDistance(9.0f, "m"));
    ASSERT_EQ(lCopy->GetNumThresholds(), 1);

    lCopy->Copy(*lSource);
    EXPECT_EQ(lCopy->GetNumThresholds(), 3);
    EXPECT_EQ(lCopy->GetNumDisplayLevels(), 2);
    KPqxDistance lDistance;
    ASSERT_TRUE(lCopy->GetThreshold(0, lDistance));
    EXPECT_EQ(lDistance, KPqxDistance(1.0f, "m"));
    ASSERT_TRUE(lCopy->GetThreshold(2, lDistance));
    EXPECT_EQ(lDistance, KPqxDistance(3.0f, "m"));
    EXPECT_EQ(lCopy->MinDistance.Get(), -5.0);
    // The copy's handles stay its own.
    EXPECT_EQ(lCopy->Thresholds.GetPqxObject(), lCopy);
    // If the copy's handle led to the source's compound, this threshold would land there and raise
    // the source's count from 3 to 4.
    EXPECT_TRUE(lCopy->AddThreshold(KPqxDistance(4.0f, "m")));
    EXPECT_EQ(lSource->GetNumThresholds(), 3);
}

} // namespace pqx_lod_group_test
