// Writes the seed corpus of the curve-channel target into the folder given as the argument:
// curve-node trees with curves, user names, a time warp and layer chains, in the short-name and
// full-name forms, in the binary and the text encoding.
#include "animation/KFCurve.h"
#include "animation/KFCurveKeyAttribute.h"
#include "animation/KFCurveLibrary.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveTimeWarpSet.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"

#include "PqxSeedFiles.h"

#include <vector>

using namespace pqxsdk_2012_0;

namespace {

using Seed = std::vector<unsigned char>;

KFCurve *SeedCurve(float pFirst, float pSecond)
{
    KFCurve *lCurve = KFCurve::Create();
    for (int i = 0; i < 2; ++i) {
        KTime lTime;
        lTime.SetSeconds(double(i));
        KFCurveKeyRecord lKey;
        lKey.Set(lTime, i ? pSecond : pFirst, KFCurveKeyAttribute::eInterpolationCubic, KFCurveKeyAttribute::eTangentAuto,
                 0, 0, 0, 0.3333f, 0.3333f, 0, 0);
        lCurve->AddKey(lTime, lKey);
    }
    return lCurve;
}

/// Translation, rotation and scaling channels; layers 1 and 3 on the first two.
KFCurveNode *SeedTree(KFCurveNode *pWarp)
{
    KFCurveNode *lRoot = KFCurveNodeCreate("Transform", static_cast<KFCurveNodeType *>(nullptr));
    KFCurveNodeType *const lTypes[] = {KFCurveNodeTypeLclTranslation, KFCurveNodeTypeLclRotation,
                                       KFCurveNodeTypeLclScaling};
    const char *const lNames[] = {"Lcl Translation", "Lcl Rotation", "Lcl Scaling"};
    for (int n = 0; n < 3; ++n) {
        KFCurveNode *lNode = KFCurveNodeCreateWithChannels(lTypes[n], lNames[n]);
        lRoot->AddChild(lNode);
        for (int c = 0; c < 3; ++c)
            lNode->GetChild(c)->SetCurve(SeedCurve(float(n), float(c) + 0.5f));
        if (n == 0)
            lNode->SetUserName("Move");
        if (n == 2)
            continue;
        lNode->SetLayered(true);
        lNode->InsertLayer(1);
        lNode->InsertLayer(3);
    }
    lRoot->GetChild(1)->SetTimeWarp(pWarp);
    return lRoot;
}

Seed WriteSeed(KFCurveNode &pTree, bool pBinary, bool pShortNames)
{
    KPqxFile lFile;
    lFile.SetVersion7(true);
    KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = 7100;
    Seed lSeed;
    if (!lFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, false, &lInfo))
        return lSeed;
    pTree.WriteToFile(&lFile, false, pShortNames);
    pTree.WriteToFile(&lFile, true, pShortNames);
    void *lBlock = nullptr;
    size_t lSize = 0;
    lFile.ProjectClose(&lBlock, &lSize);
    const auto *lBytes = static_cast<const unsigned char *>(lBlock);
    if (lBytes)
        lSeed.assign(lBytes, lBytes + lSize);
    KPqxMemFree(lBlock);
    return lSeed;
}

} // namespace

int main(int argc, char **argv)
{
    if (!KFCurveLibraryInitialize())
        return 1;
    KFCurveNode *lWarp = KFCurveNodeCreate("TimeWarp", KFCurveNodeTypeTimeWarp);
    lWarp->IncHolderCount();
    KFCurveTimeWarpSet lSet;
    lSet.Add(2, lWarp);
    SetCurrentTimeWarpSet(&lSet);
    KFCurveNode *lTree = SeedTree(lWarp);
    std::vector<Seed> lSeeds;
    for (bool lBinary : {true, false})
        for (bool lShortNames : {true, false})
            lSeeds.push_back(WriteSeed(*lTree, lBinary, lShortNames));
    SetCurrentTimeWarpSet(nullptr);
    KFCurveNodeDestroy(lTree);
    if (lWarp->DecHolderCount() < 1)
        KFCurveNodeDestroy(lWarp);
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".pqx");
}
