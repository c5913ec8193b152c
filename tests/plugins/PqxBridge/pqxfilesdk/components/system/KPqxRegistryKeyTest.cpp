// The registry stand-in on scratch store files.
#include "system/KPqxRegistryKey.h"

#include "../scene/CacheFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

using namespace pqxsdk_2012_0;
using pqxsdk_2012_0::test::ScratchFolder;

namespace k_pqx_registry_key_test {

// Runs the registry classes on store files in a scratch folder. The paths of the two files, one
// for the machine and one for the user, are shared by all key objects, so each test sets them
// before it connects. A key is used in order: connect to a root, open a path, then read or write
// values; KPqxUserRegistry does this for the user store and falls back on a default text.
class PqxRegistryKey : public ::testing::Test
{
protected:
    // The store paths outlive the test, so they are cleared for the next one. This body runs
    // before mScratch is destroyed, so no path is left pointing into a removed folder.
    ~PqxRegistryKey() override { KPqxRegistryKey::SetStoreFiles(nullptr, nullptr); }
    ScratchFolder mScratch;
};

TEST_F(PqxRegistryKey, WithoutStoresEverythingFails)
{
    KPqxRegistryKey::SetStoreFiles(nullptr, nullptr);
    KPqxRegistryKey lKey;
    EXPECT_FALSE(lKey.Connect(KPqxRegistryKey::eCurrentUser));
    EXPECT_FALSE(lKey.Connect(KPqxRegistryKey::eLocalMachine));
    EXPECT_FALSE(lKey.OpenKey("Software"));
    KPqxUserRegistry lUser;
    EXPECT_FALSE(lUser.Open("Software\\Maker"));
    KString lText;
    // With nothing open the default given by the caller comes back, so a caller gets a usable text
    // without checking Open.
    lUser.GetString("Settings", "Language", "en", lText);
    EXPECT_EQ(lText, "en");
}

TEST_F(PqxRegistryKey, MachineAndUserStores)
{
    const std::string lMachine = mScratch.Path("machine.reg");
    const std::string lUserFile = mScratch.Path("user.reg");
    // One line holds one value: the root, the key path, the name after the last backslash, then
    // "=" and the text. Here the key is Software\Maker\Product and Language is fr. The temporary
    // stream closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(lMachine) << "HKEY_LOCAL_MACHINE\\Software\\Maker\\Product\\Language=fr\n";
    KPqxRegistryKey::SetStoreFiles(lMachine.c_str(), lUserFile.c_str());

    KPqxRegistryKey lKey;
    EXPECT_FALSE(lKey.Connect(KPqxRegistryKey::eCurrentUser, "OTHERPC")) << "no remote registry";
    EXPECT_FALSE(lKey.Connect(KPqxRegistryKey::eLocalMachine, "OTHERPC"));
    EXPECT_FALSE(lKey.Connect(99));
    ASSERT_TRUE(lKey.Connect(KPqxRegistryKey::eLocalMachine));
    // Maker has no value of its own in the store; it opens because Product lies below it.
    EXPECT_TRUE(lKey.OpenKey("Software\\Maker"));
    ASSERT_TRUE(lKey.OpenKey("software/maker/PRODUCT")) << "case-blind";
    KString lText;
    ASSERT_TRUE(lKey.GetString("language", lText));
    EXPECT_EQ(lText, "fr");
    EXPECT_FALSE(lKey.GetString("Missing", lText));
    EXPECT_FALSE(lKey.SetString("Language", "de")) << "opened for reading";
    // A failed open also closes the key that was open before, so lKey no longer refers to Product.
    EXPECT_FALSE(lKey.OpenKey("Software\\Other"));
    EXPECT_FALSE(lKey.IsOpen());
    // Connecting works because the store exists. Only the open fails, since the lines in it belong
    // to the other root.
    ASSERT_TRUE(lKey.Connect(KPqxRegistryKey::eClassesRoot));
    EXPECT_FALSE(lKey.OpenKey("Software\\Maker")) << "another root of the same store";

    KPqxUserRegistry lUser;
    ASSERT_TRUE(lUser.Open("Software\\Maker")) << "created when missing";
    lUser.GetString("Docs", "Folder", "/home/default", lText);
    EXPECT_EQ(lText, "/home/default");
    ASSERT_TRUE(lKey.Connect(KPqxRegistryKey::eCurrentUser));
    // Access for writing has to be asked for, and the last argument creates the key when it is
    // missing.
    ASSERT_TRUE(lKey.OpenKey("Software\\Maker\\Docs", KPqxRegistryKey::eAllAccess, true));
    EXPECT_TRUE(lKey.SetString("Folder", "/home/me/Documents"));
    // Replaces the first text. An "=" is allowed in the text because the first one in the line
    // ends the name, which is also why a name may not contain it.
    EXPECT_TRUE(lKey.SetString("Folder", "/home/me/Docs=2"));
    EXPECT_FALSE(lKey.SetString("Bad=Name", "x"));
    // A line break would split the value into two lines of the store.
    EXPECT_FALSE(lKey.SetString("Name", "two\nlines"));
    lKey.Close();
    // lUser was opened before this value was written through lKey and still finds it, so both work
    // on the same stored data.
    lUser.GetString("Docs", "Folder", "/home/default", lText);
    EXPECT_EQ(lText, "/home/me/Docs=2");
    lUser.Close();
    lUser.GetString("Docs", "Folder", "/home/default", lText);
    EXPECT_EQ(lText, "/home/default") << "closed";
}

TEST_F(PqxRegistryKey, OnlyARegularFileIsReadAsAStore)
{
    // A folder or a pipe named as the store reads as an empty one, without blocking on the pipe.
    const std::string lFolder = mScratch.Path("folder.reg");
    const std::string lPipe = mScratch.Path("pipe.reg");
    ASSERT_EQ(mkdir(lFolder.c_str(), 0700), 0);
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open of the store would hang the test.
    ASSERT_EQ(mkfifo(lPipe.c_str(), 0600), 0);
    for (const std::string &lStore : {lFolder, lPipe}) {
        KPqxRegistryKey::SetStoreFiles(lStore.c_str(), lStore.c_str());
        KPqxRegistryKey lKey;
        // Connecting still succeeds, as it does for a store that has no keys yet; only opening a
        // key shows that nothing is there.
        ASSERT_TRUE(lKey.Connect(KPqxRegistryKey::eLocalMachine)) << lStore;
        EXPECT_FALSE(lKey.OpenKey("Software")) << lStore;
    }
    // A key path with "=" or a line break could not be told from a value in the store.
    const std::string lUser = mScratch.Path("user.reg");
    KPqxRegistryKey::SetStoreFiles(nullptr, lUser.c_str());
    KPqxRegistryKey lKey;
    ASSERT_TRUE(lKey.Connect(KPqxRegistryKey::eCurrentUser));
    // Written to the store, this path would read as a value A with the text B in the key Software.
    EXPECT_FALSE(lKey.OpenKey("Software\\A=B", KPqxRegistryKey::eAllAccess, true));
    EXPECT_FALSE(lKey.OpenKey("Software\\A\nB", KPqxRegistryKey::eAllAccess, true));
    // The same call without the two signs works, so the refusals above are due to the path and not
    // to the access or the store.
    EXPECT_TRUE(lKey.OpenKey("Software\\AB", KPqxRegistryKey::eAllAccess, true));
}

} // namespace k_pqx_registry_key_test
