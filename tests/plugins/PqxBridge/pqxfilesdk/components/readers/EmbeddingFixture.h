#pragma once
// Files whose top level holds one record (or an "Embedding" section) for the embedded media
// and deformer tests: the fixture is written as "scene.pqx" into the scratch folder, a reader of
// the version opens it with its main section, and the record's block is entered. The options
// and file access are the object tests'.
#include "ObjectsFixture.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace pqxsdk_2012_0::test {

class EmbeddingFixture : public ObjectsFixture
{
protected:
    EmbeddingFixture()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    /// The container version of each reader version.
    static int ContainerVersion(int pReaderVersion)
    {
        return pReaderVersion == 7 ? 7100 : pReaderVersion == 6 ? 6100 : 5800;
    }

    /// A reader of the class opened on the fixture, written under the name, with its main
    /// section open; with a record name, inside that top-level record's block.
    template <typename Reader>
    Owned<Reader> Open(const PqxFixtureFile &pFixture, bool pBinary, const char *pRecord = nullptr,
                       const std::string &pName = "scene.pqx")
    {
        const std::string lPath = Write(pFixture, pBinary, pName);
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(lPath.c_str())) << lReader->GetLastErrorString();
        KPqxFile *lFile = FileOf(*lReader);
        EXPECT_TRUE(lFile && lFile->ProjectOpenMainSection());
        if (pRecord && lFile) {
            EXPECT_TRUE(lFile->FieldReadBegin(pRecord));
            EXPECT_TRUE(lFile->FieldReadBlockBegin());
        }
        return lReader;
    }

    /// The bytes of a file; empty when it cannot be read.
    static std::string Bytes(const std::string &pPath)
    {
        std::ifstream lIn(pPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(lIn), std::istreambuf_iterator<char>());
    }
    static void Plant(const std::string &pPath, const std::string &pBytes)
    {
        std::filesystem::create_directories(std::filesystem::path(pPath).parent_path());
        std::ofstream(pPath, std::ios::binary) << pBytes;
    }

    /// Every file and link below the scratch folder, relative to it, but the fixtures and the
    /// temporary folder.
    std::set<std::string> WrittenFiles() const
    {
        namespace fs = std::filesystem;
        std::set<std::string> lFiles;
        const fs::path lRoot = fs::path(mFolder.File(""));
        std::error_code lError;
        for (auto lEntry = fs::recursive_directory_iterator(lRoot, lError); lEntry != fs::recursive_directory_iterator();
             lEntry.increment(lError)) {
            const std::string lRelative = fs::relative(lEntry->path(), lRoot).generic_string();
            if (lRelative == "tmp") {
                lEntry.disable_recursion_pending();
                continue;
            }
            if (!lEntry->is_directory() || lEntry->is_symlink())
                if (lRelative.size() < 4 || lRelative.compare(lRelative.size() - 4, 4, ".pqx") != 0)
                    lFiles.insert(lRelative);
        }
        return lFiles;
    }

    KPqxScene *mScene;
};

/// A "Content" blob field of the bytes in "BinaryData" chunks, with the count given (the byte
/// count by default).
inline void AddBlobContent(PqxFixtureField &pBlock, const std::string &pBytes, int pCount = -2)
{
    PqxFixtureField &lContent = pBlock.Field("Content").Int(pCount == -2 ? int(pBytes.size()) : pCount);
    lContent.Field("BinaryData").Raw(pBytes);
}

} // namespace pqxsdk_2012_0::test
