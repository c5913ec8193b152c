// The built-in formats' options: each filler's group and options on a fresh settings tree,
// compared with tables; the fillers that may run more than once, those whose parent is
// missing, and the fillers of the formats the registry leaves out, run by hand.
#include "fileio/KPqxFormatOptions.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIOSettings.h"
#include "system/KTime.h"

#include "../../ManagedObjects.h"
#include "OptionTreeDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_format_options_test {

using Rows = std::vector<OptionTreeRow>;

// The tables below copy this string while they are initialized, so it must stay above them:
// globals in one source file are built in order of definition. The words and their order have to
// match the dumped flag text exactly.
const std::string cHiddenUnsaved = "UIH NotSaved";

// Builds the expected row of a boolean option at depth 1, directly under its group. Flags go in
// the fourth argument; a text literal passed third would convert silently to the bool true and
// leave the row without flags.
OptionTreeRow Bool(const char *pName, const char *pLabel, bool pValue = true, const std::string &pFlags = "")
{
    return {1, pName, "Bool", pValue ? "true" : "false", pLabel, pFlags};
}

// The row of the group itself, at depth 0 and with no value. A table starts with it because
// GroupRows puts the group before its options.
OptionTreeRow Group(const char *pName, const char *pLabel, const std::string &pFlags = "")
{
    return {0, pName, "group", "", pLabel, pFlags};
}

// Rows are compared by index, so the order here is the order of the options in the tree, and a new
// option has to be entered at its own place. Unlike its options, the group carries no flags.
const Rows cPqxImport = {
    Group("Pqx", "Pqx"),
    {1, "Current_Take_Name", "KString", "", "Current Take Name", cHiddenUnsaved},
    Bool("Model", "Model", true, cHiddenUnsaved),
    Bool("Texture", "Texture", true, cHiddenUnsaved),
    Bool("Material", "Material", true, cHiddenUnsaved),
    Bool("Link", "Link", true, cHiddenUnsaved),
    Bool("Shape", "Shape", true, cHiddenUnsaved),
    Bool("Gobo", "Gobo", true, cHiddenUnsaved),
    Bool("Animation", "Animation", true, cHiddenUnsaved),
    Bool("Character", "Character", true, cHiddenUnsaved),
    Bool("Global_Settings", "Global Settings", true, cHiddenUnsaved),
    Bool("Pivot", "Pivot", true, cHiddenUnsaved),
    Bool("Merge_Layer_and_Timewarp", "Merge Layer and Timewarp", false, cHiddenUnsaved),
    Bool("Template", "Template", false, cHiddenUnsaved),
    Bool("Constraint", "Constraint", true, cHiddenUnsaved),
    Bool("Password_Enable", "Password Enable", false, cHiddenUnsaved),
    {1, "Password", "KString", "", "Password", cHiddenUnsaved},
    {1, "Model_Count", "Integer", "0", "Model Count", cHiddenUnsaved},
    {1, "Device_Count", "Integer", "0", "Device Count", cHiddenUnsaved},
    {1, "Character_Count", "Integer", "0", "Character Count", cHiddenUnsaved},
    {1, "Actor_Count", "Integer", "0", "Actor Count", cHiddenUnsaved},
    {1, "Constraint_Count", "Integer", "0", "Constraint Count", cHiddenUnsaved},
    {1, "Media_Count", "Integer", "0", "Media Count", cHiddenUnsaved},
};

// An enum's value is written as the current index, "of", then the entries joined by commas. The
// version, label and description lists have five entries each in the same order, so an entry added
// to one belongs at the same place in the others. Some descriptions contain commas themselves, so
// the text can't be split at commas to count entries. Just the type and the version are without
// flags.
const Rows cPqxExport = {
    Group("Pqx", "PQX File Format"),
    {1, "AsciiPqx", "Enum", "0 of Binary, ASCII", "Type", ""},
    {1, "ExportFileVersion", "Alias", "0 of PQX201200, PQX201100, PQX201000, PQX200900, PQX200611", "Version", ""},
    {1, "VersionsUIAlias", "Enum", "0 of PQX 2012, PQX 2011, PQX 2010, PQX 2009, PQX 2006", "Labels", cHiddenUnsaved},
    {1, "VersionsCompDescriptions", "Enum",
     "0 of Compatible with Orvantis 2012 applications and 2012 PQX plug-ins, "
     "Compatible with Orvantis 2011 applications and 2011 PQX plug-ins, "
     "Compatible with Orvantis 2010 applications, 2010 PQX plug-ins and Kinetrix 2009, "
     "Compatible with Orvantis 2009 applications and 2009 PQX plug-ins, "
     "Compatible with Orvantis 2006 PQX plug-ins and Kinetrix 7.5, 7.0, 6.0",
     "Desc", cHiddenUnsaved},
    Bool("Model", "Model", true, cHiddenUnsaved),
    Bool("Texture", "Texture", true, cHiddenUnsaved),
    Bool("Material", "Material", true, cHiddenUnsaved),
    Bool("Shape", "Shape", true, cHiddenUnsaved),
    Bool("Gobo", "Gobo", true, cHiddenUnsaved),
    Bool("Animation", "Animation", true, cHiddenUnsaved),
    Bool("Character", "Character", true, cHiddenUnsaved),
    Bool("Global_Settings", "Global settings", true, cHiddenUnsaved),
    Bool("Pivot", "Pivot", true, cHiddenUnsaved),
    Bool("Template", "Template", false, cHiddenUnsaved),
    Bool("Constraint", "Constraint", true, cHiddenUnsaved),
    Bool("EMBEDDED", "Embedded", false, cHiddenUnsaved),
    Bool("Password_Enable", "Password Enable", false, cHiddenUnsaved),
    {1, "Password", "KString", "", "Password", cHiddenUnsaved},
    Bool("COLLAPSE EXTERNALS", "Collapse Externals", true, cHiddenUnsaved),
    Bool("Compress_Arrays", "Compress Arrays", true, cHiddenUnsaved),
    {1, "Compress_Level", "Integer", "1", "Compress Level", cHiddenUnsaved},
    {1, "Compress_Minsize", "Integer", "1024", "Compress MinSize", cHiddenUnsaved},
    {1, "Embedded_Skipped_Properties", "KString", "", "Skipped Properties", cHiddenUnsaved},
};

// The group has the UIH flag while its options have none: a row shows a property's own flags, not
// those of its parent.
const Rows cDxfImport = {
    Group("Dxf", "Dxf", "UIH"),
    Bool("WeldVertices", "Weld Vertices"),
    {1, "ObjectDerivation", "Enum", "0 of By layer, By entity, By block", "Object Derivation", ""},
    Bool("ReferenceNode", "Reference Node"),
};

// Deformation comes before Triangulate here and after it in the OBJ export table, with another
// label. Both differences count, as order and label are compared.
const Rows cDxfExport = {Group("Dxf", "Dxf", "UIH"), Bool("Deformation", "Deformed Models"),
                         Bool("Triangulate", "Triangulate")};
const Rows cObjImport = {Group("Obj", "Obj"), Bool("ReferenceNode", "Reference Node")};
const Rows cObjExport = {Group("Obj", "Obj"), Bool("Triangulate", "Triangulate"), Bool("Deformation", "Deformation")};

// Labels are compared letter by letter, so they must be kept as they stand. The AmbientLight
// label, for one, differs between this table and the export table.
const Rows cQ3dsImport = {
    Group("Quadrel_3ds", "Quadrel"), Bool("ReferenceNode", "Reference node"), Bool("Texture", "Texture"),
    Bool("Material", "Material"),    Bool("Animation", "Animation"),          Bool("Mesh", "Mesh"),
    Bool("Light", "Light"),          Bool("Camera", "Camera"),                Bool("AmbientLight", "Ambien light"),
    Bool("Rescaling", "Rescaling light"), Bool("Filter", "Filter"),           Bool("Smoothgroup", "Smoothgroup"),
};

// Differs from the import table in more than the additional last option: AmbientLight stands right
// after ReferenceNode here. This table serves the test that runs the filler by hand, since the
// group is missing from a fresh tree.
const Rows cQ3dsExport = {
    Group("Quadrel_3ds", "Quadrel"),     Bool("ReferenceNode", "Reference node"), Bool("AmbientLight", "Ambiant light"),
    Bool("Texture", "Texture"),          Bool("Material", "Material"),            Bool("Animation", "Animation"),
    Bool("Mesh", "Mesh"),                Bool("Light", "Light"),                  Bool("Camera", "Camera"),
    Bool("Rescaling", "Rescaling light"), Bool("Filter", "Filter"),               Bool("Smoothgroup", "Smoothgroup"),
    Bool("TexuvbyPoly", "Texture UV by Polygon"),
};

// The frame rate is a fixed 30 here, whereas the motion export group takes its rate from the
// global time mode.
const Rows cColladaExport = {
    Group("Collada", "Collada", "UIH"),
    Bool("Triangulate", "Triangulate"),
    Bool("SingleMatrix", "Single Matrix"),
    {1, "FrameRate", "Number", "30", "Frame Rate", ""},
};

// Start, count and rate are 0 on import. On export the rate is a real one, and the options differ
// too, so the two sides have separate tables.
const Rows cMotionImportBase = {
    Group("Motion_Base", "Motion_Base"),
    {1, "MotionStart", "Time", "0", "Frame Start", ""},
    {1, "MotionFrameCount", "Integer", "0", "Frame Count", ""},
    {1, "MotionFrameRate", "Number", "0", "Frame Rate", ""},
    Bool("MotionActorPrefix", "Actor Prefix"),
    Bool("MotionRenameDuplicateNames", "Rename Duplicate Names"),
    Bool("MotionExactZeroAsOccluded", "Exact Zero As Occluded"),
    Bool("MotionSetOccludedToLastValidPos", "Set Occluded To Last Valid Pos"),
    Bool("MotionAsOpticalSegments", "As Optical Segments"),
    Bool("MotionASFSceneOwned", "ASF Scene Owned"),
};

// A function and not a table, because the expected rate depends on the global time mode when the
// test runs; a constant would fix it before main. OptionNumber turns the rate into the text that
// the row holds.
Rows MotionExportBase(double pFrameRate)
{
    return {Group("Motion_Base", "Motion_Base"),
            {1, "MotionStart", "Time", "0", "Frame Start", ""},
            {1, "MotionFrameCount", "Integer", "0", "Frame Count", ""},
            Bool("MotionFromGlobalPosition", "From Global Position"),
            {1, "MotionFrameRate", "Number", OptionNumber(pFrameRate), "Frame Rate", ""},
            Bool("MotionGapsAsValidData", "Gaps As Valid Data", false),
            Bool("MotionC3DRealFormat", "C3d Real Format", false),
            Bool("MotionASFSceneOwned", "ASF Scene Owned")};
}

// These options have no group row because the ASF and the AMC group share them; MotionGroup adds
// the row with the right name and label.
const Rows cAcclaimImport = {Bool("MotionCreateReferenceNode", "Create reference node"),
                             Bool("MotionDummyNodes", "Dummy nodes"), Bool("MotionLimits", "Limits"),
                             Bool("MotionBaseTInOffset", "Rename Base T in Offset"),
                             Bool("MotionBaseRInPrerotation", "Rename Base R in Prerotation")};
const Rows cAcclaimExport = {Bool("MotionTranslation", "Translation"), Bool("MotionFrameRateUsed", "Frame rate used"),
                             Bool("MotionFrameRange", "Frame range")};

// Puts a group row with the NotSaved flag before the options. With an empty option list the result
// is that one row, which is how the TRC groups and the HTR export group are expected to look.
Rows MotionGroup(const char *pName, const char *pLabel, const Rows &pOptions)
{
    Rows lRows = {Group(pName, pLabel, "NotSaved")};
    lRows.insert(lRows.end(), pOptions.begin(), pOptions.end());
    return lRows;
}

// The test framework builds a new fixture object for each test, so options added by one test are
// not in the tree of the next.
class PqxFormatOptions : public ManagedObjects
{
protected:
    // The options of the registered formats are in the tree as soon as it is created. Test bodies
    // therefore call a filler to run it a second time, or to run one that is not registered.
    PqxFormatOptions()
        : mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
    }
    // This body runs before the base class's destructor, so the settings go while the base's
    // objects are still there.
    ~PqxFormatOptions() override { mSettings->Destroy(); }

    /// The group at the path and its options as rows.
    Rows GroupRows(const char *pPath) const
    {
        const KPqxProperty lGroup = mSettings->GetProperty(pPath);
        // A missing group gives no rows, and ExpectGroup then reports every row of its table as a
        // mismatch.
        if (!lGroup.IsValid())
            return {};
        Rows lRows = {{0, lGroup.GetName().BufferConst(), "group", "", lGroup.GetLabel(false).BufferConst(),
                       OptionFlagText(lGroup)}};
        // UIG is checked on its own because the tables don't list it: a group row with empty flags
        // still has to pass here. EXPECT is needed, since ASSERT can't be used in a function that
        // returns a value.
        EXPECT_TRUE(lGroup.GetFlag(KPqxIOSettings::UIG)) << pPath;
        // Appends the options below the group, starting at depth 1 to agree with the tables.
        DumpOptionTree(mSettings, lGroup, 1, lRows);
        return lRows;
    }

    void ExpectGroup(const char *pPath, const Rows &pExpected) const
    {
        SCOPED_TRACE(pPath);
        const Rows lRows = GroupRows(pPath);
        // Runs to the longer of the two lists and fills the shorter with blank rows. If the tree
        // has 4 rows and the table 3, row 3 is compared with a blank one and fails, so missing and
        // surplus options both show up.
        for (size_t i = 0; i < std::max(lRows.size(), pExpected.size()); ++i)
            EXPECT_EQ(i < lRows.size() ? lRows[i] : OptionTreeRow{}, i < pExpected.size() ? pExpected[i] : OptionTreeRow{})
                << "row " << i;
    }

    /// The number of direct children of the group at the path called so.
    int CountChildren(const char *pPath, const char *pName) const
    {
        int lCount = 0;
        // Walks the siblings because a lookup by path can't tell one group from two of the same
        // name. The comparison adds 1 for a match and 0 otherwise.
        for (KPqxProperty lChild = mSettings->GetProperty(pPath).GetChild(); lChild.IsValid();
             lChild = lChild.GetSibling())
            lCount += lChild.GetName() == pName;
        return lCount;
    }

    KPqxIOSettings *mSettings;
};

// Besides the contents this fixes where the groups hang. PQX import options are under FileFormat
// but PQX export options directly under AdvOptGrp; DXF is directly under it on both sides and OBJ
// under FileFormat on both.
TEST_F(PqxFormatOptions, RegisteredFormatsFillAFreshTree)
{
    ExpectGroup("Import|AdvOptGrp|FileFormat|Pqx", cPqxImport);
    ExpectGroup("Import|AdvOptGrp|Dxf", cDxfImport);
    ExpectGroup("Import|AdvOptGrp|FileFormat|Obj", cObjImport);
    ExpectGroup("Import|AdvOptGrp|FileFormat|Quadrel_3ds", cQ3dsImport);
    ExpectGroup("Export|AdvOptGrp|Pqx", cPqxExport);
    ExpectGroup("Export|AdvOptGrp|Dxf", cDxfExport);
    ExpectGroup("Export|AdvOptGrp|FileFormat|Obj", cObjExport);
    ExpectGroup("Export|AdvOptGrp|Collada", cColladaExport);
    EXPECT_EQ(CountChildren("Export|AdvOptGrp", "Pqx"), 1) << "six writers carry the PQX export filler";
    // Collada has export options alone, so both places where an import group could hang are
    // checked.
    EXPECT_FALSE(mSettings->GetProperty("Import|AdvOptGrp|Collada").IsValid());
    EXPECT_FALSE(mSettings->GetProperty("Import|AdvOptGrp|FileFormat|Collada").IsValid());
    EXPECT_FALSE(mSettings->GetProperty("Export|AdvOptGrp|FileFormat|Quadrel_3ds").IsValid()) << "not registered";
    EXPECT_FALSE(mSettings->GetProperty("Import|AdvOptGrp|FileFormat|Motion_Base").IsValid()) << "not registered";
}

// The default passed to each call differs from the expected value, so a path that isn't found
// fails instead of passing by chance: -1 against index 0, for example, or "x" against an empty
// password. The type of the default also picks the overload, giving an enum's text for a KString
// and its index for an int.
TEST_F(PqxFormatOptions, ValuesReadByPathAsReadersAndWritersDo)
{
    EXPECT_EQ(mSettings->GetEnumProp("Export|AdvOptGrp|Pqx|ExportFileVersion", KString()), "PQX201200");
    EXPECT_EQ(mSettings->GetIntProp("Export|AdvOptGrp|Pqx|Compress_Minsize", 0), 1024);
    EXPECT_EQ(mSettings->GetIntProp("Export|AdvOptGrp|Pqx|Compress_Level", 0), 1);
    EXPECT_TRUE(mSettings->GetBoolProp("Export|AdvOptGrp|Pqx|Compress_Arrays", false));
    EXPECT_EQ(mSettings->GetEnumProp("Import|AdvOptGrp|Dxf|ObjectDerivation", -1), 0);
    EXPECT_EQ(mSettings->GetEnumProp("Import|AdvOptGrp|Dxf|ObjectDerivation", KString()), "By layer");
    EXPECT_EQ(mSettings->GetStringProp("Import|AdvOptGrp|FileFormat|Pqx|Password", KString("x")), "");
}

TEST_F(PqxFormatOptions, RunningAFillerAgainAddsNothing)
{
    // Taken before the fillers run again, so the later comparison covers values and order as well
    // as the number of rows.
    const Rows lBefore = GroupRows("Export|AdvOptGrp|Pqx");
    for (auto lFiller : {PqxExportOptionsFiller, DxfImportOptionsFiller, PqxImportOptionsFiller})
        lFiller(*mSettings, nullptr);
    EXPECT_EQ(GroupRows("Export|AdvOptGrp|Pqx"), lBefore);
    EXPECT_EQ(CountChildren("Export|AdvOptGrp", "Pqx"), 1);
    // Enum entries are counted apart from the options, as a second run could leave one option but
    // append its three entries again, making 6.
    EXPECT_EQ(mSettings->GetProperty("Import|AdvOptGrp|Dxf|ObjectDerivation").GetEnumCount(), 3);
}

TEST_F(PqxFormatOptions, FillersWithoutTheirParentAddNothing)
{
    // A second tree is used because groups are removed from it. It isn't the fixture's, so the
    // test destroys it itself at the end.
    KPqxIOSettings *lBare = KPqxIOSettings::Create(mManager, "bare");
    KPqxProperty lImport = lBare->GetProperty("Import");
    // Makes sure the tree was filled to begin with; in an empty one the checks for missing groups
    // below would pass without proving anything.
    ASSERT_TRUE(lImport.IsValid());
    // The tree comes filled, so the parent has to be removed to get the case under test. The DXF
    // group is removed as well, so that its filler has something to put back.
    lBare->GetProperty("Import|AdvOptGrp|FileFormat").Destroy();
    lBare->GetProperty("Import|AdvOptGrp|Dxf").Destroy();
    ASSERT_FALSE(lBare->GetProperty("Import|AdvOptGrp|FileFormat").IsValid());
    PqxImportOptionsFiller(*lBare, nullptr);
    ObjImportOptionsFiller(*lBare, nullptr);
    BvhImportOptionsFiller(*lBare, nullptr);
    EXPECT_FALSE(lBare->GetProperty("Import|AdvOptGrp|FileFormat").IsValid());
    // With FileFormat gone, a filler must not hang its group one level higher instead.
    EXPECT_FALSE(lBare->GetProperty("Import|AdvOptGrp|Pqx").IsValid());
    EXPECT_FALSE(lBare->GetProperty("Import|AdvOptGrp|Motion_Base").IsValid());
    // The DXF group hangs under the advanced group itself.
    DxfImportOptionsFiller(*lBare, nullptr);
    EXPECT_TRUE(lBare->GetProperty("Import|AdvOptGrp|Dxf|WeldVertices").IsValid());
    lBare->Destroy();
}

TEST_F(PqxFormatOptions, UnregisteredFormatsFillersRunByHand)
{
    using Filler = void (*)(KPqxIOSettings &, const void *);
    // The list needs one common function type, which is why Filler is spelled out. The parent
    // groups are there in this tree, so each filler can add its group.
    for (Filler lFiller : {BvhImportOptionsFiller, HtrImportOptionsFiller, TrcImportOptionsFiller,
                           AsfImportOptionsFiller, AmcImportOptionsFiller, MotionBaseImportOptionsFiller,
                           BvhExportOptionsFiller, HtrExportOptionsFiller, TrcExportOptionsFiller,
                           AsfExportOptionsFiller, AmcExportOptionsFiller, MotionBaseExportOptionsFiller,
                           Q3dsExportOptionsFiller})
        lFiller(*mSettings, nullptr);
    ExpectGroup("Import|AdvOptGrp|FileFormat|Motion_Base", cMotionImportBase);
    ExpectGroup("Export|AdvOptGrp|FileFormat|Motion_Base",
                MotionExportBase(KTime::GetFrameRate(KTime::GetGlobalTimeMode())));
    // Counted after the import fillers have all run: however many of them need the common motion
    // group, it must be there once.
    EXPECT_EQ(CountChildren("Import|AdvOptGrp|FileFormat", "Motion_Base"), 1);
    ExpectGroup("Import|AdvOptGrp|FileFormat|Biovision_BVH",
                MotionGroup("Biovision_BVH", "Biovision .bvh",
                            {Bool("MotionCreateReferenceNode", "Create Reference Node")}));
    ExpectGroup("Export|AdvOptGrp|FileFormat|Biovision_BVH",
                MotionGroup("Biovision_BVH", "Biovision .bvh", {Bool("MotionTranslation", "Translation")}));
    ExpectGroup("Import|AdvOptGrp|FileFormat|MotionAnalysis_HTR",
                MotionGroup("MotionAnalysis_HTR", "Motionanalysis .htr",
                            {Bool("MotionCreateReferenceNode", "Create reference node"),
                             Bool("MotionBaseTInOffset", "Rename Base T in Offset"),
                             Bool("MotionBaseRInPrerotation", "Rename Base R in Prerotation")}));
    ExpectGroup("Export|AdvOptGrp|FileFormat|MotionAnalysis_HTR",
                MotionGroup("MotionAnalysis_HTR", "Motionanalysis .htr", {}));
    // TRC has no options of its own on either side, so one expected list serves both paths.
    for (const char *lPath : {"Import|AdvOptGrp|FileFormat|MotionAnalysis_TRC", "Export|AdvOptGrp|FileFormat|MotionAnalysis_TRC"})
        ExpectGroup(lPath, MotionGroup("MotionAnalysis_TRC", "Motionanalysis .trc", {}));
    ExpectGroup("Import|AdvOptGrp|FileFormat|Acclaim_ASF", MotionGroup("Acclaim_ASF", "Acclaim .asf", cAcclaimImport));
    ExpectGroup("Export|AdvOptGrp|FileFormat|Acclaim_ASF", MotionGroup("Acclaim_ASF", "Acclaim .asf", cAcclaimExport));
    ExpectGroup("Import|AdvOptGrp|FileFormat|Acclaim_AMC", MotionGroup("Acclaim_AMC", "Acclaim .amc", cAcclaimImport));
    ExpectGroup("Export|AdvOptGrp|FileFormat|Acclaim_AMC", MotionGroup("Acclaim_AMC", "Acclaim .amc", cAcclaimExport));
    ExpectGroup("Export|AdvOptGrp|FileFormat|Quadrel_3ds", cQ3dsExport);
}

// The mode is set before the filler runs, because the rate goes into the option at that moment.
// This works since a fresh tree has no Motion_Base group yet, so the filler creates the option
// under the new mode.
TEST_F(PqxFormatOptions, MotionExportFrameRateFollowsTheGlobalTimeMode)
{
    // The mode is global and outlives the fixture, so it is kept here and put back at the end;
    // otherwise later tests in the same process would run under mode 3.
    const int lMode = KTime::GetGlobalTimeMode();
    KTime::SetGlobalTimeMode(3);
    MotionBaseExportOptionsFiller(*mSettings, nullptr);
    // EXPECT lets the test go on after a mismatch, so the mode is restored even then. An ASSERT
    // here would return first.
    EXPECT_EQ(mSettings->GetDoubleProp("Export|AdvOptGrp|FileFormat|Motion_Base|MotionFrameRate", -1.0),
              KTime::GetFrameRate(3));
    KTime::SetGlobalTimeMode(lMode);
}

} // namespace pqx_format_options_test
