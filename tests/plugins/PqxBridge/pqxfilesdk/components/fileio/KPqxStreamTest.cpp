/*
 * Checks that a stream passes its calls on to the inner stream or file behind it, and that its
 * mode follows how it was opened or attached. One test wraps a recording stream and compares its
 * call log with an ordered list; the others use real files in a StreamFolder or bytes in memory. A
 * stream built with a final true argument deletes its inner stream when it goes, while an attached
 * file stays with its owner.
 */
#include "fileio/KPqxStream.h"
#include "fileio/KPqxSystemFile.h"
#include "StreamFiles.h"
#include "geometryconversion/KPqxMemoryFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::ReadFileBytes;
using pqxsdk_2012_0::test::StreamFolder;
using pqxsdk_2012_0::test::WriteFileBytes;

namespace {

/// An inner stream that records every call with its arguments.
class RecordingStream : public KPqxStream
{
public:
    // When pDestroyed is given, the bool must outlive this object, because the destructor writes
    // through it.
    explicit RecordingStream(bool *pDestroyed = nullptr)
        : mDestroyed(pDestroyed)
    {
    }
    ~RecordingStream() override
    {
        if (mDestroyed)
            *mDestroyed = true;
    }

    bool OpenMemory(void *, size_t pSize, bool pGrowable) override
    {
        // A bool goes through the int form of std::to_string, so a growable request for 12 bytes
        // is logged as "OpenMemory 12 1".
        return Note("OpenMemory " + std::to_string(pSize) + " " + std::to_string(pGrowable));
    }
    bool Attach(KPqxSystemFile *) override { return Note("Attach"); }
    bool Open(const char *pName, const char *pModeText) override
    {
        return Note(std::string("Open ") + pName + " " + pModeText);
    }
    // Shares the "Open " prefix with the text form; the trailing fields tell them apart, "b.pqx 2
    // 1" against "a.pqx rb".
    bool Open(const char *pName, int pModeNumber, bool pText) override
    {
        return Note(std::string("Open ") + pName + " " + std::to_string(pModeNumber) + " " + std::to_string(pText));
    }
    bool Close() override { return Note("Close"); }
    size_t Read(void *, size_t pSize) const override
    {
        mCalls.push_back("Read " + std::to_string(pSize));
        // Smaller than the 6 bytes the test asks for, so a wrapper that returned the requested
        // size would be noticed.
        return 2;
    }
    char *ReadString(char *pBuffer, int pSize) override
    {
        Note("ReadString " + std::to_string(pSize));
        return pBuffer;
    }
    size_t Write(const void *pData, size_t pSize) override
    {
        // The data need not end in a null character, so pSize bounds the copy.
        Note("Write " + std::string(static_cast<const char *>(pData), pSize));
        return pSize;
    }
    int Seek(int pOrigin, int64_t pOffset) override
    {
        Note("Seek " + std::to_string(pOrigin) + " " + std::to_string(pOffset));
        return 0;
    }
    int64_t Tell() const override
    {
        mCalls.push_back("Tell");
        return 77;
    }
    int SetPosition(int64_t pPosition) override
    {
        Note("SetPosition " + std::to_string(pPosition));
        return 0;
    }
    bool IsOpen() const override
    {
        mCalls.push_back("IsOpen");
        return true;
    }
    const char *GetFileName() const override
    {
        mCalls.push_back("GetFileName");
        return "recorded";
    }
    int GetError() const override
    {
        mCalls.push_back("GetError");
        return 3;
    }
    void ClearError() override { Note("ClearError"); }
    bool IsEndOfFile() const override
    {
        mCalls.push_back("IsEndOfFile");
        return true;
    }
    int Truncate(int64_t pSize) override
    {
        Note("Truncate " + std::to_string(pSize));
        return 0;
    }
    void *GetMemory(size_t &outSize) override
    {
        Note("GetMemory");
        outSize = 5;
        // The object's own address stands for the memory block, which lets the test compare the
        // result with lInner.
        return this;
    }

    // Mutable because the const operations log too; they push directly, as Note is not const.
    mutable std::vector<std::string> mCalls;

private:
    // Returns true so that a bool operation can log and report success in one statement.
    bool Note(const std::string &pCall)
    {
        mCalls.push_back(pCall);
        return true;
    }
    bool *mDestroyed;
};

/// A lent file that reports any open mode number.
class ModeFile : public KPqxSystemFile
{
public:
    // Sets the inherited mode without opening anything, so numbers such as 4 and -1 can be
    // reported too.
    explicit ModeFile(int pMode) { mOpenMode = pMode; }
};

} // namespace

TEST(PqxStream, ForwardsEveryOperationOnceToItsInnerStream)
{
    bool lDestroyed = false;
    // The stream below takes ownership, so lInner may be used only inside the inner block.
    auto *lInner = new RecordingStream(&lDestroyed);
    {
        KPqxStream lStream(0, lInner, eKPqxStreamClosed, true);
        char lBuffer[8];
        size_t lSize = 0;
        ModeFile lFile(0);
        lStream.OpenMemory(nullptr, 12, true);
        lStream.Attach(&lFile);
        lStream.Open("a.pqx", "rb");
        lStream.Open("b.pqx", 2, true);
        lStream.Close();
        EXPECT_EQ(lStream.Read(lBuffer, 6), 2u);
        EXPECT_EQ(lStream.ReadString(lBuffer, 8), lBuffer);
        EXPECT_EQ(lStream.Write("xyz", 3), 3u);
        lStream.Seek(1, -4);
        EXPECT_EQ(lStream.Tell(), 77);
        // Needs more than 32 bits, so a position narrowed on the way would show up as another
        // number in the log.
        lStream.SetPosition(1234567890123);
        EXPECT_TRUE(lStream.IsOpen());
        EXPECT_STREQ(lStream.GetFileName(), "recorded");
        EXPECT_EQ(lStream.GetError(), 3);
        lStream.ClearError();
        EXPECT_TRUE(lStream.IsEndOfFile());
        // The format gives "v-9", three characters, which reach the inner stream as an ordinary
        // Write.
        EXPECT_EQ(lStream.Printf("%s-%d", "v", 9), 3);
        lStream.Truncate(40);
        EXPECT_EQ(lStream.GetMemory(lSize), lInner);
        EXPECT_EQ(lSize, 5u);
        const std::vector<std::string> lExpected = {"OpenMemory 12 1", "Attach", "Open a.pqx rb", "Open b.pqx 2 1",
                                                    "Close", "Read 6", "ReadString 8", "Write xyz", "Seek 1 -4",
                                                    "Tell", "SetPosition 1234567890123", "IsOpen", "GetFileName",
                                                    "GetError", "ClearError", "IsEndOfFile", "Write v-9",
                                                    "Truncate 40", "GetMemory"};
        // Comparing whole vectors checks order and number as well: an extra IsOpen before a Read
        // would fail here.
        EXPECT_EQ(lInner->mCalls, lExpected);
    }
    EXPECT_TRUE(lDestroyed);
}

TEST(PqxStream, OpenModesFollowTheModeText)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("modes");
    WriteFileBytes(lPath, {1, 2, 3});
    struct Case
    {
        const char *mText;
        KPqxStreamMode mMode;
    };
    // The plus sign does not change the mode: "r+b" still counts as reading and "w+b" as writing.
    const Case lCases[] = {{"rb", eKPqxStreamReading}, {"r+b", eKPqxStreamReading}, {"wb", eKPqxStreamWriting},
                           {"w+b", eKPqxStreamWriting}};
    for (const Case &lCase : lCases) {
        KPqxStream lStream;
        EXPECT_TRUE(lStream.Open(lPath.c_str(), lCase.mText)) << lCase.mText;
        EXPECT_EQ(lStream.GetMode(), lCase.mMode) << lCase.mText;
    }
    KPqxStream lStream;
    EXPECT_TRUE(lStream.Open(lPath.c_str(), 0, false));
    EXPECT_EQ(lStream.GetMode(), eKPqxStreamReading);
    // Opens the same stream again with no Close between; the mode follows the latest opening.
    EXPECT_TRUE(lStream.Open(lPath.c_str(), 3, false));
    EXPECT_EQ(lStream.GetMode(), eKPqxStreamWriting);
    // The stream was in writing mode until here, so the closed mode shows that a failed open does
    // not leave the old one standing.
    EXPECT_FALSE(lStream.Open(lFolder.File("missing/none").c_str(), "rb"));
    EXPECT_EQ(lStream.GetMode(), eKPqxStreamClosed);
    EXPECT_FALSE(lStream.Open(lPath.c_str(), 9, false));
    EXPECT_EQ(lStream.GetMode(), eKPqxStreamClosed);
}

TEST(PqxStream, AttachMapsTheLentFileModeAndLeavesTheFileAlive)
{
    // Number 0 maps to reading, 1 to 3 to writing, and the numbers outside that range to closed,
    // although Attach itself still succeeds.
    const std::pair<int, KPqxStreamMode> lCases[] = {{0, eKPqxStreamReading}, {1, eKPqxStreamWriting},
                                                     {2, eKPqxStreamWriting}, {3, eKPqxStreamWriting},
                                                     {4, eKPqxStreamClosed},  {-1, eKPqxStreamClosed}};
    for (const auto &[lFileMode, lStreamMode] : lCases) {
        ModeFile lFile(lFileMode);
        {
            KPqxStream lStream;
            EXPECT_TRUE(lStream.Attach(&lFile));
            EXPECT_EQ(lStream.GetMode(), lStreamMode) << lFileMode;
        }
        // The stream is already destroyed here, so the lent file must have kept its own mode.
        EXPECT_EQ(lFile.GetOpenMode(), lFileMode);
    }
    // A lent memory file keeps its bytes after the stream that used it is gone.
    KPqxMemoryFile lMemory;
    // Null with size 0 is accepted because the memory may grow; the four bytes written below make
    // it grow.
    ASSERT_TRUE(lMemory.SetBuffer(nullptr, 0, true));
    {
        KPqxStream lStream;
        lStream.Attach(&lMemory);
        EXPECT_EQ(lStream.GetMode(), eKPqxStreamWriting);
        EXPECT_EQ(lStream.Write("keep", 4), 4u);
    }
    size_t lSize = 0;
    const auto *lBytes = static_cast<const char *>(lMemory.GetMemory(lSize));
    EXPECT_EQ(std::string(lBytes, lSize), "keep");
}

TEST(PqxStream, GetMemoryReachesTheInnermostMemoryFile)
{
    // Ownership runs from lOuter to lMiddle to lInnermost, so only the outer stream lives on the
    // stack. lBlock belongs to the test and is declared before lOuter, so it outlives the whole
    // chain.
    auto *lInnermost = new KPqxStream;
    unsigned char lBlock[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(lInnermost->OpenMemory(lBlock, sizeof lBlock, false));
    EXPECT_EQ(lInnermost->GetMode(), eKPqxStreamReading);
    auto *lMiddle = new KPqxStream(0, lInnermost, eKPqxStreamReading, true);
    KPqxStream lOuter(0, lMiddle, eKPqxStreamReading, true);
    size_t lSize = 0;
    // The address itself is compared: the caller gets the block, not a copy of it.
    EXPECT_EQ(lOuter.GetMemory(lSize), lBlock);
    EXPECT_EQ(lSize, 6u);
    KPqxStream lEmpty;
    // lSize still holds 6 from the call above, so the 0 below shows that it is reset when there is
    // no memory.
    EXPECT_EQ(lEmpty.GetMemory(lSize), nullptr);
    EXPECT_EQ(lSize, 0u);
    EXPECT_FALSE(lEmpty.OpenMemory(nullptr, 5, false));
    EXPECT_EQ(lEmpty.GetMode(), eKPqxStreamClosed);
}

TEST(PqxStream, PrintfWritesTwentyThousandCharacters)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("printf");
    const std::string lText(20000, 'z');
    KPqxStream lStream;
    ASSERT_TRUE(lStream.Open(lPath.c_str(), "wb"));
    EXPECT_EQ(lStream.Printf("%s", lText.c_str()), 20000);
    // An empty text counts as 0 characters and adds nothing, so the file size below stays 20000.
    EXPECT_EQ(lStream.Printf("%s", ""), 0);
    // Closing comes before the file is read back, so that buffered characters are on disk by then.
    lStream.Close();
    EXPECT_EQ(ReadFileBytes(lPath).size(), 20000u);
}

TEST(PqxStream, ReadStringOverADiskFileUsesLineMode)
{
    StreamFolder lFolder;
    const std::string lPath = lFolder.File("lines");
    WriteFileBytes(lPath, {'a', 'b', '\r', '\n', 'c', 'd'});
    KPqxStream lStream;
    ASSERT_TRUE(lStream.Open(lPath.c_str(), "rb"));
    char lBuffer[8];
    // Both line end characters are kept, so the six bytes come back as four and then two; the
    // third call has nothing left and gives null.
    EXPECT_STREQ(lStream.ReadString(lBuffer, 8), "ab\r\n");
    EXPECT_STREQ(lStream.ReadString(lBuffer, 8), "cd");
    EXPECT_EQ(lStream.ReadString(lBuffer, 8), nullptr);
}
