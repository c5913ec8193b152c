// The mesh's life, its polygon building and its polygon readers.
#include "geometry/KPqxMesh.h"

#include "core/memory/KPqxMemory.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "system/KPqxParallelRanges.h"
#include "system/KPqxPieceQueue.h"

#include <algorithm>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// Brings an index array to the count with the value as its last item. Polygons are built one
/// by one, so the array is usually one short: that append grows the block by doubling.
void MeshSetLastIndex(KPqxLayerElementArrayTemplate<int> &pIndices, int pCount, int pValue)
{
    // The count is read from the storage itself: the append below takes the locks anyway.
    const KPqxLayerElementArrayStorage *lStorage = pIndices.GetStorage();
    if (lStorage && lStorage->GetCount() == pCount - 1) {
        pIndices.Add(pValue);
        return;
    }
    pIndices.SetCount(pCount);
    pIndices.SetAt(pCount - 1, pValue);
}

/// Whether an element records one index per polygon.
bool MeshRecordsByPolygon(const KPqxLayerElement *pElement)
{
    const int lReference = pElement->GetReferenceMode();
    return pElement->GetMappingMode() == KPqxLayerElement::eBY_POLYGON &&
           (lReference == KPqxLayerElement::eINDEX || lReference == KPqxLayerElement::eINDEX_TO_DIRECT);
}

/// The texture element of the type in the layer: it records the index for the new polygon, and
/// is made (mapped none) for the first polygon when an index is given and there is none.
void MeshApplyTexture(KPqxLayerContainer *pMesh, KPqxLayer *pLayer, int pType, int pTexture, int pPolygons)
{
    KPqxLayerElement *lTextures = pLayer->GetTextures(pType);
    if (!lTextures && pPolygons == 1 && pTexture != -1) {
        pLayer->SetTextures(pType, KPqxLayerElementTexture::Create(pMesh, ""));
        lTextures = pLayer->GetTextures(pType);
    }
    if (lTextures && MeshRecordsByPolygon(lTextures))
        MeshSetLastIndex(lTextures->GetIndexArray(), pPolygons, pTexture);
}

} // namespace

KPqxMesh::KPqxMesh(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
    Reset();
}

KPqxMesh::~KPqxMesh()
{
    KPqxMemFree(mEdgeLookupPairs);
    KPqxMemFree(mEdgeLookupOffsets);
    KPqxMemFree(mEdgeLookupCounts);
    KPqxMemFree(mEdgeLookupEnds);
}

void KPqxMesh::Destruct(bool pRecursive, bool pDependents)
{
    Reset();
    KPqxGeometry::Destruct(pRecursive, pDependents);
}

void KPqxMesh::Reset()
{
    mPolygons.Clear();
    mPolygonVertices.Clear();
    mVertexRoom = 0;
    mEdges.Clear();
    InitControlPoints(0);
    RemoveAllLayers();
    mEdgeLookupBuilt = false;
    for (int **lTable : {&mEdgeLookupPairs, &mEdgeLookupOffsets, &mEdgeLookupCounts, &mEdgeLookupEnds}) {
        KPqxMemFree(*lTable);
        *lTable = nullptr;
    }
    mEdgeEndCache.Clear();
    mEdgeEndCacheBuilt = false;
    mSmoothness = 0;
    mPreviewDivisionLevels = 0;
    mRenderDivisionLevels = 0;
    mDisplaySubdivisions = false;
    mBoundaryRule = 0;
    mPreserveBorders = false;
    mPreserveHardEdges = false;
    mPropagateEdgeHardness = false;
}

KPqxObject &KPqxMesh::Copy(const KPqxObject &pOther)
{
    if (!IsCopyableFrom(pOther))
        return *this;
    DiscardEdgeTables();
    KPqxGeometry::Copy(pOther);
    const auto &lOther = static_cast<const KPqxMesh &>(pOther);
    mPolygons = lOther.mPolygons;
    mPolygonVertices = lOther.mPolygonVertices;
    mEdges = lOther.mEdges;
    mSmoothness = lOther.mSmoothness;
    mPreviewDivisionLevels = lOther.mPreviewDivisionLevels;
    mRenderDivisionLevels = lOther.mRenderDivisionLevels;
    mDisplaySubdivisions = lOther.mDisplaySubdivisions;
    mBoundaryRule = lOther.mBoundaryRule;
    mPreserveBorders = lOther.mPreserveBorders;
    mPreserveHardEdges = lOther.mPreserveHardEdges;
    mPropagateEdgeHardness = lOther.mPropagateEdgeHardness;
    return *this;
}

KPqxLayer *KPqxMesh::GetOrCreateLayer0()
{
    if (GetLayerCount() == 0 && CreateLayer() < 0)
        return nullptr;
    return GetLayer(0);
}

KPqxLayerElementUV *KPqxMesh::GetOrCreateUVs(int pTextureType)
{
    if (!KPqxLayer::IsTextureType(pTextureType))
        return nullptr;
    KPqxLayer *lLayer = GetOrCreateLayer0();
    if (!lLayer)
        return nullptr;
    if (!lLayer->GetUVs(pTextureType))
        lLayer->SetUVs(KPqxLayerElementUV::Create(this, ""), pTextureType);
    return lLayer->GetUVs(pTextureType);
}

// ----- building polygons -----

void KPqxMesh::BeginPolygon(int pMaterial, int pTexture, int pGroup, bool pLegacyTexture)
{
    DiscardEdgeTables();
    const KPqxMeshPolygon lPolygon{mPolygonVertices.GetCount(), 0, pGroup};
    if (mPolygons.Add(lPolygon) < 0)
        return;
    KPqxLayer *lLayer = GetOrCreateLayer0();
    if (!lLayer)
        return;
    const int lPolygons = mPolygons.GetCount();
    KPqxLayerElement *lMaterials = lLayer->GetMaterials();
    if (!lMaterials && lPolygons == 1 && pMaterial != -1) {
        lLayer->SetMaterials(KPqxLayerElementMaterial::Create(this, ""));
        lMaterials = lLayer->GetMaterials();
    }
    if (lMaterials && MeshRecordsByPolygon(lMaterials))
        MeshSetLastIndex(lMaterials->GetIndexArray(), lPolygons, pMaterial);
    if (pLegacyTexture)
        MeshApplyTexture(this, lLayer, KPqxLayerElement::eDIFFUSE_TEXTURES, pTexture, lPolygons);
}

void KPqxMesh::BeginPolygonExt(int pMaterial, const int *pTextures)
{
    BeginPolygon(pMaterial, -1, -1, false);
    KPqxLayer *lLayer = GetLayerCount() > 0 ? GetLayer(0) : nullptr;
    if (!lLayer || !pTextures)
        return;
    for (int t = KPqxLayerElement::eTEXTURE_FIRST; t <= KPqxLayerElement::eTEXTURE_LAST; ++t)
        MeshApplyTexture(this, lLayer, t, pTextures[t], mPolygons.GetCount());
}

void KPqxMesh::AddPolygon(int pIndex, int pTextureUVIndex)
{
    DiscardEdgeTables();
    // A vertex sent before any polygon has no record to join, and a UV index needs layer 0,
    // which beginning a polygon makes: such a call is dropped whole.
    if (mPolygons.GetCount() == 0 || (pTextureUVIndex != -1 && GetLayerCount() == 0))
        return;
    if (mPolygonVertices.Add(pIndex) < 0)
        return;
    if (pTextureUVIndex != -1) {
        KPqxLayerElementUV *lUVs = GetLayer(0)->GetUVs(KPqxLayerElement::eDIFFUSE_TEXTURES);
        if (!lUVs)
            lUVs = GetOrCreateUVs(KPqxLayerElement::eDIFFUSE_TEXTURES);
        if (lUVs && lUVs->GetMappingMode() == KPqxLayerElement::eBY_POLYGON_VERTEX &&
            lUVs->GetReferenceMode() == KPqxLayerElement::eINDEX_TO_DIRECT)
            MeshSetLastIndex(lUVs->GetIndexArray(), mPolygonVertices.GetCount(), pTextureUVIndex);
    }
    ++mPolygons[mPolygons.GetCount() - 1].mSize;
}

bool KPqxMesh::ReservePolygons(int pPolygons, int pPolygonVertices)
{
    bool lReserved = true;
    if (pPolygons > mPolygons.GetCount())
        lReserved = mPolygons.SetCapacity(pPolygons) >= pPolygons;
    if (pPolygonVertices > mPolygonVertices.GetCount())
        lReserved = mPolygonVertices.SetCapacity(pPolygonVertices) >= pPolygonVertices && lReserved;
    return lReserved;
}

void KPqxMesh::ClearPolygons()
{
    DiscardEdgeTables();
    mPolygons.Clear();
    mPolygonVertices.Clear();
}

namespace {

/// Empties the array and sizes its block for the count (at least one item), every slot zero.
template <typename T>
bool MeshResetArray(KPqxArray<T> &pArray, int pCount)
{
    pArray.Truncate(0);
    // A grown block comes zeroed from the count on; a kept or shrunk one holds old items.
    const int lOldCapacity = pArray.SetCapacity(0);
    const int lCapacity = pArray.SetCapacity(pCount > 0 ? pCount : 1);
    if (lCapacity <= lOldCapacity && pArray.GetArray())
        std::memset(static_cast<void *>(pArray.GetArray()), 0, size_t(lCapacity) * sizeof(T));
    return pCount <= 0 || lCapacity >= pCount;
}

} // namespace

bool KPqxMesh::ResetPolygons(int pPolygons, int pPolygonVertices)
{
    DiscardEdgeTables();
    const bool lPolygons = MeshResetArray(mPolygons, pPolygons);
    return MeshResetArray(mPolygonVertices, pPolygonVertices) && lPolygons;
}

void KPqxMesh::AppendPolygonVertices(const int *pControlPoints, int pCount)
{
    if (!pControlPoints || pCount < 0)
        return;
    DiscardEdgeTables();
    const int lBefore = mPolygonVertices.GetCount();
    for (int i = 0; i < pCount; ++i)
        if (mPolygonVertices.Add(pControlPoints[i]) < 0) {
            mPolygonVertices.SetCount(lBefore);
            return;
        }
    if (mPolygons.Add(KPqxMeshPolygon{lBefore, pCount, -1}) < 0)
        mPolygonVertices.SetCount(lBefore);
}

void KPqxMesh::AppendTriangles(const int *pControlPoints, int pTriangles)
{
    if (!pControlPoints || pTriangles <= 0 || pTriangles > (INT32_MAX - mPolygonVertices.GetCount()) / 3)
        return;
    DiscardEdgeTables();
    const int lVerticesBefore = mPolygonVertices.GetCount(), lPolygonsBefore = mPolygons.GetCount();
    for (int t = 0; t < pTriangles; ++t) {
        const int *lCorners = pControlPoints + 3 * t;
        const int lFirst = lVerticesBefore + 3 * t;
        if (mPolygonVertices.Add(lCorners[0]) < 0 || mPolygonVertices.Add(lCorners[1]) < 0 ||
            mPolygonVertices.Add(lCorners[2]) < 0 || mPolygons.Add(KPqxMeshPolygon{lFirst, 3, -1}) < 0) {
            mPolygonVertices.Truncate(lVerticesBefore);
            mPolygons.Truncate(lPolygonsBefore);
            return;
        }
    }
}

int *KPqxMesh::PreparePolygonVertexRoom(int pCount)
{
    if (pCount <= 0 || mVertexRoom > 0 || mPolygons.GetCount() > 0 || mPolygonVertices.GetCount() > 0)
        return nullptr;
    int *lRoom = mPolygonVertices.SetCountForOverwrite(pCount);
    if (!lRoom)
        return nullptr;
    mVertexRoom = pCount;
    return lRoom;
}

void KPqxMesh::DropPolygonVertexRoom()
{
    if (mVertexRoom == 0)
        return;
    mVertexRoom = 0;
    if (mPolygons.GetCount() == 0)
        mPolygonVertices.SetCount(0);
}

void KPqxMesh::AddPolygonsInPlace(int pCount)
{
    if (mVertexRoom == 0 || pCount != mVertexRoom || mPolygons.GetCount() > 0 ||
        mPolygonVertices.GetCount() != pCount) {
        DropPolygonVertexRoom();
        return;
    }
    mVertexRoom = 0;
    // The indices stay where they are: the block is kept, and appending the vertices from the
    // first on writes each slot only after reading it.
    mPolygonVertices.Truncate(0);
    AddPolygonsFrom(mPolygonVertices.GetArray(), pCount, true);
}

void KPqxMesh::AddPolygons(const void *pIndices, int pCount)
{
    AddPolygonsFrom(pIndices, pCount, false);
}

void KPqxMesh::AddPolygonsFrom(const void *pIndices, int pCount, bool pInPlace)
{
    if (!pIndices || pCount <= 0)
        return;
    const auto *lBytes = static_cast<const unsigned char *>(pIndices);
    const auto lIndex = [lBytes](int i) {
        int32_t v;
        std::memcpy(&v, lBytes + size_t(i) * sizeof v, sizeof v);
        return v;
    };
    const int lPolygonsBefore = mPolygons.GetCount();
    BeginPolygon(-1, -1, -1, true);
    int i = 0;
    // Beginning a polygon without material or texture changes layer 0 only where an element
    // records an item per polygon; without one the remaining steps touch the two arrays alone.
    const KPqxLayer *lLayer = GetLayerCount() > 0 ? GetLayer(0) : nullptr;
    const KPqxLayerElement *lMaterials = lLayer ? lLayer->GetMaterials() : nullptr;
    const KPqxLayerElement *lTextures = lLayer ? lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
    const int lFirstVertex = mPolygonVertices.GetCount();
    if (mPolygons.GetCount() == lPolygonsBefore + 1 && lLayer && !(lMaterials && MeshRecordsByPolygon(lMaterials)) &&
        !(lTextures && MeshRecordsByPolygon(lTextures)) && int64_t(lFirstVertex) + pCount <= INT32_MAX) {
        // Over ranges of the corners on the process's piece threads: a first pass counts each
        // range's polygon ends, a second writes its corners and the records of the polygons
        // ending in it, each record by one thread only.
        struct Range
        {
            int mBegin = 0, mEnd = 0;
            /// Polygon ends (negative indices) in the range, and the last one (-1 without).
            int mEnds = 0, mLastEnd = -1;
        };
        // More ranges than threads, so that threads coming free from other work share them.
        constexpr int cMostRanges = 4 * kPqxMostRangeThreads;
        const int lRangeCount = std::max(1, std::min(cMostRanges, pCount / kPqxMinItemsPerThread));
        Range lRanges[cMostRanges];
        for (int r = 0; r < lRangeCount; ++r) {
            lRanges[r].mBegin = int(int64_t(pCount) * r / lRangeCount);
            lRanges[r].mEnd = int(int64_t(pCount) * (r + 1) / lRangeCount);
        }
        KPqxRunPieces(lRangeCount, [&](int r) {
            Range &lRange = lRanges[r];
            // The sign bits are added up without a branch, so that the loop runs at memory
            // speed; the range's last end is then looked for from its end backwards.
            int lRangeEnds = 0;
            for (int k = lRange.mBegin; k < lRange.mEnd; ++k)
                lRangeEnds += int(uint32_t(lIndex(k)) >> 31);
            lRange.mEnds = lRangeEnds;
            if (lRangeEnds > 0) {
                int k = lRange.mEnd - 1;
                while (lIndex(k) >= 0)
                    --k;
                lRange.mLastEnd = k;
            }
        });
        int lEnds = 0;
        for (int r = 0; r < lRangeCount; ++r)
            lEnds += lRanges[r].mEnds;
        // A last corner ending a polygon starts no new one.
        const bool lLastEnds = lIndex(pCount - 1) < 0;
        const int lMore = lEnds - (lLastEnds ? 1 : 0);
        const int lPolygons = mPolygons.GetCount();
        // Every new corner and every new record is written below, so neither is cleared first.
        const bool lSized = int64_t(lPolygons) + lMore <= INT32_MAX &&
                            mPolygonVertices.SetCountForOverwrite(lFirstVertex + pCount) != nullptr;
        if (lSized && !mPolygons.SetCountForOverwrite(lPolygons + lMore)) {
            // Indices read in place keep their block for the vertex-by-vertex steps below.
            if (pInPlace)
                mPolygonVertices.Truncate(lFirstVertex);
            else
                mPolygonVertices.SetCount(lFirstVertex);
        }
        if (lSized && mPolygons.GetCount() == lPolygons + lMore) {
            int *lVertices = mPolygonVertices.GetArray() + lFirstVertex;
            KPqxMeshPolygon *lRecords = mPolygons.GetArray() + lPolygons - 1;
            const int lOpenFirst = lRecords->mFirst;
            // Where each range's first polygon starts and which record it is.
            int lStarts[cMostRanges], lFirstRecords[cMostRanges];
            int lLastEnd = -1;
            for (int r = 0, lBefore = 0; r < lRangeCount; ++r) {
                lStarts[r] = lLastEnd < 0 ? lOpenFirst : lFirstVertex + lLastEnd + 1;
                lFirstRecords[r] = lBefore;
                lBefore += lRanges[r].mEnds;
                lLastEnd = std::max(lLastEnd, lRanges[r].mLastEnd);
            }
            // The polygon open before the corners keeps its other fields; the others are new.
            const auto lEndPolygon = [lRecords](int pRecord, int pFirst, int pSize) {
                if (pRecord == 0)
                    lRecords[0].mSize = pSize;
                else
                    lRecords[pRecord] = KPqxMeshPolygon{pFirst, pSize, -1};
            };
            KPqxRunPieces(lRangeCount, [&](int r) {
                int lStart = lStarts[r], lRecord = lFirstRecords[r];
                for (int k = lRanges[r].mBegin; k < lRanges[r].mEnd; ++k) {
                    const int32_t v = lIndex(k);
                    lVertices[k] = v < 0 ? ~v : v;
                    if (v >= 0)
                        continue;
                    lEndPolygon(lRecord++, lStart, lFirstVertex + k + 1 - lStart);
                    lStart = lFirstVertex + k + 1;
                }
            });
            // Corners after the last end make up the last polygon.
            if (!lLastEnds) {
                const int lStart = lLastEnd < 0 ? lOpenFirst : lFirstVertex + lLastEnd + 1;
                lEndPolygon(lEnds, lStart, lFirstVertex + pCount - lStart);
            }
            i = pCount;
        }
    }
    for (; i < pCount; ++i) {
        const int32_t v = lIndex(i);
        if (v >= 0) {
            AddPolygon(v, -1);
            continue;
        }
        AddPolygon(~v, -1);
        EndPolygon();
        if (i + 1 < pCount)
            BeginPolygon(-1, -1, -1, true);
    }
}

// ----- reading polygons -----

int KPqxMesh::GetPolygonVertex(int pPolygon, int pPosition) const
{
    if (!IsPolygon(pPolygon))
        return -1;
    const KPqxMeshPolygon &lPolygon = mPolygons[pPolygon];
    if (pPosition < 0 || pPosition >= lPolygon.mSize)
        return -1;
    return mPolygonVertices[lPolygon.mFirst + pPosition];
}

bool KPqxMesh::IsTriangleMesh() const
{
    const KPqxMeshPolygon *lPolygons = mPolygons.GetArray();
    for (int i = 0; i < mPolygons.GetCount(); ++i)
        if (lPolygons[i].mSize != 3)
            return false;
    return true;
}

bool KPqxMesh::PolygonRepeatsControlPoint(int pPolygon) const
{
    if (!IsPolygon(pPolygon))
        return false;
    const KPqxMeshPolygon &lPolygon = mPolygons[pPolygon];
    const int lPoints = GetControlPointsCount();
    constexpr int lStackPoints = 64;
    unsigned char lStack[lStackPoints];
    unsigned char *lSeen = lStack;
    if (lPoints > lStackPoints) {
        lSeen = static_cast<unsigned char *>(KPqxMemCalloc(size_t(lPoints), 1));
        if (!lSeen)
            return false;
    } else {
        std::memset(lStack, 0, sizeof(lStack));
    }
    bool lRepeats = false;
    const int *lVertices = mPolygonVertices.GetArray() + lPolygon.mFirst;
    for (int v = 0; v < lPolygon.mSize && !lRepeats; ++v) {
        const int lPoint = lVertices[v];
        // A control point the mesh does not have has no entry to mark.
        if (lPoint < 0 || lPoint >= lPoints)
            continue;
        lRepeats = lSeen[lPoint] != 0;
        lSeen[lPoint] = 1;
    }
    if (lSeen != lStack)
        KPqxMemFree(lSeen);
    return lRepeats;
}

KPqxMesh *KPqxMesh::CreateTestMesh(KPqxSdkManager *pManager)
{
    KPqxMesh *lMesh = Create(pManager, "TestMesh");
    if (!lMesh)
        return nullptr;
    lMesh->InitControlPoints(8);
    static const int cBox[6][4] = {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6},
                                   {6, 7, 1, 0}, {1, 7, 5, 3}, {6, 0, 2, 4}};
    for (const auto &lQuad : cBox) {
        lMesh->BeginPolygon(-1, -1, -1, true);
        for (int lPoint : lQuad)
            lMesh->AddPolygon(lPoint, -1);
        lMesh->EndPolygon();
    }
    return lMesh;
}

} // namespace pqxsdk_2012_0
