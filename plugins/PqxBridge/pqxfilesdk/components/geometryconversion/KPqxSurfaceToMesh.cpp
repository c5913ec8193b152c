// NURBS and patches tessellated into triangle meshes with normals and UVs, their blend shapes
// re-tessellated and their skin carried over through the tessellation's weight table.
#include "geometryconversion/KPqxGeometryConverter.h"

#include "core/objects/KPqxDeformerBases.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxDeformers.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "geometryconversion/KPqxDeformerTransfer.h"
#include "geometryconversion/tessellation/KPqxNurbsTessellator.h"
#include "geometryconversion/tessellation/KPqxSurfaceTessellationInput.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxPatch.h"
#include "system/KPqxIndexWeightTable.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The direct normal array of layer 0, locked for reading and writing while the tessellator
/// writes into it.
class KPqxLockedNormals
{
public:
    explicit KPqxLockedNormals(KPqxGeometryBase &pGeometry)
    {
        KPqxLayer *lLayer = pGeometry.GetLayer(0);
        KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
        if (!lNormals)
            return;
        mArray = &lNormals->GetDirectArray();
        // The count is read first: the array answers no query while it is locked for writing.
        mCount = mArray->GetCount();
        mBuffer = mArray->GetLocked(KPqxLayerElementArray::eLOCK_READ_WRITE);
    }
    ~KPqxLockedNormals()
    {
        if (mArray && mBuffer) {
            void *lBuffer = mBuffer;
            mArray->Release(&lBuffer);
        }
    }
    KPqxLockedNormals(const KPqxLockedNormals &) = delete;
    KPqxLockedNormals &operator=(const KPqxLockedNormals &) = delete;
    KPqxVector4 *Get() const { return mBuffer; }
    int GetCount() const { return mBuffer ? mCount : 0; }

private:
    int mCount = 0;
    KPqxLayerElementArrayTemplate<KPqxVector4> *mArray = nullptr;
    KPqxVector4 *mBuffer = nullptr;
};

/// Sizes the geometry to the tessellator's grid with normals by control point, sets every w to
/// 1, points the outputs at its arrays and tessellates; false when anything is missing.
bool KPqxTessellateInto(KPqxPatchTessellator &pTessellator, KPqxGeometryBase &pTarget, KPqxWeightTable *pTable)
{
    const int lCount = pTessellator.GetUVertexCount() * pTessellator.GetVVertexCount();
    pTarget.InitControlPoints(lCount);
    pTarget.InitNormals();
    KPqxVector4 *lPoints = pTarget.GetControlPoints();
    KPqxLockedNormals lNormals(pTarget);
    if (lCount < 1 || !lPoints || pTarget.GetControlPointsCount() != lCount || !lNormals.Get() ||
        lNormals.GetCount() != lCount)
        return false;
    for (int i = 0; i < lCount; ++i) {
        lPoints[i][3] = 1.0;
        lNormals.Get()[i][3] = 1.0;
    }
    pTessellator.SetVertexOutput(lPoints);
    pTessellator.SetNormalOutput(lNormals.Get());
    pTessellator.Tessellate(pTable);
    return pTessellator.LastTessellationComplete();
}

/// Every blend shape of the surface rebuilt on the mesh with each target shape tessellated
/// through the same tessellator (its tables are kept, so only the evaluation runs again).
bool KPqxTessellateBlendShapes(KPqxSdkManager *pManager, const KPqxGeometry &pSurface, KPqxMesh &pMesh,
                               KPqxPatchTessellator &pTessellator, int pNU, int pNV)
{
    const int lShapes = pSurface.GetDeformerCount(KPqxDeformer::eBlendShape);
    for (int i = 0; i < lShapes; ++i) {
        const auto *lSource = static_cast<const KPqxBlendShape *>(pSurface.GetDeformer(i, KPqxDeformer::eBlendShape));
        auto *lTarget = static_cast<KPqxBlendShape *>(pMesh.GetDeformer(i, KPqxDeformer::eBlendShape));
        if (!lTarget) {
            lTarget = KPqxBlendShape::Create(pManager, lSource->GetName());
            if (!lTarget || pMesh.AddDeformer(lTarget) < 0)
                return false;
        }
        for (int j = 0; j < lSource->GetBlendShapeChannelCount(); ++j) {
            const KPqxBlendShapeChannel *lChannel = lSource->GetBlendShapeChannel(j);
            if (!lTarget->GetBlendShapeChannel(j)) {
                KPqxBlendShapeChannel *lNew = KPqxBlendShapeChannel::Create(pManager, lChannel->GetName());
                if (!lNew || !lTarget->AddBlendShapeChannel(lNew))
                    return false;
            }
            // The targets and weights are taken before the first clone, which joins the
            // channel of its original until it leaves it below.
            std::vector<const KPqxShape *> lShapes;
            std::vector<double> lWeights;
            const double *lFull = lChannel->GetTargetShapeFullWeights();
            for (int k = 0; k < lChannel->GetTargetShapeCount(); ++k) {
                lShapes.push_back(lChannel->GetTargetShape(k));
                lWeights.push_back(lFull && k < lChannel->GetFullWeightsCount() ? lFull[k] : 100.0);
            }
            for (size_t k = 0; k < lShapes.size(); ++k) {
                const KPqxShape *lShape = lShapes[k];
                // A target of another point count cannot stand in for the surface's points.
                if (!lShape || !lShape->GetControlPoints() ||
                    lShape->GetControlPointsCount() != pNU * pNV)
                    return false;
                pTessellator.SetControlPoints(lShape->GetControlPoints(), pNU, pNV);
                auto *lClone = static_cast<KPqxShape *>(lShape->Clone());
                if (!lClone)
                    return false;
                lClone->SetBlendShapeChannel(nullptr);
                // Point indices name the surface's points, which the tessellated shape no longer has.
                lClone->SetControlPointIndicesCount(0);
                if (!KPqxTessellateInto(pTessellator, *lClone, nullptr) ||
                    !pMesh.AddShape(i, j, lClone, lWeights[k])) {
                    lClone->Destroy();
                    return false;
                }
            }
        }
    }
    return true;
}

/// The UV element the triangles write to: the diffuse element of the first layer holding a
/// legacy UV element, else a new one on layer 0; by polygon vertex, index to direct, with a
/// fresh index array (the mesh has no polygon vertex yet).
KPqxLayerElementUV *KPqxTessellationUVs(KPqxMesh &pMesh)
{
    KPqxLayer *lLayer = pMesh.GetLayerOfType(0, KPqxLayerElement::eUV);
    KPqxLayerElementUV *lUVs = lLayer ? lLayer->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
    if (!lUVs) {
        KPqxLayer *lFirst = pMesh.GetLayer(0);
        lUVs = lFirst ? KPqxLayerElementUV::Create(&pMesh, "") : nullptr;
        if (!lUVs)
            return nullptr;
        lFirst->SetUVs(lUVs, KPqxLayerElement::eDIFFUSE_TEXTURES);
    }
    lUVs->SetMappingMode(KPqxLayerElement::eBY_POLYGON_VERTEX);
    lUVs->SetReferenceMode(KPqxLayerElement::eINDEX_TO_DIRECT);
    lUVs->GetIndexArray().Clear();
    return lUVs;
}

/// Two triangles per grid cell with UVs (i / U divisor, j / V divisor), a closed direction
/// closing its seam with one more column or row of cells. Values and corner indices go to the
/// same UV element.
bool KPqxBuildGridTriangles(KPqxMesh &pMesh, int a, int b, bool pUClosed, bool pVClosed, bool pReverse)
{
    KPqxLayerElementUV *lUVs = KPqxTessellationUVs(pMesh);
    if (!lUVs)
        return false;
    auto &lValues = lUVs->GetDirectArray();
    auto &lIndices = lUVs->GetIndexArray();
    const double lUDivisor = pUClosed ? a : a - 1;
    const double lVDivisor = pVClosed ? b : b - 1;
    const int lColumns = pUClosed ? a : a - 1;
    const int lRows = pVClosed ? b : b - 1;
    bool lOk = true;
    for (int j = 0; j < lRows; ++j) {
        const int j1 = j + 1 == b ? 0 : j + 1;
        const double v0 = j / lVDivisor, v1 = j + 1 == b ? 1.0 : (j + 1) / lVDivisor;
        for (int i = 0; i < lColumns; ++i) {
            const int i1 = i + 1 == a ? 0 : i + 1;
            const double u0 = i / lUDivisor, u1 = i + 1 == a ? 1.0 : (i + 1) / lUDivisor;
            const int p00 = j * a + i, p10 = j * a + i1, p01 = j1 * a + i, p11 = j1 * a + i1;
            // A cell that closes U (the corner cell too) lists its UVs in another order.
            const bool lClosesU = i + 1 == a;
            const int lFirst = lValues.GetCount();
            const KPqxVector2 lCorners[4] = {KPqxVector2(u0, v0), KPqxVector2(u1, v0), KPqxVector2(u0, v1),
                                             KPqxVector2(u1, v1)};
            const int lOrder[4] = {0, lClosesU ? 3 : 1, 2, lClosesU ? 1 : 3};
            for (int c : lOrder)
                lOk = lValues.Add(lCorners[c]) >= 0 && lOk;
            // Position of each corner's UV among the four appended.
            const int uv00 = lFirst, uv10 = lFirst + (lClosesU ? 3 : 1), uv01 = lFirst + 2,
                      uv11 = lFirst + (lClosesU ? 1 : 3);
            const int lTriangles[2][3][2] = {
                {{p00, uv00}, {p01, uv01}, {p10, uv10}},
                {{p10, uv10}, {p01, uv01}, {p11, uv11}},
            };
            const int lReversed[2][3][2] = {
                {{p00, uv00}, {p10, uv10}, {p01, uv01}},
                {{p10, uv10}, {p11, uv11}, {p01, uv01}},
            };
            for (const auto &lTriangle : pReverse ? lReversed : lTriangles) {
                pMesh.BeginPolygon(-1, -1, -1, true);
                for (const auto &lCorner : lTriangle) {
                    pMesh.AddPolygon(lCorner[0]);
                    lOk = lIndices.Add(lCorner[1]) >= 0 && lOk;
                }
                pMesh.EndPolygon();
            }
        }
    }
    return lOk && lIndices.GetCount() == pMesh.GetPolygonVertexCount();
}

/// The mesh of a configured tessellator: layers and pivot of the surface, the vertex grid with
/// normals and weights, blend shapes, skin and triangles. Null, with nothing left behind, when
/// a step fails. With an out table the blend shapes and skin stay behind and the table of the
/// tessellation is handed out instead.
KPqxMesh *KPqxSurfaceMesh(KPqxSdkManager *pManager, const KPqxGeometry &pSurface, KPqxPatchTessellator &pTessellator,
                          int pNU, int pNV, KPqxWeightTable *outTable)
{
    const int a = pTessellator.GetUVertexCount(), b = pTessellator.GetVVertexCount();
    if (int64_t(a) * b > (int64_t(1) << 25))
        return nullptr;
    KPqxMesh *lMesh = pManager ? KPqxMesh::Create(pManager, "") : nullptr;
    if (!lMesh)
        return nullptr;
    lMesh->CopyLayers(pSurface);
    lMesh->CopyPivot(pSurface);
    KPqxWeightTable lTable(pNU * pNV, a * b);
    const bool lMade = lTable.GetElementCount(KPqxWeightTable::eSource) == pNU * pNV &&
                       lTable.GetElementCount(KPqxWeightTable::eDestination) == a * b &&
                       KPqxTessellateInto(pTessellator, *lMesh, &lTable) &&
                       (outTable || KPqxTessellateBlendShapes(pManager, pSurface, *lMesh, pTessellator, pNU, pNV)) &&
                       (outTable || KPqxSkinThroughTable(pManager, pSurface, *lMesh, lTable)) &&
                       KPqxBuildGridTriangles(*lMesh, a, b, pTessellator.GetUClosed(), pTessellator.GetVClosed(),
                                              false) &&
                       (!outTable || outTable->CopyFrom(lTable));
    if (!lMade) {
        lMesh->Destroy(true);
        return nullptr;
    }
    return lMesh;
}

/// The steps times the factor, 0 past the tessellator's 1024.
int KPqxScaledStep(int pStep, int pFactor)
{
    const int64_t lStep = int64_t(pStep) * pFactor;
    return lStep <= 1024 ? int(lStep) : 0;
}

KPqxMesh *KPqxNurbMesh(KPqxSdkManager *pManager, const KPqxNurb &pNurb, int pFactor, KPqxWeightTable *outTable)
{
    KPqxNurbsTessellationInput lInput;
    if (!pManager || !KPqxPrepareNurbsTessellation(pNurb, lInput))
        return nullptr;
    const int lUStep = KPqxScaledStep(pNurb.GetUStep(), pFactor), lVStep = KPqxScaledStep(pNurb.GetVStep(), pFactor);
    if (lUStep == 0 || lVStep == 0)
        return nullptr;
    KPqxNurbsTessellator *lTessellator = KPqxNurbsTessellator::CreateForOrders(pNurb.GetUOrder(), pNurb.GetVOrder());
    if (!lTessellator)
        return nullptr;
    lTessellator->SetUClosed(lInput.mUClosed ? 1 : 0);
    lTessellator->SetVClosed(lInput.mVClosed ? 1 : 0);
    lTessellator->SetUStep(lUStep);
    lTessellator->SetVStep(lVStep);
    lTessellator->SetControlPoints(pNurb.GetControlPoints(), pNurb.GetUCount(), pNurb.GetVCount());
    lTessellator->SetArray(1, lInput.mUKnots.data());
    lTessellator->SetArray(2, lInput.mVKnots.data());
    lTessellator->SetArray(0, lInput.mWeights.data());
    lTessellator->SetArray(5, lInput.mWork.data());
    KPqxMesh *lMesh = KPqxSurfaceMesh(pManager, pNurb, *lTessellator, pNurb.GetUCount(), pNurb.GetVCount(), outTable);
    KPqxPatchTessellator::Destroy(lTessellator);
    return lMesh;
}

KPqxMesh *KPqxPatchMesh(KPqxSdkManager *pManager, const KPqxPatch &pPatch, int pFactor, KPqxWeightTable *outTable)
{
    if (!pManager || !KPqxCanTessellatePatch(pPatch))
        return nullptr;
    const int lUStep = KPqxScaledStep(pPatch.GetUStep(), pFactor), lVStep = KPqxScaledStep(pPatch.GetVStep(), pFactor);
    if (lUStep == 0 || lVStep == 0)
        return nullptr;
    KPqxPatchTessellator *lTessellator = KPqxPatchTessellator::CreateForTypes(pPatch.GetPatchUType(),
                                                                              pPatch.GetPatchVType());
    if (!lTessellator)
        return nullptr;
    lTessellator->SetUClosed(pPatch.GetUClosed() ? 1 : 0);
    lTessellator->SetVClosed(pPatch.GetVClosed() ? 1 : 0);
    lTessellator->SetUStep(lUStep);
    lTessellator->SetVStep(lVStep);
    lTessellator->SetControlPoints(pPatch.GetControlPoints(), pPatch.GetUCount(), pPatch.GetVCount());
    KPqxMesh *lMesh = KPqxSurfaceMesh(pManager, pPatch, *lTessellator, pPatch.GetUCount(), pPatch.GetVCount(), outTable);
    KPqxPatchTessellator::Destroy(lTessellator);
    return lMesh;
}

} // namespace

KPqxMesh *KPqxGeometryConverter::TessellateNurbToMesh(const KPqxNurb &pNurb)
{
    return KPqxNurbMesh(mManager, pNurb, 1, nullptr);
}

KPqxMesh *KPqxGeometryConverter::TessellatePatchToMesh(const KPqxPatch &pPatch)
{
    return KPqxPatchMesh(mManager, pPatch, 1, nullptr);
}

bool KPqxGeometryConverter::AddTessellatedAlternate(KPqxNode *pNode, int pFactor)
{
    KPqxGeometry *lSource = pNode && pFactor >= 1 ? pNode->GetGeometry() : nullptr;
    if (!lSource)
        return false;
    // The table is the tessellation's; the weighted map keeps a copy of its own.
    KPqxWeightTable lTable(0, 0);
    KPqxMesh *lMesh = nullptr;
    if (const auto *lNurb = KPqxCast<KPqxNurb>(lSource))
        lMesh = KPqxNurbMesh(mManager, *lNurb, pFactor, &lTable);
    else if (const auto *lPatch = KPqxCast<KPqxPatch>(lSource))
        lMesh = KPqxPatchMesh(mManager, *lPatch, pFactor, &lTable);
    return lMesh && AttachAlternateGeometry(pNode, lSource, lMesh, &lTable, true);
}

} // namespace pqxsdk_2012_0
