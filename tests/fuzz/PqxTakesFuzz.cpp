// Arbitrary bytes opened as a memory container whose "Takes" block the version-6 and version-5
// readers read into a small fixed scene (a node "Cube" with a mesh and a blend shape, a camera,
// the camera switcher, a texture, a material and a generic node, all known to the readers' name
// maps), each with the layer and time-warp merge off and on; then every fix-up of the three
// readers runs over the scene. The first byte is skipped (the native read target chooses its
// reader with it, and the two share their seeds). After every take the thread's current
// time-warp set must be empty. Never a crash, a hang or a leak.
#include "PqxFuzzOwnFolder.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "animation/KFCurveTimeWarpSet.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSceneCameras.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

constexpr const char *cMergeKey = "Import|AdvOptGrp|FileFormat|Pqx|Merge_Layer_and_Timewarp";

/// The scene's objects, entered in the name map under their full names (and the models under
/// their plain names too, as the older layout enters them).
KPqxScene *FixedScene(KPqxSdkManager &pManager, KPqxNameMap &pNames)
{
    KPqxScene *lScene = KPqxScene::Create(&pManager, "scene");
    KPqxNode *lCube = KPqxNode::Create(&pManager, "Cube");
    lScene->GetRootNode()->AddChild(lCube);
    KPqxMesh *lMesh = KPqxMesh::Create(&pManager, "");
    lCube->SetNodeAttribute(lMesh);
    lMesh->InitControlPoints(4);
    auto *lBlend = KPqxBlendShape::Create(&pManager, "");
    lMesh->AddDeformer(lBlend);
    auto *lChannel = KPqxBlendShapeChannel::Create(&pManager, "");
    lBlend->AddBlendShapeChannel(lChannel);
    lChannel->AddTargetShape(KPqxShape::Create(&pManager, "Smile"));
    KPqxNode *lCam = KPqxNode::Create(&pManager, "Cam");
    lScene->GetRootNode()->AddChild(lCam);
    lCam->SetNodeAttribute(KPqxCamera::Create(&pManager, ""));
    KPqxNode *lSwitcherNode = KPqxNode::Create(&pManager, "Camera Switcher");
    auto *lSwitcher = KPqxCameraSwitcher::Create(&pManager, "");
    lSwitcherNode->SetNodeAttribute(lSwitcher);
    lSwitcher->AddCameraName("Cam");
    lScene->GetGlobalCameraSettings()->SetCameraSwitcher(lSwitcher);
    auto *lWood = KPqxFileTexture::Create(&pManager, "Wood");
    lScene->AddTexture(lWood);
    auto *lRed = KPqxSurfaceLambert::Create(&pManager, "Red");
    lScene->AddMaterial(lRed);
    auto *lGizmo = KPqxGenericNode::Create(&pManager, "Gizmo");
    lScene->AddGenericNode(lGizmo);
    pNames.Insert("Model::Cube", lCube);
    pNames.Insert("Cube", lCube);
    pNames.Insert("Model::Cam", lCam);
    pNames.Insert("Texture::Wood", lWood);
    pNames.Insert("Material::Red", lRed);
    return lScene;
}

void ExpectNoTimeWarps()
{
    if (GetCurrentTimeWarpSet() != nullptr)
        std::abort();
}

template <typename Reader>
void ReadTakesAndFixUps(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxIOSettings &pSettings,
                        KPqxFile &pFile, bool pMerge)
{
    pSettings.SetBoolProp(cMergeKey, pMerge);
    Reader lReader(pManager, pImporter, 0);
    lReader.mFile = &pFile;
    KPqxScene *lScene = FixedScene(pManager, lReader.mObjectNameMap);
    pFile.FieldReadResetPosition();
    lReader.ReadTakeInfoList();
    pFile.FieldReadResetPosition();
    lReader.ReadTakes(lScene);
    ExpectNoTimeWarps();
    if constexpr (std::is_same_v<Reader, KPqxReaderNative6>) {
        lReader.ResolveMediaFileNames(lScene);
        lReader.RemapCameraSwitcherIndices(lScene);
        lReader.RebuildTrimSurfaceRegions(lScene);
        lReader.LinkSubdivLevels(lScene);
        lReader.MoveShapeAnimation(lScene);
        lReader.FixLayeredTextureAlphas(lScene);
    } else {
        lReader.MergeDuplicateTextures(lScene);
        lReader.MergeDuplicateMaterials(lScene);
        lReader.RemapCameraSwitcherIndices(lScene);
        KPqxReaderNative7 lReader7(pManager, pImporter, 0);
        lReader7.ResolveMediaFileNames(lScene);
        lReader7.RemapCameraSwitcherIndices(lScene);
        lReader7.RebuildTrimSurfaceRegions(lScene);
        lReader7.ExpandShapes(lScene);
        lReader7.FixLayeredTextureAlphas(lScene);
    }
    lReader.mFile = nullptr;
    lScene->Destroy(true, true);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *pArgc, char ***pArgv)
{
    // Relative take file names find nothing in a folder of the harness's own.
    fuzz::PqxEnterOwnFolder(pArgc, pArgv, "/tmp/fuzz_pqx_takes_XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lImporter->SetIOSettings(lSettings);
    KPqxProperty lPqx = lSettings->GetProperty("Import|AdvOptGrp|FileFormat|Pqx");
    if (!lPqx.IsValid())
        lPqx = lSettings->AddOption(lSettings->GetProperty("Import|AdvOptGrp|FileFormat"), "Pqx", DTCompound);
    if (!lSettings->GetProperty(cMergeKey).IsValid())
        lSettings->AddOption(lPqx, "Merge_Layer_and_Timewarp", DTBool);
    KPqxFile lFile;
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection()) {
            for (const bool lMerge : {false, true}) {
                ReadTakesAndFixUps<KPqxReaderNative6>(*lManager, *lImporter, *lSettings, lFile, lMerge);
                ReadTakesAndFixUps<KPqxReaderNative5>(*lManager, *lImporter, *lSettings, lFile, lMerge);
            }
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    ExpectNoTimeWarps();
    lImporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
