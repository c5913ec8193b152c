// Writes the seed corpus of the container sections target into the folder given as the
// argument: binary files of one to three sections (with nested blocks, arrays and raw values),
// a big-endian one, an enciphered one and a text file, as the section tests write them.
#include "fileio/KPqxFile.h"

#include "PqxMemoryFile.h"
#include "PqxSeedFiles.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

using Seed = std::vector<uint8_t>;

void WriteSection(KPqxFile &pFile, int pIndex)
{
    pFile.FieldWriteIntField("Index", pIndex);
    pFile.FieldWriteBegin("Model");
    pFile.FieldWriteString("Model::Cube");
    pFile.FieldWriteBlockBegin();
    const double lItems[] = {1.0, 2.5, -3.0};
    pFile.FieldWriteBegin("Vertices");
    pFile.FieldWriteDoubleArray(3, lItems);
    pFile.FieldWriteEnd();
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
    const unsigned char lRaw[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    pFile.FieldWriteBegin("Content");
    pFile.FieldWriteRaw(lRaw, sizeof lRaw);
    pFile.FieldWriteEnd();
}

void WriteSections(KPqxFile &pFile, int pSections)
{
    for (int i = 0; i < pSections; ++i) {
        if (i > 0 && !pFile.ProjectCreateExtendedSection(false))
            break;
        WriteSection(pFile, i);
        pFile.ProjectCloseSection();
    }
}

Seed WriteSeed(int pSections, bool pBinary, bool pEncrypted)
{
    KPqxFile lFile;
    lFile.SetVersion7(true);
    if (!lFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, pEncrypted))
        return Seed();
    WriteSections(lFile, pSections);
    return fuzz::ClosePqxMemory(lFile);
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<Seed> lSeeds = {WriteSeed(1, true, false), WriteSeed(2, true, false), WriteSeed(3, true, false),
                                      WriteSeed(2, true, true), WriteSeed(1, false, false)};
    const int lResult = fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".pqx");
    if (lResult != 0)
        return lResult;
    // A big-endian file of two sections: its byte order is chosen between creating and the
    // header, which only a file on disk allows.
    KPqxFile lBig;
    lBig.SetVersion7(true);
    const std::string lPath = std::string(argv[1]) + "/seedbig.pqx";
    if (!lBig.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, true, false))
        return 1;
    lBig.SetBigEndian(true);
    if (!lBig.ProjectWriteHeader())
        return 1;
    WriteSections(lBig, 2);
    const bool lSound = lBig.GetLastErrorID() == -1;
    return lBig.ProjectClose() && lSound ? 0 : 1;
}
