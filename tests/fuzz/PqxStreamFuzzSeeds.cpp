// Writes the seed corpus of the SDK stream target into the folder given as the argument: the
// scripts of the stream tests' cases, base64 texts, and a file ending in its own CRC.
#include "PqxStreamScript.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace pqxfuzz;

namespace {

using Seed = std::vector<unsigned char>;

void AddWrite(Seed &pSeed, const std::string &pBytes)
{
    pSeed.push_back(ePqxStepWrite);
    pSeed.push_back(static_cast<unsigned char>(pBytes.size()));
    pSeed.insert(pSeed.end(), pBytes.begin(), pBytes.end());
}

void AddSeek(Seed &pSeed, int pPosition)
{
    pSeed.push_back(ePqxStepSeek);
    pSeed.push_back(static_cast<unsigned char>(pPosition >> 8));
    pSeed.push_back(static_cast<unsigned char>(pPosition));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::error_code lError;
    std::filesystem::create_directories(lFolder, lError);
    std::vector<Seed> lSeeds;

    Seed lTwenty;
    AddWrite(lTwenty, "twenty bytes of text");
    lSeeds.push_back(lTwenty);

    Seed lPatch;
    AddWrite(lPatch, std::string(32, 'A'));
    AddSeek(lPatch, 20);
    AddWrite(lPatch, "WXYZ");
    lPatch.insert(lPatch.end(), {ePqxStepBack, 10, ePqxStepRead, 40});
    lSeeds.push_back(lPatch);

    Seed lGap;
    AddSeek(lGap, 1000);
    AddWrite(lGap, "past a gap");
    AddSeek(lGap, 0);
    lGap.insert(lGap.end(), {ePqxStepRead, 255});
    lSeeds.push_back(lGap);

    for (const char *lText : {"TWFu", "TWE=", "TQ==", "TWFuT", "TW u"})
        lSeeds.emplace_back(lText, lText + std::char_traits<char>::length(lText));
    // "123456789" followed by its complemented CRC, most significant byte first.
    lSeeds.push_back({'1', '2', '3', '4', '5', '6', '7', '8', '9', 0xFC, 0x89, 0x19, 0x18});

    for (size_t i = 0; i < lSeeds.size(); ++i) {
        std::ofstream lOut(lFolder / ("seed" + std::to_string(i)), std::ios::binary);
        lOut.write(reinterpret_cast<const char *>(lSeeds[i].data()), static_cast<std::streamsize>(lSeeds[i].size()));
        if (!lOut)
            return 1;
    }
    return 0;
}
