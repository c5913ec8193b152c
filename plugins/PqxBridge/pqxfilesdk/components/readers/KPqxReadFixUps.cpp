// Passes over a finished scene that two or three of the native readers share.
#include "readers/KPqxReadFixUps.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxLibrary.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxGlobalCameraSettings.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSceneCameras.h"
#include "geometry/KPqxTextures.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxSubdiv.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// For each switcher name, the 1-based position of the first scene camera of that name, or -1.
std::vector<int> CameraPositions(const KPqxScene &pScene, const KPqxCameraSwitcher &pSwitcher)
{
    const int lCameras = pScene.RootProperty.GetSrcObjectCount<KPqxCamera>();
    std::vector<int> lTable;
    for (int k = 0, n = pSwitcher.GetCameraNameCount(); k < n; ++k) {
        const char *lWanted = pSwitcher.GetCameraName(k);
        int lEntry = -1;
        for (int c = 0; c < lCameras && lEntry < 0; ++c) {
            const KPqxCamera *lCamera = pScene.RootProperty.GetSrcObject<KPqxCamera>(c);
            KString lName = lCamera->GetName();
            if (lName.IsEmpty())
                if (const KPqxNode *lNode = lCamera->GetNode(0))
                    lName = lNode->GetName();
            if (lWanted && lName == lWanted)
                lEntry = c + 1;
        }
        lTable.push_back(lEntry);
    }
    return lTable;
}

/// The index the value names remapped; the value itself when it names no remapped camera.
bool Remap(const std::vector<int> &pTable, double pValue, int &pOut)
{
    if (!std::isfinite(pValue) || pValue < 1.0 || pValue >= double(pTable.size()) + 1.0)
        return false;
    const int lEntry = pTable[size_t(int(pValue)) - 1];
    if (lEntry == -1)
        return false;
    pOut = lEntry;
    return true;
}

void RemapLayerCurveNode(const KPqxProperty &pIndex, KPqxAnimLayer *pLayer, const std::vector<int> &pTable)
{
    KPqxAnimCurveNode *lCurveNode = pIndex.GetCurveNode(pLayer, false);
    if (!lCurveNode)
        return;
    int lNew = 0;
    if (Remap(pTable, double(int(lCurveNode->GetChannelValue(0, 0.0f))), lNew))
        lCurveNode->SetChannelValue(0, lNew);
    KPqxAnimCurve *lCurve = lCurveNode->GetCurve(0);
    if (!lCurve)
        return;
    for (int i = 0, n = lCurve->GetKeyCount(); i < n; ++i)
        if (Remap(pTable, std::trunc(double(lCurve->GetKeyValue(i))), lNew))
            lCurve->SetKeyValue(i, float(lNew));
}

void RemapLegacyCurve(const KPqxProperty &pIndex, KPqxAnimLayer *pLayer, const std::vector<int> &pTable)
{
    KPqxAnimCurve *lAnimCurve = pIndex.GetCurve<KPqxAnimCurve>(pLayer, false);
    KFCurve *lCurve = lAnimCurve ? lAnimCurve->GetKFCurve() : nullptr;
    if (!lCurve)
        return;
    int lNew = 0;
    if (Remap(pTable, std::trunc(double(lCurve->GetDefaultValue())), lNew))
        lCurve->SetDefaultValue(float(lNew));
    for (int i = 0, n = lCurve->GetKeyCount(); i < n; ++i) {
        if (!Remap(pTable, std::trunc(double(lCurve->GetKeyValue(i))), lNew))
            continue;
        lCurve->SetKeyValue(i, float(lNew));
        lCurve->KeyModified(KFCurveEvent::eValueChanged, i);
    }
}

} // namespace

void KPqxRemapCameraSwitcherIndices(KPqxScene &pScene, bool pLegacy)
{
    KPqxGlobalCameraSettings *lCameras = pScene.GetGlobalCameraSettings();
    KPqxCameraSwitcher *lSwitcher = lCameras ? lCameras->GetCameraSwitcher() : nullptr;
    if (!lSwitcher || lSwitcher->GetCameraNameCount() == 0)
        return;
    const std::vector<int> lTable = CameraPositions(pScene, *lSwitcher);
    const KPqxProperty lIndex = lSwitcher->FindProperty("Camera Index");
    if (!lIndex.IsValid())
        return;
    for (int s = 0, n = pScene.RootProperty.GetSrcObjectCount<KPqxAnimStack>(); s < n; ++s) {
        const KPqxAnimStack *lStack = pScene.RootProperty.GetSrcObject<KPqxAnimStack>(s);
        const int lLayers = lStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>();
        for (int l = 0; l < (pLegacy ? std::min(lLayers, 1) : lLayers); ++l) {
            KPqxAnimLayer *lLayer = lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(l);
            if (pLegacy)
                RemapLegacyCurve(lIndex, lLayer, lTable);
            else
                RemapLayerCurveNode(lIndex, lLayer, lTable);
        }
    }
}

void KPqxRebuildTrimSurfaceRegions(KPqxScene &pScene)
{
    for (int i = 0, n = pScene.RootProperty.GetSrcObjectCount<KPqxTrimNurbsSurface>(); i < n; ++i)
        pScene.RootProperty.GetSrcObject<KPqxTrimNurbsSurface>(i)->RebuildRegions();
}

void KPqxLinkSubdivLevels(KPqxScene &pScene)
{
    for (int i = 0, n = pScene.RootProperty.GetSrcObjectCount<KPqxSubdiv>(); i < n; ++i) {
        KPqxSubdiv *lSubdiv = pScene.RootProperty.GetSrcObject<KPqxSubdiv>(i);
        const KPqxNode *lNode = lSubdiv->GetNode(0);
        if (!lNode)
            continue;
        const int lCount = lNode->GetNodeAttributeCount();
        if (KPqxMesh *lBase = KPqxCast<KPqxMesh>(lNode->GetNodeAttributeByIndex(1)))
            lSubdiv->SetBaseMesh(lBase);
        if (lCount > 2)
            if (KPqxMesh *lFinest = KPqxCast<KPqxMesh>(lNode->GetNodeAttributeByIndex(lCount - 1)))
                lSubdiv->SetFinestMesh(lFinest);
    }
}

void KPqxCopyLayeredTextureAlphas(KPqxScene &pScene)
{
    for (int i = 0, n = pScene.RootProperty.GetSrcObjectCount<KPqxLayeredTexture>(); i < n; ++i) {
        KPqxLayeredTexture *lLayered = pScene.RootProperty.GetSrcObject<KPqxLayeredTexture>(i);
        for (int t = 0, m = lLayered->RootProperty.GetSrcObjectCount<KPqxTexture>(); t < m; ++t) {
            const KPqxProperty lAlpha = lLayered->RootProperty.GetSrcObject<KPqxTexture>(t)->FindProperty("Texture alpha");
            if (lAlpha.IsValid())
                lLayered->SetTextureAlpha(t, lAlpha.Get<double>(ePqxDouble));
        }
    }
}

void KPqxMoveShapeAnimation(KPqxScene &pScene, KPqxGeometry &pGeometry, KPqxBlendShapeChannel &pChannel,
                            const KPqxShape &pShape)
{
    const KString lShapeName = pShape.GetName();
    KPqxProperty lProperty = pGeometry.FindProperty(lShapeName.BufferConst());
    if (!lProperty.IsValid())
        if (const KPqxNode *lNode = pGeometry.GetNode(0))
            lProperty = lNode->FindProperty(lShapeName.BufferConst());
    if (!lProperty.IsValid())
        return;
    pChannel.DeformPercent.CopyValue(lProperty);
    const KPqxAnimStack *lStack = pScene.RootProperty.GetSrcObject<KPqxAnimStack>(0);
    KPqxAnimLayer *lLayer = lStack ? lStack->RootProperty.GetSrcObject<KPqxAnimLayer>(0) : nullptr;
    if (!lLayer)
        return;
    KPqxAnimCurve *lFrom = lProperty.GetCurve<KPqxAnimCurve>(lLayer, true);
    if (!lFrom)
        return;
    if (KPqxAnimCurve *lTo = pChannel.DeformPercent.GetCurve<KPqxAnimCurve>(lLayer, true))
        lTo->CopyFrom(*lFrom, true);
}

void KPqxForEachBlendShapeChannel(KPqxScene &pScene,
                                  const std::function<void(KPqxGeometry &, KPqxBlendShapeChannel &)> &pVisit)
{
    for (int g = 0, n = pScene.GetGeometryCount(); g < n; ++g) {
        KPqxGeometry *lGeometry = pScene.GetGeometry(g);
        for (int d = 0, m = lGeometry->GetDeformerCount(KPqxDeformer::eBlendShape); d < m; ++d) {
            const auto *lBlendShape = static_cast<KPqxBlendShape *>(lGeometry->GetDeformer(d, KPqxDeformer::eBlendShape));
            for (int c = 0, k = lBlendShape->GetBlendShapeChannelCount(); c < k; ++c)
                if (KPqxBlendShapeChannel *lChannel = lBlendShape->GetBlendShapeChannel(c))
                    pVisit(*lGeometry, *lChannel);
        }
    }
}

void KPqxExpandShape(KPqxGeometry &pGeometry, KPqxShape &pShape)
{
    const int lIndexCount = pShape.GetControlPointIndicesCount();
    const int *lIndices = pShape.GetControlPointIndices();
    const int lPoints = pGeometry.GetControlPointsCount();
    std::vector<KPqxVector4> lOffsets;
    for (int i = 0; i < lIndexCount; ++i)
        lOffsets.push_back(i < pShape.GetControlPointsCount() ? pShape.GetControlPointAt(i) : KPqxVector4());
    pShape.InitControlPoints(lPoints);
    for (int p = 0; p < lPoints; ++p)
        pShape.SetControlPointAt(pGeometry.GetControlPointAt(p), p);
    for (int i = 0; i < lIndexCount; ++i) {
        const int lIndex = lIndices[i];
        if (lIndex < 0 || lIndex >= lPoints)
            continue;
        KPqxVector4 lPoint = pShape.GetControlPointAt(lIndex);
        for (int c = 0; c < 3; ++c)
            lPoint[c] += lOffsets[size_t(i)][c];
        pShape.SetControlPointAt(lPoint, lIndex);
    }
    if (pGeometry.GetAttributeType() != KPqxNodeAttribute::eMesh)
        return;
    KPqxLayerElementArrayTemplate<KPqxVector4> *lGeometryNormals = nullptr;
    if (!pGeometry.GetNormals(&lGeometryNormals) || !lGeometryNormals)
        return;
    if (pShape.GetLayerCount() == 0)
        pShape.CreateLayer();
    KPqxLayer *lLayer = pShape.GetLayer(0);
    if (!lLayer)
        return;
    KPqxLayerElementNormal *lElement = lLayer->GetNormals();
    if (!lElement) {
        lElement = KPqxLayerElementNormal::Create(&pShape, "");
        if (!lElement)
            return;
        lLayer->SetNormals(lElement);
    }
    lElement->SetMappingMode(1);
    lElement->SetReferenceMode(0);
    auto &lNormals = lElement->GetDirectArray();
    std::vector<KPqxVector4> lNormalOffsets;
    for (int i = 0; i < lNormals.GetCount(); ++i)
        lNormalOffsets.push_back(lNormals.GetAt(i));
    const int lNormalCount = lGeometryNormals->GetCount();
    lNormals.Resize(lNormalCount);
    for (int n = 0; n < lNormalCount; ++n)
        lNormals.SetAt(n, lGeometryNormals->GetAt(n));
    for (int i = 0; i < lIndexCount && i < int(lNormalOffsets.size()); ++i) {
        const int lIndex = lIndices[i];
        if (lIndex < 0 || lIndex >= lNormalCount)
            continue;
        KPqxVector4 lNormal = lNormals.GetAt(lIndex);
        for (int c = 0; c < 3; ++c)
            lNormal[c] += lNormalOffsets[size_t(i)][c];
        lNormals.SetAt(lIndex, lNormal);
    }
}

namespace {

void ResolveIn(KPqxDocumentReferenceMap &pReferences, KPqxDocument *pDocument, KPqxDocument *pOther, bool pFlag,
               std::set<const KPqxDocument *> &pVisited)
{
    if (!pDocument || !pOther || !pVisited.insert(pOther).second)
        return;
    const bool lSameRoot = pDocument->GetRootDocument() == pOther->GetRootDocument();
    const bool lMark = pFlag || !lSameRoot;
    const KString lPath = pOther->GetPathName();
    for (int i = 0, n = pOther->RootProperty.GetSrcObjectCount(); i < n; ++i) {
        KPqxObject *lObject = pOther->RootProperty.GetSrcObject(i);
        if (!lObject)
            continue;
        if (KPqxDocument *lInner = KPqxCast<KPqxDocument>(lObject))
            ResolveIn(pReferences, pDocument, lInner, pFlag, pVisited);
        const KString lName = lObject->GetNameWithPrefix();
        for (int e = 0; e < pReferences.GetCount(); ++e) {
            KPqxDocumentReference &lEntry = pReferences.GetAt(e);
            if (lEntry.documentPath == lPath && lEntry.objectName == lName) {
                lEntry.object = lObject;
                lEntry.isExternal = lMark;
            }
        }
    }
}

} // namespace

void KPqxResolveReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument *pDocument, KPqxDocument *pOther,
                           bool pSameRootFlag)
{
    std::set<const KPqxDocument *> lVisited;
    ResolveIn(pReferences, pDocument, pOther, pSameRootFlag, lVisited);
}

void KPqxResolveManagerReferences(KPqxDocumentReferenceMap &pReferences, KPqxDocument &pDocument,
                                  KPqxSdkManager &pManager)
{
    if (pReferences.GetCount() == 0)
        return;
    const KPqxDocument *lRoots[] = {pManager.GetRootLibrary(), pManager.GetSystemLibrary(), pManager.GetUserLibrary()};
    const bool lIsLibrary = KPqxCast<KPqxLibrary>(&pDocument) != nullptr;
    for (int i = 0; i < pManager.GetDocumentCount(); ++i) {
        KPqxDocument *lOther = pManager.GetDocument(i);
        if (!lOther || lOther == &pDocument)
            continue;
        if (lOther->GetRootDocument() != pDocument.GetRootDocument()) {
            KPqxResolveReferences(pReferences, &pDocument, lOther, false);
            continue;
        }
        const bool lRootLibrary = std::find(std::begin(lRoots), std::end(lRoots), lOther) != std::end(lRoots);
        if (lIsLibrary && KPqxCast<KPqxLibrary>(lOther) && !lRootLibrary)
            KPqxResolveReferences(pReferences, &pDocument, lOther, true);
    }
}

} // namespace pqxsdk_2012_0
