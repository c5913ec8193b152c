// Folders on a scratch folder: existence, creation, removal that never follows links, and the
// named folders of the file-reference manager.
#include "system/KPqxFilePaths.h"
#include "system/KPqxFolders.h"
#include "system/KPqxXRefManager.h"

#include "../scene/CacheFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::ScratchFolder;

namespace k_pqx_folders_test {

// Builds small trees of files, folders and links with the standard library, lets the SDK functions
// work on them, and checks the result through the standard library again. Paths come from a
// scratch folder, and this helper puts a few bytes into a file whose folder must already exist.
// The last test is separate: it stores named folders in a reference manager and touches no disk
// files of its own.
void WriteFile(const std::string &pPath)
{
    std::ofstream(pPath) << "data";
}

TEST(PqxFolders, ExistenceAndCreation)
{
    ScratchFolder lScratch;
    const std::string lFolder = lScratch.Path("new.pqd");
    EXPECT_FALSE(KPqxFolderExist(lFolder.c_str()));
    // "sub" does not exist, so the path works only once "sub/.." has been cancelled, leaving
    // new.pqd.
    EXPECT_TRUE(KPqxCreateFolder((lFolder + "/sub/..").c_str())) << "normalised first";
    EXPECT_TRUE(KPqxFolderExist(lFolder.c_str()));
    EXPECT_TRUE(KPqxCreateFolder(lFolder.c_str())) << "an existing folder";
    // One level is created at a time: a missing parent makes the call fail.
    EXPECT_FALSE(KPqxCreateFolder(lScratch.Path("missing/child").c_str()));
    // Climbing above the root normalises to an empty text, which names no folder to create.
    EXPECT_FALSE(KPqxCreateFolder("/.."));

    WriteFile(lScratch.Path("file.txt"));
    EXPECT_TRUE(KPqxFileExist(lScratch.Path("file.txt").c_str()));
    EXPECT_FALSE(KPqxFileExist(nullptr));
    EXPECT_FALSE(KPqxFileExist(""));
    // The file and folder checks exclude each other: a folder is no file, and a file is no folder.
    EXPECT_FALSE(KPqxFileExist(lFolder.c_str()));
    EXPECT_FALSE(KPqxFolderExist(lScratch.Path("file.txt").c_str()));
    EXPECT_FALSE(KPqxFolderExist(nullptr));
    EXPECT_FALSE(KPqxFolderExist(""));
    EXPECT_TRUE(KPqxDirectoryExist(lFolder.c_str()));
    // Unlike KPqxFolderExist, this check accepts an empty text.
    EXPECT_TRUE(KPqxDirectoryExist(""));
    EXPECT_FALSE(KPqxDirectoryExist(lScratch.Path("missing").c_str()));
    EXPECT_FALSE(KPqxGetTempFolder().IsEmpty());
}

TEST(PqxFolders, RemovalNeverFollowsLinks)
{
    ScratchFolder lScratch;
    const std::string lTree = lScratch.Path("scene.pqm");
    std::filesystem::create_directories(lTree + "/a/b");
    WriteFile(lTree + "/top.bin");
    WriteFile(lTree + "/a/b/deep.bin");

    // Without the recursive flag the files directly inside are deleted, but "a" keeps the folder
    // from being removed. The call therefore reports failure after it has already deleted top.bin.
    EXPECT_FALSE(KPqxRemoveDirectory(lTree.c_str(), false)) << "a sub-folder stays";
    EXPECT_FALSE(std::filesystem::exists(lTree + "/top.bin"));
    EXPECT_TRUE(std::filesystem::exists(lTree + "/a/b/deep.bin"));
    EXPECT_TRUE(KPqxRemoveDirectory(lTree.c_str(), true));
    EXPECT_FALSE(std::filesystem::exists(lTree));

    // Links inside the tree go as links; what they point to survives.
    const std::string lOutside = lScratch.Path("outside");
    std::filesystem::create_directories(lOutside + "/kept");
    WriteFile(lOutside + "/precious.txt");
    // The tree was removed above, so it is built afresh with three links: to a folder, to a file
    // and to nothing.
    std::filesystem::create_directories(lTree + "/inner");
    std::filesystem::create_directory_symlink(lOutside, lTree + "/inner/to_folder");
    std::filesystem::create_symlink(lOutside + "/precious.txt", lTree + "/to_file");
    // A check that follows links reports this one as missing. Removal has to look at the link
    // itself, or it would be left behind and the folder could not be emptied.
    std::filesystem::create_symlink(lScratch.Path("nowhere"), lTree + "/dangling");
    EXPECT_TRUE(KPqxRemoveFolderTree(lTree.c_str()));
    EXPECT_FALSE(std::filesystem::exists(lTree));
    // Had the removal gone through inner/to_folder, this file and the "kept" folder would be gone.
    EXPECT_TRUE(std::filesystem::exists(lOutside + "/precious.txt"));
    EXPECT_TRUE(std::filesystem::exists(lOutside + "/kept"));

    // A folder name that is itself a link removes the link only.
    std::filesystem::create_directory_symlink(lOutside, lTree);
    EXPECT_TRUE(KPqxRemoveFolderTree(lTree.c_str()));
    // is_symlink looks at the name itself without following it, so false means the link is gone.
    EXPECT_FALSE(std::filesystem::is_symlink(lTree));
    EXPECT_TRUE(std::filesystem::exists(lOutside + "/precious.txt"));

    EXPECT_FALSE(KPqxRemoveFolderTree(lScratch.Path("missing").c_str()));
    EXPECT_FALSE(KPqxRemoveFolderTree(nullptr));
    // The recursive flag does not extend the call to plain files, and the file must still be there
    // afterwards.
    EXPECT_FALSE(KPqxRemoveDirectory((lOutside + "/precious.txt").c_str(), true)) << "a file is no folder";
    EXPECT_TRUE(std::filesystem::exists(lOutside + "/precious.txt"));
}

TEST(PqxFolders, NamedFoldersOfTheReferenceManager)
{
    KPqxXRefManager lManager;
    EXPECT_EQ(lManager.GetNamedFolder("EmbeddedFileProject"), nullptr);
    ASSERT_TRUE(lManager.AddNamedFolder("EmbeddedFileProject", "/data/embedded"));
    ASSERT_TRUE(lManager.AddNamedFolder("TemporaryFileProject", "/tmp/project"));
    EXPECT_STREQ(lManager.GetNamedFolder("EmbeddedFileProject"), "/data/embedded");
    EXPECT_STREQ(lManager.GetNamedFolder("TemporaryFileProject"), "/tmp/project");
    // Index 0 is the folder added first.
    EXPECT_STREQ(lManager.GetNamedFolder(0), "/data/embedded");
    // Names are matched with regard to case.
    EXPECT_EQ(lManager.GetNamedFolder("temporaryfileproject"), nullptr);
    // The cast picks the look-up by name over the one by index.
    EXPECT_EQ(lManager.GetNamedFolder(static_cast<const char *>(nullptr)), nullptr);
}

} // namespace k_pqx_folders_test
