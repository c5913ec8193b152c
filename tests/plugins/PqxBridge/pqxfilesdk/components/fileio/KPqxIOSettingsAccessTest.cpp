// The I/O settings' access by path: the "IOSRoot" rules, typed getters and setters with their
// defaults, enumerations, flags, language labels, the installed product's language and the
// documents folder; on a small tree built with the option operations.
#include "fileio/KPqxIOSettings.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "system/KPqxRegistryKey.h"

#include "../../ManagedObjects.h"
#include "../scene/CacheFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_io_settings_access_test {

/// Settings named apart from "IOSRoot", with "Import|Mesh|Scale" (Number 2.5), "Import|Mesh|Steps"
/// (Integer 3), "Import|Mesh|Start" (Time), "Import|Mesh|Folder" (KString), "Import|Mesh|Smooth"
/// (Bool) and "Import|Mesh|Units" (Enum of the nine unit names, nothing selected).
class SettingsTree : public ManagedObjects
{
protected:
    // Builds the tree that every test here starts from. Tests change it freely, because each one
    // gets a new fixture object.
    SettingsTree()
        : mSettings(KPqxIOSettings::Create(mManager, "custom"))
    {
        // "Import" is fetched, not added: new settings already hold that group.
        KPqxProperty lImport = mSettings->GetProperty("Import");
        mMesh = mSettings->AddOption(lImport, "Mesh", DTCompound, "Mesh options");
        const double lScale = 2.5;
        // The value goes in by address, and the tag names the C++ type behind that address. The
        // two have to agree, as ePqxDouble does with the double lScale.
        mScale = mSettings->AddOptionWithValue(mMesh, "Scale", DTNumber, "Scale factor", &lScale, ePqxDouble);
        const int lSteps = 3;
        mSettings->AddOptionWithValue(mMesh, "Steps", DTInteger, "", &lSteps, ePqxInt);
        const KTime lStart(0);
        mSettings->AddOptionWithValue(mMesh, "Start", DTTime, "", &lStart, ePqxTime);
        const KString lFolder("models");
        mSettings->AddOptionWithValue(mMesh, "Folder", DTKString, "", &lFolder, ePqxString);
        const bool lSmooth = false;
        mSettings->AddOptionWithValue(mMesh, "Smooth", DTBool, "", &lSmooth, ePqxBool);
        // An index of -1 means that no item is selected.
        const int lNone = -1;
        mUnits = mSettings->AddOptionWithValue(mMesh, "Units", DTEnum, "", &lNone, ePqxEnum);
        // The order fixes the indices that the enumeration tests use: Millimeters 0, Meters 3,
        // Inches 5, Feet 6, Yards 8.
        for (const char *lUnit : {"Millimeters", "Decimeters", "Centimeters", "Meters", "Kilometers", "Inches", "Feet",
                                  "Miles", "Yards"})
            mUnits.AddEnumValue(lUnit);
    }
    ~SettingsTree() override
    {
        if (mSettings)
            mSettings->Destroy();
    }

    // Owned by the fixture and destroyed with it. The properties below are handles into its tree
    // and are of no use after that.
    KPqxIOSettings *mSettings;
    KPqxProperty mMesh;
    KPqxProperty mScale;
    KPqxProperty mUnits;
};

using PqxIOSettingsPaths = SettingsTree;

TEST_F(PqxIOSettingsPaths, RootPrefixAndExactComponents)
{
    ASSERT_NE(mSettings, nullptr);
    // The settings are named "custom", yet the root answers to "IOSRoot"; "custom" itself is
    // refused further down.
    EXPECT_EQ(mSettings->GetProperty("IOSRoot"), mSettings->RootProperty) << "whatever the object's name";
    const KPqxProperty lImport = mSettings->RootProperty.Find("Import");
    ASSERT_TRUE(lImport.IsValid());
    EXPECT_EQ(mSettings->GetProperty("IOSRoot|Import"), lImport);
    EXPECT_EQ(mSettings->GetProperty("Import"), lImport);
    EXPECT_EQ(mSettings->GetProperty("IOSRoot|Import|Mesh|Scale"), mScale);
    EXPECT_EQ(mSettings->GetProperty("Import|Mesh|Scale"), mScale);
    // Components must match in full, including case. An empty component, from a leading, doubled
    // or trailing separator, makes the path fail, as does skipping a level, which is why "Mesh"
    // alone is not found.
    for (const char *lPath : {"IOSRoot|", "import", "Import|", "Import|Mesh|scale", "Import||Mesh", "|Import", "",
                              "custom", "custom|Import", "Import|Mesh|Scale|", "Mesh"})
        EXPECT_FALSE(mSettings->GetProperty(lPath).IsValid()) << '"' << lPath << '"';
    EXPECT_FALSE(mSettings->GetProperty(nullptr).IsValid());

    // From a given property, without the root's rules.
    EXPECT_EQ(mSettings->GetProperty(lImport, "Mesh|Scale"), mScale);
    EXPECT_EQ(mSettings->GetProperty(mSettings->RootProperty, "Import"), lImport);
    // The prefix is dropped only by the form without a starting property. Here "IOSRoot" is taken
    // as the name of a child, and there is none.
    EXPECT_FALSE(mSettings->GetProperty(mSettings->RootProperty, "IOSRoot|Import").IsValid());
    EXPECT_FALSE(mSettings->GetProperty(KPqxProperty(), "Import").IsValid());
}

using PqxIOSettingsValues = SettingsTree;

TEST_F(PqxIOSettingsValues, MissingPathsGiveTheDefaultAndCreateNothing)
{
    // "Import" exists and "Nowhere" does not, so the search fails at the second component, where a
    // setter that built missing options would add one.
    const char *lMissing = "Import|Nowhere|Smooth";
    EXPECT_TRUE(mSettings->GetBoolProp(lMissing, true));
    EXPECT_FALSE(mSettings->SetBoolProp(lMissing, false));
    EXPECT_FALSE(mSettings->GetProperty("Import|Nowhere").IsValid()) << "a setter creates nothing";
    EXPECT_EQ(mSettings->GetIntProp(lMissing, -7), -7);
    EXPECT_FALSE(mSettings->SetIntProp(lMissing, 1));
    EXPECT_EQ(mSettings->GetDoubleProp(lMissing, 0.25), 0.25);
    EXPECT_FALSE(mSettings->SetDoubleProp(lMissing, 1.0));
    EXPECT_EQ(mSettings->GetTimeProp(lMissing, KTime(99)).Get(), 99);
    EXPECT_FALSE(mSettings->SetTimeProp(lMissing, KTime(1)));
    EXPECT_EQ(mSettings->GetStringProp(lMissing, "fallback"), "fallback");
    // The text setter is called without a result to check, so the search for "Import|Nowhere" at
    // the end is what shows that nothing was made.
    mSettings->SetStringProp(lMissing, "lost");
    EXPECT_EQ(mSettings->GetEnumProp(lMissing, 4), 4);
    // The type of the default picks the form: an int reads the index, a KString the text of the
    // item.
    EXPECT_EQ(mSettings->GetEnumProp(lMissing, KString("none")), "none");
    EXPECT_FALSE(mSettings->SetEnumProp(lMissing, 1));
    mSettings->SetEnumProp(lMissing, KString("Meters"));
    EXPECT_FALSE(mSettings->GetProperty("Import|Nowhere").IsValid());
}

TEST_F(PqxIOSettingsValues, TypedValuesRoundTrip)
{
    // The default is the opposite of the stored value, so a getter that wrongly fell back would be
    // noticed. The numeric checks use differing defaults for the same reason.
    EXPECT_FALSE(mSettings->GetBoolProp("Import|Mesh|Smooth", true));
    EXPECT_TRUE(mSettings->SetBoolProp("Import|Mesh|Smooth", true));
    EXPECT_TRUE(mSettings->GetBoolProp("Import|Mesh|Smooth", false));
    EXPECT_EQ(mSettings->GetIntProp("Import|Mesh|Steps", 0), 3);
    EXPECT_TRUE(mSettings->SetIntProp("Import|Mesh|Steps", -12));
    EXPECT_EQ(mSettings->GetIntProp("Import|Mesh|Steps", 0), -12);
    EXPECT_EQ(mSettings->GetDoubleProp("Import|Mesh|Scale", 0.0), 2.5);
    // 2.5 and 0.125 are exact in binary, so comparing for equality is sound here.
    EXPECT_TRUE(mSettings->SetDoubleProp("Import|Mesh|Scale", 0.125));
    EXPECT_EQ(mSettings->GetDoubleProp("Import|Mesh|Scale", 0.0), 0.125);
    // The product, 138558474000, does not fit in 32 bits, so a time cut down to an int on the way
    // would fail.
    EXPECT_TRUE(mSettings->SetTimeProp("Import|Mesh|Start", KTime(46186158000ll * 3)));
    EXPECT_EQ(mSettings->GetTimeProp("Import|Mesh|Start", KTime(1)).Get(), 46186158000ll * 3);
    mSettings->SetStringProp("Import|Mesh|Folder", "scans/2026");
    EXPECT_EQ(mSettings->GetStringProp("Import|Mesh|Folder", ""), "scans/2026");
    // Values are converted to the option's own type.
    EXPECT_TRUE(mSettings->SetIntProp("Import|Mesh|Scale", 4));
    EXPECT_EQ(mSettings->GetDoubleProp("Import|Mesh|Scale", 0.0), 4.0);
}

TEST_F(PqxIOSettingsValues, UnreadableValuesGiveTheirFallbacks)
{
    // A group holds no value: no type reads from it.
    ASSERT_TRUE(mSettings->GetProperty("Import|Mesh").IsValid());
    // The path is found but the value cannot be read. Bool, int, double and enum getters then
    // still give the caller's default, while the time and text getters below give zero and empty
    // text.
    EXPECT_TRUE(mSettings->GetBoolProp("Import|Mesh", true));
    EXPECT_EQ(mSettings->GetIntProp("Import|Mesh", 5), 5);
    EXPECT_EQ(mSettings->GetDoubleProp("Import|Mesh", 1.5), 1.5);
    EXPECT_EQ(mSettings->GetEnumProp("Import|Mesh", 2), 2);
    EXPECT_EQ(mSettings->GetTimeProp("Import|Mesh", KTime(77)).Get(), 0) << "zero time, not the default";
    EXPECT_EQ(mSettings->GetStringProp("Import|Mesh", "fallback"), "") << "empty text, not the default";
}

TEST_F(PqxIOSettingsValues, FlagsAndVisibility)
{
    EXPECT_FALSE(mSettings->SetFlag("Import|Nowhere", KPqxIOSettings::UIX, true));
    // Flags combine into one mask and are set in a single call. Clearing UIP afterwards must leave
    // UIX alone.
    EXPECT_TRUE(mSettings->SetFlag("Import|Mesh", KPqxIOSettings::UIX | KPqxIOSettings::UIP, true));
    EXPECT_TRUE(mMesh.GetFlag(KPqxIOSettings::UIX));
    EXPECT_TRUE(mMesh.GetFlag(KPqxIOSettings::UIP));
    EXPECT_TRUE(mSettings->SetFlag("Import|Mesh", KPqxIOSettings::UIP, false));
    EXPECT_FALSE(mMesh.GetFlag(KPqxIOSettings::UIP));
    EXPECT_TRUE(mMesh.GetFlag(KPqxIOSettings::UIX));

    // Placed under Scale, so it lies two levels below Mesh and shows whether a change reaches past
    // the direct children.
    KPqxProperty lDeep = mSettings->AddOption(mScale, "Deep", DTBool, "");
    const std::vector<KPqxProperty> lBelow = {mScale, lDeep, mUnits};
    // UIH marks a hidden property. The second argument says whether the properties below are
    // included, the third whether they are to be visible. Here only Mesh itself is hidden.
    mSettings->SetPropVisible(mMesh, false, false);
    EXPECT_TRUE(mMesh.GetFlag(KPqxIOSettings::UIH));
    for (const KPqxProperty &lProperty : lBelow)
        EXPECT_FALSE(lProperty.GetFlag(KPqxIOSettings::UIH)) << lProperty.GetName().BufferConst();
    mSettings->SetPropVisible(mMesh, true, false);
    for (const KPqxProperty &lProperty : lBelow)
        EXPECT_TRUE(lProperty.GetFlag(KPqxIOSettings::UIH)) << lProperty.GetName().BufferConst();
    // Showing the group with everything below it clears the flag on all the levels that the call
    // above set.
    mSettings->SetPropVisible(mMesh, true, true);
    EXPECT_FALSE(mMesh.GetFlag(KPqxIOSettings::UIH));
    for (const KPqxProperty &lProperty : lBelow)
        EXPECT_FALSE(lProperty.GetFlag(KPqxIOSettings::UIH)) << lProperty.GetName().BufferConst();
    // An invalid property is accepted; the call has nothing to act on and returns.
    mSettings->SetPropVisible(KPqxProperty(), true, false);
}

TEST_F(PqxIOSettingsValues, LanguageLabels)
{
    // Index 0 is English and the starting language. Six labels are kept per option, so the valid
    // indices run from 0 to 5.
    EXPECT_EQ(mSettings->GetLanguageIndex(), 0);
    EXPECT_EQ(mSettings->GetLanguageLabel(mScale), "Scale factor");
    ASSERT_TRUE(mSettings->SetLanguageIndex(2));
    // A refused index leaves the language at 2, as the check after these two shows.
    EXPECT_FALSE(mSettings->SetLanguageIndex(6));
    EXPECT_FALSE(mSettings->SetLanguageIndex(-1));
    EXPECT_EQ(mSettings->GetLanguageIndex(), 2);
    EXPECT_EQ(mSettings->GetLanguageLabel(mScale), "Scale factor") << "no French text: the English one";
    KPqxIOOptionRecord *lLabels = mSettings->GetLanguageLabels(mScale);
    ASSERT_NE(lLabels, nullptr);
    ASSERT_EQ(lLabels->mLabels.GetCount(), 6);
    // The record is the live one, not a copy: text written into slot 2 is what the next label
    // query returns.
    lLabels->mLabels.SetStringAt(2, "Facteur d'échelle");
    EXPECT_EQ(mSettings->GetLanguageLabel(mScale), "Facteur d'échelle");

    // Writes both the record's slot 0 and the property's own label, although the current language
    // is French at this point.
    mSettings->SetEnglishLabel(mScale, "Scale");
    EXPECT_STREQ(lLabels->mLabels.GetStringAt(0), "Scale");
    EXPECT_EQ(mScale.GetLabel(false), "Scale");

    // An option made without the creation operations has no labels: its own label serves.
    KPqxProperty lBare = KPqxProperty::Create(mMesh, DTBool, "Bare", "Bare option");
    EXPECT_EQ(mSettings->GetLanguageLabels(lBare), nullptr);
    EXPECT_EQ(mSettings->GetLanguageLabel(lBare), "Bare option");
    // With no label record to write to, only the property's own label changes, and the query falls
    // back to that.
    mSettings->SetEnglishLabel(lBare, "Plain option");
    EXPECT_EQ(mSettings->GetLanguageLabel(lBare), "Plain option");
    EXPECT_EQ(mSettings->GetLanguageLabel(KPqxProperty()), "");
}

// Modes 0 to 2 have a text. Other values on either side give an empty string, not null, so the
// result can be shown as it is.
TEST_F(PqxIOSettingsValues, MergeModeDescriptions)
{
    EXPECT_STREQ(KPqxIOSettings::GetMergeModeDescription(0), "Adds content to the scene.");
    EXPECT_STREQ(KPqxIOSettings::GetMergeModeDescription(1),
                 "Adds new content and updates only animation on matching objects in the scene.");
    EXPECT_STREQ(KPqxIOSettings::GetMergeModeDescription(2), "Updates only animation on matching objects in the scene.");
    EXPECT_STREQ(KPqxIOSettings::GetMergeModeDescription(3), "");
    EXPECT_STREQ(KPqxIOSettings::GetMergeModeDescription(-1), "");
}

TEST_F(PqxIOSettingsValues, RegisteredLanguageOfAnInstalledProduct)
{
    ScratchFolder lScratch;
    const std::string lStore = lScratch.Path("machine.reg");
    // The store path is set for the whole process, so it is set back at the end of the test;
    // otherwise later tests would look into a deleted scratch folder.
    KPqxRegistryKey::SetStoreFiles(lStore.c_str(), nullptr);
    const KString lProduct = "SOFTWARE\\Maker\\Product\\2012";
    struct Case
    {
        std::vector<const char *> mKeys;
        int mLanguage;
    };
    // With 409 among the codes the answer is 0, wherever it stands. 407 gives way to 411 listed
    // after it and to 412 listed before it, so the order in the file does not decide. 40C, the
    // Windows code for French, gives index 2.
    const std::vector<Case> lCases = {{{"407", "411"}, 3},
                                      {{"409", "407", "804"}, 0},
                                      {{"804", "409"}, 0},
                                      {{"40C"}, 2},
                                      {{"412", "407"}, 4},
                                      {{}, 0}};
    for (const Case &lCase : lCases) {
        // The store is rewritten for each case without setting its path again, so the new content
        // has to be picked up by the next query.
        std::ofstream lFile(lStore, std::ios::trunc);
        // Another product with 411 stands in every file. It must not count: the case without codes
        // of its own expects 0, not 3.
        lFile << "HKEY_LOCAL_MACHINE\\SOFTWARE\\Maker\\Other\\QUADREL-1:411\\=\n";
        for (const char *lCode : lCase.mKeys)
            lFile << "HKEY_LOCAL_MACHINE\\" << lProduct.BufferConst() << "\\QUADREL-1:" << lCode << "\\Language=x\n";
        // Closing flushes the buffered lines; without it the query could read an empty or partial
        // file.
        lFile.close();
        EXPECT_EQ(mSettings->GetRegisteredLanguage(lProduct), lCase.mLanguage) << lCase.mKeys.size();
        EXPECT_EQ(mSettings->GetLanguageIndex(), 0) << "the current language stays";
    }
    KPqxRegistryKey::SetStoreFiles(nullptr, nullptr);
    EXPECT_EQ(mSettings->GetRegisteredLanguage(lProduct), 0) << "no registry";
}

/// Sets or clears an environment variable for the test's life.
class ScopedVariable
{
public:
    // Saves the old value before the first change. The text is copied, because the pointer from
    // getenv need not survive a later setenv.
    ScopedVariable(const char *pName, const char *pValue)
        : mName(pName)
    {
        if (const char *lOld = std::getenv(pName))
            mOld = lOld;
        Set(pValue);
    }
    // Puts back the value found at construction, or removes the variable if there was none,
    // however often Set ran in between.
    ~ScopedVariable() { Set(mOld ? mOld->c_str() : nullptr); }
    // Null removes the variable, while "" sets it to an empty value; the documents test needs
    // both.
    void Set(const char *pValue)
    {
        if (pValue)
            setenv(mName.c_str(), pValue, 1);
        else
            unsetenv(mName.c_str());
    }

private:
    std::string mName;
    // Empty if the variable was not set at all, which differs from set to an empty text.
    std::optional<std::string> mOld;
};

TEST_F(PqxIOSettingsValues, DocumentsFolder)
{
    // Declared before the variables, so it is destroyed after them and HOME does not point to a
    // removed folder.
    ScratchFolder lHome;
    ScopedVariable lHomeVariable("HOME", lHome.Root().c_str());
    ScopedVariable lDocuments("XDG_DOCUMENTS_DIR", nullptr);
    // The folder has to exist: with HOME set but no "Documents" in it, the answer is empty.
    EXPECT_EQ(KPqxIOSettings::GetMyDocumentsFolder(), "") << "a home without documents";
    std::filesystem::create_directory(lHome.Path("Documents"));
    EXPECT_EQ(KPqxIOSettings::GetMyDocumentsFolder(), lHome.Path("Documents").c_str());
    // The variable wins over the folder in the home directory, and its value comes back unchanged.
    lDocuments.Set("/srv/papers");
    EXPECT_EQ(KPqxIOSettings::GetMyDocumentsFolder(), "/srv/papers");
    // An empty value counts as not set, so the home's folder is used again.
    lDocuments.Set("");
    EXPECT_EQ(KPqxIOSettings::GetMyDocumentsFolder(), lHome.Path("Documents").c_str());
    // A second guard on HOME. Destruction runs in reverse, so this one restores the scratch folder
    // first and lHomeVariable then restores the real value.
    ScopedVariable lNoHome("HOME", nullptr);
    lDocuments.Set(nullptr);
    EXPECT_EQ(KPqxIOSettings::GetMyDocumentsFolder(), "");
}

using PqxIOSettingsEnums = SettingsTree;

TEST_F(PqxIOSettingsEnums, SelectionByTextAndIndex)
{
    const char *lPath = "Import|Mesh|Units";
    // The option exists and stores -1, so the index form returns that and not the default 7. The
    // text form has no item to read at -1 and so uses its default.
    EXPECT_EQ(mSettings->GetEnumProp(lPath, 7), -1);
    EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("Inches")), "Inches") << "nothing selected: the default";
    // Setting by text ignores case: "meters" selects item 3, which reads back with its own
    // spelling.
    mSettings->SetEnumProp(lPath, KString("meters"));
    EXPECT_EQ(mSettings->GetEnumProp(lPath, 0), 3);
    EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("")), "Meters");
    mSettings->SetEnumProp(lPath, KString("Furlongs"));
    EXPECT_EQ(mSettings->GetEnumProp(lPath, 0), 3) << "no such item: nothing changes";
    EXPECT_TRUE(mSettings->SetEnumProp(lPath, 8));
    EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("")), "Yards");

    EXPECT_EQ(mSettings->GetEnumIndex(lPath, "meters"), -1) << "the path form compares exactly";
    EXPECT_EQ(mSettings->GetEnumIndex(lPath, "Meters"), 3);
    EXPECT_EQ(mSettings->GetEnumIndex("Import|Nowhere", "Meters"), -1);
    EXPECT_EQ(mSettings->GetEnumIndex(mUnits, "meters"), -1);
    // The third argument makes the comparison ignore case; left out, it is exact, as in the path
    // form.
    EXPECT_EQ(mSettings->GetEnumIndex(mUnits, "meters", true), 3);
    EXPECT_TRUE(mSettings->IsEnumExist(mUnits, "MILES"));
    // Case is ignored here, but the whole text has to match, so "Mile" does not find "Miles".
    EXPECT_FALSE(mSettings->IsEnumExist(mUnits, "Mile"));
    EXPECT_FALSE(mSettings->IsEnumExist(KPqxProperty(), "Miles"));
}

TEST_F(PqxIOSettingsEnums, SelectedIndexOutsideTheItemsReadsAsTheDefault)
{
    const char *lPath = "Import|Mesh|Units";
    // An index a settings file stored is kept as it is, but no item lies there.
    for (int lIndex : {9, 40, -5}) {
        // Nine items have the indices 0 to 8, so 9 is the first past the end. The setter does not
        // check the range; only the text getter notices that no item is there.
        EXPECT_TRUE(mSettings->SetEnumProp(lPath, lIndex));
        EXPECT_EQ(mSettings->GetEnumProp(lPath, 0), lIndex);
        EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("none")), "none") << lIndex;
    }
    // Items removed below the selection leave it past the end.
    mSettings->SetEnumProp(lPath, 8);
    // Feet is item 6, so Yards moves from 8 to 7. The selection is not moved along: it stays at 8,
    // and eight items end at index 7.
    mSettings->RemoveEnumPropValue(lPath, "Feet");
    EXPECT_EQ(mSettings->GetEnumProp(lPath, 0), 8);
    EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("none")), "none");
}

TEST_F(PqxIOSettingsEnums, RemovingAndEmptyingItems)
{
    const char *lPath = "Import|Mesh|Units";
    mSettings->SetEnumProp(lPath, 3);
    // Removal by text ignores case. Feet lies after the selected Meters, so the selected item
    // keeps its place.
    mSettings->RemoveEnumPropValue(lPath, "FEET");
    EXPECT_EQ(mUnits.GetEnumCount(), 8);
    EXPECT_EQ(mSettings->GetEnumProp(lPath, -1), 3) << "a later item: the index stays";
    EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("")), "Meters");
    // Removing the first item sets the selection to 0. It does not follow Meters, which is now at
    // 2, so the text becomes Decimeters.
    mSettings->RemoveEnumPropValue(lPath, "millimeters");
    EXPECT_EQ(mUnits.GetEnumCount(), 7);
    EXPECT_EQ(mSettings->GetEnumProp(lPath, -1), 0) << "the first item: index 0";
    EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("")), "Decimeters");
    // An unknown item and an unknown path are both ignored, and the count stays at 7.
    mSettings->RemoveEnumPropValue(lPath, "Furlongs");
    mSettings->RemoveEnumPropValue("Import|Nowhere", "Meters");
    EXPECT_EQ(mUnits.GetEnumCount(), 7);

    mSettings->SetEnumProp(lPath, 5);
    // Emptying also resets the selection from 5 to 0. The option still exists, so the index form
    // gives this 0 and not the default -1.
    EXPECT_TRUE(mSettings->EmptyEnumProp(lPath));
    EXPECT_EQ(mUnits.GetEnumCount(), 0);
    EXPECT_EQ(mSettings->GetEnumProp(lPath, -1), 0);
    EXPECT_EQ(mSettings->GetEnumProp(lPath, KString("none")), "none") << "no item to read";
    EXPECT_FALSE(mSettings->EmptyEnumProp("Import|Nowhere"));
}

} // namespace pqx_io_settings_access_test
