// Mirroring and flipping sculpt data across the topological axis of a level: every vertex of
// the receiving side gets the value of its mirror vertex (the vertex at the mirrored corner of
// the partner face), reflected by a world plane or carried through the tangent frames of the
// two corners. The values go into an undo record; the caller executes it.
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "Map.h"
#include "Matrix.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "subdivision/UndoRecordHooks.h"

#include <vector>

using namespace kalvex;

namespace {

constexpr uint32_t s_iNoMirrorCorner = 0xFFFFFFFFu;

/// The layer data on the level of every visible sculpt layer of the level's geometry.
std::vector<LayerLevel *> VisibleLayerData(XSubdivisionLevel &cLevel)
{
    std::vector<LayerLevel *> aData;
    auto *pGeometry = dynamic_cast<XGeometry *>(cLevel.Geometry());
    if (!pGeometry)
        return aData;
    const unsigned iLayers = pGeometry->LayerCount();
    for (unsigned i = 0; i < iLayers; ++i)
    {
        auto *pLayer = dynamic_cast<Layer3D *>(pGeometry->Layer(i));
        if (!pLayer || !pLayer->TreeNode::Visible())
            continue;
        detail::ApplicationServices::Current().WaitCursorEnd();
        XSubdivisionLevel *pLock = pLayer->m_pLock.Value();
        if (pLock && pLock != &cLevel)
            throw new Error(XSubdivisionLevel::tr("This mesh contains layer(s) locked to another level. The mirror "
                                                  "operation can't be used.\nPlease switch to that level and make "
                                                  "layers invisible and try again with mirror."),
                            Error::ecGeneral, "XSubdivisionLevel::Mirror", __FILE__, __LINE__);
        if (LayerLevel *pData = pLayer->FindLayerLevel(&cLevel))
            aData.push_back(pData);
    }
    return aData;
}

/// Takes the visible layers' contributions off the level's positions for its lifetime, so
/// that the tangent frames are those of the level without them, and puts them back on every
/// way out.
class MirrorLayersTakenOff
{
public:
    explicit MirrorLayersTakenOff(std::vector<LayerLevel *> aData) : m_aData(std::move(aData))
    {
        for (LayerLevel *pData : m_aData)
            pData->ApplyToLevel(-pData->Transparency());
    }
    ~MirrorLayersTakenOff()
    {
        for (LayerLevel *pData : m_aData)
            pData->ApplyToLevel(pData->Transparency());
    }
    MirrorLayersTakenOff(const MirrorLayersTakenOff &) = delete;
    MirrorLayersTakenOff &operator=(const MirrorLayersTakenOff &) = delete;

private:
    std::vector<LayerLevel *> m_aData;
};

/// For each vertex of the level, the finished record of the layer data, or −1; false when
/// the table cannot be had.
bool BuildVertexRecordMap(const XSubdivisionLevel &cLevel, LayerMeshData &cData, General::Map &cMap)
{
    if (const auto *pLevelData = dynamic_cast<const LayerLevel *>(&cData))
        return pLevelData->VertexRecordTable(cMap);
    const uint32_t iVertices = cLevel.VertexCount();
    if (!cMap.SetItemCount(iVertices, false))
        return false;
    for (uint32_t v = 0; v < iVertices; ++v)
    {
        const unsigned iRecord = cData.LayerVertexIndex(v, false);
        cMap[v] = {int32_t(v), iRecord == ~0u ? -1 : int32_t(iRecord)};
    }
    cMap.SetSortMode(General::Map::smFirst);
    return true;
}

} // namespace

void XSubdivisionLevel::Mirror(Operations::VertexOperation &cOperation, LayerMeshData *pSource, LayerMeshData *pTarget,
                               int iMode, int iAxis)
{
    const unsigned s = SideCount();
    const uint32_t iVertices = VertexCount();

    General::Map aRecords(0);
    if (pSource && (!BuildVertexRecordMap(*this, *pSource, aRecords) || aRecords.ItemCount() < iVertices))
        return;
    auto fSourceOffset = [&](unsigned v) {
        const int32_t iRecord = aRecords[v].second;
        return iRecord < 0 ? Vector() : pSource->VertexDelta(unsigned(iRecord));
    };

    const Vector &a = m_vSymmetryAxis;
    const Vector r(1.0f - 2.0f * a.x, 1.0f - 2.0f * a.y, 1.0f - 2.0f * a.z);
    Vector w(1.0f, 1.0f, 1.0f);
    if (iAxis >= 0 && iAxis <= 2)
        w[iAxis] = -1.0f;

    // The corner each vertex is met at: face × s + corner, the last face winning.
    Store<unsigned int> aCorners("subdiv mirror indices");
    if (!aCorners.SetItemCount(iVertices, false))
        Error::ThrowBadAlloc();
    std::fill(aCorners.begin(), aCorners.end(), s_iNoMirrorCorner);
    for (uint32_t f = 0; f < FaceCount(); ++f)
        for (unsigned c = 0; c < s; ++c)
        {
            const unsigned v = s == 4 ? QuadIndex(f, c) : TriangleIndex(f, c);
            if (v < iVertices)
                aCorners[v] = f * s + c;
        }

    const bool bTangent = pSource && iAxis == 3;
    std::unique_ptr<MirrorLayersTakenOff> pTakenOff;
    if (bTangent)
        pTakenOff = std::make_unique<MirrorLayersTakenOff>(VisibleLayerData(*this));

    for (uint32_t i = 0; i < iVertices; ++i)
    {
        if (aCorners[i] == s_iNoMirrorCorner)
            continue;
        const unsigned u = aCorners[i] / s, c = aCorners[i] % s;
        unsigned iPartner = 0, iPartnerCorner = 0;
        const unsigned idx = MirroredCornerVertex(u, c, iPartner, iPartnerCorner);
        if (idx == s_iNoMirrorCorner || idx >= iVertices)
            continue;
        const bool bOnAxis = idx == i;
        const bool bMarked = (m_aSymmetry[u] & 0x80000000u) != 0;
        if (!bOnAxis && ((iMode == 0 && bMarked) || (iMode == 1 && !bMarked)))
            continue;

        Vector cDelta;
        if (pSource)
        {
            Vector cMirrored = fSourceOffset(idx);
            if (bTangent)
                cMirrored = CornerTransformRigid(iPartner, iPartnerCorner, u, c).Transform(cMirrored, 0.0f);
            else
                cMirrored *= w;
            const Vector cOwn = fSourceOffset(i);
            if (bOnAxis && iMode != 2)
                cMirrored = (cMirrored + cOwn) * 0.5f;
            cDelta = cMirrored - cOwn;
            if (cDelta.x == 0.0f && cDelta.y == 0.0f && cDelta.z == 0.0f)
                continue;
        }
        else if (bOnAxis && iMode != 2)
            cDelta = -(VertexPosition(i) * a);
        else
            cDelta = r * VertexPosition(idx) - VertexPosition(i);
        cDelta *= 1.0f - VertexFreeze(i);

        if (pTarget)
        {
            const unsigned iRecord = pTarget->LayerVertexIndex(i, false);
            if (iRecord == ~0u)
            {
                pTarget->LayerVertexIndex(i, true);
                detail::AddVertex(cOperation, i, cDelta, u);
            }
            else
                detail::AddVertex(cOperation, i, pTarget->VertexDelta(iRecord) + cDelta, u);
        }
        else
            detail::AddVertex(cOperation, i, VertexPosition(i) + cDelta, u);
    }
    pTakenOff.reset();

    detail::SetPositionsFlag(cOperation, false);
    if (pTarget)
        pTarget->FinishChanges();
}
