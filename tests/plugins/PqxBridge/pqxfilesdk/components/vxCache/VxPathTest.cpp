// Path names of the cache library: the normal form with both separators, the parts, and
// normalising as a fixed point over random paths.
#include "iff/VLIB/vxPath.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace pqxsdk_2012_0;
using vxUtil::Path;
using vxUtil::WString;

namespace {

// Copies the narrow text into a std::string, because toUtf8() returns a pointer into the wide
// string's own narrow copy, which ends with the temporaries the tests pass in. It also makes
// EXPECT_EQ compare characters and not addresses.
std::string VxPathUtf8(const WString &pText)
{
    return pText.toUtf8();
}

Path VxBackslashPath(const char *pText)
{
    return Path(WString(pText, vxUtil::EncodingUtf8), u'\\');
}

Path VxSlashPath(const char *pText)
{
    // Leaves the separator to Path's default, which the parts test pins down as '/'.
    return Path(WString(pText, vxUtil::EncodingUtf8));
}

} // namespace

TEST(VxPath, NormalFormWithBackslashes)
{
    const std::pair<const char *, const char *> lCases[] = {
        {"C:/data//cache/./x/../file.mc", "C:\\data\\cache\\.\\file.mc"},
        {"C:\\", "C:\\"},
        {"C:\\data\\", "C:\\data"},
        {"C:\\data\\\\\\", "C:\\data"},
        {"\\\\server\\share", "\\\\server\\share"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"\\\\server\\", "\\\\server\\"},
        {"..\\..\\a", "..\\..\\a"},
        {"a\\..\\b", "b"},
        {".\\..\\b", "..\\b"},
        {"a\\b\\..\\..\\..\\c", "..\\c"},
        {"C:\\..\\a", "C:\\..\\a"},
        {"\\..\\a", "\\..\\a"},
        {"\\", "\\"},
        {"", ""},
    };
    for (const auto &[lInput, lExpected] : lCases)
        EXPECT_EQ(VxPathUtf8(VxBackslashPath(lInput).text()), lExpected) << lInput;
}

TEST(VxPath, PartsAndAbsolutePaths)
{
    struct Case
    {
        const char *mPath;
        const char *mDrive, *mDirectory, *mFileName, *mBaseName, *mExtension;
    };
    // The extension starts after the last dot, so frame.0001.mc splits into frame.0001 and mc, and
    // .hidden has an empty base name. The name "." alone counts as a base name. For a bare
    // \\server\share the drive and the directory are both the whole text and the file name is
    // empty.
    const Case lCases[] = {
        {"C:\\data\\frame.0001.mc", "C:", "C:\\data", "frame.0001.mc", "frame.0001", "mc"},
        {"C:\\data\\.hidden", "C:", "C:\\data", ".hidden", "", "hidden"},
        {"\\\\server\\share", "\\\\server\\share", "\\\\server\\share", "", "", ""},
        {"\\\\server\\share\\dir\\f.x", "\\\\server\\share", "\\\\server\\share\\dir", "f.x", "f", "x"},
        {"C:\\f", "C:", "C:\\", "f", "f", ""},
        {"plain", "", "", "plain", "plain", ""},
        {"x", "", "", "x", "x", ""},
        {"a\\.", "", "a", ".", ".", ""},
    };
    for (const Case &lCase : lCases) {
        const Path lPath = VxBackslashPath(lCase.mPath);
        EXPECT_EQ(VxPathUtf8(lPath.drive()), lCase.mDrive) << lCase.mPath;
        EXPECT_EQ(VxPathUtf8(lPath.directory()), lCase.mDirectory) << lCase.mPath;
        EXPECT_EQ(VxPathUtf8(lPath.fileName()), lCase.mFileName) << lCase.mPath;
        EXPECT_EQ(VxPathUtf8(lPath.baseName()), lCase.mBaseName) << lCase.mPath;
        EXPECT_EQ(VxPathUtf8(lPath.extension()), lCase.mExtension) << lCase.mPath;
    }
    // C:x names a drive but has no separator after it, so it counts as relative.
    for (const char *lRelative : {"data\\x", "C:x", "x"})
        EXPECT_FALSE(VxBackslashPath(lRelative).isAbsolute()) << lRelative;
    for (const char *lAbsolute : {"C:\\x", "\\\\srv\\x"})
        EXPECT_TRUE(VxBackslashPath(lAbsolute).isAbsolute()) << lAbsolute;

    // The platform's separator.
    EXPECT_EQ(Path::separatorChar(), u'/');
    EXPECT_EQ(VxPathUtf8(VxSlashPath("/a//b/../c/").text()), "/a/c");
    EXPECT_EQ(VxPathUtf8(VxSlashPath("/").text()), "/");
    // Both separators are recognised in the input whichever one is written out.
    EXPECT_EQ(VxPathUtf8(VxSlashPath("a\\b").text()), "a/b");
    const Path lServer = VxSlashPath("/srv/x");
    EXPECT_TRUE(lServer.isAbsolute());
    EXPECT_EQ(VxPathUtf8(lServer.directory()), "/srv");
    EXPECT_EQ(VxPathUtf8(lServer.fileName()), "x");
    EXPECT_EQ(VxPathUtf8(VxSlashPath("/x").directory()), "/");
    EXPECT_FALSE(VxSlashPath("srv/x").isAbsolute());

    // A copy keeps the text and parses for itself.
    Path lCopy = lServer;
    // The parts of lServer were already asked for above, so the assigned path must answer from its
    // new text and not from parts carried over by the copy.
    lCopy = VxSlashPath("/q/r.s");
    EXPECT_EQ(VxPathUtf8(lCopy.extension()), "s");
    EXPECT_EQ(VxPathUtf8(Path(lServer).baseName()), "x");
}

TEST(VxPath, NormalisingANormalisedPathChangesNothing)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 lRandom(114);
    const char *const kPieces[] = {"/", "\\", "..", ".", "a", "bc", "C:", "//", "\\\\", "x.y", ":", " "};
    for (int lRound = 0; lRound < 10000; ++lRound) {
        std::string lText;
        // The count is drawn once, from 0 to 9, so the empty text is covered as well.
        for (unsigned lCount = lRandom() % 10; lCount > 0; --lCount)
            lText += kPieces[lRandom() % std::size(kPieces)];
        for (char16_t lSeparator : {u'/', u'\\'}) {
            const Path lOnce(WString(lText.c_str(), vxUtil::EncodingUtf8), lSeparator);
            const Path lTwice(lOnce.text(), lSeparator);
            ASSERT_EQ(VxPathUtf8(lTwice.text()), VxPathUtf8(lOnce.text())) << lText << " with " << char(lSeparator);
            // The results are dropped: splitting odd texts such as ":" or " " only has to return.
            lOnce.drive();
            lOnce.extension();
        }
    }
}
