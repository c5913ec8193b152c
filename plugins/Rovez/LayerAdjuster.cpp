/*
 * Keeps sculpt-layer offsets in step with a mesh level whose surface changes, in two independent
 * ways. TransformVertex turns one vertex's offsets by a given matrix, using the layer list
 * collected at construction. ConvertToRelative and ConvertToAbsolute are a pair called around a
 * move of the vertices: the first writes offsets as coordinates in frames built from the normal
 * and two neighbours, the second rebuilds the frames on the moved surface and turns the
 * coordinates back. The adjacency and the marks of skipped vertices carry over between the two
 * calls.
 */
#include "LayerAdjuster.h"

#include "Base.h"
#include "Error.h"
#include "Geometry.h"
#include "LayerMeshData.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// The layer's answer for a vertex without an entry.
constexpr unsigned s_iNoLayerEntry = 0xFFFFFFFFu;

[[noreturn]] void Raise(const char *pFunction, const char *pText)
{
    throw (new Error(QString(), Error::ecGeneral, pFunction, __FILE__, __LINE__))->Format(QString::fromLatin1(pText));
}

bool IsFinite(const Vector &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// Each layer's data of the level, as the geometry holds them now.
template <class F>
void ForEachLayer(const SubdivisionLevel &cLevel, F fCall)
{
    const Geometry *pGeometry = cLevel.Geometry();
    for (unsigned i = 0; pGeometry && i < pGeometry->LayerCount(); ++i)
        if (LayerMeshData *pData = pGeometry->LayerData(i, &cLevel))
            fCall(*pData);
}

} // namespace

// The layer data are borrowed pointers collected once, so TransformVertex must not be called after
// they are gone; the conversions ask the geometry again instead.
LayerAdjuster::LayerAdjuster(SubdivisionLevel *pLevel) : m_pLevel(pLevel)
{
    if (pLevel)
        ForEachLayer(*pLevel, [&](LayerMeshData &cData) { m_aLayers.append(&cData); });
    m_aNextRecord = QVector<unsigned>(m_aLayers.size(), 0u);
}

LayerAdjuster::~LayerAdjuster() = default;

void LayerAdjuster::TransformVertex(unsigned iVertex, const Matrix &cM) const
{
    for (qsizetype i = 0; i < m_aLayers.size(); ++i)
    {
        LayerMeshData *pData = m_aLayers[i];
        // Callers walk the vertices in ascending order, as the records are sorted: the record
        // after the last one found is tried before a search.
        unsigned k = m_aNextRecord[i];
        // With records for vertices 3, 7 and 9, finding 3 leaves the guess at 1; vertices 4 to 6
        // miss and search, and 7 is then found at record 1. The guess is checked first, so another
        // calling order only costs a search.
        if (k >= pData->VertexCount() || pData->MeshVertexIndex(k) != iVertex)
            k = pData->LayerVertexIndex(iVertex, false);
        if (k == s_iNoLayerEntry)
            continue;
        if (k < pData->VertexCount())
            m_aNextRecord[i] = k + 1;
        const Vector o = pData->VertexDelta(k);
        const Vector r = cM.TransformDirection(o);
        // A matrix from a damaged record must not spread NaN into the sculpted detail.
        if (!IsFinite(r))
            continue;
        if (!(r.x == o.x && r.y == o.y && r.z == o.z))
            pData->SetVertexDelta(k, iVertex, r, true);
    }
}

void LayerAdjuster::BuildVertexAdjacency()
{
    const unsigned n = m_pLevel ? m_pLevel->VertexCount() : 0;
    if (!m_aAdjacency.SetItemCount(n, false))
        Raise("LayerAdjuster::BuildVertexAdjacency", "Out of memory");
    std::fill(m_aAdjacency.begin(), m_aAdjacency.end(), UIntPair());
    if (!m_pLevel)
        return;
    const bool bQuads = m_pLevel->Type() == Topology::typeQuad;
    // The previous and the next corner of each corner.
    static constexpr unsigned s_aQuad[4][2] = {{3, 1}, {0, 2}, {1, 3}, {2, 0}};
    static constexpr unsigned s_aTriangle[3][2] = {{2, 1}, {0, 2}, {1, 0}};
    for (unsigned f = 0; f < m_pLevel->FaceCount(); ++f)
    {
        const unsigned iCorners = bQuads ? 4 : 3;
        unsigned aVertex[4];
        for (unsigned c = 0; c < iCorners; ++c)
            aVertex[c] = bQuads ? m_pLevel->QuadIndex(f, c) : m_pLevel->TriangleIndex(f, c);
        for (unsigned c = 0; c < iCorners; ++c)
        {
            if (aVertex[c] >= n || m_aAdjacency[aVertex[c]].first != UIntPair::NONE)
                continue;
            const unsigned *pNext = bQuads ? s_aQuad[c] : s_aTriangle[c];
            // In a quad of vertices 10, 11, 12, 13, corner 0 gets previous 13 and next 11. The
            // neighbours are stored unchecked; Frame tests their range.
            m_aAdjacency[aVertex[c]] = UIntPair{aVertex[pNext[0]], aVertex[pNext[1]]};
        }
    }
}

void LayerAdjuster::BuildFloatNormals()
{
    const unsigned n = m_pLevel ? m_pLevel->VertexCount() : 0;
    if (!m_aNormals.SetItemCount(n, false))
        Raise("LayerAdjuster::BuildFloatNormals", "Out of memory");
    std::fill(m_aNormals.begin(), m_aNormals.end(), Vector());
    if (!m_pLevel)
        return;
    Vector cScale(1, 1, 1);
    if (const Geometry *pGeometry = m_pLevel->Geometry())
        if (const Transformation *pPlacement = pGeometry->Transformation())
            cScale = pPlacement->Scale();
    // A placement stretched by 2 along x gives the weights (0.25, 1, 1). They are applied to the
    // finished sums, before these are normalised.
    const Vector w(1.0f / (cScale.x * cScale.x), 1.0f / (cScale.y * cScale.y), 1.0f / (cScale.z * cScale.z));
    const auto Add = [&](unsigned v, const Vector &cNormal) {
        if (v < n)
            m_aNormals[v] += cNormal;
    };
    const unsigned iFaces = m_pLevel->FaceCount();
    if (m_pLevel->Type() != Topology::typeTriangle)
        for (unsigned f = 0; f < iFaces; ++f)
        {
            const Vector cNormal = m_pLevel->FaceNormal(f);
            for (unsigned c = 0; c < 4; ++c)
                Add(m_pLevel->QuadIndex(f, c), cNormal);
        }
    else
    {
        // The triangles a polygon was split into all give the polygon's mean normal.
        Vector cCarried;
        for (unsigned f = 0; f < iFaces; ++f)
        {
            // A triangle that is not fake opens a polygon, and the fake ones right after it belong
            // to it: with 5 real and 6 and 7 fake, the normals of 5 to 7 are averaged at 5 and
            // carried on for 6 and 7.
            if (!m_pLevel->IsFakeTriangle(f))
            {
                Vector cSum;
                int iCounted = 0;
                for (unsigned g = f; g < iFaces && (g == f || m_pLevel->IsFakeTriangle(g)); ++g)
                {
                    const Vector cNormal = m_pLevel->FaceNormal(g);
                    cSum += cNormal;
                    // Zero normals are left out of the count: (0, 1, 0) twice and one zero sum to
                    // (0, 2, 0) and give (0, 1, 0), not two thirds of it.
                    iCounted += cNormal.LengthSquare() > 0.0f;
                }
                cCarried = iCounted > 0 ? cSum * (1.0f / float(iCounted)) : cSum;
            }
            for (unsigned c = 0; c < 3; ++c)
                Add(m_pLevel->TriangleIndex(f, c), cCarried);
        }
    }
    for (Vector &a : m_aNormals)
    {
        a = Vector(w.x * a.x, w.y * a.y, w.z * a.z);
        a.Normalize();
    }
}

bool LayerAdjuster::Frame(unsigned v, Base &outFrame, bool bSolid) const
{
    if (v >= m_aAdjacency.ItemCount() || v >= m_aNormals.ItemCount())
        return false;
    const UIntPair &p = m_aAdjacency[v];
    const unsigned n = m_pLevel->VertexCount();
    // NONE is the largest 32-bit value, so this range test also catches a vertex of no face.
    if (p.first >= n || p.second >= n)
        return false;
    const Vector &cNormal = m_aNormals[v];
    const Vector &cAt = m_pLevel->VertexPosition(v);
    Vector t = m_pLevel->VertexPosition(p.first) - cAt;
    Vector b = m_pLevel->VertexPosition(p.second) - cAt;
    if (bSolid && (t.LengthSquare() == 0.0f || b.LengthSquare() == 0.0f))
        return false;
    // Only t is made orthogonal to the normal; b keeps its direction, so the frame may be skewed.
    // An edge running along the normal leaves nothing of t.
    t.MakeOrthogonal(cNormal);
    if (bSolid && t.LengthSquare() == 0.0f)
        return false;
    t.Normalize();
    b.Normalize();
    outFrame = Base(cNormal, t, b);
    if (!bSolid)
        return true;
    // A flat frame would give infinite coordinates: |det| against the cube of the longest axis.
    const float fLongest = std::max({cNormal.Length(), t.Length(), b.Length()});
    // The triple product of the axes: normal (0, 1, 0), t (1, 0, 0) and b (0, 0, 1) give -1 and
    // pass, while b = (-1, 0, 0), a vertex on a straight line between its neighbours, gives 0 and
    // fails.
    const float fDeterminant = cNormal.x * (t.y * b.z - t.z * b.y) - cNormal.y * (t.x * b.z - t.z * b.x) +
                               cNormal.z * (t.x * b.y - t.y * b.x);
    return std::isfinite(fDeterminant) && std::fabs(fDeterminant) >= 1e-12f * fLongest * fLongest * fLongest;
}

void LayerAdjuster::ConvertToRelative()
{
    if (!m_pLevel || !m_pLevel->Geometry())
        Raise("LayerAdjuster::ConvertToRelative", "Invalid mesh data");
    BuildFloatNormals();
    BuildVertexAdjacency();
    const unsigned n = m_pLevel->VertexCount();
    m_aKept = QVector<bool>(qsizetype(n), false);
    ForEachLayer(*m_pLevel, [&](LayerMeshData &cData) {
        for (unsigned k = 0; k < cData.VertexCount(); ++k)
        {
            const unsigned v = cData.MeshVertexIndex(k);
            Base cFrame;
            if (v >= n || !Frame(v, cFrame, true))
            {
                // One mark per vertex serves all layers, since the frame is built without the
                // layer's data.
                if (v < n)
                    m_aKept[v] = true;
                continue;
            }
            cData.SetVertexDelta(k, v, cFrame.TransformTo(cData.VertexDelta(k)), false);
        }
    });
    // These normals belong to the old surface and are built anew on the way back; the adjacency
    // stays, because the new frames must use the same neighbours.
    m_aNormals.Clear();
}

void LayerAdjuster::ConvertToAbsolute()
{
    if (!m_pLevel || !m_pLevel->Geometry())
        Raise("LayerAdjuster::ConvertToAbsolute", "Invalid mesh data");
    BuildFloatNormals();
    const unsigned n = m_pLevel->VertexCount();
    // Tested before the first offset is written. The marks are emptied at the end, so a second
    // call in a row on a level with vertices raises here.
    if (m_aAdjacency.ItemCount() != n || unsigned(m_aKept.size()) != n)
        Raise("LayerAdjuster::ConvertToAbsolute", "Invalid state");
    ForEachLayer(*m_pLevel, [&](LayerMeshData &cData) {
        for (unsigned k = 0; k < cData.VertexCount(); ++k)
        {
            const unsigned v = cData.MeshVertexIndex(k);
            Base cFrame;
            // The frame as it stands now, flat or not: the offset must leave the frame it is in.
            if (v >= n || m_aKept[v] || !Frame(v, cFrame, false))
                continue;
            // Marked vertices are passed over above because they still hold plain offsets, which
            // this step would distort.
            cData.SetVertexDelta(k, v, cFrame.TransformFrom(cData.VertexDelta(k)), false);
        }
    });
    m_aAdjacency.Clear();
    m_aNormals.Clear();
    m_aKept.clear();
}

} // namespace kalvex
