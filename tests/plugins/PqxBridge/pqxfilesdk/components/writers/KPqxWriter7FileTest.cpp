// The version-7 writer's file: how the registry builds it, creating and closing its file under
// a temporary name, its default options, and the compression and password options it hands to
// the container.
#include "WriterFixture.h"

#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "support/pqx/PqxFileTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_file {

namespace {

const char *const cWriter7FilePassword = "Export|AdvOptGrp|Pqx|Password";
const char *const cWriter7FilePasswordEnable = "Export|AdvOptGrp|Pqx|Password_Enable";

/// Where the text first occurs in the bytes; the size when it does not.
size_t Writer7FileFind(const std::vector<unsigned char> &pBytes, const std::string &pText)
{
    return size_t(std::search(pBytes.begin(), pBytes.end(), pText.begin(), pText.end()) - pBytes.begin());
}

/// Makes the folder the current one for the test's duration.
class Writer7FileCurrentFolder
{
public:
    explicit Writer7FileCurrentFolder(const std::string &pFolder)
        : mOld(std::filesystem::current_path())
    {
        std::filesystem::current_path(pFolder);
    }
    ~Writer7FileCurrentFolder()
    {
        std::error_code lIgnored;
        std::filesystem::current_path(mOld, lIgnored);
    }
    Writer7FileCurrentFolder(const Writer7FileCurrentFolder &) = delete;
    Writer7FileCurrentFolder &operator=(const Writer7FileCurrentFolder &) = delete;

private:
    std::filesystem::path mOld;
};

} // namespace

class PqxWriter7File : public WriterFixture
{
protected:
    /// The empty scene written by a writer of the variant and version into the path.
    void WriteEmptyScene(int pVariant, const char *pVersion, const std::string &pPath)
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(pVariant, pVersion);
        KPqxScene *lScene = NewScene();
        EXPECT_TRUE(WriteDocument(*lWriter, lScene, pPath));
        lScene->Destroy();
    }

    /// The sizes of two files whose body is followed by an integer array of 256, then 255,
    /// zeros, written with the compression options of the settings.
    std::pair<size_t, size_t> ArraySizes()
    {
        std::pair<size_t, size_t> lSizes;
        for (const int lCount : {256, 255}) {
            const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
            KPqxScene *lScene = NewScene();
            KPqxFile lFile;
            lFile.SetVersion7(true);
            EXPECT_TRUE(lFile.ProjectCreateMemoryDirect(nullptr, 0, lWriter.get(), 7200, true, false));
            EXPECT_TRUE(lWriter->WriteBody(lScene, &lFile));
            EXPECT_EQ(lWriter->GetLastErrorID(), -1) << lWriter->GetLastErrorString();
            const std::vector<int32_t> lZeros(size_t(lCount), 0);
            lFile.FieldWriteBegin("Later");
            lFile.FieldWriteIntArray(lCount, lZeros.data());
            lFile.FieldWriteEnd();
            void *lBytes = nullptr;
            size_t lSize = 0;
            EXPECT_TRUE(lFile.ProjectClose(&lBytes, &lSize));
            KPqxMemFree(lBytes);
            (lCount == 256 ? lSizes.first : lSizes.second) = lSize;
            lScene->Destroy();
        }
        return lSizes;
    }
};

TEST_F(PqxWriter7File, TheRegistryBuildsTheThreeVariantsWithTheExportersSettings)
{
    KPqxIOPluginRegistry *lRegistry = mManager->GetIOPluginRegistry();
    const int cVariants[] = {1, 0, 2};
    for (int lId = 0; lId < 3; ++lId) {
        const Owned<KPqxWriter> lBuilt(lRegistry->NewWriter(*mManager, *mExporter, lId));
        auto *lWriter = dynamic_cast<KPqxWriterPqx7 *>(lBuilt.get());
        ASSERT_NE(lWriter, nullptr) << lId;
        EXPECT_EQ(lWriter->GetState().mVariant, cVariants[lId]);
        EXPECT_EQ(lWriter->GetWriterId(), lId);
        EXPECT_EQ(lWriter->GetIOSettings(), mSettings);
        EXPECT_EQ(lWriter->GetState().mIOSettings, mSettings);
    }
    KPqxWriterPqx7 lDefault(*mManager, mExporter, 4);
    const KPqxWriterPqx7State &lState = lDefault.GetState();
    EXPECT_EQ(lState.mVariant, 1);
    EXPECT_TRUE(lState.mWritingDefinitions);
    EXPECT_FALSE(lState.mCancelled);
    EXPECT_EQ(lState.mFile, nullptr);
    EXPECT_EQ(lState.mExporter, mExporter);
    EXPECT_EQ(lState.mWriter, &lDefault);
    EXPECT_EQ(lState.mError, &lDefault.GetError());
    EXPECT_FALSE(lDefault.IsFileOpen());
}

TEST_F(PqxWriter7File, TheExportVersionChoosesTheContainerVersion)
{
    struct Row
    {
        const char *mVersion;
        int mContainer;
    };
    for (const Row &lRow : {Row{"PQX201100", 7100}, Row{"PQX201200", 7200}, Row{"", 7200}, Row{"PQX999", 7200}}) {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1, lRow.mVersion);
        ASSERT_TRUE(lWriter->FileCreate(Path("version.pqx").c_str())) << lWriter->GetLastErrorString();
        EXPECT_EQ(lWriter->GetState().mFile->GetFileVersion(), lRow.mContainer) << lRow.mVersion;
        EXPECT_TRUE(lWriter->FileClose());
    }
}

TEST_F(PqxWriter7File, FileNamesGetTheExtensionUnlessTheyHaveOne)
{
    struct Row
    {
        const char *mName;
        const char *mWritten;
    };
    const Writer7FileCurrentFolder lCurrent(Path(""));
    for (const Row &lRow : {Row{"scene", "scene.pqx"}, Row{"kept.pqx", "kept.pqx"}, Row{"temp.tmp", "temp.tmp"},
                            Row{"rel/../relative", "relative.pqx"}}) {
        WriteEmptyScene(1, "PQX201200", lRow.mName);
        EXPECT_TRUE(std::filesystem::is_regular_file(Path(lRow.mWritten))) << lRow.mName;
        PqxFileTree lTree;
        EXPECT_TRUE(lTree.ReadFile(Path(lRow.mWritten))) << lTree.GetError();
    }
    std::vector<std::string> lFiles;
    for (const auto &lEntry : std::filesystem::directory_iterator(Path("")))
        lFiles.push_back(lEntry.path().filename().string());
    std::sort(lFiles.begin(), lFiles.end());
    EXPECT_EQ(lFiles, (std::vector<std::string>{"kept.pqx", "relative.pqx", "scene.pqx", "temp.tmp"}))
        << "no temporary file is left behind";
}

TEST_F(PqxWriter7File, EachVariantWritesItsEncoding)
{
    for (int lVariant = 0; lVariant < 3; ++lVariant) {
        const std::string lPath = Path("variant" + std::to_string(lVariant) + ".pqx");
        WriteEmptyScene(lVariant, "PQX201200", lPath);
        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.IsBinary(), lVariant != 0) << lVariant;
        EXPECT_EQ(lTree.IsEncrypted(), lVariant == 2) << lVariant;
        const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        const std::string lStart(lBytes.begin(), lBytes.begin() + std::min<size_t>(lBytes.size(), 24));
        if (lVariant == 0)
            EXPECT_EQ(lStart, "; PQX 7.2.0 project file");
        else
            EXPECT_EQ(lStart.substr(0, 20), KPqxFileConstants::kBinaryMagic);
    }
}

TEST_F(PqxWriter7File, ACreationThatFailsKeepsTheFileObject)
{
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    EXPECT_FALSE(lWriter->FileCreate(Path("missing/scene.pqx").c_str()));
    EXPECT_EQ(lWriter->GetLastErrorID(), KPqxWriter::eFileNotCreated);
    EXPECT_STREQ(lWriter->GetLastErrorString(), "File not created");
    EXPECT_TRUE(lWriter->IsFileOpen());
    EXPECT_FALSE(std::filesystem::exists(Path("missing")));

    const Owned<KPqxWriterPqx7> lUnnamed = NewWriter(1);
    EXPECT_FALSE(lUnnamed->FileCreate(""));
    EXPECT_EQ(lUnnamed->GetLastErrorID(), KPqxWriter::eFileNotCreated);
}

TEST_F(PqxWriter7File, ClosingWithoutAFileOrOnAFailedStreamFails)
{
    const Owned<KPqxWriterPqx7> lNever = NewWriter(1);
    EXPECT_FALSE(lNever->FileClose());
    EXPECT_EQ(lNever->GetLastErrorID(), KPqxWriter::eFileNotOpened);
    EXPECT_STREQ(lNever->GetLastErrorString(), "File not opened");

    const Owned<KPqxWriterPqx7> lTwice = NewWriter(1);
    ASSERT_TRUE(lTwice->FileCreate(Path("twice.pqx").c_str()));
    EXPECT_TRUE(lTwice->FileClose());
    EXPECT_FALSE(lTwice->FileClose());
    EXPECT_EQ(lTwice->GetLastErrorID(), KPqxWriter::eFileNotOpened);

    // A memory file of a fixed size that the body fills up.
    const Owned<KPqxWriterPqx7> lFull = NewWriter(1);
    std::vector<unsigned char> lBlock(200);
    KPqxFile *lFile = KPqxNew<KPqxFile>();
    lFile->SetVersion7(true);
    ASSERT_TRUE(lFile->ProjectCreateMemoryDirect(lBlock.data(), lBlock.size(), lFull.get(), 7200, true, false));
    lFull->GetState().mFile = lFile;
    KPqxScene *lScene = NewScene();
    EXPECT_TRUE(lFull->WriteBody(lScene, nullptr));
    const std::string lContainerText = lFile->GetLastErrorString();
    EXPECT_FALSE(lContainerText.empty());
    EXPECT_FALSE(lFull->FileClose());
    EXPECT_EQ(lFull->GetLastErrorID(), KPqxWriter::eUnidentifiedError);
    EXPECT_EQ(lFull->GetLastErrorString(), lContainerText);
    EXPECT_FALSE(lFull->IsFileOpen());
    lScene->Destroy();
}

TEST_F(PqxWriter7File, TheDestructorClosesTheFileComplete)
{
    const std::string lPath = Path("destroyed.pqx");
    KPqxScene *lScene = NewScene();
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        EXPECT_TRUE(lWriter->Write(lScene));
    }
    PqxFileTree lTree;
    ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
    EXPECT_EQ(lTree.Root().Count("Takes"), 1);
    lScene->Destroy();
}

TEST_F(PqxWriter7File, AFailedWriteLeavesTheOldFileAndACleanOneReplacesIt)
{
    const std::string lPath = Path("kept.pqx");
    const std::vector<unsigned char> lOld = {'o', 'l', 'd'};
    WriteFileBytes(lPath, lOld);
    std::filesystem::create_directory(Path("kept.pqd"));
    WriteFileBytes(Path("kept.pqd/side"), lOld);

    // A write that records an error (here: no document) discards the new file.
    {
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
        ASSERT_TRUE(lWriter->FileCreate(lPath.c_str()));
        EXPECT_EQ(ReadFileBytes(lPath), lOld) << "nothing is written under the final name meanwhile";
        EXPECT_FALSE(lWriter->Write(nullptr));
        EXPECT_TRUE(lWriter->FileClose());
    }
    EXPECT_EQ(ReadFileBytes(lPath), lOld);
    EXPECT_EQ(ReadFileBytes(Path("kept.pqd/side")), lOld) << "the side folder stays as it was";
    EXPECT_FALSE(std::filesystem::exists(Path("kept.tmp")));

    WriteEmptyScene(1, "PQX201200", lPath);
    PqxFileTree lTree;
    EXPECT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
    EXPECT_FALSE(std::filesystem::exists(Path("kept.tmp")));
}

TEST_F(PqxWriter7File, WriteOptionsSetTheDefaultsAndExactlyThreeSkippedProperties)
{
    const char *const cList = "Export|AdvOptGrp|Pqx|Embedded_Skipped_Properties";
    for (const char *lName : {"EMBEDDED", "COLLAPSE EXTERNALS", "Compress_Arrays"})
        mSettings->SetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + lName).c_str(), false);
    KPqxProperty lList = mSettings->GetProperty(cList);
    ASSERT_TRUE(lList.IsValid());
    for (int i = 0; i < 5; ++i)
        KPqxProperty::Create(lList, DTKString, ("old" + std::to_string(i)).c_str(), "", false);

    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    for (int lRound = 0; lRound < 2; ++lRound) {
        lWriter->GetWriteOptions();
        for (const char *lName : {"EMBEDDED", "COLLAPSE EXTERNALS", "Compress_Arrays"})
            EXPECT_TRUE(mSettings->GetBoolProp((std::string("Export|AdvOptGrp|Pqx|") + lName).c_str(), false))
                << lName;
        std::vector<std::string> lChildren;
        for (KPqxProperty lChild = lList.GetChild(); lChild.IsValid(); lChild = lChild.GetSibling()) {
            KString lValue;
            lChild.Get(&lValue, ePqxString);
            lChildren.push_back(std::string(lChild.GetName().BufferConst()) + "=" + lValue.BufferConst());
        }
        EXPECT_EQ(lChildren, (std::vector<std::string>{"#0=thumbnail", "#1=DescAbsoluteURL", "#2=DescRelativeURL"}))
            << "round " << lRound;
    }
}

TEST_F(PqxWriter7File, CompressionOptionsReachTheContainer)
{
    const std::pair<size_t, size_t> lDefaults = ArraySizes();
    EXPECT_LT(lDefaults.first + 500, lDefaults.second) << "1024 bytes are deflated, 1020 are not";
    mSettings->SetBoolProp("Export|AdvOptGrp|Pqx|Compress_Arrays", false);
    const std::pair<size_t, size_t> lOff = ArraySizes();
    // The footer pads the file to whole 16-byte blocks, which hides the four bytes between
    // the two raw arrays.
    EXPECT_GE(lOff.first, lOff.second) << "neither array is deflated";
    EXPECT_GT(lOff.first, lDefaults.first + 500);
    EXPECT_EQ(lOff.second, lDefaults.second);
}

TEST_F(PqxWriter7File, APasswordProtectsBinaryFilesOnly)
{
    struct Row
    {
        int mVariant;
        bool mEnable;
        const char *mPassword;
        bool mProtected;
        bool mWarned;
    };
    const Row cRows[] = {{1, true, "secret", true, false}, {2, true, "secret", true, false},
                         {1, true, "", false, false},      {1, false, "secret", false, false},
                         {0, true, "secret", false, true}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(std::to_string(lRow.mVariant) + (lRow.mEnable ? " on " : " off ") + lRow.mPassword);
        mSettings->SetBoolProp(cWriter7FilePasswordEnable, lRow.mEnable);
        mSettings->SetStringProp(cWriter7FilePassword, lRow.mPassword);
        const std::string lPath = Path("password.pqx");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lRow.mVariant);
        KPqxScene *lScene = NewScene();
        EXPECT_TRUE(WriteDocument(*lWriter, lScene, lPath));
        lScene->Destroy();
        KString lWarnings;
        lWriter->GetWarnings(lWarnings);
        EXPECT_EQ(std::string(lWarnings.BufferConst()),
                  lRow.mWarned ? "Password ignored: text files cannot be password protected\n" : "");

        PqxFileTree lTree;
        ASSERT_TRUE(lTree.ReadFile(lPath)) << lTree.GetError();
        EXPECT_EQ(lTree.IsPasswordProtected(), lRow.mProtected);
        if (lRow.mProtected) {
            EXPECT_TRUE(lTree.CheckPassword("secret"));
            EXPECT_FALSE(lTree.CheckPassword("wrong"));
        }
        if (lRow.mVariant == 1 && lRow.mProtected) {
            const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
            const size_t lField = Writer7FileFind(lBytes, "NodeId");
            EXPECT_LT(Writer7FileFind(lBytes, "Objects"), lField);
            EXPECT_LT(lField, Writer7FileFind(lBytes, "Connections"));
        }
    }
}

} // namespace pqxsdk_2012_0::test::writer7_file
