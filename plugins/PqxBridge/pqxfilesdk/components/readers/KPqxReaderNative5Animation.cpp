// The version-5 reader's takes: a new stack with "Layer0", the body from the main file or a
// take file, its time warps and thumbnail, the animated objects kind by kind, and the import
// offset.
#include "readers/KPqxReaderNative5.h"

#include "animation/KFCurveNode.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxSceneCameras.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxTakeAnimation.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxConstraints.h"
#include "geometry/KPqxMaterials.h"
#include "scene/KPqxContainers.h"
#include "scene/KPqxNode.h"

#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The scene's last stack of the name: every take makes a new stack, so a scene that holds an
/// older stack of the same name (a second take of that name) reads into the one just made.
KPqxAnimStack *LastStackNamed(const KPqxScene &pScene, const KString &pName)
{
    KPqxAnimStack *lLast = nullptr;
    for (int i = 0, n = pScene.RootProperty.GetSrcObjectCount<KPqxAnimStack>(); i < n; ++i) {
        KPqxAnimStack *lStack = pScene.RootProperty.GetSrcObject<KPqxAnimStack>(i);
        if (pName == lStack->GetName())
            lLast = lStack;
    }
    return lLast;
}

constexpr const char *cMergeLayerAndTimeWarpKey = "Import|AdvOptGrp|FileFormat|Pqx|Merge_Layer_and_Timewarp";

} // namespace

bool KPqxReaderNative5::ReadTake(KPqxScene *pScene, KPqxTakeInfo &pTakeInfo)
{
    if (!pScene || !mFile)
        return false;
    KPqxAnimStack *lStack = KPqxAnimStack::Create(pScene, pTakeInfo.name.BufferConst());
    if (!lStack)
        return false;
    lStack->ApplyTakeInfo(&pTakeInfo);
    mAnimLayer = KPqxAnimLayer::Create(pScene, "Layer0");
    if (mAnimLayer)
        lStack->AddMember(mAnimLayer);

    const KPqxTakeBodyFile lBody(*mFile);
    if (!lBody.GetFile()) {
        lBody.SetReaderError(GetError());
        return false;
    }
    if (!ReadTakeObjects(lBody.GetFile(), pScene, pTakeInfo))
        return false;
    return ApplyTakeImportOffset(pScene, pTakeInfo);
}

KPqxNode *KPqxReaderNative5::FindTakeModel(KPqxScene &pScene, const KString &pEntry) const
{
    const KString lName = KPqxObject::StripPrefix(pEntry);
    if (lName == "Camera Switcher" || lName == "Model::Camera Switcher") {
        KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
        KPqxCameraSwitcher *lSwitcher = lCameras ? lCameras->GetCameraSwitcher() : nullptr;
        return lSwitcher ? lSwitcher->GetNode(0) : nullptr;
    }
    // Files of the later layout enter their models under the full name, older ones under the
    // plain name.
    std::string lFullName = "Model::";
    lFullName.append(lName.BufferConst());
    if (KPqxNode *lNode = KPqxCast<KPqxNode>(mObjectNameMap.Find(lFullName.c_str())))
        return lNode;
    if (KPqxNode *lNode = KPqxCast<KPqxNode>(mObjectNameMap.Find(lName.BufferConst())))
        return lNode;
    // The model section of the layout before version 6 names its nodes in the node map.
    return KPqxCast<KPqxNode>(mNodeMap.Find(lName.BufferConst()));
}

bool KPqxReaderNative5::ReadTakeObjects(KPqxFile *pFile, KPqxScene *pScene, KPqxTakeInfo &pTakeInfo)
{
    if (!pFile || !pScene)
        return false;
    // The scene keeps a record per take; the nodes themselves end with the take, so the record
    // holds none of them.
    pScene->AddTimeWarpSet(pTakeInfo.importName.BufferConst());
    mTimeWarpNodes.Clear();
    ReadTimeWarps(pFile, mTimeWarpNodes);
    bool lRead = false;
    {
        const KPqxCurrentTimeWarpGuard lGuard(&mTimeWarpNodes.GetSet());
        pTakeInfo.SetTakeThumbnail(KPqxReadThumbnailFrom(*this, pFile));
        lRead = ReadTakeBody(*pFile, *pScene, pTakeInfo);
    }
    mTimeWarpNodes.Clear();
    return lRead;
}

bool KPqxReaderNative5::ReadTakeBody(KPqxFile &pFile, KPqxScene &pScene, const KPqxTakeInfo &pTakeInfo)
{
    KPqxAnimStack *lStack = LastStackNamed(pScene, pTakeInfo.importName);
    KPqxAnimLayer *lLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    if (!lLayer)
        return false;
    mAnimLayer = lLayer;
    const bool lMerge = mIOSettings && mIOSettings->GetBoolProp(cMergeLayerAndTimeWarpKey, false);
    const auto lApply = [&](KPqxObject *pObject, bool pMerge) {
        if (!pObject || !KPqxModelFields::EnterFieldBlock(pFile))
            return;
        ApplyChannelsToObject(&pFile, pObject);
        if (KPqxNode *lNode = KPqxCast<KPqxNode>(pObject))
            if (KPqxGeometry *lGeometry = lNode->GetGeometry(); lGeometry && pFile.IsBeforeVersion6())
                lGeometry->ConvertLegacyShapeAnimation(mAnimLayer);
        if (pMerge && lMerge)
            MergeLayerAndTimeWarp(pObject);
        pFile.FieldReadBlockEnd();
    };
    while (pFile.FieldReadBegin("Model")) {
        lApply(FindTakeModel(pScene, KString(pFile.FieldReadString())), true);
        pFile.FieldReadEnd();
    }
    while (pFile.FieldReadBegin("GenericNode")) {
        lApply(pScene.FindGenericNode(KPqxObject::StripPrefix(pFile.FieldReadString()).BufferConst()), false);
        pFile.FieldReadEnd();
    }
    while (pFile.FieldReadBegin("Texture")) {
        KPqxTexture *lTexture = pScene.FindTexture(KPqxObject::StripPrefix(pFile.FieldReadString()).BufferConst());
        lApply(KPqxCast<KPqxFileTexture>(lTexture), true);
        pFile.FieldReadEnd();
    }
    while (pFile.FieldReadBegin("Material")) {
        lApply(pScene.FindMaterial(KPqxObject::StripPrefix(pFile.FieldReadString()).BufferConst()), true);
        pFile.FieldReadEnd();
    }
    while (pFile.FieldReadBegin("Constraint")) {
        const KString lName = KPqxObject::StripPrefix(pFile.FieldReadString());
        lApply(pScene.RootProperty.FindSrcObject<KPqxConstraint>(lName.BufferConst()), false);
        pFile.FieldReadEnd();
    }
    return true;
}

void KPqxReaderNative5::ReadTimeWarps(KPqxFile *pFile, KPqxTakeTimeWarpNodes &pTimeWarps)
{
    if (!pFile || !pFile->FieldReadBegin("TimeWarps"))
        return;
    if (KPqxModelFields::EnterFieldBlock(*pFile)) {
        pFile->FieldReadIntField("Version", 0);
        while (pFile->FieldReadBegin("TW")) {
            const int lId = pFile->FieldReadInt();
            if (KPqxModelFields::EnterFieldBlock(*pFile)) {
                pTimeWarps.Add(lId, KFCurveNode::ReadNewChannel(pFile));
                pFile->FieldReadBlockEnd();
            }
            pFile->FieldReadEnd();
        }
        pFile->FieldReadBlockEnd();
    }
    pFile->FieldReadEnd();
}

bool KPqxReaderNative5::ApplyTakeImportOffset(KPqxScene *pScene, KPqxTakeInfo &pTakeInfo)
{
    if (!pScene)
        return true;
    KPqxAnimStack *lStack = LastStackNamed(*pScene, pTakeInfo.importName);
    KTimeSpan lInterval{KTime(KTime::kInfinite), KTime(KTime::kMinusInfinite)};
    if (lStack && pTakeInfo.importOffsetType != 1)
        for (int l = 0, n = lStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); l < n; ++l) {
            const KPqxAnimLayer *lLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(l);
            for (int c = 0, m = lLayer->RootProperty.GetSrcObjectCount<KPqxAnimCurveNode>(); c < m; ++c)
                lLayer->RootProperty.GetSrcObject<KPqxAnimCurveNode>(c)->GetAnimationInterval(lInterval);
        }
    KPqxShiftTake(*pScene, lStack, pTakeInfo, lInterval);
    return true;
}

void KPqxReaderNative5::MergeLayerAndTimeWarp(KPqxObject *pObject)
{
    if (pObject && mAnimLayer)
        KPqxMergeObjectLayers(*pObject, *mAnimLayer, nullptr);
}

bool KPqxReaderNative5::MergeCurveNodeLayers(KFCurveNode *pNode, KFCurveNode *pTimeWarp)
{
    return pNode && KPqxMergeCurveNodeLayers(*pNode, pTimeWarp);
}

} // namespace pqxsdk_2012_0
