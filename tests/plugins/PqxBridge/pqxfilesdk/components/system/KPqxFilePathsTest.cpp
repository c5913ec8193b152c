// Path texts: normalising, joining, names and extensions, relative paths, long paths.
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace pqxsdk_2012_0;

namespace k_pqx_file_paths_test {

// Runs the path functions over tables of input and expected text. Normalising comes first because
// joining and relative paths are expected to give normalised results too. Apart from the current
// directory, the paths are treated as text and need not exist.
struct PathRow
{
    const char *mIn;
    const char *mOut;
};

TEST(PqxPaths, GetFullPathNormalises)
{
    // In "a/../../b" the first ".." cancels a and the second has nothing left to cancel, so it
    // stays. Under a root there is nothing to climb to, and "/.." gives an empty text. "a/../C:"
    // becomes "./C:" because a bare "C:" would turn into the drive root "C:/" on the second pass.
    for (const PathRow &r : {PathRow{"/a/./b/../c", "/a/c"}, PathRow{"a/../../b", "../b"}, PathRow{"a\\b/", "a/b"},
                             PathRow{"/", "/"}, PathRow{"/..", ""}, PathRow{"/a/../..", ""},
                             PathRow{"C:\\a\\..\\b", "C:/b"}, PathRow{"C:\\..", ""}, PathRow{"C:", "C:/"},
                             PathRow{"\\\\srv\\share\\x", "//srv/share/x"}, PathRow{"", ""}, PathRow{".", ""},
                             PathRow{"a//b///c", "a/b/c"}, PathRow{"a/../C:", "./C:"}}) {
        EXPECT_EQ(KPqxGetFullPath(r.mIn), r.mOut) << r.mIn;
        EXPECT_EQ(KPqxGetFullPath(KPqxGetFullPath(r.mIn)), r.mOut) << "idempotent: " << r.mIn;
    }
    // Null is treated like an empty text.
    EXPECT_EQ(KPqxGetFullPath(nullptr), "");
}

TEST(PqxPaths, JoinPath)
{
    struct Row
    {
        const char *mFolder, *mName, *mOut;
    };
    // A rooted name or one with a drive replaces the folder. Otherwise the two are joined and
    // normalised, so "/data" with "../y" climbs out to "/y". An empty folder adds no slash, which
    // would make the name absolute.
    for (const Row &r : {Row{"/data", "x.pqx", "/data/x.pqx"}, Row{"/data/", "x", "/data/x"},
                         Row{"/data", "/abs/x", "/abs/x"}, Row{"/data", "C:\\x", "C:/x"}, Row{"/data", "../y", "/y"},
                         Row{"/data\\", "x", "/data/x"}, Row{"", "x", "x"}, Row{"rel", "x", "rel/x"}})
        EXPECT_EQ(KPqxJoinPath(r.mFolder, r.mName), r.mOut) << r.mFolder << " + " << r.mName;
    EXPECT_EQ(KPqxGetFullPath("/data", "x/../y"), "/data/y");
}

TEST(PqxPaths, NamesAndExtensions)
{
    // The dot in "a.b" belongs to a folder, so the extension is appended. Only the last extension
    // is replaced, and backslashes separate folders here but are kept as they are.
    EXPECT_EQ(KPqxChangeFileExtension("/a.b/c", ".pqd"), "/a.b/c.pqd");
    EXPECT_EQ(KPqxChangeFileExtension("x.tar.gz", ".pqm"), "x.tar.pqm");
    EXPECT_EQ(KPqxChangeFileExtension("a\\b.c\\d", ".e"), "a\\b.c\\d.e");
    EXPECT_EQ(KPqxExtractFileExtension("a/b.PQX"), "PQX");
    EXPECT_EQ(KPqxExtractFileExtension("a.b/c"), "");
    EXPECT_EQ(KPqxExtractFileExtension("a.b\\c"), "");
    // The comparison ignores case but needs the whole extension: "pq" does not match "PQX".
    EXPECT_TRUE(KPqxHasExtension("a/b.PQX", "pqx"));
    EXPECT_FALSE(KPqxHasExtension("a/b.PQX", "pq"));
    EXPECT_FALSE(KPqxHasExtension("a.pqx/b", "pqx"));
    EXPECT_EQ(KPqxGetFileName("a\\b/c.txt", false), "c");
    EXPECT_EQ(KPqxGetFileName("a\\b/c.txt", true), "c.txt");
    EXPECT_EQ(KPqxExtractDirectory("a/b/c"), "a/b");
    EXPECT_EQ(KPqxExtractDirectory("c"), "");
}

TEST(PqxPaths, RelativePaths)
{
    EXPECT_EQ(KPqxGetRelativePath("/d/p/scene.pqx", "/d/p/tex/a.png"), "tex/a.png");
    // The base is a file, so its name is dropped first. From /d/p to /d/q takes one step up and
    // one down.
    EXPECT_EQ(KPqxGetRelativePath("/d/p/scene.pqx", "/d/q/a.png"), "../q/a.png");
    EXPECT_EQ(KPqxGetRelativePath("/d/p/scene.pqx", "/d/p/a.png"), "a.png");
    EXPECT_EQ(KPqxGetRelativePath("/d/p/scene.pqx", "/D/p/a.png"), "../../D/p/a.png") << "case-sensitive";
    // No relative path leads to another drive, so the target comes back normalised and absolute.
    EXPECT_EQ(KPqxGetRelativePath("/d/p/scene.pqx", "C:\\t\\a.png"), "C:/t/a.png");
    // Server and share together form the root: another share on the same server stays absolute.
    EXPECT_EQ(KPqxGetRelativePath("//srv/share/p/s.pqx", "//srv/other/a.png"), "//srv/other/a.png");
    EXPECT_EQ(KPqxGetRelativePath("//srv/share/p/s.pqx", "//srv/share/q/a.png"), "../q/a.png");
    EXPECT_EQ(KPqxGetRelativeFilePath("/d/p/scene.pqx", "/d/p/tex/a.png"), "tex/a.png");
    // The two share nothing but the root, and this function then keeps the absolute path, where
    // the one above climbs with "../..".
    EXPECT_EQ(KPqxGetRelativeFilePath("/d/p/scene.pqx", "/a.png"), "/a.png");

    // A bare name lies in the current directory.
    const KString lCurrent = KPqxGetCurrentDirectory();
    ASSERT_FALSE(lCurrent.IsEmpty());
    EXPECT_EQ(std::filesystem::path(lCurrent.BufferConst()), std::filesystem::current_path());
    const KString lBase = KPqxJoinPath(lCurrent, "sub/scene.pqx");
    const KString lRelative = KPqxGetRelativeFilePath(lBase, "a.png");
    // Joining the result back to the base's folder must lead to the file, whatever form the
    // relative text takes.
    EXPECT_EQ(KPqxJoinPath(KPqxExtractDirectory(lBase), lRelative), KPqxJoinPath(lCurrent, "a.png"))
        << lRelative.BufferConst();
}

TEST(PqxPaths, LongPathsGoThroughWhole)
{
    std::string lLong = "/";
    // Longer than Linux's usual path limit of 4096 bytes, so a fixed buffer of that size would cut
    // the text short.
    while (lLong.size() < 5000)
        lLong += "folder/";
    lLong += "name.ext";
    EXPECT_EQ(KPqxGetFullPath(lLong.c_str()), lLong.c_str());
    EXPECT_EQ(KPqxJoinPath("/x", lLong.c_str()), lLong.c_str());
    // The slash and "y" add two characters.
    EXPECT_EQ(KPqxJoinPath(lLong.c_str(), "y").GetLen(), lLong.size() + 2);
    EXPECT_EQ(KPqxChangeFileExtension(lLong.c_str(), ".pqd").GetLen(), lLong.size());
    EXPECT_EQ(KPqxExtractFileExtension(lLong.c_str()), "ext");
    // "/name.ext" takes off nine characters.
    EXPECT_EQ(KPqxExtractDirectory(lLong.c_str()).GetLen(), lLong.size() - 9);
    EXPECT_EQ(KPqxGetFileName(lLong.c_str(), true), "name.ext");
    // The base lies in the root folder, so just the leading slash goes.
    EXPECT_EQ(KPqxGetRelativePath("/scene.pqx", lLong.c_str()), lLong.substr(1).c_str());
}

} // namespace k_pqx_file_paths_test
