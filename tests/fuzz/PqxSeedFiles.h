// What the seed makers of the native container's targets share: the seeds written as the files
// of the folder named on the command line.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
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

/// Appends the bytes as a seed after the byte that chooses the target's reader; false (nothing
/// added) for no bytes, when a fixture could not be written.
inline bool AddPrefixedSeed(std::vector<std::vector<unsigned char>> &pSeeds, unsigned char pReader,
                            const std::vector<unsigned char> &pBytes)
{
    if (pBytes.empty())
        return false;
    std::vector<unsigned char> lSeed{pReader};
    lSeed.insert(lSeed.end(), pBytes.begin(), pBytes.end());
    pSeeds.push_back(std::move(lSeed));
    return true;
}

/// A fixture version and the first byte that chooses its reader.
struct PqxSeedVersion
{
    int mVersion;
    unsigned char mReader;
};

/// The file the callable makes for each version, in binary and in text, as prefixed seeds;
/// false when one of them could not be written.
template <class MakeFile>
bool AddSeedsInBothEncodings(std::vector<std::vector<unsigned char>> &pSeeds,
                             std::initializer_list<PqxSeedVersion> pVersions, MakeFile pMake)
{
    for (const PqxSeedVersion lVersion : pVersions) {
        const auto lFile = pMake(lVersion.mVersion);
        if (!AddPrefixedSeed(pSeeds, lVersion.mReader, lFile.Binary()) ||
            !AddPrefixedSeed(pSeeds, lVersion.mReader, lFile.Text()))
            return false;
    }
    return true;
}

/// The main of a seed maker that writes, for versions 5.8, 6.1 and 7.1 in both encodings, the
/// records file of its target, or with "native" as the second argument its whole files for the
/// native read target (named with the extension), each after the byte that chooses the reader.
template <class MakeRecords, class MakeNative>
int WriteRecordOrNativeSeeds(int argc, char **argv, MakeRecords pRecords, MakeNative pNative, const char *pExtension)
{
    const bool lNative = argc > 2 && std::string(argv[2]) == "native";
    std::vector<std::vector<unsigned char>> lSeeds;
    const bool lMade = lNative ? AddSeedsInBothEncodings(lSeeds, {{5800, 0}, {6100, 1}, {7100, 2}}, pNative)
                               : AddSeedsInBothEncodings(lSeeds, {{5800, 0}, {6100, 0}, {7100, 1}}, pRecords);
    if (!lMade)
        return 1;
    return WritePqxSeedFiles(argc, argv, lSeeds, lNative ? pExtension : "");
}

} // namespace fuzz
