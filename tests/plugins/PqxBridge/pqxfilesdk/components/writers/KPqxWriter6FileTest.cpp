// The version-6 writer's file and its Write entry: version numbers, creating and closing the
// file, the password, the export events, the hooks and the body, and the numeric locale.
#include "Writer6Fixture.h"

#include "../../DecimalCommaLocale.h"
#include "../readers/RecordingModules.h"
#include "../scene/CacheFiles.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "support/pqx/PqxFileTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_file {

namespace {

// One log for the plug-in callbacks and the writer's overrides, so that their calls appear in a
// single order.
std::vector<std::string> s_Writer6Calls;

// Keeps only the calls of the "Fx" plug-in. Calls reported for other names are dropped, so each
// event or hook stands once in the expected lists.
void RecordWriter6Call(const char *pPlugin, const char *pCall, void *)
{
    if (std::string(pPlugin) == "Fx")
        s_Writer6Calls.push_back(pCall);
}

/// Logs its scene preparation and its body.
class RecordingWriter6 : public Pqx6TestWriter
{
public:
    using Pqx6TestWriter::Pqx6TestWriter;
    // Logs before forwarding, so whatever the base triggers stands after this entry.
    bool PreprocessScene(KPqxScene &pScene) override
    {
        s_Writer6Calls.push_back("Preprocess");
        return Pqx6TestWriter::PreprocessScene(pScene);
    }
    bool PostprocessScene(KPqxScene &pScene) override
    {
        s_Writer6Calls.push_back("Postprocess");
        return Pqx6TestWriter::PostprocessScene(pScene);
    }
    // The log tells whether a file was passed. The expected lists hold "Body", so `Write` must
    // pass null and let the body use the writer's own file.
    bool WriteDocumentBody(KPqxDocument *pDocument, KPqxFile *pFile) override
    {
        s_Writer6Calls.push_back(pFile ? "Body(file)" : "Body");
        return Pqx6TestWriter::WriteDocumentBody(pDocument, pFile);
    }
};

const char *const cWriter6Password = "Export|AdvOptGrp|Pqx|Password";
const char *const cWriter6PasswordEnable = "Export|AdvOptGrp|Pqx|Password_Enable";

} // namespace

class PqxWriter6File : public Writer6Fixture
{
};

// The log is global and outlives a test, so it is emptied on both ends of each one.
class PqxWriter6Entry : public Writer6Fixture
{
protected:
    PqxWriter6Entry() { s_Writer6Calls.clear(); }
    ~PqxWriter6Entry() override { s_Writer6Calls.clear(); }
};

// The whole id must match. "PQX200508_KN70" gives 2005 and "PQX201000" gives 201000, while a
// lower-case prefix, an extra digit, a "v7" suffix or an empty id gives 0.
TEST(PqxWriter6Versions, IdsMapToTheirNumbersExactly)
{
    struct Row
    {
        const char *mId;
        int mNumber;
    };
    for (const Row &lRow : {Row{"PQX200508_KN70", 2005}, Row{"PQX60_KN60", 60}, Row{"PQX200602_KN75", 200602},
                            Row{"PQX200608", 200608}, Row{"PQX200611", 200611}, Row{"PQX200900", 200900},
                            Row{"PQX201000", 201000}, Row{"PQX200900v7", 0}, Row{"", 0}, Row{"pqx201000", 0},
                            Row{"PQX2010000", 0}})
        EXPECT_EQ(KPqxWriterPqx6::GetVersionNumber(lRow.mId), lRow.mNumber) << lRow.mId;
}

// Uses the plain class rather than the test writer, so these are the values a writer has before
// anything is set on it.
TEST_F(PqxWriter6File, ADirectlyBuiltWriterIsBinaryAndHoldsNoFile)
{
    KPqxWriterPqx6 lWriter(*mManager, *mExporter, 4);
    EXPECT_EQ(lWriter.GetFileMode(), KPqxWriterPqx6::eBinary);
    EXPECT_EQ(lWriter.GetIOSettings(), mSettings);
    EXPECT_FALSE(lWriter.IsFileOpen());
}

// Modes 0, 1 and 2 are text, binary and encrypted binary, so mode 2 must report both flags.
TEST_F(PqxWriter6File, EachModeWritesItsEncodingAsVersion6100)
{
    for (int lMode = 0; lMode < 3; ++lMode) {
        SCOPED_TRACE(lMode);
        KPqxFileHeaderInfo *lHeader = mExporter->GetFileHeaderInfo();
        // The header info belongs to the exporter and is shared by all passes. It is filled with
        // values that `FileCreate` has to replace, again on each pass, or the later modes would
        // prove nothing.
        lHeader->mCreationTimeStampPresent = true;
        lHeader->mFileVersion = 7200;
        const std::string lPath = Path("mode" + std::to_string(lMode) + ".pqx");
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(lMode);
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str())) << lWriter->GetLastErrorString();
        EXPECT_EQ(lHeader->mFileVersion, 6100);
        EXPECT_FALSE(lHeader->mCreationTimeStampPresent);
        EXPECT_TRUE(lWriter->FileClose());
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.GetVersion(), 6100);
        EXPECT_EQ(lTree.IsBinary(), lMode != 0);
        EXPECT_EQ(lTree.IsEncrypted(), lMode == 2);
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        // 24 is the length of the text banner. The minimum keeps the range inside a shorter file,
        // which then fails the comparison instead.
        const std::string lStart(lBytes.begin(), lBytes.begin() + std::min<size_t>(lBytes.size(), 24));
        if (lMode == 0)
            EXPECT_EQ(lStart, "; PQX 6.1.0 project file");
        else
            EXPECT_EQ(lStart.substr(0, 20), KPqxFileConstants::kBinaryMagic);
    }
}

// Compares the complete folder listing, so a leftover temporary file would fail it as surely as a
// missing result.
TEST_F(PqxWriter6File, ARelativeNameLandsInTheCurrentFolderAndNoTemporaryStays)
{
    const ScratchFolder lCurrent(true);
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    ASSERT_TRUE(lWriter->FileCreate("relative.pqx"));
    EXPECT_TRUE(lWriter->FileClose());
    std::vector<std::string> lFiles;
    for (const auto &lEntry : std::filesystem::directory_iterator(lCurrent.Root()))
        lFiles.push_back(lEntry.path().filename().string());
    EXPECT_EQ(lFiles, (std::vector<std::string>{"relative.pqx"}));
}

// `IsFileOpen` tells whether the writer holds a file object, not whether a file exists on disk.
// After a failed creation it is still true, and `FileClose` is what lets go of the object.
TEST_F(PqxWriter6File, ACreationThatFailsKeepsTheFileObjectAndTheContainersText)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    // The folder "missing" was not created, so there is nowhere to put the file.
    EXPECT_FALSE(lWriter->FileCreate(Path("missing/scene.pqx").c_str()));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eFileNotCreated);
    EXPECT_NE(std::string(lWriter->GetLastErrorString()).find("missing"), std::string::npos)
        << "the container's text: " << lWriter->GetLastErrorString();
    EXPECT_TRUE(lWriter->IsFileOpen());
    EXPECT_TRUE(lWriter->FileClose()) << "the kept file object is deleted";
    EXPECT_FALSE(lWriter->IsFileOpen());
}

// Two ways for a close to fail: no file is held any more, or the file held has an error of its
// own.
TEST_F(PqxWriter6File, ClosingTwiceOrOnAFullFileFails)
{
    const Owned<Pqx6TestWriter> lTwice = NewWriter6(1);
    ASSERT_TRUE(lTwice->FileCreate(Path("twice.pqx").c_str()));
    EXPECT_TRUE(lTwice->FileClose());
    EXPECT_FALSE(lTwice->FileClose());
    EXPECT_EQ(lTwice->GetLastErrorID(), KPqxWriter::eFileNotOpened);

    const Owned<Pqx6TestWriter> lFull = NewWriter6(1);
    std::vector<unsigned char> lBlock(200);
    KPqxFile *lFile = KPqxNew<KPqxFile>();
    ASSERT_TRUE(lFile->ProjectCreateMemoryDirect(lBlock.data(), lBlock.size(), lFull.get(), 6100, true, false));
    lFull->mFile = lFile;
    // Fifty fields whose names alone come to 300 letters cannot fit into 200 bytes.
    for (int i = 0; i < 50; ++i)
        lFile->FieldWriteIntField("Filler", i);
    // Copied into a string now, because closing deletes the file object that holds the text.
    const std::string lContainerText = lFile->GetLastErrorString();
    EXPECT_FALSE(lContainerText.empty());
    EXPECT_FALSE(lFull->FileClose());
    EXPECT_EQ(lFull->GetLastErrorID(), KPqxWriter::eUnidentifiedError);
    // The container's error is passed on as text under the general code, so the reason is not lost
    // with the file.
    EXPECT_EQ(lFull->GetLastErrorString(), lContainerText);
    // Even a failed close lets go of the file, so the writer can be used again.
    EXPECT_FALSE(lFull->IsFileOpen());
}

// Writes twice over the same path: first with an error, where the old bytes must survive, then
// cleanly, where they must be replaced. No temporary file may stay in either case.
TEST_F(PqxWriter6File, AFailedWriteLeavesTheOldFile)
{
    const std::string lPath = Path("kept.pqx");
    const std::vector<unsigned char> lOld = {'o', 'l', 'd'};
    WriteFileBytes(lPath, lOld);
    {
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        EXPECT_EQ(ReadFileBytes(lPath), lOld) << "nothing is written under the final name meanwhile";
        // A null document records an error. `FileClose` still returns true, so its result does not
        // tell whether the old file was replaced.
        EXPECT_FALSE(lWriter->Write(nullptr));
        EXPECT_TRUE(lWriter->FileClose());
    }
    EXPECT_EQ(ReadFileBytes(lPath), lOld);
    EXPECT_FALSE(std::filesystem::exists(Path("kept.tmp")));
    {
        // The destructor closes a file still held, and a clean write replaces the old file.
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        KPqxScene *lScene = NewScene();
        EXPECT_TRUE(lWriter->Write(lScene));
        // The scene may go before the file is closed, since `Write` has finished with it.
        lScene->Destroy();
    }
    // Must come after the block, because the new file takes its name only when the writer is
    // destroyed.
    PqxFileTree lTree;
    EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
    EXPECT_FALSE(std::filesystem::exists(Path("kept.tmp")));
}

// `WritePassword` is called directly on a fresh file, without `Write`, so only the password itself
// is tested.
TEST_F(PqxWriter6File, APasswordIsRecordedInBinaryFilesOnly)
{
    struct Row
    {
        int mMode;
        bool mEnable;
        const char *mPassword;
        bool mProtected;
        bool mWarned;
    };
    // Protection needs a binary file, the option on and a password that is not empty; each later
    // row takes away one of the three. Only the text file warns, as there a password was asked for
    // and could not be kept.
    const Row cRows[] = {{1, true, "secret", true, false},
                         {1, true, "", false, false},
                         {1, false, "secret", false, false},
                         {0, true, "secret", false, true}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(std::to_string(lRow.mMode) + (lRow.mEnable ? " on " : " off ") + lRow.mPassword);
        mSettings->SetBoolProp(cWriter6PasswordEnable, lRow.mEnable);
        mSettings->SetStringProp(cWriter6Password, lRow.mPassword);
        const std::string lPath = Path("password.pqx");
        const Owned<Pqx6TestWriter> lWriter = NewWriter6(lRow.mMode);
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        lWriter->WritePassword();
        ASSERT_TRUE(lWriter->FileClose());
        KString lWarnings;
        lWriter->GetWarnings(lWarnings);
        // Compares the complete text, so the rows without a warning also show that nothing else
        // was reported.
        EXPECT_EQ(std::string(lWarnings.BufferConst()),
                  lRow.mWarned ? "Password ignored: text files cannot be password protected\n" : "");
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.IsPasswordProtected(), lRow.mProtected);
        if (lRow.mProtected) {
            EXPECT_TRUE(lTree.CheckPassword("secret"));
        }
    }
}

// Runs one document of each kind through `Write` and compares the complete log, so an extra call
// fails as well as a missing or misplaced one.
TEST_F(PqxWriter6Entry, EventsHooksAndTheBodyComeInTheirOrder)
{
    RecordingModules lModules(*mManager, &RecordWriter6Call);
    const std::string cPre = "Event:KPqxEventPreExport";
    const std::string cPost = "Event:KPqxEventPostExport";
    struct Row
    {
        const char *mCase;
        // A function rather than a document, so that each one is made inside the loop, just before
        // its write.
        std::function<KPqxDocument *()> mDocument;
        bool mResult;
        int mCode;
        std::vector<std::string> mCalls;
    };
    // A null document is refused before the first event is sent. A scene gets preparation and
    // plug-in hooks around its body, nested inside the two events; a plain document gets the
    // events and the body only.
    const Row cRows[] = {
        {"null document", [] { return nullptr; }, false, KPqxWriter::eInvalidDocumentHandle, {}},
        {"a scene", [this] { return NewScene(); }, true, -1,
         {cPre, "Preprocess", "WriteBegin", "Body", "WriteParameters", "WriteEnd", "Postprocess", cPost}},
        {"a plain document", [this] { return KPqxDocument::Create(mManager, "document"); }, true, -1,
         {cPre, "Body", cPost}},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mCase);
        RecordingWriter6 lWriter(*mManager, *mExporter, 0);
        ASSERT_TRUE(lWriter.FileCreate(Path("entry.pqx").c_str()));
        KPqxDocument *lDocument = lRow.mDocument();
        // Emptied after the document is made, so calls caused by creating it do not count.
        s_Writer6Calls.clear();
        EXPECT_EQ(lWriter.Write(lDocument), lRow.mResult);
        EXPECT_EQ(lWriter.GetLastErrorID(), lRow.mCode);
        EXPECT_EQ(s_Writer6Calls, lRow.mCalls);
        // Only a scene is remembered as the writer's scene; for a plain document the member stays
        // null.
        EXPECT_EQ(lWriter.mScene, lDocument && lDocument->Is(KPqxScene::ClassId) ? lDocument : nullptr);
        if (lDocument)
            lDocument->Destroy();
    }
}

// One writer serves all three rows. The first turns the modes on and the second must turn them off
// again, which shows that they are set on each write and do not carry over.
TEST_F(PqxWriter6Entry, TheVersionIdChoosesThePropertyBlockOnEveryWrite)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0, "PQX200900v7");
    KPqxScene *lScene = NewScene();
    // Created on the manager and not in the scene, so its property block reaches the file only
    // through `mBody`. It has to live until the last write is done.
    KPqxObject *lThing = KPqxObject::Create(mManager, "thing");
    lWriter->mBody = [lThing](Pqx6TestWriter &pWriter) { pWriter.WritePropertyBlock(lThing); };
    struct Row
    {
        const char *mVersion;
        const char *mBlock;
        bool mModes;
    };
    // An empty id is treated like an older version and gives "Properties60".
    for (const Row &lRow : {Row{"PQX200900v7", "Properties70", true}, Row{"PQX201000", "Properties60", false},
                            Row{"", "Properties60", false}}) {
        SCOPED_TRACE(lRow.mVersion);
        lWriter->SetFileExportVersion(lRow.mVersion);
        const std::string lPath = Path("modes.pqx");
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        EXPECT_TRUE(lWriter->Write(lScene));
        EXPECT_EQ(lWriter->GetPropertyTemplateMode(), lRow.mModes);
        EXPECT_EQ(lWriter->GetProperties70Mode(), lRow.mModes);
        ASSERT_TRUE(lWriter->FileClose());
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.Root().Count(lRow.mBlock), 1) << lTree.Print();
    }
    lThing->Destroy();
    lScene->Destroy();
}

TEST_F(PqxWriter6Entry, NumbersUseAPointAndTheCallersLocaleComesBack)
{
    // Held for the whole test, so the comma is the caller's decimal point during both writes.
    const DecimalCommaLocale lComma;
    // Where the decimal point is already a point, the test would pass without showing anything, so
    // it is skipped.
    if (!lComma.IsActive())
        GTEST_SKIP() << "no decimal-comma locale could be made";
    const std::string lPath = Path("comma.pqx");
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    // In text mode the number goes through formatting, where the comma locale could turn 1.5 into
    // "1,5".
    lWriter->mBody = [](Pqx6TestWriter &pWriter) { pWriter.GetFile()->FieldWriteDoubleField("Half", 1.5); };
    KPqxScene *lScene = NewScene();
    ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
    // The refused write comes first to cover the early way out, where the locale must not be left
    // changed either.
    EXPECT_FALSE(lWriter->Write(nullptr));
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "a refused write leaves the locale alone";
    // A recorded error would keep the file from replacing what is there.
    lWriter->GetError().ClearLastError();
    EXPECT_TRUE(lWriter->Write(lScene));
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the comma locale is current again";
    ASSERT_TRUE(lWriter->FileClose());
    lScene->Destroy();
    const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    const std::string lText(lBytes.begin(), lBytes.end());
    // Searches the raw text, because the exact character between the digits is what matters here.
    EXPECT_NE(lText.find("Half: 1.5"), std::string::npos) << lText.substr(0, 400);
}

} // namespace pqxsdk_2012_0::test::writer6_file
