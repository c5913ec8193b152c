// Writes the seed corpus of the block reader's targets into the folder given as the first
// argument: the blocks of files the SDK's writers write (binary with and without deflated
// arrays, and text), and, when a Python and the fixture writer are given as the
// further arguments, the valid and malformed fixtures of tests/tools/pqx_fixtures.py (big-endian
// blocks among them).
#include "fileio/KPqxFile.h"

#include "PqxSeedFiles.h"

#include "core/memory/KPqxMemory.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

using Seed = std::vector<unsigned char>;

Seed WriteSeed(bool pBinary, bool pCompression)
{
    KPqxFile lFile;
    lFile.SetVersion7(true);
    KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = 7100;
    Seed lSeed;
    if (!lFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, false, &lInfo))
        return lSeed;
    lFile.SetCompression(pCompression);
    lFile.SetCompressionMinimumSize(1);
    const double lDoubles[] = {1.5, -2.0, 3.0, 4.0};
    const int lInts[] = {1, -2, 3};
    lFile.FieldWriteBegin("Model");
    lFile.FieldWriteString("Model::Cube");
    lFile.FieldWriteInt(7);
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBegin("Vertices");
    lFile.FieldWriteDoubleArray(4, lDoubles);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Indices");
    lFile.FieldWriteIntArray(3, lInts);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBegin("Name");
    lFile.FieldWriteString("say \"hi\"\n");
    lFile.FieldWriteCharacter('c');
    lFile.FieldWriteDouble(0.25);
    lFile.FieldWriteLong(-5);
    lFile.FieldWriteRaw("raw", 3);
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    void *lBlock = nullptr;
    size_t lSize = 0;
    lFile.ProjectClose(&lBlock, &lSize);
    const auto *lBytes = static_cast<const unsigned char *>(lBlock);
    // A binary block starts after the 27-byte file start.
    const size_t lSkip = pBinary && lSize > 27 ? 27 : 0;
    if (lBytes)
        lSeed.assign(lBytes + lSkip, lBytes + lSize);
    KPqxMemFree(lBlock);
    return lSeed;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<Seed> lSeeds;
    for (const bool lCompression : {false, true})
        lSeeds.push_back(WriteSeed(true, lCompression));
    lSeeds.push_back(WriteSeed(false, false));
    const int lResult = fuzz::WritePqxSeedFiles(argc, argv, lSeeds);
    if (lResult != 0 || argc < 4)
        return lResult;
    const std::string lCommand =
        std::string("'") + argv[2] + "' '" + argv[3] + "' all '" + argv[1] + "'";
    return std::system(lCommand.c_str()) == 0 ? 0 : 1;
}
