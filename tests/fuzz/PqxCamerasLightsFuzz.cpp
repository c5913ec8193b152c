// Arbitrary bytes opened as a memory container whose top-level fields are read as cameras and
// lights: each field's block as a camera record of versions 7, 6 and 5 (the last in the layout
// before version 6 and in the later one) and as a light record, and the whole top block as a
// "GoboManager" block over a small fixed scene of lights. Never a crash, a hang or a leak. Bit 0
// of the first byte sets the container's version-7 mode; the rest is the container.
#include "core/documents/KPqxScene.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"

#include "PqxNativeReaders.h"

using namespace pqxsdk_2012_0;

namespace {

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
    fuzz::WithNativeReaders(pData, pSize,
                            [](KPqxSdkManager *pManager, KPqxFile &pFile, KPqxReaderNative7 &pReader7,
                               KPqxReaderNative6 &pReader6, KPqxReaderNative5 &pReader5) {
                                const int lCount = pFile.FieldGetCount();
                                for (int i = 0; i < lCount; ++i) {
                                    fuzz::InTopField(pFile, i,
                                                     [&] { pReader7.ReadCamera(KPqxCamera::Create(pManager, "c7")); });
                                    fuzz::InTopField(pFile, i,
                                                     [&] { pReader6.ReadCamera(KPqxCamera::Create(pManager, "c6")); });
                                    for (const bool lLegacy : {true, false}) {
                                        pFile.SetBeforeVersion6(lLegacy);
                                        fuzz::InTopField(pFile, i, [&] {
                                            pReader5.ReadCamera(KPqxCamera::Create(pManager, "c5"));
                                        });
                                    }
                                    fuzz::InTopField(pFile, i,
                                                     [&] { pReader7.ReadLight(KPqxLight::Create(pManager, "l")); });
                                }
                                pFile.FieldReadResetPosition();
                                pReader5.ReadGobos(LightScene(pManager));
                            });
    return 0;
}
