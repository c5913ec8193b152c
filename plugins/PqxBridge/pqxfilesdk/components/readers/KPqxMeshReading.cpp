#include "readers/KPqxMeshReading.h"

#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxBlendShape.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMesh.h"
#include "readers/KPqxLayerReading.h"
#include "readers/KPqxModelFields.h"
#include "scene/KPqxSubdiv.h"
#include "system/KPqxParallelRanges.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// Calls the setter with the named field's first value when the field is present.
template <typename Value, typename Setter>
void ReadPresent(KPqxFile &pFile, const char *pName, Setter &&pSet)
{
    if (!pFile.FieldReadBegin(pName))
        return;
    if constexpr (std::is_same_v<Value, bool>)
        pSet(pFile.FieldReadBool());
    else
        pSet(pFile.FieldReadInt());
    pFile.FieldReadEnd();
}

/// x, y and z of the point from values 3i to 3i + 2; w stays.
void SetXyz(KPqxVector4 &pPoint, const KPqxFieldRun<double> &pValues, int pTriple)
{
    for (int k = 0; k < 3; ++k)
        pPoint.Buffer()[k] = pValues.At(pTriple * 3 + k);
}

void AddXyz(KPqxVector4 &pPoint, const KPqxFieldRun<double> &pValues, int pTriple)
{
    for (int k = 0; k < 3; ++k)
        pPoint.Buffer()[k] += pValues.At(pTriple * 3 + k);
}

/// Layer 0 of the geometry, made when missing; null without memory.
KPqxLayer *LayerZero(KPqxGeometryBase &pGeometry)
{
    if (pGeometry.GetLayerCount() == 0)
        pGeometry.CreateLayer();
    return pGeometry.GetLayer(0);
}

/// Layer 0's normal element, made when missing, by control point and direct.
KPqxLayerElementNormal *ShapeNormals(KPqxShape &pShape)
{
    KPqxLayer *lLayer = LayerZero(pShape);
    if (!lLayer)
        return nullptr;
    KPqxLayerElementNormal *lNormals = lLayer->GetNormals();
    if (!lNormals) {
        lNormals = KPqxLayerElementNormal::Create(&pShape, "");
        lLayer->SetNormals(lNormals);
    }
    if (lNormals) {
        lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
        lNormals->SetReferenceMode(KPqxLayerElement::eDIRECT);
    }
    return lNormals;
}

/// Each point whole from its x, y and z, w 0, over parallel ranges.
void SpreadPoints(KPqxVector4 *pPoints, const KPqxFieldRun<double> &pValues, int pCount)
{
    KPqxForEachRange(pCount, [pPoints, &pValues](int pBegin, int pEnd) {
        for (int i = pBegin; i < pEnd; ++i) {
            double *lPoint = pPoints[i].Buffer();
            for (int k = 0; k < 3; ++k)
                lPoint[k] = pValues.At(i * 3 + k);
            lPoint[3] = 0.0;
        }
    });
}

} // namespace

bool KPqxMeshRecords::ReadMeshSubdivision(KPqxMesh *pMesh)
{
    if (!pMesh || !mFile.FieldReadBegin("Smoothness"))
        return true;
    pMesh->SetSmoothness(mFile.FieldReadInt());
    mFile.FieldReadEnd();
    ReadPresent<int>(mFile, "PreviewDivisionLevels", [&](int v) { pMesh->SetPreviewDivisionLevels(v); });
    ReadPresent<int>(mFile, "RenderDivisionLevels", [&](int v) { pMesh->SetRenderDivisionLevels(v); });
    ReadPresent<bool>(mFile, "DisplaySubdivisions", [&](bool v) { pMesh->SetDisplaySubdivisions(v); });
    ReadPresent<int>(mFile, "BoundaryRule", [&](int v) { pMesh->SetBoundaryRule(v); });
    ReadPresent<bool>(mFile, "PreserveBorders", [&](bool v) { pMesh->SetPreserveBorders(v); });
    ReadPresent<bool>(mFile, "PreserveHardEdges", [&](bool v) { pMesh->SetPreserveHardEdges(v); });
    ReadPresent<bool>(mFile, "PropagateEdgeHardness", [&](bool v) { pMesh->SetPropagateEdgeHardness(v); });
    return true;
}

bool KPqxMeshRecords::ReadVertices(KPqxGeometryBase *pGeometry)
{
    if (!pGeometry)
        return true;
    // The points of a geometry without any inflate straight into its point block, x, y and z
    // of each point with w 0, as they are set below.
    KPqxVector4 *lRoom = nullptr;
    int lRoomCount = 0;
    // A mesh's points and polygon corners and its layer elements' arrays, its largest ones,
    // inflate at once while the reading goes on.
    if (TypedArrays()) {
        const char *const lNames[2] = {"Vertices", "PolygonVertexIndex"};
        const KPqxArrayElement lElements[2] = {KPqxArrayElement::eDouble, KPqxArrayElement::eInt};
        // Their int arrays (indices) and their UV values (two doubles an item) inflate into
        // blocks an index or UV array takes as they are.
        const KPqxArrayBlockLayout lIndexLayout{KPqxLayerElementArrayStorage::kBlockHeader,
                                                KPqxLayerElementArrayStorage::kBlockGroup};
        const KPqxArrayBlockLayout lUVLayout{KPqxLayerElementArrayStorage::kBlockHeader,
                                             KPqxLayerElementArrayStorage::kBlockGroup * 2, "UV"};
        // Their normals (three doubles an item) inflate into blocks of the normal array's
        // items, four doubles each.
        const KPqxArrayBlockLayout lNormalLayout{KPqxLayerElementArrayStorage::kBlockHeader,
                                                 KPqxLayerElementArrayStorage::kBlockGroup, "Normals"};
        const int lDoubles = pGeometry->GetControlPointsCount() == 0 && !pGeometry->GetControlPoints()
                                 ? mFile.FieldWidenableCount("Vertices")
                                 : 0;
        if (lDoubles > 0 && (lRoom = pGeometry->SetControlPointCountForOverwrite(lDoubles / 3)))
            lRoomCount = lDoubles / 3;
        // The corners of a mesh without polygons inflate straight into its polygon vertices,
        // where the polygons are then made from them.
        KPqxMesh *lMesh = KPqxCast<KPqxMesh>(pGeometry);
        const int lCorners = lMesh && lMesh->GetPolygonCount() == 0 && lMesh->GetPolygonVertexCount() == 0
                                 ? mFile.FieldAheadCount("PolygonVertexIndex", KPqxArrayElement::eInt)
                                 : 0;
        int *const lCornerRoom = lCorners > 0 ? lMesh->PreparePolygonVertexRoom(lCorners) : nullptr;
        void *const lRooms[2] = {lRoom, lCornerRoom};
        mFile.FieldInflateArraysAhead(lNames, lElements, 2, "LayerElement", &lIndexLayout, &lUVLayout, &lNormalLayout,
                                      lRooms);
    }
    if (!mFile.FieldReadBegin("Vertices")) {
        // The point block goes as it came, once nothing writes into it.
        if (lRoom) {
            mFile.FieldWaitArraysAhead();
            pGeometry->InitControlPoints(0);
        }
        return true;
    }
    int lWidened = 0;
    if (lRoom && mFile.FieldReadWidenedArray(lWidened) == lRoom && lWidened == lRoomCount) {
        mFile.FieldReadEnd();
        return true;
    }
    const KPqxFieldRun<double> lValues(mFile, TypedArrays());
    const int lCount = lValues.Count() / 3;
    if (lRoom) {
        // Not inflated into the block: the points are set there as they would be in a fresh
        // one, or the block goes when the values hold another count.
        if (lCount == lRoomCount) {
            SpreadPoints(lRoom, lValues, lCount);
            mFile.FieldReadEnd();
            return true;
        }
        pGeometry->InitControlPoints(0);
    }
    // A geometry without points gets its block unset, each point then written whole (w 0).
    if (KPqxVector4 *lFresh = pGeometry->SetControlPointCountForOverwrite(lCount)) {
        if (lFresh == pGeometry->GetControlPoints()) {
            SpreadPoints(lFresh, lValues, lCount);
            mFile.FieldReadEnd();
            return true;
        }
        std::memset(static_cast<void *>(lFresh), 0, size_t(lCount) * sizeof(KPqxVector4));
    }
    pGeometry->SetControlPointCount(lCount);
    KPqxVector4 *lPoints = pGeometry->GetControlPoints();
    const int lSet = lPoints ? std::min(lCount, pGeometry->GetControlPointsCount()) : 0;
    // Each point is its own: a large mesh's are set over ranges on several threads.
    KPqxForEachRange(lSet, [lPoints, &lValues](int pBegin, int pEnd) {
        for (int i = pBegin; i < pEnd; ++i)
            SetXyz(lPoints[i], lValues, i);
    });
    mFile.FieldReadEnd();
    return true;
}

bool KPqxMeshRecords::ReadPolygonVertexIndex(KPqxMesh *pMesh)
{
    if (!pMesh)
        return true;
    // The corners inflated ahead into the mesh's polygon vertices are made into polygons there;
    // otherwise the room goes, once nothing writes into it, and the corners are read as ever.
    const int lRoomCount = pMesh->GetPolygonVertexRoom();
    if (!mFile.FieldReadBegin("PolygonVertexIndex")) {
        if (lRoomCount > 0) {
            mFile.FieldWaitArraysAhead();
            pMesh->DropPolygonVertexRoom();
        }
        return true;
    }
    if (lRoomCount > 0) {
        int lTaken = 0;
        const int *lRoom = pMesh->GetPolygonVertexCount() == lRoomCount ? pMesh->GetPolygonVertices() : nullptr;
        if (lRoom && mFile.FieldReadWidenedArray(lTaken) == lRoom && lTaken == lRoomCount) {
            pMesh->AddPolygonsInPlace(lTaken);
            mFile.FieldReadEnd();
            return true;
        }
        mFile.FieldWaitArraysAhead();
        pMesh->DropPolygonVertexRoom();
    }
    const KPqxFieldRun<int32_t> lValues(mFile, TypedArrays());
    pMesh->AddPolygons(lValues.Bytes(), lValues.Count());
    mFile.FieldReadEnd();
    return true;
}

bool KPqxMeshRecords::ReadEdges(KPqxMesh *pMesh)
{
    if (!pMesh || !mFile.FieldReadBegin("Edges"))
        return true;
    const KPqxFieldRun<int32_t> lValues(mFile, TypedArrays());
    if (lValues.Count() > 0) {
        pMesh->SetEdgeCount(lValues.Count());
        for (int i = 0; i < lValues.Count(); ++i)
            pMesh->SetEdgeVertex(i, lValues.At(i));
    }
    mFile.FieldReadEnd();
    return true;
}

bool KPqxMeshRecords::ReadShapes(KPqxGeometry *pGeometry, bool pShapeOption)
{
    if (!pShapeOption || !pGeometry)
        return true;
    // Versions 6 and 7 drop a deformer that gets no channel, so without "Shape" records
    // none is made; version 5 keeps an empty one.
    const bool lNamed = mVersion >= 6;
    if (lNamed && mFile.FieldGetInstanceCount("Shape") == 0)
        return true;
    KPqxBlendShape *lDeformer = KPqxBlendShape::Create(mManager, "");
    if (!lDeformer)
        return false;
    pGeometry->AddDeformer(lDeformer);
    std::string lDeformerName;
    for (int k = 0; mFile.FieldReadBegin("Shape"); ++k) {
        const std::string lName = lNamed ? KPqxObject::StripPrefix(mFile.FieldReadString()).BufferConst() : "";
        const size_t lDot = lName.rfind('.');
        const std::string lChannelName = lDot == std::string::npos ? lName : lName.substr(lDot + 1);
        if (k == 0 && lDot != std::string::npos)
            lDeformerName = lName.substr(0, lDot);
        KPqxShape *lShape = KPqxShape::Create(mManager, lName.c_str());
        if (!lShape) {
            mFile.FieldReadEnd();
            return false;
        }
        if (ReadShape(lShape, pGeometry)) {
            KPqxBlendShapeChannel *lChannel = KPqxBlendShapeChannel::Create(mManager, lChannelName.c_str());
            if (!lChannel) {
                lShape->Destroy();
                mFile.FieldReadEnd();
                return false;
            }
            lDeformer->AddBlendShapeChannel(lChannel);
            if (!lChannel->AddTargetShape(lShape, KPqxBlendShapeChannel::cFullWeight)) {
                lShape->Destroy();
                lChannel->Destroy();
            }
        } else {
            lShape->Destroy();
        }
        mFile.FieldReadEnd();
    }
    lDeformer->SetName(lDeformerName.c_str());
    if (lNamed && lDeformer->GetBlendShapeChannelCount() == 0)
        lDeformer->Destroy();
    return true;
}

bool KPqxMeshRecords::ReadShape(KPqxShape *pShape, KPqxGeometry *pBase)
{
    if (!pShape || !KPqxModelFields::EnterFieldBlock(mFile))
        return true;
    if (mVersion >= 7)
        ReadSparseShapeFields(pShape);
    else
        ReadOffsetShapeFields(pShape, pBase);
    mFile.FieldReadBlockEnd();
    return true;
}

void KPqxMeshRecords::ReadSparseShapeFields(KPqxShape *pShape)
{
    if (!pShape)
        return;
    int lCount = 0;
    if (mFile.FieldReadBegin("Indexes")) {
        const KPqxFieldRun<int32_t> lIndices(mFile, true);
        lCount = lIndices.Count();
        pShape->SetControlPointIndicesCount(lCount);
        if (int *lOut = pShape->GetControlPointIndices())
            std::memcpy(lOut, lIndices.Bytes(), size_t(lCount) * sizeof(int32_t));
        mFile.FieldReadEnd();
    }
    pShape->InitControlPoints(lCount);
    pShape->InitNormals(lCount);
    // Points and normals past the indices have no base point to stand for: they are dropped.
    if (mFile.FieldReadBegin("Vertices")) {
        const KPqxFieldRun<double> lValues(mFile, true);
        KPqxVector4 *lPoints = pShape->GetControlPoints();
        const int lSet = lPoints ? std::min(lValues.Count() / 3, pShape->GetControlPointsCount()) : 0;
        for (int i = 0; i < lSet; ++i)
            SetXyz(lPoints[i], lValues, i);
        mFile.FieldReadEnd();
    }
    if (mFile.FieldReadBegin("Normals")) {
        const KPqxFieldRun<double> lValues(mFile, true);
        if (KPqxLayerElementNormal *lNormals = ShapeNormals(*pShape)) {
            KPqxLayerElementArrayTemplate<KPqxVector4> &lArray = lNormals->GetDirectArray();
            const int lSet = std::min(std::min(lValues.Count() / 3, lArray.GetCount()), lCount);
            for (int i = 0; i < lSet; ++i) {
                KPqxVector4 lNormal = lArray.GetAt(i);
                SetXyz(lNormal, lValues, i);
                lArray.SetAt(i, lNormal);
            }
        }
        mFile.FieldReadEnd();
    }
}

void KPqxMeshRecords::ReadOffsetShapeFields(KPqxShape *pShape, KPqxGeometry *pBase)
{
    std::vector<int32_t> lIndices;
    if (mFile.FieldReadBegin("Indexes")) {
        const KPqxFieldRun<int32_t> lValues(mFile, false);
        for (int i = 0; i < lValues.Count(); ++i)
            lIndices.push_back(lValues.At(i));
        mFile.FieldReadEnd();
    }
    const int lBaseCount = pBase ? pBase->GetControlPointsCount() : 0;
    // An index that names no point of the base (or no normal) is refused as invalid data.
    const auto lUsable = [&](int32_t pIndex, int pLimit) {
        const bool lInside = pIndex >= 0 && pIndex < pLimit && pIndex < lBaseCount;
        if (!lInside)
            mFile.GetError().SetLastErrorID(KPqxFile::eInvalidData);
        return lInside;
    };
    if (mFile.FieldReadBegin("Vertices")) {
        const KPqxFieldRun<double> lValues(mFile, false);
        pShape->InitControlPoints(lBaseCount);
        KPqxVector4 *lPoints = pShape->GetControlPoints();
        const KPqxVector4 *lBase = pBase ? pBase->GetControlPoints() : nullptr;
        if (lPoints && lBase)
            std::copy(lBase, lBase + std::min(lBaseCount, pShape->GetControlPointsCount()), lPoints);
        const int lTriples = std::min(lValues.Count() / 3, int(lIndices.size()));
        for (int i = 0; i < lTriples && lPoints; ++i)
            if (lUsable(lIndices[size_t(i)], pShape->GetControlPointsCount()))
                AddXyz(lPoints[lIndices[size_t(i)]], lValues, i);
        mFile.FieldReadEnd();
    }
    if (mVersion >= 6) {
        if (!KPqxCast<KPqxMesh>(pBase))
            return;
        KPqxLayerElementNormal *lNormals = ShapeNormals(*pShape);
        if (!lNormals)
            return;
        KPqxLayerElementArrayTemplate<KPqxVector4> &lArray = lNormals->GetDirectArray();
        const KPqxLayer *lBaseLayer = pBase->GetLayer(0);
        if (const KPqxLayerElementNormal *lBaseNormals = lBaseLayer ? lBaseLayer->GetNormals() : nullptr)
            lArray = lBaseNormals->GetDirectArray();
        if (lArray.GetCount() == 0 || !mFile.FieldReadBegin("Normals"))
            return;
        const KPqxFieldRun<double> lValues(mFile, false);
        const int lTriples = std::min(lValues.Count() / 3, int(lIndices.size()));
        for (int i = 0; i < lTriples; ++i) {
            const int32_t lIndex = lIndices[size_t(i)];
            if (!lUsable(lIndex, lArray.GetCount()))
                continue;
            KPqxVector4 lNormal = lArray.GetAt(lIndex);
            AddXyz(lNormal, lValues, i);
            lArray.SetAt(lIndex, lNormal);
        }
        mFile.FieldReadEnd();
        return;
    }
    // Version 5 only offsets a normal element the shape already has.
    KPqxLayer *lLayer = pShape->GetLayer(0);
    KPqxLayerElementNormal *lNormals = lLayer ? lLayer->GetNormals() : nullptr;
    if (!lNormals || !mFile.FieldReadBegin("Normals"))
        return;
    const KPqxFieldRun<double> lValues(mFile, false);
    lNormals->SetMappingMode(KPqxLayerElement::eBY_VERTICE);
    lNormals->SetReferenceMode(KPqxLayerElement::eDIRECT);
    KPqxLayerElementArrayTemplate<KPqxVector4> &lArray = lNormals->GetDirectArray();
    const int lTriples = lValues.Count() / 3;
    lArray.Resize(lTriples);
    for (int i = 0; i < std::min(lTriples, int(lIndices.size())); ++i) {
        const int32_t lIndex = lIndices[size_t(i)];
        if (!lUsable(lIndex, lArray.GetCount()))
            continue;
        KPqxVector4 lNormal = lArray.GetAt(lIndex);
        AddXyz(lNormal, lValues, i);
        lArray.SetAt(lIndex, lNormal);
    }
    mFile.FieldReadEnd();
}

bool KPqxMeshRecords::ReadSubdiv(KPqxSubdiv *pSubdiv)
{
    if (!pSubdiv)
        return true;
    mFile.FieldReadIntField("GeometryVersion", 0);
    pSubdiv->InitLevels(mFile.FieldReadIntField("LevelCount", 0), 0, 3);
    pSubdiv->SetCurrentLevel(mFile.FieldReadIntField("CurrentLevel", 0));
    pSubdiv->SetSmoothness(mFile.FieldReadIntField("Smoothness", 0));
    return true;
}

} // namespace pqxsdk_2012_0
