// The version-5 writer's own files, its Write entry and the order of its body's sections, with
// what a failing container stops and what is always put back.
#include "WriterFixture.h"

#include "../../DecimalCommaLocale.h"

#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxPatch.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxSceneSnapshot.h"
#include "support/pqx/PqxTestScenes.h"
#include "writers/KPqxWriterPqx5.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer5_body {

namespace {

/// Logs each section of the body; after the section named in `mFailAfter` the container
/// reports a full device.
class RecordingWriter5 : public KPqxWriterPqx5
{
public:
    using KPqxWriterPqx5::KPqxWriterPqx5;

    // Names of the sections in the order in which the base class called them. The tests compare
    // the whole list, so a section that is skipped, repeated or moved shows up as a difference.
    std::vector<std::string> mCalls;
    // An empty name matches no section, which makes the body succeed. "Clear" and the summary are
    // logged without going through Note, so naming one of them here has no effect.
    std::string mFailAfter;
    /// Called with each section's name as it is written.
    std::function<void(const std::string &)> mOnSection;
    /// Whether the main section was still open when the summary came.
    bool mSectionOpenAtSummary = true;

    // The fixed count 3 makes the path of the result visible: the body hands it on to
    // WriteSummary, which logs "Summary 3". When the media section is left out by its option, the
    // log ends in "Summary 0" instead.
    int WriteMedia(KPqxScene &, bool pEmbed) override
    {
        Note(pEmbed ? "Media(embed)" : "Media");
        return 3;
    }
    void WriteCameraSwitcher(KPqxScene &) override { Note("Switcher"); }
    void CollectAnimatedChannels(KPqxScene &) override
    {
        // One entry stands for the collected channel maps. WriteTakes looks for it to prove that
        // it runs between collecting and clearing, and the base class has something to empty
        // afterwards.
        GetTextureChannels().Add(this, KPqxNew<KPqxTextureChannelFlags>());
        Note("Fill");
    }
    void WriteModels(KPqxScene &) override { Note("Models"); }
    void WritePassword() override
    {
        // The base version still runs because the password test reads its effect back from the
        // finished file.
        KPqxWriterPqx5::WritePassword();
        Note("Password");
    }
    void WriteTakes(KPqxScene &) override
    {
        // A count other than 1 changes the logged name, so takes written before the maps are
        // filled or after they are cleared fail the comparison of the lists.
        Note(GetTextureChannels().GetCount() == 1 ? "Takes" : "Takes without the channel maps");
    }
    void ClearAnimatedChannels() override
    {
        // The maps are really emptied, since a test checks that the count is 0 afterwards. The
        // name is pushed directly, because clearing is part of putting things back and must
        // neither raise the test's error nor reach the callback.
        KPqxWriterPqx5::ClearAnimatedChannels();
        mCalls.push_back("Clear");
    }
    void WriteGobos(KPqxScene &) override { Note("Gobos"); }
    void WriteCharacters(KPqxScene &) override { Note("Characters"); }
    void WriteSceneGenericPersistence(KPqxScene &) override { Note("Generic"); }
    void WriteConstraints(KPqxScene &) override { Note("Constraints"); }
    void WriteGlobalSettings(KPqxScene &) override { Note("Settings"); }
    bool WriteSummary(KPqxScene &, int pMediaCount) override
    {
        // The state is taken at this moment, because after WriteBody returns it can no longer be
        // told whether the section was closed before or after the summary. The writer's file must
        // still be set here.
        mSectionOpenAtSummary = GetFile()->IsSectionBeingWritten();
        mCalls.push_back("Summary " + std::to_string(pMediaCount));
        return true;
    }

private:
    // The order matters: the name is logged and the callback runs before the error is raised. The
    // failing section therefore appears in the list, and a test can sample the state inside it
    // even in a failing run.
    void Note(const std::string &pSection)
    {
        mCalls.push_back(pSection);
        if (mOnSection)
            mOnSection(pSection);
        // The error is set on the container alone and not on the writer. The body has to notice it
        // there by itself and turn it into the writer's own code, which the tests expect to be
        // eOutOfDiskSpace.
        if (pSection == mFailAfter)
            GetFile()->GetError().SetLastErrorID(KPqxFile::eNoSpaceLeftOnDevice);
    }
};

// The sections up to the clearing of the channel maps. The split lies there because a failure
// before that point still has to produce a "Clear", while a failure in the second group comes
// after it and must not produce another.
const std::vector<std::string> cWriter5Group1 = {"Media", "Switcher", "Fill", "Models", "Password", "Takes", "Clear"};
// The sections after the maps are cleared. Tests that switch one of these off spell out a
// shortened list instead.
const std::vector<std::string> cWriter5Group2 = {"Gobos", "Characters", "Generic", "Constraints", "Settings"};

// The first list is taken by value, so the shared constants stay as they are. Calls can be nested:
// the two groups and one summary give 7 + 5 + 1 = 13 entries.
std::vector<std::string> Writer5Joined(std::vector<std::string> pFirst, const std::vector<std::string> &pSecond)
{
    pFirst.insert(pFirst.end(), pSecond.begin(), pSecond.end());
    return pFirst;
}

// A file that cannot be opened yields an empty string rather than an error, which then fails the
// comparison with the expected text.
std::string Writer5FirstLine(const std::string &pPath)
{
    std::ifstream lIn(pPath);
    std::string lLine;
    std::getline(lIn, lLine);
    return lLine;
}

} // namespace

class PqxWriter5Body : public WriterFixture
{
protected:
    // Each case takes a fresh writer, so that the logged calls, the last error and the failure
    // setting of one case cannot reach the next.
    Owned<RecordingWriter5> NewWriter5()
    {
        return Owned<RecordingWriter5>(KPqxNew<RecordingWriter5>(*mManager, mExporter, 0));
    }
    void SetOption(const char *pName, bool pValue)
    {
        // The short name is completed to the full property path: "Gobo" becomes
        // "Export|AdvOptGrp|Pqx|Gobo". The value lands in the fixture's settings and not in one
        // writer, so it holds for later writers of the same test too.
        mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + pName).c_str(), pValue);
    }
    /// A patch on a node with one shape "smile", in a scene with the stack "Take".
    KPqxShape *AddShapedPatch(KPqxScene &pScene)
    {
        // The checks in this helper are EXPECT and not ASSERT, because a fatal assertion returns
        // without a value and so cannot be used in a function that returns a pointer.
        EXPECT_TRUE(pScene.CreateAnimStack("Take"));
        KPqxPatch *lPatch = KPqxPatch::Create(&pScene, "patch");
        PqxSceneAddNode(pScene, nullptr, "patchNode")->SetNodeAttribute(lPatch);
        lPatch->AddDeformer(KPqxSkin::Create(&pScene, "skin"));
        KPqxShape *lShape = KPqxShape::Create(&pScene, "smile");
        EXPECT_GE(lPatch->AddShape(lShape, "smile"), 0);
        return lShape;
    }
};

TEST_F(PqxWriter5Body, WriteRefusesWhatIsNoSceneAndLeavesTheLocale)
{
    // The comma locale is in force for the whole test. Where the machine offers none, only the
    // check of the decimal point is dropped, and the refusals are still tested.
    const DecimalCommaLocale lComma;
    struct Row
    {
        const char *mCase;
        // A function rather than a pointer, so that the document is made when its row runs and can
        // be destroyed at the end of that row.
        std::function<KPqxDocument *()> mDocument;
        int mCode;
    };
    const Row cRows[] = {
        {"null", [] { return nullptr; }, KPqxWriter::eInvalidDocumentHandle},
        {"library document", [this] { return KPqxDocument::Create(mManager, "library"); },
         KPqxWriter::eUnsupportedDocumentType},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        Owned<RecordingWriter5> lWriter = NewWriter5();
        // The file is created properly first, so the refusal can only come from the document and
        // not from a missing file.
        ASSERT_TRUE(lWriter->FileCreate(Path("refused.pqx").c_str()));
        KPqxDocument *lDocument = lRow.mDocument();
        EXPECT_FALSE(lWriter->Write(lDocument));
        EXPECT_EQ(lWriter->GetLastErrorID(), lRow.mCode);
        EXPECT_TRUE(lWriter->mCalls.empty()) << "nothing is written";
        if (lComma.IsActive()) {
            EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        }
        // The row's document belongs to the loop, since the writer refused it. The null row has
        // none to destroy.
        if (lDocument)
            lDocument->Destroy();
    }
    // The text is looked up by its code on a writer that has not failed, so it does not depend on
    // an error having been raised before.
    EXPECT_STREQ(NewWriter5()->GetError().GetMessageText(KPqxWriter::eUnsupportedDocumentType),
                 "Unsupported Document Type");
}

TEST_F(PqxWriter5Body, NumbersUseAPointWhileWritingAndTheLocaleComesBack)
{
    const DecimalCommaLocale lComma;
    // Without a comma locale the point would be "." before, during and after the write, and the
    // test could not tell whether the writer changes and restores it.
    if (!lComma.IsActive())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    // The empty name gives a run that succeeds; "Media" makes the very first section fail. The
    // locale has to come back on both ways out of Write.
    for (const char *lFailAfter : {"", "Media"}) {
        SCOPED_TRACE(*lFailAfter ? "body fails" : "body succeeds");
        Owned<RecordingWriter5> lWriter = NewWriter5();
        lWriter->mFailAfter = lFailAfter;
        std::string lPoint;
        // The decimal point is sampled inside a section, because before and after Write the comma
        // is in force. Note calls this before it raises the error, so the sample is taken in the
        // failing run too.
        lWriter->mOnSection = [&](const std::string &pSection) {
            if (pSection == "Media")
                lPoint = std::localeconv()->decimal_point;
        };
        KPqxScene *lScene = NewScene();
        ASSERT_TRUE(lWriter->FileCreate(Path("comma5.pqx").c_str()));
        // The first character of the name decides: "" begins with the terminating zero, so true is
        // expected, while "Media" begins with a letter, so false is expected.
        EXPECT_EQ(lWriter->Write(lScene), !*lFailAfter);
        EXPECT_EQ(lPoint, ".");
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
        lWriter->FileClose();
        lScene->Destroy();
    }
}

TEST_F(PqxWriter5Body, OwnFilesAreVersion5800MarkedBeforeVersion6)
{
    // Mode 0 gives a text file and mode 1 a binary one, as the checks at the end of the loop
    // confirm.
    for (const int lMode : {0, 1}) {
        SCOPED_TRACE(lMode);
        const std::string lPath = Path(lMode ? "five.pqx" : "five_text.pqx");
        Owned<RecordingWriter5> lWriter = NewWriter5();
        lWriter->SetFileMode(lMode);
        KPqxScene *lScene = NewScene();
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        EXPECT_TRUE(lWriter->IsFileOpen());
        EXPECT_TRUE(lWriter->GetFile()->IsBeforeVersion6());
        // The version is read from the exporter's header information right after creation, before
        // any section is written.
        EXPECT_EQ(mExporter->GetFileHeaderInfo()->mFileVersion, 5800);
        EXPECT_TRUE(lWriter->WriteBody(lScene, nullptr, 0));
        // The file has to be closed before it is read back, and closing is also what makes
        // IsFileOpen answer false.
        EXPECT_TRUE(lWriter->FileClose()) << lWriter->GetLastErrorString();
        EXPECT_FALSE(lWriter->IsFileOpen());
        lScene->Destroy();
        if (lMode == 0) {
            // In a text file the version 5800 stands in the opening comment as 5.8.0. The binary
            // file is parsed instead to find the same number.
            EXPECT_EQ(Writer5FirstLine(lPath), "; PQX 5.8.0 project file");
            continue;
        }
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.GetVersion(), 5800);
        EXPECT_TRUE(lTree.IsBinary());
    }
}

TEST_F(PqxWriter5Body, CreationAndCloseFailuresAreReported)
{
    Owned<RecordingWriter5> lWriter = NewWriter5();
    // Closing a writer that has no file is an error with its own code, not a call that quietly
    // succeeds.
    EXPECT_FALSE(lWriter->FileClose());
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eFileNotOpened);

    // The missing folders are not made for the caller, so the creation fails.
    EXPECT_FALSE(lWriter->FileCreate(Path("no/such/folder/five.pqx").c_str()));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eFileNotCreated);
    EXPECT_STRNE(lWriter->GetLastErrorString(), "") << "the container's text";
    // IsFileOpen tells that a file object exists, not that the creation worked. That is why the
    // first close below succeeds and only the second one reports that no file is open.
    EXPECT_TRUE(lWriter->IsFileOpen()) << "a failed creation keeps the file object";
    EXPECT_TRUE(lWriter->FileClose());
    EXPECT_FALSE(lWriter->FileClose()) << "a second close has no file";
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eFileNotOpened);
}

TEST_F(PqxWriter5Body, FileNamesResolveAgainstTheWorkingDirectory)
{
    // The working directory belongs to the whole process. It is put back before the first check,
    // and the result of FileCreate is kept until then, so that a failed check cannot leave later
    // tests in this folder.
    const std::filesystem::path lBefore = std::filesystem::current_path();
    std::filesystem::current_path(mFolder.File(""));
    Owned<RecordingWriter5> lWriter = NewWriter5();
    KPqxScene *lScene = NewScene();
    // The name has neither a folder nor an extension. The file is expected in the current folder
    // as "plain.pqx", so the extension is added as well.
    const bool lCreated = lWriter->FileCreate("plain");
    lWriter->WriteBody(lScene, nullptr, 0);
    lWriter->FileClose();
    std::filesystem::current_path(lBefore);
    lScene->Destroy();
    EXPECT_TRUE(lCreated);
    EXPECT_TRUE(std::filesystem::exists(Path("plain.pqx")));
}

TEST_F(PqxWriter5Body, AFailedWriteLeavesTheExistingFile)
{
    const std::string lPath = Path("kept.pqx");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the writer turns to the same path.
    std::ofstream(lPath) << "the file before";
    Owned<RecordingWriter5> lWriter = NewWriter5();
    // The failure comes midway, after several sections have gone through, so there is partial
    // output that must not replace the old file.
    lWriter->mFailAfter = "Models";
    KPqxScene *lScene = NewScene();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    EXPECT_FALSE(lWriter->Write(lScene));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
    // The old content is checked only after the close, since closing is the last step that could
    // still put the new file in its place.
    lWriter->FileClose();
    lScene->Destroy();
    EXPECT_EQ(Writer5FirstLine(lPath), "the file before");
    // The temporary file beside the target must be gone as well, not just kept from replacing it.
    EXPECT_FALSE(std::filesystem::exists(Path("kept.tmp")));
}

TEST_F(PqxWriter5Body, SectionsComeInTheirOrderUnderTheirOptions)
{
    struct Row
    {
        const char *mCase;
        // Null leaves the options in the state that each round sets up first; the value beside it
        // is then unused.
        const char *mOption;
        bool mValue;
        std::vector<std::string> mCalls;
    };
    const std::string lSummary = "Summary 3";
    // Each row changes one option. Without Texture the media section is skipped and the summary
    // gets 0. Without Animation only "Takes" goes, while "Fill" and "Clear" stay. Without
    // Character both "Characters" and "Constraints" go, since constraints depend on the same
    // option.
    const Row cRows[] = {
        {"defaults", nullptr, false, Writer5Joined(Writer5Joined(cWriter5Group1, cWriter5Group2), {lSummary})},
        {"Texture off", "Texture", false,
         {"Switcher", "Fill", "Models", "Password", "Takes", "Clear", "Gobos", "Characters", "Generic", "Constraints",
          "Settings", "Summary 0"}},
        {"EMBEDDED on", "EMBEDDED", true,
         {"Media(embed)", "Switcher", "Fill", "Models", "Password", "Takes", "Clear", "Gobos", "Characters", "Generic",
          "Constraints", "Settings", lSummary}},
        {"Animation off", "Animation", false,
         {"Media", "Switcher", "Fill", "Models", "Password", "Clear", "Gobos", "Characters", "Generic", "Constraints",
          "Settings", lSummary}},
        {"Gobo off", "Gobo", false,
         Writer5Joined(cWriter5Group1, {"Characters", "Generic", "Constraints", "Settings", lSummary})},
        {"Character off", "Character", false, Writer5Joined(cWriter5Group1, {"Gobos", "Generic", "Settings", lSummary})},
        {"Global_Settings off", "Global_Settings", false,
         Writer5Joined(cWriter5Group1, {"Gobos", "Characters", "Generic", "Constraints", lSummary})},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        // The settings outlive the writer of a round, so each round starts by putting the options
        // back. Otherwise "Gobo off" would still be in force in the rows after it.
        for (const char *lName : {"Texture", "Animation", "Gobo", "Character", "Global_Settings"})
            SetOption(lName, true);
        SetOption("EMBEDDED", false);
        if (lRow.mOption)
            SetOption(lRow.mOption, lRow.mValue);
        Owned<RecordingWriter5> lWriter = NewWriter5();
        KPqxScene *lScene = NewScene();
        ASSERT_TRUE(lWriter->FileCreate(Path("order.pqx").c_str()));
        EXPECT_TRUE(lWriter->WriteBody(lScene, nullptr, 7));
        EXPECT_EQ(lWriter->mCalls, lRow.mCalls);
        EXPECT_FALSE(lWriter->mSectionOpenAtSummary) << "the main section is closed before the summary";
        // The list only shows that clearing was called; this shows that it also left the maps
        // empty.
        EXPECT_EQ(lWriter->GetTextureChannels().GetCount(), 0);
        EXPECT_TRUE(lWriter->FileClose());
        lScene->Destroy();
    }
    SetOption("EMBEDDED", false);
}

TEST_F(PqxWriter5Body, AContainerErrorStopsTheRestAndPutsEverythingBack)
{
    struct Row
    {
        const char *mFailAfter;
        std::vector<std::string> mCalls;
    };
    // The rows fail at four kinds of places: before the maps are filled, between filling and
    // clearing, after clearing, and in the last section. In the first two "Clear" still comes
    // although the rest is skipped, and the summary comes in all four.
    const Row cRows[] = {
        {"Switcher", {"Media", "Switcher", "Clear", "Summary 3"}},
        {"Models", {"Media", "Switcher", "Fill", "Models", "Clear", "Summary 3"}},
        {"Characters", Writer5Joined(cWriter5Group1, {"Gobos", "Characters", "Summary 3"})},
        {"Settings", Writer5Joined(Writer5Joined(cWriter5Group1, cWriter5Group2), {"Summary 3"})},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mFailAfter);
        Owned<RecordingWriter5> lWriter = NewWriter5();
        lWriter->mFailAfter = lRow.mFailAfter;
        KPqxScene *lScene = NewScene();
        // The shape gives the body something to rename before the sections, so that its restoring
        // can be checked when the body stops early.
        KPqxShape *lShape = AddShapedPatch(*lScene);
        ASSERT_TRUE(lWriter->FileCreate(Path("stopped.pqx").c_str()));
        EXPECT_FALSE(lWriter->WriteBody(lScene, nullptr, 0));
        EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
        EXPECT_EQ(lWriter->mCalls, lRow.mCalls);
        EXPECT_STREQ(lShape->GetName(), "smile") << "the shape animation is restored";
        lWriter->FileClose();
        lScene->Destroy();
    }
}

TEST_F(PqxWriter5Body, AHandedInFileIsWrittenIntoAndLeftOpen)
{
    Owned<RecordingWriter5> lWriter = NewWriter5();
    KPqxScene *lScene = NewScene();
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, lWriter.get(), true, false));
    // A field with an open block puts the container in the middle of a section before the writer
    // gets it, as when the body is nested in a larger file.
    lFile.FieldWriteBegin("Outer");
    lFile.FieldWriteBlockBegin();
    EXPECT_TRUE(lWriter->WriteBody(lScene, &lFile, 0));
    // No file was created on this writer, so null is the value from before the call. The handed-in
    // file takes that place only while the body is written.
    EXPECT_EQ(lWriter->GetFile(), nullptr) << "the writer's own (no) file is back";
    EXPECT_EQ(lWriter->mCalls, Writer5Joined(cWriter5Group1, cWriter5Group2)) << "no summary";
    EXPECT_TRUE(lFile.IsSectionBeingWritten()) << "the caller's section stays open";
    // One more field tests the nesting: it is found as "Outer/After" only if the body closed just
    // the blocks that it opened itself.
    lFile.FieldWriteIntField("After", 1);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    const PqxFileTree lTree = CloseAndReadMemory(lFile);
    EXPECT_NE(lTree.Find("Outer/After"), nullptr) << lTree.Print();
    lScene->Destroy();
}

TEST_F(PqxWriter5Body, WhatCannotBeWrittenAnswersFalse)
{
    Owned<RecordingWriter5> lWriter = NewWriter5();
    KPqxDocument *lLibrary = KPqxDocument::Create(mManager, "library");
    KPqxFile lFile;
    // The cast gives both entries the same type; from a plain nullptr beside a pointer the list's
    // type could not be deduced.
    for (KPqxDocument *lDocument : {static_cast<KPqxDocument *>(nullptr), lLibrary}) {
        EXPECT_FALSE(lWriter->WriteBody(lDocument, &lFile, 0));
        // The value -1 means that no error was set. Write behaves differently for the same two
        // documents and reports a code for each.
        EXPECT_EQ(lWriter->GetLastErrorID(), -1) << "no error for what is no scene";
    }
    lLibrary->Destroy();
    KPqxScene *lScene = NewScene();
    // A valid scene, but neither a file from FileCreate nor one handed in. This case does set an
    // error, unlike the documents above.
    EXPECT_FALSE(lWriter->WriteBody(lScene, nullptr, 0));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eFileNotCreated);
    EXPECT_TRUE(lWriter->mCalls.empty());
    lScene->Destroy();
}

TEST_F(PqxWriter5Body, APasswordIsRecordedInBinaryFilesOnly)
{
    // The password and its switch are both set before the writers are made, and both are put back
    // at the end of the test.
    mSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", "secret");
    SetOption("Password_Enable", true);
    for (const int lMode : {0, 1}) {
        SCOPED_TRACE(lMode);
        const std::string lPath = Path(lMode ? "locked.pqx" : "locked_text.pqx");
        Owned<RecordingWriter5> lWriter = NewWriter5();
        lWriter->SetFileMode(lMode);
        KPqxScene *lScene = NewScene();
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        EXPECT_TRUE(lWriter->WriteBody(lScene, nullptr, 0));
        ASSERT_TRUE(lWriter->FileClose());
        KString lWarnings;
        lWriter->GetWarnings(lWarnings);
        // A password that the text format cannot hold is no failure: the body and the close
        // succeed, and the user learns of it through a warning. The binary run must stay without
        // one.
        EXPECT_EQ(std::string(lWarnings.BufferConst()),
                  lMode ? "" : "Password ignored: text files cannot be password protected\n");
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.IsPasswordProtected(), lMode == 1);
        if (lMode == 1) {
            EXPECT_TRUE(lTree.CheckPassword("secret"));
        }
        lScene->Destroy();
    }
    SetOption("Password_Enable", false);
    mSettings->SetStringProp("Export|AdvOptGrp|Pqx|Password", "");
}

TEST_F(PqxWriter5Body, ShapeAnimationIsPreparedForTheSectionsAndUndoneAfter)
{
    Owned<RecordingWriter5> lWriter = NewWriter5();
    KPqxScene *lScene = NewScene();
    KPqxShape *lShape = AddShapedPatch(*lScene);
    std::string lDuring;
    // The name is read while the models are written, since it differs only between the preparation
    // and the undoing: "smile" before, "Shape 01" during, "smile" again after.
    lWriter->mOnSection = [&](const std::string &pSection) {
        if (pSection == "Models")
            lDuring = lShape->GetName();
    };
    // This runs before the first snapshot, so that whatever it changes in the scene is in both
    // snapshots and does not count as a change made by the writer.
    SyncNodeProperties(*lScene);
    const PqxSceneSnapshot lBefore(*lScene);
    ASSERT_TRUE(lWriter->FileCreate(Path("shapes.pqx").c_str()));
    EXPECT_TRUE(lWriter->Write(lScene));
    EXPECT_TRUE(lWriter->FileClose());
    EXPECT_EQ(lDuring, "Shape 01") << "the sections see the shapes under their legacy names";
    EXPECT_STREQ(lShape->GetName(), "smile");
    const PqxSceneSnapshot lAfter(*lScene);
    // The name alone would miss other leftovers of the preparation, so the whole scene is
    // compared, and the differences are printed on failure.
    EXPECT_EQ(lBefore, lAfter) << lBefore.Describe(lAfter);
    lScene->Destroy();
}

TEST_F(PqxWriter5Body, DeepChainsAreWalkedWithoutRecursion)
{
    KPqxScene *lScene = NewScene();
    // At this depth a walk that calls itself once per level would be likely to run out of stack.
    // The section methods here only log, so what is tried is the body's own work around them.
    KPqxNode *lLast = PqxSceneAddDeepChain(*lScene, 100000);
    Owned<RecordingWriter5> lWriter = NewWriter5();
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, lWriter.get(), true, false));
    EXPECT_TRUE(lWriter->WriteBody(lScene, &lFile, 0));
    lFile.ProjectClose();
    // The chain is taken down from its last node before the scene goes, so that the scene's
    // Destroy does not have to deal with that depth.
    PqxSceneDestroyDeepChain(lLast);
    lScene->Destroy();
}

} // namespace pqxsdk_2012_0::test::writer5_body
