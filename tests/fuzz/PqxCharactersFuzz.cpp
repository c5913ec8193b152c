// Arbitrary bytes opened as a memory container whose top-level fields are read as characters:
// each field's block as a character record of versions 7, 6 and 5 (the last in both layouts,
// over a small fixed model table), then the top block as a legacy model section whose name
// links are resolved, followed by a walk of the whole tree that must end, and as a legacy
// "CHARACTER" section. Never a crash, a hang or a leak. Bit 0 of the first byte sets the
// container's version-7 mode; the rest is the container.
#include "core/documents/KPqxScene.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxNode.h"

#include "PqxNativeReaders.h"

#include <cstdlib>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Every node below the root once; a tree that leads back into itself aborts the run.
void WalkCharacterSceneTree(KPqxNode &pRoot, int pNodeCount)
{
    std::vector<KPqxNode *> lPending{&pRoot};
    int lVisited = 0;
    while (!lPending.empty()) {
        KPqxNode *lNode = lPending.back();
        lPending.pop_back();
        if (++lVisited > pNodeCount)
            std::abort();
        for (int i = 0; i < lNode->GetChildCount(); ++i)
            lPending.push_back(lNode->GetChild(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    fuzz::WithNativeReaders(pData, pSize,
                            [](KPqxSdkManager *pManager, KPqxFile &pFile, KPqxReaderNative7 &pReader7,
                               KPqxReaderNative6 &pReader6, KPqxReaderNative5 &pReader5) {
                                for (const char *lName : {"Hips", "LeftHand"})
                                    pReader5.mObjectTable.Add(lName, KPqxNode::Create(pManager, lName));
                                const int lCount = pFile.FieldGetCount();
                                for (int i = 0; i < lCount; ++i) {
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader7.ReadCharacter(KPqxCharacter::Create(pManager, "c7"));
                                    });
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader6.ReadCharacter(KPqxCharacter::Create(pManager, "c6"));
                                    });
                                    for (const bool lLegacy : {true, false}) {
                                        pFile.SetBeforeVersion6(lLegacy);
                                        fuzz::InTopField(pFile, i, [&] {
                                            int lType = 0;
                                            int lIndex = 0;
                                            pReader5.ReadCharacter(KPqxCharacter::Create(pManager, "c5"), lType,
                                                                   lIndex);
                                        });
                                    }
                                }
                                pFile.SetBeforeVersion6(true);
                                pFile.FieldReadResetPosition();
                                KPqxScene *lScene = KPqxScene::Create(pManager, "scene");
                                pReader5.ReadModelSection(lScene);
                                pReader5.ResolveLegacyLinks(lScene->GetRootNode());
                                // The tree holds the root and models of the table only.
                                WalkCharacterSceneTree(*lScene->GetRootNode(), pReader5.mObjectTable.GetCount() + 1);
                                pFile.FieldReadResetPosition();
                                pReader5.ReadCharacterSection(lScene);
                            });
    return 0;
}
