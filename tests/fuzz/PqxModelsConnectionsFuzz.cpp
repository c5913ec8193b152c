// Arbitrary bytes opened as a memory container whose model records and "Connections" section a
// native reader reads: every "Model" record of the "Objects" block into a fresh node (version 5
// also through the legacy model section), then the connections, the inherit-type fix-up and a
// walk of every node's children, which must find no loop. Never a crash, a hang or a leak. The
// first byte chooses the reader (0: version 7, 1: version 6, 2: version 5, by its value modulo
// 3) and bit 2 the container's version-7 mode; the rest is the container.
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "scene/KPqxNode.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Calls the reader for each "Model" record with a block in the "Objects" block, with a fresh
/// node and the record's first values.
template <typename Read>
void ForEachModelRecord(KPqxSdkManager &pManager, KPqxFile &pFile, std::vector<KPqxNode *> &pNodes, Read pRead)
{
    if (!pFile.FieldReadBegin("Objects"))
        return;
    if (pFile.FieldReadBlockBegin()) {
        while (pFile.FieldReadBegin("Model")) {
            KPqxNode *lNode = KPqxNode::Create(&pManager, "M");
            if (lNode) {
                pNodes.push_back(lNode);
                const bool lHasBlock = pFile.FieldHasBlock();
                // The header values are read before the block, as the dispatch does.
                pRead(*lNode, pFile, [&] {
                    if (pFile.FieldReadBlockBegin())
                        return true;
                    if (lHasBlock)
                        pFile.FieldReadBlockEnd();
                    return false;
                });
            }
            pFile.FieldReadEnd();
        }
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
}

/// Walks the children of every node depth-first; a node met again while it is still being
/// walked is a loop of the tree, which the readers must never make.
void WalkTrees(const std::vector<KPqxNode *> &pStarts)
{
    enum State
    {
        eWalking,
        eDone
    };
    std::unordered_map<const KPqxNode *, State> lStates;
    for (KPqxNode *lStart : pStarts) {
        if (!lStart || lStates.count(lStart))
            continue;
        std::vector<std::pair<KPqxNode *, int>> lStack{{lStart, 0}};
        lStates[lStart] = eWalking;
        while (!lStack.empty()) {
            auto &[lNode, lNext] = lStack.back();
            if (lNext >= lNode->GetChildCount()) {
                lStates[lNode] = eDone;
                lStack.pop_back();
                continue;
            }
            KPqxNode *lChild = lNode->GetChild(lNext++);
            const auto lFound = lStates.find(lChild);
            if (lFound != lStates.end()) {
                if (lFound->second == eWalking)
                    std::abort();
                continue;
            }
            lStates[lChild] = eWalking;
            lStack.emplace_back(lChild, 0);
        }
    }
}

void ReadVersion7(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, KPqxScene &pScene,
                  std::vector<KPqxNode *> &pNodes)
{
    KPqxReaderNative7 lReader(pManager, pImporter, 0);
    lReader.GetData()->mFile = &pFile;
    ForEachModelRecord(pManager, pFile, pNodes, [&](KPqxNode &pNode, KPqxFile &pIn, auto pEnter) {
        const int64_t lId = pIn.FieldReadLong();
        lReader.RegisterObjectId(lId, &pNode);
        if (pEnter()) {
            lReader.ReadModel(&pNode);
            pIn.FieldReadBlockEnd();
        }
    });
    lReader.ReadConnections(&pScene);
    lReader.GetData()->mFile = nullptr;
}

void ReadVersion6(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, KPqxScene &pScene,
                  std::vector<KPqxNode *> &pNodes)
{
    KPqxReaderNative6 lReader(pManager, pImporter, 0);
    lReader.mFile = &pFile;
    ForEachModelRecord(pManager, pFile, pNodes, [&](KPqxNode &pNode, KPqxFile &pIn, auto pEnter) {
        const KString lFullName = pIn.FieldReadString();
        const KString lSubType = pIn.FieldReadString();
        lReader.mObjectNameMap.Insert(lFullName.BufferConst(), &pNode);
        if (pEnter()) {
            lReader.ReadModel(&pNode, KPqxReaderNative6::GetModelKind(KPqxObject::StripPrefix(lFullName), lSubType),
                              nullptr);
            pIn.FieldReadBlockEnd();
        }
    });
    lReader.ReadConnections(&pScene);
    lReader.mFile = nullptr;
}

void ReadVersion5(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxFile &pFile, KPqxScene &pScene,
                  std::vector<KPqxNode *> &pNodes)
{
    KPqxReaderNative5 lReader(pManager, pImporter, 0);
    lReader.mFile = &pFile;
    lReader.DetectPreVersion6Layout(false);
    lReader.ReadModelSection(&pScene);
    for (const auto &[lName, lObject] : lReader.mNodeMap)
        pNodes.push_back(static_cast<KPqxNode *>(lObject));
    ForEachModelRecord(pManager, pFile, pNodes, [&](KPqxNode &pNode, KPqxFile &pIn, auto pEnter) {
        lReader.mObjectNameMap.Insert(pIn.FieldReadString(), &pNode);
        if (pEnter()) {
            lReader.ReadModel(&pNode);
            pIn.FieldReadBlockEnd();
        }
    });
    lReader.ReadConnections(&pScene);
    lReader.mFile = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 4) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection()) {
            std::vector<KPqxNode *> lNodes{lScene->GetRootNode()};
            switch (pData[0] % 3) {
            case 0:
                ReadVersion7(*lManager, *lImporter, lFile, *lScene, lNodes);
                break;
            case 1:
                ReadVersion6(*lManager, *lImporter, lFile, *lScene, lNodes);
                break;
            default:
                ReadVersion5(*lManager, *lImporter, lFile, *lScene, lNodes);
                break;
            }
            FixSkeletonInheritType(lScene->GetRootNode());
            WalkTrees(lNodes);
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lManager->Destroy();
    return 0;
}
