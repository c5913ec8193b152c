// The VLIB file layer's search list, project folders, retries, sleep and child processes,
// with the environment set and put back inside each test.
#include "iff/VLIB/vlibEnvironment.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vlibSpawn.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

using namespace pqxsdk_2012_0;

namespace {

/// Sets or clears environment variables for one test and puts the old values back.
struct VlibEnvironmentGuard
{
    void Set(const char *pName, const char *pValue)
    {
        // Only the first Set of a name saves the old value. GRAPH is first cleared and later set
        // to "changed"; saving again would replace the original with a value from the test.
        if (!mSaved.count(pName)) {
            const char *lOld = std::getenv(pName);
            // nullopt records that the variable was not set, which differs from being set to an
            // empty text: the destructor unsets the first and restores the second.
            mSaved[pName] = lOld ? std::optional<std::string>(lOld) : std::nullopt;
        }
        if (pValue)
            setenv(pName, pValue, 1);
        else
            unsetenv(pName);
    }
    ~VlibEnvironmentGuard()
    {
        for (const auto &[lName, lValue] : mSaved) {
            if (lValue)
                setenv(lName.c_str(), lValue->c_str(), 1);
            else
                unsetenv(lName.c_str());
        }
        // The project folders are remembered after the first read, so they are dropped once the
        // variables are back. Otherwise a later test would see this test's folders.
        vlibForgetProjectFolders();
    }
    std::map<std::string, std::optional<std::string>> mSaved;
};

/// What the command writes on its standard output.
std::string VlibOutputOf(const char *pCommand)
{
    int lPipe[2];
    EXPECT_EQ(pipe(lPipe), 0);
    const pid_t lChild = vlibSpawn(pCommand, STDIN_FILENO, lPipe[1]);
    // The parent must give up its own write end before reading. While it stays open, read never
    // reports the end of the data and the loop below would hang.
    close(lPipe[1]);
    std::string lOutput;
    char lBuffer[256];
    for (ssize_t lRead; (lRead = read(lPipe[0], lBuffer, sizeof lBuffer)) > 0;)
        lOutput.append(lBuffer, static_cast<size_t>(lRead));
    close(lPipe[0]);
    // Waiting comes after the pipe is drained, since a child that fills the pipe would block and
    // never exit. A failed spawn returns -1, so there is nothing to wait for and the output is
    // empty.
    if (lChild > 0)
        waitpid(lChild, nullptr, 0);
    return lOutput;
}

} // namespace

TEST(VlibEnvironment, SearchListProjectFoldersRetriesAndSleep)
{
    VlibEnvironmentGuard lEnvironment;
    lEnvironment.Set("HOME", "/users/a");
    // These are cleared so that, of the variables set up here, just HOME shapes the expected list.
    for (const char *lName : {"VLIB", "NESKO", "GRAPH", "PROJ"})
        lEnvironment.Set(lName, nullptr);
    vlibForgetProjectFolders();
    char lList[512];
    vlibSearchList(lList, "drivers");
    EXPECT_STREQ(lList, ". /users/a/.vlib/drivers /users/a/.nesko/drivers ./vlib/drivers ./nesko/drivers /drivers "
                        "/drivers /usr/lib/vlib/drivers /usr/lib/nesko/drivers /usr/local/nesko/lib/drivers "
                        "/usr/local/qox/lib/drivers");
    vlibSearchList(nullptr, "drivers");
    const std::string lLong(600, 'n');
    // 600 characters cannot fit the list of 512, so the text is cut to 511 characters plus the
    // terminating zero.
    vlibSearchList(lList, lLong.c_str());
    EXPECT_EQ(std::string(lList).size(), 511u);

    EXPECT_STREQ(vlibProjectFolders(nullptr), ".");
    lEnvironment.Set("PROJ", "/projects/p");
    // A null argument leaves that setting alone: PROJ still reads "/projects/p" afterwards. The
    // given one also goes into the environment, where child processes can see it.
    vlibSetProjectFolders("X", nullptr);
    EXPECT_STREQ(vlibProjectFolders(nullptr), "X");
    EXPECT_STREQ(std::getenv("GRAPH"), "X");
    const char *lProj = nullptr;
    EXPECT_STREQ(vlibProjectFolders(&lProj), "X");
    EXPECT_STREQ(lProj, "/projects/p");
    vlibSetProjectFolders(nullptr, "Y");
    EXPECT_STREQ(std::getenv("PROJ"), "Y");
    vlibProjectFolders(&lProj);
    EXPECT_STREQ(lProj, "Y");
    // The variable is changed behind the layer's back, without its setter, to show that the
    // remembered value wins.
    lEnvironment.Set("GRAPH", "changed");
    EXPECT_STREQ(vlibProjectFolders(nullptr), "X") << "read from the environment once";

    vlibSetReadRetries(-5);
    EXPECT_EQ(vlibReadRetries(), 0);
    vlibSetReadRetries(3);
    EXPECT_EQ(vlibReadRetries(), 3);
    // The count goes back to zero so that the 3 does not carry over into later tests of the same
    // process.
    vlibSetReadRetries(0);
    const auto lStart = std::chrono::steady_clock::now();
    EXPECT_EQ(vlibSleep(20), 20);
    EXPECT_GE(std::chrono::steady_clock::now() - lStart, std::chrono::milliseconds(20));
    vlibChildHook(1);
}

TEST(VlibEnvironment, ChildProcesses)
{
    EXPECT_EQ(VlibOutputOf("echo hi | cat"), "hi\n") << "through the shell";
    EXPECT_EQ(VlibOutputOf("printf x"), "x") << "directly";
    // A variable assignment before a program is shell syntax. Run directly, the first word would
    // be taken for the program's name and nothing would print "y".
    EXPECT_EQ(VlibOutputOf("DIR_IS_NOT_A_PROGRAM=1 printf y"), "y") << "a leading \"dir\" runs through the shell";
    // printf receives "two" as its format and "words" as an argument the format never uses, so
    // only "two" appears.
    EXPECT_EQ(VlibOutputOf("printf  two  words"), "two") << "split at blanks, no shell";
    EXPECT_EQ(vlibRunCommand("true"), 0);
    EXPECT_EQ(vlibRunCommand("false"), 0) << "the exit code is not looked at";

    struct Refused
    {
        std::string mCommand;
    };
    // The first command has 7 + 505 = 512 characters, one more than fits. The last has 5 + 505 + 6
    // = 516 and shows that the limit also holds for a command with a pipe.
    for (const Refused &lCase : {Refused{"printf " + std::string(505, 'a')}, Refused{"no-such-program-vx297"},
                                 Refused{""}, Refused{"echo " + std::string(505, 'a') + " | cat"}}) {
        // The error is cleared for each case; otherwise the 40 of the case before would satisfy
        // the check.
        vlibLastError = 0;
        EXPECT_EQ(vlibSpawn(lCase.mCommand.c_str(), STDIN_FILENO, STDOUT_FILENO), -1) << lCase.mCommand.size();
        EXPECT_EQ(vlibLastError, 40);
    }
    EXPECT_EQ(vlibRunCommand("no-such-program-vx297"), -1);
    const std::string lLongest = "printf " + std::string(504, 'a');
    EXPECT_EQ(VlibOutputOf(lLongest.c_str()), std::string(504, 'a')) << "511 characters fit";

    // One value per thread.
    vlibLastError = 40;
    // The start value -1 is neither of the expected ones, so the 0 must have been read by the new
    // thread, whose own copy starts at zero.
    int32_t lSeen = -1;
    std::thread([&] { lSeen = vlibLastError; }).join();
    EXPECT_EQ(lSeen, 0);
    EXPECT_EQ(vlibLastError, 40);
}
