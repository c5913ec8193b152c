// The reader base: a new reader's state, the base answers, the render resolution, the
// duplicate-name check and opening from a stream through a temporary copy.
#include "ReaderFixture.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxStream.h"
#include "readers/KPqxStatistics.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"

#include "support/FileSizeLimit.h"

#include <cstring>

namespace pqxsdk_2012_0::test {

namespace {

/// A reader that gives only the pure slots and keeps every base answer.
class BareReader : public KPqxReader
{
public:
    explicit BareReader(KPqxSdkManager &pManager)
        : KPqxReader(pManager, 3)
    {
    }
    using KPqxReader::FileOpen;
    bool FileOpen(const char *pFileName) override
    {
        mOpened.push_back(pFileName ? pFileName : "");
        return true;
    }
    bool FileClose() override { return true; }
    bool IsFileOpen() override { return false; }
    bool GetReadOptions(bool) override { return true; }
    bool Read(KPqxDocument *) override { return false; }

    std::vector<std::string> mOpened;
};

/// A version-7 reader whose stream opening is the base's.
class BaseStreamReader : public KPqxReaderNative7
{
public:
    using KPqxReaderNative7::KPqxReaderNative7;
    using KPqxReader::FileOpen;
    bool FileOpen(KPqxStream *pStream) override { return KPqxReader::FileOpen(pStream); }
};

/// A stream without a name whose reads give a chunk and then report an error.
class FailingStream : public KPqxStream
{
public:
    size_t Read(void *pData, size_t pSize) const override
    {
        if (mReads++ > 0)
            return 0;
        std::memset(pData, 'x', pSize);
        return pSize;
    }
    int GetError() const override { return mReads > 1 ? 1 : 0; }
    const char *GetFileName() const override { return nullptr; }

private:
    mutable int mReads = 0;
};

} // namespace

class PqxReaderBase : public ReaderFixture
{
};

TEST_F(PqxReaderBase, ANewReaderOfEachVersionStartsEmpty)
{
    Owned<KPqxReaderNative5> l5 = Make<KPqxReaderNative5>();
    Owned<KPqxReaderNative6> l6 = Make<KPqxReaderNative6>();
    Owned<KPqxReaderNative7> l7 = Make<KPqxReaderNative7>();
    for (KPqxReader *lReader : std::initializer_list<KPqxReader *>{l5.get(), l6.get(), l7.get()}) {
        EXPECT_EQ(lReader->GetLastErrorID(), -1);
        ASSERT_EQ(lReader->GetError().GetMessageCount(), 10);
        for (int i = 0; i < 10; ++i)
            EXPECT_STREQ(lReader->GetError().GetMessageText(i), KPqxReaderErrorTexts[i]);
        KString lMessage("kept");
        lReader->GetMessageText(lMessage);
        EXPECT_TRUE(lMessage.IsEmpty());
        EXPECT_EQ(lReader->GetIOSettings(), mSettings);
        EXPECT_FALSE(lReader->IsFileOpen());
        KString lCamera, lMode;
        double lWidth = 0, lHeight = 0;
        EXPECT_FALSE(lReader->GetDefaultRenderResolution(lCamera, lMode, lWidth, lHeight));
    }
    EXPECT_STREQ(KPqxReaderErrorTexts[0], "File is corrupted");
    EXPECT_STREQ(KPqxReaderErrorTexts[8], "Document other than scene are not supported");
    EXPECT_STREQ(KPqxReaderErrorTexts[9], "Unidentified error");
    ASSERT_NE(l7->GetData(), nullptr);
    ASSERT_NE(l7->GetData()->mTempGlobalSettings, nullptr);
    EXPECT_STREQ(l7->GetData()->mTempGlobalSettings->GetName(), "TempGlobalSettings");
    EXPECT_EQ(l7->GetData()->mIOSettings, mSettings);
    EXPECT_FALSE(l7->GetData()->mParseGlobalSettingsOnOpen);
    EXPECT_TRUE(l7->GetData()->mParseDefinitionsOnOpen);
    EXPECT_TRUE(l7->GetData()->mSuppressProgressSteps);
    EXPECT_FALSE(l6->mParseGlobalSettingsOnOpen);
    EXPECT_TRUE(l6->mParseDefinitionsOnOpen);
    EXPECT_EQ(l6->mTimeMode, 0);
}

TEST_F(PqxReaderBase, TheBaseAnswersNothingKnownAndIgnoresTheOpenFlags)
{
    BareReader lReader(*mManager);
    int lMajor = 4, lMinor = 4, lRevision = 4, lTimeMode = 5;
    EXPECT_FALSE(lReader.GetVersion(lMajor, lMinor, lRevision));
    EXPECT_EQ(lMajor + lMinor + lRevision, 0);
    EXPECT_FALSE(lReader.GetFrameRate(lTimeMode));
    EXPECT_EQ(lTimeMode, 0);
    EXPECT_EQ(lReader.GetSceneInfo(), nullptr);
    EXPECT_EQ(lReader.GetTakeInfo(), nullptr);
    KPqxStatistics lStatistics;
    EXPECT_FALSE(lReader.GetStatistics(&lStatistics));
    KPqxAxisSystem lAxis;
    KPqxSystemUnit lUnit;
    EXPECT_FALSE(lReader.GetAxisInfo(&lAxis, &lUnit));
    EXPECT_FALSE(lReader.ReadObjectProperties(nullptr));
    EXPECT_EQ(lReader.GetIOSettings(), nullptr);
    lReader.SetIOSettings(mSettings);
    EXPECT_EQ(lReader.GetIOSettings(), mSettings);
    EXPECT_TRUE(lReader.FileOpen("a.pqx", 3u));
    EXPECT_TRUE(lReader.FileOpen("b.pqx", 0u));
    EXPECT_EQ(lReader.mOpened, (std::vector<std::string>{"a.pqx", "b.pqx"}));
    EXPECT_EQ(lReader.GetReaderId(), 3);
    EXPECT_EQ(lReader.GetLastErrorID(), -1) << "the base sets no error";

    lReader.GetMessageTextRef() += "note";
    KString lMessage;
    lReader.GetMessageText(lMessage);
    EXPECT_EQ(lMessage, "note");
    lReader.ClearMessageText();
    lReader.GetMessageText(lMessage);
    EXPECT_TRUE(lMessage.IsEmpty());
}

TEST_F(PqxReaderBase, TheFirstRenderResolutionStaysAndNoneLeavesTheOutputs)
{
    BareReader lReader(*mManager);
    KString lCamera("before"), lMode("before");
    double lWidth = 1, lHeight = 2;
    EXPECT_FALSE(lReader.GetDefaultRenderResolution(lCamera, lMode, lWidth, lHeight));
    EXPECT_EQ(lCamera, "before");
    EXPECT_EQ(lMode, "before");
    EXPECT_EQ(lWidth, 1);
    EXPECT_EQ(lHeight, 2);
    lReader.SetDefaultRenderResolution("Cam", "Fixed Resolution", 640, 480);
    lReader.SetDefaultRenderResolution("Other", "Other", 1, 1);
    EXPECT_TRUE(lReader.GetDefaultRenderResolution(lCamera, lMode, lWidth, lHeight));
    EXPECT_EQ(lCamera, "Cam");
    EXPECT_EQ(lMode, "Fixed Resolution");
    EXPECT_EQ(lWidth, 640);
    EXPECT_EQ(lHeight, 480);
}

TEST_F(PqxReaderBase, DuplicateNodeNamesAreListedOnceEach)
{
    struct Case
    {
        std::vector<const char *> mNames; ///< children of the root "Root"
        bool mUnique;
        const char *mAppended;
    };
    const Case lCases[] = {{{"A", "A", "A"}, false, "\n    A"},
                           {{"A", "B", "A", "B"}, false, "\n    A\n    B"},
                           {{"A", "B", "C"}, true, ""},
                           {{"Root", "B"}, false, "\n    Root"}};
    for (const Case &lCase : lCases) {
        KPqxNode *lRoot = KPqxNode::Create(mManager, "Root");
        for (const char *lName : lCase.mNames)
            lRoot->AddChild(KPqxNode::Create(mManager, lName));
        BareReader lReader(*mManager);
        KString lMessage("names:");
        EXPECT_EQ(lReader.CheckDuplicateNodeNames(lRoot, lMessage), lCase.mUnique);
        EXPECT_EQ(std::string(lMessage.BufferConst()), std::string("names:") + lCase.mAppended);
        lRoot->Destroy(true);
    }
    // A duplicate deeper down counts like one beside.
    KPqxNode *lRoot = KPqxNode::Create(mManager, "Root");
    KPqxNode *lArm = KPqxNode::Create(mManager, "Arm");
    lRoot->AddChild(lArm);
    lArm->AddChild(KPqxNode::Create(mManager, "Hand"));
    lRoot->AddChild(KPqxNode::Create(mManager, "Hand"));
    BareReader lReader(*mManager);
    KString lMessage;
    EXPECT_FALSE(lReader.CheckDuplicateNodeNames(lRoot, lMessage));
    EXPECT_EQ(lMessage, "\n    Hand");
    lRoot->Destroy(true);
}

TEST_F(PqxReaderBase, AStreamNamingAFileOpensThatFileWithoutACopy)
{
    BareReader lReader(*mManager);
    EXPECT_FALSE(lReader.FileOpen(static_cast<KPqxStream *>(nullptr)));
    const std::string lPath = Write(PqxFixtureFile(7100), true);
    KPqxStream lStream;
    ASSERT_TRUE(lStream.Open(lPath.c_str(), "rb"));
    EXPECT_TRUE(lReader.FileOpen(&lStream));
    EXPECT_EQ(lReader.mOpened, std::vector<std::string>{lPath});
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_TRUE(lStream.IsOpen()) << "the stream stays the caller's";
}

TEST_F(PqxReaderBase, AnUnnamedStreamIsOpenedThroughATemporaryCopyThatClosingRemoves)
{
    PqxFixtureFile lFixture(7100);
    lFixture.CameraResolution("Cam", "Fixed Resolution", 640, 480);
    // Larger than one copy chunk, so that the copy takes several.
    std::vector<double> lMany(10000, 0.5);
    lFixture.Field("Big").Doubles(lMany);
    std::vector<unsigned char> lBytes = lFixture.Binary();
    ASSERT_GT(lBytes.size(), size_t(KPqxReader::cStreamCopyChunk));
    for (bool lByDestructor : {false, true}) {
        SCOPED_TRACE(lByDestructor ? "destructor" : "FileClose");
        KPqxStream lStream;
        ASSERT_TRUE(lStream.OpenMemory(lBytes.data(), lBytes.size(), false));
        lStream.Seek(eKPqxSeekEnd, 0);
        auto lReader = std::make_unique<BaseStreamReader>(*mManager, *mImporter, 0);
        ASSERT_TRUE(lReader->FileOpen(&lStream)) << lReader->GetLastErrorString();
        const std::vector<std::string> lCopies = TempFiles();
        ASSERT_EQ(lCopies.size(), 1u);
        EXPECT_EQ(ReadFileBytes(lCopies[0]), lBytes) << "copied whole from the stream's start";
        int lMajor = 0, lMinor = 0, lRevision = 0;
        lReader->GetVersion(lMajor, lMinor, lRevision);
        EXPECT_EQ(lMajor * 100 + lMinor * 10 + lRevision, 710);
        KString lCamera, lMode;
        double lWidth = 0, lHeight = 0;
        EXPECT_TRUE(lReader->GetDefaultRenderResolution(lCamera, lMode, lWidth, lHeight));
        if (lByDestructor)
            lReader.reset();
        else
            EXPECT_TRUE(lReader->FileClose());
        EXPECT_TRUE(TempFiles().empty());
    }
}

TEST_F(PqxReaderBase, ACopyThatCannotBeMadeWholeFailsAndLeavesNoFile)
{
    BaseStreamReader lReader(*mManager, *mImporter, 0);
    FailingStream lFailing;
    EXPECT_FALSE(lReader.FileOpen(&lFailing));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileNotOpened);
    EXPECT_TRUE(TempFiles().empty());

    std::vector<unsigned char> lBytes(200000, 'y');
    KPqxStream lStream;
    ASSERT_TRUE(lStream.OpenMemory(lBytes.data(), lBytes.size(), false));
    {
        kalvex::test::FileSizeLimit lLimit(50000);
        EXPECT_FALSE(lReader.FileOpen(&lStream));
    }
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileNotOpened);
    EXPECT_TRUE(TempFiles().empty());

    // A whole copy of bytes that are no file is removed as soon as opening it fails.
    std::vector<unsigned char> lJunk(100, 'z');
    KPqxStream lJunkStream;
    ASSERT_TRUE(lJunkStream.OpenMemory(lJunk.data(), lJunk.size(), false));
    EXPECT_FALSE(lReader.FileOpen(&lJunkStream));
    EXPECT_EQ(lReader.GetLastErrorID(), KPqxReader::eFileCorrupted);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(PqxReaderBase, TemporaryNamesAreUniqueFilesOfThePrivateFolder)
{
    const KString lFolder = KPqxGetPrivateTempFolder();
    ASSERT_FALSE(lFolder.IsEmpty());
    EXPECT_EQ((std::filesystem::status(lFolder.BufferConst()).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_all);
    const KString lFirst = KPqxTempFileName(nullptr, "kpqxreader");
    const KString lSecond = KPqxTempFileName(nullptr, "kpqxreader");
    EXPECT_NE(lFirst, lSecond);
    EXPECT_EQ(std::string(lFirst.BufferConst()).rfind(std::string(lFolder.BufferConst()) + "/kpqxreader", 0), 0u);
    EXPECT_EQ(TempFiles().size(), 2u);
    const KString lElsewhere = KPqxTempFileName(mFolder.File("").c_str(), "other");
    EXPECT_EQ(std::string(lElsewhere.BufferConst()).rfind(mFolder.File("other"), 0), 0u);
    EXPECT_TRUE(KPqxTempFileName(mFolder.File("missing").c_str(), "x").IsEmpty());

    // A folder of that name that others may enter is not used.
    std::filesystem::permissions(lFolder.BufferConst(), std::filesystem::perms::all);
    EXPECT_TRUE(KPqxGetPrivateTempFolder().IsEmpty());
    EXPECT_TRUE(KPqxTempFileName(nullptr, "kpqxreader").IsEmpty());
}

} // namespace pqxsdk_2012_0::test
