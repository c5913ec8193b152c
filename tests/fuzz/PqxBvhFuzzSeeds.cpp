// Writes the seeds of the BVH reader's fuzz target into the folder given first: the small files
// of the reader tests and, when the path given second names a file, its first 200 lines.
#include "plugins/PqxBridge/pqxfilesdk/components/motion/BvhTexts.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace pqxsdk_2012_0::test;

namespace {

void WriteBvhSeed(const std::string &pFolder, const std::string &pName, const std::string &pText)
{
    std::ofstream(pFolder + "/" + pName, std::ios::binary) << pText;
}

} // namespace

int main(int pArgc, char **pArgv)
{
    if (pArgc < 2)
        return 1;
    const std::string lFolder = pArgv[1];
    std::filesystem::create_directories(lFolder);
    WriteBvhSeed(lFolder, "skeleton.bvh", BvhSkeleton(BvhFrames(3)));
    WriteBvhSeed(lFolder, "zero_time.bvh", BvhSkeleton(BvhFrames(2, "0")));
    WriteBvhSeed(lFolder, "short_frame.bvh", BvhSkeleton("MOTION\nFrames: 2\nFrame Time: 0.1\n0 0 0\n"));
    WriteBvhSeed(lFolder, "crlf.bvh", "HIERARCHY\r\nROOT A\r\n{\r\nOFFSET 1 2 3\r\nCHANNELS 3 Xrotation Yrotation "
                                      "Zrotation\r\n}\r\nMOTION\r\nFrames: 1\r\nFrame Time: 0.5\r\n0 0 7\r\n");
    if (pArgc > 2) {
        std::ifstream lIn(pArgv[2]);
        std::string lHead, lLine;
        for (int i = 0; i < 200 && std::getline(lIn, lLine); ++i)
            lHead += lLine + "\n";
        if (!lHead.empty())
            WriteBvhSeed(lFolder, "head_01_01.bvh", lHead);
    }
    return 0;
}
