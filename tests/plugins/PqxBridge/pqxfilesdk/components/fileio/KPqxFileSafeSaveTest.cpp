#include "PqxFileFixtures.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace pqxsdk_2012_0::test {
namespace {

namespace fs = std::filesystem;

TEST(PqxSafeSave, TemporaryNamesReplaceTheNativeExtension)
{
    const std::pair<const char *, const char *> lNames[] = {{"a/scene", "a/scene.tmp"},
                                                            {"a/scene.PQX", "a/scene.tmp"},
                                                            {"a/scene.pqx", "a/scene.tmp"},
                                                            {"a/s.abc", "a/s.abc.tmp"}};
    for (const auto &[lName, lTemporary] : lNames)
        EXPECT_STREQ(KPqxFile::GetSafeSaveTempName(lName).BufferConst(), lTemporary) << lName;
}

TEST(PqxSafeSave, TheTemporaryFileTakesThePlaceOfTheFinalOneOrNothingIsLost)
{
    enum Setup
    {
        eBoth,
        eOnlyTemporary,
        eNeither,
        eTemporaryIsAFolder,
        eReadOnlyFolder
    };
    struct Case
    {
        Setup mSetup;
        bool mResult;
        const char *mMessage; // with %F the final name, %T the temporary one
    };
    const Case lCases[] = {
        {eBoth, true, ""},
        {eOnlyTemporary, true, ""},
        {eNeither, false, "Failed at renaming the new saved %T file to %F   Current saved file will be named %T"},
        {eTemporaryIsAFolder, false, "Can't overwrite %F. File is read-only."},
        {eReadOnlyFolder, false, "Can't overwrite %F. File is read-only."},
    };
    for (const Case &lCase : lCases) {
        StreamFolder lFolder;
        const std::string lDirectory = lFolder.File("save");
        fs::create_directory(lDirectory);
        const std::string lFinal = lDirectory + "/scene.pqx";
        const std::string lTemporary = lDirectory + "/scene.tmp";
        const std::vector<unsigned char> lOld = {'o', 'l', 'd'};
        const std::vector<unsigned char> lNew = {'n', 'e', 'w'};
        if (lCase.mSetup != eOnlyTemporary && lCase.mSetup != eNeither)
            WriteFileBytes(lFinal, lOld);
        if (lCase.mSetup == eTemporaryIsAFolder)
            fs::create_directory(lTemporary);
        else if (lCase.mSetup != eNeither)
            WriteFileBytes(lTemporary, lNew);
        if (lCase.mSetup == eReadOnlyFolder) {
            fs::permissions(lDirectory, fs::perms::owner_read | fs::perms::owner_exec);
            if (access(lDirectory.c_str(), W_OK) == 0) {
                fs::permissions(lDirectory, fs::perms::owner_all);
                continue; // permissions do not bind this user
            }
        }
        KString lMessage;
        EXPECT_EQ(KPqxFile::FinalizeSafeSave((lDirectory + "/scene").c_str(), &lMessage), lCase.mResult)
            << lCase.mSetup;
        fs::permissions(lDirectory, fs::perms::owner_all);
        std::string lExpected = lCase.mMessage;
        for (size_t lAt = lExpected.find('%'); lAt != std::string::npos; lAt = lExpected.find('%', lAt)) {
            const std::string &lName = lExpected[lAt + 1] == 'F' ? lFinal : lTemporary;
            lExpected.replace(lAt, 2, lName);
            lAt += lName.size();
        }
        EXPECT_EQ(std::string(lMessage.BufferConst()), lCase.mResult ? std::string() : lExpected) << lCase.mSetup;
        if (lCase.mResult) {
            EXPECT_EQ(ReadFileBytes(lFinal), lNew);
            EXPECT_FALSE(fs::exists(lTemporary));
        } else if (lCase.mSetup != eNeither) {
            EXPECT_EQ(ReadFileBytes(lFinal), lOld) << "the old final file stays";
        }
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
