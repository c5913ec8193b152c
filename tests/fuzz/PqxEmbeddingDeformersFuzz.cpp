// Arbitrary bytes opened as a memory container whose embedded media and deformer records the
// native readers read: the version-7 "Embedding" section into a fresh scratch media folder, then
// every field of the top block as a skin, a cluster, a link, a blend shape channel, a cache, a
// container and a stereo camera's content of each version, each into fresh objects, and each field's block as a geometry
// block with "Link" fields. Afterwards a walk of the scratch folder checks that everything
// written lies inside the media folder and that no link was made. Never a crash, a hang, a leak
// or a file outside the media folder. Bit 0 of the first byte sets the container's version-7
// mode; the rest is the container.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxCache.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

namespace fs = std::filesystem;

/// The scratch folder of one input: "<tmp>/pqxembedXXXXXX/a/media"; the levels above the media
/// folder must hold nothing else afterwards.
struct Scratch
{
    Scratch()
    {
        const char *lTemp = std::getenv("TMPDIR");
        std::string lPattern = std::string(lTemp && *lTemp ? lTemp : "/tmp") + "/pqxembedXXXXXX";
        if (!mkdtemp(lPattern.data()))
            std::abort();
        mRoot = lPattern;
        mMedia = mRoot / "a" / "media";
        fs::create_directories(mMedia);
    }
    ~Scratch()
    {
        std::error_code lIgnored;
        fs::remove_all(mRoot, lIgnored);
    }

    /// Aborts when anything but the media folder lies above it, or a link anywhere.
    void Check() const
    {
        for (const fs::path &lLevel : {mRoot, mRoot / "a"}) {
            int lEntries = 0;
            for (const auto &lEntry : fs::directory_iterator(lLevel)) {
                (void)lEntry;
                ++lEntries;
            }
            if (lEntries != 1)
                std::abort();
        }
        std::error_code lError;
        for (auto lEntry = fs::recursive_directory_iterator(mMedia, lError); lEntry != fs::recursive_directory_iterator();
             lEntry.increment(lError))
            if (lEntry->is_symlink())
                std::abort();
    }

    fs::path mRoot;
    fs::path mMedia;
};

/// Runs the read on every instance of every field of the top block, with the field positions
/// rewound before each, inside the field's block when asked.
template <typename Read>
void ForEachTopField(KPqxFile &pFile, bool pInBlock, Read pRead)
{
    const int lCount = pFile.FieldGetCount();
    for (int i = 0; i < lCount; ++i) {
        const std::string lName = pFile.FieldGetName(i);
        for (int lInstance = 0; lInstance < 64 && pFile.FieldReadBeginInstance(lName.c_str(), lInstance);
             ++lInstance) {
            if (!pInBlock) {
                pRead();
            } else if (pFile.FieldHasBlock()) {
                if (pFile.FieldReadBlockBegin())
                    pRead();
                pFile.FieldReadBlockEnd();
            }
            pFile.FieldReadEnd();
        }
    }
    pFile.FieldReadResetPosition();
}

/// The record readers of one version over the block of every top field.
template <typename Reader>
void ReadRecords(KPqxSdkManager &pManager, KPqxFile &pFile, Reader &pReader)
{
    ForEachTopField(pFile, true, [&] {
        pReader.ReadDeformerSkin(KPqxSkin::Create(&pManager, "skin"));
        pFile.FieldReadResetPosition();
        pReader.ReadCluster(KPqxCluster::Create(&pManager, "cluster"));
        pFile.FieldReadResetPosition();
        pReader.ReadGeometryLinks(KPqxMesh::Create(&pManager, "mesh"));
        pFile.FieldReadResetPosition();
        if constexpr (!std::is_same_v<Reader, KPqxReaderNative5>) {
            // A stereo camera whose names are set, as its properties would give them.
            KPqxCameraStereo *lCamera = KPqxCameraStereo::Create(&pManager, "stereo");
            if (lCamera) {
                lCamera->PrecompFileName.Set(KString("/abs/precomp.bin"));
                lCamera->RelativePrecompFileName.Set(KString("../precomp.bin"));
            }
            pReader.ReadStereoPrecompContent(lCamera);
            pFile.FieldReadResetPosition();
            pReader.ReadCache(KPqxCache::Create(&pManager, "cache"));
            pFile.FieldReadResetPosition();
            pReader.ReadContainer(KPqxContainer::Create(&pManager, "container"));
            pFile.FieldReadResetPosition();
        }
        if constexpr (std::is_same_v<Reader, KPqxReaderNative7>) {
            pReader.ReadBlendShapeChannel(KPqxBlendShapeChannel::Create(&pManager, "channel"));
            pFile.FieldReadResetPosition();
        }
    });
    // A top field itself as a "Link" field.
    ForEachTopField(pFile, false, [&] { pReader.ReadLink(KPqxCluster::Create(&pManager, "link")); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    const Scratch lScratch;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 1) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection() && lFile.SetMediaFolder(lScratch.mMedia.c_str())) {
            {
                KPqxReaderNative7 lReader(*lManager, *lImporter, 0);
                lReader.GetData()->mFile = &lFile;
                lReader.GetData()->mScene = lScene;
                lReader.RegisterObjectId(1, lScene->GetRootNode());
                lReader.ReadEmbedding(lScene);
                lFile.FieldReadResetPosition();
                ReadRecords(*lManager, lFile, lReader);
                lReader.GetData()->mScene = nullptr;
                lReader.GetData()->mFile = nullptr;
            }
            {
                KPqxReaderNative6 lReader(*lManager, *lImporter, 0);
                lReader.mFile = &lFile;
                ReadRecords(*lManager, lFile, lReader);
                lReader.mFile = nullptr;
            }
            {
                KPqxReaderNative5 lReader(*lManager, *lImporter, 0);
                lReader.mFile = &lFile;
                ReadRecords(*lManager, lFile, lReader);
                lReader.mFile = nullptr;
            }
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    lScratch.Check();
    return 0;
}
