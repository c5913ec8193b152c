// The cache library's status object and the texts of system error numbers.
#include "iff/VLIB/vxError.h"
#include "iff/VLIB/vxSystemErrorText.h"

#include "VxLocaleGuard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

using namespace pqxsdk_2012_0;
using vxUtil::Error;

// Compares errors built from codes, from narrow formats and from wide formats, then checks that
// copies, swaps and assignments keep each object's message its own.
TEST(VxError, StandardTextsEqualityAndMessages)
{
    // Entry n - 1 holds the text of code n, so the order of this table matters. Code 9 is checked
    // again below by its literal text, which would expose a shifted table.
    const char *const kTexts[] = {"Not Implemented",
                                  "File Exists",
                                  "End Of File",
                                  "An I/O problem has occurred",
                                  "No write permission",
                                  "No read permission",
                                  "No Overwrite permission",
                                  "File is not open",
                                  "File is open",
                                  "Resource is not a directory",
                                  "Resource is not a file",
                                  "The path is too long",
                                  "The directory is not empty",
                                  "ErrSyscall",
                                  "The URL is invalid",
                                  "Permission Denied",
                                  "Authentication Failed",
                                  "File does not exist",
                                  "Cannot become the parent of a root directory"};
    for (int32_t lCode = 1; lCode <= 19; ++lCode) {
        const Error lError = Error::fromCode(lCode);
        EXPECT_EQ(lError.code(), lCode);
        EXPECT_STREQ(lError.message(), kTexts[lCode - 1]) << lCode;
    }
    EXPECT_STREQ(Error::fromCode(9).message(), "File is open");
    // Codes outside 1 to 19 get no text; 0, 20 and -1 test both edges. For an error without a
    // message, message() still returns an empty string, not null.
    EXPECT_EQ(Error::fromCode(0).code(), 0);
    EXPECT_FALSE(Error::fromCode(0).hasMessage());
    EXPECT_FALSE(Error::fromCode(20).hasMessage());
    EXPECT_FALSE(Error::fromCode(-1).hasMessage());
    EXPECT_STREQ(Error().message(), "");
    EXPECT_EQ(Error().code(), 0);

    struct Pair
    {
        const char *mName;
        Error mLeft;
        Error mRight;
        bool mEqual;
    };
    // Two errors are equal when both the code and the message text match. A null and an empty
    // message count as the same, and it makes no difference whether the text came from a narrow or
    // a wide format.
    const Pair lPairs[] = {
        {"code 4, no messages", Error(4, static_cast<const char *>(nullptr)), Error(4, ""), true},
        {"code 4 with and without a message", Error(4, "disk %d", 2), Error(4, ""), false},
        {"equal messages", Error(4, "disk %d", 2), Error(4, u"disk %s", "2"), true},
        {"other messages", Error(4, "disk 2"), Error(4, "disk 3"), false},
        {"other codes", Error(3, "x"), Error(4, "x"), false},
        {"narrow and wide formats", Error(1, "%s-%d-%S", "a", 0, u"b"), Error(1, u"%s-%d-%S", "a", 0, u"b"), true},
    };
    for (const Pair &lPair : lPairs) {
        EXPECT_EQ(lPair.mLeft == lPair.mRight, lPair.mEqual) << lPair.mName;
        // The inequality operator is tested on its own, as it must be the exact opposite for each
        // pair.
        EXPECT_EQ(lPair.mLeft != lPair.mRight, !lPair.mEqual) << lPair.mName;
    }
    // In both kinds of format %s takes a narrow string and %S a UTF-16 one; mixing them up would
    // read the argument with the wrong character width.
    EXPECT_STREQ(Error(1, "%s-%d-%S", "a", 0, u"b").message(), "a-0-b");

    Error lFirst(5, "first"), lSecond = Error::fromCode(18);
    Error lCopy(lFirst);
    EXPECT_EQ(lCopy, lFirst);
    lCopy.setMessage(u"changed %d", 1);
    EXPECT_STREQ(lCopy.message(), "changed 1");
    EXPECT_STREQ(lFirst.message(), "first") << "a copy clones the message";
    // Swapping exchanges code and message together: code 18 moves to the first object and "first"
    // to the second.
    lFirst.swap(lSecond);
    EXPECT_EQ(lFirst.code(), 18);
    EXPECT_STREQ(lSecond.message(), "first");
    lCopy = lSecond;
    EXPECT_EQ(lCopy, lSecond);
    // Setting an empty text removes the message rather than storing an empty one.
    lCopy.setMessage("");
    EXPECT_FALSE(lCopy.hasMessage());
}

TEST(VxError, SystemErrorTexts)
{
    // The system's error texts depend on the locale, so it is fixed before either side of the
    // comparison is produced.
    VxLocaleGuard lLocale("C");
    char lBuffer[128];
    // Uses the GNU form of strerror_r, which returns the text and may leave the buffer unused; the
    // result is therefore taken from the return value.
    const std::string lNotFound = strerror_r(ENOENT, lBuffer, sizeof lBuffer);
    EXPECT_EQ(std::string(vxUtil::Win32ErrorText(ENOENT).toUtf8()), lNotFound);
    struct Fallback
    {
        uint32_t mCode;
        const char *mText;
    };
    // Unknown codes are printed as signed 32-bit numbers: 0x80000005 is 2147483653, and less
    // 4294967296 that gives -2147483643. The lowest value, 0x80000000, makes the longest text, 44
    // characters, within the limit of 63.
    for (const Fallback &lCase : {Fallback{999999, "An unknown WIN32 error occurred: 999999"},
                                  Fallback{0x80000005u, "An unknown WIN32 error occurred: -2147483643"},
                                  Fallback{0x80000000u, "An unknown WIN32 error occurred: -2147483648"}}) {
        const vxUtil::WString lText = vxUtil::Win32ErrorText(lCase.mCode);
        EXPECT_STREQ(lText.toUtf8(), lCase.mText);
        EXPECT_LE(lText.length(), 63u);
    }
    // LastWin32ErrorText() takes its number from errno, so nothing between this line and that call
    // may change it.
    errno = EACCES;
    const std::string lDenied = strerror_r(EACCES, lBuffer, sizeof lBuffer);
    EXPECT_EQ(std::string(vxUtil::LastWin32ErrorText().toUtf8()), lDenied);
}
