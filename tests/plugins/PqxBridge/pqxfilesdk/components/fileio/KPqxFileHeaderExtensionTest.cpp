// The header extension written and read back, the identity values and the password scrambling.
#include "PqxFileFixtures.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxCrcStream.h"
#include "fileio/KPqxFileConstants.h"
#include "fileio/KPqxStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

namespace {

inline void PqxHeaderStampClock(KPqxFileTimeStamp &outNow)
{
    outNow = {2012, 3, 4, 5, 6, 7, 890};
}

/// The bytes of a file holding the file start, the header extension written from the header
/// information given and an empty section 0.
std::vector<unsigned char> PqxWriteHeaderFile(bool pBinary, KPqxFileHeaderInfo *pInfo)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("header.pqx");
    KPqxFile::SetClock(PqxHeaderStampClock);
    KPqxFile lFile(pBinary);
    EXPECT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, pInfo ? pInfo->mFileVersion : 0, pBinary, false));
    EXPECT_TRUE(lFile.ProjectWriteHeader(pInfo)) << lFile.GetLastErrorString();
    EXPECT_TRUE(lFile.ProjectClose());
    KPqxFile::SetClock(nullptr);
    return ReadFileBytes(lPath);
}

class PqxRefusingHeaderInfo : public KPqxFileHeaderInfo
{
public:
    bool IsValid(KPqxFile *) override { return false; }
};

} // namespace

TEST(PqxHeaderExtension, WrittenFieldsReadBackInBothEncodings)
{
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxFileHeaderInfo lWritten;
        lWritten.mFileVersion = 7100;
        lWritten.mDefaultRenderResolution.mIsOK = true;
        lWritten.mDefaultRenderResolution.mCameraName = "Producer Perspective";
        lWritten.mDefaultRenderResolution.mResolutionMode = "Custom";
        lWritten.mDefaultRenderResolution.mResolutionW = 640.5;
        lWritten.mDefaultRenderResolution.mResolutionH = 480.0;
        std::vector<unsigned char> lBytes = PqxWriteHeaderFile(lBinary, &lWritten);
        ASSERT_FALSE(lBytes.empty());

        KPqxFile lFile(lBinary);
        lFile.SetVersion7(true);
        KPqxFileHeaderInfo lRead;
        ASSERT_TRUE(lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false, &lRead))
            << lFile.GetLastErrorString();
        EXPECT_EQ(lFile.GetFileVersion(), 7100);
        EXPECT_EQ(lRead.mFileVersion, 7100);
        EXPECT_TRUE(lRead.mDefaultRenderResolution.mIsOK);
        EXPECT_STREQ(lRead.mDefaultRenderResolution.mCameraName.BufferConst(), "Producer Perspective");
        EXPECT_STREQ(lRead.mDefaultRenderResolution.mResolutionMode.BufferConst(), "Custom");
        EXPECT_DOUBLE_EQ(lRead.mDefaultRenderResolution.mResolutionW, 640.5);
        EXPECT_DOUBLE_EQ(lRead.mDefaultRenderResolution.mResolutionH, 480.0);
        EXPECT_TRUE(lRead.mCreationTimeStampPresent);
        EXPECT_EQ(lRead.mCreationTimeStamp.mYear, 2012);
        EXPECT_EQ(lRead.mCreationTimeStamp.mMonth, 3);
        EXPECT_EQ(lRead.mCreationTimeStamp.mDay, 4);
        EXPECT_EQ(lRead.mCreationTimeStamp.mHour, 5);
        EXPECT_EQ(lRead.mCreationTimeStamp.mMinute, 6);
        EXPECT_EQ(lRead.mCreationTimeStamp.mSecond, 7);
        EXPECT_EQ(lRead.mCreationTimeStamp.mMillisecond, 890);
        EXPECT_STREQ(lRead.mCreator.BufferConst(), "PQX SDK/PQX Plugins version 2012.0");
        EXPECT_FALSE(lRead.mIOPlugin);
        EXPECT_FALSE(lFile.IsEncrypted());
        lFile.ProjectClose();
    }
}

TEST(PqxHeaderExtension, NoResolutionWithoutAModeAndAFileWithoutExtensionKeepsItsVersion)
{
    KPqxFileHeaderInfo lWritten;
    lWritten.mDefaultRenderResolution.mIsOK = true;
    std::vector<unsigned char> lBytes = PqxWriteHeaderFile(true, &lWritten);
    KPqxFile lFile(true);
    lFile.SetVersion7(true);
    KPqxFileHeaderInfo lRead;
    ASSERT_TRUE(lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false, &lRead));
    EXPECT_FALSE(lRead.mDefaultRenderResolution.mIsOK);
    lFile.ProjectClose();

    // Its section has no identity fields, so it is not opened here.
    std::vector<unsigned char> lBare = PqxEmptyFile(6100);
    KPqxFile lOld(true);
    ASSERT_TRUE(lOld.ProjectOpenMemory(lBare.data(), lBare.size(), nullptr, false, false, &lRead))
        << lOld.GetLastErrorString();
    EXPECT_EQ(lOld.GetFileVersion(), 6100);
    lOld.ProjectClose();
}

TEST(PqxHeaderExtension, AHeaderInfoThatRefusesFailsTheOpening)
{
    std::vector<unsigned char> lBytes = PqxWriteHeaderFile(true, nullptr);
    KPqxFile lFile(true);
    lFile.SetVersion7(true);
    PqxRefusingHeaderInfo lRefusing;
    EXPECT_FALSE(lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true, &lRefusing));
}

TEST(PqxHeaderExtension, AnExtensionThatDoesNotParseFailsAsCorrupted)
{
    std::vector<unsigned char> lBytes = PqxWriteHeaderFile(true, nullptr);
    // The first record inside the block (after the 13-byte header and the 18-character name)
    // claims to end far outside it.
    const size_t lChild = 27 + 13 + 18;
    ASSERT_GT(lBytes.size(), lChild + 4);
    lBytes[lChild + 3] = 0x7F;
    KPqxFile lFile(true);
    lFile.SetVersion7(true);
    KPqxFileHeaderInfo lRead;
    EXPECT_FALSE(lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true, &lRead));
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eFileCorrupted);
}

TEST(PqxHeaderExtension, ATruncatedExtensionIsNotReadPastItsBytes)
{
    const std::vector<unsigned char> lBytes = PqxWriteHeaderFile(true, nullptr);
    // Every cut through the header extension opens or fails cleanly; none reads outside.
    for (size_t lCut = KPqxFileConstants::kFileStartSize; lCut < std::min<size_t>(lBytes.size(), 400); lCut += 7) {
        std::vector<unsigned char> lPart(lBytes.begin(), lBytes.begin() + long(lCut));
        KPqxFile lFile(true);
        lFile.SetVersion7(true);
        KPqxFileHeaderInfo lRead;
        lFile.ProjectOpenMemory(lPart.data(), lPart.size(), nullptr, false, false, &lRead);
        lFile.ProjectClose();
    }
}

TEST(PqxHeaderExtension, HeaderVersionsDecideWhatIsRead)
{
    struct Case
    {
        int mHeaderVersion;
        int mStampVersion;
        int mEncryption;
        bool mOpens;
        bool mStamp;
        bool mCreator;
        int mError;
    };
    const Case lCases[] = {
        {1000, 1000, 0, true, false, false, -1}, {1003, 999, 0, true, false, true, -1},
        {1003, 1000, 0, true, true, true, -1},   {1003, 1000, 2, false, true, true, 1},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(testing::Message() << c.mHeaderVersion << " stamp " << c.mStampVersion << " enc " << c.mEncryption);
        StreamFolder lFolder;
        const std::string lPath = lFolder.File("header.pqx");
        {
            KPqxFile lFile;
            ASSERT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, true, false));
            ASSERT_TRUE(lFile.WriteFileStart());
            lFile.BeginHeaderExtension();
            lFile.FieldWriteIntField("PQXHeaderVersion", c.mHeaderVersion);
            lFile.FieldWriteIntField("PQXVersion", 7100);
            lFile.FieldWriteIntField("EncryptionType", c.mEncryption);
            lFile.FieldWriteBegin("CurrentCameraResolution");
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteBegin("CameraResolutionMode");
            lFile.FieldWriteString("Custom");
            lFile.FieldWriteEnd();
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
            lFile.FieldWriteBegin("CreationTimeStamp");
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteIntField("Version", c.mStampVersion);
            lFile.FieldWriteIntField("Year", 2011);
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
            lFile.FieldWriteBegin("Creator");
            lFile.FieldWriteString("Someone");
            lFile.FieldWriteEnd();
            lFile.FieldWriteBegin("OtherFlags");
            lFile.FieldWriteBlockBegin();
            lFile.FieldWriteIntField("FlagIOPlugin", 1);
            lFile.FieldWriteBlockEnd();
            lFile.FieldWriteEnd();
            lFile.EndHeaderExtension();
            ASSERT_TRUE(lFile.WriteNullRecord());
            ASSERT_TRUE(lFile.ProjectClose());
        }
        KPqxFile lFile;
        lFile.SetVersion7(true);
        KPqxFileHeaderInfo lRead;
        EXPECT_EQ(lFile.ProjectOpenFile(lPath.c_str(), nullptr, false, false, &lRead), c.mOpens);
        EXPECT_EQ(lFile.GetLastErrorID(), c.mError);
        if (c.mError == 1) {
            EXPECT_STREQ(lFile.GetLastErrorString(), "Encryption type is not supported");
        }
        EXPECT_EQ(lRead.mFileVersion, 7100);
        EXPECT_EQ(lRead.mDefaultRenderResolution.mIsOK, c.mHeaderVersion > 1000);
        EXPECT_EQ(lRead.mCreationTimeStampPresent, c.mStamp);
        EXPECT_EQ(lRead.mCreationTimeStamp.mYear, c.mStamp ? 2011 : 0);
        EXPECT_STREQ(lRead.mCreator.BufferConst(), c.mCreator ? "Someone" : "");
        EXPECT_EQ(lRead.mIOPlugin, c.mHeaderVersion > 1002);
        lFile.ProjectClose();
    }
}

TEST(PqxFileIdentity, BannerAndTimeStampTexts)
{
    EXPECT_STREQ(KPqxFile::GetSdkBanner(false).BufferConst(), "PQX SDK/PQX Plugins version 2012.0");
    EXPECT_STREQ(KPqxFile::GetSdkBanner(true).BufferConst(), "PQX SDK/PQX Plugins version 2012.0 build=20110110");
    KPqxFile lFile(true);
    ASSERT_TRUE(lFile.SetTimeStampFromText("2012-03-04 05:06:07:890"));
    EXPECT_STREQ(lFile.GetTimeStampText().BufferConst(), "2012-03-04 05:06:07:890");
    EXPECT_STREQ(lFile.GetTimeKeyText().BufferConst(), "0703050489201206");
    EXPECT_FALSE(lFile.SetTimeStampFromText("2012-03-04"));
    EXPECT_STREQ(lFile.GetTimeStampText().BufferConst(), "2012-03-04 05:06:07:890");

    // Stamps read from a file can hold any numbers: the key stays 16 bytes.
    ASSERT_TRUE(lFile.SetTimeStampFromText("-2147483647-1-1 1:1:1:-999999"));
    unsigned char lKey[16];
    lFile.GetTimeKeyBytes(lKey);
    EXPECT_EQ(std::memcmp(lKey, lFile.GetTimeKeyText().BufferConst(), 16), 0);
    ASSERT_TRUE(lFile.SetTimeStampFromText("1-1-1 1:1:1:1"));
    lFile.GetTimeKeyBytes(lKey);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(lKey), 16), std::string("0101010100000101", 16));
}

TEST(PqxFileIdentity, IdBytesDecodeWhatTheyEncodeAndFooterIdsMatchTheirStamp)
{
    std::mt19937 lRandom(20120304);
    for (int lRound = 0; lRound < 1000; ++lRound) {
        unsigned char lIn[16], lKey[16], lEncoded[16], lDecoded[16];
        for (int i = 0; i < 16; ++i) {
            lIn[i] = static_cast<unsigned char>(lRandom());
            lKey[i] = static_cast<unsigned char>(lRandom());
        }
        KPqxFile::EncodeIdBytes(lIn, lKey, lEncoded);
        KPqxFile::DecodeIdBytes(lEncoded, lKey, lDecoded);
        ASSERT_EQ(std::memcmp(lIn, lDecoded, 16), 0) << "round " << lRound;
    }

    KPqxFile lFile(true);
    ASSERT_TRUE(lFile.SetTimeStampFromText("2012-03-04 05:06:07:890"));
    unsigned char lKey[16], lFileId[16], lFooter[16];
    lFile.GetTimeKeyBytes(lKey);
    KPqxFile::EncodeIdBytes(KPqxFileIdentityKeys::Current().mIdentity, lKey, lFileId);
    lFile.BuildFooterId(lFooter);
    EXPECT_TRUE(lFile.CompareFooterId(lFooter, lFileId));

    KPqxFile lOther(true);
    ASSERT_TRUE(lOther.SetTimeStampFromText("2012-03-04 05:06:08:890"));
    lOther.BuildFooterId(lFooter);
    EXPECT_FALSE(lFile.CompareFooterId(lFooter, lFileId));
}

TEST(PqxPassword, ScramblingIsInvertedByUnscrambling)
{
    for (const std::string lText : {"", "a", "secret", "Longer pass phrase 12345"}) {
        const std::string lScrambled = KPqxFile::EncodePasswordText(lText);
        EXPECT_EQ(lScrambled.size(), lText.size());
        if (lText.size() > 1) {
            EXPECT_NE(lScrambled, lText);
        }
        EXPECT_EQ(KPqxFile::DecodePasswordText(lScrambled), lText);
    }
}

TEST(PqxPassword, OneNodeIdPerSectionAndTheCheckUnlocksOnce)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("locked.pqx");
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false));
    lFile.WritePasswordField("secret");
    lFile.WritePasswordField("other");
    EXPECT_TRUE(lFile.IsPasswordStored());
    ASSERT_TRUE(lFile.ProjectClose());
    const std::vector<std::string> lListing = PqxListing(lPath);
    size_t lNodeIds = 0;
    for (const std::string &lLine : lListing)
        lNodeIds += lLine.rfind("record /NodeId ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lNodeIds, 1u);

    KPqxFile lReader;
    EXPECT_TRUE(lReader.CheckPassword("anything")) << "no stored password";
    lReader.SetVersion7(true);
    ASSERT_TRUE(lReader.ProjectOpenFile(lPath.c_str(), nullptr, false, true)) << lReader.GetLastErrorString();
    EXPECT_TRUE(lReader.IsPasswordStored());
    EXPECT_FALSE(lReader.CheckPassword("wrong"));
    EXPECT_TRUE(lReader.CheckPassword("secret"));
    // Once unlocked, nothing is compared any more.
    EXPECT_TRUE(lReader.CheckPassword("wrong"));
    lReader.ProjectClose();
}

TEST(PqxPassword, TheStoredPasswordIsNodeIdElseParam2a)
{
    struct Case
    {
        bool mNodeId;
        bool mParam2a;
        const char *mRight;
    };
    const Case lCases[] = {{true, true, "secret"}, {false, true, "older"}, {false, false, nullptr}};
    for (const Case &c : lCases) {
        SCOPED_TRACE(testing::Message() << c.mNodeId << c.mParam2a);
        StreamFolder lFolder;
        const std::string lPath = lFolder.File("locked.pqx");
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false));
        if (c.mParam2a)
            lFile.FieldWriteStringField("Param2a", KPqxFile::EncodePasswordText("older").c_str());
        if (c.mNodeId)
            lFile.WritePasswordField("secret");
        ASSERT_TRUE(lFile.ProjectClose());

        KPqxFile lReader;
        lReader.SetVersion7(true);
        ASSERT_TRUE(lReader.ProjectOpenFile(lPath.c_str(), nullptr, false, true)) << lReader.GetLastErrorString();
        EXPECT_EQ(lReader.IsPasswordStored(), c.mRight != nullptr);
        if (c.mRight) {
            EXPECT_FALSE(lReader.CheckPassword(std::string(c.mRight) == "secret" ? "older" : "secret"));
            EXPECT_TRUE(lReader.CheckPassword(c.mRight));
        }
        // Reading the password left the cursors where they were.
        EXPECT_TRUE(lReader.FieldReadBegin("FileId"));
        lReader.ProjectClose();
    }
}

TEST(PqxPassword, APasswordThatCannotBeStoredAsAStringIsNotWritten)
{
    // The scrambled form starts with the password's first byte XOR the start byte: zero here.
    const char lPassword[] = {char(KPqxFileIdentityKeys::Current().mStartByte), 'x', '\0'};
    ASSERT_EQ(KPqxFile::EncodePasswordText(lPassword)[0], '\0');
    KPqxFile lFile(true);
    ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
    const int64_t lPosition = lFile.GetStreamPosition();
    lFile.WritePasswordField(lPassword);
    EXPECT_FALSE(lFile.IsPasswordStored());
    EXPECT_EQ(lFile.GetStreamPosition(), lPosition);
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    lFile.ProjectClose();
}

namespace {

void PqxCountingRandom(unsigned char *outBytes, size_t pCount)
{
    for (size_t i = 0; i < pCount; ++i)
        outBytes[i] = static_cast<unsigned char>(i * 7 + 3);
}

} // namespace

TEST(PqxPassword, KeyBlocksAreReproducibleWithAFixedSourceAndReadBack)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("keys.pqx");
    KPqxFile::SetRandomSource(PqxCountingRandom);
    unsigned char lWritten[16];
    {
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, true, false));
        ASSERT_TRUE(lFile.WriteEncryptionKeyBlock(lWritten));
        ASSERT_TRUE(lFile.ProjectClose());
    }
    KPqxFile::SetRandomSource(nullptr);
    const std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
    ASSERT_GE(lBytes.size(), size_t(KPqxFileConstants::kKeyBlockSize));
    for (size_t i = 0; i < size_t(KPqxFileConstants::kKeyBlockSize); ++i)
        ASSERT_EQ(lBytes[i], static_cast<unsigned char>(i * 7 + 3)) << i;
    const size_t lAt = size_t(KPqxFileIdentityKeys::Current().mKeyPosition);
    EXPECT_EQ(std::memcmp(lWritten, lBytes.data() + lAt, 16), 0);
    {
        // Without a file start the lenient opening reads from the first byte.
        KPqxFile lReader;
        ASSERT_TRUE(lReader.ProjectOpenFile(lPath.c_str(), nullptr, false, false)) << lReader.GetLastErrorString();
        ASSERT_EQ(lReader.GetStreamPosition(), 0);
        unsigned char lRead[16];
        ASSERT_TRUE(lReader.ReadKeyBlock(lRead));
        EXPECT_EQ(std::memcmp(lRead, lWritten, 16), 0);
        EXPECT_FALSE(lReader.ReadKeyBlock(lRead)) << "the file ends before a second block";
        EXPECT_EQ(lReader.GetLastErrorID(), KPqxFile::eFileCorrupted);
    }

    KPqxFile lDirect;
    ASSERT_TRUE(lDirect.ProjectCreateDirect(lFolder.File("k2.pqx").c_str(), nullptr, 7100, true, false));
    unsigned char lOther[16];
    ASSERT_TRUE(lDirect.WriteEncryptionKeyBlock(lOther));
    EXPECT_NE(std::memcmp(lOther, lWritten, 16), 0) << "the system source differs from the counting one";
    lDirect.ProjectClose();
}

} // namespace pqxsdk_2012_0::test
