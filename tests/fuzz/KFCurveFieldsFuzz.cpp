// libFuzzer target of the curve fields of the native file: arbitrary bytes are opened as a
// native file (binary or text) and its main section read as a curve. Every key read must hold
// an attribute record and follow the previous key in time; the curve is evaluated, written into
// a new file and read back from it. A crash, a sanitizer report, a leak or a hang is a finding.
#include "PqxMemoryFile.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveFileFields.h"
#include "animation/KFCurveLibrary.h"

#include <cstdlib>
#include <memory>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void CheckCurveKeys(const KFCurve &pCurve)
{
    for (int i = 0; i < pCurve.GetKeyCount(); ++i) {
        if (!pCurve.GetKeyAttribute(i))
            std::abort();
        if (i > 0 && pCurve.GetKeyTime(i).Get() <= pCurve.GetKeyTime(i - 1).Get())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return KFCurveLibraryInitialize() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const std::unique_ptr<KPqxFile> lFile = std::make_unique<KPqxFile>();
    if (!fuzz::OpenPqxMemory(*lFile, pData, iSize))
        return 0;
    KFCurve *lCurve = KFCurveReadNew(lFile.get(), false, true);
    if (!lCurve)
        return 0;
    CheckCurveKeys(*lCurve);
    if (lCurve->GetKeyCount() > 0) {
        const double lFirst = lCurve->GetKeyTime(0).ToSeconds();
        const double lLast = lCurve->GetKeyTime(lCurve->GetKeyCount() - 1).ToSeconds();
        for (int s = -2; s <= 10; ++s) {
            KTime lTime;
            lTime.SetSeconds(lFirst + (lLast - lFirst + 1.0) * s / 8.0);
            lCurve->Evaluate(lTime);
        }
    }
    for (int lVersion : {4008, 4005}) {
        KPqxFile lOut;
        if (!fuzz::CreatePqxMemory(lOut, lFile->IsBinary()))
            break;
        lCurve->WriteToFile(&lOut, false, true, lVersion);
        const std::vector<uint8_t> lBytes = fuzz::ClosePqxMemory(lOut);
        KPqxFile lIn;
        KFCurve *lRead = KFCurve::Create();
        if (!lRead)
            break;
        if (fuzz::OpenPqxMemory(lIn, lBytes.data(), lBytes.size()))
            lRead->ReadFromFile(&lIn, false, true);
        CheckCurveKeys(*lRead);
        KFCurve::Destroy(lRead);
    }
    KFCurve::Destroy(lCurve);
    return 0;
}
