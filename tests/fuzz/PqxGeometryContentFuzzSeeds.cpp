// Writes the seed corpus of the geometry content target into the folder given as the argument:
// geometry bases as their content writer stores them (an empty one, points only, the content
// tests' filled geometry with and without user data).
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"

#include "PqxContentSeed.h"
#include "support/pqx/GeometryContentSample.h"

#include <functional>
#include <string>

using namespace pqxsdk_2012_0;

int main(int argc, char **argv)
{
    const std::string lFolder = fuzz::PqxSeedFolder(argc, argv);
    if (lFolder.empty())
        return 1;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxTexture *lTexture = KPqxFileTexture::Create(lManager, "texture");
    auto *lWrite = &fuzz::WritePqxContentSeed<KPqxGeometryBase>;
    bool lOk = lWrite(lManager, lFolder + "/empty.bin", [](KPqxGeometryBase &) {});
    lOk &= lWrite(lManager, lFolder + "/points.bin", [](KPqxGeometryBase &pGeometry) {
        for (int i = 0; i < 4; ++i)
            pGeometry.SetControlPointAt(KPqxVector4(i, 1, -i, 1), i);
    });
    lOk &= lWrite(lManager, lFolder + "/layers.bin", [lTexture](KPqxGeometryBase &pGeometry) {
        test::FillGeometryContentSample(pGeometry, lTexture);
    });
    lOk &= lWrite(lManager, lFolder + "/user_data.bin", [lTexture](KPqxGeometryBase &pGeometry) {
        test::FillGeometryContentSample(pGeometry, lTexture, true);
    });
    lManager->Destroy();
    return lOk ? 0 : 1;
}
