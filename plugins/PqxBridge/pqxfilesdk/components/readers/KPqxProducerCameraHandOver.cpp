// Producer camera and camera switcher nodes of a read handed to the scene's camera settings.
#include "readers/KPqxProducerCameraHandOver.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "readers/KPqxGlobalSettingsBlocks.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxNode.h"
#include "system/KPqxNameTable.h"

#include <algorithm>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// A node to take out of the table, and whether it is still to be destroyed.
struct MarkedNode
{
    int mIndex;
    bool mDestroy;
};

} // namespace

void KPqxProducerCameraHandOver::Run(KPqxNameTable &pObjectTable, KPqxScene &pScene, const Forget &pForget)
{
    KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    if (!lCameras)
        return;
    std::vector<MarkedNode> lMarked;
    int lSwitcherIndex = -1;
    KPqxNode *lSwitcherNode = nullptr;
    for (int lIndex = 0; lIndex < pObjectTable.GetCount(); ++lIndex) {
        KPqxNode *lNode = KPqxCast<KPqxNode>(static_cast<KPqxObject *>(pObjectTable.GetFromIndex(lIndex)));
        if (!lNode)
            continue;
        KPqxCamera *lCamera = lNode->GetCamera();
        if (lCamera && KPqxGlobalSettingsBlocks::ProducerCameraIndex(lNode->GetName()) >= 0) {
            KPqxGlobalSettingsBlocks::EnsureProducerCameras(*lCameras);
            lCameras->CopyProducerCamera(KString(lNode->GetName()), lCamera);
            lMarked.push_back({lIndex, true});
            continue;
        }
        KPqxCameraSwitcher *lSwitcher = lNode->GetCameraSwitcher();
        if (!lSwitcher)
            continue;
        if (lSwitcherNode) {
            // The settings destroy the node of the switcher they held when it is this one.
            const KPqxCameraSwitcher *lHeld = lCameras->GetCameraSwitcher();
            const bool lDestroyedThere = lHeld && lHeld != lSwitcher && lHeld->GetNode(0) == lSwitcherNode;
            lMarked.push_back({lSwitcherIndex, !lDestroyedThere});
        }
        lCameras->SetCameraSwitcher(lSwitcher);
        lSwitcherIndex = lIndex;
        lSwitcherNode = lNode;
    }
    // By index from the end, so that the indices still to come stay valid.
    std::sort(lMarked.begin(), lMarked.end(),
              [](const MarkedNode &pLeft, const MarkedNode &pRight) { return pLeft.mIndex > pRight.mIndex; });
    for (const MarkedNode &lEntry : lMarked) {
        KPqxObject *lObject = static_cast<KPqxObject *>(pObjectTable.GetFromIndex(lEntry.mIndex));
        pObjectTable.RemoveFromIndex(lEntry.mIndex);
        if (pForget)
            pForget(lObject);
        if (lEntry.mDestroy)
            lObject->Destroy();
    }
}

} // namespace pqxsdk_2012_0
