// Binding tables: the entry list, its look-ups and copies, the entry views, the table's
// properties and clones.
#include "geometry/KPqxBindings.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_binding_table_test {

class PqxBindingTable : public ManagedObjects
{
protected:
    static std::string Numbered(const char *pPrefix, size_t pNumber)
    {
        std::string lText(pPrefix);
        lText += std::to_string(pNumber);
        return lText;
    }
    KPqxBindingTable *MakeTable(const char *pName = "table") { return KPqxBindingTable::Create(mManager, pName); }
    static KPqxBindingTableEntry &Add(KPqxBindingTableBase *pTable, const char *pSource, const char *pDestination,
                                      void *pUserData = nullptr)
    {
        KPqxBindingTableEntry &lEntry = pTable->AddNewEntry();
        lEntry.SetSource(pSource);
        lEntry.SetDestination(pDestination);
        lEntry.SetUserDataPtr(pUserData);
        return lEntry;
    }
};

TEST_F(PqxBindingTable, EntriesAreFoundByTheirWholeTextFirstOneWinning)
{
    KPqxBindingTable *lTable = MakeTable();
    EXPECT_EQ(lTable->GetEntryCount(), 0u);
    EXPECT_EQ(lTable->GetEntryBySource("X"), nullptr);
    EXPECT_EQ(lTable->GetEntryByDestination("X"), nullptr);

    const KPqxBindingTableEntry lFresh;
    EXPECT_STREQ(lFresh.GetSource(), "");
    EXPECT_STREQ(lFresh.GetEntryType(true), "PqxUnknownEntry");
    EXPECT_STREQ(lFresh.GetEntryType(false), "PqxUnknownEntry");
    EXPECT_EQ(lFresh.GetUserDataPtr(), nullptr);

    // Enough entries for the list to grow several times; earlier entries keep their texts.
    for (int i = 0; i < 20; ++i)
        Add(lTable, Numbered("s", i).c_str(), i % 2 ? "same" : Numbered("d", i).c_str());
    Add(lTable, "XY", "XY");
    ASSERT_EQ(lTable->GetEntryCount(), 21u);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(lTable->GetEntry(i).GetSource(), Numbered("s", i));
    EXPECT_EQ(lTable->GetEntryByDestination("same"), &lTable->GetEntry(1)) << "the first of two wins";
    EXPECT_EQ(lTable->GetEntryBySource("s7"), &lTable->GetEntry(7));
    EXPECT_EQ(lTable->GetEntryBySource("X"), nullptr) << "a prefix is no match";
    EXPECT_EQ(lTable->GetEntryByDestination("X"), nullptr);
    EXPECT_EQ(lTable->GetEntryBySource("XYZ"), nullptr);
    EXPECT_EQ(lTable->GetEntryBySource(nullptr), nullptr);
}

TEST_F(PqxBindingTable, ViewsReadAndWriteOnlyTheSideTheyAreTypedFor)
{
    KPqxBindingTable *lTable = MakeTable();
    KPqxBindingTableEntry &lEntry = Add(lTable, "color", "diffuse");

    KPqxPropertyEntryView lLooking(&lEntry, true, false);
    EXPECT_FALSE(lLooking.IsValid());
    EXPECT_STREQ(lLooking.GetProperty(), "");
    lLooking.SetProperty("ignored");
    EXPECT_STREQ(lEntry.GetSource(), "color") << "an invalid view writes nothing";

    KPqxPropertyEntryView lSource(&lEntry, true, true);
    EXPECT_TRUE(lSource.IsValid());
    EXPECT_TRUE(lLooking.IsValid()) << "the entry is typed now";
    EXPECT_STREQ(lEntry.GetEntryType(true), "KPqxPropertyEntry");
    EXPECT_STREQ(lEntry.GetEntryType(false), "PqxUnknownEntry");
    EXPECT_STREQ(lSource.GetProperty(), "color");
    lSource.SetProperty("Diffuse|Color");
    EXPECT_STREQ(lEntry.GetSource(), "Diffuse|Color");

    KPqxConstantEntryView lConstant(&lEntry, false, true);
    EXPECT_STREQ(lEntry.GetEntryType(false), "KPqxConstantEntry");
    EXPECT_STREQ(lConstant.GetConstant(), "diffuse");
    KPqxPropertyEntryView lWrongKind(&lEntry, false, false);
    EXPECT_FALSE(lWrongKind.IsValid());
    EXPECT_STREQ(lWrongKind.GetProperty(), "");
    lWrongKind.SetProperty("other");
    EXPECT_STREQ(lEntry.GetDestination(), "diffuse");
    EXPECT_STREQ(lEntry.GetEntryType(false), "KPqxConstantEntry");

    // A view made with the create flag on a side typed already keeps that type only when it is
    // its own; set as default it takes the side.
    KPqxOperatorEntryView lOperator(&lEntry, false, false);
    EXPECT_FALSE(lOperator.IsValid());
    EXPECT_TRUE(lOperator.SetAsDefault());
    EXPECT_STREQ(lEntry.GetEntryType(false), "KPqxOperatorEntry");
    EXPECT_STREQ(lOperator.GetOperator(), "diffuse");

    KPqxEntryView lUnknown(&lEntry, true, true);
    EXPECT_STREQ(lEntry.GetEntryType(true), "PqxUnknownEntry");
    EXPECT_TRUE(lUnknown.IsValid());

    KPqxPropertyEntryView lNone(nullptr, true, true);
    EXPECT_FALSE(lNone.IsValid());
    EXPECT_FALSE(lNone.SetAsDefault());
    EXPECT_STREQ(lNone.GetProperty(), "");
}

TEST_F(PqxBindingTable, CopiesAndClonesTakeEveryEntryAndShareUserData)
{
    int lData[3] = {};
    KPqxBindingTable *lSource = MakeTable("source");
    for (int i = 0; i < 3; ++i)
        Add(lSource, Numbered("s", i).c_str(), Numbered("d", i).c_str(), &lData[i])
            .SetEntryType("KPqxConstantEntry", false);
    lSource->TargetName.Set(KString("phong"));

    KPqxBindingTable *lTarget = MakeTable("target");
    for (int i = 0; i < 5; ++i)
        Add(lTarget, "old", "old");
    lTarget->Copy(*lSource);
    ASSERT_EQ(lTarget->GetEntryCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lTarget->GetEntry(i).GetSource(), Numbered("s", i));
        EXPECT_EQ(lTarget->GetEntry(i).GetDestination(), Numbered("d", i));
        EXPECT_STREQ(lTarget->GetEntry(i).GetEntryType(false), "KPqxConstantEntry");
        EXPECT_EQ(lTarget->GetEntry(i).GetUserDataPtr(), &lData[i]) << "the pointer, not what it points to";
    }
    EXPECT_EQ(lTarget->TargetName.Get(), KString("phong"));

    // A copy from another class or from itself changes nothing.
    KPqxBindingOperator *lOperator = KPqxBindingOperator::Create(mManager, "operator");
    Add(lOperator, "op", "op");
    lTarget->Copy(*lOperator);
    lTarget->Copy(*lTarget);
    EXPECT_EQ(lTarget->GetEntryCount(), 3u);

    auto *lClone = static_cast<KPqxBindingTable *>(lSource->Clone(0, nullptr));
    ASSERT_NE(lClone, nullptr);
    ASSERT_EQ(lClone->GetEntryCount(), 3u);
    EXPECT_STREQ(lClone->GetEntry(2).GetSource(), "s2");
    EXPECT_EQ(lClone->GetEntry(2).GetUserDataPtr(), &lData[2]);
    EXPECT_EQ(lClone->TargetName.Get(), KString("phong"));
}

TEST_F(PqxBindingTable, ANewTableHasItsEightPropertiesAndTheBaseMakesNoObject)
{
    KPqxBindingTable *lTable = MakeTable();
    for (const char *lName : {"TargetName", "TargetType", "DescRelativeURL", "DescAbsoluteURL", "DescTAG",
                              "CodeRelativeURL", "CodeAbsoluteURL", "CodeTAG"}) {
        const KPqxProperty lProperty = lTable->FindProperty(lName, true);
        ASSERT_TRUE(lProperty.IsValid()) << lName;
        const bool lTag = std::string(lName).find("TAG") != std::string::npos;
        EXPECT_EQ(lProperty.Get<KString>(ePqxString), KString(lTag ? "shader" : "")) << lName;
        const bool lUrl = std::string(lName).find("URL") != std::string::npos;
        EXPECT_EQ(lProperty.GetPropertyDataType() == (lUrl ? DTXRefUrl : DTKString), true) << lName;
    }
    EXPECT_EQ(KPqxBindingTableBase::Create(mManager, "base"), nullptr);
    EXPECT_STREQ(lTable->GetNameWithPrefix().BufferConst(), "BindingTable::table");

    // The container form connects the new table to the container.
    KPqxBindingTable *lHeld = KPqxBindingTable::Create(lTable, "held");
    ASSERT_NE(lHeld, nullptr);
    EXPECT_TRUE(lTable->RootProperty.IsConnectedSrcObject(lHeld));
    EXPECT_EQ(KPqxBindingTable::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
}

} // namespace pqx_binding_table_test
