// The folders beside a native file on a scratch folder: the data and media folders, the search
// order of the media folder, templates, relative paths and this user's temporary folder.
#include "PqxFileFixtures.h"

#include "system/KPqxFolders.h"
#include "system/KPqxTempFileName.h"
#include "system/KPqxXRefManager.h"

#include <unistd.h>

#include <filesystem>

namespace pqxsdk_2012_0::test {
namespace {

namespace fs = std::filesystem;

/// A scratch root with "data/scene.pqx" created in it, and the temporary folder moved into the
/// root while it lives.
class SideFolderScene
{
public:
    // mTemp receives the path before the folder exists; the body creates it. The data folder must
    // likewise exist before the project file is created in it.
    SideFolderScene()
        : mTemp(mRoot.File("tmp"))
    {
        fs::create_directories(Path("data"));
        fs::create_directories(Path("tmp"));
        mFilePath = Path("data/scene.pqx");
        EXPECT_TRUE(mFile.ProjectCreate(mFilePath.c_str(), nullptr, true, false));
    }
    // Closes the project while the scratch folder still exists, since the members are destroyed
    // only after this body.
    ~SideFolderScene() { mFile.ProjectClose(); }
    // A copy would close the same project and clean up the same folder a second time.
    SideFolderScene(const SideFolderScene &) = delete;
    SideFolderScene &operator=(const SideFolderScene &) = delete;

    std::string Path(const std::string &pName) const { return mRoot.File(pName); }
    /// A path that can never be made: its parent is a regular file.
    std::string Blocked(const std::string &pName)
    {
        // Making a folder below a regular file fails for the root user too, which removing
        // permissions would not achieve.
        WriteFileBytes(Path("blocker"), {1});
        return Path("blocker/" + pName);
    }
    // The name ends in the user id, so user 1000 gets "tmp/kpqx-1000". This only builds the path
    // and creates nothing.
    std::string PrivateTemp() const { return Path("tmp/kpqx-" + std::to_string(getuid())); }

    // mRoot stands first because mTemp is built from it. In the reverse order of destruction, the
    // file and the temporary folder setting go before the root.
    StreamFolder mRoot;
    PqxTempFolderScope mTemp;
    std::string mFilePath;
    KPqxFile mFile;
};

/// What Python's zlib gives for the lower-cased text, printed with "%X".
std::string PythonAdler(const std::string &pText)
{
    // The text reaches the shell in single quotes, so it must not contain one itself. A command
    // that prints nothing gives an empty string, which callers have to check for.
    const std::vector<std::string> lLines = PqxCommandLines(
        "'" KALVEX_PYTHON "' -c 'import sys, zlib; print(\"%X\" % zlib.adler32(sys.argv[1].lower().encode()))' '" + pText +
        "'");
    return lLines.empty() ? std::string() : lLines.front();
}

TEST(PqxSideFolders, DataAndMediaFoldersSitBesideTheFile)
{
    SideFolderScene s;
    KPqxFile &f = s.mFile;
    // Has to come first: once the next call has made the folder, asking without creation returns
    // its path.
    EXPECT_EQ(std::string(f.GetDataFolder(false)), "") << "missing and not created";
    EXPECT_EQ(std::string(f.GetDataFolder(true)), s.Path("data/scene.pqd/"));
    EXPECT_TRUE(fs::is_directory(s.Path("data/scene.pqd")));
    EXPECT_EQ(std::string(f.GetDataFolder(false)), s.Path("data/scene.pqd/")) << "exists now";
    EXPECT_TRUE(f.FindMediaFolderNextToFile());
    EXPECT_EQ(std::string(f.GetMediaFolder(false)), s.Path("data/scene.pqm/"));
    // Checked before the refusal below, which records an error on the same file.
    EXPECT_EQ(f.GetLastErrorID(), -1);

    // A file in the folder's place is refused with error 5 and its path is not given out.
    WriteFileBytes(s.Path("data/scene.side"), {1});
    const std::string lBlocked = s.Path("data/scene.side/");
    // The given suffix takes the place of the file's extension, so scene.pqx leads to scene.side,
    // where the regular file already stands.
    EXPECT_EQ(std::string(f.CreateSideFolder(true, ".side")), "");
    EXPECT_EQ(f.GetLastErrorID(), KPqxFile::eDirectoryNotCreated);
    EXPECT_EQ(std::string(f.GetLastErrorString()), "Unable to create directory " + lBlocked + ": a file stands in its place");
}

TEST(PqxSideFolders, AFileWithoutAPathHasNoFolderBesideIt)
{
    KPqxFile lFile;
    // A project in memory has no path to derive a folder from.
    ASSERT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false));
    EXPECT_EQ(std::string(lFile.GetDataFolder(true)), "");
    EXPECT_EQ(std::string(lFile.GetMediaFolder(true)), "");
    EXPECT_FALSE(lFile.FindMediaFolderNextToFile());
    // Having no folder counts as an ordinary answer: the results are empty or false, and no error
    // is recorded.
    EXPECT_EQ(lFile.GetLastErrorID(), -1);
    lFile.ProjectClose();
}

TEST(PqxSideFolders, TheEmbeddedFileFolderHoldsTheHashedPathAndTheMediaFolder)
{
    SideFolderScene s;
    fs::create_directories(s.Path("R"));
    KPqxXRefManager lManager;
    lManager.AddNamedFolder("EmbeddedFileProject", s.Path("R").c_str());
    s.mFile.SetXRefManager(&lManager);
    const std::string lHash = PythonAdler(s.mFilePath);
    ASSERT_FALSE(lHash.empty());
    // The sum is taken over the path in lower case. The caller lowers it here, while the Python
    // helper does so itself.
    EXPECT_EQ(std::string(KPqxFile::GetHashedFolderName(KString(s.mFilePath.c_str()).ToLower())), lHash);
    EXPECT_EQ(std::string(s.mFile.GetMediaFolder(true)), s.Path("R") + "/" + lHash + "/scene.pqm/");
    EXPECT_TRUE(fs::is_directory(s.Path("R") + "/" + lHash + "/scene.pqm"));
    // Known sums: the empty text is 1, and no leading zeros are printed.
    EXPECT_EQ(std::string(KPqxFile::GetHashedFolderName("")), "1");
    // For "a" (97) the low half is 1 + 97 = 98, or 62 in hexadecimal, and the high half is the sum
    // of the low halves, 98 again. Together they are 00620062, printed without the leading zeros.
    EXPECT_EQ(std::string(KPqxFile::GetHashedFolderName("a")), "620062");
}

TEST(PqxSideFolders, TheMediaFolderIsSearchedInItsOrder)
{
    // The order of the values is the search order. They are compared with > to decide which steps
    // to break, and they index lExpected.
    enum Step
    {
        eParent,
        eEmbedded,
        eNextToFile,
        eTemporary,
        ePrivateTemp
    };
    // Each case breaks the steps before the one expected to win.
    for (const Step lWinner : {eParent, eEmbedded, eNextToFile, eTemporary, ePrivateTemp}) {
        // A new scene for each winner, because a media folder already found or created would be
        // taken again.
        SideFolderScene s;
        fs::create_directories(s.Path("parent"));
        fs::create_directories(s.Path("E"));
        fs::create_directories(s.Path("T"));
        const std::string lHash = PythonAdler(s.mFilePath);
        KPqxXRefManager lManager;
        // A step is blocked only when the winner lies behind it. With eNextToFile as winner, the
        // parent and E are blocked while T stays usable, so reaching T would be a mistake.
        lManager.AddNamedFolder("EmbeddedFileProject", (lWinner > eEmbedded ? s.Blocked("E") : s.Path("E")).c_str());
        lManager.AddNamedFolder("TemporaryFileProject", (lWinner > eTemporary ? s.Blocked("T") : s.Path("T")).c_str());
        // This step has no folder setting to redirect, so a regular file is put where the media
        // folder would go.
        if (lWinner > eNextToFile)
            WriteFileBytes(s.Path("data/scene.pqm"), {1});
        const std::string lParent = lWinner > eParent ? s.Blocked("parent") : s.Path("parent");
        const std::string lExpected[] = {s.Path("parent/scene.pqm/"), s.Path("E") + "/" + lHash + "/scene.pqm/",
                                         s.Path("data/scene.pqm/"), s.Path("T") + "/" + lHash + "/scene.pqm/",
                                         s.PrivateTemp() + "/scene.pqm/"};
        EXPECT_TRUE(s.mFile.LocateMediaFolder(&lManager, lParent.c_str())) << lWinner;
        // Asks without creation, so the path must come from the search just done.
        EXPECT_EQ(std::string(s.mFile.GetMediaFolder(false)), lExpected[lWinner]) << lWinner;
        EXPECT_TRUE(fs::is_directory(lExpected[lWinner])) << lWinner;
        // With neither manager nor parent there is little left to search, so success and an
        // unchanged path show that the folder found before is kept.
        EXPECT_TRUE(s.mFile.LocateMediaFolder(nullptr, nullptr)) << "found already";
        EXPECT_EQ(std::string(s.mFile.GetMediaFolder(false)), lExpected[lWinner]);
    }
}

TEST(PqxSideFolders, TemplatesFolderMakesTheMediaFolderAndOneFolderPerLeadingPart)
{
    SideFolderScene s;
    // The name is split at its dots and the last part is dropped: "Lib.Texture.tpl" gives
    // Lib/Texture. "plain" has no leading part and stays in the templates folder itself.
    const std::string lExpected = s.Path("data/scene.pqm/templates/Lib/Texture");
    EXPECT_EQ(std::string(s.mFile.GetTemplatesFolder("Lib.Texture.tpl", false)), "") << "no media folder yet";
    EXPECT_EQ(std::string(s.mFile.GetTemplatesFolder("Lib.Texture.tpl", true)), lExpected);
    EXPECT_TRUE(fs::is_directory(lExpected));
    // The result has no slash at the end, unlike the data and media folders.
    EXPECT_EQ(std::string(s.mFile.GetTemplatesFolder("plain", true)), s.Path("data/scene.pqm/templates"));
}

TEST(PqxSideFolders, PathsRelativeToTheProjectFolderAndJoinedToIt)
{
    SideFolderScene s;
    KPqxFile &f = s.mFile;
    // The base is the folder of the project file, data. A path outside it climbs up with "..", as
    // the next line shows. The files named here are not created by the test, so the answers rest
    // on the path text.
    EXPECT_STREQ(f.GetRelativeFilePath(s.Path("data/tex/a.png").c_str()), "tex/a.png");
    EXPECT_STREQ(f.GetRelativeFilePath(s.Path("other/a.png").c_str()), "../other/a.png");
    // The second base is the folder holding the project folder.
    EXPECT_EQ(std::string(f.GetRelativePath(s.Path("data/tex/a.png").c_str())), "data/tex/a.png");
    // The reverse of the first case above: joining the relative path to the project folder gives
    // back the full one.
    EXPECT_EQ(std::string(f.GetFullFilePath("tex/a.png")), s.Path("data/tex/a.png"));
    // A leading slash, a drive letter and a network path count as absolute on this platform too,
    // and come back unchanged.
    for (const char *lAbsolute : {"/abs/a.png", "C:\\textures\\a.png", "//server/share/a.png"})
        EXPECT_STREQ(f.GetFullFilePath(lAbsolute), lAbsolute);
}

TEST(PqxSideFolders, ThePrivateTemporaryFolderIsRefusedWhenAnotherUserOrALinkHoldsItsName)
{
    SideFolderScene s;
    const std::string lPrivate = s.PrivateTemp();
    // The folder has to exist after this call, since the change of owner below works on it.
    EXPECT_EQ(std::string(KPqxGetPrivateTempFolder()), lPrivate);
    // Only root can give a folder to another user, so other users skip this part and test just the
    // link.
    if (getuid() == 0) {
        ASSERT_EQ(chown(lPrivate.c_str(), 4242, 4242), 0);
        EXPECT_EQ(std::string(KPqxGetPrivateTempFolder()), "");
    }
    // Frees the name for the link, and also removes the folder that may now belong to the other
    // user.
    fs::remove_all(lPrivate);
    fs::create_directories(s.Path("elsewhere"));
    // The link leads to a usable folder of the same user, so the refusal can only be due to the
    // link itself.
    fs::create_directory_symlink(s.Path("elsewhere"), lPrivate);
    EXPECT_EQ(std::string(KPqxGetPrivateTempFolder()), "");
    // The media folder's last step then finds nothing.
    KPqxXRefManager lManager;
    WriteFileBytes(s.Path("data/scene.pqm"), {1});
    // No step is left: there is no parent, the manager has no named folders, a regular file holds
    // the place beside the project, and the private folder is refused.
    EXPECT_FALSE(s.mFile.LocateMediaFolder(&lManager, nullptr));
}

} // namespace
} // namespace pqxsdk_2012_0::test
