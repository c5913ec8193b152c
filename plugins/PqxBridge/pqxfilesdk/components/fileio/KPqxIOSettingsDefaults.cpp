// The default option tree every I/O settings object holds from its construction on: for each
// direction its groups first (with the few options that stand before a group among their
// siblings), then the option blocks, then the group that the formats fill. Every row names its
// parent by path and is skipped when that parent is missing, so a second construction takes the
// existing options and applies their values and flags again.
#include "fileio/KPqxIOOptionRows.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "geometry/KPqxSystemUnit.h"

namespace pqxsdk_2012_0 {

namespace {

// Short names for the row kinds used most, to keep the tables below readable; the rarer kinds are
// written out in full.
constexpr EDefaultKind cDefaultBool = EDefaultKind::Bool;
constexpr EDefaultKind cDefaultInteger = EDefaultKind::Integer;
constexpr EDefaultKind cDefaultNumber = EDefaultKind::Number;
constexpr EDefaultKind cDefaultString = EDefaultKind::String;
constexpr EDefaultKind cDefaultWarning = EDefaultKind::Warning;

// The item order is the stored index, and GetMergeModeDescription has its texts in the same order.
// The null entry ends the list for the loop in AddOptionRow, as in the lists that follow.
const char *const cDefaultMergeModes[] = {"Add", "Add and update animation", "Update animation", nullptr};
const char *const cDefaultSamplingRates[] = {"Scene", "File", "Custom", nullptr};
// An enumeration that starts without items still needs the terminator, because AddOptionRow reads
// the first entry before it knows whether there is one.
const char *const cDefaultNoItems[] = {nullptr};
// The initial text of PluginVersionsURL in both directions. It is only stored as an option value
// here; nothing in this code opens it.
const char *const cDefaultVersionsUrl = "https://download.kalvex.invalid/us/pqx/versions/pqxversion.xml";

// Rows are applied from top to bottom and each finds its parent by path, so a parent must stand
// above its children: Animation comes before ExtraGrp, which names "Import|IncludeGrp|Animation"
// as parent. A row moved above its parent would be skipped without a message. MergeMode starts at
// index 1, "Add and update animation".
const DefaultOptionRow cDefaultImportGroups[] = {
    DefaultGroup("Import", "FirstTimeRunNotice", "Welcome!", cDefaultUnsaved | cDefaultDisplayHint),
    DefaultGroup("Import", "PlugInGrp", "Plugin Information", cDefaultHidden),
    DefaultGroup("Import", "PresetsGrp", "Presets", cDefaultPanel),
    DefaultGroup("Import", "StatisticsGrp", "Statistics", cDefaultDisplayHint),
    DefaultGroup("Import", "IncludeGrp", "Include", cDefaultDisplayHint),
    DefaultItems("Import|IncludeGrp", "MergeMode", "File content", 1, cDefaultMergeModes),
    DefaultText("Import|IncludeGrp", "MergeModeDescription", EDefaultKind::TextLine, "MergeModeDescription", "---", cDefaultUnsaved),
    DefaultValue("Import|IncludeGrp", "SendlinkMerge", cDefaultBool, "Sendlink Merge", 0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Import|IncludeGrp", "SendlinkMergeTexture", cDefaultBool, "Sendlink Merge for Texture only", 0, cDefaultUnsaved | cDefaultHidden),
    DefaultGroup("Import|IncludeGrp", "Geometry", "Geometry"),
    DefaultValue("Import|IncludeGrp", "Animation", cDefaultBool, "Animation", 1, cDefaultBoolGroup),
    DefaultGroup("Import|IncludeGrp|Animation", "ExtraGrp", "Extra Options"),
    DefaultValue("Import|IncludeGrp|Animation", "Deformation", cDefaultBool, "Deformations", 1, cDefaultBoolGroup),
    DefaultValue("Import|IncludeGrp|Animation", "CurveFilter", cDefaultBool, "Curve Filters", 0, cDefaultBoolGroup | cDefaultHidden),
    DefaultGroup("Import|IncludeGrp|Animation", "SamplingPanel", "Resampling Frame Rate", cDefaultUnsaved | cDefaultHidden | cDefaultPanel),
    DefaultGroup("Import|IncludeGrp", "CameraGrp", "Cameras"),
    DefaultGroup("Import|IncludeGrp", "LightGrp", "Lights"),
    DefaultGroup("Import|IncludeGrp", "EmbedTexture", "Embed Media", cDefaultUnsaved | cDefaultHidden),
    DefaultGroup("Import", "AdvOptGrp", "Advanced Options"),
    DefaultText("Import|AdvOptGrp", "ExtractFolder", cDefaultString, "Extract Folder", "", cDefaultUnsaved | cDefaultHidden),
    DefaultGroup("Import|AdvOptGrp", "UnitsGrp", "Units"),
    DefaultGroup("Import|AdvOptGrp", "AxisConvGrp", "Axis Conversion", cDefaultUnsaved | cDefaultHidden),
    DefaultGroup("Import|AdvOptGrp", "UI", "UI"),
    DefaultGroup("Import", "PQXExtentionsSDK", "PQX Extensions SDK", cDefaultHidden),
};

// The parents here come from the group table, so this one must run second. A group flagged unsaved
// keeps its children out of settings files even when their own rows lack the flag, as with the two
// options below SamplingPanel. Take starts at -1, no selection, because its list is empty. An
// option may carry its group's name, as FirstTimeRunNotice does, since names are matched one level
// at a time.
const DefaultOptionRow cDefaultImportOptions[] = {
    DefaultText("Import|FirstTimeRunNotice", "FirstTimeRunNotice", cDefaultWarning, "FirstTimeRunNotice", "*** Welcome! ***"),
    DefaultValue("Import|PlugInGrp", "PlugInUIWidth", cDefaultInteger, "Plugin UI Width", 500, cDefaultHidden),
    DefaultValue("Import|PlugInGrp", "PlugInUIHeight", cDefaultInteger, "Plugin UI Height", 500, cDefaultHidden),
    DefaultValue("Import|PlugInGrp", "PlugInUIXpos", cDefaultInteger, "Plugin UI X Position", 100, cDefaultHidden),
    DefaultValue("Import|PlugInGrp", "PlugInUIYpos", cDefaultInteger, "Plugin UI Y Position", 100, cDefaultHidden),
    DefaultText("Import|PlugInGrp", "PresetSelected", cDefaultString, "Preset Selected", "", cDefaultHidden),
    DefaultValue("Import|PlugInGrp", "UILIndex", EDefaultKind::Languages, "UI language", 0, cDefaultHidden),
    DefaultText("Import|PlugInGrp", "PluginProductFamily", cDefaultString, "Plugin product family", ""),
    DefaultValue("Import|PresetsGrp", "Presets", EDefaultKind::Presets, "Current Preset", 0),
    DefaultValue("Import|StatisticsGrp", "Statistics", EDefaultKind::Statistics, "Statistics", 0),
    DefaultItems("Import|IncludeGrp|Animation|ExtraGrp", "Take", "Animation Take", -1, cDefaultNoItems),
    DefaultValue("Import|IncludeGrp|Animation|ExtraGrp", "TimeLine", cDefaultBool, "Fill Timeline", 0),
    DefaultValue("Import|IncludeGrp|Animation|ExtraGrp", "TimeLineSpan", cDefaultBool, "Fill Timeline Span", 0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Import|IncludeGrp|Animation|ExtraGrp", "BakeAnimationLayers", cDefaultBool, "Bake Animation Layers", 1),
    DefaultValue("Import|IncludeGrp|Animation|ExtraGrp", "Markers", cDefaultBool, "Optical Markers", 0),
    DefaultValue("Import|IncludeGrp|Animation|Deformation", "Skins", cDefaultBool, "Skins", 1),
    DefaultValue("Import|IncludeGrp|Animation|Deformation", "UseMatrixFromPose", cDefaultBool, "Use Matrix From Pose", 0,
          cDefaultUnsaved | cDefaultHidden),
    DefaultItems("Import|IncludeGrp|Animation|SamplingPanel", "SamplingRateSelector", "Use frame rate from", 0,
          cDefaultSamplingRates),
    DefaultValue("Import|IncludeGrp|Animation|SamplingPanel", "CurveFilterSamplingRate", cDefaultNumber,
          "Convert Animation Curves At: (fps)", 30.0),
    DefaultValue("Import|IncludeGrp|Animation", "KeepFrameRate", cDefaultBool, "Keep Frame Rate", 0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Import|IncludeGrp|CameraGrp", "Camera", cDefaultBool, "Cameras", 1),
    DefaultValue("Import|IncludeGrp|LightGrp", "Light", cDefaultBool, "Lights", 1),
    DefaultText("Import|IncludeGrp|EmbedTexture", "EmbededMediaFolder", cDefaultString, "Embedded Media Folder", ""),
    DefaultValue("Import|AdvOptGrp|UnitsGrp", "ScaleConversion", cDefaultBool, "Use Scale Conversion", 1, cDefaultUnsaved | cDefaultHidden),
    DefaultText("Import|AdvOptGrp|UnitsGrp", "TotalUnitsScale", EDefaultKind::TextLine, "Total Units Scale", nullptr),
    DefaultValue("Import|AdvOptGrp|UnitsGrp", "DynamicScaleConversion", cDefaultBool, "Automatic", 1, cDefaultDynamicScale),
    DefaultValue("Import|AdvOptGrp|UnitsGrp", "UnitsSelector", EDefaultKind::Units, "File units converted to", 0, cDefaultDisabled),
    DefaultValue("Import|AdvOptGrp|UnitsGrp", "MasterScale", cDefaultNumber, "Additional Scale Factor", 1.0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Import|AdvOptGrp|UnitsGrp", "UnitsScale", cDefaultNumber, "Units Conversion Factor", 1.0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Import|AdvOptGrp|AxisConvGrp", "AxisConversion", cDefaultBool, "Axis Conversion", 1),
    DefaultValue("Import|AdvOptGrp|AxisConvGrp", "AutoAxis", cDefaultBool, "Auto Axis Conversion", 1, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Import|AdvOptGrp|UI", "ShowWarningsManager", cDefaultBool, "Show Warning Manager", 1),
    DefaultValue("Import|AdvOptGrp|UI", "GenerateLogData", cDefaultBool, "Generate Log Data", 1),
    DefaultText("Import|AdvOptGrp|UI", "PluginVersionsURL", cDefaultString, "Plugin Versions URL", cDefaultVersionsUrl, cDefaultHidden),
    DefaultValue("Import|AdvOptGrp|UI", "ShowUIMode", cDefaultBool, "Show UI", 1, cDefaultUnsaved | cDefaultHidden),
    DefaultText("Import|PQXExtentionsSDK", "PQXExtentionsSDKWarning", cDefaultWarning, "PQX Extensions SDK Warning",
         "Add your custom properties here."),
};

// Mirrors the import groups with its own differences, so a path valid in one direction need not
// exist in the other: the media group is EmbedTextureGrp here and EmbedTexture on import, and
// StatisticsGrp is hidden only here. CurveFilter must precede CurveFilterApplyCstKeyRed, a Bool
// option that is itself the parent of the key reducer's settings.
const DefaultOptionRow cDefaultExportGroups[] = {
    DefaultGroup("Export", "FirstTimeRunNotice", "Welcome!", cDefaultUnsaved | cDefaultDisplayHint),
    DefaultGroup("Export", "PlugInGrp", "Plugin Information", cDefaultHidden),
    DefaultGroup("Export", "PresetsGrp", "Presets", cDefaultPanel),
    DefaultGroup("Export", "StatisticsGrp", "Statistics", cDefaultHidden | cDefaultDisplayHint),
    DefaultGroup("Export", "IncludeGrp", "Include", cDefaultDisplayHint),
    DefaultGroup("Export|IncludeGrp", "Geometry", "Geometry"),
    DefaultValue("Export|IncludeGrp", "Animation", cDefaultBool, "Animation", 1, cDefaultBoolGroup),
    DefaultGroup("Export|IncludeGrp|Animation", "ExtraGrp", "Extra Options"),
    DefaultValue("Export|IncludeGrp|Animation", "BakeComplexAnimation", cDefaultBool, "Bake Animation", 0, cDefaultBoolGroup),
    DefaultValue("Export|IncludeGrp|Animation", "Deformation", cDefaultBool, "Deformations", 1, cDefaultBoolGroup),
    DefaultValue("Export|IncludeGrp|Animation", "CurveFilter", cDefaultBool, "Curve Filters", 0, cDefaultBoolGroup),
    DefaultValue("Export|IncludeGrp|Animation|CurveFilter", "CurveFilterApplyCstKeyRed", cDefaultBool, "Constant Key Reducer", 0,
          cDefaultBoolGroup),
    DefaultGroup("Export|IncludeGrp", "CameraGrp", "Cameras"),
    DefaultGroup("Export|IncludeGrp", "LightGrp", "Lights"),
    DefaultGroup("Export|IncludeGrp", "EmbedTextureGrp", "Embed Media"),
    DefaultGroup("Export", "AdvOptGrp", "Advanced Options"),
    DefaultGroup("Export|AdvOptGrp", "UnitsGrp", "Units"),
    DefaultGroup("Export|AdvOptGrp", "AxisConvGrp", "Axis Conversion"),
    DefaultGroup("Export|AdvOptGrp", "UI", "UI"),
    DefaultGroup("Export", "PQXExtentionsSDK", "PQX Extensions SDK", cDefaultHidden),
};

// Run after the export groups, which hold all the parents named here. UnitsSelector differs from
// its import counterpart: it starts with an empty item list instead of the predefined units, so
// reading its text gives the caller's default until items are added. TotalUnitsScale has a null
// text, which writes no value, whereas the empty text of PresetSelected is written.
const DefaultOptionRow cDefaultExportOptions[] = {
    DefaultText("Export|FirstTimeRunNotice", "FirstTimeRunNotice", cDefaultWarning, "FirstTimeRunNotice", "*** Welcome! ***"),
    DefaultValue("Export|PlugInGrp", "PlugInUIWidth", cDefaultInteger, "Plugin UI Width", 500, cDefaultHidden),
    DefaultValue("Export|PlugInGrp", "PlugInUIHeight", cDefaultInteger, "Plugin UI Height", 500, cDefaultHidden),
    DefaultValue("Export|PlugInGrp", "PlugInUIXpos", cDefaultInteger, "Plugin UI X Position", 100, cDefaultHidden),
    DefaultValue("Export|PlugInGrp", "PlugInUIYpos", cDefaultInteger, "Plugin UI Y Position", 100, cDefaultHidden),
    DefaultValue("Export|PlugInGrp", "UILIndex", EDefaultKind::Languages, "UI language", 0, cDefaultHidden),
    DefaultText("Export|PlugInGrp", "PluginProductFamily", cDefaultString, "Plugin product family", ""),
    DefaultText("Export|PlugInGrp", "PresetSelected", cDefaultString, "Preset Selected", "", cDefaultHidden),
    DefaultValue("Export|PlugInGrp", "UseTmpFilePeripheral", cDefaultBool, "Use Offload Peripheral", 0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Export|PresetsGrp", "Presets", EDefaultKind::Presets, "Current Preset", 0),
    DefaultValue("Export|StatisticsGrp", "Statistics", EDefaultKind::Statistics, "Statistics", 0),
    DefaultValue("Export|IncludeGrp|Animation|ExtraGrp", "UseSceneName", cDefaultBool, "Use scene name", 0),
    DefaultValue("Export|IncludeGrp|Animation|ExtraGrp", "RemoveSingleKey", cDefaultBool, "Remove single key", 0),
    DefaultValue("Export|IncludeGrp|Animation|BakeComplexAnimation", "BakeFrameStart", cDefaultInteger, "Start", 1),
    DefaultValue("Export|IncludeGrp|Animation|BakeComplexAnimation", "BakeFrameEnd", cDefaultInteger, "End", 200),
    DefaultValue("Export|IncludeGrp|Animation|BakeComplexAnimation", "BakeFrameStep", cDefaultInteger, "Step", 1),
    DefaultValue("Export|IncludeGrp|Animation|BakeComplexAnimation", "ResampleAnimationCurves", cDefaultBool, "Resample All", 0),
    DefaultValue("Export|IncludeGrp|Animation|BakeComplexAnimation", "BakeFrameStartNoReset", cDefaultBool,
          "Bake Frame Start No Reset", 0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Export|IncludeGrp|Animation|BakeComplexAnimation", "BakeFrameEndNoReset", cDefaultBool, "Bake Frame End No Reset",
          0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Export|IncludeGrp|Animation|BakeComplexAnimation", "BakeFrameStepNoReset", cDefaultBool,
          "Bake Frame Step No Reset", 0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Export|IncludeGrp|Animation|Deformation", "Skins", cDefaultBool, "Skins", 1),
    DefaultValue("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed", "CurveFilterSamplingRate", cDefaultNumber,
          "Resampling Rate (fps)", 30.0, cDefaultUnsaved | cDefaultHidden),
    DefaultPrecision("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed", "CurveFilterCstKeyRedTPrec",
              "Translation Precision", 0.00009),
    DefaultPrecision("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed", "CurveFilterCstKeyRedRPrec",
              "Rotation Precision", 0.009),
    DefaultPrecision("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed", "CurveFilterCstKeyRedSPrec",
              "Scaling Precision", 0.004),
    DefaultPrecision("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed", "CurveFilterCstKeyRedOPrec",
              "Other Precision", 0.009),
    DefaultValue("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed", "AutoTangentsOnly", cDefaultBool,
          "Auto tangents only", 1),
    DefaultValue("Export|IncludeGrp|CameraGrp", "Camera", cDefaultBool, "Cameras", 1),
    DefaultValue("Export|IncludeGrp|LightGrp", "Light", cDefaultBool, "Lights", 1),
    DefaultValue("Export|IncludeGrp|EmbedTextureGrp", "EmbedTexture", cDefaultBool, "Embed Media", 0),
    DefaultValue("Export|IncludeGrp", "BindPose", cDefaultBool, "Bind Pose", 1, cDefaultHidden),
    DefaultValue("Export|IncludeGrp", "PivotToNulls", cDefaultBool, "Pivot To Null", 0, cDefaultHidden),
    DefaultText("Export|AdvOptGrp|UnitsGrp", "TotalUnitsScale", EDefaultKind::TextLine, "Total Units Scale", nullptr),
    DefaultValue("Export|AdvOptGrp|UnitsGrp", "DynamicScaleConversion", cDefaultBool, "Automatic", 1, cDefaultDynamicScale),
    DefaultItems("Export|AdvOptGrp|UnitsGrp", "UnitsSelector", "Scene units converted to", 0, cDefaultNoItems, cDefaultDisabled),
    DefaultValue("Export|AdvOptGrp|UnitsGrp", "UnitsScale", cDefaultNumber, "Unit Scale Factor", 1.0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Export|AdvOptGrp|UnitsGrp", "MasterScale", cDefaultNumber, "Additional Scale Factor", 1.0, cDefaultUnsaved | cDefaultHidden),
    DefaultValue("Export|AdvOptGrp|UI", "ShowWarningsManager", cDefaultBool, "Show Warning Manager", 1),
    DefaultValue("Export|AdvOptGrp|UI", "GenerateLogData", cDefaultBool, "Generate Log Data", 1),
    DefaultText("Export|AdvOptGrp|UI", "PluginVersionsURL", cDefaultString, "Plugin Versions URL", cDefaultVersionsUrl, cDefaultHidden),
    DefaultValue("Export|AdvOptGrp|UI", "ShowUIMode", cDefaultBool, "Show UI", 1, cDefaultUnsaved | cDefaultHidden),
    DefaultText("Export|PQXExtentionsSDK", "PQXExtentionsSDKWarning", cDefaultWarning, "PQX Extensions SDK Warning",
         "Add your custom properties here."),
};

// Maps a row kind to the data type of the property. The switch has no default label, so a compiler
// that warns about unhandled enumerators can point out a new kind; until it gets a case, such a
// kind would become a text option.
const KPqxDataType &DefaultRowDataType(EDefaultKind pKind)
{
    switch (pKind) {
    case EDefaultKind::Bool:
        return DTBool;
    case EDefaultKind::Integer:
        return DTInteger;
    case EDefaultKind::Number:
        return DTNumber;
    case EDefaultKind::Warning:
        return DTWarning;
    case EDefaultKind::TextLine:
        return DTTextLine;
    // Languages and Units are stored as ordinary enumerations; the kind only decides which table
    // AddOptionRow takes the items from. Languages are added in the order of cPqxUILanguages, so
    // item 3 is JPN and equals language index 3.
    case EDefaultKind::Enum:
    case EDefaultKind::Languages:
    case EDefaultKind::Units:
        return DTEnum;
    case EDefaultKind::Alias:
        return DTAlias;
    case EDefaultKind::Time:
        return DTTime;
    case EDefaultKind::Presets:
        return DTPresets;
    case EDefaultKind::Statistics:
        return DTStatistics;
    // A group needs some data type although its row writes no value, and it shares the text type
    // with String.
    case EDefaultKind::Group:
    case EDefaultKind::String:
        break;
    }
    return DTKString;
}

} // namespace

// Turns one table row into an option in four steps: resolve the parent, add the option with its
// initial value, set the remaining flags, fill the item list. It has external linkage, unlike the
// tables and the type mapping above. The returned handle is invalid when the parent or the option
// could not be had.
KPqxProperty AddOptionRow(KPqxIOSettings &pSettings, const DefaultOptionRow &pRow)
{
    const KPqxProperty lParent = pSettings.GetProperty(pRow.mParent);
    // A missing parent skips the row quietly, and rows below it are skipped in turn because their
    // paths lead nowhere either.
    if (!lParent.IsValid())
        return lParent;
    // The row's bits say hidden, unsaved and disabled, while the add methods take the opposite
    // sense. A row with UIH and NotSaved gives shown false, saved false, enabled true.
    const bool lShown = !(pRow.mFlags & KPqxIOSettings::UIH);
    const bool lSaved = !(pRow.mFlags & KPqxIOSettings::NotSaved);
    const bool lEnabled = !(pRow.mFlags & KPqxIOSettings::UID);
    const KPqxDataType &lType = DefaultRowDataType(pRow.mKind);
    KPqxProperty lOption;
    switch (pRow.mKind) {
    // Uses AddOption and not AddOptionGroup, because the latter can only place a group directly
    // below the root. AddOption sets UIG itself, so the row need not carry it.
    case EDefaultKind::Group:
        lOption = pSettings.AddOption(lParent, pRow.mName, lType, pRow.mLabel, lShown, lSaved, lEnabled);
        break;
    case EDefaultKind::Bool: {
        // Rows hold every number as a double. The value is copied into a local of the exact type
        // first, because the add call passes an address and ePqxBool tells how many bytes to
        // expect there.
        const bool lValue = pRow.mValue != 0.0;
        lOption = pSettings.AddOptionWithValue(lParent, pRow.mName, lType, pRow.mLabel, &lValue, ePqxBool, lShown,
                                               lSaved, lEnabled);
        break;
    }
    case EDefaultKind::Integer: {
        // The conversion cuts any fraction toward zero, so a row value of 500 arrives as 500 and
        // 1.9 would arrive as 1.
        const int lValue = int(pRow.mValue);
        lOption = pSettings.AddOptionWithValue(lParent, pRow.mName, lType, pRow.mLabel, &lValue, ePqxInt, lShown,
                                               lSaved, lEnabled);
        break;
    }
    case EDefaultKind::Number: {
        // A row with mLimited set confines the option to 0 through 1; any other number row passes
        // null and no limit is set. The row's own double can be passed directly, as it already has
        // the type that ePqxDouble names.
        static constexpr double cMin = 0.0, cMax = 1.0;
        lOption = pSettings.AddOptionWithLimits(lParent, pRow.mName, lType, pRow.mLabel, &pRow.mValue, ePqxDouble,
                                                pRow.mLimited ? &cMin : nullptr, pRow.mLimited ? &cMax : nullptr,
                                                lShown, lSaved, lEnabled);
        break;
    }
    case EDefaultKind::String:
    case EDefaultKind::Warning:
    case EDefaultKind::TextLine: {
        const KString lValue(pRow.mText);
        // A null text passes a null pointer and so writes nothing, which is different from an
        // empty text: that one is written and replaces the value on a repeated construction.
        lOption = pSettings.AddOptionWithValue(lParent, pRow.mName, lType, pRow.mLabel, pRow.mText ? &lValue : nullptr,
                                               ePqxString, lShown, lSaved, lEnabled);
        break;
    }
    case EDefaultKind::Time: {
        // The row value is taken as the raw count of the time object. A double holds whole numbers
        // exactly only up to 2 to the power 53, so larger counts in a row would be rounded.
        const KTime lValue(static_cast<int64_t>(pRow.mValue));
        lOption = pSettings.AddOptionWithValue(lParent, pRow.mName, lType, pRow.mLabel, &lValue, ePqxTime, lShown,
                                               lSaved, lEnabled);
        break;
    }
    case EDefaultKind::Enum:
    case EDefaultKind::Alias:
    case EDefaultKind::Languages:
    case EDefaultKind::Units: {
        // The index is written before the items are added further down. On a first construction
        // MergeMode therefore gets index 1 while its list is still empty, and this relies on the
        // option accepting an index without an item. A value of -1 passes through unchanged.
        const int lIndex = int(pRow.mValue);
        lOption = pSettings.AddOptionWithValue(lParent, pRow.mName, lType, pRow.mLabel, &lIndex, ePqxEnum, lShown,
                                               lSaved, lEnabled);
        break;
    }
    case EDefaultKind::Presets:
    case EDefaultKind::Statistics:
        // No initial value exists for these two kinds: the null pointer makes AddOptionWithLimits
        // skip the write, so the undefined type code is not used.
        lOption = pSettings.AddOptionWithValue(lParent, pRow.mName, lType, pRow.mLabel, nullptr, ePqxUndefined,
                                               lShown, lSaved, lEnabled);
        break;
    }
    // Flags and items below need a real option, so a failed add ends here.
    if (!lOption.IsValid())
        return lOption;
    // The three bits already handled by the add call are masked out, leaving for example UIBG from
    // a row with UIBG and UIH. A Bool option that parents others depends on this step, as its add
    // call sets no group bit. The bits are only set here: one that was added elsewhere survives a
    // second construction.
    const uint32_t lExtra = pRow.mFlags & ~(KPqxIOSettings::UIH | KPqxIOSettings::NotSaved | KPqxIOSettings::UID);
    if (lExtra)
        lOption.ModifyFlag(lExtra, true);
    // The item lists refuse duplicates, so a second construction adds none.
    if (pRow.mKind == EDefaultKind::Enum || pRow.mKind == EDefaultKind::Alias) {
        // Walks to the null entry. With mIfAbsent an item is also left out when the list has it in
        // other letter case, so "scene" would not join "Scene"; without it the list's own check
        // for duplicates decides.
        for (const char *const *lItem = pRow.mItems; *lItem; ++lItem)
            if (!pRow.mIfAbsent || !pSettings.IsEnumExist(lOption, KString(*lItem)))
                lOption.AddEnumValue(*lItem);
    }
    else if (pRow.mKind == EDefaultKind::Languages)
        for (const KPqxUILanguage &lLanguage : cPqxUILanguages)
            lOption.AddEnumValue(lLanguage.mId);
    else if (pRow.mKind == EDefaultKind::Units)
        for (const KPqxSystemUnit *lUnit : KPqxSystemUnit::PredefinedUnits)
            lOption.AddEnumValue(KPqxSystemUnit::GetUnitLabel(*lUnit).BufferConst());
    return lOption;
}

// Any direction other than 0 builds the export tree. The order of the three steps matters: options
// find their parents among the groups, and the format group goes below AdvOptGrp, which the group
// step creates.
void KPqxIOSettings::AddDefaultOptions(int pDirection)
{
    if (pDirection == 0) {
        AddImportGroups();
        AddImportOptions();
        AddImportFileFormatGroup();
    } else {
        AddExportGroups();
        AddExportOptions();
        AddExportFileFormatGroup();
    }
}

// Creates the top group of a direction, with its name also serving as its label. It stands
// directly below the root, so its path is the bare name that the table rows begin with.
void KPqxIOSettings::AddDirectionGroup(const char *pName)
{
    KPqxProperty lGroup = AddOptionGroup(pName, DTKString, pName);
    // Added after creation because AddOptionGroup takes no flags beyond the UIG it sets itself.
    lGroup.ModifyFlag(cDefaultDirectionGroup, true);
}

// The parent differs by direction, so the row is built on the spot instead of standing in a table;
// it only has to live until AddOptionRow returns. Being unsaved, the group keeps whatever the
// formats add below it out of settings files as long as that flag stays set, and each construction
// sets it again.
void KPqxIOSettings::AddFileFormatGroup(const char *pAdvancedPath)
{
    const DefaultOptionRow lRow = DefaultGroup(pAdvancedPath, "FileFormat", "File Format", cDefaultUnsaved | cDefaultHidden);
    AddOptionRow(*this, lRow);
}

void KPqxIOSettings::AddImportGroups()
{
    // Must come first: the rows start from the parent "Import", and without that group the whole
    // table would be skipped.
    AddDirectionGroup("Import");
    AddOptionRows(*this, cDefaultImportGroups);
}

// Depends on AddImportGroups having run; on its own it would find no parents and add nothing.
void KPqxIOSettings::AddImportOptions()
{
    AddOptionRows(*this, cDefaultImportOptions);
}

void KPqxIOSettings::AddImportFileFormatGroup()
{
    // The path must match the AdvOptGrp row of the import groups; a renamed group would leave the
    // formats without their place, and without an error.
    AddFileFormatGroup("Import|AdvOptGrp");
}

void KPqxIOSettings::AddExportGroups()
{
    // As on import, the direction group precedes its table, whose first rows name "Export" as
    // their parent.
    AddDirectionGroup("Export");
    AddOptionRows(*this, cDefaultExportGroups);
}

// Needs the export groups in place, including the nested CurveFilter options, whose paths are the
// deepest in the table.
void KPqxIOSettings::AddExportOptions()
{
    AddOptionRows(*this, cDefaultExportOptions);
}

void KPqxIOSettings::AddExportFileFormatGroup()
{
    // Added after the option table, so the formats' own options have their parent ready when
    // ConstructProperties asks the manager for the writers' options.
    AddFileFormatGroup("Export|AdvOptGrp");
}

} // namespace pqxsdk_2012_0
