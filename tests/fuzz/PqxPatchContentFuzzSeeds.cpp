// Writes the seed corpus of the patch content target into the folder given as the argument:
// patches as their content writer stores them (a new patch, a filled 3 x 4 patch, a closed and
// capped 1 x 1 patch).
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxPatch.h"

#include "PqxContentSeed.h"

#include <functional>
#include <string>

using namespace pqxsdk_2012_0;

int main(int argc, char **argv)
{
    const std::string lFolder = fuzz::PqxSeedFolder(argc, argv);
    if (lFolder.empty())
        return 1;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    auto *lWrite = &fuzz::WritePqxContentSeed<KPqxPatch>;
    bool lOk = lWrite(lManager, lFolder + "/new.bin", [](KPqxPatch &) {});
    lOk &= lWrite(lManager, lFolder + "/filled.bin", [](KPqxPatch &pPatch) {
        pPatch.InitControlPoints(3, KPqxPatch::eBezier, 4, KPqxPatch::eCardinal);
        pPatch.SetStep(4, 8);
        pPatch.SetUCapped(true, false);
        for (int i = 0; i < 12; ++i)
            pPatch.SetControlPointAt(KPqxVector4(i, 2.0 * i, -i, 1.0), i);
    });
    lOk &= lWrite(lManager, lFolder + "/capped.bin", [](KPqxPatch &pPatch) {
        pPatch.InitControlPoints(1, KPqxPatch::eBSpline, 1, KPqxPatch::eBezierQuadric);
        pPatch.SetClosed(true, true);
        pPatch.SetVCapped(true, true);
        pPatch.SetSurfaceDisplayMode(1);
    });
    lManager->Destroy();
    return lOk ? 0 : 1;
}
