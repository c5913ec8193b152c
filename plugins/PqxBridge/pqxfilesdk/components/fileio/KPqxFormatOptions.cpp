// The built-in formats' options as rows. Every row names its parent by full path, so the rows
// of a group whose parent is missing add nothing.
#include "fileio/KPqxFormatOptions.h"

#include "fileio/KPqxBuiltInFormats.h"
#include "fileio/KPqxIOOptionRows.h"
#include "system/KTime.h"

#include <vector>

namespace pqxsdk_2012_0 {

namespace {

constexpr uint32_t cFormatHiddenUnsaved = KPqxIOSettings::UIH | KPqxIOSettings::NotSaved;
constexpr EDefaultKind cFormatBool = EDefaultKind::Bool;

constexpr DefaultOptionRow FormatTrue(const char *pParent, const char *pName, const char *pLabel, uint32_t pFlags = 0)
{
    return DefaultValue(pParent, pName, cFormatBool, pLabel, 1, pFlags);
}

constexpr DefaultOptionRow FormatFalse(const char *pParent, const char *pName, const char *pLabel, uint32_t pFlags = 0)
{
    return DefaultValue(pParent, pName, cFormatBool, pLabel, 0, pFlags);
}

/// An enumeration at index 0 whose items are appended only when absent.
constexpr DefaultOptionRow FormatItemsIfAbsent(const char *pParent, const char *pName, EDefaultKind pKind,
                                               const char *pLabel, const char *const *pItems, uint32_t pFlags = 0)
{
    return {pParent, pName, pKind, pLabel, pFlags, 0.0, nullptr, pItems, false, true};
}

/// Whether the filler's group is there already.
bool FormatGroupExists(const KPqxIOSettings &pSettings, const char *pPath)
{
    return pSettings.GetProperty(pPath).IsValid();
}

const char *const cPqxImportGroup = "Import|AdvOptGrp|FileFormat|Pqx";
const DefaultOptionRow cPqxImportRows[] = {
    DefaultGroup("Import|AdvOptGrp|FileFormat", "Pqx", "Pqx"),
    DefaultText(cPqxImportGroup, "Current_Take_Name", EDefaultKind::String, "Current Take Name", nullptr,
                cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Model", "Model", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Texture", "Texture", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Material", "Material", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Link", "Link", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Shape", "Shape", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Gobo", "Gobo", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Animation", "Animation", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Character", "Character", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Global_Settings", "Global Settings", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Pivot", "Pivot", cFormatHiddenUnsaved),
    FormatFalse(cPqxImportGroup, "Merge_Layer_and_Timewarp", "Merge Layer and Timewarp", cFormatHiddenUnsaved),
    FormatFalse(cPqxImportGroup, "Template", "Template", cFormatHiddenUnsaved),
    FormatTrue(cPqxImportGroup, "Constraint", "Constraint", cFormatHiddenUnsaved),
    FormatFalse(cPqxImportGroup, "Password_Enable", "Password Enable", cFormatHiddenUnsaved),
    DefaultText(cPqxImportGroup, "Password", EDefaultKind::String, "Password", nullptr, cFormatHiddenUnsaved),
    DefaultValue(cPqxImportGroup, "Model_Count", EDefaultKind::Integer, "Model Count", 0, cFormatHiddenUnsaved),
    DefaultValue(cPqxImportGroup, "Device_Count", EDefaultKind::Integer, "Device Count", 0, cFormatHiddenUnsaved),
    DefaultValue(cPqxImportGroup, "Character_Count", EDefaultKind::Integer, "Character Count", 0,
                 cFormatHiddenUnsaved),
    DefaultValue(cPqxImportGroup, "Actor_Count", EDefaultKind::Integer, "Actor Count", 0, cFormatHiddenUnsaved),
    DefaultValue(cPqxImportGroup, "Constraint_Count", EDefaultKind::Integer, "Constraint Count", 0,
                 cFormatHiddenUnsaved),
    DefaultValue(cPqxImportGroup, "Media_Count", EDefaultKind::Integer, "Media Count", 0, cFormatHiddenUnsaved),
};

const char *const cPqxExportGroup = "Export|AdvOptGrp|Pqx";
const char *const cPqxExportTypes[] = {"Binary", "ASCII", nullptr};
/// The options after the three version lists.
const DefaultOptionRow cPqxExportRows[] = {
    FormatTrue(cPqxExportGroup, "Model", "Model", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Texture", "Texture", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Material", "Material", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Shape", "Shape", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Gobo", "Gobo", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Animation", "Animation", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Character", "Character", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Global_Settings", "Global settings", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Pivot", "Pivot", cFormatHiddenUnsaved),
    FormatFalse(cPqxExportGroup, "Template", "Template", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Constraint", "Constraint", cFormatHiddenUnsaved),
    FormatFalse(cPqxExportGroup, "EMBEDDED", "Embedded", cFormatHiddenUnsaved),
    FormatFalse(cPqxExportGroup, "Password_Enable", "Password Enable", cFormatHiddenUnsaved),
    DefaultText(cPqxExportGroup, "Password", EDefaultKind::String, "Password", nullptr, cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "COLLAPSE EXTERNALS", "Collapse Externals", cFormatHiddenUnsaved),
    FormatTrue(cPqxExportGroup, "Compress_Arrays", "Compress Arrays", cFormatHiddenUnsaved),
    DefaultValue(cPqxExportGroup, "Compress_Level", EDefaultKind::Integer, "Compress Level", 1, cFormatHiddenUnsaved),
    DefaultValue(cPqxExportGroup, "Compress_Minsize", EDefaultKind::Integer, "Compress MinSize", 1024,
                 cFormatHiddenUnsaved),
    DefaultText(cPqxExportGroup, "Embedded_Skipped_Properties", EDefaultKind::String, "Skipped Properties", nullptr,
                cFormatHiddenUnsaved),
};

/// One version list of both native writer batches in registry order, null-terminated.
std::vector<const char *> NativeWriterVersionList(int pRequest)
{
    std::vector<const char *> lItems;
    for (KPqxWriterInfoFunc lInfo : {Pqx7WriterInfo, Pqx6WriterInfo})
        if (auto lList = static_cast<const char *const *>(lInfo(pRequest, 0)))
            for (; *lList; ++lList)
                lItems.push_back(*lList);
    lItems.push_back(nullptr);
    return lItems;
}

const char *const cDxfImportGroup = "Import|AdvOptGrp|Dxf";
const char *const cDxfDerivations[] = {"By layer", "By entity", "By block", nullptr};
const DefaultOptionRow cDxfImportRows[] = {
    DefaultGroup("Import|AdvOptGrp", "Dxf", "Dxf", KPqxIOSettings::UIH),
    FormatTrue(cDxfImportGroup, "WeldVertices", "Weld Vertices"),
    FormatItemsIfAbsent(cDxfImportGroup, "ObjectDerivation", EDefaultKind::Enum, "Object Derivation", cDxfDerivations),
    FormatTrue(cDxfImportGroup, "ReferenceNode", "Reference Node"),
};

const DefaultOptionRow cDxfExportRows[] = {
    DefaultGroup("Export|AdvOptGrp", "Dxf", "Dxf", KPqxIOSettings::UIH),
    FormatTrue("Export|AdvOptGrp|Dxf", "Deformation", "Deformed Models"),
    FormatTrue("Export|AdvOptGrp|Dxf", "Triangulate", "Triangulate"),
};

const DefaultOptionRow cObjImportRows[] = {
    DefaultGroup("Import|AdvOptGrp|FileFormat", "Obj", "Obj"),
    FormatTrue("Import|AdvOptGrp|FileFormat|Obj", "ReferenceNode", "Reference Node"),
};

const DefaultOptionRow cObjExportRows[] = {
    DefaultGroup("Export|AdvOptGrp|FileFormat", "Obj", "Obj"),
    FormatTrue("Export|AdvOptGrp|FileFormat|Obj", "Triangulate", "Triangulate"),
    FormatTrue("Export|AdvOptGrp|FileFormat|Obj", "Deformation", "Deformation"),
};

const char *const cQ3dsImportGroup = "Import|AdvOptGrp|FileFormat|Quadrel_3ds";
const DefaultOptionRow cQ3dsImportRows[] = {
    DefaultGroup("Import|AdvOptGrp|FileFormat", "Quadrel_3ds", "Quadrel"),
    FormatTrue(cQ3dsImportGroup, "ReferenceNode", "Reference node"),
    FormatTrue(cQ3dsImportGroup, "Texture", "Texture"),
    FormatTrue(cQ3dsImportGroup, "Material", "Material"),
    FormatTrue(cQ3dsImportGroup, "Animation", "Animation"),
    FormatTrue(cQ3dsImportGroup, "Mesh", "Mesh"),
    FormatTrue(cQ3dsImportGroup, "Light", "Light"),
    FormatTrue(cQ3dsImportGroup, "Camera", "Camera"),
    FormatTrue(cQ3dsImportGroup, "AmbientLight", "Ambien light"),
    FormatTrue(cQ3dsImportGroup, "Rescaling", "Rescaling light"),
    FormatTrue(cQ3dsImportGroup, "Filter", "Filter"),
    FormatTrue(cQ3dsImportGroup, "Smoothgroup", "Smoothgroup"),
};

const char *const cQ3dsExportGroup = "Export|AdvOptGrp|FileFormat|Quadrel_3ds";
const DefaultOptionRow cQ3dsExportRows[] = {
    DefaultGroup("Export|AdvOptGrp|FileFormat", "Quadrel_3ds", "Quadrel"),
    FormatTrue(cQ3dsExportGroup, "ReferenceNode", "Reference node"),
    FormatTrue(cQ3dsExportGroup, "AmbientLight", "Ambiant light"),
    FormatTrue(cQ3dsExportGroup, "Texture", "Texture"),
    FormatTrue(cQ3dsExportGroup, "Material", "Material"),
    FormatTrue(cQ3dsExportGroup, "Animation", "Animation"),
    FormatTrue(cQ3dsExportGroup, "Mesh", "Mesh"),
    FormatTrue(cQ3dsExportGroup, "Light", "Light"),
    FormatTrue(cQ3dsExportGroup, "Camera", "Camera"),
    FormatTrue(cQ3dsExportGroup, "Rescaling", "Rescaling light"),
    FormatTrue(cQ3dsExportGroup, "Filter", "Filter"),
    FormatTrue(cQ3dsExportGroup, "Smoothgroup", "Smoothgroup"),
    FormatTrue(cQ3dsExportGroup, "TexuvbyPoly", "Texture UV by Polygon"),
};

const char *const cColladaExportGroup = "Export|AdvOptGrp|Collada";
const DefaultOptionRow cColladaExportRows[] = {
    DefaultGroup("Export|AdvOptGrp", "Collada", "Collada"),
    FormatTrue(cColladaExportGroup, "Triangulate", "Triangulate"),
    FormatTrue(cColladaExportGroup, "SingleMatrix", "Single Matrix"),
    DefaultValue(cColladaExportGroup, "FrameRate", EDefaultKind::Number, "Frame Rate", 30.0),
};

const char *const cMotionImportBase = "Import|AdvOptGrp|FileFormat|Motion_Base";
const DefaultOptionRow cMotionImportBaseRows[] = {
    DefaultGroup("Import|AdvOptGrp|FileFormat", "Motion_Base", "Motion_Base"),
    DefaultValue(cMotionImportBase, "MotionStart", EDefaultKind::Time, "Frame Start", 0),
    DefaultValue(cMotionImportBase, "MotionFrameCount", EDefaultKind::Integer, "Frame Count", 0),
    DefaultValue(cMotionImportBase, "MotionFrameRate", EDefaultKind::Number, "Frame Rate", 0.0),
    FormatTrue(cMotionImportBase, "MotionActorPrefix", "Actor Prefix"),
    FormatTrue(cMotionImportBase, "MotionRenameDuplicateNames", "Rename Duplicate Names"),
    FormatTrue(cMotionImportBase, "MotionExactZeroAsOccluded", "Exact Zero As Occluded"),
    FormatTrue(cMotionImportBase, "MotionSetOccludedToLastValidPos", "Set Occluded To Last Valid Pos"),
    FormatTrue(cMotionImportBase, "MotionAsOpticalSegments", "As Optical Segments"),
    FormatTrue(cMotionImportBase, "MotionASFSceneOwned", "ASF Scene Owned"),
};

const char *const cMotionExportBase = "Export|AdvOptGrp|FileFormat|Motion_Base";

/// A motion format's own group with its options (all Bool, true).
struct MotionFormatGroup
{
    const char *mParent;
    const char *mName;
    const char *mLabel;
    const char *mOptions[5][2]; ///< key and label; a null key ends the list
};

const MotionFormatGroup cBvhImportGroup = {
    "Import|AdvOptGrp|FileFormat", "Biovision_BVH", "Biovision .bvh",
    {{"MotionCreateReferenceNode", "Create Reference Node"}}};
const MotionFormatGroup cBvhExportGroup = {
    "Export|AdvOptGrp|FileFormat", "Biovision_BVH", "Biovision .bvh", {{"MotionTranslation", "Translation"}}};
const MotionFormatGroup cHtrImportGroup = {"Import|AdvOptGrp|FileFormat",
                                           "MotionAnalysis_HTR",
                                           "Motionanalysis .htr",
                                           {{"MotionCreateReferenceNode", "Create reference node"},
                                            {"MotionBaseTInOffset", "Rename Base T in Offset"},
                                            {"MotionBaseRInPrerotation", "Rename Base R in Prerotation"}}};
const MotionFormatGroup cHtrExportGroup = {"Export|AdvOptGrp|FileFormat", "MotionAnalysis_HTR",
                                           "Motionanalysis .htr", {}};
const MotionFormatGroup cTrcImportGroup = {"Import|AdvOptGrp|FileFormat", "MotionAnalysis_TRC",
                                           "Motionanalysis .trc", {}};
const MotionFormatGroup cTrcExportGroup = {"Export|AdvOptGrp|FileFormat", "MotionAnalysis_TRC",
                                           "Motionanalysis .trc", {}};
/// The import options ASF and AMC share, and their export options.
#define PQX_ACCLAIM_IMPORT_OPTIONS                                                                                     \
    {{"MotionCreateReferenceNode", "Create reference node"},                                                            \
     {"MotionDummyNodes", "Dummy nodes"},                                                                              \
     {"MotionLimits", "Limits"},                                                                                       \
     {"MotionBaseTInOffset", "Rename Base T in Offset"},                                                               \
     {"MotionBaseRInPrerotation", "Rename Base R in Prerotation"}}
#define PQX_ACCLAIM_EXPORT_OPTIONS                                                                                     \
    {{"MotionTranslation", "Translation"}, {"MotionFrameRateUsed", "Frame rate used"}, {"MotionFrameRange", "Frame range"}}
const MotionFormatGroup cAsfImportGroup = {"Import|AdvOptGrp|FileFormat", "Acclaim_ASF", "Acclaim .asf",
                                           PQX_ACCLAIM_IMPORT_OPTIONS};
const MotionFormatGroup cAsfExportGroup = {"Export|AdvOptGrp|FileFormat", "Acclaim_ASF", "Acclaim .asf",
                                           PQX_ACCLAIM_EXPORT_OPTIONS};
const MotionFormatGroup cAmcImportGroup = {"Import|AdvOptGrp|FileFormat", "Acclaim_AMC", "Acclaim .amc",
                                           PQX_ACCLAIM_IMPORT_OPTIONS};
const MotionFormatGroup cAmcExportGroup = {"Export|AdvOptGrp|FileFormat", "Acclaim_AMC", "Acclaim .amc",
                                           PQX_ACCLAIM_EXPORT_OPTIONS};
#undef PQX_ACCLAIM_IMPORT_OPTIONS
#undef PQX_ACCLAIM_EXPORT_OPTIONS

/// The group is shown, not saved and enabled; its options shown, saved and enabled.
void AddMotionFormatGroup(KPqxIOSettings &pSettings, const MotionFormatGroup &pGroup)
{
    const KPqxProperty lGroup =
        AddOptionRow(pSettings, DefaultGroup(pGroup.mParent, pGroup.mName, pGroup.mLabel, KPqxIOSettings::NotSaved));
    if (!lGroup.IsValid())
        return;
    const KString lPath = KString(pGroup.mParent) + "|" + pGroup.mName;
    for (const auto &lOption : pGroup.mOptions)
        if (lOption[0])
            AddOptionRow(pSettings, FormatTrue(lPath.BufferConst(), lOption[0], lOption[1]));
}

} // namespace

void PqxImportOptionsFiller(KPqxIOSettings &pSettings, const void *)
{
    if (!FormatGroupExists(pSettings, cPqxImportGroup))
        AddOptionRows(pSettings, cPqxImportRows);
}

void PqxExportOptionsFiller(KPqxIOSettings &pSettings, const void *)
{
    if (FormatGroupExists(pSettings, cPqxExportGroup))
        return;
    const KPqxProperty lGroup = AddOptionRow(pSettings, DefaultGroup("Export|AdvOptGrp", "Pqx", "PQX File Format"));
    if (!lGroup.IsValid())
        return;
    const std::vector<const char *> lVersions = NativeWriterVersionList(eInfoVersions);
    const std::vector<const char *> lLabels = NativeWriterVersionList(eInfoVersionLabels);
    const std::vector<const char *> lDescriptions = NativeWriterVersionList(eInfoVersionTexts);
    const DefaultOptionRow lLists[] = {
        DefaultItems(cPqxExportGroup, "AsciiPqx", "Type", 0, cPqxExportTypes),
        FormatItemsIfAbsent(cPqxExportGroup, "ExportFileVersion", EDefaultKind::Alias, "Version", lVersions.data()),
        FormatItemsIfAbsent(cPqxExportGroup, "VersionsUIAlias", EDefaultKind::Enum, "Labels", lLabels.data(),
                            cFormatHiddenUnsaved),
        FormatItemsIfAbsent(cPqxExportGroup, "VersionsCompDescriptions", EDefaultKind::Enum, "Desc",
                            lDescriptions.data(), cFormatHiddenUnsaved),
    };
    AddOptionRows(pSettings, lLists);
    AddOptionRows(pSettings, cPqxExportRows);
}

// The fillers whose rows are all they add.
#define PQX_ROWS_FILLER(Name, Rows)                                                                                    \
    void Name(KPqxIOSettings &pSettings, const void *) { AddOptionRows(pSettings, Rows); }
PQX_ROWS_FILLER(DxfImportOptionsFiller, cDxfImportRows)
PQX_ROWS_FILLER(DxfExportOptionsFiller, cDxfExportRows)
PQX_ROWS_FILLER(ObjImportOptionsFiller, cObjImportRows)
PQX_ROWS_FILLER(ObjExportOptionsFiller, cObjExportRows)
PQX_ROWS_FILLER(Q3dsImportOptionsFiller, cQ3dsImportRows)
PQX_ROWS_FILLER(Q3dsExportOptionsFiller, cQ3dsExportRows)
#undef PQX_ROWS_FILLER

void ColladaImportOptionsFiller(KPqxIOSettings &, const void *) {}

void ColladaExportOptionsFiller(KPqxIOSettings &pSettings, const void *)
{
    if (!pSettings.GetProperty("Export|AdvOptGrp").IsValid())
        return;
    AddOptionRows(pSettings, cColladaExportRows);
    pSettings.SetFlag(cColladaExportGroup, KPqxIOSettings::UIH, true);
}

void MotionBaseImportOptionsFiller(KPqxIOSettings &pSettings, const void *)
{
    if (!FormatGroupExists(pSettings, cMotionImportBase))
        AddOptionRows(pSettings, cMotionImportBaseRows);
}

void MotionBaseExportOptionsFiller(KPqxIOSettings &pSettings, const void *)
{
    if (FormatGroupExists(pSettings, cMotionExportBase))
        return;
    const DefaultOptionRow lRows[] = {
        DefaultGroup("Export|AdvOptGrp|FileFormat", "Motion_Base", "Motion_Base"),
        DefaultValue(cMotionExportBase, "MotionStart", EDefaultKind::Time, "Frame Start", 0),
        DefaultValue(cMotionExportBase, "MotionFrameCount", EDefaultKind::Integer, "Frame Count", 0),
        FormatTrue(cMotionExportBase, "MotionFromGlobalPosition", "From Global Position"),
        DefaultValue(cMotionExportBase, "MotionFrameRate", EDefaultKind::Number, "Frame Rate",
                     KTime::GetFrameRate(KTime::GetGlobalTimeMode())),
        FormatFalse(cMotionExportBase, "MotionGapsAsValidData", "Gaps As Valid Data"),
        FormatFalse(cMotionExportBase, "MotionC3DRealFormat", "C3d Real Format"),
        FormatTrue(cMotionExportBase, "MotionASFSceneOwned", "ASF Scene Owned"),
    };
    AddOptionRows(pSettings, lRows);
}

#define PQX_MOTION_FILLER(Name, Direction, Group)                                                                      \
    void Name(KPqxIOSettings &pSettings, const void *pEntry)                                                           \
    {                                                                                                                  \
        MotionBase##Direction##OptionsFiller(pSettings, pEntry);                                                       \
        AddMotionFormatGroup(pSettings, Group);                                                                        \
    }
PQX_MOTION_FILLER(BvhImportOptionsFiller, Import, cBvhImportGroup)
PQX_MOTION_FILLER(BvhExportOptionsFiller, Export, cBvhExportGroup)
PQX_MOTION_FILLER(HtrImportOptionsFiller, Import, cHtrImportGroup)
PQX_MOTION_FILLER(HtrExportOptionsFiller, Export, cHtrExportGroup)
PQX_MOTION_FILLER(TrcImportOptionsFiller, Import, cTrcImportGroup)
PQX_MOTION_FILLER(TrcExportOptionsFiller, Export, cTrcExportGroup)
PQX_MOTION_FILLER(AsfImportOptionsFiller, Import, cAsfImportGroup)
PQX_MOTION_FILLER(AsfExportOptionsFiller, Export, cAsfExportGroup)
PQX_MOTION_FILLER(AmcImportOptionsFiller, Import, cAmcImportGroup)
PQX_MOTION_FILLER(AmcExportOptionsFiller, Export, cAmcExportGroup)
#undef PQX_MOTION_FILLER

} // namespace pqxsdk_2012_0
