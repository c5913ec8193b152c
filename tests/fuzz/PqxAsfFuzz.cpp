// Arbitrary bytes as an ASF skeleton file: parsed with and without the collapse of bones
// without channels, the skeleton printed to a scratch file and
// that file parsed again. Every answer is allowed; nothing may crash, hang or leak.
#include "motion/KPqxAsfFile.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_asf", ".asf", pData, pSize);
    const std::string lPrinted = fuzz::WritePqxInputFile("pqx_asf_printed", ".asf", pData, 0);
    if (lPath.empty() || lPrinted.empty())
        return 0;
    for (bool lCollapse : {false, true}) {
        KPqxAsfSkeleton *lSkeleton = KPqxAsfSkeleton::Create();
        KPqxAsfFile lFile;
        const bool lParsed = lFile.Open(lPath.c_str(), "r") && lFile.Parse(lSkeleton, lCollapse, lCollapse, lCollapse);
        lFile.Close();
        KPqxAsfFile lOut;
        if (lParsed && lOut.Open(lPrinted.c_str(), "w") && lOut.Print(lSkeleton) && lOut.Close()) {
            KPqxAsfSkeleton *lAgain = KPqxAsfSkeleton::Create();
            KPqxAsfFile lIn;
            if (lIn.Open(lPrinted.c_str(), "r"))
                lIn.Parse(lAgain, false, true, true);
            lIn.Close();
            lAgain->Destroy();
        }
        lSkeleton->Destroy();
    }
    return 0;
}
