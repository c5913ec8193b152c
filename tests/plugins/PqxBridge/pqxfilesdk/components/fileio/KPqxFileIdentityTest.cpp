// The identity fields of binary sections checked at opening, and enciphered files written,
// checked and read back.
#include "PqxFileFixtures.h"

#include "fileio/KPqxCrcStream.h"
#include "fileio/KPqxStream.h"

#include <algorithm>
#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

void PqxStepRandom(unsigned char *outBytes, size_t pCount)
{
    for (size_t i = 0; i < pCount; ++i)
        outBytes[i] = static_cast<unsigned char>(i * 7 + 3);
}

/// Fixes the key block source while it lives.
class PqxFixedRandomScope
{
public:
    PqxFixedRandomScope() { KPqxFile::SetRandomSource(PqxStepRandom); }
    ~PqxFixedRandomScope() { KPqxFile::SetRandomSource(nullptr); }
};

/// Where the text first occurs in the bytes; npos when it does not.
size_t PqxFind(const std::vector<unsigned char> &pBytes, const std::string &pText)
{
    const auto lFound = std::search(pBytes.begin(), pBytes.end(), pText.begin(), pText.end());
    return lFound == pBytes.end() ? std::string::npos : size_t(lFound - pBytes.begin());
}

void PqxReplace(std::vector<unsigned char> &pBytes, const std::string &pText, const std::string &pBy)
{
    const size_t lAt = PqxFind(pBytes, pText);
    ASSERT_NE(lAt, std::string::npos) << pText;
    std::copy(pBy.begin(), pBy.end(), pBytes.begin() + long(lAt));
}

/// Opens the bytes with the main section; the error when that fails, -1 when it opens.
int PqxOpenError(std::vector<unsigned char> &pBytes, bool pCheckCrc = false)
{
    KPqxFile lFile;
    lFile.SetVersion7(true);
    const bool lOpened = lFile.ProjectOpenMemory(pBytes.data(), pBytes.size(), nullptr, pCheckCrc, true);
    EXPECT_EQ(lOpened, lFile.GetLastErrorID() == -1) << lFile.GetLastErrorString();
    return lFile.GetLastErrorID();
}

/// A number, a text, an array and the password "pass".
void PqxWriteSomeFields(KPqxFile &pFile)
{
    pFile.FieldWriteIntField("Answer", 42);
    pFile.FieldWriteStringField("Name", "Secret name");
    const double lValues[] = {1.5, -2.25, 3.0};
    pFile.FieldWriteBegin("Values");
    pFile.FieldWriteDoubleArray(3, lValues);
    pFile.FieldWriteEnd();
    pFile.WritePasswordField("pass");
    EXPECT_EQ(pFile.GetLastErrorID(), -1) << pFile.GetLastErrorString();
}

/// A binary file of those fields, enciphered or not, written in memory under the fixed clock.
std::vector<unsigned char> PqxWriteFields(bool pEncrypted)
{
    const PqxFixedClockScope lClock;
    KPqxFile lFile;
    lFile.SetVersion7(true);
    EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, pEncrypted));
    PqxWriteSomeFields(lFile);
    return PqxCloseToBytes(lFile);
}

/// Appends the file's CRC through a writing CRC stream.
void PqxAppendCrc(const std::string &pPath)
{
    KPqxStream *lPlain = KPqxFile::CreateStream();
    ASSERT_TRUE(lPlain->Open(pPath.c_str(), "r+b"));
    lPlain->Seek(eKPqxSeekEnd, 0);
    KPqxCrcStream lCrc(0, lPlain, eKPqxStreamWriting, true);
    EXPECT_TRUE(lCrc.Close());
}

} // namespace

TEST(PqxFileIdentity, ASectionOpensOnlyWhenItsIdentityMatchesItsFooter)
{
    const std::vector<unsigned char> lWritten = PqxWriteFields(false);
    // The file identifier's 16 bytes follow "FileId", its code 'R' and its length.
    const size_t lIdAt = PqxFind(lWritten, "FileId") + 6 + 5;
    const std::vector<unsigned char> lId(lWritten.begin() + long(lIdAt), lWritten.begin() + long(lIdAt) + 16);
    ASSERT_EQ(std::count(lId.begin(), lId.end(), 0), 0) << "a string of these bytes would be cut";
    struct Case
    {
        const char *mName;
        std::function<void(std::vector<unsigned char> &)> mPatch;
        int mError;
    };
    // The section's field, not the header extension's "CreationTimeStamp": with its name length.
    const std::string lCreationTime = std::string("\x0c") + "CreationTime";
    const std::string lCreationTimf = std::string("\x0c") + "CreationTimf";
    const Case lCases[] = {
        {"intact", [](std::vector<unsigned char> &) {}, -1},
        {"another creation time",
         [](std::vector<unsigned char> &b) { PqxReplace(b, "2026-12-31 15:04:05:678", "2026-12-31 15:04:06:678"); },
         KPqxFile::eFileCorrupted},
        {"no creation time", [&](std::vector<unsigned char> &b) { PqxReplace(b, lCreationTime, lCreationTimf); },
         KPqxFile::eFileCorrupted},
        {"no file identifier", [](std::vector<unsigned char> &b) { PqxReplace(b, "FileId", "FileIe"); },
         KPqxFile::eFileCorrupted},
        {"neither, and a footer follows",
         [&](std::vector<unsigned char> &b) {
             PqxReplace(b, "FileId", "FileIe");
             PqxReplace(b, lCreationTime, lCreationTimf);
         },
         KPqxFile::eFileCorrupted},
        // A string holding the identifier under the older name serves as well.
        {"a source string",
         [](std::vector<unsigned char> &b) { PqxReplace(b, "FileIdR", "SourceS"); },
         -1},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mName);
        std::vector<unsigned char> lBytes = lWritten;
        c.mPatch(lBytes);
        EXPECT_EQ(PqxOpenError(lBytes), c.mError);
    }

    // The section's creation time becomes the file's time stamp.
    std::vector<unsigned char> lBytes = lWritten;
    KPqxFile lFile;
    lFile.SetVersion7(true);
    ASSERT_TRUE(lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true));
    EXPECT_STREQ(lFile.GetTimeStampText().BufferConst(), "2026-12-31 15:04:05:678");
    lFile.ProjectClose();

    // A big-endian section's identity reads the same.
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("big.pqx");
    {
        const PqxFixedClockScope lClock;
        KPqxFile lBig;
        lBig.SetVersion7(true);
        ASSERT_TRUE(lBig.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, true, false));
        lBig.SetBigEndian(true);
        ASSERT_TRUE(lBig.ProjectWriteHeader());
        PqxWriteSomeFields(lBig);
        ASSERT_TRUE(lBig.ProjectClose());
    }
    std::vector<unsigned char> lBigBytes = ReadFileBytes(lPath);
    ASSERT_EQ(lBigBytes[22], 1);
    EXPECT_EQ(PqxOpenError(lBigBytes), -1);
}

TEST(PqxFileIdentity, ASectionWithoutIdentityOpensOnlyWhenNothingFollowsIt)
{
    std::vector<unsigned char> lFooted = PqxEmptyFile(6100);
    EXPECT_EQ(PqxOpenError(lFooted), KPqxFile::eFileCorrupted);
    std::vector<unsigned char> lBare(lFooted.begin(), lFooted.begin() + KPqxFileConstants::kFileStartSize +
                                                          KPqxFileConstants::kNullRecordSize);
    EXPECT_EQ(PqxOpenError(lBare), -1);
}

TEST(PqxPassword, AnEncipheredFileIsWrittenEncipheredAndReadsBack)
{
    const PqxFixedRandomScope lRandom;
    const std::vector<unsigned char> lPlain = PqxWriteFields(false);
    const std::vector<unsigned char> lBytes = PqxWriteFields(true);
    EXPECT_EQ(PqxWriteFields(true), lBytes) << "byte-reproducible with a fixed clock and random source";
    EXPECT_NE(PqxFind(lPlain, "Secret name"), std::string::npos);
    EXPECT_EQ(PqxFind(lBytes, "Secret name"), std::string::npos);
    EXPECT_EQ(PqxFind(lBytes, "Answer"), std::string::npos);
    // The header extension and its null record stay plain; the key block follows them.
    const size_t lKeyAt = kPqxBinaryHeaderEnd;
    ASSERT_GT(lBytes.size(), lKeyAt + KPqxFileConstants::kKeyBlockSize);
    for (size_t i = 0; i < size_t(KPqxFileConstants::kKeyBlockSize); ++i)
        ASSERT_EQ(lBytes[lKeyAt + i], static_cast<unsigned char>(i * 7 + 3)) << i;
    EXPECT_NE(PqxFind(lBytes, "EncryptionType"), std::string::npos);
    // The enciphered part is made of whole cipher blocks.
    EXPECT_EQ((lBytes.size() - lKeyAt - KPqxFileConstants::kKeyBlockSize) % 16, 0u);

    std::vector<unsigned char> lRead = lBytes;
    KPqxFile lFile;
    lFile.SetVersion7(true);
    ASSERT_TRUE(lFile.ProjectOpenMemory(lRead.data(), lRead.size(), nullptr, false, true)) << lFile.GetLastErrorString();
    EXPECT_TRUE(lFile.IsEncrypted());
    EXPECT_EQ(lFile.FieldReadIntField("Answer"), 42);
    EXPECT_STREQ(lFile.FieldReadStringField("Name").BufferConst(), "Secret name");
    ASSERT_TRUE(lFile.FieldReadBegin("Values"));
    int lCount = 0;
    const double *lValues = lFile.FieldReadDoubleArray(lCount);
    ASSERT_EQ(lCount, 3);
    EXPECT_EQ(std::vector<double>(lValues, lValues + 3), (std::vector<double>{1.5, -2.25, 3.0}));
    lFile.FieldReadEnd();
    EXPECT_TRUE(lFile.IsPasswordStored());
    EXPECT_FALSE(lFile.CheckPassword("wrong"));
    EXPECT_TRUE(lFile.CheckPassword("pass"));
    lFile.ProjectClose();

    // Written into a block of the caller's, or on disk, it holds the same bytes.
    {
        const PqxFixedClockScope lClock;
        std::vector<unsigned char> lBlock(4096, 0xEE);
        KPqxFile lGiven;
        lGiven.SetVersion7(true);
        ASSERT_TRUE(lGiven.ProjectCreateMemory(lBlock.data(), lBlock.size(), nullptr, true, true));
        PqxWriteSomeFields(lGiven);
        void *lMemory = nullptr;
        size_t lSize = 0;
        ASSERT_TRUE(lGiven.ProjectClose(&lMemory, &lSize));
        ASSERT_EQ(lMemory, lBlock.data());
        EXPECT_EQ(std::vector<unsigned char>(lBlock.begin(), lBlock.begin() + long(lSize)), lBytes);
    }
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("enciphered.pqx");
    {
        const PqxFixedClockScope lClock;
        KPqxFile lDisk;
        lDisk.SetVersion7(true);
        ASSERT_TRUE(lDisk.ProjectCreate(lPath.c_str(), nullptr, true, true));
        PqxWriteSomeFields(lDisk);
        ASSERT_TRUE(lDisk.ProjectClose());
    }
    EXPECT_EQ(ReadFileBytes(lPath), lBytes);
}

TEST(PqxPassword, AnEncipheredFileNeedsItsCrcTrailerWhenChecked)
{
    const PqxFixedRandomScope lRandom;
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("enciphered.pqx");
    WriteFileBytes(lPath, PqxWriteFields(true));
    {
        // Without a trailer the check fails, and only the check.
        std::vector<unsigned char> lBytes = ReadFileBytes(lPath);
        EXPECT_EQ(PqxOpenError(lBytes, false), -1);
        KPqxFile lFile;
        lFile.SetVersion7(true);
        EXPECT_FALSE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, true, true));
        EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eCrcCheckFailed);
        EXPECT_STREQ(lFile.GetLastErrorString(), "CRC check failed");
    }
    PqxAppendCrc(lPath);
    {
        KPqxFile lFile;
        lFile.SetVersion7(true);
        ASSERT_TRUE(lFile.ProjectOpenFile(lPath.c_str(), nullptr, true, true)) << lFile.GetLastErrorString();
        EXPECT_TRUE(lFile.CheckEncryptedFile());
        EXPECT_EQ(lFile.FieldReadIntField("Answer"), 42);
        unsigned char lPeek[16];
        const int64_t lPosition = lFile.GetStreamPosition();
        EXPECT_EQ(lFile.PeekBytes16(lPeek), 16);
        EXPECT_EQ(lFile.GetStreamPosition(), lPosition);
        lFile.ProjectClose();
    }
    // One changed byte inside the enciphered part fails the check.
    std::vector<unsigned char> lTampered = ReadFileBytes(lPath);
    lTampered[kPqxBinaryHeaderEnd + KPqxFileConstants::kKeyBlockSize + 20] ^= 0x40;
    EXPECT_EQ(PqxOpenError(lTampered, true), KPqxFile::eCrcCheckFailed);
}

} // namespace pqxsdk_2012_0::test
