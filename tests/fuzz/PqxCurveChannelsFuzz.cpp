// Arbitrary bytes opened as a native container with a time-warp set of a few nodes installed:
// every top-level "Channel" field is read as a new curve-node tree, which is written to a memory
// file and read again, twice. The second reading must equal the first but for user names: fields
// repeated in the input merge into one node, and a layer channel read before its node's channel
// of the same name keeps its own user name, where the stored form reads the channel first. The
// third reading must equal the second whole. A crash, a sanitizer report, a leak or a hang is a
// finding too.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveLibrary.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveTimeWarpSet.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Stops with the line of the check that failed.
void Fail(int pLine, const char *pWhat)
{
    std::fprintf(stderr, "curve channels differ after the rereading (line %d): %s\n", pLine, pWhat);
    std::abort();
}

#define Expect(pCondition) ((pCondition) ? void() : Fail(__LINE__, #pCondition))

void ExpectSameCurve(const KFCurve *pFirst, const KFCurve *pSecond)
{
    Expect((pFirst != nullptr) == (pSecond != nullptr));
    if (!pFirst)
        return;
    const float lFirstDefault = pFirst->GetDefaultValue(), lSecondDefault = pSecond->GetDefaultValue();
    Expect(std::memcmp(&lFirstDefault, &lSecondDefault, sizeof(float)) == 0);
    Expect(pFirst->GetKeyCount() == pSecond->GetKeyCount());
    for (int i = 0; i < pFirst->GetKeyCount(); ++i) {
        Expect(pFirst->GetKeyTime(i) == pSecond->GetKeyTime(i));
        const float a = pFirst->GetKeyValue(i), b = pSecond->GetKeyValue(i);
        Expect(std::memcmp(&a, &b, sizeof a) == 0);
        Expect(pFirst->GetKeyAttribute(i)->mFlags == pSecond->GetKeyAttribute(i)->mFlags);
        for (int w = 0; w < 4; ++w)
            Expect(pFirst->GetKeyAttribute(i)->GetDataWord(w) == pSecond->GetKeyAttribute(i)->GetDataWord(w));
    }
}

/// Names, user names (when asked), layers, curves and time warps down the children and the layer
/// chain (types are not stored: nodes read as new have none).
void ExpectSameNode(const KFCurveNode *pFirst, const KFCurveNode *pSecond, bool pUserNames)
{
    Expect(pSecond != nullptr);
    Expect(std::strcmp(pFirst->GetName(), pSecond->GetName()) == 0);
    Expect(!pUserNames || std::strcmp(pFirst->GetUserName(), pSecond->GetUserName()) == 0);
    Expect(pFirst->GetLayerId() == pSecond->GetLayerId());
    Expect(pFirst->GetLayerType() == pSecond->GetLayerType());
    Expect(pFirst->GetTimeWarp() == pSecond->GetTimeWarp());
    ExpectSameCurve(pFirst->GetCurve(), pSecond->GetCurve());
    Expect(pFirst->GetChildCount() == pSecond->GetChildCount());
    for (int i = 0; i < pFirst->GetChildCount(); ++i)
        ExpectSameNode(pFirst->GetChild(i), pSecond->GetChild(i), pUserNames);
    Expect((pFirst->GetNextLayer() != nullptr) == (pSecond->GetNextLayer() != nullptr));
    if (pFirst->GetNextLayer())
        ExpectSameNode(pFirst->GetNextLayer(), pSecond->GetNextLayer(), pUserNames);
}

/// The tree written to a binary memory file and read back; null when nothing could be read.
KFCurveNode *Reread(KFCurveNode &pTree)
{
    KPqxFile lWriter;
    lWriter.SetVersion7(true);
    KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = 7100;
    if (!lWriter.ProjectCreateMemory(nullptr, 0, nullptr, true, false, &lInfo))
        return nullptr;
    pTree.WriteToFile(&lWriter);
    void *lBlock = nullptr;
    size_t lSize = 0;
    const bool lWritten = lWriter.GetLastErrorID() == -1;
    lWriter.ProjectClose(&lBlock, &lSize);
    KFCurveNode *lTree = nullptr;
    if (lWritten && lBlock) {
        KPqxFile lReader;
        lReader.SetVersion7(true);
        if (lReader.ProjectOpenMemory(lBlock, lSize, nullptr, false, true))
            lTree = KFCurveNode::ReadNewChannel(&lReader);
    }
    KPqxMemFree(lBlock);
    return lTree;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    return KFCurveLibraryInitialize() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    std::vector<uint8_t> lBytes(pData, pData + pSize);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    if (lBytes.empty() || !lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true))
        return 0;

    KFCurveNode *lWarps[3];
    KFCurveTimeWarpSet lSet;
    for (int i = 0; i < 3; ++i) {
        lWarps[i] = KFCurveNodeCreate("TimeWarp", KFCurveNodeTypeTimeWarp);
        lWarps[i]->IncHolderCount();
        lSet.Add(i + 1, lWarps[i]);
    }
    SetCurrentTimeWarpSet(&lSet);
    // A bound on the trees of one input: every one is read, written and read again.
    for (int n = 0; n < 64; ++n) {
        KFCurveNode *lTree = KFCurveNode::ReadNewChannel(&lFile);
        if (!lTree)
            break;
        KFCurveNode *lAgain = Reread(*lTree);
        Expect(lAgain != nullptr);
        ExpectSameNode(lTree, lAgain, false);
        KFCurveNode *lThird = Reread(*lAgain);
        Expect(lThird != nullptr);
        ExpectSameNode(lAgain, lThird, true);
        KFCurveNodeDestroy(lThird);
        KFCurveNodeDestroy(lAgain);
        KFCurveNodeDestroy(lTree);
    }
    SetCurrentTimeWarpSet(nullptr);
    for (KFCurveNode *lWarp : lWarps)
        if (lWarp->DecHolderCount() < 1)
            KFCurveNodeDestroy(lWarp);
    return 0;
}
