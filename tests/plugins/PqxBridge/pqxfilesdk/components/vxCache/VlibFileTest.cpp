// The VLIB file layer: names as paths, the special entries, positions and the write-behind
// buffer, temporary names, search paths, blocks and lists, and files on two threads.
#include "VxPipeEnds.h"
#include "VxScratchFolder.h"
#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vlibBlock.h"
#include "iff/VLIB/vlibChunk.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vlibListEdit.h"
#include "iff/VLIB/vlibSearchPath.h"
#include "iff/VLIB/vlibTempName.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

std::string VlibFileContents(const std::string &pPath)
{
    std::ifstream lIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(lIn), {});
}

void VlibFileWriteText(const std::string &pPath, const std::string &pText)
{
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // when the function returns.
    std::ofstream(pPath, std::ios::binary) << pText;
}

/// Everything the file still gives.
std::string VlibReadAll(VlibFile *pFile)
{
    std::string lText;
    char lPiece[100];
    // The loop ends at zero and at negative results alike, so a read error looks like the end of
    // the file and shows up as missing text.
    for (int64_t lGot; (lGot = vlibRead(pFile, lPiece, sizeof lPiece)) > 0;)
        lText.append(lPiece, size_t(lGot));
    return lText;
}

/// Runs the test in a working folder of its own.
struct VlibWorkingFolder
{
    // mFolder is declared before mOld and so exists by the time the body moves into it.
    VlibWorkingFolder() : mOld(std::filesystem::current_path()) { std::filesystem::current_path(mFolder.mPath); }
    // The old folder is restored in the destructor's body, which runs before mFolder is destroyed,
    // so the process never stands in a folder that is being taken away.
    ~VlibWorkingFolder() { std::filesystem::current_path(mOld); }
    VxScratchFolder mFolder;
    std::filesystem::path mOld;
};

/// Sets or clears one environment variable and puts the old value back.
struct VlibFileEnvironment
{
    VlibFileEnvironment(const char *pName, const char *pValue) : mName(pName)
    {
        if (const char *lOld = std::getenv(pName))
            mOld = lOld;
        pValue ? setenv(pName, pValue, 1) : unsetenv(pName);
        // The layer remembers its temporary folder, so each change of the environment, here and in
        // the destructor, must be followed by this call to take effect.
        vlibForgetTempFolder();
    }
    ~VlibFileEnvironment()
    {
        mOld ? setenv(mName.c_str(), mOld->c_str(), 1) : unsetenv(mName.c_str());
        vlibForgetTempFolder();
    }
    std::string mName;
    std::optional<std::string> mOld;
};

} // namespace

TEST(VlibFile, NamesAreAlwaysPlainPaths)
{
    VlibWorkingFolder lWorking;
    // Each name could be read as something other than a file: a device, a command, a standard
    // stream, an address in memory or packed data. Each must create an ordinary file in the
    // working folder.
    for (const char *lName : {"a:b", "|x", "stdin", "pipe:cat", "mem:123", "data.Z"}) {
        VlibFile *lFile = vlibOpen(lName, "w");
        ASSERT_NE(lFile, nullptr) << lName;
        EXPECT_EQ(vlibWrite(lFile, lName, int64_t(std::strlen(lName))), int64_t(std::strlen(lName)));
        EXPECT_EQ(vlibFileFlags(lFile) & (VlibFileStream | VlibFileStandard | VlibFileMemory), 0u) << lName;
        EXPECT_EQ(vlibClose(lFile), 0);
        EXPECT_EQ(VlibFileContents(lWorking.mFolder / lName), lName) << "a plain file of that name";
        lFile = vlibOpen(lName, "r");
        ASSERT_NE(lFile, nullptr) << lName;
        // No child process belongs to the file, so "pipe:cat" and "data.Z" started no program.
        EXPECT_EQ(lFile->child, 0);
        EXPECT_EQ(VlibReadAll(lFile), lName);
        vlibClose(lFile);
    }
}

TEST(VlibFile, RefusesWhatItCannotOpen)
{
    VxScratchFolder lFolder;
    // Packed data is recognised by its bytes, not its name: this file has no telling extension and
    // is refused, while "data.Z" with plain text opens in the test above. The length 5 is given
    // explicitly.
    VlibFileWriteText(lFolder / "packed", std::string("\x1f\x9d\x90zz", 5));
    VlibFileWriteText(lFolder / "empty", "");
    struct Case
    {
        const char *name;
        std::string path;
        const char *mode;
        int32_t error;
        int systemError;
    };
    const Case lCases[] = {
        {"compressed data", lFolder / "packed", "r", 40, ENOTSUP},
        {"empty file", lFolder / "empty", "r", 40, 32},
        {"missing file", lFolder / "none", "r", 40, ENOENT},
        {"folder", lFolder.mPath.string(), "r", 40, EISDIR},
        {"append mode", lFolder / "empty", "a", 24, 0},
    };
    for (const Case &lCase : lCases) {
        vlibLastError = 0;
        // errno is not cleared by calls that succeed, so it is reset for each case to keep an
        // older value from passing the check.
        errno = 0;
        EXPECT_EQ(vlibOpen(lCase.path.c_str(), lCase.mode), nullptr) << lCase.name;
        EXPECT_EQ(vlibLastError, lCase.error) << lCase.name;
        // Zero in the table means that errno is not compared, as for the append mode, where the
        // layer reports its own error 24.
        if (lCase.systemError) {
            EXPECT_EQ(errno, lCase.systemError) << lCase.name;
        }
    }
    vlibLastError = 0;
    EXPECT_EQ(vlibOpen(nullptr, "r"), nullptr);
    EXPECT_EQ(vlibLastError, 24);
    EXPECT_EQ(vlibOpen("x", nullptr), nullptr);
    EXPECT_EQ(vlibLastError, 24);
}

TEST(VlibFile, MemoryFilesReadTheCallersBytes)
{
    // The array has room for the string's terminating zero, but the files below are given 16 or 4
    // bytes, so the zero is never part of a file of known size.
    char lBytes[17] = "0123456789abcdef";
    VlibFile *lFile = vlibOpenMemory(lBytes, 16, "r");
    ASSERT_NE(lFile, nullptr);
    EXPECT_TRUE(vlibFileFlags(lFile) & VlibFileMemory);
    char lRead[32] = {};
    // Asking for 32 bytes gives the 16 there are: a short count is how the end shows, not an
    // error.
    EXPECT_EQ(vlibRead(lFile, lRead, sizeof lRead), 16);
    EXPECT_EQ(std::string(lRead, 16), "0123456789abcdef");
    // Origin 2 counts backwards from the end, with the opposite sign to fseek. Here 16 - 4 = 12,
    // so the next two bytes are "cd".
    EXPECT_EQ(vlibSeek(lFile, 4, 2), 0);
    EXPECT_EQ(vlibRead(lFile, lRead, 2), 2);
    EXPECT_EQ(std::string(lRead, 2), "cd");
    vlibClose(lFile);

    // A size of -1 means unknown. Moving relative to the end then fails with 28, but the file
    // stays usable and the next read still works.
    lFile = vlibOpenMemory(lBytes, -1, "r");
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(lFile->dataSize, kVlibUnknownSize);
    EXPECT_EQ(vlibSeek(lFile, 0, 2), 28);
    EXPECT_EQ(vlibRead(lFile, lRead, 4), 4);
    vlibClose(lFile);

    // Writing stays inside a buffer of known size.
    lFile = vlibOpenMemory(lBytes, 4, "w");
    // Four of the six bytes fit, and the count returned says so. The "45" behind them in the array
    // must stay untouched, which the last check confirms.
    EXPECT_EQ(vlibWrite(lFile, "WXYZ!!", 6), 4);
    vlibClose(lFile);
    EXPECT_EQ(std::string(lBytes, 6), "WXYZ45");
}

TEST(VlibFile, DescriptorsOnPipesMoveOnlyForward)
{
    VxFedPipe lPipe(std::string(1000, 'p') + "tail");
    VlibFile *lFile = vlibOpenDescriptor(lPipe.readEnd(), "r");
    ASSERT_NE(lFile, nullptr);
    EXPECT_TRUE(vlibFileFlags(lFile) & VlibFileStream);
    char lRead[10];
    EXPECT_EQ(vlibRead(lFile, lRead, 10), 10);
    // The position is 10 after the first read, so 5 lies behind it and a pipe cannot go back.
    // Moving from the end fails with another code, because the length is unknown.
    EXPECT_EQ(vlibSeek(lFile, 5, 0), 20);
    EXPECT_EQ(vlibSeek(lFile, 0, 2), 28);
    // Origin 1 counts from the current position: 10 + 990 = 1000 is where "tail" begins. That the
    // refused moves did not shift the position shows here too.
    EXPECT_EQ(vlibSeek(lFile, 990, 1), 0);
    EXPECT_EQ(vlibRead(lFile, lRead, 4), 4);
    EXPECT_EQ(std::string(lRead, 4), "tail");
    // All 1004 bytes have been used, so skipping ten more runs into the end of the pipe and fails
    // with 13.
    EXPECT_EQ(vlibSeek(lFile, 10, 1), 13);
    vlibClose(lFile);
}

TEST(VlibFile, PipesRunTheirCommand)
{
    VlibFile *lFile = vlibOpenPipe("printf abc", "r", nullptr, false);
    ASSERT_NE(lFile, nullptr);
    EXPECT_GT(lFile->child, 0);
    EXPECT_STREQ(lFile->name, "printf abc");
    EXPECT_EQ(VlibReadAll(lFile), "abc");
    EXPECT_GT(lFile->child, 0) << "kept until the close";
    EXPECT_EQ(vlibClose(lFile), 0);

    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "through-cat";
    // The command's output goes to this file. The test closes only the pipe afterwards and never
    // lTarget itself.
    VlibFile *lTarget = vlibOpen(lPath.c_str(), "w");
    ASSERT_NE(lTarget, nullptr);
    lFile = vlibOpenPipe("cat", "w", lTarget, true);
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(vlibWrite(lFile, "delivered", 9), 9);
    // The close has to wait for the command to finish, since the contents are compared directly
    // after it.
    EXPECT_EQ(vlibClose(lFile), 0);
    EXPECT_EQ(VlibFileContents(lPath), "delivered");

    // A memory file gets the program's output through a collecting thread.
    char lBytes[16] = {};
    // A buffer in memory has no descriptor that a child process could write to, which is why its
    // output must be collected on this side.
    lTarget = vlibOpenMemory(lBytes, sizeof lBytes, "w");
    lFile = vlibOpenPipe("cat", "w", lTarget, true);
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(vlibWrite(lFile, "in memory", 9), 9);
    EXPECT_EQ(vlibClose(lFile), 0);
    // The array starts filled with zeros, so the nine bytes delivered are already a terminated
    // string.
    EXPECT_STREQ(lBytes, "in memory");
}

TEST(VlibFile, ReadWriteModesOnStreamsGoThroughTemporaryCopies)
{
    {
        VxFedPipe lPipe("abcdef");
        VlibFile *lFile = vlibOpenDescriptor(lPipe.readEnd(), "r+");
        ASSERT_NE(lFile, nullptr);
        // The pipe's contents were copied on opening, so the file no longer counts as a stream:
        // its size of 6 is known, and moves backwards and from the end work.
        EXPECT_FALSE(vlibFileFlags(lFile) & VlibFileStream);
        EXPECT_EQ(lFile->dataSize, 6);
        char lRead[6];
        EXPECT_EQ(vlibSeek(lFile, 2, 2), 0);
        EXPECT_EQ(vlibRead(lFile, lRead, 2), 2);
        EXPECT_EQ(std::string(lRead, 2), "ef");
        EXPECT_EQ(vlibSeek(lFile, 0, 0), 0);
        EXPECT_EQ(vlibRead(lFile, lRead, 3), 3);
        EXPECT_EQ(std::string(lRead, 3), "abc");
        vlibClose(lFile);
    }
    {
        VxFedPipe lEmpty("");
        vlibLastError = 0;
        // A pipe that delivers nothing leaves no contents to work on, so the open itself fails,
        // with error 7.
        EXPECT_EQ(vlibOpenDescriptor(lEmpty.readEnd(), "r+"), nullptr);
        EXPECT_EQ(vlibLastError, 7);
    }
    VxDrainedPipe lPipe;
    VlibFile *lFile = vlibOpenDescriptor(lPipe.writeEnd(), "w+");
    ASSERT_NE(lFile, nullptr);
    // What is written collects in the copy while targetStream keeps the real destination until the
    // close.
    EXPECT_NE(lFile->targetStream, nullptr);
    EXPECT_EQ(vlibWrite(lFile, "xyz", 3), 3);
    // Three bytes were written, so this moves from 3 back to 2 and the "Z" replaces the "z". On
    // the pipe itself that byte could not be taken back.
    EXPECT_EQ(vlibSeek(lFile, -1, 1), 0);
    EXPECT_EQ(vlibWrite(lFile, "Z", 1), 1);
    EXPECT_EQ(vlibClose(lFile), 0);
    EXPECT_EQ(lPipe.wait(), "xyZ");
}

TEST(VlibFile, DriversRunFromTheDriverFolder)
{
    VlibWorkingFolder lWorking;
    // HOME points to the working folder so that its .vlib/drivers is on the driver search list.
    // Being declared after lWorking, this guard restores HOME before the folder goes.
    VlibFileEnvironment lHome("HOME", lWorking.mFolder.mPath.c_str());
    std::filesystem::create_directories(lWorking.mFolder / ".vlib/drivers");
    const std::string lDriver = lWorking.mFolder / ".vlib/drivers/echoer";
    // The script prints its own path and its first two arguments, so the output shows both which
    // driver ran and how it was called.
    VlibFileWriteText(lDriver, "#!/bin/sh\necho \"$0 $1 $2\"\n");
    chmod(lDriver.c_str(), 0755);

    char *lFolder = vlibFindDriver("echoer");
    ASSERT_NE(lFolder, nullptr);
    // The result is the folder with its trailing slash, without the driver's name. The caller owns
    // it and releases it with KPqxMemFree.
    EXPECT_EQ(std::string(lFolder), lWorking.mFolder / ".vlib/drivers/");
    KPqxMemFree(lFolder);
    // The driver is the part after the "@". Mode "r" reaches the program as the word "read",
    // followed by the path: "echoer read some/rest".
    VlibFile *lFile = vlibOpenThroughDriver("user@echoer", "some/rest", "r");
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(VlibReadAll(lFile), lDriver + " read some/rest\n");
    vlibClose(lFile);

    VlibFileWriteText(lWorking.mFolder / "plain", "plain data");
    EXPECT_EQ(vlibFindDriver("nodriver"), nullptr);
    // With no driver of that name the path is opened as an ordinary file, so no child process is
    // attached.
    lFile = vlibOpenThroughDriver("nodriver", "plain", "r");
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(lFile->child, 0);
    EXPECT_EQ(VlibReadAll(lFile), "plain data");
    vlibClose(lFile);
}

TEST(VlibFile, WritesCollectInTheBufferUntilTheClose)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "buffered";
    VlibFile *lFile = vlibOpen(lPath.c_str(), "w");
    ASSERT_NE(lFile, nullptr);
    // The buffer takes 5 * 1024 * 1024 bytes, so the few bytes of this test stay in memory until
    // the close.
    EXPECT_EQ(lFile->writeCapacity, 5242880);
    EXPECT_EQ(vlibWrite(lFile, "0123456789", 10), 10);
    const uint64_t lBefore = vlibStreamPositionings();
    // From 10 back by 6 is 4, where "ab" replaces "45". The move to 10 then returns to the end of
    // the data, and the close must still write all ten bytes: "0123ab6789".
    EXPECT_EQ(vlibSeek(lFile, -6, 1), 0);
    EXPECT_EQ(vlibWrite(lFile, "ab", 2), 2);
    EXPECT_EQ(vlibSeek(lFile, 10, 0), 0);
    EXPECT_EQ(vlibStreamPositionings(), lBefore) << "moves inside the buffer cost no positioning";
    // The file exists since the open but is still empty, so another reader sees nothing before the
    // close.
    EXPECT_EQ(std::filesystem::file_size(lPath), 0u);
    EXPECT_EQ(vlibClose(lFile), 0);
    EXPECT_EQ(VlibFileContents(lPath), "0123ab6789");

    // Short forward moves read, long ones position the stream.
    VlibFileWriteText(lPath, std::string(1000, '.') + "x");
    lFile = vlibOpen(lPath.c_str(), "r");
    char lByte;
    EXPECT_EQ(vlibRead(lFile, &lByte, 1), 1);
    uint64_t lCount = vlibStreamPositionings();
    // The position goes from 1 to 101 by reading and dropping 100 bytes. The next move, by 300 to
    // 401, is long enough for the stream to be positioned, and the counter rises by one.
    EXPECT_EQ(vlibSeek(lFile, 100, 1), 0);
    EXPECT_EQ(vlibStreamPositionings(), lCount);
    lCount = vlibStreamPositionings();
    EXPECT_EQ(vlibSeek(lFile, 300, 1), 0);
    EXPECT_EQ(vlibStreamPositionings(), lCount + 1);
    EXPECT_EQ(vlibSeek(lFile, 1000, 0), 0);
    EXPECT_EQ(vlibRead(lFile, &lByte, 1), 1);
    EXPECT_EQ(lByte, 'x');
    vlibClose(lFile);

    // This Linux device refuses every write for lack of space. The write call still reports all
    // ten bytes because they only reached the buffer, so the failure first shows in the result of
    // vlibClose, which callers therefore have to look at.
    lFile = vlibOpen("/dev/full", "w");
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(vlibWrite(lFile, "0123456789", 10), 10);
    vlibLastError = 0;
    EXPECT_EQ(vlibClose(lFile), -1);
    EXPECT_EQ(vlibLastError, 40);
}

TEST(VlibFile, ReopenRewindsOrOpensAgain)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "again";
    VlibFileWriteText(lPath, "first");
    VlibFile *lFile = vlibOpen(lPath.c_str(), "r");
    char lRead[5];
    EXPECT_EQ(vlibRead(lFile, lRead, 3), 3);
    // With no name and the same mode the file goes back to its start: after three bytes the whole
    // of "first" can be read again.
    EXPECT_EQ(vlibReopen(nullptr, "r", lFile), lFile);
    EXPECT_EQ(VlibReadAll(lFile), "first");
    // With no name and another mode the same path is opened anew, now for writing. The same
    // VlibFile is returned, so pointers held elsewhere stay valid.
    EXPECT_EQ(vlibReopen(nullptr, "w", lFile), lFile);
    EXPECT_EQ(vlibWrite(lFile, "second", 6), 6);
    EXPECT_EQ(vlibClose(lFile), 0);
    EXPECT_EQ(VlibFileContents(lPath), "second");
}

TEST(VlibFile, TemporaryNamesAreCreatedExclusively)
{
    VxScratchFolder lFolder;
    // This is cleared so that the folder can come only from TMPDIR, or from the default when
    // TMPDIR is unset too.
    VlibFileEnvironment lVlib("VLTMPDIR", nullptr);
    char lFirst[4096], lSecond[4096];
    {
        VlibFileEnvironment lTmp("TMPDIR", lFolder.mPath.c_str());
        ASSERT_TRUE(vlibTempName(lFirst, sizeof lFirst, "vx"));
        ASSERT_TRUE(vlibTempName(lSecond, sizeof lSecond, "vx"));
        EXPECT_EQ(std::filesystem::path(lFirst).parent_path(), lFolder.mPath);
        EXPECT_STRNE(lFirst, lSecond);
        // The name is returned with its file already created, so a second call cannot hand out the
        // same name, even before the caller has opened the first.
        EXPECT_TRUE(std::filesystem::exists(lFirst));
        EXPECT_TRUE(std::filesystem::exists(lSecond));
        // Eight bytes cannot hold the full path. The call fails and does not return a shortened
        // name, which would point to some other file.
        char lSmall[8];
        EXPECT_FALSE(vlibTempName(lSmall, sizeof lSmall, "vx"));
    }
    {
        VlibFileEnvironment lTmp("TMPDIR", nullptr);
        ASSERT_TRUE(vlibTempName(lFirst, sizeof lFirst, "vx"));
        EXPECT_EQ(std::filesystem::path(lFirst).parent_path(), std::filesystem::path(P_tmpdir));
        // This file lies outside the scratch folder, so the test has to remove it itself.
        std::filesystem::remove(lFirst);
    }
    const int lDescriptor = vlibOpenTempFile();
    ASSERT_GE(lDescriptor, 0);
    // On Linux the link of an open descriptor ends in "(deleted)" once its name is gone. The file
    // is still writable through the descriptor and disappears when that is closed.
    const std::string lLink = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(lDescriptor)).string();
    EXPECT_NE(lLink.find("(deleted)"), std::string::npos) << lLink;
    EXPECT_EQ(write(lDescriptor, "ok", 2), 2);
    close(lDescriptor);
}

TEST(VlibFile, SearchPathsFindNamesAlongTheirFolders)
{
    vlibLastError = 0;
    errno = 0;
    // Semicolons and tabs both separate folders, empty entries are dropped, and "one//" is reduced
    // to "one/". The entry of 261 characters is too long and is skipped with an error, yet "four"
    // behind it is still added.
    VlibList *lList = vlibNewSearchPath(("one//;two\tthree;;" + std::string(261, 'x') + ";four").c_str());
    ASSERT_NE(lList, nullptr);
    EXPECT_EQ(lList->flags & 1u, 1u);
    std::vector<std::string> lNames;
    // The list ends in a closing node whose next is null and which carries no entry. Loops
    // therefore test lNode->next; testing lNode would visit that node as well.
    for (VlibListNode *lNode = lList->first; lNode->next; lNode = lNode->next)
        lNames.push_back(lNode->name);
    EXPECT_EQ(lNames, (std::vector<std::string>{"one/", "two/", "three/", "four/"}));
    EXPECT_EQ(errno, 38);
    EXPECT_EQ(vlibLastError, 40);
    vlibListDestroy(lList);

    VxScratchFolder lFolder;
    std::filesystem::create_directories(lFolder / "a");
    std::filesystem::create_directories(lFolder / "b");
    VlibFileWriteText(lFolder / "b/found", "here");
    std::filesystem::create_directories(lFolder / "a/found");
    lList = vlibNewSearchPath((lFolder / "a" + ";" + lFolder / "b").c_str());
    // The current search path outlives this test, so it is set back to null before the list is
    // destroyed; otherwise it would refer to freed nodes.
    vlibSetCurrentSearchPath(lList);
    char *lFound = vlibFindFile("found", "r");
    ASSERT_NE(lFound, nullptr) << "a folder of that name does not count";
    EXPECT_EQ(std::string(lFound), lFolder / "b/");
    KPqxMemFree(lFound);
    // Opening for reading goes along the same folders, and foundIn keeps the one that matched.
    VlibFile *lFile = vlibOpen("found", "r");
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(std::string(lFile->foundIn), lFolder / "b/");
    EXPECT_EQ(VlibReadAll(lFile), "here");
    vlibClose(lFile);
    lFound = vlibFindFile((lFolder / "b/found").c_str(), "r");
    ASSERT_NE(lFound, nullptr);
    // An absolute path needs no folder in front, so the result is an empty string. That still
    // differs from null, which means not found, and it has to be freed as well.
    EXPECT_STREQ(lFound, "");
    KPqxMemFree(lFound);
    EXPECT_EQ(vlibFindFile("nowhere", "r"), nullptr);
    EXPECT_EQ(vlibFindFile("", "r"), nullptr);
    EXPECT_EQ(vlibLastError, 21);
    // Only reading searches the folders; "w" is refused with 24 although the file exists.
    EXPECT_EQ(vlibFindFile("found", "w"), nullptr);
    EXPECT_EQ(vlibLastError, 24);
    vlibSetCurrentSearchPath(nullptr);
    vlibListDestroy(lList);
}

TEST(VlibFile, BlocksAndListsKeepTheirLinks)
{
    VlibList lBlocks;
    vlibListInit(&lBlocks, 0);
    auto *lFirst = static_cast<char *>(vlibBlockAllocZeroed(&lBlocks, 16));
    auto *lSecond = static_cast<char *>(vlibBlockAlloc(&lBlocks, 8));
    auto *lThird = static_cast<char *>(vlibBlockAlloc(&lBlocks, 8));
    ASSERT_TRUE(lFirst && lSecond && lThird);
    EXPECT_EQ(lFirst[15], 0);
    std::memcpy(lSecond, "keepme!", 8);
    // Growing from 8 bytes to 1 MiB may move the block, so the returned pointer replaces the old
    // one and the neighbours' links must follow to the new place.
    lSecond = static_cast<char *>(vlibBlockResize(lSecond, 1 << 20));
    ASSERT_NE(lSecond, nullptr);
    EXPECT_STREQ(lSecond, "keepme!");
    EXPECT_EQ(vlibBlockCapacity(lSecond), size_t(1) << 20);
    // The block already has room for 100 bytes, so the same pointer comes back and nothing moves.
    EXPECT_EQ(vlibBlockEnsure(&lBlocks, lSecond, 100), lSecond);
    vlibBlockFree(lThird);
    // The list still runs from the newest to the oldest block through the resized one.
    int lCount = 0;
    for (VlibListNode *lNode = lBlocks.first; lNode->next; lNode = lNode->next)
        ++lCount;
    EXPECT_EQ(lCount, 2);
    // The first block has only 16 bytes, so this request may return another block. From here on
    // just lBigger is valid, not lFirst.
    void *lBigger = vlibBlockEnsure(&lBlocks, lFirst, 64);
    EXPECT_GE(vlibBlockCapacity(lBigger), 64u);
    vlibBlockFreeAll(&lBlocks);
    EXPECT_TRUE(vlibListIsEmpty(&lBlocks));

    VlibList lList, lOther;
    vlibListInit(&lList, 0);
    vlibListInit(&lOther, 0);
    VlibListNode *lB = vlibListNewNode("b", 2);
    // The inserts build "a b c": b first, a in front of it, then c behind b. The numbers 1 to 5
    // follow the final order and serve the lookups below.
    vlibListInsertFront(&lList, lB);
    vlibListInsertFront(&lList, vlibListNewNode("a", 1));
    vlibListInsertAfter(lB, vlibListNewNode("c", 3));
    vlibListAppend(&lOther, vlibListNewNode("d", 4));
    vlibListAppend(&lOther, vlibBlockAllocNode(32, "e", 5));
    EXPECT_TRUE(vlibListRename(lB, "bee"));
    // The nodes d and e move over to the end of lList without being copied, which leaves lOther
    // empty and with nothing to free.
    vlibListSplice(&lList, &lOther);
    EXPECT_TRUE(vlibListIsEmpty(&lOther));
    // Freeing a node also takes it out of its list, so c is gone from the order checked below.
    vlibListFreeNode(vlibListFindNumber(&lList, 3));
    std::string lOrder;
    for (VlibListNode *lNode = lList.first; lNode->next; lNode = lNode->next)
        lOrder += std::string(lNode->name) + " ";
    EXPECT_EQ(lOrder, "a bee d e ");
    EXPECT_EQ(vlibListFindNumberBackward(&lList, 1)->name[0], 'a');
    vlibListFreeAll(&lList);
    EXPECT_TRUE(vlibListIsEmpty(&lList));
}

TEST(VlibFile, TwoThreadsOpenAndCloseFilesAtOnce)
{
    VxScratchFolder lFolder;
    // The count covers the whole process, so the test compares with the value before its own work
    // and not with zero.
    const int lOpenBefore = vlibOpenFileCount();
    const auto lWork = [&](int pThread) {
        for (int i = 0; i < 500; ++i) {
            std::string lName = "t";
            // The thread's number is part of the name, so the threads never share a file. The
            // remainder by 7 makes each thread rewrite the same seven names, and a leftover from
            // an earlier turn would show as a wrong i.
            lName.append(std::to_string(pThread)).append("-").append(std::to_string(i % 7));
            const std::string lPath = lFolder / lName;
            VlibFile *lFile = vlibOpen(lPath.c_str(), "w");
            // The conditions run in order and stop at the first failure, so nothing is written to
            // a file that did not open.
            if (!lFile || vlibBeginGroup(lFile, vxIffTagOf("FOR4"), vxIffTagOf("THRD")) != 0 ||
                vlibWriteChunk(lFile, vxIffTagOf("DATA"), 4, &i) != 0 || vlibClose(lFile) != 0) {
                ADD_FAILURE() << "writing " << lPath;
                return;
            }
            lFile = vlibOpen(lPath.c_str(), "r");
            vxIffTag lId, lType;
            uint32_t lSize;
            const void *lData = nullptr;
            // lData stays null unless both the open and the group header succeed, so one check
            // below covers every way the reading can fail.
            if (lFile && vlibReadGroupHeader(lFile, &lId, &lType) == 0)
                lData = vlibReadChunk(lFile, &lId, &lSize);
            if (!lData || std::memcmp(lData, &i, 4) != 0)
                ADD_FAILURE() << "reading " << lPath;
            vlibClose(lFile);
        }
    };
    std::thread lOther(lWork, 1);
    // The main thread does the same work at the same time. The lambda refers to lFolder, which
    // stays alive because the other thread is joined before the test ends.
    lWork(0);
    lOther.join();
    EXPECT_EQ(vlibOpenFileCount(), lOpenBefore);
}
