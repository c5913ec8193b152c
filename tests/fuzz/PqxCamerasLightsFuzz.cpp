// Arbitrary bytes opened as a memory container whose top-level fields are read as cameras and
// lights: each field's block as a camera record of versions 7, 6 and 5 (the last in the layout
// before version 6 and in the later one) and as a light record, and the whole top block as a
// "GoboManager" block over a small fixed scene of lights. Never a crash, a hang or a leak. Bit 0
// of the first byte sets the container's version-7 mode; the rest is the container.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"

#include <cstdint>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Runs the read with the block of the index-th top-level field entered, when it has one.
template <typename Read>
void InField(KPqxFile &pFile, int pIndex, Read pRead)
{
    if (!pFile.FieldReadBeginAt(pIndex, 0))
        return;
    const bool lHasBlock = pFile.FieldHasBlock();
    if (pFile.FieldReadBlockBegin()) {
        pRead();
        pFile.FieldReadBlockEnd();
    } else if (lHasBlock) {
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
}

/// A scene with lights on "Lamp" and "Group|Spot" and a node without one, "Empty".
KPqxScene *LightScene(KPqxSdkManager *pManager)
{
    KPqxScene *lScene = KPqxScene::Create(pManager, "scene");
    KPqxNode *lGroup = KPqxNode::Create(pManager, "Group");
    lScene->GetRootNode()->AddChild(lGroup);
    for (const char *lName : {"Lamp", "Spot"}) {
        KPqxNode *lNode = KPqxNode::Create(pManager, lName);
        lNode->SetNodeAttribute(KPqxLight::Create(pManager, lName));
        (lName[0] == 'L' ? lScene->GetRootNode() : lGroup)->AddChild(lNode);
    }
    lScene->GetRootNode()->AddChild(KPqxNode::Create(pManager, "Empty"));
    return lScene;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 1) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection()) {
            KPqxReaderNative7 lReader7(*lManager, *lImporter, 0);
            KPqxReaderNative6 lReader6(*lManager, *lImporter, 0);
            KPqxReaderNative5 lReader5(*lManager, *lImporter, 0);
            lReader7.GetData()->mFile = &lFile;
            lReader6.mFile = &lFile;
            lReader5.mFile = &lFile;
            const int lCount = lFile.FieldGetCount();
            for (int i = 0; i < lCount; ++i) {
                InField(lFile, i, [&] { lReader7.ReadCamera(KPqxCamera::Create(lManager, "c7")); });
                InField(lFile, i, [&] { lReader6.ReadCamera(KPqxCamera::Create(lManager, "c6")); });
                for (const bool lLegacy : {true, false}) {
                    lFile.SetBeforeVersion6(lLegacy);
                    InField(lFile, i, [&] { lReader5.ReadCamera(KPqxCamera::Create(lManager, "c5")); });
                }
                InField(lFile, i, [&] { lReader7.ReadLight(KPqxLight::Create(lManager, "l")); });
            }
            lFile.FieldReadResetPosition();
            lReader5.ReadGobos(LightScene(lManager));
            lReader7.GetData()->mFile = nullptr;
            lReader6.mFile = nullptr;
            lReader5.mFile = nullptr;
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    return 0;
}
