// Turning the shape of another geometry into a new sculpt layer of this one.

#include "mesh/XGeometry.h"

#include "Matrix.h"
#include "MeshRenderer.h"
#include "Transformation.h"
#include "objectmodel/ApplicationServices.h"
#include "mesh/MeshOperationHooks.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/StoreGrowth.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

constexpr uint32_t s_iNoEntry = 0xFFFFFFFFu;

void Warn(const QString &sText)
{
    detail::ApplicationServices::Current().MessageBox(Kernel::mtWarning, XGeometry::tr("Error"), sText);
}

template <class T>
void SizeTable(Store<T> &aTable, uint32_t iCount, const T &cValue)
{
    if (!detail::GrowStore(aTable, iCount, false))
        Error::ThrowBadAlloc();
    std::fill(aTable.begin(), aTable.end(), cValue);
}

/// The visible layers locked to the level, taken off it while the new layer's offsets are
/// measured, and put back when this goes out of scope, whichever way the transfer ends.
class LayersTakenOff
{
public:
    explicit LayersTakenOff(XSubdivisionLevel &cLevel) : m_cLevel(cLevel), m_aLayers("geometry tolayer hidden") {}
    ~LayersTakenOff()
    {
        for (Layer3D *pLayer : m_aLayers)
            if (LayerLevel *pData = pLayer->FindLayerLevel(&m_cLevel))
                pData->ApplyToLevel(pLayer->Transparency());
    }
    LayersTakenOff(const LayersTakenOff &) = delete;
    LayersTakenOff &operator=(const LayersTakenOff &) = delete;

    void TakeOff(Layer3D *pLayer)
    {
        if (m_aLayers.Add(pLayer) == ~0u)
            Error::ThrowBadAlloc();
        if (LayerLevel *pData = pLayer->FindLayerLevel(&m_cLevel))
            pData->ApplyToLevel(-pLayer->Transparency());
    }

private:
    XSubdivisionLevel &m_cLevel;
    Store<Layer3D *> m_aLayers;
};

/// Source vertex by external index: every external index of the source must be below its
/// vertex count. Null table entries stay all ones.
bool BuildExternalIndexTable(const XMesh &cSource, Store<unsigned int> &aTable)
{
    const unsigned iCount = cSource.VertexCount();
    SizeTable(aTable, iCount, s_iNoEntry);
    for (unsigned i = 0; i < iCount; ++i)
    {
        const unsigned e = cSource.VertexExternalIndex(i);
        if (e >= iCount)
            return false;
        aTable[e] = i;
    }
    return true;
}

/// Every target vertex pairs with a source vertex that it may use (see the transfer).
bool PairsEveryVertex(const XSubdivisionLevel &cTarget, const Store<unsigned int> &aTable)
{
    const unsigned iCount = cTarget.VertexCount();
    const bool bSameNumbering = iCount == cTarget.m_iRecordedVertexCount;
    for (unsigned j = 0; j < iCount; ++j)
    {
        const unsigned e = cTarget.VertexExternalIndex(j);
        if (e >= aTable.ItemCount() || aTable[e] == s_iNoEntry)
            return false;
        // Without the same numbering the source's vertex is also the target's.
        if (!bSameNumbering && aTable[e] >= iCount)
            return false;
    }
    return true;
}

void TransferByVertexID(const XMesh &cSource, XSubdivisionLevel &cTarget, LayerLevel &cData,
                        const Store<unsigned int> &aTable, const Matrix &cM)
{
    const unsigned iCount = cTarget.VertexCount();
    const bool bSameNumbering = iCount == cTarget.m_iRecordedVertexCount;
    const uint32_t iStroke = uint32_t(cTarget.m_iAppliedStrokeMark);
    cData.SetVertexCount(cSource.VertexCount());
    for (unsigned j = 0; j < iCount; ++j)
    {
        const unsigned s = aTable[cTarget.VertexExternalIndex(j)];
        const unsigned v = bSameNumbering ? j : s;
        cData.SetVertexData(j, v, 1.0f);
        const Vector d = cSource.VertexPosition(s) * cM - cTarget.VertexPosition(v);
        cData.SetVertexDelta(j, v, d, true);
        cTarget.SetVertexStrokeID(v, iStroke);
    }
    // Records are searched by bisection over their vertices.
    std::stable_sort(cData.m_aRecords.begin(), cData.m_aRecords.end(),
                     [](const LayerVertexData &a, const LayerVertexData &b) { return a.m_iVertex < b.m_iVertex; });
}

/// The texture-coordinate grid of the source: g × g cells over the bounds of both meshes'
/// coordinates widened by the tolerance.
struct TCGrid
{
    uint32_t g;
    float m_fUMin, m_fVMin, m_fCellU, m_fCellV;

    uint32_t Cell(const TC &c) const
    {
        // Truncation toward zero, then clamped into the grid (a coordinate outside the
        // bounds or a NaN cannot index past it).
        const auto Index = [this](float fOffset, float fSize) -> uint32_t {
            const float f = std::trunc(fOffset / fSize);
            if (!(f > 0.0f))
                return 0;
            return f >= float(g) ? g - 1 : uint32_t(f);
        };
        return g * Index(c.u - m_fUMin, m_fCellU) + Index(c.v - m_fVMin, m_fCellV);
    }
};

void Widen(float &fMin, float &fMax, float f)
{
    fMin = std::min(fMin, f);
    fMax = std::max(fMax, f);
}

void TransferByUVPosition(const XMesh &cSource, XSubdivisionLevel &cTarget, LayerLevel &cData, float t,
                          const Matrix &cM)
{
    const uint32_t iSourceTCs = std::min(cSource.m_iRecordedTCCount, cSource.TCCount());
    const uint32_t iTargetTCs = std::min(cTarget.m_iRecordedTCCount, cTarget.TCCount());

    // Corner map: the source vertex whose corner uses each coordinate (the last one wins).
    Store<int> aCornerMap("geometry tolayer tc");
    SizeTable(aCornerMap, iSourceTCs, -1);
    for (unsigned f = 0; f < cSource.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            const unsigned c = cSource.QuadTCI(f, k), v = cSource.QuadIndex(f, k);
            if (c < iSourceTCs && v < cSource.VertexCount())
                aCornerMap[c] = int(v);
        }

    TCGrid cGrid;
    cGrid.g = std::max(uint32_t(std::sqrt(double(iSourceTCs / 4))), 1u);
    float fUMin = 0.0f, fUMax = 1.0f, fVMin = 0.0f, fVMax = 1.0f;
    for (uint32_t c = 0; c < iSourceTCs; ++c)
    {
        Widen(fUMin, fUMax, cSource.VertexTC(c).u);
        Widen(fVMin, fVMax, cSource.VertexTC(c).v);
    }
    for (uint32_t c = 0; c < iTargetTCs; ++c)
    {
        Widen(fUMin, fUMax, cTarget.VertexTC(c).u);
        Widen(fVMin, fVMax, cTarget.VertexTC(c).v);
    }
    fUMin -= t;
    fVMin -= t;
    fUMax += t;
    fVMax += t;
    cGrid.m_fUMin = fUMin;
    cGrid.m_fVMin = fVMin;
    cGrid.m_fCellU = (fUMax - fUMin) / float(cGrid.g);
    cGrid.m_fCellV = (fVMax - fVMin) / float(cGrid.g);

    // The grid as one list of coordinate numbers grouped by cell (a cell of nested stores
    // per cell would cost one allocation each): cell i holds the entries from its start to
    // the next cell's, in index order, as appending each coordinate to its cell would.
    const uint64_t iCells = uint64_t(cGrid.g) * cGrid.g;
    if (iCells >= 0xFFFFFFFFu)
        Error::ThrowBadAlloc();
    Store<unsigned int> aCellStart("geometry tolayer squares");
    Store<unsigned int> aSquares("geometry tolayer squares");
    SizeTable(aCellStart, uint32_t(iCells) + 1, 0u);
    SizeTable(aSquares, iSourceTCs, 0u);
    Store<unsigned int> aCellOf("geometry tolayer squares");
    SizeTable(aCellOf, iSourceTCs, 0u);
    for (uint32_t c = 0; c < iSourceTCs; ++c)
        ++aCellStart[(aCellOf[c] = cGrid.Cell(cSource.VertexTC(c))) + 1];
    for (uint32_t i = 0; i < iCells; ++i)
        aCellStart[i + 1] += aCellStart[i];
    {
        Store<unsigned int> aFill("geometry tolayer squares");
        SizeTable(aFill, uint32_t(iCells), 0u);
        for (uint32_t c = 0; c < iSourceTCs; ++c)
        {
            const uint32_t iCell = aCellOf[c];
            aSquares[aCellStart[iCell] + aFill[iCell]++] = c;
        }
    }
    aCellOf.Clear();

    Store<bool> aVisited("geometry tolayer vertices");
    SizeTable(aVisited, cTarget.VertexCount(), false);
    const uint32_t iStroke = uint32_t(cTarget.m_iAppliedStrokeMark);
    // Room for a pending record per target vertex up front, instead of growing the records
    // a vertex at a time; without it they still grow as needed.
    const uint32_t iPendingBefore = cData.m_aPending.ItemCount();
    if (cTarget.VertexCount() != 0 && detail::GrowStore(cData.m_aPending, iPendingBefore + cTarget.VertexCount(), true))
        cData.m_aPending.SetItemCount(iPendingBefore);
    bool bOutOfMemory = false;
    for (unsigned f = 0; f < cTarget.FaceCount() && !bOutOfMemory; ++f)
        for (unsigned k = 0; k < 4 && !bOutOfMemory; ++k)
        {
            const unsigned w = cTarget.QuadIndex(f, k), iTC = cTarget.QuadTCI(f, k);
            if (w >= cTarget.VertexCount() || iTC >= iTargetTCs || aVisited[w])
                continue;
            aVisited[w] = true;
            const TC &cUV = cTarget.VertexTC(iTC);
            int s = -1;
            const uint32_t iCell = cGrid.Cell(cUV);
            for (uint32_t i = aCellStart[iCell]; i < aCellStart[iCell + 1]; ++i)
            {
                const unsigned c = aSquares[i];
                const TC &cOther = cSource.VertexTC(c);
                if (std::fabs(cOther.u - cUV.u) < t && std::fabs(cOther.v - cUV.v) < t && aCornerMap[c] != -1)
                    s = aCornerMap[c];
            }
            if (s < 0)
                continue;
            const Vector P = cSource.VertexPosition(unsigned(s)) * cM;
            // A vertex whose record cannot be added keeps its place; the records made so
            // far are kept.
            LayerVertexData *pRecord = nullptr;
            try
            {
                pRecord = cData.Record(cData.LayerVertexIndex(w, true));
            }
            catch (Error *pError)
            {
                if (pError->Code() != Error::ecOutOfMemory)
                    throw;
                pError->Report();
                bOutOfMemory = true;
            }
            if (!pRecord)
                break;
            pRecord->m_vDelta = P - cTarget.VertexPosition(w);
            pRecord->m_fMask = 1.0f;
            cTarget.SetVertexPosition(w, P);
            cTarget.SetVertexStrokeID(w, iStroke);
        }
    aSquares.Clear();
    aCellStart.Clear();
    cData.FinishChanges();
}

} // namespace

void XGeometry::GeometryToLayer(Geometry *pSource, MatchMode eMode, bool bDeltaToBase, float fTolerance)
{
    auto *pSourceGeometry = dynamic_cast<XGeometry *>(pSource);
    const kalvex::Transformation *pTargetTransformation = Transformation();
    if (!pTargetTransformation)
        throw new Error(QStringLiteral("Node without a proper transformation"), Error::ecGeneral,
                        "kalvex::XGeometry::GeometryToLayer", "Object", 891);
    XSubdivisionLevel *pSourceLevel = pSourceGeometry ? pSourceGeometry->GetActiveLevel() : nullptr;
    XSubdivisionLevel *pTarget = GetActiveLevel();
    if (!pSourceLevel || !pTarget)
        return;
    Matrix cM = pTargetTransformation->LocalToWorldMatrix();
    cM.Invert();
    if (const kalvex::Transformation *pSourceTransformation = pSourceGeometry->Transformation())
        cM = pSourceTransformation->LocalToWorldMatrix() * cM;

    // Everything that can refuse the transfer is checked before a layer is inserted or taken
    // off, so that a refusal leaves nothing behind.
    Store<unsigned int> aExternal("unknown");
    if (eMode == matchVertexID)
    {
        if (pTarget->VertexCount() != pSourceLevel->VertexCount() || !BuildExternalIndexTable(*pSourceLevel, aExternal) ||
            !PairsEveryVertex(*pTarget, aExternal))
        {
            Warn(tr("Vertex counts on the active object and the imported mesh should be identical!"));
            return;
        }
    }
    else if (eMode == matchUVPosition)
    {
        if (pSourceLevel->m_iRecordedTCCount == 0)
        {
            Warn(tr("UV coordinates must exist on the source!"));
            return;
        }
        if (pTarget->m_iRecordedTCCount == 0)
        {
            pTarget->RecreateUVs(false);
            if (pTarget->m_iRecordedTCCount == 0)
            {
                Warn(tr("UV coordinates cannot be automatically created on the target!"));
                return;
            }
        }
        if (pTarget->Type() != Topology::typeQuad || pSourceLevel->Type() != Topology::typeQuad)
        {
            Warn(tr("This operation works yet on quadric meshes only!"));
            return;
        }
        if (!pSourceLevel->HasTC() || !pTarget->HasTC())
            throw new Error(tr("Mesh has no texture coordinates"), Error::ecGeneral, nullptr, nullptr, 0);
        // A tolerance of 0 or less (or NaN) can match nothing and would leave the grid's
        // bounds narrower than the coordinates.
        if (!(fTolerance > 0.0f))
            throw new Error(tr("The tolerance must be above 0"), Error::ecGeneral, "kalvex::XGeometry::GeometryToLayer",
                            __FILE__, __LINE__);
    }

    auto *pAfter = dynamic_cast<Layer3D *>(ActiveLayer());
    const unsigned iLayersBefore = LayerCount();
    detail::StoreSculptLayerChange(this, detail::SculptLayerChange::Insert, pAfter, false);
    if (LayerCount() == iLayersBefore)
        return;
    auto *pNew = dynamic_cast<Layer3D *>(pAfter ? pAfter->m_pNext : m_pFirstLayer);
    if (!pNew)
        return;
    pNew->SetName(pSourceGeometry->Name());
    detail::StoreSculptLayerChange(this, detail::SculptLayerChange::Select, pNew, true);
    if (!pNew->LockToLevel(pTarget))
        return;
    LayerLevel *pData = pNew->FindLayerLevel(pTarget);
    if (!pData)
        return;

    {
        LayersTakenOff cTakenOff(*pTarget);
        if (bDeltaToBase)
            for (XLayer *pLayer = m_pFirstLayer; pLayer; pLayer = pLayer->m_pNext)
            {
                auto *pSculpt = dynamic_cast<Layer3D *>(pLayer);
                if (pSculpt && pSculpt != pNew && pSculpt->Visible() && pSculpt->m_pLock.Value() == pTarget)
                    cTakenOff.TakeOff(pSculpt);
            }
        SetActiveSculptLayer(pNew);

        if (eMode == matchVertexID)
            TransferByVertexID(*pSourceLevel, *pTarget, *pData, aExternal, cM);
        else if (eMode == matchUVPosition)
            TransferByUVPosition(*pSourceLevel, *pTarget, *pData, fTolerance, cM);

        if (pTarget->CollectionID() == uint32_t(pTarget->m_iAppliedStrokeMark))
            pTarget->IncreaseCollectionID();
    }
    pTarget->RecalculateNormals(false);
    for (MeshRenderer *pRenderer : pTarget->m_aRenderers)
        pRenderer->OnMeshChange();
}

} // namespace kalvex
