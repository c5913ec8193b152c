// The I/O settings XML file: what a fresh tree writes, read back by xmllint and Python's own XML
// reader; save, load and save again byte for byte, also after another writer reformatted the
// file; what loading changes and what it leaves; the documents-folder forms; failed saves.
#include "fileio/KPqxIOSettings.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"

#include "../../ManagedObjects.h"
#include "../scene/CacheFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_io_settings_xml_test {

/// Prints every element of the file as its path of tags joined by "|", then its attributes as
/// "name=value" in file order, separated by tabs.
const char *const cListElements = R"(
import sys, xml.etree.ElementTree as ET
out = open(sys.argv[2], 'w', encoding='utf-8')
def walk(element, path):
    path = path + '|' + element.tag if path else element.tag
    out.write(path + '\t' + '\t'.join(k + '=' + v for k, v in element.attrib.items()) + '\n')
    for child in element:
        walk(child, path)
walk(ET.parse(sys.argv[1]).getroot(), '')
)";

// Reads in binary mode, since the tests compare files byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const std::string &pPath)
{
    std::ifstream lFile(pPath, std::ios::binary);
    std::ostringstream lText;
    lText << lFile.rdbuf();
    return lText.str();
}

// Replaces what the file held. The stream closes when the function returns, so the text is on its
// way to the file before a loader opens it.
void WriteText(const std::string &pPath, const std::string &pText)
{
    std::ofstream lFile(pPath, std::ios::binary | std::ios::trunc);
    lFile << pText;
}

// Each test gets fresh settings and its own scratch folder member; the files that the tests write
// go below that folder.
class PqxSettingsXml : public ManagedObjects
{
protected:
    PqxSettingsXml()
        : mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
    {
    }
    // The body runs before the members are destroyed, so the settings go while the scratch folder
    // object still exists.
    ~PqxSettingsXml() override
    {
        if (mSettings)
            mSettings->Destroy();
    }
    /// The file's elements by path, each with its attributes as Python read them.
    std::map<std::string, std::string> Elements(const std::string &pFile)
    {
        const std::string lList = mScratch.Path("elements.txt");
        // After "-c" and the script, Python sees the input as sys.argv[1] and the list as
        // sys.argv[2]. A failed run is reported but does not stop the helper; the lookups in the
        // test then miss their elements.
        EXPECT_EQ(RunProgram({"/usr/bin/python3", "-c", cListElements, pFile, lList}), 0);
        std::map<std::string, std::string> lElements;
        std::istringstream lLines(ReadText(lList));
        for (std::string lLine; std::getline(lLines, lLine);) {
            const size_t lTab = lLine.find('\t');
            // Splits at the first tab, so later tabs stay in the value: "IOSRoot|Import", a tab
            // and "UIH=0", a tab, "UID=0" gives the key "IOSRoot|Import" and keeps both
            // attributes. Of two elements with the same path, the later one wins.
            lElements[lLine.substr(0, lTab)] = lTab == std::string::npos ? "" : lLine.substr(lTab + 1);
        }
        return lElements;
    }
    /// Loads the text as a settings file into the settings.
    bool Load(const std::string &pText)
    {
        // The same file is overwritten on each call, so a test can load many texts in a row. The
        // loader's result is handed back, as some texts are expected to fail.
        const std::string lFile = mScratch.Path("load.xml");
        WriteText(lFile, pText);
        return mSettings->LoadXmlFile(lFile.c_str());
    }
    std::string Saved(KPqxIOSettings *pSettings, const char *pName)
    {
        // The name is the caller's, so several saves of one test stay side by side and can be
        // loaded or reformatted later.
        const std::string lFile = mScratch.Path(pName);
        EXPECT_TRUE(pSettings->SaveXmlFile(lFile.c_str()));
        return ReadText(lFile);
    }

    // Declared before the settings, so it is built before them and destroyed after them.
    ScratchFolder mScratch;
    KPqxIOSettings *mSettings;
};

TEST_F(PqxSettingsXml, AFreshTreeWritesItsSavedOptions)
{
    const std::string lFile = mScratch.Path("fresh.xml");
    ASSERT_TRUE(mSettings->SaveXmlFile(lFile.c_str()));
    EXPECT_EQ(RunProgram({"xmllint", "--noout", lFile}), 0);
    // With a start position of 0, rfind can match at the very beginning alone, so this is a test
    // for how the file starts.
    EXPECT_EQ(ReadText(lFile).rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<IOSRoot ", 0), 0u);
    const std::map<std::string, std::string> lElements = Elements(lFile);
    // Tells an element that is absent from one that has no attributes, which would give an empty
    // string.
    const auto lAttributes = [&](const std::string &pPath) {
        const auto lFound = lElements.find(pPath);
        return lFound == lElements.end() ? std::string("<missing>") : lFound->second;
    };
    // Which flags are written depends on the kind of option: the groups here have UIX and UIP, the
    // Bool options have UIBG, and the plain values stop at UIG. Animation, with UIBG set, has UIX
    // too, while TimeLine, with UIBG clear, does not.
    EXPECT_EQ(lAttributes("IOSRoot"), "UIH=1\tUID=0\tUIG=1\tUIX=0\tUIP=0\tlbENU=IOSRoot");
    EXPECT_EQ(lAttributes("IOSRoot|Import"), "UIH=0\tUID=0\tUIG=1\tUIX=0\tUIP=0\tlbENU=Import");
    EXPECT_EQ(lAttributes("IOSRoot|Import|IncludeGrp|Animation"),
              "UIH=0\tUID=0\tUIG=0\tUIBG=1\tUIX=0\tlbENU=Animation\tdt=Bool\tv=1");
    EXPECT_EQ(lAttributes("IOSRoot|Import|IncludeGrp|Animation|ExtraGrp|TimeLine"),
              "UIH=0\tUID=0\tUIG=0\tUIBG=0\tlbENU=Fill Timeline\tdt=Bool\tv=0");
    // This option has limits, so min and max follow the value; PlugInUIWidth below has none and
    // ends at v.
    EXPECT_EQ(lAttributes("IOSRoot|Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed|"
                          "CurveFilterCstKeyRedTPrec"),
              "UIH=0\tUID=0\tUIG=0\tlbENU=Translation Precision\tdt=Number\tv=9e-05\tmin=0\tmax=1");
    // An enumeration is written with the selected text, its index and the full item list. On
    // loading, the text can then find the item even if its index has changed.
    EXPECT_EQ(lAttributes("IOSRoot|Import|AdvOptGrp|UnitsGrp|UnitsSelector"),
              "UIH=0\tUID=1\tUIG=0\tlbENU=File units converted to\tdt=Enum\tenumSelected=Millimeters\tv=0\t"
              "enumItem_0=Millimeters\tenumItem_1=Centimeters\tenumItem_2=Decimeters\tenumItem_3=Meters\t"
              "enumItem_4=Kilometers\tenumItem_5=Inches\tenumItem_6=Feet\tenumItem_7=Yards\tenumItem_8=Miles");
    // With no items and no selection, the element ends at dt: neither v nor enumSelected is
    // written.
    EXPECT_EQ(lAttributes("IOSRoot|Import|IncludeGrp|Animation|ExtraGrp|Take"),
              "UIH=0\tUID=0\tUIG=0\tlbENU=Animation Take\tdt=Enum");
    EXPECT_EQ(lAttributes("IOSRoot|Import|PlugInGrp|PlugInUIWidth"),
              "UIH=1\tUID=0\tUIG=0\tlbENU=Plugin UI Width\tdt=Integer\tv=500");
    EXPECT_EQ(lAttributes("IOSRoot|Import|PQXExtentionsSDK|PQXExtentionsSDKWarning"),
              "UIH=0\tUID=0\tUIG=0\tlbENU=PQX Extensions SDK Warning\tdt=Warning\tv=Add your custom properties here.");
    // These all carry NotSaved in the default tree, which keeps them out of the file. The export
    // AxisConvGrp lacks that flag.
    for (const char *lLeftOut :
         {"IOSRoot|Import|FirstTimeRunNotice", "IOSRoot|Import|AdvOptGrp|FileFormat", "IOSRoot|Export|AdvOptGrp|FileFormat",
          "IOSRoot|Import|IncludeGrp|MergeModeDescription", "IOSRoot|Import|IncludeGrp|Animation|SamplingPanel",
          "IOSRoot|Import|AdvOptGrp|AxisConvGrp"})
        EXPECT_EQ(lElements.count(lLeftOut), 0u) << lLeftOut;
    EXPECT_EQ(lElements.count("IOSRoot|Export|AdvOptGrp|AxisConvGrp"), 1u) << "saved, though empty";
}

TEST_F(PqxSettingsXml, SaveLoadSaveKeepsTheBytesAlsoAfterAnotherWriter)
{
    ASSERT_TRUE(mSettings->SetIntProp("Export|IncludeGrp|Animation|BakeComplexAnimation|BakeFrameEnd", 120));
    // MasterScale carries NotSaved in the default tree, so 2.5 stays in this object and does not
    // travel through the file; the other values set here do.
    ASSERT_TRUE(mSettings->SetDoubleProp("Import|AdvOptGrp|UnitsGrp|MasterScale", 2.5));
    mSettings->SetEnumProp("Import|AdvOptGrp|UnitsGrp|UnitsSelector", KString("Feet"));
    // Holds &, <, > and quotes, which have to be escaped in an attribute and come back unchanged.
    mSettings->SetStringProp("Import|PlugInGrp|PresetSelected", "Scan & <retopo> \"v2\"");
    ASSERT_TRUE(mSettings->SetDoubleProp(
        "Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed|CurveFilterCstKeyRedRPrec", 0.25));
    const std::string lFirst = Saved(mSettings, "first.xml");

    // New settings start from the defaults, so a BakeFrameEnd of 120 instead of 200 can come from
    // the file alone.
    KPqxIOSettings *lOther = KPqxIOSettings::Create(mManager, "IOSRoot");
    ASSERT_TRUE(lOther->LoadXmlFile(mScratch.Path("first.xml").c_str()));
    EXPECT_EQ(lOther->GetIntProp("Export|IncludeGrp|Animation|BakeComplexAnimation|BakeFrameEnd", 0), 120);
    EXPECT_EQ(lOther->GetStringProp("Import|PlugInGrp|PresetSelected", ""), "Scan & <retopo> \"v2\"");
    EXPECT_EQ(Saved(lOther, "second.xml"), lFirst);

    const std::string lFormatted = mScratch.Path("formatted.xml");
    // The reformatting puts line breaks and indentation between the elements, so the loader has to
    // pass over text that is just white space. The third save must still equal the first.
    ASSERT_EQ(RunProgram({"xmllint", "--format", "--output", lFormatted, mScratch.Path("first.xml")}), 0);
    KPqxIOSettings *lThird = KPqxIOSettings::Create(mManager, "IOSRoot");
    ASSERT_TRUE(lThird->LoadXmlFile(lFormatted.c_str()));
    EXPECT_EQ(Saved(lThird, "third.xml"), lFirst);
    lThird->Destroy();
    lOther->Destroy();
}

TEST_F(PqxSettingsXml, LoadingChangesOnlyExistingOptions)
{
    // Kept for the end of the test, where it shows that the loads did change what a save writes.
    const std::string lBefore = Saved(mSettings, "before.xml");
    // Elements that name no option are skipped with all they hold; flags take "1" or clear.
    ASSERT_TRUE(Load(R"(<IOSRoot lbENU="Settings"><Import>
        <Nowhere><PlugInGrp><PlugInUIWidth dt="Integer" v="7"/></PlugInGrp></Nowhere>
        <PlugInGrp UIH="yes"><PlugInUIWidth dt="Integer" v="640x" min="10.9" max="abc"/>
          <PlugInUIHeight dt="Integer" v="big"/><Extra dt="Bool" v="1"/></PlugInGrp>
        <!-- a comment -->
        <IncludeGrp><Animation UIBG="0" dt="Bool" v="0" lbENU="Motion"/></IncludeGrp>
      </Import></IOSRoot>)"));
    EXPECT_FALSE(mSettings->GetProperty("Import|Nowhere").IsValid());
    EXPECT_FALSE(mSettings->GetProperty("Import|PlugInGrp|Extra").IsValid());
    const KPqxProperty lWidth = mSettings->GetProperty("Import|PlugInGrp|PlugInUIWidth");
    // The loaded limits do not clamp the value: 640 stays although the maximum becomes 0. The
    // minimum "10.9" is cut to 10 because the option is an Integer.
    EXPECT_EQ(lWidth.Get<int>(ePqxInt), 640) << "the leading number";
    EXPECT_EQ(lWidth.GetMinLimit(), 10.0);
    EXPECT_EQ(lWidth.GetMaxLimit(), 0.0) << "no number: 0";
    // Text without a leading number loads as 0 and does not leave the default of 500 in place. The
    // -1 passed in would show a path that was not found.
    EXPECT_EQ(mSettings->GetIntProp("Import|PlugInGrp|PlugInUIHeight", -1), 0);
    EXPECT_FALSE(mSettings->GetProperty("Import|PlugInGrp").GetFlag(KPqxIOSettings::UIH)) << "\"yes\" clears";
    const KPqxProperty lAnimation = mSettings->GetProperty("Import|IncludeGrp|Animation");
    EXPECT_FALSE(lAnimation.Get<bool>(ePqxBool));
    EXPECT_FALSE(lAnimation.GetFlag(KPqxIOSettings::UIBG));
    // lbENU goes into the record's label at index 0, which is kept apart from the label of the
    // property itself.
    EXPECT_STREQ(mSettings->GetLanguageLabels(lAnimation)->mLabels.GetStringAt(0), "Motion");
    EXPECT_EQ(lAnimation.GetLabel(false), "Animation") << "the option's own label stays";
    EXPECT_STREQ(mSettings->GetLanguageLabels(mSettings->GetProperty("Export"))->mLabels.GetStringAt(0), "Export");
    EXPECT_EQ(mSettings->GetIntProp("Export|PlugInGrp|PlugInUIWidth", 0), 500) << "the other direction";

    // A file of one group changes that group; one of a group below a direction changes nothing.
    ASSERT_TRUE(Load(R"(<Import><PlugInGrp><PlugInUIWidth dt="Integer" v="800"/></PlugInGrp></Import>)"));
    // The root element may name a direction group, which is then looked up below the root; the
    // same option of the other direction stays at 500.
    EXPECT_EQ(mSettings->GetIntProp("Import|PlugInGrp|PlugInUIWidth", 0), 800);
    EXPECT_EQ(mSettings->GetIntProp("Export|PlugInGrp|PlugInUIWidth", 0), 500);
    ASSERT_TRUE(Load(R"(<IncludeGrp><Animation dt="Bool" v="1"/></IncludeGrp>)"));
    // Still false from the first load, so the v="1" under IncludeGrp reached no option. The load
    // itself reports success, as the file is well formed.
    EXPECT_FALSE(mSettings->GetBoolProp("Import|IncludeGrp|Animation", true));
    EXPECT_TRUE(mSettings->GetBoolProp("Export|IncludeGrp|Animation", false));

    // Files that cannot serve change nothing.
    const std::string lNow = Saved(mSettings, "now.xml");
    EXPECT_FALSE(mSettings->LoadXmlFile(mScratch.Path("missing.xml").c_str()));
    EXPECT_FALSE(Load("<IOSRoot><Import>"));
    EXPECT_FALSE(Load("<?xml version=\"1.0\"?>\n<!-- no element -->\n"));
    EXPECT_FALSE(mSettings->LoadXmlFile(mScratch.Root().c_str())) << "a folder";
    EXPECT_EQ(Saved(mSettings, "after.xml"), lNow);
    EXPECT_NE(lNow, lBefore);
}

TEST_F(PqxSettingsXml, EnumerationsTimesAndNumbers)
{
    const char *lUnits = "Import|AdvOptGrp|UnitsGrp|UnitsSelector";
    // Items match without regard to case, so "meters" finds Meters and only "Parsecs" is appended,
    // which makes 9 + 1 = 10 items. There is no enumItem_2, so reading stops before enumItem_3.
    ASSERT_TRUE(Load(R"(<Import><AdvOptGrp><UnitsGrp>
        <UnitsSelector dt="Enum" v="2" enumItem_0="meters" enumItem_1="Parsecs" enumItem_3="Skipped"/>
      </UnitsGrp></AdvOptGrp></Import>)"));
    const KPqxProperty lSelector = mSettings->GetProperty(lUnits);
    EXPECT_EQ(lSelector.GetEnumCount(), 10) << "\"meters\" is there already; the list ends at the gap";
    EXPECT_EQ(lSelector.GetEnumValue(9), "Parsecs");
    EXPECT_EQ(mSettings->GetEnumProp(lUnits, -1), 2);
    struct Case
    {
        const char *mAttributes;
        int mIndex;
    };
    // enumSelected wins over v when it matches an item exactly: "Feet" gives index 6, while "feet"
    // matches nothing and leaves v="1" to decide. An index outside the list, such as 40 or -3, and
    // text that is no number end at 0.
    const Case lCases[] = {{R"(v="1" enumSelected="Feet")", 6},
                           {R"(v="1" enumSelected="feet")", 1},
                           {R"(v="40")", 0},
                           {R"(v="-3")", 0},
                           {R"(v="x")", 0},
                           {R"(enumSelected="Feet")", 0}};
    for (const Case &lCase : lCases) {
        // Each case starts from index 0, so a selection made by the case before cannot pass for
        // its result.
        mSettings->SetEnumProp(lUnits, 0);
        // The file says dt="Alias" although the option is an Enum, and the selection is still
        // read: the file's type need not equal the option's.
        ASSERT_TRUE(Load(std::string("<Import><AdvOptGrp><UnitsGrp><UnitsSelector dt=\"Alias\" ") + lCase.mAttributes +
                         "/></UnitsGrp></AdvOptGrp></Import>"));
        EXPECT_EQ(mSettings->GetEnumProp(lUnits, -9), lCase.mIndex) << lCase.mAttributes;
    }
    // No "v": the selection stays where it was.
    mSettings->SetEnumProp(lUnits, 4);
    ASSERT_TRUE(Load(R"(<Import><AdvOptGrp><UnitsGrp><UnitsSelector dt="Enum" enumSelected="Feet"/></UnitsGrp></AdvOptGrp></Import>)"));
    EXPECT_EQ(mSettings->GetEnumProp(lUnits, -1), 4);

    // Times in the default time mode and protocol, numbers in the "C" form.
    KPqxProperty lMesh = mSettings->AddOption(mSettings->GetProperty("Import"), "Mesh", DTKString, "");
    const KTime lZero(0);
    mSettings->AddOptionWithValue(lMesh, "Start", DTTime, "", &lZero, ePqxTime);
    ASSERT_TRUE(Load(R"(<Import><Mesh><Start dt="Time" v="45"/></Mesh></Import>)"));
    // v counts frames: a thirtieth of 46186158000 is 1539538600, and 45 of these make 69279237000.
    EXPECT_EQ(mSettings->GetTimeProp("Import|Mesh|Start", KTime(1)).Get(), 45 * (46186158000ll / 30));
    const char *lPrecision = "Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed|CurveFilterCstKeyRedRPrec";
    ASSERT_TRUE(Load(R"(<Export><IncludeGrp><Animation><CurveFilter><CurveFilterApplyCstKeyRed>
        <CurveFilterCstKeyRedRPrec dt="Number" v=" 2.5e1kg" min="-1" max="1e3"/>
      </CurveFilterApplyCstKeyRed></CurveFilter></Animation></IncludeGrp></Export>)"));
    // A leading blank and the exponent are accepted and the trailing "kg" is ignored, so "
    // 2.5e1kg" reads as 25.
    EXPECT_EQ(mSettings->GetDoubleProp(lPrecision, 0.0), 25.0);
    EXPECT_EQ(mSettings->GetProperty(lPrecision).GetMaxLimit(), 1000.0);
    const std::string lSaved = Saved(mSettings, "times.xml");
    // The time goes back out as the frame number it came from, and the numbers in their shortest
    // form: 25 for "2.5e1" and 1000 for "1e3".
    EXPECT_NE(lSaved.find("<Start UIH=\"0\" UID=\"0\" UIG=\"0\" lbENU=\"Start\" dt=\"Time\" v=\"45\"/>"), std::string::npos);
    EXPECT_NE(lSaved.find("dt=\"Number\" v=\"25\" min=\"-1\" max=\"1000\""), std::string::npos);

    // An Integer option given a limit beyond any int by a file writes the nearest int.
    ASSERT_TRUE(Load(R"(<Import><PlugInGrp><PlugInUIWidth dt="Number" v="64.7" min="-1e300" max="nan"/></PlugInGrp></Import>)"));
    // The option stays an Integer even though the file says Number, so 64.7 is cut to 64. The
    // minimum of -1e300 is written as -2147483648, the lowest int, and "nan" as 0.
    EXPECT_EQ(mSettings->GetIntProp("Import|PlugInGrp|PlugInUIWidth", 0), 64);
    EXPECT_NE(Saved(mSettings, "limits.xml").find("dt=\"Integer\" v=\"64\" min=\"-2147483648\" max=\"0\""),
              std::string::npos);
}

TEST_F(PqxSettingsXml, SubtreesDocumentsFolderAndFailedSaves)
{
    // Only the subtree, under its own name.
    const std::string lSubtree = mScratch.Path("include.xml");
    ASSERT_TRUE(mSettings->SaveSubtreeToXmlFile(lSubtree.c_str(), "Import|IncludeGrp"));
    EXPECT_EQ(ReadText(lSubtree).rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<IncludeGrp ", 0), 0u);
    // An unknown path must fail before the file is opened, so no empty file is left behind.
    EXPECT_FALSE(mSettings->SaveSubtreeToXmlFile(mScratch.Path("none.xml").c_str(), "Import|Nowhere"));
    EXPECT_FALSE(std::filesystem::exists(mScratch.Path("none.xml")));
    // FileFormat carries NotSaved, so this save succeeds but writes no element, and the loader
    // then refuses the document.
    ASSERT_TRUE(mSettings->SaveSubtreeToXmlFile(mScratch.Path("empty.xml").c_str(), "Import|AdvOptGrp|FileFormat"));
    EXPECT_FALSE(mSettings->LoadXmlFile(mScratch.Path("empty.xml").c_str())) << "a document without root element";

    // The documents forms join the parts as they are.
    const std::string lDocuments = mScratch.Path("Papers");
    std::filesystem::create_directories(lDocuments + "/Kalvex");
    // The text is copied into lKept before setenv, which may invalidate the pointer from getenv.
    // Afterwards lOld serves just to tell a variable that was unset from one that was empty.
    const char *lOld = std::getenv("XDG_DOCUMENTS_DIR");
    const std::string lKept = lOld ? lOld : "";
    setenv("XDG_DOCUMENTS_DIR", lDocuments.c_str(), 1);
    // An EXPECT and not an ASSERT, because leaving the test here would skip the code that restores
    // the variable.
    EXPECT_TRUE(mSettings->SaveSubtreeToDocuments("/Kalvex", "export.xml", "Export"));
    // The joined path has two slashes after Kalvex, which the file system reads as one.
    const bool lWritten = std::filesystem::exists(lDocuments + "/Kalvex//export.xml");
    // Moves the width off the saved 500, so the check at the end shows that the load brought it
    // back.
    mSettings->SetIntProp("Export|PlugInGrp|PlugInUIWidth", 3);
    const bool lLoaded = mSettings->LoadXmlFileFromDocuments("/Kalvex", "export.xml");
    const bool lMissing = mSettings->LoadXmlFileFromDocuments("/Other", "export.xml");
    if (lOld)
        setenv("XDG_DOCUMENTS_DIR", lKept.c_str(), 1);
    else
        unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_TRUE(lWritten);
    EXPECT_TRUE(lLoaded);
    EXPECT_FALSE(lMissing);
    EXPECT_EQ(mSettings->GetIntProp("Export|PlugInGrp|PlugInUIWidth", 0), 500);

    // A save that cannot be written leaves the old file whole.
    const std::string lFile = mScratch.Path("kept.xml");
    WriteText(lFile, "old settings");
    // A folder under the name with ".tmp" added blocks the file that the save writes beside its
    // target, so the save fails before it touches the old one.
    std::filesystem::create_directory(lFile + ".tmp");
    EXPECT_FALSE(mSettings->SaveXmlFile(lFile.c_str()));
    EXPECT_EQ(ReadText(lFile), "old settings");
    // A save does not create missing folders, and an empty name is refused as well.
    EXPECT_FALSE(mSettings->SaveXmlFile(mScratch.Path("no/such/folder.xml").c_str()));
    EXPECT_FALSE(mSettings->SaveXmlFile(""));
}

} // namespace pqx_io_settings_xml_test
