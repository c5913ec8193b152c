// Writes the seed corpus of the container file start target into the folder given as the
// argument: binary files as the container tests write them (empty, nested blocks, versions 5800
// to 7200), a big-endian file start and a file of a later version.
#include "fileio/KPqxFile.h"

#include "PqxSeedFiles.h"

#include "core/memory/KPqxMemory.h"

#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

using Seed = std::vector<unsigned char>;

Seed WriteSeed(int pVersion, int pDepth)
{
    KPqxFile lFile;
    KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = pVersion;
    Seed lSeed;
    if (!lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, false, &lInfo))
        return lSeed;
    for (int i = 0; i < pDepth; ++i) {
        lFile.FieldWriteBegin(i % 2 ? "\"Quoted\"" : "Model");
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteBegin("A");
        lFile.FieldWriteEnd();
    }
    for (int i = 0; i < pDepth; ++i) {
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    void *lBlock = nullptr;
    size_t lSize = 0;
    lFile.ProjectClose(&lBlock, &lSize);
    const auto *lBytes = static_cast<const unsigned char *>(lBlock);
    lSeed.assign(lBytes, lBytes + lSize);
    KPqxMemFree(lBlock);
    return lSeed;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<Seed> lSeeds;
    for (const int lVersion : {5800, 6100, 7100, 7200})
        lSeeds.push_back(WriteSeed(lVersion, 0));
    lSeeds.push_back(WriteSeed(7200, 3));
    // The same file read as big-endian, and one of a version this build does not read.
    Seed lBig = WriteSeed(6100, 1);
    if (lBig.size() > 26) {
        lBig[22] = 1;
        std::swap(lBig[23], lBig[26]);
        std::swap(lBig[24], lBig[25]);
    }
    lSeeds.push_back(lBig);
    Seed lLater = WriteSeed(7200, 0);
    if (lLater.size() > 26) {
        lLater[23] = 0x40; // 8000
        lLater[24] = 0x1F;
    }
    lSeeds.push_back(lLater);
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".pqx");
}
