// The parts of a take's animation that the version-5 and version-6 readers read alike.
#include "readers/KPqxTakeAnimation.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveImportProcessing.h"
#include "animation/KFCurveLayerMerge.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveSettings.h"
#include "animation/KPqxAnimCurveFilterKeyReducer.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "geometryconversion/KPqxAnimCurveFilterTSS.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxError.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace pqxsdk_2012_0 {

void KPqxTakeTimeWarpNodes::Add(int pId, KFCurveNode *pNode)
{
    if (!pNode)
        return;
    pNode->IncHolderCount();
    mNodes.push_back(pNode);
    mSet.Add(pId, pNode);
}

void KPqxTakeTimeWarpNodes::Clear()
{
    mSet.Clear();
    for (KFCurveNode *lNode : mNodes)
        if (lNode->DecHolderCount() < 1)
            KFCurveNodeDestroy(lNode);
    mNodes.clear();
}

namespace {

/// 1 for a regular file, 0 for no file, -1 for anything else (a folder, a pipe, a device).
int FileKind(const char *pPath)
{
    struct stat lStatus;
    if (!pPath || stat(pPath, &lStatus) != 0)
        return 0;
    return S_ISREG(lStatus.st_mode) ? 1 : -1;
}

} // namespace

KPqxTakeBodyFile::KPqxTakeBodyFile(KPqxFile &pMainFile)
    : mBody(&pMainFile)
{
    if (!pMainFile.FieldReadBegin("FileName"))
        return;
    const KString lName(pMainFile.FieldReadString());
    pMainFile.FieldReadEnd();
    const KString lPath(pMainFile.GetFullFilePath(lName.BufferConst()));
    mTakeFile = KPqxNew<KPqxFile>();
    if (!mTakeFile) {
        mBody = nullptr;
        return;
    }
    mTakeFile->SetVersion7Mode(pMainFile.GetVersion7());
    // A missing file is tried too, so that the take file states its own error; a name of a
    // pipe or a device is never opened, as its opening would wait for ever.
    const int lKind = FileKind(lPath.BufferConst());
    if (lKind >= 0 && mTakeFile->ProjectOpenFile(lPath.BufferConst(), nullptr, false, true)) {
        mBody = mTakeFile;
        return;
    }
    if (lKind < 0) {
        std::string lText = "Unable to open file ";
        lText.append(lPath.BufferConst());
        mTakeFile->GetError().SetLastErrorWithText(KPqxFile::eFileNotOpened, lText.c_str());
    }
    mBody = pMainFile.IsVersion2000OrLater() ? &pMainFile : nullptr;
}

KPqxTakeBodyFile::~KPqxTakeBodyFile()
{
    if (mTakeFile && mBody == mTakeFile)
        mTakeFile->ProjectClose();
    KPqxDelete(mTakeFile);
}

void KPqxTakeBodyFile::SetReaderError(KPqxError &pError) const
{
    const int lLast = mTakeFile ? mTakeFile->GetLastErrorID() : KPqxReader::eUnidentifiedError;
    const int lCode = lLast == KPqxReader::eFileCorrupted || lLast == KPqxReader::eFileNotOpened
                          ? lLast
                          : int(KPqxReader::eUnidentifiedError);
    pError.SetLastErrorWithText(lCode, mTakeFile ? mTakeFile->GetLastErrorString() : nullptr);
}

KTimeSpan KPqxNodeAnimationInterval(KPqxScene &pScene, KPqxAnimStack *pStack)
{
    KTimeSpan lInterval{KTime(KTime::kInfinite), KTime(KTime::kMinusInfinite)};
    for (int i = 0, n = pScene.GetNodeCount(); i < n; ++i)
        if (KPqxNode *lNode = pScene.GetNode(i))
            lNode->GetAnimationInterval(lInterval, pStack, 0);
    return lInterval;
}

KTime KPqxTakeImportShift(int pOffsetType, KTime pOffset, const KTimeSpan &pInterval)
{
    if (pOffsetType == 1)
        return pOffset;
    // An interval that no key widened has nothing to move: its start is the largest time.
    if (pInterval.mStart.Get() > pInterval.mStop.Get())
        return KTime();
    return KTime(pOffset.Get() - pInterval.mStart.Get());
}

void KPqxShiftNodeCurves(KPqxScene &pScene, KPqxAnimStack *pStack, KTime pShift)
{
    KPqxAnimCurveFilterTSS lFilter;
    lFilter.SetShift(pShift);
    lFilter.SetScale(1.0);
    KPqxArray<KPqxAnimCurve *> lCurves;
    for (int i = 0, n = pScene.GetNodeCount(); i < n; ++i) {
        KPqxAnimCurveNode::GetAllCurvesOfObject(pScene.GetNode(i), pStack, lCurves);
        if (lCurves.GetCount() > 0)
            lFilter.ApplyToCurveArray(lCurves.GetArray(), lCurves.GetCount());
        lCurves.Clear();
    }
}

KTimeSpan KPqxShiftedSpan(const KTimeSpan &pSpan, KTime pShift)
{
    return KTimeSpan{KTime(pSpan.mStart.Get() + pShift.Get()), KTime(pSpan.mStop.Get() + pShift.Get())};
}

KTime KPqxShiftTake(KPqxScene &pScene, KPqxAnimStack *pStack, KPqxTakeInfo &pTakeInfo, const KTimeSpan &pInterval)
{
    const KTime lShift = KPqxTakeImportShift(pTakeInfo.importOffsetType, pTakeInfo.importOffset, pInterval);
    if (lShift.Get() == 0)
        return lShift;
    KPqxShiftNodeCurves(pScene, pStack, lShift);
    pTakeInfo.localTimeSpan = KPqxShiftedSpan(pTakeInfo.localTimeSpan, lShift);
    return lShift;
}

namespace {

std::vector<KFCurve *> SampleCurveNodeLayers(KFCurveNode *pNode, KFCurveNode *pTimeWarp)
{
    if (!pNode || !pNode->GetNextLayer())
        return {};
    KTime lStart, lStop;
    (pTimeWarp ? pTimeWarp : pNode)->GetAnimationInterval(lStart, lStop);
    KTime lPeriod;
    GetLayerMergePeriod(lPeriod);
    if (lStart.Get() > lStop.Get() || lPeriod.Get() <= 0)
        return {};
    // Keys at the far ends of the time range would be sampled for days of frames.
    const __int128 lPeriods = (__int128(lStop.Get()) - lStart.Get()) / lPeriod.Get();
    if (lPeriods > cMaxLayerMergePeriods)
        return {};
    return MergeLayers(pNode, nullptr, 0, 0, lStart, lStop, lPeriod, nullptr, nullptr, pTimeWarp != nullptr);
}

/// The leaves of the node in channel order: the node itself for one curve, else its children.
std::vector<KFCurveNode *> ChannelNodes(KFCurveNode &pNode)
{
    std::vector<KFCurveNode *> lNodes;
    if (pNode.GetChildCount() == 0) {
        lNodes.push_back(&pNode);
        return lNodes;
    }
    for (int i = 0; i < pNode.GetChildCount(); ++i)
        lNodes.push_back(pNode.GetChild(i));
    return lNodes;
}

/// The time-warp curve of the take connected to the curve node; null when none is.
KPqxAnimCurve *TimeWarpCurveOf(KPqxAnimCurveNode &pCurveNode, const KPqxTimeWarpSet *pTakeTimeWarps)
{
    if (!pTakeTimeWarps)
        return nullptr;
    for (int i = 0, n = pCurveNode.RootProperty.GetSrcObjectCount<KPqxAnimCurve>(); i < n; ++i) {
        KPqxAnimCurve *lCurve = pCurveNode.RootProperty.GetSrcObject<KPqxAnimCurve>(i);
        for (int k = 0; k < pTakeTimeWarps->mMap.GetCount(); ++k)
            if (pTakeTimeWarps->mMap.GetFromIndex(k) == lCurve)
                return lCurve;
    }
    return nullptr;
}

/// The curves of the merge become the keys of the base layer's channels.
void WriteMergedCurves(KFCurveNode &pBase, std::vector<KFCurve *> &pMerged)
{
    const std::vector<KFCurveNode *> lChannels = ChannelNodes(pBase);
    for (size_t c = 0; c < pMerged.size(); ++c) {
        KFCurve *lCurve = c < lChannels.size() && lChannels[c] ? lChannels[c]->GetCurve() : nullptr;
        if (lCurve && pMerged[c]) {
            const float lDefault = lCurve->GetDefaultValue();
            lCurve->ClearKeys();
            lCurve->CopyFrom(*pMerged[c], true);
            lCurve->SetDefaultValue(lDefault);
        }
        KFCurve::Destroy(pMerged[c]);
    }
    pMerged.clear();
}

} // namespace

bool KPqxMergeCurveNodeLayers(KFCurveNode &pNode, KFCurveNode *pTimeWarp)
{
    std::vector<KFCurve *> lMerged = SampleCurveNodeLayers(&pNode, pTimeWarp);
    if (lMerged.empty())
        return false;
    WriteMergedCurves(pNode, lMerged);
    ApplyImportRotationFilter(pNode, KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
    return true;
}

namespace {

/// The curve node of one property in one layer other than the base, with its layer's index.
struct LayerCurveNode
{
    int mLayerId;
    KPqxAnimCurveNode *mCurveNode;
};

void MergePropertyLayers(const KPqxProperty &pProperty, KPqxAnimLayer &pBaseLayer, KPqxAnimStack &pStack,
                         const KPqxTimeWarpSet *pTakeTimeWarps)
{
    KPqxAnimCurveNode *lBase = pProperty.GetCurveNode(&pBaseLayer, false);
    if (!lBase)
        return;
    std::vector<LayerCurveNode> lOthers;
    for (int l = 0, n = pStack.RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); l < n; ++l) {
        KPqxAnimLayer *lLayer = pStack.RootProperty.GetSrcObject<KPqxAnimLayer>(l);
        if (lLayer == &pBaseLayer)
            continue;
        if (KPqxAnimCurveNode *lNode = pProperty.GetCurveNode(lLayer, false))
            lOthers.push_back({l, lNode});
    }
    KPqxAnimCurve *lWarpCurve = TimeWarpCurveOf(*lBase, pTakeTimeWarps);
    if (lOthers.empty())
        return;
    // The merged keys go to curves of the base layer's channels, made where they are missing.
    for (int i = 0, n = lBase->GetChannelsCount(); i < n; ++i)
        if (!lBase->GetCurve(i))
            lBase->CreateCurve(lBase->GetName(), i);

    KFCurveNode *lMirror = lBase->GetKFCurveNode();
    if (!lMirror)
        return;
    KFCurveNode *lLast = lMirror;
    for (const LayerCurveNode &lOther : lOthers) {
        KFCurveNode *lLayerMirror = lOther.mCurveNode->GetKFCurveNode();
        if (!lLayerMirror)
            continue;
        lLayerMirror->SetLayerId(lOther.mLayerId);
        lLast->SetNextLayer(lLayerMirror, false);
        lLast = lLayerMirror;
    }
    // The warp curve is lent to a node of its own for the merge; the count keeps the node alive
    // when the mirror lets go of it.
    KFCurveNode *lWarp = nullptr;
    if (lWarpCurve && lWarpCurve->GetKFCurve()) {
        lWarp = KFCurveNodeCreate("temp", static_cast<KFCurveNodeType *>(nullptr));
        if (lWarp) {
            lWarp->IncHolderCount();
            lWarp->SetCurve(lWarpCurve->GetKFCurve(), false);
            lMirror->SetTimeWarp(lWarp);
        }
    }
    const bool lDone = KPqxMergeCurveNodeLayers(*lMirror, lWarp);

    if (lWarp) {
        lMirror->SetTimeWarp(nullptr);
        lWarp->SetCurve(nullptr, false);
        lWarp->DecHolderCount();
        KFCurveNodeDestroy(lWarp);
    }
    for (KFCurveNode *lLayer = lMirror; lLayer;) {
        KFCurveNode *lNext = lLayer->GetNextLayer();
        lLayer->SetNextLayer(nullptr, false);
        lLayer = lNext;
    }
    lBase->ReleaseKFCurveNode();
    for (const LayerCurveNode &lOther : lOthers)
        lOther.mCurveNode->ReleaseKFCurveNode();
    if (!lDone)
        return;
    // The merged layers and the warp are now in the base layer's keys.
    if (lWarpCurve)
        lBase->RootProperty.DisconnectSrcObject(lWarpCurve);
    for (const LayerCurveNode &lOther : lOthers)
        lOther.mCurveNode->Destroy();
    if (GetConstantKeyReductionOnImport()) {
        KPqxAnimCurveFilterKeyReducer lReducer;
        lReducer.ApplyToCurveNode(*lBase);
    }
}

} // namespace

void KPqxMergeObjectLayers(KPqxObject &pObject, KPqxAnimLayer &pBaseLayer, const KPqxTimeWarpSet *pTakeTimeWarps)
{
    KPqxAnimStack *lStack = pBaseLayer.RootProperty.GetDstObject<KPqxAnimStack>(0);
    if (!lStack)
        return;
    for (KPqxProperty p = pObject.GetFirstProperty(); p.IsValid(); p = pObject.GetNextProperty(p))
        MergePropertyLayers(p, pBaseLayer, *lStack, pTakeTimeWarps);
}

} // namespace pqxsdk_2012_0
