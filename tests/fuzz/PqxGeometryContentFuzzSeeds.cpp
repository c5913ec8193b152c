// Writes the seed corpus of the geometry content target into the folder given as the argument:
// geometry bases as their content writer stores them (an empty one, points only, the content
// tests' filled geometry with and without user data).
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"

#include "support/pqx/GeometryContentSample.h"
#include "support/pqx/MemoryStream.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

bool WriteGeometrySeed(KPqxSdkManager *pManager, const std::string &pPath,
                       const std::function<void(KPqxGeometryBase &)> &pShape)
{
    KPqxGeometryBase *lGeometry = KPqxGeometryBase::Create(pManager, "seed");
    pShape(*lGeometry);
    test::MemoryStream lStream;
    if (!lGeometry->ContentWriteTo(lStream))
        return false;
    std::FILE *lFile = std::fopen(pPath.c_str(), "wb");
    if (!lFile)
        return false;
    const bool lWritten = std::fwrite(lStream.Bytes().data(), 1, lStream.Bytes().size(), lFile) == lStream.Bytes().size();
    return std::fclose(lFile) == 0 && lWritten;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 1;
    const std::string lFolder = argv[1];
    std::error_code lError;
    std::filesystem::create_directories(lFolder, lError);
    if (lError)
        return 1;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxTexture *lTexture = KPqxFileTexture::Create(lManager, "texture");
    bool lOk = WriteGeometrySeed(lManager, lFolder + "/empty.bin", [](KPqxGeometryBase &) {});
    lOk &= WriteGeometrySeed(lManager, lFolder + "/points.bin", [](KPqxGeometryBase &pGeometry) {
        for (int i = 0; i < 4; ++i)
            pGeometry.SetControlPointAt(KPqxVector4(i, 1, -i, 1), i);
    });
    lOk &= WriteGeometrySeed(lManager, lFolder + "/layers.bin", [lTexture](KPqxGeometryBase &pGeometry) {
        test::FillGeometryContentSample(pGeometry, lTexture);
    });
    lOk &= WriteGeometrySeed(lManager, lFolder + "/user_data.bin", [lTexture](KPqxGeometryBase &pGeometry) {
        test::FillGeometryContentSample(pGeometry, lTexture, true);
    });
    lManager->Destroy();
    return lOk ? 0 : 1;
}
