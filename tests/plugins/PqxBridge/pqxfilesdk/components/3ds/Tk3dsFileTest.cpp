/*
 * Checks the table of open toolkit files: how a path and mode become a context in a slot, how
 * slots are reused, and what a failed open leaves behind. Opening registers a context, selecting
 * makes it the current one, and the byte read and write calls act on that current file without
 * naming it. The table and the error list are global and shared, and a pending error makes an open
 * fail, so tests clear errors before they go on.
 */
#include "Tk3dsFixture.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsPrimitives.h"
#include "system/KPqxFileStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using Pqx3dsFiles = Tk3dsScratch;

TEST_F(Pqx3dsFiles, SamePathOpenedTwiceForReadingIsOneContext)
{
    WriteFileBytes(File("a.3ds"), {1, 2, 3});
    Tk3dsFile *lFirst = Tk3dsOpenFile(File("a.3ds").c_str(), "rb");
    ASSERT_NE(lFirst, nullptr);
    EXPECT_EQ(Tk3dsOpenFile(File("a.3ds").c_str(), "rb"), lFirst);
    EXPECT_EQ(Tk3dsFileTableCount(), 1);
    EXPECT_EQ(lFirst->mSlot, 0);
    EXPECT_EQ(Tk3dsGetFileByIndex(0), lFirst);
    EXPECT_EQ(Tk3dsFindFileByName(File("a.3ds").c_str()), lFirst);
    // The name differs only in the case of one letter, so this lookup fails even where the file
    // system would treat both names as the same file.
    EXPECT_EQ(Tk3dsFindFileByName(File("A.3ds").c_str()), nullptr) << "names compare byte for byte";
    EXPECT_FALSE(Tk3dsErrorPending());
}

TEST_F(Pqx3dsFiles, ModeTextDecidesReadingOrWriting)
{
    WriteFileBytes(File("m.3ds"), {1});
    struct Tk3dsModeCase
    {
        const char *mMode;
        uint32_t mExpectedMode; // 0: the open fails
        int32_t mFirstError;
    };
    const std::string lLong(32, 'r');
    // Where both letters occur, the first one decides: rw reads and wr writes. The mode ab and the
    // empty text name neither and fail with ERR_INIT_FAILED. The 32-character text starts with r
    // but is refused for its length. The table keeps a pointer into lLong, which therefore has to
    // outlive it.
    const Tk3dsModeCase lCases[] = {
        {"rb", kTk3dsFileRead, 0},
        {"rw", kTk3dsFileRead, 0},
        {"wr", kTk3dsFileWrite, 0},
        {"ab", 0, ERR_INIT_FAILED},
        {"", 0, ERR_INIT_FAILED},
        {lLong.c_str(), 0, ERR_STRING_TOO_LONG},
    };
    for (const Tk3dsModeCase &lCase : lCases) {
        // The previous row may have left a file open or an error pending, and either would spoil
        // this row's checks. The file is then written afresh, as the wr row opens it for writing.
        Tk3dsResetState();
        WriteFileBytes(File("m.3ds"), {1});
        Tk3dsFile *lFile = Tk3dsOpenFile(File("m.3ds").c_str(), lCase.mMode);
        EXPECT_EQ(FirstError(), lCase.mFirstError) << lCase.mMode;
        if (lCase.mExpectedMode == 0) {
            EXPECT_EQ(lFile, nullptr) << lCase.mMode;
            EXPECT_EQ(Tk3dsFileTableCount(), 0) << "a failed open leaves no slot in use: " << lCase.mMode;
            continue;
        }
        ASSERT_NE(lFile, nullptr) << lCase.mMode;
        EXPECT_EQ(lFile->mMode, lCase.mExpectedMode) << lCase.mMode;
        EXPECT_TRUE(lFile->mStream->IsOpen());
    }
}

TEST_F(Pqx3dsFiles, PendingErrorFailsEveryOpen)
{
    WriteFileBytes(File("p.3ds"), {1});
    // The refused open adds its own ERR_INIT_FAILED behind the pending error, so it is found in
    // entry 1 and the first cause stays in entry 0.
    Tk3dsPushError(ERR_READING_FILE);
    EXPECT_EQ(Tk3dsOpenFile(File("p.3ds").c_str(), "rb"), nullptr);
    EXPECT_EQ(Tk3dsGetErrorList()[1].mCode, ERR_INIT_FAILED);
    EXPECT_EQ(Tk3dsFileTableCount(), 0);
    Tk3dsClearErrors();
    EXPECT_NE(Tk3dsOpenFile(File("p.3ds").c_str(), "rb"), nullptr);

    // A stream that cannot open also leaves the table as it was.
    EXPECT_EQ(Tk3dsOpenFile(File("missing.3ds").c_str(), "rb"), nullptr);
    EXPECT_EQ(FirstError(), ERR_OPENING_FILE);
    // The one file counted is p.3ds, opened just above in slot 0. The failed open has not kept
    // slot 1.
    EXPECT_EQ(Tk3dsFileTableCount(), 1);
    EXPECT_EQ(Tk3dsGetFileByIndex(1), nullptr);
}

TEST_F(Pqx3dsFiles, WritingAPathOpenForReadingMovesTheOldFileAside)
{
    WriteFileBytes(File("scene.3ds"), {'a', 'b', 'c', 'd', 'e', 'f'});
    Tk3dsFile *lReader = Tk3dsOpenFile(File("scene.3ds").c_str(), "rb");
    ASSERT_NE(lReader, nullptr);
    Tk3dsSelectFile(lReader);
    // Two bytes are read before the writer appears, so that the later read of 'c' proves the
    // position survived the move.
    EXPECT_EQ(Tk3dsReadUByte(), 'a');
    EXPECT_EQ(Tk3dsReadUByte(), 'b');

    Tk3dsFile *lWriter = Tk3dsOpenFile(File("scene.3ds").c_str(), "wb");
    ASSERT_NE(lWriter, nullptr);
    ASSERT_FALSE(Tk3dsErrorPending());
    EXPECT_NE(lWriter, lReader);
    EXPECT_TRUE(lReader->mTemporary);
    // The path is copied here because the last check needs it after lReader has been closed.
    const std::filesystem::path lMoved = lReader->mPath;
    EXPECT_EQ(lMoved.parent_path(), std::filesystem::path(File("scene.3ds")).parent_path());
    EXPECT_NE(lMoved.filename(), "scene.3ds");
    EXPECT_EQ(ReadFileBytes(lMoved.string()), (std::vector<unsigned char>{'a', 'b', 'c', 'd', 'e', 'f'}));

    // Reads and writes go to the current file, so the context has to be selected again at each
    // switch between reader and writer.
    Tk3dsSelectFile(lReader);
    EXPECT_EQ(Tk3dsReadUByte(), 'c') << "the reader goes on where it stood";
    Tk3dsSelectFile(lWriter);
    Tk3dsWriteUByte('z');
    Tk3dsCloseFile(lWriter);
    EXPECT_EQ(ReadFileBytes(File("scene.3ds")), (std::vector<unsigned char>{'z'}));

    Tk3dsCloseFile(lReader);
    EXPECT_FALSE(Tk3dsErrorPending());
    EXPECT_FALSE(std::filesystem::exists(lMoved)) << "closing the moved reader deletes its file";
}

TEST_F(Pqx3dsFiles, MovedNameThatDoesNotFitChangesNothing)
{
    // A folder part of more than 512 characters leaves no room for the new name.
    std::string lFolder = File("");
    // Each round adds 121 characters in a folder name short enough for common file systems. From a
    // start of 60 the length goes 181, 302, 423, 544 and the loop ends.
    while (lFolder.size() < 540)
        lFolder += std::string(120, 'd') + "/";
    std::filesystem::create_directories(lFolder);
    const std::string lPath = lFolder + "scene.3ds";
    WriteFileBytes(lPath, {'a', 'b'});
    Tk3dsFile *lReader = Tk3dsOpenFile(lPath.c_str(), "rb");
    ASSERT_NE(lReader, nullptr);

    // The open has to fail before it touches anything: the reader keeps its path and is not marked
    // temporary, and the file on disk is neither renamed nor truncated.
    EXPECT_EQ(Tk3dsOpenFile(lPath.c_str(), "wb"), nullptr);
    EXPECT_EQ(FirstError(), ERR_OPENING_FILE);
    EXPECT_EQ(Tk3dsFileTableCount(), 1);
    EXPECT_FALSE(lReader->mTemporary);
    EXPECT_STREQ(lReader->mPath, lPath.c_str());
    EXPECT_EQ(ReadFileBytes(lPath), (std::vector<unsigned char>{'a', 'b'}));
    Tk3dsClearErrors();
    Tk3dsSelectFile(lReader);
    EXPECT_EQ(Tk3dsReadUByte(), 'a');
}

TEST_F(Pqx3dsFiles, TableHoldsTwoHundredFiftyTwoFiles)
{
    std::vector<Tk3dsFile *> lFiles;
    for (int i = 0; i < kTk3dsFileSlotCount; ++i) {
        lFiles.push_back(Tk3dsOpenFile(File(std::string("f") + std::to_string(i)).c_str(), "wb"));
        ASSERT_NE(lFiles.back(), nullptr) << i;
    }
    // The literal pins the slot count to the 252 that the text of ERR_TOO_MANY_FILES also states.
    EXPECT_EQ(Tk3dsFileTableCount(), 252);
    EXPECT_EQ(Tk3dsOpenFile(File("one-more").c_str(), "wb"), nullptr);
    EXPECT_EQ(FirstError(), ERR_TOO_MANY_FILES);
    EXPECT_EQ(Tk3dsFileTableCount(), 252);
    // A refused open for writing must not create an empty file on disk.
    EXPECT_FALSE(std::filesystem::exists(File("one-more")));
    Tk3dsClearErrors();

    // Freeing a slot in the middle of a full table shows that the next open fills the gap: the new
    // context gets slot 17.
    Tk3dsCloseFile(lFiles[17]);
    EXPECT_FALSE(Tk3dsIsFileIndexOpen(17));
    Tk3dsFile *lNext = Tk3dsOpenFile(File("one-more").c_str(), "wb");
    ASSERT_NE(lNext, nullptr);
    EXPECT_EQ(lNext->mSlot, 17);
    EXPECT_TRUE(Tk3dsIsFileIndexOpen(17));
    EXPECT_FALSE(Tk3dsIsFileIndexOpen(kTk3dsNoFileSlot));

    Tk3dsCloseAllFiles();
    EXPECT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(Tk3dsFileTableCount(), 0);
    EXPECT_EQ(Tk3dsCurrentFile(), nullptr);
    Tk3dsFile *lAfter = Tk3dsOpenFile(File("after").c_str(), "wb");
    ASSERT_NE(lAfter, nullptr);
    EXPECT_EQ(lAfter->mSlot, 0) << "the next open makes a new table";
}

TEST_F(Pqx3dsFiles, ContextWhoseStreamNeverOpenedClosesCleanly)
{
    Tk3dsFile *lFile = nullptr;
    Tk3dsNewFileContext(&lFile);
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(lFile->mSlot, kTk3dsNoFileSlot);
    // The stream object exists but was never opened. The test does not delete it, since it belongs
    // to the context from here on, and closing that context must not report an error for the
    // stream.
    lFile->mStream = new KPqxFileStream;
    Tk3dsRegisterFile(lFile);
    EXPECT_EQ(lFile->mSlot, 0);
    Tk3dsSelectFile(lFile);
    Tk3dsCloseFile(lFile);
    EXPECT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(Tk3dsGetFileByIndex(0), nullptr);
    EXPECT_EQ(Tk3dsCurrentFile(), nullptr) << "a closed context is no longer current";
}

TEST_F(Pqx3dsFiles, CurrentFileNameIsBounded)
{
    Tk3dsFile *lFile = OpenBytes("n.3ds", {1});
    ASSERT_NE(lFile, nullptr);
    EXPECT_EQ(Tk3dsCurrentFileIndex(), lFile->mSlot);
    // The limit is tested from both sides: 513 characters are stored, 514 are refused with
    // ERR_STRING_TOO_LONG and the earlier name stays.
    const std::string lFits(513, 'n');
    Tk3dsSetCurrentFileName(lFits.c_str());
    EXPECT_FALSE(Tk3dsErrorPending());
    EXPECT_EQ(std::string(Tk3dsCurrentFileName()), lFits);

    const std::string lTooLong(514, 'm');
    Tk3dsSetCurrentFileName(lTooLong.c_str());
    EXPECT_EQ(FirstError(), ERR_STRING_TOO_LONG);
    EXPECT_EQ(std::string(Tk3dsCurrentFileName()), lFits) << "nothing is stored";
}

} // namespace
} // namespace pqxsdk_2012_0::test
