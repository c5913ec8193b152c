/*
 * Checks how KPqxFile creates and finishes files on disk, in a block it grows itself and in a
 * block of the caller's. A typical test creates a file, writes a tree through the shared helpers,
 * closes it and compares raw bytes or a listing, since ProjectClose completes the file and, for
 * memory, hands out block and size. Errors stay in the file object as an ID, with -1 for none, and
 * later writes then change nothing. Closing also restores the default mode and version, so those
 * of a created file are read before it.
 */
#include "PqxFileFixtures.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/resource.h>

namespace pqxsdk_2012_0::test {
namespace {

namespace fs = std::filesystem;

TEST(PqxFileCreate, WriteVersionsAreClampedAndSplit)
{
    const std::pair<int, int> lClamps[] = {{7000, 7100}, {7099, 7100}, {5800, 5800}, {6100, 6100},
                                           {7100, 7100}, {7200, 7200}, {7300, 7200}, {0, 7200}};
    for (const auto &[lVersion, lClamped] : lClamps)
        EXPECT_EQ(KPqxFile::ClampWriteVersion(lVersion), lClamped) << lVersion;
    struct Split
    {
        int mVersion, mMajor, mMinor, mRevision;
    };
    for (const Split &lCase : {Split{7100, 7, 1, 0}, Split{6100, 6, 1, 0}, Split{7305, 7, 3, 5}}) {
        // Starting at -1 makes an output that is never set show up, because 0 is a valid result:
        // 7100 gives 7, 1 and 0.
        int lMajor = -1, lMinor = -1, lRevision = -1;
        KPqxSplitFileVersion(lCase.mVersion, lMajor, lMinor, lRevision);
        EXPECT_EQ(lMajor, lCase.mMajor);
        EXPECT_EQ(lMinor, lCase.mMinor);
        EXPECT_EQ(lRevision, lCase.mRevision);
    }
}

TEST(PqxFileCreate, CreatedFilesGetTheNativeExtensionUnlessTheyHaveItOrAreTemporary)
{
    // The extension is appended, not exchanged, so scene.abc becomes scene.abc.pqx. Its match
    // ignores case, which keeps scene.PQX as given.
    const std::pair<const char *, const char *> lNames[] = {
        {"scene", "scene.pqx"}, {"scene.tmp", "scene.tmp"}, {"scene.PQX", "scene.PQX"}, {"scene.abc", "scene.abc.pqx"}};
    for (const auto &[lGiven, lWritten] : lNames) {
        StreamFolder lFolder;
        KPqxFile lFile;
        ASSERT_TRUE(lFile.ProjectCreate(lFolder.File(lGiven).c_str(), nullptr, true, false)) << lGiven;
        EXPECT_STREQ(lFile.GetFileName(), lWritten);
        EXPECT_EQ(lFile.GetOpenMode(), eKPqxFileCreated);
        EXPECT_TRUE(lFile.ProjectClose());
        EXPECT_TRUE(fs::is_regular_file(lFolder.File(lWritten))) << lWritten;
        const std::vector<std::string> lListing = PqxListing(lFolder.File(lWritten));
        // Entries 1 and size - 2 are read below, so a shorter listing has to stop the test here.
        ASSERT_GE(lListing.size(), 3u) << lWritten;
        EXPECT_EQ(lListing[1], "record /PQXHeaderExtension at=27 end=457 count=0 length=0 block");
        EXPECT_EQ(lListing[lListing.size() - 2], "null 0 at=" + std::to_string(kPqxBinaryBodyStart)) << lWritten;
        EXPECT_EQ(lListing.back().rfind("footer ", 0), 0u) << lWritten;
    }
}

TEST(PqxFileCreate, CreatingOverAFileRemovesItAndItsDataFolderWithoutFollowingLinks)
{
    StreamFolder lFolder;
    const std::string lOutside = lFolder.File("outside.txt");
    WriteFileBytes(lOutside, {'k', 'e', 'e', 'p'});
    fs::create_directories(lFolder.File("scene.pqd/inner"));
    WriteFileBytes(lFolder.File("scene.pqd/inner/old.bin"), {1, 2, 3});
    // Removing the data folder has to delete this link itself; following it would destroy
    // outside.txt, whose four bytes are compared at the end.
    fs::create_symlink(lOutside, lFolder.File("scene.pqd/link"));
    // Longer than the new file, so old bytes left in place would show in the final size: 637 + 13
    // + 16 + 6 + 144 = 816.
    WriteFileBytes(lFolder.File("scene.pqx"), std::vector<unsigned char>(5000, 'x'));

    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreate(lFolder.File("scene").c_str(), nullptr, true, false));
    // Checked before the close: the folder is gone once ProjectCreate has returned.
    EXPECT_FALSE(fs::exists(lFolder.File("scene.pqd")));
    ASSERT_TRUE(lFile.ProjectClose());
    EXPECT_EQ(ReadFileBytes(lOutside), (std::vector<unsigned char>{'k', 'e', 'e', 'p'}));
    // The header extension and the identity fields to 637, the null record, the footer
    // identifier, 6 bytes of padding and the footer.
    EXPECT_EQ(fs::file_size(lFolder.File("scene.pqx")), kPqxBinaryBodyStart + 13 + 16 + 6 + 144);
}

TEST(PqxFileCreate, FreshAndClosedFilesHoldTheDefaultState)
{
    KPqxFile lFresh;
    // Used for the fresh and the closed file alike, so a value that ProjectClose fails to reset
    // breaks the second call. Line length and the compression switch are checked apart, because
    // SetVersion7 and SetCompression change them before creation.
    const auto lExpectDefault = [](const KPqxFile &pFile) {
        EXPECT_EQ(pFile.GetFileVersion(), 7200);
        EXPECT_EQ(pFile.GetOpenMode(), eKPqxFileReadOnly);
        EXPECT_EQ(pFile.GetCurrentSection(), -1);
        EXPECT_EQ(pFile.GetExtendedSectionCount(), 0);
        EXPECT_EQ(pFile.GetSectionVersion(0), 0);
        EXPECT_EQ(pFile.GetStreamPosition(), -1);
        EXPECT_EQ(pFile.GetCompressionMinimumSize(), 1024);
        EXPECT_EQ(pFile.GetCompressionLevel(), 3);
        EXPECT_EQ(pFile.GetLastErrorID(), -1);
    };
    lExpectDefault(lFresh);
    EXPECT_FALSE(lFresh.IsCompressionActive());
    EXPECT_EQ(lFresh.GetMaxLineLength(), 120);
    EXPECT_TRUE(lFresh.ProjectClose()) << "nothing was open";
    EXPECT_EQ(std::string(lFresh.GetError().GetErrorString(12)), "Read error");
    EXPECT_EQ(lFresh.GetError().GetErrorCount(), 13);

    StreamFolder lFolder;
    KPqxFile lFile;
    lFile.SetVersion7(true);
    EXPECT_EQ(lFile.GetMaxLineLength(), 256);
    lFile.SetCompression(true);
    EXPECT_TRUE(lFile.IsCompressionActive());
    KPqxFileHeaderInfo lInfo;
    // Differs from the default 7200, which makes the reset after closing visible.
    lInfo.mFileVersion = 6100;
    ASSERT_TRUE(lFile.ProjectCreate(lFolder.File("state").c_str(), nullptr, true, false, &lInfo));
    EXPECT_EQ(lFile.GetFileVersion(), 6100);
    EXPECT_EQ(lFile.GetCurrentSection(), 0);
    EXPECT_TRUE(lFile.IsSectionBeingWritten());
    EXPECT_TRUE(lFile.IsBinary());
    EXPECT_TRUE(lFile.ProjectClose());
    lExpectDefault(lFile);
    EXPECT_FALSE(lFile.IsBinary());
    lFile.SetVersion7(false);
    EXPECT_EQ(lFile.GetMaxLineLength(), 120);
}

// One record inside another's block. With header and footer it still fits the 4096-byte block that
// a test below hands in.
void WriteSmallTree(KPqxFile &pFile)
{
    pFile.FieldWriteBegin("Objects");
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteBegin("Model");
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

/// Values of every scalar kind one by one in nested records, some thousand of them: several
/// times the C library's write buffer, with header patches going back between them.
void WriteManyScalars(KPqxFile &pFile, int pRecords)
{
    pFile.FieldWriteBegin("Objects");
    pFile.FieldWriteBlockBegin();
    for (int r = 0; r < pRecords; ++r) {
        pFile.FieldWriteBegin(r % 2 ? "Model" : "Geometry");
        // Seven values in 40 rounds make 280 per record, so 60 records give 16,800. They depend on
        // r and i alone, so two runs produce identical bytes.
        for (int i = 0; i < 40; ++i) {
            pFile.FieldWriteInt(r * 1000 + i);
            pFile.FieldWriteDouble(r + i / 7.0);
            pFile.FieldWriteFloat(float(i) / 3.0f);
            // The shift binds tighter than the or: r lands in the upper half and i in the low
            // bits, so from r = 1 on the upper half is filled too.
            pFile.FieldWriteLong(int64_t(r) << 40 | i);
            pFile.FieldWriteBool(i % 3 == 0);
            pFile.FieldWriteCharacter(char('a' + i % 26));
            pFile.FieldWriteShort(int16_t(-i));
        }
        pFile.FieldWriteBlockBegin();
        pFile.FieldWriteIntField("Count", r);
        pFile.FieldWriteBlockEnd();
        pFile.FieldWriteEnd();
    }
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

TEST(PqxFileCreate, AFileCreatedInMemoryEqualsTheSameFileOnDisk)
{
    // The two files are created one after the other; with a running clock their creation times and
    // footer identifiers could differ.
    const PqxFixedClockScope lClock;
    StreamFolder lFolder;
    KPqxFile lMemory;
    void *lBlock = nullptr;
    size_t lSize = 0;
    // Thousands of values one by one over several write buffers of the disk file, with header
    // patches going back between them, and a small tree (the file that stays on disk).
    const std::function<void(KPqxFile &)> lTrees[] = {[](KPqxFile &f) { WriteManyScalars(f, 60); }, WriteSmallTree};
    size_t lLargest = 0;
    // The small tree has to come last: same.pqx is written anew in each pass, and the check with
    // the caller's block after the loop compares against the small one.
    for (const auto &lTree : lTrees) {
        KPqxFile lDisk;
        ASSERT_TRUE(lDisk.ProjectCreate(lFolder.File("same").c_str(), nullptr, true, false));
        EXPECT_EQ(lDisk.GetTimeStamp().mMillisecond, 678);
        lTree(lDisk);
        EXPECT_EQ(lDisk.GetLastErrorID(), -1);
        ASSERT_TRUE(lDisk.ProjectClose());

        // With no block given the file grows its own, which belongs to the caller after the close
        // and is released with KPqxMemFree.
        ASSERT_TRUE(lMemory.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
        lTree(lMemory);
        ASSERT_TRUE(lMemory.ProjectClose(&lBlock, &lSize));
        ASSERT_NE(lBlock, nullptr);
        const auto *lBytes = static_cast<const unsigned char *>(lBlock);
        EXPECT_EQ(std::vector<unsigned char>(lBytes, lBytes + lSize), ReadFileBytes(lFolder.File("same.pqx")));
        KPqxMemFree(lBlock);
        lLargest = std::max(lLargest, lSize);
    }
    // Guards the test itself: without a file above 61,440 bytes the comparison would say little
    // about crossing write buffers.
    EXPECT_GT(lLargest, 60u * 1024u);

    // A block of the caller's stays the caller's, handed back with the bytes written.
    std::vector<unsigned char> lOwn(4096, 0xEE);
    ASSERT_TRUE(lMemory.ProjectCreateMemory(lOwn.data(), lOwn.size(), nullptr, true, false));
    WriteSmallTree(lMemory);
    ASSERT_TRUE(lMemory.ProjectClose(&lBlock, &lSize));
    EXPECT_EQ(lBlock, lOwn.data());
    // lSize counts the bytes written, not the 4096 of the block, so the filler behind them stays
    // out of the comparison.
    EXPECT_EQ(std::vector<unsigned char>(lOwn.begin(), lOwn.begin() + std::ptrdiff_t(lSize)),
              ReadFileBytes(lFolder.File("same.pqx")));
}

TEST(PqxFileCreate, AGrownBlockIsTheCallersAndOutlivesTheFilesWrittenAfterIt)
{
    // Plain and enciphered: the block comes from the end of either stream chain.
    for (const bool lEncrypted : {false, true}) {
        KPqxFile lMemory;
        lMemory.SetVersion7(true);
        void *lFirst = nullptr;
        size_t lFirstSize = 0;
        ASSERT_TRUE(lMemory.ProjectCreateMemory(nullptr, 0, nullptr, true, lEncrypted));
        WriteManyScalars(lMemory, 20);
        ASSERT_TRUE(lMemory.ProjectClose(&lFirst, &lFirstSize));
        ASSERT_NE(lFirst, nullptr);
        const auto *lBytes = static_cast<const unsigned char *>(lFirst);
        // A copy taken at once. lBytes still points at the block itself, so the comparison below
        // sees a change made to it in the meantime.
        const std::vector<unsigned char> lWritten(lBytes, lBytes + lFirstSize);
        // The same file object writes other files, and another one is dropped while open:
        // the first block is untouched by either.
        for (int i = 0; i < 2; ++i) {
            void *lNext = nullptr;
            size_t lNextSize = 0;
            ASSERT_TRUE(lMemory.ProjectCreateMemory(nullptr, 0, nullptr, true, lEncrypted));
            WriteManyScalars(lMemory, 3 + i);
            ASSERT_TRUE(lMemory.ProjectClose(&lNext, &lNextSize));
            EXPECT_NE(lNext, lFirst);
            KPqxMemFree(lNext);
        }
        // This file is still open when lGone is destroyed without ProjectClose, so the first block
        // is compared with one file unfinished and another abandoned.
        ASSERT_TRUE(lMemory.ProjectCreateMemory(nullptr, 0, nullptr, true, lEncrypted));
        WriteSmallTree(lMemory);
        {
            KPqxFile lGone;
            ASSERT_TRUE(lGone.ProjectCreateMemory(nullptr, 0, nullptr, true, lEncrypted));
            WriteSmallTree(lGone);
        }
        EXPECT_EQ(std::vector<unsigned char>(lBytes, lBytes + lFirstSize), lWritten) << lEncrypted;
        // The block holds the whole file: it opens.
        KPqxFile lRead;
        lRead.SetVersion7(true);
        EXPECT_TRUE(lRead.ProjectOpenMemory(lFirst, lFirstSize, nullptr, false, true)) << lEncrypted;
        EXPECT_EQ(lRead.GetLastErrorID(), -1) << lEncrypted;
        // The reader was opened on this very block, so it is closed before the block is freed.
        lRead.ProjectClose();
        KPqxMemFree(lFirst);
    }
}

TEST(PqxFileCreate, ARefusedWriteIsNoSpaceLeftAndStopsEveryLaterWrite)
{
    const size_t h = kPqxBinaryBodyStart;
    // Room for "Model" with its 18 bytes and 19 more. The second record needs 13 + 26 = 39: its 13
    // leading bytes fit, up to h + 31, but the name does not. The 0xEE filler tells untouched
    // bytes from written zeros.
    std::vector<unsigned char> lBlock(h + 37, 0xEE);
    KPqxFile lFile;
    ASSERT_TRUE(lFile.ProjectCreateMemory(lBlock.data(), lBlock.size(), nullptr, true, false));
    // With h at 637 its end is 655 = 0x28F, stored as 8F 02 00 00.
    lFile.FieldWriteBegin("Model"); // h to h + 18
    lFile.FieldWriteEnd();
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    lFile.FieldWriteBegin("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); // past h + 37
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eNoSpaceLeftOnDevice);
    EXPECT_STREQ(lFile.GetLastErrorString(), "No space left on device");
    const int64_t lPosition = lFile.GetStreamPosition();
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBegin("C");
    lFile.FieldWriteBlockEnd();
    EXPECT_EQ(lFile.GetStreamPosition(), lPosition);
    lFile.ProjectClose();
    // "Model" was patched when the next record began; that one never is.
    EXPECT_EQ(std::vector<unsigned char>(lBlock.begin() + long(h), lBlock.begin() + long(h) + 4),
              (std::vector<unsigned char>{uint8_t((h + 18) & 0xFF), uint8_t((h + 18) >> 8), 0, 0}));
    EXPECT_EQ(std::vector<unsigned char>(lBlock.begin() + long(h) + 18, lBlock.begin() + long(h) + 30),
              std::vector<unsigned char>(12, 0));
    // The name length went out before the name was refused. It follows the twelve zeros of the
    // second record, at h + 18 + 12.
    EXPECT_EQ(lBlock[h + 30], 26);
}

/// In a child process: writes doubles under a file size limit that makes the system refuse the
/// bytes past it. 0 when they stop with a full device within a write buffer past the limit
/// and nothing goes out afterwards.
int PqxWriteValuesPastASizeLimit(const std::string &pPath)
{
    constexpr int64_t kLimit = 32768;
    // By default this signal ends the process when the limit is exceeded; ignored, it lets the
    // write fail with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    // Lowers the hard limit as well, which an ordinary process cannot raise again, so this must
    // not run in the test process itself.
    const rlimit lLimit = {rlim_t(kLimit), rlim_t(kLimit)};
    if (setrlimit(RLIMIT_FSIZE, &lLimit) != 0)
        return 1;
    KPqxFile lFile;
    if (!lFile.ProjectCreate(pPath.c_str(), nullptr, true, false))
        return 2;
    lFile.FieldWriteBegin("Values");
    int64_t lAt = -1;
    // The count is a mere bound: 100000 doubles of eight bytes are 800,000 bytes, far beyond the
    // range accepted below.
    for (int i = 0; i < 100000 && lFile.GetLastErrorID() == -1; ++i) {
        lAt = lFile.GetStreamPosition();
        lFile.FieldWriteDouble(i);
    }
    // lAt is where the refused value began. Buffering can delay the refusal, so it may lie past
    // the limit, up to 32768 + 65536 = 98304; the lower bound leaves room for a value that
    // straddles the limit.
    if (lFile.GetLastErrorID() != KPqxFile::eNoSpaceLeftOnDevice || lAt < kLimit - 9 || lAt > kLimit + 65536)
        return 3;
    const int64_t lStopped = lFile.GetStreamPosition();
    lFile.FieldWriteDouble(1.0);
    lFile.FieldWriteInt(1);
    // 0 is success; 1 to 4 tell which step failed: setting the limit, creating the file, the error
    // or its place, or a write after it.
    return lFile.GetStreamPosition() == lStopped ? 0 : 4;
}

TEST(PqxFileCreate, ADiskThatRefusesBytesStopsTheValuesWithNoSpaceLeft)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("limited");
    // The limit and the ignored signal stay in the child. _Exit skips exit handlers and the
    // flushing of stdio buffers copied from the parent; the helper has returned by then, so its
    // file object is already destroyed.
    EXPECT_EXIT(std::_Exit(PqxWriteValuesPastASizeLimit(lPath)), testing::ExitedWithCode(0), "");
}

TEST(PqxFileCreate, AFileThatCannotBeCreatedFailsWithItsPath)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("missing/scene");
    KPqxFile lFile;
    EXPECT_FALSE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false));
    EXPECT_EQ(lFile.GetLastErrorID(), KPqxFile::eFileNotCreated);
    // The message carries the added extension, so the path is completed before the creation is
    // tried.
    EXPECT_EQ(std::string(lFile.GetLastErrorString()), "Unable to create file " + lPath + ".pqx");
    EXPECT_FALSE(lFile.WriteFileStart());
}

} // namespace
} // namespace pqxsdk_2012_0::test
