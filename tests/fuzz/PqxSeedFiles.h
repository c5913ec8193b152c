// What the seed makers of the native container's targets share: the seeds written as the files
// of the folder named on the command line.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

/// Writes each seed as "seed<n><extension>" into the folder of the one argument, made when
/// missing; the exit code of the seed maker (1 when the folder is missing or a file fails).
template <class Seed>
int WritePqxSeedFiles(int argc, char **argv, const std::vector<Seed> &pSeeds, const char *pExtension = "")
{
    if (argc < 2)
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::error_code lError;
    std::filesystem::create_directories(lFolder, lError);
    int lIndex = 0;
    for (const Seed &lSeed : pSeeds) {
        std::ofstream lOut(lFolder / ("seed" + std::to_string(lIndex++) + pExtension), std::ios::binary);
        lOut.write(reinterpret_cast<const char *>(lSeed.data()), static_cast<std::streamsize>(lSeed.size()));
        if (!lOut)
            return 1;
    }
    return 0;
}

/// A fixture version and the first byte that makes the target choose the reader of it.
struct ReaderVersion
{
    int mVersion;
    unsigned char mReader;
};

/// Appends the bytes behind the reader's choice byte; false for no bytes (a fixture the
/// container refused to write).
inline bool AddReaderSeed(std::vector<std::vector<unsigned char>> &pSeeds, unsigned char pReader,
                          const std::vector<unsigned char> &pBytes)
{
    if (pBytes.empty())
        return false;
    std::vector<unsigned char> lSeed{pReader};
    lSeed.insert(lSeed.end(), pBytes.begin(), pBytes.end());
    pSeeds.push_back(std::move(lSeed));
    return true;
}

/// The fixture in both encodings behind the reader's choice byte; false when one is refused.
template <class Fixture>
bool AddReaderSeeds(std::vector<std::vector<unsigned char>> &pSeeds, unsigned char pReader, const Fixture &pFixture)
{
    return AddReaderSeed(pSeeds, pReader, pFixture.Binary()) && AddReaderSeed(pSeeds, pReader, pFixture.Text());
}

} // namespace fuzz
