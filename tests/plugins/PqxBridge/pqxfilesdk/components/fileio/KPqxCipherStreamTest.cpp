/*
 * Runs the cipher stream over plain memory streams and disk files, and checks both the bytes that
 * end up stored and the bytes that read back. Most tests write through one cipher stream, close or
 * destroy it so that its last block reaches the plain stream, copy the stored bytes, and read the
 * copy through a second cipher stream. Positions count from the start of the plain stream, so the
 * first enciphered byte is at kClearHead and not at 0. The enciphered region consists of whole
 * 16-byte blocks, and the last one is filled up with zeros.
 */
#include "fileio/KPqxCipherStream.h"
#include "StreamFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::StreamFolder;

namespace {

const unsigned char kStreamKey[16] = {7, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
// Differs from kStreamKey in its first byte only, so a reader that ignored that byte would show
// up.
const unsigned char kOtherKey[16] = {8, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};
constexpr int64_t kClearHead = 10; // bytes in the clear before the region

/// A plain memory stream holding the clear head, with a cipher stream over it from there on.
std::unique_ptr<KPqxCipherStream> CipherOverMemory(KPqxStream *pPlain, const unsigned char *pKey, KPqxStreamMode pMode)
{
    pPlain->SetPosition(kClearHead);
    // The false leaves the plain stream with the caller: the tests still read it after the cipher
    // stream is gone, and their own unique_ptr frees it.
    return std::make_unique<KPqxCipherStream>(pKey, kClearHead, pPlain, pMode, false);
}

std::unique_ptr<KPqxStream> PlainWithHead()
{
    auto lPlain = std::make_unique<KPqxStream>();
    lPlain->OpenMemory(nullptr, 0, true);
    // The text has exactly kClearHead characters, so the two must change together.
    lPlain->Write("clear head", kClearHead);
    return lPlain;
}

/// The stored bytes of a plain memory stream.
std::vector<unsigned char> StoredBytes(KPqxStream &pPlain)
{
    // GetMemory fills in the size, so it has to run before the range is built. The result is a
    // copy and does not depend on the stream afterwards.
    size_t lSize = 0;
    const auto *lBytes = static_cast<const unsigned char *>(pPlain.GetMemory(lSize));
    return {lBytes, lBytes + lSize};
}

/// A plain reading stream over a copy of stored bytes.
std::unique_ptr<KPqxStream> ReopenedPlain(std::vector<unsigned char> &pBytes)
{
    auto lPlain = std::make_unique<KPqxStream>();
    // The stream is given the caller's buffer, so the vector is taken by non-const reference,
    // which a temporary cannot bind to, and callers keep it alive as long as the stream.
    lPlain->OpenMemory(pBytes.data(), pBytes.size(), false);
    return lPlain;
}

} // namespace

// Twenty bytes fill one block and 4 bytes of the next. Closing adds 12 zeros, which makes a region
// of 32 bytes whose last block has index 1.
TEST(PqxCipherStream, WritesWholeBlocksAndReadsThemBack)
{
    auto lPlain = PlainWithHead();
    const char lTwenty[] = "twenty bytes of text";
    {
        auto lCipher = CipherOverMemory(lPlain.get(), kStreamKey, eKPqxStreamWriting);
        EXPECT_EQ(lCipher->GetLastBlock(), -1);
        EXPECT_EQ(lCipher->Tell(), kClearHead);
        EXPECT_EQ(lCipher->Write(lTwenty, 20), 20u);
        // Tell counts the bytes written and not the blocks stored: it gives 30 here, while the
        // plain stream ends up with 42 bytes after the close.
        EXPECT_EQ(lCipher->Tell(), kClearHead + 20);
        EXPECT_TRUE(lCipher->Close());
    }
    auto lStored = StoredBytes(*lPlain);
    ASSERT_EQ(lStored.size(), size_t(kClearHead + 32));
    EXPECT_EQ(std::string(lStored.begin(), lStored.begin() + kClearHead), "clear head");
    // std::search returns the end when it finds nothing, so the clear text must not occur anywhere
    // in the stored bytes.
    EXPECT_EQ(std::search(lStored.begin(), lStored.end(), lTwenty, lTwenty + 20), lStored.end());

    auto lReadPlain = ReopenedPlain(lStored);
    auto lReader = CipherOverMemory(lReadPlain.get(), kStreamKey, eKPqxStreamReading);
    EXPECT_EQ(lReader->GetLastBlock(), 1);
    unsigned char lBack[40] = {};
    // Asks for 40 bytes and gets 32. The length of the text is not kept, so the padding is
    // returned as data and the caller has to know where the text ends.
    EXPECT_EQ(lReader->Read(lBack, sizeof lBack), 32u);
    EXPECT_EQ(std::memcmp(lBack, lTwenty, 20), 0);
    EXPECT_EQ(std::count(lBack + 20, lBack + 32, 0), 12);
    EXPECT_EQ(lReader->Read(lBack, 1), 0u);
    // Back into the middle of the first block: it is read again from its own start.
    ASSERT_EQ(lReader->SetPosition(kClearHead + 5), 0);
    char lAgain[4] = {};
    EXPECT_EQ(lReader->Read(lAgain, 4), 4u);
    EXPECT_EQ(std::memcmp(lAgain, lTwenty + 5, 4), 0);

    // Another key reads other bytes of the same length.
    auto lOtherPlain = ReopenedPlain(lStored);
    auto lOther = CipherOverMemory(lOtherPlain.get(), kOtherKey, eKPqxStreamReading);
    unsigned char lGarbage[40] = {};
    EXPECT_EQ(lOther->Read(lGarbage, sizeof lGarbage), 32u);
    // The returned length does not tell a right key from a wrong one; only the content differs.
    EXPECT_NE(std::memcmp(lGarbage, lBack, 32), 0);
}

// The patch covers region bytes 20 to 23, inside the second block, so the other 12 bytes of that
// block have to survive being enciphered again.
TEST(PqxCipherStream, PatchesChangeOnlyTheirBytes)
{
    auto lPlain = PlainWithHead();
    std::vector<unsigned char> lExpected(32);
    for (size_t i = 0; i < lExpected.size(); ++i)
        lExpected[i] = static_cast<unsigned char>('A' + i);
    {
        auto lCipher = CipherOverMemory(lPlain.get(), kStreamKey, eKPqxStreamWriting);
        lCipher->Write(lExpected.data(), lExpected.size());
        EXPECT_EQ(lCipher->SetPosition(kClearHead + 20), 0);
        lCipher->Write("WXYZ", 4);
        // With 1 as first argument the offset counts from the current position: 34 after the
        // patch, less 10, is 24. This leaves the patched block for the first one, so the change
        // must not be lost on the way.
        lCipher->Seek(1, -10);
        EXPECT_EQ(lCipher->Tell(), kClearHead + 14);
        lCipher->Close();
    }
    std::memcpy(lExpected.data() + 20, "WXYZ", 4);
    auto lStored = StoredBytes(*lPlain);
    // Closing with the position in the middle of the region neither cuts it nor makes it longer.
    ASSERT_EQ(lStored.size(), size_t(kClearHead + 32));
    auto lReadPlain = ReopenedPlain(lStored);
    auto lReader = CipherOverMemory(lReadPlain.get(), kStreamKey, eKPqxStreamReading);
    std::vector<unsigned char> lBack(32);
    EXPECT_EQ(lReader->Read(lBack.data(), lBack.size()), 32u);
    EXPECT_EQ(lBack, lExpected);
}

// A started block counts as a block: 16 bytes end in block 0, 17 bytes in block 1. An empty region
// has no block and gives -1.
TEST(PqxCipherStream, RegionSizesGiveTheirLastBlock)
{
    for (const auto &[lRegion, lLast] : {std::pair<int, int>{0, -1}, {1, 0}, {16, 0}, {17, 1}, {32, 1}, {33, 2}}) {
        // The content is arbitrary, since the last block follows from the size alone.
        std::vector<unsigned char> lBytes(static_cast<size_t>(kClearHead + lRegion), 0x55);
        auto lPlain = ReopenedPlain(lBytes);
        auto lCipher = CipherOverMemory(lPlain.get(), kStreamKey, eKPqxStreamReading);
        EXPECT_EQ(lCipher->GetLastBlock(), lLast) << lRegion;
        // With only the clear head stored, reading must return nothing and not hand out bytes of
        // the head.
        if (lLast < 0) {
            char lByte = 0;
            EXPECT_EQ(lCipher->Read(&lByte, 1), 0u);
            char lLine[4];
            EXPECT_EQ(lCipher->ReadLine(lLine, 4), nullptr);
        }
    }
}

TEST(PqxCipherStream, ReadLineStopsAfterALineFeed)
{
    auto lPlain = PlainWithHead();
    {
        auto lCipher = CipherOverMemory(lPlain.get(), kStreamKey, eKPqxStreamWriting);
        // The return value counts the formatted characters, 11 for the first line and 7 for the
        // second, both line feeds included.
        EXPECT_EQ(lCipher->Printf("first line\n%s\n", "second"), 18);
        lCipher->Close();
    }
    auto lStored = StoredBytes(*lPlain);
    auto lReadPlain = ReopenedPlain(lStored);
    auto lReader = CipherOverMemory(lReadPlain.get(), kStreamKey, eKPqxStreamReading);
    char lLine[32];
    EXPECT_STREQ(lReader->ReadLine(lLine, sizeof lLine), "first line\n");
    // A buffer of 4 takes three characters and the terminating zero. The rest of the line stays in
    // the stream for the next call.
    EXPECT_STREQ(lReader->ReadLine(lLine, 4), "sec");
    EXPECT_STREQ(lReader->ReadLine(lLine, sizeof lLine), "ond\n");
    // The padding zeros read as bytes up to the end of the last block, then nothing.
    EXPECT_EQ(lReader->ReadLine(lLine, sizeof lLine), nullptr);
    EXPECT_EQ(lReader->ReadLine(lLine, 0), nullptr);
}

// Close is not called here, so the destructor has to fill up and store the block: 4 bytes written
// become 16 stored. The inner scope must end before the bytes are looked at.
TEST(PqxCipherStream, DestroyingAWritingStreamKeepsItsHeldBlock)
{
    auto lPlain = PlainWithHead();
    {
        auto lCipher = CipherOverMemory(lPlain.get(), kStreamKey, eKPqxStreamWriting);
        lCipher->Write("held", 4);
    }
    auto lStored = StoredBytes(*lPlain);
    ASSERT_EQ(lStored.size(), size_t(kClearHead + 16));
    auto lReadPlain = ReopenedPlain(lStored);
    auto lReader = CipherOverMemory(lReadPlain.get(), kStreamKey, eKPqxStreamReading);
    char lBack[5] = {};
    EXPECT_EQ(lReader->Read(lBack, 4), 4u);
    EXPECT_STREQ(lBack, "held");
}

TEST(PqxCipherStream, OpensDiskFilesByModeText)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("enciphered");
    {
        // Without a plain stream to work on, the cipher stream opens the file itself. The region
        // starts at 0, so there is no clear head.
        KPqxCipherStream lCipher(kStreamKey, 0, nullptr, eKPqxStreamWriting, true);
        ASSERT_TRUE(lCipher.OpenByModeText(lPath.c_str(), "wb"));
        EXPECT_EQ(lCipher.Write("on disk\n", 8), 8u);
        EXPECT_TRUE(lCipher.Close());
    }
    EXPECT_EQ(pqxsdk_2012_0::test::ReadFileBytes(lPath).size(), 16u);
    KPqxCipherStream lReader(kStreamKey, 0, nullptr, eKPqxStreamReading, true);
    // After a failed open the stream answers like an empty one and can still be opened with
    // another path.
    EXPECT_FALSE(lReader.OpenByModeText(lFolder.File("none/x").c_str(), "rb"));
    EXPECT_EQ(lReader.GetLastBlock(), -1);
    EXPECT_EQ(lReader.Tell(), 0);
    ASSERT_TRUE(lReader.OpenByModeText(lPath.c_str(), "rb"));
    EXPECT_EQ(lReader.GetLastBlock(), 0);
    char lLine[16];
    EXPECT_STREQ(lReader.ReadLine(lLine, sizeof lLine), "on disk\n");
}

TEST(PqxCipherStream, RandomWritesPatchesAndSeeksMatchAByteModel)
{
    constexpr int64_t kRegion = 64 * 1024;
    // The fixed seed repeats the same steps on each run, so the step number printed on failure is
    // enough to find the case again.
    std::mt19937 lRandom(231);
    auto lPlain = PlainWithHead();
    std::vector<unsigned char> lModel;
    {
        auto lCipher = CipherOverMemory(lPlain.get(), kStreamKey, eKPqxStreamWriting);
        int64_t lPosition = 0;
        for (int lStep = 0; lStep < 10000; ++lStep) {
            const int lKind = static_cast<int>(lRandom() % 4);
            if (lKind == 0) {
                lPosition = static_cast<int64_t>(lRandom() % kRegion);
                ASSERT_EQ(lCipher->SetPosition(kClearHead + lPosition), 0);
            } else if (lKind == 1) {
                // Limited to the current position, so that the seek never goes back into the clear
                // head.
                const int64_t lBack = std::min<int64_t>(lPosition, lRandom() % 64);
                lCipher->Seek(1, -lBack);
                lPosition -= lBack;
            } else {
                // Limited to what is left of the region; at its very end the write is empty.
                const size_t lSize = std::min<size_t>(lRandom() % 48, static_cast<size_t>(kRegion - lPosition));
                const auto lBytes = pqxsdk_2012_0::test::RandomBytes(lRandom, lSize);
                ASSERT_EQ(lCipher->Write(lBytes.data(), lSize), lSize);
                // A seek may have gone past the end, and the gap left by the next write must read
                // as zeros, as it does in the model. An empty write does not lengthen the region.
                if (lSize > 0 && lModel.size() < static_cast<size_t>(lPosition) + lSize)
                    lModel.resize(static_cast<size_t>(lPosition) + lSize, 0);
                std::copy(lBytes.begin(), lBytes.end(), lModel.begin() + lPosition);
                lPosition += static_cast<int64_t>(lSize);
            }
            ASSERT_EQ(lCipher->Tell(), kClearHead + lPosition) << lStep;
        }
        lCipher->Close();
    }
    // Rounds up to whole blocks as closing does: 50 bytes become 65 / 16 * 16 = 64.
    lModel.resize((lModel.size() + 15) / 16 * 16, 0);
    auto lStored = StoredBytes(*lPlain);
    ASSERT_EQ(lStored.size(), kClearHead + lModel.size());
    auto lReadPlain = ReopenedPlain(lStored);
    auto lReader = CipherOverMemory(lReadPlain.get(), kStreamKey, eKPqxStreamReading);
    // The 16 spare bytes let a reader that runs past the last block show it in its return value.
    std::vector<unsigned char> lBack(lModel.size() + 16);
    ASSERT_EQ(lReader->Read(lBack.data(), lBack.size()), lModel.size());
    lBack.resize(lModel.size());
    EXPECT_EQ(lBack, lModel);
}
