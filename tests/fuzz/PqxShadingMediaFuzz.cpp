// Arbitrary bytes opened as a memory container whose top block a native reader takes apart as
// shading and media records: every instance of every field (at most a few of each) read, into
// fresh objects, as a material of each version (the version-5 one in both layouts), a layered
// texture, binding tables and operators, textures of each version and layout, videos,
// thumbnails and the version-5 geometry materials and textures; then the version-5 "Media"
// section over the top block. Embedded content is extracted into a fresh scratch folder that is
// emptied after each input. Never a crash, a hang or a leak. Bit 2 of the first byte sets the
// container's version-7 mode; the rest is the container.
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "geometry/KPqxBindings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxVideo.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

constexpr int kMaxFields = 64;
constexpr int kMaxInstances = 4;

/// A private folder for the extracted files, also made the temporary folder, so that nothing
/// lands elsewhere.
const std::string &ScratchFolder()
{
    static const std::string lFolder = [] {
        std::string lTemplate = (std::filesystem::temp_directory_path() / "pqx_shading_media_XXXXXX").string();
        const char *lMade = mkdtemp(lTemplate.data());
        const std::string lPath = lMade ? lMade : std::filesystem::temp_directory_path().string();
        setenv("TMPDIR", lPath.c_str(), 1);
        return lPath;
    }();
    return lFolder;
}

void EmptyScratchFolder()
{
    std::error_code lError;
    for (const auto &lEntry : std::filesystem::directory_iterator(ScratchFolder(), lError))
        std::filesystem::remove_all(lEntry.path(), lError);
}

struct Readers
{
    KPqxReaderNative7 &m7;
    KPqxReaderNative6 &m6;
    KPqxReaderNative5 &m5;
};

/// The older-layout version-5 routines on the current field (its block not entered yet).
void ReadOldLayoutField(KPqxSdkManager &pManager, KPqxFile &pFile, KPqxReaderNative5 &pReader, const char *pName,
                        int pInstance)
{
    pFile.SetBeforeVersion6(true);
    if (pFile.FieldReadBeginInstance(pName, pInstance))
        pReader.ReadMaterial(KPqxSurfacePhong::Create(&pManager, ""));
    if (pFile.FieldReadBeginInstance(pName, pInstance))
        pReader.ReadTexture(KPqxFileTexture::Create(&pManager, ""));
    if (pFile.FieldReadBeginInstance(pName, pInstance))
        pReader.ReadVideo(KPqxVideo::Create(&pManager, ""));
    pFile.SetBeforeVersion6(false);
}

/// Every record routine on the entered block, the block rewound before each.
void ReadBlock(KPqxSdkManager &pManager, KPqxFile &pFile, Readers pReaders, KPqxSurfaceMaterial *pReference)
{
    KPqxSdkManager *lManager = &pManager;
    const auto lEach = [&](auto pRead) {
        pFile.FieldReadResetPosition();
        pRead();
    };
    const KString lName("M");
    lEach([&] { pReaders.m7.ReadMaterial(lName, KString(), nullptr); });
    lEach([&] { pReaders.m6.ReadMaterial(lName, KString("Lambert"), pReference); });
    lEach([&] { pReaders.m5.ReadMaterial(KPqxSurfacePhong::Create(lManager, "")); });
    lEach([&] { pReaders.m7.ReadLayeredTexture(KPqxLayeredTexture::Create(lManager, "")); });
    lEach([&] { pReaders.m6.ReadLayeredTexture(KPqxLayeredTexture::Create(lManager, "")); });
    lEach([&] { pReaders.m7.ReadBindingTable(KPqxBindingTable::Create(lManager, "")); });
    lEach([&] { pReaders.m6.ReadBindingTable(KPqxBindingTable::Create(lManager, "")); });
    lEach([&] { pReaders.m6.ReadBindingOperator(KPqxBindingOperator::Create(lManager, "")); });
    lEach([&] { pReaders.m7.ReadTexture(KPqxFileTexture::Create(lManager, "")); });
    lEach([&] { pReaders.m6.ReadTexture(KPqxFileTexture::Create(lManager, "")); });
    lEach([&] { pReaders.m5.ReadTexture(KPqxFileTexture::Create(lManager, "")); });
    lEach([&] { pReaders.m7.ReadVideo(KPqxVideo::Create(lManager, "")); });
    lEach([&] { pReaders.m6.ReadVideo(KPqxVideo::Create(lManager, "")); });
    lEach([&] { pReaders.m5.ReadVideo(KPqxVideo::Create(lManager, "")); });
    lEach([&] { pReaders.m7.ReadThumbnail(KPqxThumbnail::Create(lManager, "")); });
    lEach([&] { pReaders.m6.ReadThumbnail(KPqxThumbnail::Create(lManager, "")); });
    KPqxMesh *lMesh = KPqxMesh::Create(lManager, "");
    for (const bool lOld : {false, true}) {
        pFile.SetBeforeVersion6(lOld);
        lEach([&] { pReaders.m5.ReadGeometryMaterials(lMesh); });
        lEach([&] { pReaders.m5.ReadGeometryTextures(lMesh); });
    }
    pFile.SetBeforeVersion6(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    const std::string &lScratch = ScratchFolder();
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxSurfaceMaterial *lReference = KPqxSurfaceLambert::Create(lManager, "library");
    {
        KPqxFile lFile;
        lFile.SetVersion7Mode((pData[0] & 4) != 0);
        if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
            if (lFile.ProjectOpenMainSection()) {
                lFile.SetMediaFolder(lScratch.c_str());
                KPqxReaderNative7 lReader7(*lManager, *lImporter, 0);
                KPqxReaderNative6 lReader6(*lManager, *lImporter, 0);
                KPqxReaderNative5 lReader5(*lManager, *lImporter, 0);
                lReader7.GetData()->mFile = &lFile;
                lReader6.mFile = &lFile;
                lReader5.mFile = &lFile;
                const int lFields = std::min(lFile.FieldGetCount(), kMaxFields);
                for (int i = 0; i < lFields; ++i) {
                    const KString lName = lFile.FieldGetName(i);
                    for (int lInstance = 0; lInstance < kMaxInstances; ++lInstance) {
                        ReadOldLayoutField(*lManager, lFile, lReader5, lName, lInstance);
                        if (!lFile.FieldReadBeginInstance(lName, lInstance))
                            break;
                        const bool lHasBlock = lFile.FieldHasBlock();
                        if (lFile.FieldReadBlockBegin()) {
                            ReadBlock(*lManager, lFile, Readers{lReader7, lReader6, lReader5}, lReference);
                            lFile.FieldReadBlockEnd();
                        } else if (lHasBlock) {
                            lFile.FieldReadBlockEnd();
                        }
                        lFile.FieldReadEnd();
                    }
                }
                lFile.FieldReadResetPosition();
                lFile.SetBeforeVersion6(true);
                KPqxFileTexture *lTexture = KPqxFileTexture::Create(lManager, "t");
                lTexture->SetMediaName("Clip");
                lScene->GetRootProperty().ConnectSrcObject(lTexture);
                lReader5.ReadMedia(lScene);
                lReader7.GetData()->mFile = nullptr;
                lReader6.mFile = nullptr;
                lReader5.mFile = nullptr;
                lFile.ProjectCloseSection();
            }
            lFile.ProjectClose();
        }
    }
    lImporter->Destroy();
    lManager->Destroy();
    EmptyScratchFolder();
    return 0;
}
