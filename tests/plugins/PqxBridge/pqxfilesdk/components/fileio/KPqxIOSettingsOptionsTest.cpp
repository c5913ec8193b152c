// The I/O settings' option trees: the root and its groups, options added twice, labels, the
// flags from the arguments, values and limits, the registry's options, and the records freed
// with the settings (and only those the settings made).
#include "fileio/KPqxIOSettings.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxIOPluginRegistry.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_io_settings_options_test {

// Holds helpers but no settings: the tests make their own, since the number and order of the
// objects matter to what they check.
class KPqxIOSettingsOptions : public ManagedObjects
{
protected:
    // Looks at the four listed bits alone, so an equality check on the result says nothing about
    // other flags a property carries.
    static uint32_t Flags(const KPqxProperty &pProperty)
    {
        uint32_t lFlags = 0;
        for (uint32_t lFlag : {32u, 128u, 256u, 0x4000u})
            if (pProperty.GetFlag(lFlag))
                lFlags |= lFlag;
        return lFlags;
    }
    static std::string Label0(KPqxIOSettings *pSettings, const KPqxProperty &pProperty)
    {
        // The text comes from the record that the settings attached, not from the property's own
        // label. A property without a record yields "<no record>", so the check fails with
        // readable text instead of reading through null.
        const KPqxIOOptionRecord *lRecord = pSettings->GetOptionRecord(pProperty);
        return lRecord ? lRecord->mLabels.GetStringAt(0) : "<no record>";
    }
};

TEST_F(KPqxIOSettingsOptions, BothCreateFormsAndTheConstructedTrees)
{
    // The scene is the container of the second settings: those made straight from the manager have
    // no destination object, while these are connected to the scene.
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    KPqxIOSettings *lOwn = KPqxIOSettings::Create(mManager, "IOSRoot");
    KPqxIOSettings *lContained = KPqxIOSettings::Create(lScene, "contained");
    ASSERT_TRUE(lOwn && lContained);
    EXPECT_EQ(lOwn->GetClassId(), KPqxIOSettings::ClassId);
    EXPECT_EQ(lOwn->RootProperty.GetDstObjectCount(), 0);
    EXPECT_EQ(lContained->RootProperty.GetDstObject(0), lScene) << "a source of its container";
    // The option properties of a class share their definitions, the record pointer with them:
    // the settings made last hold the records.
    for (KPqxIOSettings *lSettings : {lOwn, lContained}) {
        EXPECT_TRUE(lSettings->RootProperty.GetFlag(0x100));
        EXPECT_TRUE(lSettings->RootProperty.GetFlag(0x4000));
        for (const char *lGroup : {"Import", "Export"}) {
            const KPqxProperty lProperty = lSettings->RootProperty.Find(lGroup);
            ASSERT_TRUE(lProperty.IsValid()) << lGroup;
            EXPECT_EQ(Flags(lProperty), 256u);
            if (lSettings == lContained) {
                EXPECT_EQ(Label0(lSettings, lProperty), lGroup) << "a group without label shows its name";
            }
        }
    }
    lContained->Destroy();
    lOwn->Destroy();
}

TEST_F(KPqxIOSettingsOptions, OptionsTakeTheirFlagsLabelsValuesAndLimits)
{
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    KPqxProperty lGroup = lSettings->AddOptionGroup("Mesh", DTCompound, "Mesh options");
    EXPECT_EQ(Label0(lSettings, lGroup), "Mesh options");

    struct Case
    {
        bool mShown, mSaved, mEnabled;
        uint32_t mFlags;
    };
    // Each argument that is false adds one bit: not shown 0x4000, not saved 32, not enabled 128.
    // The 256 is there in every row, as an option added without a value counts as a group, so the
    // last row gives 256 + 16384 + 32 + 128 = 16800.
    const Case lCases[] = {{true, true, true, 256},
                           {false, true, true, 256 | 0x4000},
                           {true, false, true, 256 | 32},
                           {true, true, false, 256 | 128},
                           {false, false, false, 256 | 0x4000 | 32 | 128}};
    // The name is the same on each pass, so from the second on the option already exists and the
    // bits of the case before must go: the third case expects 256 | 32, without the 0x4000 of the
    // second.
    for (const Case &lCase : lCases) {
        const KPqxProperty lOption =
            lSettings->AddOption(lGroup, "Flagged", DTBool, "", lCase.mShown, lCase.mSaved, lCase.mEnabled);
        EXPECT_EQ(Flags(lOption), lCase.mFlags) << lCase.mShown << lCase.mSaved << lCase.mEnabled;
    }

    // The value and limits are passed by address and their type is named separately, so ePqxDouble
    // has to agree with the type of these variables.
    const double lValue = 2.5, lMin = 0.5, lMax = 10.0;
    KPqxProperty lScale = lSettings->AddOptionWithLimits(lGroup, "Scale", DTNumber, "Scale factor", &lValue, ePqxDouble,
                                                         &lMin, &lMax, true, false, true);
    EXPECT_EQ(lScale.Get<double>(ePqxDouble), 2.5);
    EXPECT_EQ(lScale.GetMinLimit(), 0.5);
    EXPECT_EQ(lScale.GetMaxLimit(), 10.0);
    EXPECT_EQ(Flags(lScale), 32u) << "an option with a value is no group";
    const int lCount = 3;
    // With a null label the record shows the option's name, and this form sets no limits.
    KPqxProperty lSteps = lSettings->AddOptionWithValue(lGroup, "Steps", DTInteger, nullptr, &lCount, ePqxInt);
    EXPECT_EQ(lSteps.Get<int>(ePqxInt), 3);
    EXPECT_FALSE(lSteps.HasMinLimit());
    EXPECT_EQ(Label0(lSettings, lSteps), "Steps");

    // The same name again: the existing option, its flags set anew and a fresh record.
    const KPqxIOOptionRecord *lOld = lSettings->GetOptionRecord(lScale);
    // The live count, not the record's address, shows the replacement, since a fresh record may
    // land where the freed one was. A record left behind would raise the count.
    const size_t lLive = size_t(Counts().mLive);
    // Added without a value this time, the option goes from 32 to 256 | 0x4000: the group bit
    // comes and the not-saved bit goes. The empty label does not wipe "Scale factor".
    KPqxProperty lAgain = lSettings->AddOption(lGroup, "Scale", DTNumber, "", false, true, true);
    EXPECT_EQ(lAgain, lScale);
    EXPECT_EQ(Flags(lAgain), 256u | 0x4000u);
    EXPECT_NE(lSettings->GetOptionRecord(lAgain), nullptr);
    EXPECT_EQ(size_t(Counts().mLive), lLive) << "the old record went, a new one came";
    EXPECT_EQ(Label0(lSettings, lAgain), "Scale factor") << "the label the option already has";
    (void)lOld;

    // An invalid parent gives an invalid property back in both forms, rather than an option that
    // hangs nowhere.
    EXPECT_FALSE(lSettings->AddOption(KPqxProperty(), "Orphan", DTBool).IsValid());
    EXPECT_FALSE(lSettings->AddOptionWithValue(KPqxProperty(), "Orphan", DTInteger, "", &lCount, ePqxInt).IsValid());
}

TEST_F(KPqxIOSettingsOptions, DestroyingFreesOneRecordPerOptionAndNoForeignPointer)
{
    // The array is static because its address is returned and must outlive the call. Its null
    // entry ends the list, and other requests get null.
    const KPqxReaderInfoFunc lInfo = [](int pRequest, int) -> const void * {
        static const char *const sExtensions[] = {"tst", nullptr};
        return pRequest == eInfoExtensions ? sExtensions : nullptr;
    };
    // Finds "Import" by name, so the direction groups must exist before the settings run the
    // fillers.
    const KPqxOptionsFillerFunc lImportOptions = [](KPqxIOSettings &pSettings, const void *) {
        KPqxProperty lImport = pSettings.RootProperty.Find("Import");
        KPqxProperty lGroup = pSettings.AddOption(lImport, "Test", DTCompound, "Test files");
        pSettings.AddOption(lGroup, "Normals", DTBool, "Read normals");
    };
    const KPqxOptionsFillerFunc lExportOptions = [](KPqxIOSettings &pSettings, const void *) {
        pSettings.AddOption(pSettings.RootProperty.Find("Export"), "Binary", DTBool, "Binary files");
    };
    int lFirst = -1, lCount = 0;
    // Registered before the first Create, so the earlier settings already run both fillers and the
    // names these use are pooled before the count.
    mManager->GetIOPluginRegistry()->AddReaders(nullptr, lInfo, lFirst, lCount, lImportOptions);
    mManager->GetIOPluginRegistry()->AddWriters(nullptr, lInfo, lFirst, lCount, lExportOptions);
    // The first object of the class makes the class page, which lives with the class, and
    // pooled names live with the pool: both are made before the count.
    KPqxIOSettings *lEarlier = KPqxIOSettings::Create(mManager, "first");
    // These are the names the counted part below adds itself; a new name used there has to join
    // this list, or the final count is off.
    for (const char *lName : {"Extra", "One", "Two", "Other", "Kept"})
        KPqxProperty::Create(lEarlier->RootProperty, DTBool, lName);
    lEarlier->Destroy();
    const long lBefore = Counts().mLive;
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(mManager, "IOSRoot");
    ASSERT_TRUE(lSettings->RootProperty.FindHierarchical("Import|Test|Normals").IsValid());
    ASSERT_TRUE(lSettings->RootProperty.FindHierarchical("Export|Binary").IsValid());
    KPqxProperty lGroup = lSettings->AddOptionGroup("Extra", DTCompound);
    lSettings->AddOption(lGroup, "One", DTBool);
    lSettings->AddOption(lGroup, "Two", DTBool);

    // Someone else's pointer on an option stays alive when a record replaces it.
    int lForeign = 42;
    KPqxProperty lOther = KPqxProperty::Create(lSettings->RootProperty, DTBool, "Other");
    lOther.SetUserPointer(&lForeign);
    lSettings->AttachOptionRecord(lOther);
    EXPECT_NE(lOther.GetUserPointer(), &lForeign);
    KPqxProperty lKept = KPqxProperty::Create(lSettings->RootProperty, DTBool, "Kept");
    lKept.SetUserPointer(&lForeign);
    lSettings->DetachOptionRecord(lKept);
    EXPECT_EQ(lKept.GetUserPointer(), &lForeign) << "a pointer the settings did not make is not theirs";

    // Groups and options: Import, Export, Test, Normals, Binary, Extra, One, Two, Other.
    const long lLive = Counts().mLive;
    // Works on the whole subtree: the group and both of its options lose their records, while
    // lOther, beside the group, keeps its own. The falling live count shows that the records were
    // freed and not just unhooked.
    lSettings->DetachOptionRecords(lGroup);
    EXPECT_LT(Counts().mLive, lLive);
    for (const char *lName : {"Extra", "Extra|One", "Extra|Two"})
        EXPECT_EQ(lSettings->GetOptionRecord(lSettings->RootProperty.FindHierarchical(lName)), nullptr) << lName;
    EXPECT_NE(lSettings->GetOptionRecord(lOther), nullptr);
    // Leaves the group with a record and its children without, so Destroy meets both kinds.
    lSettings->AttachOptionRecord(lGroup);
    lSettings->Destroy();
    EXPECT_EQ(Counts().mLive, lBefore) << "every record, and the settings, went";
    EXPECT_EQ(lForeign, 42);
}

} // namespace pqx_io_settings_options_test
