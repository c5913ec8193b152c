// The exporter over a scripted writer: file creation, the export version, rate and mode handed
// on, the render resolution, the error take-over and nested writes; and a round trip through
// the built-in native writer and reader.
#include "core/documents/KPqxDocumentInfo.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "system/KPqxFilePaths.h"

#include "ImporterFixture.h"

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_exporter_test {

class PqxExporter : public ImporterFixture
{
protected:
    // The extension belongs to the scripted writer, so the exporter can also find that writer by
    // the name of the file.
    std::string Out() const { return mFolder.File("out.sout"); }
};

// Initialize accepts the empty name; it is Export that refuses it.
TEST_F(PqxExporter, AnEmptyNameCreatesNoFile)
{
    ASSERT_TRUE(mExporter->Initialize("", mWriterId, mSettings));
    EXPECT_FALSE(mExporter->Export(mScene));
    EXPECT_EQ(mExporter->GetLastErrorID(), 4);
    EXPECT_STREQ(mExporter->GetLastErrorString(), "File not created");
    // The name is checked before a writer is made.
    EXPECT_EQ(mWriterScript.mWriters, 0);

    // Now a writer is made but refuses to create its file, which ends in the same code as a
    // missing name.
    mWriterScript.mCreates = false;
    ASSERT_TRUE(mExporter->Initialize(Out().c_str(), mWriterId, mSettings));
    EXPECT_FALSE(mExporter->Export(mScene));
    EXPECT_EQ(mExporter->GetLastErrorID(), 4);
    // The table is still the exporter's own with 11 texts. After a failed write it is the writer's
    // with 8.
    EXPECT_EQ(mExporter->GetError().GetMessageCount(), 11);
}

TEST_F(PqxExporter, TheVersionReachesTheWriterBeforeTheFileIsCreated)
{
    // With -1 as format the exporter looks for a writer by the extension of the path.
    ASSERT_TRUE(mExporter->Initialize(Out().c_str(), -1, mSettings));
    EXPECT_EQ(mExporter->GetFileFormat(), mWriterId) << "chosen by the extension";
    // Must be called between Initialize and Export, because the writer has to know the version by
    // the time it creates the file.
    EXPECT_TRUE(mExporter->SetFileExportVersion("PQX201200", 3));
    ASSERT_TRUE(mExporter->Export(mScene));
    EXPECT_EQ(mWriterScript.mVersionAtCreate, "PQX201200");
    // Each step is logged once and in this order, so creating the file comes before the first
    // write.
    EXPECT_EQ(mWriterScript.mLog, (std::vector<std::string>{"create", "write"}));
    EXPECT_EQ(mWriterScript.mMode, 3);
    KString lStatus;
    EXPECT_EQ(mExporter->GetProgress(lStatus), 100.0f);
}

TEST_F(PqxExporter, OnlyRatesAboveTheThresholdAreHandedOn)
{
    // The limit lies between 1e-10 and 1e-9, and 1e-9 itself is handed on. It applies to the size
    // of the rate and not to its sign, as -24 shows.
    for (const auto &[lRate, lHanded] : {std::pair{0.0, false}, std::pair{1e-10, false}, std::pair{1e-9, true},
                                         std::pair{-24.0, true}}) {
        SCOPED_TRACE(lRate);
        // No case expects -1, so a value that the export left untouched would fail the comparison.
        mWriterScript.mRate = -1.0;
        ASSERT_TRUE(mExporter->Initialize(Out().c_str(), mWriterId, mSettings));
        mExporter->SetResamplingRate(lRate);
        ASSERT_TRUE(mExporter->Export(mScene));
        EXPECT_EQ(mWriterScript.mRate, lHanded ? lRate : 0.0);
    }
}

TEST_F(PqxExporter, TheRenderResolutionNeedsAModeAndASize)
{
    // The reference is read again after Initialize, which therefore has to reset this object in
    // place and not replace it.
    KPqxDefaultRenderResolution &lResolution = mExporter->GetFileHeaderInfo()->mDefaultRenderResolution;
    mExporter->SetDefaultRenderResolution("Producer Perspective", "", 640, 480);
    EXPECT_FALSE(lResolution.mIsOK);
    // A width of 0 makes the call do nothing at all: even the camera name, which was valid, is not
    // stored.
    mExporter->SetDefaultRenderResolution("Producer Perspective", "Fixed Resolution", 0, 480);
    EXPECT_FALSE(lResolution.mIsOK);
    EXPECT_TRUE(lResolution.mCameraName.IsEmpty());
    mExporter->SetDefaultRenderResolution("Producer Perspective", "Fixed Resolution", 640, 480);
    EXPECT_TRUE(lResolution.mIsOK);
    EXPECT_EQ(lResolution.mResolutionW, 640);
    ASSERT_TRUE(mExporter->Initialize(Out().c_str(), mWriterId, mSettings));
    EXPECT_FALSE(lResolution.mIsOK) << "Initialize resets it";
}

// Counts the writers made. An export drops its writer at the end, while the one made for the
// options is held and used up by the next export.
TEST_F(PqxExporter, EachExportHasItsOwnWriter)
{
    ASSERT_TRUE(mExporter->Initialize(Out().c_str(), mWriterId, mSettings));
    ASSERT_TRUE(mExporter->Export(mScene));
    EXPECT_EQ(mWriterScript.mWriters, 1);
    EXPECT_TRUE(mExporter->GetExportOptions());
    EXPECT_EQ(mWriterScript.mWriters, 2) << "the export's writer is gone";
    EXPECT_TRUE(mExporter->SetFileExportVersion("PQX201100", 0)) << "the held writer answers";
    ASSERT_TRUE(mExporter->Export(mScene));
    EXPECT_EQ(mWriterScript.mWriters, 2) << "the options' writer was used";

    // Writer numbers run from 0 to WriterCount() - 1, so this is the first one without a writer.
    ASSERT_TRUE(mExporter->Initialize(Out().c_str(), mRegistry.WriterCount(), mSettings));
    EXPECT_FALSE(mExporter->GetExportOptions());
    EXPECT_EQ(mExporter->GetLastErrorID(), 4);
}

TEST_F(PqxExporter, FailedWritesHandOverTheWritersHolder)
{
    mWriterScript.mWrites = false;
    mWriterScript.mMessage = "a note";
    ASSERT_TRUE(mExporter->Initialize(Out().c_str(), mWriterId, mSettings));
    EXPECT_FALSE(mExporter->Export(mScene));
    // The exporter now holds the writer's code together with the writer's table. A code can only
    // be understood with the table it came with, since the same number means something else in the
    // exporter's own.
    EXPECT_EQ(mExporter->GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
    EXPECT_STREQ(mExporter->GetLastErrorString(), "scripted write refused");
    EXPECT_EQ(mExporter->GetError().GetMessageCount(), 8) << "the writer's table";
    KString lMessage;
    EXPECT_EQ(mExporter->GetMessageText(lMessage), "a note");

    // Without a document the writer recorded nothing: its invalid-document code stands in.
    mWriterScript.mWrites = true;
    // A failure without a recorded code must still leave one behind, so that the caller does not
    // find -1 after a false return.
    EXPECT_FALSE(mExporter->Export(nullptr));
    EXPECT_EQ(mExporter->GetLastErrorID(), KPqxWriter::eInvalidDocumentHandle);
    EXPECT_EQ(mExporter->GetError().GetMessageCount(), 8);
}

TEST_F(PqxExporter, ARecordedWriteErrorOrAFailedCloseFailsTheExport)
{
    ASSERT_TRUE(mExporter->Initialize(Out().c_str(), mWriterId, mSettings));
    mWriterScript.mWrites = false;
    // The writer returns true although its error code is set, so the exporter has to look at both
    // before it reports success.
    mWriterScript.mRefusalAnswersTrue = true;
    EXPECT_FALSE(mExporter->Export(mScene)) << "the writer answered true with its code set";
    EXPECT_EQ(mExporter->GetLastErrorID(), KPqxWriter::eOutOfDiskSpace);
    EXPECT_STREQ(mExporter->GetLastErrorString(), "scripted write refused");

    mWriterScript.mWrites = true;
    // The write itself succeeds and only the close fails, so the result of the export is not known
    // until the file is closed.
    mWriterScript.mCloses = false;
    EXPECT_FALSE(mExporter->Export(mScene));
    EXPECT_EQ(mExporter->GetLastErrorID(), KPqxWriter::eUnidentifiedError);
    EXPECT_STREQ(mExporter->GetLastErrorString(), "scripted close failed");
}

TEST_F(PqxExporter, TheDocumentUrlsAreTheFullPath)
{
    // The URLs are stored in the scene's document info, so the scene needs one before the export.
    mScene->SetDocumentInfo(KPqxDocumentInfo::Create(mManager, ""));
    ASSERT_TRUE(mExporter->Initialize("relative.sout", mWriterId, mSettings));
    ASSERT_TRUE(mExporter->Export(mScene));
    // Both fields hold the resolved path and not the relative name given to Initialize.
    EXPECT_EQ(mScene->GetDocumentInfo()->SrcDocumentUrl.Get(), KPqxGetFullPath("relative.sout"));
    EXPECT_EQ(mScene->GetDocumentInfo()->DocumentUrl.Get(), KPqxGetFullPath("relative.sout"));
}

TEST_F(PqxExporter, NestedWritesNeedAFile)
{
    EXPECT_FALSE(mExporter->GetExportOptionsForFile(nullptr));
    EXPECT_EQ(mExporter->GetLastErrorID(), 4);
    EXPECT_FALSE(mExporter->ExportToFile(mScene, nullptr));
    EXPECT_EQ(mExporter->GetLastErrorID(), 4);
    KPqxFile lFile(true);
    // Options can be asked for before the project is created; the write below needs the created
    // project.
    EXPECT_TRUE(mExporter->GetExportOptionsForFile(&lFile));
    ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
    EXPECT_TRUE(mExporter->ExportToFile(mScene, &lFile)) << mExporter->GetLastErrorString();
    // A file whose writes fail makes the nested write fail with the writer's text.
    lFile.GetError().SetLastErrorID(KPqxFile::eNoSpaceLeftOnDevice);
    EXPECT_FALSE(mExporter->ExportToFile(mScene, &lFile));
    EXPECT_EQ(mExporter->GetLastErrorID(), 5);
    EXPECT_STREQ(mExporter->GetLastErrorString(), "Out of disk space");
    lFile.ProjectClose();
}

class PqxExportImportRoundTrip : public ImporterFixture
{
};

TEST_F(PqxExportImportRoundTrip, TheNativeWriterAndReaderMeetAtVersionSeven)
{
    const std::string lPath = mFolder.File("round.pqx");
    // Format 0 is the native writer, named here by its number and not looked up by extension.
    ASSERT_TRUE(mExporter->Initialize(lPath.c_str(), 0, mSettings));
    ASSERT_TRUE(mExporter->Export(mScene)) << mExporter->GetLastErrorString();

    KPqxFile lFile(true);
    KPqxFileHeaderInfo lHeader;
    // Set before opening, so that the file is read as version 7.
    lFile.SetVersion7(true);
    ASSERT_TRUE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, false, false, &lHeader))
        << lFile.GetError().GetLastErrorString();
    // The integer division leaves the major version: 7100 would give 7.
    EXPECT_EQ(lFile.GetFileVersion() / 1000, 7);
    // The version comes from the header extension, which also carries the creation stamp.
    EXPECT_EQ(lHeader.mFileVersion, lFile.GetFileVersion());
    EXPECT_TRUE(lHeader.mCreationTimeStampPresent);
    EXPECT_STREQ(lHeader.mCreator.BufferConst(), KPqxFile::GetSdkBanner(false).BufferConst());
    // Closed before the importer opens the same path through its own file object.
    lFile.ProjectClose();

    // With -1 the importer has to recognise the format by itself, which the two checks below
    // confirm.
    ASSERT_TRUE(mImporter->Initialize(lPath.c_str(), -1, mSettings)) << mImporter->GetLastErrorString();
    EXPECT_TRUE(mImporter->IsNativeFormat());
    EXPECT_TRUE(mImporter->HasNativeExtension());
    int lMajor = 0, lMinor = 0, lRevision = 0;
    mImporter->GetFileVersion(lMajor, lMinor, lRevision);
    EXPECT_EQ(lMajor, 7);
    EXPECT_TRUE(mImporter->Import(mScene)) << mImporter->GetLastErrorString();
}

} // namespace pqx_exporter_test
