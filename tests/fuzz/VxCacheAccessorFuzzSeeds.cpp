// Seeds of the cache accessor fuzz target: caches the accessor writes (one-file and per-frame),
// each packed as two length bytes, the description and the data file of time 0.
#include "vxCache/vxCacheFileAccessor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

vxUtil::WString VxSeedText(const std::string &pText)
{
    return vxUtil::WString(pText.c_str(), vxUtil::EncodingUtf8);
}

std::string VxSeedBytes(const std::filesystem::path &pPath)
{
    // Binary mode and the stream buffer iterator take the bytes as they are, whitespace and zeros
    // included; a file that cannot be opened gives an empty string.
    std::ifstream lIn(pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(lIn), {});
}

// Writes one cache named fz into the folder. Type 1 puts every time into one data file, which is
// opened here and given its header before the first frame; for type 2 no file is opened here.
bool VxSeedWrite(const std::filesystem::path &pFolder, int pType)
{
    auto *lAccessor = new vxCacheFileAccessor;
    auto *lIO = new vxCacheFileIffIO(vxCacheFileIO::ModeWrite);
    lAccessor->setDataFileIO(lIO);
    lAccessor->setDirectory(VxSeedText(pFolder.string() + "/"));
    lAccessor->setBaseName(VxSeedText("fz"));
    lAccessor->setCacheType(pType);
    if (pType == 1 && (!lIO->open(lAccessor->oneFileName()) || !lIO->writeHeader(VxSeedText("0.1"), 0, 500)))
        return false;
    int lIndex = 0;
    bool lWritten = true;
    // The call stands left of the && so that a channel is still added after an earlier one failed.
    for (int lType = 2; lType <= 6; ++lType)
        lWritten = lAccessor->addChannel(VxSeedText("c" + std::to_string(lType)), VxSeedText("i"), lType, lIndex) &&
                   lWritten;
    // Index 4 is the last channel added, c6, so one seed holds both kinds of sampling.
    lAccessor->setChannelSamplingType(4, 1);
    // Twelve doubles are 96 bytes, room for the two elements passed per channel at up to 48 bytes
    // each.
    std::vector<double> lValues(12, 1.5);
    // The per-frame cache needs time 0 alone, since main packs just that frame's file.
    for (int lTime : pType == 1 ? std::vector<int>{0, 250, 500} : std::vector<int>{0}) {
        lWritten = lAccessor->beginFrame(lTime) && lWritten;
        for (int lChannel = 0; lChannel < 5; ++lChannel)
            lWritten = lAccessor->addChannelData(lChannel, lTime, lValues.data(), 2) && lWritten;
        lWritten = lAccessor->endFrame() && lWritten;
    }
    if (pType == 1)
        lIO->close();
    lWritten = lAccessor->writeDescription() && lWritten;
    lAccessor->release();
    return lWritten;
}

} // namespace

int main(int iArgc, char **pArgv)
{
    if (iArgc != 2)
        return 2;
    const std::filesystem::path lCorpus(pArgv[1]);
    std::filesystem::create_directories(lCorpus);
    for (int lType : {1, 2}) {
        const std::filesystem::path lFolder = lCorpus / ("work" + std::to_string(lType));
        std::filesystem::create_directories(lFolder);
        if (!VxSeedWrite(lFolder, lType))
            return 1;
        const std::string lDescription = VxSeedBytes(lFolder / "fz.xml");
        const std::string lData = VxSeedBytes(lFolder / (lType == 1 ? "fz.mc" : "fzFrame0.mc"));
        std::ofstream lSeed(lCorpus / ("cache" + std::to_string(lType)), std::ios::binary);
        // The low byte goes first, as the target reads it: a description of 700 bytes (0x2BC)
        // gives 0xBC, then 0x02. Two bytes can state at most 65535.
        lSeed.put(char(lDescription.size() & 0xff)).put(char(lDescription.size() >> 8 & 0xff));
        lSeed << lDescription << lData;
        std::filesystem::remove_all(lFolder);
    }
    return 0;
}
