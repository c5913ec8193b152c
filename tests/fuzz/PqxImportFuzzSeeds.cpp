// The seeds of the interchange plug-in's whole import: the files of the import tests as the
// SDK's native writers write them, binary and text: the selection-set scene, the scene of every
// node kind the import walks, the latter enciphered under a password, and a painted head as the
// program exports it, flattened and with its layers.
#include "PqxSeedFiles.h"

#include "support/pqx/PqxImportSampleFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Seed = std::vector<unsigned char>;

/// The bytes of the scene the fill function makes, as the writer wrote them; empty when the
/// write failed.
template <class Fill>
Seed PqxImportSeed(Fill fFill, bool bText, const char *pPassword = nullptr)
{
    pqxsdk_2012_0::test::PqxTestManager lTest;
    fFill(*lTest.mScene);
    const std::filesystem::path lPath = std::filesystem::temp_directory_path() / "kalvex-pqx-import-seed.pqx";
    if (!pqxsdk_2012_0::test::PqxWriteSdkFile(*lTest.mManager, *lTest.mScene, lPath.string(), bText, pPassword))
        return {};
    std::ifstream lIn(lPath, std::ios::binary);
    Seed lBytes((std::istreambuf_iterator<char>(lIn)), std::istreambuf_iterator<char>());
    std::filesystem::remove(lPath);
    return lBytes;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<Seed> lSeeds;
    for (const bool lText : {false, true}) {
        lSeeds.push_back(PqxImportSeed(pqxsdk_2012_0::test::PqxFillSelectionSetScene, lText));
        lSeeds.push_back(PqxImportSeed(pqxsdk_2012_0::test::PqxFillNodeKindsScene, lText));
    }
    lSeeds.push_back(PqxImportSeed(pqxsdk_2012_0::test::PqxFillNodeKindsScene, false, "seed"));
    // The painted head as the program exports it, flattened and with its layers, binary and text.
    for (const bool lText : {false, true})
        for (const bool lFlattened : {false, true})
            lSeeds.push_back(PqxImportSeed([lFlattened](pqxsdk_2012_0::KPqxScene &pScene) {
                pqxsdk_2012_0::test::PqxFillPaintedHeadScene(pScene, lFlattened);
            }, lText));
    for (const Seed &lSeed : lSeeds)
        if (lSeed.empty())
            return 1;
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".pqx");
}
