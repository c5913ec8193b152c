// Writes the seed corpus of the curve-fields target into the folder given as the argument: the
// files the writer produces for seeded random curves, in both encodings and every key layout.
#include "PqxMemoryFile.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveLibrary.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

int main(int argc, char **argv)
{
    if (argc < 2 || !KFCurveLibraryInitialize())
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::error_code lError;
    std::filesystem::create_directories(lFolder, lError);
    std::mt19937 lRandom(2263);
    KFCurve *lCurve = KFCurve::Create();
    if (!lCurve)
        return 1;
    static const uint32_t s_aFlags[] = {0x2, 0x102, 0x4, 0x2108, 0x1908, 0x408, 0xC08, 0x208, 0x3000408, 0x30000408};
    int lWritten = 0;
    for (int c = 0; c < 12; ++c) {
        lCurve->ClearKeys();
        const int lKeys = c == 0 ? 0 : 1 + int(lRandom() % 8);
        for (int i = 0; i < lKeys; ++i) {
            KFCurveKeyRecord lKey;
            lKey.Set(KTime(int64_t(i + 1) * 46186158000ll / 4), float(int(lRandom() % 200) - 100) / 10.0f);
            lKey.SetFlags(s_aFlags[lRandom() % (sizeof s_aFlags / sizeof s_aFlags[0])]);
            lKey.SetDataWord(0, 0x3F000000u);
            lKey.SetDataWord(2, 0x0D050D05u);
            lCurve->AddKey(lKey.GetTime(), lKey);
        }
        lCurve->SetPostExtrapolation(1 + int(lRandom() % 4));
        lCurve->SetPostExtrapolationCount(int(lRandom() % 3));
        for (int lVersion : {4008, 4007, 4006, 4005, 4004, 3000}) {
            for (bool lBinary : {true, false}) {
                KPqxFile lFile;
                if (!fuzz::CreatePqxMemory(lFile, lBinary))
                    return 1;
                lCurve->WriteToFile(&lFile, false, true, lVersion);
                const std::vector<uint8_t> lBytes = fuzz::ClosePqxMemory(lFile);
                std::ofstream lOut(lFolder / ("curve" + std::to_string(lWritten++) + ".bin"), std::ios::binary);
                lOut.write(reinterpret_cast<const char *>(lBytes.data()), std::streamsize(lBytes.size()));
                if (!lOut)
                    return 1;
            }
        }
    }
    KFCurve::Destroy(lCurve);
    KFCurveLibraryTerminate();
    return 0;
}
