// The version-6 writer's document body: the order of its sections and of the object writers,
// the file it writes into, the options that leave sections out, a file that fills up, the
// generic objects and the progress.
#include "Writer6Fixture.h"

#include "core/documents/KPqxDocument.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KPqxProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_body {

namespace {

// Runs the version-6 document body with a writer that logs the name of each section and object
// writer it is asked for, then compares the log, and in some tests the blocks of the finished
// file, with what is expected. Nearly all the logged steps write nothing, so the order and the
// choice of steps made by WriteDocumentBody are what the tests see. Options go into the shared
// settings before a write, and the log is not cleared between writes, so tests that loop over
// cases set the options again and make a new writer for each case. The names below are looked up
// by object list value, both to log a call and to tell object writers from sections.
const char *const cBody6ListNames[] = {
    "Documents",   "SceneModels",     "Models",          "NodeAttributeObjects", "GeometryWeightedMaps",
    "GenericNodes", "Containers",     "SceneInfo",       "Poses",                "SelectionNodes",
    "SelectionSets", "Materials",     "Deformers",       "Videos",               "Textures",
    "Caches",       "Implementations", "BindingTables",  "BindingOperators",     "LayeredTextures",
    "Collections",  "Thumbnails",     "CharacterPoses",  "ControlSetPlugs",      "Constraints",
    "GlobalSettings"};
// A list added to or dropped from the enumeration stops the build here. Two swapped names would
// not, so the table has to be kept in the enumeration's order by hand.
static_assert(std::size(cBody6ListNames) == KPqxWriterPqx6::eObjectListCount);

/// Logs the sections and object writers it is asked for; one object writer can be told to
/// write filler fields.
class RecordingBody6Writer : public Pqx6TestWriter
{
public:
    using Pqx6TestWriter::Pqx6TestWriter;
    // Flattening and restoring only leave their names in the log, so the document is not
    // rearranged in these tests and the log shows whether the two come as a pair.
    void FlattenDocuments(KPqxDocument *, std::vector<MovedObject> &, bool) override { mCalls.push_back("Flatten"); }
    void RestoreDocuments(KPqxDocument *, std::vector<MovedObject> &) override { mCalls.push_back("Restore"); }
    bool WriteDocumentDescription(KPqxDocument *pDocument) override
    {
        mCalls.push_back("Description");
        // The only override here that hands the call on to the base writer.
        return Pqx6TestWriter::WriteDocumentDescription(pDocument);
    }
    bool WriteDocumentReferences(KPqxDocument *) override
    {
        mCalls.push_back("References");
        // Reports success although nothing was written, so the body carries on to the next
        // section.
        return true;
    }
    bool WriteConnections(KPqxDocument *) override
    {
        mCalls.push_back("Connections");
        return true;
    }
    bool WriteTakes(KPqxDocument *) override
    {
        mCalls.push_back("Takes");
        return true;
    }
    void WriteAmbientFogShadows(KPqxScene &) override { mCalls.push_back("AmbientFogShadows"); }
    void WriteTimeSettings(KPqxScene &) override { mCalls.push_back("TimeSettings"); }
    void WriteRendererSettings(KPqxScene &) override { mCalls.push_back("RendererSettings"); }
    bool WriteSummary(KPqxScene &, int) override
    {
        mCalls.push_back("Summary");
        return true;
    }
    // Stands in for the object writers, so their lists add nothing to the file unless the filler
    // is asked for. The list value is used as an index into the name table and must be below
    // eObjectListCount.
    void WriteObjectList(EObjectList pList, KPqxDocument *) override
    {
        mCalls.push_back(cBody6ListNames[pList]);
        // The name "Filler" alone takes 200 times 6, or 1200 bytes, twice the 600-byte block used
        // by the test of the full file.
        if (pList == mFillerList)
            for (int i = 0; i < 200; ++i)
                GetFile()->FieldWriteIntField("Filler", i);
    }

    // Names in call order, growing over the writer's whole life.
    std::vector<std::string> mCalls;
    // The count is not the value of a list, so no filler is written until a test picks one.
    EObjectList mFillerList = eObjectListCount;
};

/// The calls with the object writers left out.
std::vector<std::string> Body6Sections(const std::vector<std::string> &pCalls)
{
    std::vector<std::string> lSections;
    // The search compares each table entry with a std::string, hence by text and not by pointer. A
    // call whose name is not in the table counts as a section.
    for (const std::string &lCall : pCalls)
        if (std::find(std::begin(cBody6ListNames), std::end(cBody6ListNames), lCall) == std::end(cBody6ListNames))
            lSections.push_back(lCall);
    return lSections;
}

/// Only the object writers.
std::vector<std::string> Body6Lists(const std::vector<std::string> &pCalls)
{
    // Uses the opposite test to Body6Sections, so every logged call ends up in exactly one of the
    // two results, still in its order.
    std::vector<std::string> lLists;
    for (const std::string &lCall : pCalls)
        if (std::find(std::begin(cBody6ListNames), std::end(cBody6ListNames), lCall) != std::end(cBody6ListNames))
            lLists.push_back(lCall);
    return lLists;
}

} // namespace

class PqxWriter6Body : public Writer6Fixture
{
protected:
    // The file mode is set before a file is created. Mode 0 gives the text that the section test
    // searches for banners; the other tests use 1 for binary.
    Owned<RecordingBody6Writer> NewRecording(int pFileMode)
    {
        Owned<RecordingBody6Writer> lWriter(KPqxNew<RecordingBody6Writer>(*mManager, *mExporter, 0));
        lWriter->SetFileMode(pFileMode);
        return lWriter;
    }
};

// Adds nothing to its base; it gives the tests of the object writers a suite name of their own.
class PqxWriter6Objects : public PqxWriter6Body
{
};

TEST_F(PqxWriter6Body, ANullDocumentOrAMissingFileWritesNothing)
{
    const Owned<RecordingBody6Writer> lWriter = NewRecording(1);
    EXPECT_FALSE(lWriter->WriteDocumentBody(nullptr, nullptr));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    EXPECT_TRUE(lWriter->mCalls.empty());

    KPqxScene *lScene = NewScene();
    // Unlike the null document, a missing file still gives true, and the failure shows only in the
    // last error.
    EXPECT_TRUE(lWriter->WriteDocumentBody(lScene, nullptr));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eFileNotCreated);
    // The document is restored even though no section could be written in between.
    EXPECT_EQ(lWriter->mCalls, (std::vector<std::string>{"Flatten", "Restore"}));
    lScene->Destroy();
}

TEST_F(PqxWriter6Body, SectionsComeInTheirOrderAndOptionsLeaveSomeOut)
{
    struct Row
    {
        const char *mCase;
        bool mAnimation;
        bool mGlobalSettings;
        std::vector<std::string> mSections;
        std::vector<std::string> mBlocks;
    };
    // The full run, against which the other rows can be read: without animation only Takes goes,
    // without global settings the three settings sections go and Takes stays.
    const std::vector<std::string> cAll = {"Flatten",     "Description",       "References",   "Connections",
                                           "Takes",       "AmbientFogShadows", "TimeSettings", "RendererSettings",
                                           "Summary",     "Restore"};
    // Takes writes nothing in this writer, so the blocks are the same with and without animation.
    // Leaving out the global settings also removes the Version5 block.
    const Row cRows[] = {
        {"every section", true, true, cAll, {"PQXHeaderExtension", "Document", "Definitions", "Objects", "Version5"}},
        {"no animation", false, true,
         {"Flatten", "Description", "References", "Connections", "AmbientFogShadows", "TimeSettings",
          "RendererSettings", "Summary", "Restore"},
         {"PQXHeaderExtension", "Document", "Definitions", "Objects", "Version5"}},
        {"no global settings", true, false,
         {"Flatten", "Description", "References", "Connections", "Takes", "Summary", "Restore"},
         {"PQXHeaderExtension", "Document", "Definitions", "Objects"}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // Both options are set for every row, because the settings outlive a row and a false from
        // the one before would carry over.
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Animation", lRow.mAnimation);
        mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Global_Settings", lRow.mGlobalSettings);
        const Owned<RecordingBody6Writer> lWriter = NewRecording(0);
        const std::string lPath = Path("sections.pqx");
        KPqxScene *lScene = NewScene();
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        EXPECT_TRUE(lWriter->WriteDocumentBody(lScene, nullptr));
        EXPECT_EQ(lWriter->GetLastErrorID(), -1) << lWriter->GetLastErrorString();
        // The file has to be closed before it is read back from disk by its path.
        ASSERT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
        lScene->Destroy();
        EXPECT_EQ(Body6Sections(lWriter->mCalls), lRow.mSections);
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.Root().BlockNames(), lRow.mBlocks);
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        const std::string lText(lBytes.begin(), lBytes.end());
        for (const char *lBanner : {"; Object definitions", "; Object properties"})
            EXPECT_NE(lText.find(lBanner), std::string::npos) << lBanner;
        // Comparing the two truth values checks both directions: the banner is there with the
        // option on and gone with it off.
        EXPECT_EQ(lText.find(";Version 5 settings") != std::string::npos, lRow.mGlobalSettings);
    }
}

TEST_F(PqxWriter6Body, AHandedInFileIsWrittenIntoAndTheOwnFileComesBack)
{
    const Owned<RecordingBody6Writer> lWriter = NewRecording(1);
    ASSERT_TRUE(lWriter->FileCreate(Path("own.pqx").c_str()));
    // Remembered so that the check after the write can tell, by pointer, that the writer has its
    // own file back.
    KPqxFile *lOwn = lWriter->GetFile();
    KPqxScene *lScene = NewScene();
    KPqxFile lGiven(true);
    KPqxFileHeaderInfo lHeader;
    lHeader.mFileVersion = 6100;
    ASSERT_TRUE(lGiven.ProjectCreateMemory(nullptr, 0, lWriter.get(), true, false, &lHeader));
    EXPECT_TRUE(lWriter->WriteDocumentBody(lScene, &lGiven));
    EXPECT_EQ(lWriter->GetFile(), lOwn);
    // The summary belongs to the writer's own file and is left out when another one is handed in.
    EXPECT_EQ(std::count(lWriter->mCalls.begin(), lWriter->mCalls.end(), "Summary"), 0);
    void *lBytes = nullptr;
    size_t lSize = 0;
    ASSERT_TRUE(lGiven.ProjectClose(&lBytes, &lSize));
    PqxFileTree lTree;
    // Checked with EXPECT, so that a tree that cannot be read does not skip the release of the
    // bytes below. They were handed over by ProjectClose and are the test's to free.
    EXPECT_TRUE(lTree.ReadMemory(lBytes, lSize)) << lTree.GetError();
    KPqxMemFree(lBytes);
    EXPECT_EQ(lTree.Root().Count("Definitions"), 1);
    EXPECT_EQ(lTree.Root().Count("Objects"), 1);
    EXPECT_TRUE(lWriter->FileClose());
    lScene->Destroy();
}

TEST_F(PqxWriter6Body, AFileThatFillsUpDuringTheObjectsStopsTheLaterSections)
{
    const Owned<RecordingBody6Writer> lWriter = NewRecording(1);
    lWriter->mFillerList = KPqxWriterPqx6::eMaterials;
    // The file writes straight into this block, which has a fixed size and cannot grow, so it runs
    // full while the materials' filler is written.
    std::vector<unsigned char> lBlock(600);
    KPqxFile *lFile = KPqxNew<KPqxFile>();
    ASSERT_TRUE(lFile->ProjectCreateMemoryDirect(lBlock.data(), lBlock.size(), lWriter.get(), 6100, true, false));
    // The file is put in place directly instead of through FileCreate, which would open one on
    // disk.
    lWriter->mFile = lFile;
    KPqxScene *lScene = NewScene();
    // The full file does not change the answer, which stays true; the last error tells of it.
    EXPECT_TRUE(lWriter->WriteDocumentBody(lScene, nullptr));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "Out of disk space");
    // Connections, takes and settings are skipped once the objects have failed, but the summary is
    // still asked for and the document is still restored.
    EXPECT_EQ(Body6Sections(lWriter->mCalls),
              (std::vector<std::string>{"Flatten", "Description", "References", "Summary", "Restore"}));
    // Cleared so that the false from FileClose is not merely the earlier error still standing.
    lWriter->GetError().ClearLastError();
    EXPECT_FALSE(lWriter->FileClose());
    lScene->Destroy();
}

TEST_F(PqxWriter6Objects, ObjectWritersComeInTheirOrderForScenesAndPlainDocuments)
{
    // A scene uses 22 of the 26 lists. Models, LayeredTextures, Collections and Thumbnails are not
    // among them, and its nodes come through SceneModels.
    const std::vector<std::string> cScene = {
        "Documents",       "SceneModels",    "NodeAttributeObjects", "GeometryWeightedMaps", "GenericNodes",
        "Containers",      "SceneInfo",      "Poses",                "SelectionNodes",       "SelectionSets",
        "Materials",       "Deformers",      "Videos",               "Textures",             "Caches",
        "Implementations", "BindingTables",  "BindingOperators",     "CharacterPoses",       "ControlSetPlugs",
        "Constraints",     "GlobalSettings"};
    struct Row
    {
        const char *mCase;
        bool mScene;
        std::vector<const char *> mOff;
        std::vector<std::string> mLeftOut;
    };
    // Switching off characters alone keeps the constraints, and switching off models keeps
    // SceneModels while dropping the attributes and weighted maps.
    const Row cRows[] = {
        {"a scene", true, {}, {}},
        {"no models", true, {"Model"}, {"NodeAttributeObjects", "GeometryWeightedMaps"}},
        {"no characters", true, {"Character"}, {"CharacterPoses", "ControlSetPlugs"}},
        {"no characters or constraints", true, {"Character", "Constraint"},
         {"CharacterPoses", "ControlSetPlugs", "Constraints"}},
        {"a plain document", false, {}, {}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // All three options go back on first, so that what one row switched off does not reach the
        // next.
        for (const char *lOption : {"Model", "Character", "Constraint"})
            mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + lOption).c_str(), true);
        for (const char *lOption : lRow.mOff)
            mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + lOption).c_str(), false);
        const Owned<RecordingBody6Writer> lWriter = NewRecording(1);
        KPqxDocument *lDocument = lRow.mScene ? NewScene() : KPqxDocument::Create(mManager, "library");
        WriteInto6(*lWriter, true, [&] { EXPECT_TRUE(lWriter->WriteDocumentBody(lDocument, lWriter->mFile)); });
        std::vector<std::string> lExpected;
        if (lRow.mScene) {
            // Taking the names out of the full list keeps its order: without characters, 22 less 2
            // leaves 20 names.
            for (const std::string &lList : cScene)
                if (std::find(lRow.mLeftOut.begin(), lRow.mLeftOut.end(), lList) == lRow.mLeftOut.end())
                    lExpected.push_back(lList);
        } else {
            // A plain document has a shorter list of 13 in which Models and NodeAttributeObjects
            // come at the end, whereas a scene writes its models near the start.
            lExpected = {"Documents",        "SceneInfo",       "Materials",   "Videos",     "Textures",
                         "Implementations",  "BindingTables",   "BindingOperators", "LayeredTextures",
                         "Collections",      "Thumbnails",      "Models",      "NodeAttributeObjects"};
        }
        EXPECT_EQ(Body6Lists(lWriter->mCalls), lExpected);
        lDocument->Destroy();
    }
}

TEST_F(PqxWriter6Objects, GenericObjectsAreWrittenWithTheirPropertiesAndProgress)
{
    const Owned<RecordingBody6Writer> lWriter = NewRecording(1);
    KPqxScene *lScene = NewScene();
    TestThing *lGeneric = MakeThing("thing", lScene);
    // With this flag the second object is not written, so the count below is 1 although two were
    // made.
    MakeThing("hidden", lScene)->SetObjectFlags(1, true);
    KPqxProgress lProgress;
    lWriter->SetProgress(&lProgress);
    const PqxFileTree lTree =
        WriteInto6(*lWriter, true, [&] { EXPECT_TRUE(lWriter->WriteDocumentBody(lScene, lWriter->mFile)); });
    const std::string lType = TestThing::ClassId.GetPqxFileTypeName(true).BufferConst();
    const PqxFileNode *lObjects = lTree.Find("Objects");
    ASSERT_NE(lObjects, nullptr) << lTree.Print();
    // The object lists only log in this writer, so this block comes from the body's own handling
    // of generic objects.
    ASSERT_EQ(lObjects->Count(lType), 1) << lTree.Print();
    const PqxFileNode *lThing = lObjects->Find(lType);
    EXPECT_EQ(lThing->mValues.at(0).AsText(), lGeneric->GetNameWithPrefix().BufferConst());
    ASSERT_NE(lThing->Find("Properties60"), nullptr);
    EXPECT_EQ(lThing->Find("Properties60")->Count("Property"), 2);
    KString lStatus;
    EXPECT_GT(lProgress.GetProgress(&lStatus), 0.0f) << "one step inside the objects section";
    // The status carries the name of the written object, and the hidden one, though made later,
    // does not replace it.
    EXPECT_STREQ(lStatus.BufferConst(), "thing");

    // Outside the objects section a property block adds no step.
    lProgress.SetTotal(1.0f);
    WriteInto6(*lWriter, true, [&] { lWriter->WriteObjectProperties(lScene); });
    EXPECT_EQ(lProgress.GetProgress(), 0.0f);
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer6_body
