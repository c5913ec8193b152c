// The COLLADA writer's file handling, options, scene preparation and document frame: the
// saved text compared by snippets, read back by libxml2, by our reader and by pycollada.
#include "DaeNodeReadingFixture.h"
#include "plugins/PqxBridge/pqxfilesdk/DecimalCommaLocale.h"

#include "animation/KPqxAnimLayer.h"
#include "collada/KPqxWriterCollada.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pqx_collada_writer_driver_test {

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;
namespace fs = std::filesystem;

time_t WriterDriverFixedClock()
{
    struct tm lParts = {};
    lParts.tm_year = 2012 - 1900;
    lParts.tm_mon = 2;
    lParts.tm_mday = 4;
    lParts.tm_hour = 5;
    lParts.tm_min = 6;
    lParts.tm_sec = 7;
    return timegm(&lParts);
}

/// The writer with its frame operations open to the tests; it makes the libraries in reverse
/// order when asked, as later writers may.
class DriverColladaWriter : public KPqxWriterCollada
{
public:
    using KPqxWriterCollada::KPqxWriterCollada;
    bool mMakeLibraries = false;

protected:
    bool WriteMorphTargetGeometries() override
    {
        for (int i = eCameras; mMakeLibraries && i >= 0; --i)
            xmlAddChild(GetLibrary(ELibrary(i)), xmlNewNode(nullptr, reinterpret_cast<const xmlChar *>("x")));
        return true;
    }
};

class PqxColladaWriterDriver : public DaeNodeReadingFixture
{
protected:
    PqxColladaWriterDriver()
        : mSettings(KPqxIOSettings::Create(mManager, "IOSRoot"))
        , mWriter(KPqxNew<DriverColladaWriter>(*mManager, 1))
    {
        KPqxWriterCollada::SetClock(WriterDriverFixedClock);
        mWriter->SetIOSettings(mSettings);
        mScene->SetName("sc");
    }
    ~PqxColladaWriterDriver() override
    {
        KPqxWriterCollada::SetClock(nullptr);
        mWriter.reset();
        mSettings->Destroy();
    }

    /// Writes the scene into a new file of the scratch folder; its text, empty when it failed.
    std::string WriteScene(KPqxDocument *pDocument = nullptr)
    {
        mPath = (mFolder / ("out" + std::to_string(mWrites++) + ".dae")).string();
        mNotification->InitAccumulator();
        if (!mWriter->FileCreate(mPath.c_str()) || !mWriter->Write(pDocument ? pDocument : mScene))
            return "";
        mWriter->FileClose();
        std::ifstream lFile(mPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(lFile), {});
    }
    std::vector<std::string> WriteMessages() const { return DetailsOf(KPqxUserNotification::eReadingOrWritingFile); }
    /// The names of the root's element children, in order.
    static std::vector<std::string> ChildNames(const std::string &pText)
    {
        std::vector<std::string> lNames;
        xmlDoc *lDocument = xmlReadMemory(pText.data(), int(pText.size()), "doc.dae", nullptr, XML_PARSE_NONET);
        if (!lDocument)
            return lNames;
        for (xmlNode *lChild = xmlDocGetRootElement(lDocument)->children; lChild; lChild = lChild->next)
            if (lChild->type == XML_ELEMENT_NODE)
                lNames.emplace_back(reinterpret_cast<const char *>(lChild->name));
        xmlFreeDoc(lDocument);
        return lNames;
    }
    /// pycollada loads every document written by the test.
    void ExpectPyColladaLoadsAll() const
    {
        std::string lCommand = std::string("'") + PQX_PYTHON3 + "' '" + PQX_COLLADA_SCRIPTS + "/collada_counts.py'";
        for (const auto &lEntry : fs::directory_iterator(mFolder))
            if (lEntry.path().extension() == ".dae" && lEntry.path().filename().string().rfind("out", 0) == 0)
                lCommand += " '" + lEntry.path().string() + "'";
        lCommand += " > /dev/null";
        EXPECT_EQ(std::system(lCommand.c_str()), 0) << lCommand;
    }

    KPqxIOSettings *mSettings;
    Owned<DriverColladaWriter> mWriter;
    std::string mPath;
    int mWrites = 0;
};

TEST_F(PqxColladaWriterDriver, FileCreateMakesFoldersAndReportsWhatItCannotOpen)
{
    const fs::path lDeep = mFolder / "a" / "b" / "c.dae";
    EXPECT_TRUE(mWriter->FileCreate(lDeep.c_str()));
    EXPECT_TRUE(mWriter->IsFileOpen());
    EXPECT_TRUE(fs::is_regular_file(lDeep));
    EXPECT_TRUE(mWriter->FileClose());
    EXPECT_FALSE(mWriter->IsFileOpen());
    EXPECT_TRUE(mWriter->FileClose());

    std::ofstream(mFolder / "plain") << "x";
    EXPECT_FALSE(mWriter->FileCreate((mFolder / "plain" / "c.dae").c_str()));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eFileNotOpened);
    EXPECT_STREQ(mWriter->GetLastErrorString(), "File not opened");
    EXPECT_FALSE(mWriter->IsFileOpen());

    EXPECT_FALSE(mWriter->Write(nullptr));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    KPqxDocument *lPlain = KPqxDocument::Create(mManager, "plain");
    ASSERT_TRUE(mWriter->FileCreate((mFolder / "plain.dae").c_str()));
    EXPECT_FALSE(mWriter->Write(lPlain));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eUnsupportedDocumentType);
    EXPECT_STREQ(mWriter->GetLastErrorString(), "Unsupported Document Type");
    lPlain->Destroy();

    // A full disk is told apart from other failures to save.
    ASSERT_TRUE(mWriter->FileCreate("/dev/full"));
    EXPECT_FALSE(mWriter->Write(mScene));
    EXPECT_EQ(mWriter->GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
}

TEST_F(PqxColladaWriterDriver, AnEmptySceneGivesTheDocumentFrame)
{
    mScene->SetDocumentInfo(nullptr);
    const std::string lText = WriteScene();
    const char *const lSnippets[] = {
        "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">",
        "<contributor/>",
        "<created>2012-03-04T05:06:07Z</created>",
        "<modified>2012-03-04T05:06:07Z</modified>",
        "<unit meter=\"0.010000\" name=\"centimeter\"/>",
        "<up_axis>Y_UP</up_axis>",
        "<visual_scene id=\"sc\" name=\"sc\">\n      <extra>\n        <technique profile=\"QUADREL3D\">\n"
        "          <frame_rate>30.000000</frame_rate>",
        "<technique profile=\"FCOLLADA\">\n          <start_time>0.000000</start_time>\n          <end_time>",
        "<instance_visual_scene url=\"#sc\"/>",
    };
    for (const char *lSnippet : lSnippets)
        EXPECT_NE(lText.find(lSnippet), std::string::npos) << lSnippet << "\n" << lText;
    for (const char *lAbsent : {"keywords", "revision", "subject", "title", "<node"})
        EXPECT_EQ(lText.find(lAbsent), std::string::npos) << lAbsent;
    EXPECT_EQ(ChildNames(lText), (std::vector<std::string>{"asset", "library_visual_scenes", "scene"}));
    EXPECT_TRUE(WriteMessages().empty());

    // The same writer writes a second document afresh.
    EXPECT_EQ(WriteScene(), lText);
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterDriver, DocumentTextsUnitsAndAxesReadBack)
{
    KPqxDocumentInfo *lInfo = mScene->GetDocumentInfo();
    ASSERT_NE(lInfo, nullptr);
    lInfo->mAuthor = "Jo&Co";
    lInfo->mComment = "a<b>c";
    lInfo->mKeywords = "k l";
    lInfo->mRevision = "7";
    lInfo->mSubject = "s";
    lInfo->mTitle = "t";
    KPqxGlobalSettings *lSettings = mScene->GetGlobalSettings();
    lSettings->SetSystemUnit(KPqxSystemUnit(2.54));
    lSettings->SetAxisSystem(KPqxAxisSystem(KPqxAxisSystem::eZAxis, KPqxAxisSystem::eParityOdd,
                                            KPqxAxisSystem::eRightHanded));

    std::string lText;
    {
        DecimalCommaLocale lComma;
        ASSERT_TRUE(lComma.IsActive());
        lText = WriteScene();
        EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
    }
    const char *const lSnippets[] = {
        "<contributor>\n      <author>Jo&amp;Co</author>\n      <authoring_tool>PQX COLLADA exporter"
        "</authoring_tool>\n      <comments>a&lt;b&gt;c</comments>\n    </contributor>",
        "</created>\n    <keywords>k l</keywords>\n    <modified>",
        "</modified>\n    <revision>7</revision>\n    <subject>s</subject>\n    <title>t</title>\n"
        "    <unit meter=\"0.025400\" name=\"centimeter\"/>\n    <up_axis>Z_UP</up_axis>",
    };
    for (const char *lSnippet : lSnippets)
        EXPECT_NE(lText.find(lSnippet), std::string::npos) << lSnippet << "\n" << lText;

    // The reader keeps the first word of each text.
    ASSERT_TRUE(ReadText(lText));
    EXPECT_DOUBLE_EQ(mScene->GetGlobalSettings()->GetSystemUnit().GetScaleFactor(), 2.54);
    int lSign = 0;
    EXPECT_EQ(mScene->GetGlobalSettings()->GetAxisSystem().GetUpVector(lSign), KPqxAxisSystem::eZAxis);
    EXPECT_EQ(lSign, 1);
    const KPqxDocumentInfo *lRead = mScene->GetDocumentInfo();
    ASSERT_NE(lRead, nullptr);
    EXPECT_STREQ(lRead->mAuthor.BufferConst(), "Jo&Co");
    EXPECT_STREQ(lRead->mComment.BufferConst(), "a<b>c");
    EXPECT_STREQ(lRead->mTitle.BufferConst(), "t");
    EXPECT_STREQ(lRead->mSubject.BufferConst(), "s");

    // Axis systems the format cannot say are written as they are, with a warning.
    mScene->GetGlobalSettings()->SetAxisSystem(KPqxAxisSystem::FromComponents(0, -1, 1, 1, 2, 1));
    lText = WriteScene();
    EXPECT_NE(lText.find("<up_axis>X_UP</up_axis>"), std::string::npos);
    EXPECT_EQ(WriteMessages(), (std::vector<std::string>{
                                   "Warning: Invalid direction for up-axis: exporter should convert scene.",
                                   "Warning: Axis system is Left Handed: exporter should convert scene."}));
    ExpectPyColladaLoadsAll();
}

TEST_F(PqxColladaWriterDriver, LibrariesStandBetweenAssetAndSceneInTheirOrder)
{
    mWriter->mMakeLibraries = true;
    EXPECT_EQ(ChildNames(WriteScene()),
              (std::vector<std::string>{"asset", "library_images", "library_materials", "library_effects",
                                        "library_geometries", "library_controllers", "library_animations",
                                        "library_lights", "library_cameras", "library_visual_scenes", "scene"}));
}

TEST_F(PqxColladaWriterDriver, PreprocessingChoosesTheAnimationAndRenames)
{
    ASSERT_FALSE(WriteScene().empty());
    ASSERT_NE(mWriter->GetCurrentAnimStack(), nullptr);
    EXPECT_STREQ(mWriter->GetCurrentAnimStack()->GetName(), "dummy");
    ASSERT_NE(mWriter->GetCurrentAnimLayer(), nullptr);
    EXPECT_STREQ(mWriter->GetCurrentAnimLayer()->GetName(), "dummyL");
    EXPECT_EQ(mScene->RootProperty.FindSrcObject<KPqxAnimStack>("dummy"), mWriter->GetCurrentAnimStack());
    EXPECT_DOUBLE_EQ(mWriter->GetFrameStep().ToSeconds(), 1.0 / 30.0);

    KPqxAnimStack *lSecond = KPqxAnimStack::Create(mScene, "second");
    mScene->ActiveAnimStackName.Set(KString("nothing"));
    KPqxNode *lNode = KPqxNode::Create(mScene, "a:b");
    mScene->GetRootNode()->AddChild(lNode);
    ASSERT_TRUE(mSettings->SetDoubleProp(KPqxWriterCollada::cFrameRateOption, 24.0));
    ASSERT_TRUE(mSettings->SetBoolProp(KPqxWriterCollada::cTriangulateOption, false));
    ASSERT_FALSE(WriteScene().empty());
    EXPECT_STREQ(mWriter->GetCurrentAnimStack()->GetName(), "dummy");
    EXPECT_NE(mWriter->GetCurrentAnimStack(), lSecond);
    EXPECT_DOUBLE_EQ(mWriter->GetFrameStep().ToSeconds(), 1.0 / 24.0);
    EXPECT_FALSE(mWriter->GetTriangulate());
    EXPECT_TRUE(mWriter->GetSingleMatrix());
    EXPECT_STREQ(lNode->GetName(), "a_b");
    EXPECT_STREQ(lNode->GetInitialName(), "a_b");

    mScene->ActiveAnimStackName.Set(KString("second"));
    ASSERT_TRUE(mSettings->SetDoubleProp(KPqxWriterCollada::cFrameRateOption, -1.0));
    ASSERT_FALSE(WriteScene().empty());
    EXPECT_EQ(mWriter->GetCurrentAnimStack(), lSecond);
    EXPECT_EQ(mWriter->GetCurrentAnimLayer(), nullptr);
    EXPECT_DOUBLE_EQ(mWriter->GetFrameStep().ToSeconds(), 1.0 / 30.0);
    EXPECT_EQ(WriteMessages(), std::vector<std::string>{"Warning: Invalid frame rate; 30 frames a second are used."});
}

} // namespace pqx_collada_writer_driver_test
