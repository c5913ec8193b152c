// The importer over scripted readers: reader choice and opening, the version checks, refused
// opens and reopening, progress, passwords and the error take-over, takes and scene
// information, documents, non-blocking imports and nested reads.
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxStream.h"
#include "readers/KPqxTakeInfo.h"
#include "system/KPqxFilePaths.h"

#include "ImporterFixture.h"
#include "PqxFileFixtures.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_importer_test {

class PqxImporter : public ImporterFixture
{
};

TEST_F(PqxImporter, AMissingNameOrStreamIsUninitialized)
{
    const char *lText = "Uninitialized filename, use method Initialize(char* pFilename) first";
    EXPECT_FALSE(mImporter->Initialize("", -1, nullptr));
    EXPECT_EQ(mImporter->GetLastErrorID(), 6);
    EXPECT_STREQ(mImporter->GetLastErrorString(), lText);
    EXPECT_NE(mImporter->GetIOSettings(), nullptr) << "an IOSRoot of its own";
    // A second Initialize without settings ends the first one's before making another.
    EXPECT_FALSE(mImporter->Initialize(nullptr, -1, nullptr));
    mImporter->GetError().ResetLastError();
    EXPECT_FALSE(mImporter->InitializeFromStream(nullptr, nullptr, mSettings));
    EXPECT_EQ(mImporter->GetLastErrorID(), 6);
    EXPECT_STREQ(mImporter->GetLastErrorString(), lText);
    EXPECT_EQ(mImporter->GetIOSettings(), mSettings);
}

TEST_F(PqxImporter, ChoosesTheReaderByNameAndRefusesUnknownIds)
{
    struct Case
    {
        const char *mName;
        int mFormat;
        int mExpectedFormat; ///< -2: the registry's id for "dae"
        int mCode;
    };
    const int lDae = mRegistry.ReaderIdForExtension("dae");
    ASSERT_GE(lDae, 0);
    const std::string lMissing = mFolder.File("missing");
    for (const Case &lCase : {Case{"file.unknownext", -1, mRegistry.DefaultReader(), -2},
                              Case{"MODEL.DAE", -1, -2, -2}, Case{"file.sfoo", -1, mOtherId, -1},
                              Case{"file.spqx", mRegistry.ReaderCount(), mRegistry.ReaderCount(), 0}}) {
        SCOPED_TRACE(lCase.mName);
        const std::string lPath = lMissing + lCase.mName;
        mImporter->GetError().ResetLastError();
        const bool lOk = mImporter->Initialize(lPath.c_str(), lCase.mFormat, mSettings);
        EXPECT_EQ(mImporter->GetFileFormat(), lCase.mExpectedFormat == -2 ? lDae : lCase.mExpectedFormat);
        if (lCase.mCode == -1) {
            EXPECT_TRUE(lOk);
        } else if (lCase.mCode == 0) {
            EXPECT_FALSE(lOk);
            EXPECT_EQ(mImporter->GetLastErrorID(), 0);
            EXPECT_STREQ(mImporter->GetLastErrorString(), "Corrupted or invalid file.");
        } else {
            EXPECT_FALSE(lOk) << "the built-in readers cannot open a missing file";
        }
    }
}

TEST_F(PqxImporter, NativeVersionsAboveSevenAreRefused)
{
    // A native file whose container version is 8000 gets no reader from the native choice.
    const std::string lPath = mFolder.File("v8.pqx");
    {
        KPqxFile lFile(true);
        KPqxFileHeaderInfo lHeader;
        lHeader.mFileVersion = 7100;
        ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false, &lHeader));
        ASSERT_TRUE(lFile.ProjectClose());
        std::vector<unsigned char> lBytes = pqxsdk_2012_0::test::ReadFileBytes(lPath);
        pqxsdk_2012_0::test::PqxPatchVersion(lBytes, 8000);
        pqxsdk_2012_0::test::WriteFileBytes(lPath, lBytes);
    }
    EXPECT_FALSE(mImporter->Initialize(lPath.c_str(), -1, mSettings));
    EXPECT_EQ(mImporter->GetFileFormat(), mRegistry.DefaultReader());
    EXPECT_EQ(mImporter->GetLastErrorID(), 0);
    EXPECT_STREQ(mImporter->GetLastErrorString(), "Corrupted or invalid file.");

    // A native reader that opens and reports major 8.
    mReaderScript.mMajor = 8;
    mReaderScript.mMinor = 2;
    mReaderScript.mRevision = 3;
    EXPECT_FALSE(InitNative());
    EXPECT_EQ(mImporter->GetLastErrorID(), 1);
    EXPECT_STREQ(mImporter->GetLastErrorString(), "PQX File version 8 is not supported in this product");
    int lMajor = 0, lMinor = 0, lRevision = 0;
    mImporter->GetFileVersion(lMajor, lMinor, lRevision);
    EXPECT_EQ(lMajor, 8);
    EXPECT_EQ(lMinor, 2);
    EXPECT_EQ(lRevision, 3);

    mReaderScript.mMajor = 3;
    EXPECT_TRUE(InitNative());
    mImporter->GetFileVersion(lMajor, lMinor, lRevision);
    EXPECT_EQ(lMajor, 5);
    EXPECT_EQ(lMinor, 0);
    EXPECT_EQ(lRevision, 0);
}

TEST_F(PqxImporter, RefusedOpensKeepLowCodesAndReopenLater)
{
    for (const auto &[lReaderCode, lExpected] : {std::pair{2, 2}, std::pair{5, 7}}) {
        SCOPED_TRACE(lReaderCode);
        mReaderScript.mOpens = false;
        mReaderScript.mOpenCode = lReaderCode;
        mReaderScript.mLog.clear();
        EXPECT_FALSE(InitNative());
        EXPECT_EQ(mImporter->GetLastErrorID(), lExpected);
        EXPECT_STREQ(mImporter->GetLastErrorString(), "scripted open refused");
        EXPECT_EQ(mImporter->GetFileName(), "file.spqx") << "the name is kept";
        // No reader is held: both calls open the stored name again.
        EXPECT_FALSE(mImporter->GetImportOptions(false));
        EXPECT_FALSE(mImporter->Import(mScene));
        EXPECT_EQ(mReaderScript.mLog, (std::vector<std::string>{"open", "open", "open"}));
        mReaderScript.mOpens = true;
        EXPECT_TRUE(mImporter->GetImportOptions(false)) << "the file opens now";
    }
    EXPECT_EQ(mReaderScript.mOpenFlags, 2) << "statistics on, global settings off";
}

TEST_F(PqxImporter, ProgressRunsOverTheStatisticsSum)
{
    mReaderScript.mStatistics = {{"Model", 3}, {"Material", 1}};
    ASSERT_TRUE(InitNative());
    KString lStatus;
    EXPECT_EQ(mImporter->GetProgress(lStatus), 0.0f);
    ASSERT_TRUE(mImporter->Import(mScene));
    EXPECT_EQ(mImporter->GetProgress(lStatus), 100.0f);
    EXPECT_TRUE(lStatus.IsEmpty());

    mReaderScript.mStatistics.clear();
    ASSERT_TRUE(InitNative());
    EXPECT_EQ(mImporter->GetProgress(lStatus), 0.0f);
    ASSERT_TRUE(mImporter->Import(mScene));
    EXPECT_EQ(mImporter->GetProgress(lStatus), 0.0f) << "a total of 0 stays at 0";
}

TEST_F(PqxImporter, AWrongPasswordKeepsTheReaderAndTheImporterTable)
{
    mReaderScript.mPassword = "secret";
    ASSERT_TRUE(InitNative());
    EXPECT_FALSE(mImporter->Import(mScene));
    EXPECT_EQ(mImporter->GetLastErrorID(), 9);
    EXPECT_STREQ(mImporter->GetLastErrorString(), "Password error");
    EXPECT_EQ(mImporter->GetError().GetMessageCount(), 11) << "the importer's own table";

    mSettings->SetStringProp("Import|AdvOptGrp|FileFormat|Pqx|Password", "secret");
    ASSERT_TRUE(mSettings->SetBoolProp("Import|AdvOptGrp|FileFormat|Pqx|Password_Enable", true));
    mReaderScript.mLog.clear();
    EXPECT_TRUE(mImporter->Import(mScene));
    EXPECT_EQ(mReaderScript.mLog, (std::vector<std::string>{"options", "read"})) << "no new open";
}

TEST_F(PqxImporter, OtherReadFailuresHandOverTheReadersHolder)
{
    mReaderScript.mReads = false;
    mReaderScript.mReadCode = KPqxReader::eUnidentifiedError;
    mReaderScript.mReadText = "Unidentified error";
    mReaderScript.mMessage = "a warning";
    ASSERT_TRUE(InitNative());
    EXPECT_FALSE(mImporter->Import(mScene));
    EXPECT_EQ(mImporter->GetLastErrorID(), 9) << "the reader's 9, not the importer's";
    EXPECT_STREQ(mImporter->GetLastErrorString(), "Unidentified error");
    EXPECT_EQ(mImporter->GetError().GetMessageCount(), 10) << "the reader's table";
    KString lMessage;
    EXPECT_EQ(mImporter->GetMessageText(lMessage), "a warning");

    EXPECT_FALSE(mImporter->Import(nullptr)) << "no document";
}

TEST_F(PqxImporter, TakesAreAskedOnceAndEachImportReplacesThem)
{
    mReaderScript.mTakes = {"Walk", "Run"};
    mReaderScript.mSceneFileName = "first";
    mSettings->SetStringProp("Import|AdvOptGrp|FileFormat|Pqx|Current_Take_Name", "Walk");
    ASSERT_TRUE(InitNative());
    EXPECT_EQ(mImporter->GetTakeCount(), 2);
    EXPECT_EQ(mImporter->GetTakeCount(), 2);
    EXPECT_EQ(mReaderScript.mReadOptionsCalls, 1) << "only the first accessor call asks";
    ASSERT_NE(mImporter->GetTakeInfo(1), nullptr);
    EXPECT_EQ(mImporter->GetTakeInfo(1)->name, "Run");
    EXPECT_EQ(mImporter->GetTakeInfo(-1), nullptr);
    EXPECT_EQ(mImporter->GetTakeInfo(2), nullptr);
    EXPECT_EQ(mImporter->GetActiveTakeName(), "Walk");

    mReaderScript.mTakes = {"Jump"};
    mReaderScript.mSceneFileName = "second";
    ASSERT_TRUE(mImporter->Import(mScene));
    EXPECT_EQ(mReaderScript.mReadOptionsCalls, 2) << "each import asks again";
    EXPECT_EQ(mImporter->GetTakeCount(), 1);
    EXPECT_EQ(mImporter->GetSceneInfo()->Original_FileName.Get(), "second");

    // After a new open the import does not set the loaded flag: the accessor asks again.
    ASSERT_TRUE(InitNative());
    ASSERT_TRUE(mImporter->Import(mScene));
    const int lCalls = mReaderScript.mReadOptionsCalls;
    EXPECT_EQ(mImporter->GetTakeCount(), 1);
    EXPECT_EQ(mReaderScript.mReadOptionsCalls, lCalls + 1);

    // A non-native format answers without touching the reader.
    ASSERT_TRUE(mImporter->Initialize("file.sfoo", mOtherId, mSettings));
    EXPECT_EQ(mImporter->GetTakeCount(), 0);
    EXPECT_EQ(mImporter->GetSceneInfo(), nullptr);
    EXPECT_EQ(mReaderScript.mReadOptionsCalls, lCalls + 1);
}

TEST_F(PqxImporter, ImportsFillTheDocumentInformation)
{
    mScene->SetDocumentInfo(nullptr);
    ASSERT_TRUE(mImporter->Initialize("file.sfoo", mOtherId, mSettings));
    ASSERT_TRUE(mImporter->Import(mScene));
    ASSERT_NE(mScene->GetDocumentInfo(), nullptr) << "given one";
    EXPECT_EQ(mScene->GetDocumentInfo()->SrcDocumentUrl.Get(), KPqxGetFullPath("file.sfoo"));

    mReaderScript.mSceneFileName = "from the file";
    mScene->GetDocumentInfo()->DocumentEmbeddedUrl.Set(KString("embedded.pqx"));
    ASSERT_TRUE(InitNative());
    ASSERT_TRUE(mImporter->Import(mScene));
    KPqxDocumentInfo *lInfo = mScene->GetDocumentInfo();
    EXPECT_EQ(lInfo->Original_FileName.Get(), "from the file") << "the scene information is copied";
    EXPECT_EQ(lInfo->DocumentEmbeddedUrl.Get(), "embedded.pqx") << "and the embedded URL kept";
    EXPECT_EQ(lInfo->SrcDocumentUrl.Get(), KPqxGetFullPath("file.spqx"));
}

TEST_F(PqxImporter, NestedReadsNeedAFileAndAScene)
{
    ASSERT_TRUE(InitNative());
    EXPECT_FALSE(mImporter->GetImportOptionsFromFile(nullptr));
    EXPECT_EQ(mImporter->GetLastErrorID(), 4);
    EXPECT_FALSE(mImporter->ImportFromFile(mScene, nullptr));
    EXPECT_EQ(mImporter->GetLastErrorID(), 4);
    KPqxFile lFile(true);
    KPqxDocument *lNotAScene = KPqxDocument::Create(mManager, "not a scene");
    ASSERT_NE(lNotAScene, nullptr);
    EXPECT_FALSE(mImporter->ImportFromFile(lNotAScene, &lFile));
    EXPECT_EQ(mImporter->GetLastErrorID(), 7);
    lNotAScene->Destroy();
    mImporter->GetError().ResetLastError();
    EXPECT_FALSE(mImporter->GetImportOptionsFromFile(&lFile)) << "a file object that holds no file";
    EXPECT_FALSE(mImporter->ImportFromFile(mScene, &lFile));

    // A nested file the caller opened is read through it.
    const std::string lPath = mFolder.File("nested.pqx");
    {
        KPqxFile lWriting(true);
        KPqxFileHeaderInfo lHeader;
        lHeader.mFileVersion = 5800;
        ASSERT_TRUE(lWriting.ProjectCreate(lPath.c_str(), nullptr, true, false, &lHeader));
        ASSERT_TRUE(lWriting.ProjectClose());
    }
    KPqxFile lNested;
    ASSERT_TRUE(lNested.ProjectOpenFile(lPath.c_str(), nullptr, false, false));
    mImporter->GetError().ResetLastError();
    EXPECT_TRUE(mImporter->GetImportOptionsFromFile(&lNested));
    EXPECT_TRUE(mImporter->ImportFromFile(mScene, &lNested)) << mImporter->GetLastErrorString();
    EXPECT_EQ(mImporter->GetLastErrorID(), -1);
}

class PqxImporterThreads : public ImporterFixture
{
};

TEST_F(PqxImporterThreads, ANonBlockingImportIsPolledToItsResult)
{
    bool lResult = true;
    EXPECT_FALSE(mImporter->IsImporting(lResult));
    EXPECT_TRUE(lResult) << "left alone";

    mReaderScript.mStatistics = {{"Model", 4}};
    mReaderScript.mDelayMs = 20;
    std::atomic<int> lCalls{0};
    mImporter->SetProgressCallback([&](float, const KString &) {
        ++lCalls;
        return true;
    });
    ASSERT_TRUE(InitNative());
    ASSERT_TRUE(mImporter->Import(mScene, true));
    EXPECT_TRUE(mImporter->IsImporting(lResult)) << "the slow reader still reads";
    lResult = false;
    KString lStatus;
    while (mImporter->IsImporting(lResult))
        (void)mImporter->GetProgress(lStatus);
    EXPECT_TRUE(lResult);
    EXPECT_GT(lCalls.load(), 0);
    EXPECT_FALSE(mImporter->IsImporting(lResult)) << "joined";

    // A failing read delivers false; destroying the importer while one runs waits for it.
    mReaderScript.mReads = false;
    ASSERT_TRUE(mImporter->Import(mScene, true));
    while (mImporter->IsImporting(lResult)) {
    }
    EXPECT_FALSE(lResult);
    ASSERT_TRUE(mImporter->Import(mScene, true));
    mImporter->Destroy();
    mImporter = nullptr;
    EXPECT_EQ(mReaderScript.mReads_, 3);
}

TEST_F(PqxImporterThreads, ANonBlockingExportIsPolledToItsResult)
{
    bool lResult = true;
    EXPECT_FALSE(mExporter->IsExporting(lResult));
    EXPECT_TRUE(lResult);
    mWriterScript.mDelayMs = 20;
    std::atomic<int> lCalls{0};
    mExporter->SetProgressCallback([&](float, const KString &) {
        ++lCalls;
        return true;
    });
    ASSERT_TRUE(mExporter->Initialize(mFolder.File("out.sout").c_str(), mWriterId, mSettings));
    ASSERT_TRUE(mExporter->Export(mScene, true));
    EXPECT_TRUE(mExporter->IsExporting(lResult));
    lResult = false;
    while (mExporter->IsExporting(lResult)) {
    }
    EXPECT_TRUE(lResult);
    EXPECT_GT(lCalls.load(), 0);
    ASSERT_TRUE(mExporter->Export(mScene, true));
    mExporter->Destroy();
    mExporter = nullptr;
    EXPECT_EQ(mWriterScript.mWriters, 2);
}

} // namespace pqx_importer_test
