// The default option tree of new I/O settings, dumped depth first and compared row for row with
// the tables of both directions; spot checks; and a second construction on the same object.
#include "fileio/KPqxIOSettings.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxSystemUnit.h"

#include "../../ManagedObjects.h"
#include "OptionTreeDump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_io_settings_defaults_test {

// An enum value is dumped as the selected index, "of" and the item names, so this text means
// Millimeters selected among nine units. The items stand in the order of
// KPqxSystemUnit::PredefinedUnits, which SpotChecks confirms one by one; a unit added or moved
// there changes this string too. The export selector's row holds a bare "0" instead.
const std::string cUnits = "0 of Millimeters, Centimeters, Decimeters, Meters, Kilometers, Inches, Feet, Yards, Miles";
// Both directions expect the same list, with index 0 selecting ENU.
const std::string cLanguages = "0 of ENU, DEU, FRA, JPN, KOR, CHS";
// Both trees expect this default for PluginVersionsURL; the tests compare it as plain text.
const std::string cUrl = "https://download.kalvex.invalid/us/pqx/versions/pqxversion.xml";

// Each row gives depth, name, type, value, label and flags. Depth 1 is a direct child of the
// direction group, and a parent stands before its children, so a row's path follows from the last
// row of each smaller depth: Take at 4 comes under ExtraGrp at 3, Animation at 2 and IncludeGrp at
// 1, which makes Import|IncludeGrp|Animation|ExtraGrp|Take. Rows are compared by index, so a new
// option needs its row at the exact place where the tree holds it.
const std::vector<OptionTreeRow> cImportTree = {
    {1, "FirstTimeRunNotice", "group", "", "Welcome!", "NotSaved UIX"},
    {2, "FirstTimeRunNotice", "Warning", "*** Welcome! ***", "FirstTimeRunNotice", ""},
    {1, "PlugInGrp", "group", "", "Plugin Information", "UIH"},
    {2, "PlugInUIWidth", "Integer", "500", "Plugin UI Width", "UIH"},
    {2, "PlugInUIHeight", "Integer", "500", "Plugin UI Height", "UIH"},
    {2, "PlugInUIXpos", "Integer", "100", "Plugin UI X Position", "UIH"},
    {2, "PlugInUIYpos", "Integer", "100", "Plugin UI Y Position", "UIH"},
    {2, "PresetSelected", "KString", "", "Preset Selected", "UIH"},
    {2, "UILIndex", "Enum", cLanguages, "UI language", "UIH"},
    {2, "PluginProductFamily", "KString", "", "Plugin product family", ""},
    {1, "PresetsGrp", "group", "", "Presets", "UIP"},
    {2, "Presets", "Presets", "0", "Current Preset", ""},
    {1, "StatisticsGrp", "group", "", "Statistics", "UIX"},
    {2, "Statistics", "Statistics", "", "Statistics", ""},
    {1, "IncludeGrp", "group", "", "Include", "UIX"},
    {2, "MergeMode", "Enum", "1 of Add, Add and update animation, Update animation", "File content", ""},
    {2, "MergeModeDescription", "TextLine", "---", "MergeModeDescription", "NotSaved"},
    {2, "SendlinkMerge", "Bool", "false", "Sendlink Merge", "UIH NotSaved"},
    {2, "SendlinkMergeTexture", "Bool", "false", "Sendlink Merge for Texture only", "UIH NotSaved"},
    {2, "Geometry", "group", "", "Geometry", ""},
    {2, "Animation", "Bool", "true", "Animation", "UIBG"},
    {3, "ExtraGrp", "group", "", "Extra Options", ""},
    {4, "Take", "Enum", "-1", "Animation Take", ""},
    {4, "TimeLine", "Bool", "false", "Fill Timeline", ""},
    {4, "TimeLineSpan", "Bool", "false", "Fill Timeline Span", "UIH NotSaved"},
    {4, "BakeAnimationLayers", "Bool", "true", "Bake Animation Layers", ""},
    {4, "Markers", "Bool", "false", "Optical Markers", ""},
    {3, "Deformation", "Bool", "true", "Deformations", "UIBG"},
    {4, "Skins", "Bool", "true", "Skins", ""},
    {4, "UseMatrixFromPose", "Bool", "false", "Use Matrix From Pose", "UIH NotSaved"},
    {3, "CurveFilter", "Bool", "false", "Curve Filters", "UIH UIBG"},
    {3, "SamplingPanel", "group", "", "Resampling Frame Rate", "UIH NotSaved UIP"},
    {4, "SamplingRateSelector", "Enum", "0 of Scene, File, Custom", "Use frame rate from", ""},
    {4, "CurveFilterSamplingRate", "Number", "30", "Convert Animation Curves At: (fps)", ""},
    {3, "KeepFrameRate", "Bool", "false", "Keep Frame Rate", "UIH NotSaved"},
    {2, "CameraGrp", "group", "", "Cameras", ""},
    {3, "Camera", "Bool", "true", "Cameras", ""},
    {2, "LightGrp", "group", "", "Lights", ""},
    {3, "Light", "Bool", "true", "Lights", ""},
    {2, "EmbedTexture", "group", "", "Embed Media", "UIH NotSaved"},
    {3, "EmbededMediaFolder", "KString", "", "Embedded Media Folder", ""},
    {1, "AdvOptGrp", "group", "", "Advanced Options", ""},
    {2, "ExtractFolder", "KString", "", "Extract Folder", "UIH NotSaved"},
    {2, "UnitsGrp", "group", "", "Units", ""},
    {3, "ScaleConversion", "Bool", "true", "Use Scale Conversion", "UIH NotSaved"},
    {3, "TotalUnitsScale", "TextLine", "", "Total Units Scale", ""},
    {3, "DynamicScaleConversion", "Bool", "true", "Automatic", "0x2000"},
    {3, "UnitsSelector", "Enum", cUnits, "File units converted to", "UID"},
    {3, "MasterScale", "Number", "1", "Additional Scale Factor", "UIH NotSaved"},
    {3, "UnitsScale", "Number", "1", "Units Conversion Factor", "UIH NotSaved"},
    {2, "AxisConvGrp", "group", "", "Axis Conversion", "UIH NotSaved"},
    {3, "AxisConversion", "Bool", "true", "Axis Conversion", ""},
    {3, "AutoAxis", "Bool", "true", "Auto Axis Conversion", "UIH NotSaved"},
    {2, "UI", "group", "", "UI", ""},
    {3, "ShowWarningsManager", "Bool", "true", "Show Warning Manager", ""},
    {3, "GenerateLogData", "Bool", "true", "Generate Log Data", ""},
    {3, "PluginVersionsURL", "KString", cUrl, "Plugin Versions URL", "UIH"},
    {3, "ShowUIMode", "Bool", "true", "Show UI", "UIH NotSaved"},
    {2, "FileFormat", "group", "", "File Format", "UIH NotSaved"},
    {1, "PQXExtentionsSDK", "group", "", "PQX Extensions SDK", "UIH"},
    {2, "PQXExtentionsSDKWarning", "Warning", "Add your custom properties here.", "PQX Extensions SDK Warning", ""},
};

// Options shared with the import table differ in places that are easy to level out by mistake:
// PresetSelected comes after PluginProductFamily, StatisticsGrp has UIH as well, UnitsScale stands
// before MasterScale, and AxisConvGrp lacks UIH and NotSaved. A number with limits is dumped as
// its value and then the range, as in "9e-05 [0, 1]".
const std::vector<OptionTreeRow> cExportTree = {
    {1, "FirstTimeRunNotice", "group", "", "Welcome!", "NotSaved UIX"},
    {2, "FirstTimeRunNotice", "Warning", "*** Welcome! ***", "FirstTimeRunNotice", ""},
    {1, "PlugInGrp", "group", "", "Plugin Information", "UIH"},
    {2, "PlugInUIWidth", "Integer", "500", "Plugin UI Width", "UIH"},
    {2, "PlugInUIHeight", "Integer", "500", "Plugin UI Height", "UIH"},
    {2, "PlugInUIXpos", "Integer", "100", "Plugin UI X Position", "UIH"},
    {2, "PlugInUIYpos", "Integer", "100", "Plugin UI Y Position", "UIH"},
    {2, "UILIndex", "Enum", cLanguages, "UI language", "UIH"},
    {2, "PluginProductFamily", "KString", "", "Plugin product family", ""},
    {2, "PresetSelected", "KString", "", "Preset Selected", "UIH"},
    {2, "UseTmpFilePeripheral", "Bool", "false", "Use Offload Peripheral", "UIH NotSaved"},
    {1, "PresetsGrp", "group", "", "Presets", "UIP"},
    {2, "Presets", "Presets", "0", "Current Preset", ""},
    {1, "StatisticsGrp", "group", "", "Statistics", "UIH UIX"},
    {2, "Statistics", "Statistics", "", "Statistics", ""},
    {1, "IncludeGrp", "group", "", "Include", "UIX"},
    {2, "Geometry", "group", "", "Geometry", ""},
    {2, "Animation", "Bool", "true", "Animation", "UIBG"},
    {3, "ExtraGrp", "group", "", "Extra Options", ""},
    {4, "UseSceneName", "Bool", "false", "Use scene name", ""},
    {4, "RemoveSingleKey", "Bool", "false", "Remove single key", ""},
    {3, "BakeComplexAnimation", "Bool", "false", "Bake Animation", "UIBG"},
    {4, "BakeFrameStart", "Integer", "1", "Start", ""},
    {4, "BakeFrameEnd", "Integer", "200", "End", ""},
    {4, "BakeFrameStep", "Integer", "1", "Step", ""},
    {4, "ResampleAnimationCurves", "Bool", "false", "Resample All", ""},
    {4, "BakeFrameStartNoReset", "Bool", "false", "Bake Frame Start No Reset", "UIH NotSaved"},
    {4, "BakeFrameEndNoReset", "Bool", "false", "Bake Frame End No Reset", "UIH NotSaved"},
    {4, "BakeFrameStepNoReset", "Bool", "false", "Bake Frame Step No Reset", "UIH NotSaved"},
    {3, "Deformation", "Bool", "true", "Deformations", "UIBG"},
    {4, "Skins", "Bool", "true", "Skins", ""},
    {3, "CurveFilter", "Bool", "false", "Curve Filters", "UIBG"},
    {4, "CurveFilterApplyCstKeyRed", "Bool", "false", "Constant Key Reducer", "UIBG"},
    {5, "CurveFilterSamplingRate", "Number", "30", "Resampling Rate (fps)", "UIH NotSaved"},
    {5, "CurveFilterCstKeyRedTPrec", "Number", "9e-05 [0, 1]", "Translation Precision", ""},
    {5, "CurveFilterCstKeyRedRPrec", "Number", "0.009 [0, 1]", "Rotation Precision", ""},
    {5, "CurveFilterCstKeyRedSPrec", "Number", "0.004 [0, 1]", "Scaling Precision", ""},
    {5, "CurveFilterCstKeyRedOPrec", "Number", "0.009 [0, 1]", "Other Precision", ""},
    {5, "AutoTangentsOnly", "Bool", "true", "Auto tangents only", ""},
    {2, "CameraGrp", "group", "", "Cameras", ""},
    {3, "Camera", "Bool", "true", "Cameras", ""},
    {2, "LightGrp", "group", "", "Lights", ""},
    {3, "Light", "Bool", "true", "Lights", ""},
    {2, "EmbedTextureGrp", "group", "", "Embed Media", ""},
    {3, "EmbedTexture", "Bool", "false", "Embed Media", ""},
    {2, "BindPose", "Bool", "true", "Bind Pose", "UIH"},
    {2, "PivotToNulls", "Bool", "false", "Pivot To Null", "UIH"},
    {1, "AdvOptGrp", "group", "", "Advanced Options", ""},
    {2, "UnitsGrp", "group", "", "Units", ""},
    {3, "TotalUnitsScale", "TextLine", "", "Total Units Scale", ""},
    {3, "DynamicScaleConversion", "Bool", "true", "Automatic", "0x2000"},
    {3, "UnitsSelector", "Enum", "0", "Scene units converted to", "UID"},
    {3, "UnitsScale", "Number", "1", "Unit Scale Factor", "UIH NotSaved"},
    {3, "MasterScale", "Number", "1", "Additional Scale Factor", "UIH NotSaved"},
    {2, "AxisConvGrp", "group", "", "Axis Conversion", ""},
    {2, "UI", "group", "", "UI", ""},
    {3, "ShowWarningsManager", "Bool", "true", "Show Warning Manager", ""},
    {3, "GenerateLogData", "Bool", "true", "Generate Log Data", ""},
    {3, "PluginVersionsURL", "KString", cUrl, "Plugin Versions URL", "UIH"},
    {3, "ShowUIMode", "Bool", "true", "Show UI", "UIH NotSaved"},
    {2, "FileFormat", "group", "", "File Format", "UIH NotSaved"},
    {1, "PQXExtentionsSDK", "group", "", "PQX Extensions SDK", "UIH"},
    {2, "PQXExtentionsSDKWarning", "Warning", "Add your custom properties here.", "PQX Extensions SDK Warning", ""},
};

/// The built-in formats' groups, which their own tests list.
bool IsFormatOption(const KPqxProperty &pParent, const KPqxProperty &pOption)
{
    const KString lName = pOption.GetName();
    // Two places hold options of the formats: anything directly under a FileFormat group, and the
    // three named groups under AdvOptGrp. The parent is tested together with the name, so an
    // option called Pqx elsewhere would still be listed. Both tables therefore show FileFormat
    // without children.
    return pParent.GetName() == "FileFormat" ||
           (pParent.GetName() == "AdvOptGrp" && (lName == "Pqx" || lName == "Dxf" || lName == "Collada"));
}

// GoogleTest builds a new fixture object for each test, so changes one test makes to the settings
// do not reach the next. The manager comes from ManagedObjects, which is built before this class
// and torn down after it.
class PqxDefaultOptionTree : public ManagedObjects
{
protected:
    // The tests read the trees with no further call, so Create itself must leave both directions
    // filled with their defaults.
    PqxDefaultOptionTree()
        : mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
    }
    // This body runs before the base destructor, so the settings go while the fixture's base part
    // still exists.
    ~PqxDefaultOptionTree() override
    {
        if (mSettings)
            mSettings->Destroy();
    }
    // pDirection serves both as the path below the root and as the expected label. The helper
    // returns void, as the ASSERT macros need, and a failed ASSERT leaves this helper rather than
    // the calling test, so a statement placed after an ExpectTree call would still run.
    void ExpectTree(const char *pDirection, const std::vector<OptionTreeRow> &pExpected)
    {
        const KPqxProperty lGroup = mSettings->GetProperty(pDirection);
        ASSERT_TRUE(lGroup.IsValid());
        // The dump starts with the group's children, so the label and flags of the direction group
        // itself are checked here.
        EXPECT_EQ(lGroup.GetLabel(false), pDirection);
        EXPECT_EQ(OptionFlagText(lGroup), "0x800");
        std::vector<OptionTreeRow> lRows;
        // The depth passed in is that of the topmost rows, matching the 1 in the tables, and the
        // filter keeps the formats' options out.
        DumpOptionTree(mSettings, lGroup, 1, lRows, IsFormatOption);
        // Runs to the longer of the two lists and puts an empty row in place of a missing one, so
        // a difference in length shows up as failed rows instead of an index out of range. With A,
        // B, C expected and A, C dumped, row 1 compares C with B and row 2 an empty row with C:
        // the lowest row number reported is where the lists part.
        for (size_t i = 0; i < std::max(lRows.size(), pExpected.size()); ++i)
            EXPECT_EQ(i < lRows.size() ? lRows[i] : OptionTreeRow{}, i < pExpected.size() ? pExpected[i] : OptionTreeRow{}) << "row " << i;
    }

    // Held for the whole test and released with Destroy, not with delete.
    KPqxIOSettings *mSettings;
};

// An option that is moved, relabelled or given another flag fails here even where reading its
// value by path still works.
TEST_F(PqxDefaultOptionTree, ImportTree)
{
    ExpectTree("Import", cImportTree);
}

// A test of its own, so a mismatch in one direction does not hide the result of the other.
TEST_F(PqxDefaultOptionTree, ExportTree)
{
    ExpectTree("Export", cExportTree);
}

// Reads the trees by path, without the text form of the dump. Each value getter is given a second
// argument that differs from the expected result, for instance 0 where -1 is expected, so a path
// that finds nothing cannot pass by handing it back.
TEST_F(PqxDefaultOptionTree, SpotChecks)
{
    // The root lies above both direction groups, so the two tree tests do not cover its flags.
    EXPECT_TRUE(mSettings->RootProperty.GetFlag(KPqxIOSettings::UIG));
    EXPECT_TRUE(mSettings->RootProperty.GetFlag(KPqxIOSettings::UIH));
    // A KString as second argument asks for the item's text, an int for its index: index 1 of the
    // three merge modes reads "Add and update animation".
    EXPECT_EQ(mSettings->GetEnumProp("Import|IncludeGrp|MergeMode", KString("")), "Add and update animation");
    EXPECT_EQ(mSettings->GetEnumProp("Import|IncludeGrp|Animation|ExtraGrp|Take", 0), -1);
    // New settings have no takes to choose from, so the index of -1 above goes with an empty item
    // list; 0 would name an item that does not exist.
    EXPECT_EQ(mSettings->GetProperty("Import|IncludeGrp|Animation|ExtraGrp|Take").GetEnumCount(), 0);
    EXPECT_TRUE(mSettings->GetBoolProp("Import|IncludeGrp|Animation", false));
    EXPECT_FALSE(mSettings->GetBoolProp("Import|IncludeGrp|Animation|ExtraGrp|TimeLine", true));
    const KPqxProperty lPrecision =
        mSettings->GetProperty("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed|CurveFilterCstKeyRedTPrec");
    // The comparison is exact, so a value that had passed through float on its way would fail
    // here, even if the dump printed the same 9e-05 for it.
    EXPECT_EQ(lPrecision.Get<double>(ePqxDouble), 0.00009);
    for (const char *lPath : {"Import|AdvOptGrp|FileFormat", "Export|AdvOptGrp|FileFormat"}) {
        const KPqxProperty lGroup = mSettings->GetProperty(lPath);
        // Both flags are joined in one check, so the printed path tells the direction but not
        // which flag is missing.
        EXPECT_TRUE(lGroup.GetFlag(KPqxIOSettings::UIH) && lGroup.GetFlag(KPqxIOSettings::NotSaved)) << lPath;
    }
    // The unit items are the standard units' labels.
    const KPqxProperty lUnits = mSettings->GetProperty("Import|AdvOptGrp|UnitsGrp|UnitsSelector");
    // An ASSERT, because the loop below indexes nine items; a shorter list has to stop the test
    // before it.
    ASSERT_EQ(lUnits.GetEnumCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(lUnits.GetEnumValue(i), KPqxSystemUnit::GetUnitLabel(*KPqxSystemUnit::PredefinedUnits[i]));
}

TEST_F(PqxDefaultOptionTree, UnitLabelsArePluralNames)
{
    // The loop compares two functions with each other; the literal expected for dm at the end ties
    // the label to a fixed text.
    for (const KPqxSystemUnit *lUnit : KPqxSystemUnit::PredefinedUnits)
        EXPECT_EQ(KPqxSystemUnit::GetUnitLabel(*lUnit), lUnit->GetScaleFactorAsStringPlural());
    // A unit that matches no predefined one gets a fixed text instead of an empty label, whether
    // it is built from one number or from two.
    EXPECT_EQ(KPqxSystemUnit::GetUnitLabel(KPqxSystemUnit(3.0)), "Custom unit");
    EXPECT_EQ(KPqxSystemUnit::GetUnitLabel(KPqxSystemUnit(100.0, 2.0)), "Custom unit");
    EXPECT_EQ(KPqxSystemUnit::GetUnitLabel(KPqxSystemUnit::dm), "Decimeters");
}

TEST_F(PqxDefaultOptionTree, ASecondConstructionAddsNothingAndResetsValuesAndFlags)
{
    std::vector<OptionTreeRow> lBefore;
    // Starts at the root with depth 0 and passes no filter, so unlike ExpectTree this covers both
    // directions and the formats' options in one list.
    DumpOptionTree(mSettings, mSettings->RootProperty, 0, lBefore);
    // Two values and two flags are moved off their defaults: BakeFrameEnd from 200 to 50,
    // MergeMode from 1 to 2, UIH off PlugInGrp and UIBG off Animation. The ASSERTs stop the test
    // when a setter reports failure, as the final comparison would otherwise have nothing to
    // prove.
    ASSERT_TRUE(mSettings->SetIntProp("Export|IncludeGrp|Animation|BakeComplexAnimation|BakeFrameEnd", 50));
    mSettings->SetEnumProp("Import|IncludeGrp|MergeMode", 2);
    ASSERT_TRUE(mSettings->SetFlag("Import|PlugInGrp", KPqxIOSettings::UIH, false));
    ASSERT_TRUE(mSettings->SetFlag("Import|IncludeGrp|Animation", KPqxIOSettings::UIBG, false));
    // Works on the object that Create has already filled, so it has to find each option again by
    // name instead of adding a twin.
    mSettings->ConstructProperties(false);
    std::vector<OptionTreeRow> lAfter;
    DumpOptionTree(mSettings, mSettings->RootProperty, 0, lAfter);
    // One comparison covers all the promises: an option added twice would lengthen the list, and a
    // value or flag not reset would change its row, such as BakeFrameEnd showing 50 instead of
    // 200.
    EXPECT_EQ(lAfter, lBefore);
}

} // namespace pqx_io_settings_defaults_test
