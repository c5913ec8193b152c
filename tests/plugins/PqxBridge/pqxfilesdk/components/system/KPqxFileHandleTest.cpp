// The small file object: token and line reading, positions, printing long lines, and a
// closed handle doing nothing.
#include "system/KPqxFileHandle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace pqx_file_handle_test {

using namespace pqxsdk_2012_0;
namespace fs = std::filesystem;

// Exercises the file handle on one scratch file per test object: reading by token, line and
// position, then formatted printing checked through a standard stream. The fixture picks the path
// and removes the file afterwards; the tests create it.
class PqxFileHandle : public ::testing::Test
{
protected:
    // The process id keeps test processes running at once off each other's file. The folder must
    // exist before a file can be created in it.
    PqxFileHandle()
        : mPath(fs::path(PQX_FORMATS_SCRATCH) / ("handle_" + std::to_string(::getpid()) + ".txt"))
    {
        fs::create_directories(mPath.parent_path());
    }
    ~PqxFileHandle() override
    {
        // With an error code the removal does not throw, which a destructor must not do.
        std::error_code lError;
        fs::remove(mPath, lError);
    }

    fs::path mPath;
};

TEST_F(PqxFileHandle, ReadsTokensAndLines)
{
    // Binary mode keeps the bytes as written, 24 in total, which the position checks below count
    // on.
    std::ofstream(mPath, std::ios::binary) << "  one\n\n two34567 x\r\nlast";
    KPqxFileHandle lHandle;
    ASSERT_TRUE(lHandle.Open(mPath.c_str(), "rb"));
    char lBuffer[16];
    struct ReadCase
    {
        int mSize;
        bool mToken;
        const char *mText;
    };
    // The size includes the terminating zero, so 6 yields the five characters "two34" and the next
    // token resumes at "567". Tokens skip leading white space but leave what follows them, hence "
    // x" keeps its blank. A line read keeps its line end.
    const ReadCase lCases[] = {
        {16, true, "one"}, {6, true, "two34"}, {16, true, "567"}, {3, false, " x"}, {16, false, "\r\n"},
        {16, false, "last"},
    };
    for (const ReadCase &lCase : lCases) {
        SCOPED_TRACE(lCase.mText);
        ASSERT_NE(lHandle.ReadString(lBuffer, lCase.mSize, lCase.mToken), nullptr);
        EXPECT_STREQ(lBuffer, lCase.mText);
    }
    EXPECT_EQ(lHandle.ReadString(lBuffer, 16, false), nullptr);
    EXPECT_TRUE(lHandle.IsEndOfFile());

    EXPECT_TRUE(lHandle.Seek(0, 2));
    // Four bytes back from the end of 24 is position 20, the start of "last".
    EXPECT_TRUE(lHandle.Seek(2, -4));
    EXPECT_EQ(lHandle.Tell(), 20);
    EXPECT_EQ(lHandle.Read(lBuffer, 16), 4u);
    EXPECT_TRUE(lHandle.Close());
}

TEST_F(PqxFileHandle, PrintsLongLinesWholeAndDoesNothingWhileClosed)
{
    const std::string lLong(20000, 'z');
    {
        // The scope destroys the handle, and so closes the file, before it is read back.
        KPqxFileHandle lHandle;
        ASSERT_TRUE(lHandle.Open(mPath.c_str(), "wt"));
        // 20000 characters plus "|7\n" make 20003.
        EXPECT_EQ(lHandle.Print("%s|%d\n", lLong.c_str(), 7), lLong.size() + 3);
        EXPECT_EQ(lHandle.Print("%s", "short"), 5u);
    }
    std::ifstream lFile(mPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lFile), {}), lLong + "|7\nshort");

    KPqxFileHandle lClosed;
    char lBuffer[8] = "keep";
    EXPECT_FALSE(lClosed.IsOpen());
    // Closing a handle that was never opened counts as success; the other calls report failure or
    // zero.
    EXPECT_TRUE(lClosed.Close());
    EXPECT_EQ(lClosed.ReadString(lBuffer, 8, true), nullptr);
    EXPECT_EQ(lClosed.Read(lBuffer, 8), 0u);
    EXPECT_FALSE(lClosed.Seek(0, 0));
    EXPECT_EQ(lClosed.Tell(), 0);
    EXPECT_FALSE(lClosed.IsEndOfFile());
    EXPECT_EQ(lClosed.Print("%s", "x"), 0u);
    // The failed reads above must leave the buffer as it was.
    EXPECT_STREQ(lBuffer, "keep");
    EXPECT_FALSE(lClosed.Open((fs::path(PQX_FORMATS_SCRATCH) / "none" / "x").c_str(), "rb"));
}

} // namespace pqx_file_handle_test
