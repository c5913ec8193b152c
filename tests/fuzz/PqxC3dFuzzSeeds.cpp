// Writes the seeds of the C3D reader's fuzz target into the folder given: files of the C3D
// writer in the floating-point and integer formats, each also declared in the other two
// processor types.
#include "motion/KPqxC3dFile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void WriteC3dSeed(const std::string &pPath, double pScale, int pProcessorByte)
{
    KPqxC3dFile lFile;
    if (!lFile.Open(pPath.c_str(), "wb"))
        return;
    const std::vector<KString> lNames = {KString("Bob:LFHD"), KString("RFHD"), KString("C7")};
    const std::vector<KPqxVector4> lSamples = {KPqxVector4(1.0, 2.0, 3.0, 0.0), KPqxVector4(-4.0, 5.5, 6.0, 1.0),
                                               KPqxVector4(0.0, 0.0, 100.0, 0.0)};
    lFile.WriteHeader(3, KTime(0), 4, 100.0, pScale);
    lFile.WriteNames(lNames);
    for (int f = 1; f <= 4; ++f)
        lFile.WriteFrame(lSamples.data(), 3, KTime(0), f);
    lFile.WriteEnd();
    if (FILE *lRaw = lFile.GetFile(); lRaw && std::fseek(lRaw, 515, SEEK_SET) == 0)
        std::fputc(pProcessorByte, lRaw);
    lFile.Close();
}

} // namespace

int main(int pArgc, char **pArgv)
{
    if (pArgc < 2)
        return 1;
    const std::string lFolder = pArgv[1];
    std::filesystem::create_directories(lFolder);
    for (int lType : {84, 85, 86}) {
        WriteC3dSeed(lFolder + "/real_" + std::to_string(lType) + ".c3d", -1.0, lType);
        WriteC3dSeed(lFolder + "/integer_" + std::to_string(lType) + ".c3d", 1.0, lType);
    }
    return 0;
}
