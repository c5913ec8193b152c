// The faces under a dab, collected for drawing in texture space: each face goes into the index
// list of the tile its UVs lie in, its corners into the dab's shared vertex buffers, and faces
// on UV borders get strips that reach past the border, so that paint covers the texels the
// view's filtering reads just outside a UV shell.
#include "Pigmentstroke.h"

#include "BrushStamp.h"
#include "BrushStencil.h"
#include "Camera.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TexturePool.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvex {

namespace {

/// Texture coordinates go into their tile as the stroke has always put them: above 1 they
/// lose whole tiles down to (0, 1], below 0 they gain them up to [0, 1). In closed form, so
/// that any finite value ends.
float WrapIntoTile(float f)
{
    if (f > 1.0f)
        return f - std::ceil(f) + 1.0f;
    if (f < 0.0f)
        return f - std::floor(f);
    return f;
}

bool IsFinite(const TC &t)
{
    return std::isfinite(t.u) && std::isfinite(t.v);
}

/// The signed distance of the point from the edge a → b in UV space, along the edge normal.
float SideOfEdge(const TC &a, const TC &b, const TC &p)
{
    Vector n(b.v - a.v, -(b.u - a.u), 0.0f);
    const float fLength = n.Length();
    if (fLength > 0.0f)
        n = n * (1.0f / fLength);
    return n.x * (p.u - a.u) + n.y * (p.v - a.v);
}

} // namespace

/// One corner as the collection sees it.
struct Pigmentstroke::Corner
{
    Vector m_vLocal;
    Vector m_vNormal;
    TC m_cTC;       ///< as the level has it
    TC m_cExpanded; ///< the expanded coordinate, equal to m_cTC inside a UV shell
    unsigned m_iTCI = 0;
    unsigned m_iEntry = 0;
    bool m_bExpanded = false;
};

void Pigmentstroke::ShowBadUVMessage()
{
    if (m_bBadUVShown)
        return;
    m_bBadUVShown = true;
    Kernel()->HUDMessageShow(tr("Kalvex cannot paint all of this model because its texture coordinates are badly "
                                "formed. UV shells cannot extend over a texture tile border."),
                             Kernel::hmMessage);
}

TC Pigmentstroke::StampCoordinates(const Vector &vLocal) const
{
    const BrushStamp *pStamp = DabStamp();
    const Image *pImage = pStamp ? pStamp->Image() : nullptr;
    if (!pImage || !pImage->Width() || !pImage->Height())
        return TC();
    const Vector p = pStamp->Transformation().Transform(vLocal, 1.0f);
    return TC(p.x / float(pImage->Width()), 1.0f - p.y / float(pImage->Height()));
}

bool Pigmentstroke::UsesStencilCoordinates() const
{
    return m_eToolKind == tkClone || m_eToolKind == tkBlur || (m_pStencil && m_bStencil);
}

TC Pigmentstroke::StencilCoordinates(const Vector &vLocal) const
{
    Vector p = m_cProjection.ProjectedTransform(vLocal, 1.0f);
    const bool bSource = m_eToolKind == tkClone || m_eToolKind == tkBlur;
    if (bSource && m_iMirrorSide < s_aCloneOffset.ItemCount())
        p = p - s_aCloneOffset[m_iMirrorSide];
    const BrushStencil *pStencil = bSource ? m_pSourceStencil : m_pStencil;
    const Image *pImage = pStencil ? pStencil->Image() : nullptr;
    if (!pImage || !pImage->Width() || !pImage->Height())
        return TC(p.x, p.y);
    return TC(p.x / float(pImage->Width()), p.y / float(pImage->Height()));
}

unsigned Pigmentstroke::AddEntry(const Vector &vLocal, const Vector &vNormal, const TC &cWrapped)
{
    const Vector vWorld = m_cLocalToWorld.Transform(vLocal, 1.0f);
    const bool bStamp = DabStamp() != nullptr;
    const bool bStencil = UsesStencilCoordinates();
    const uint32_t iEntry = m_iCollectedVertices;
    bool bGrown = m_aWorldPositions.Add(vWorld) == iEntry;
    bGrown = bGrown && m_aTilePositions.Add(Vector(cWrapped.u, 1.0f - cWrapped.v, 0.5f)) == iEntry;
    bGrown = bGrown && m_aNormals.Add(vNormal) == iEntry;
    bGrown = bGrown && m_aTexCoordinates.Add(cWrapped) == iEntry;
    bGrown = bGrown && (!bStamp || m_aStampCoordinates.Add(StampCoordinates(vLocal)) == iEntry);
    bGrown = bGrown && (!bStencil || m_aStencilCoordinates.Add(StencilCoordinates(vLocal)) == iEntry);
    if (!bGrown)
        AbandonDab();
    ++m_iCollectedVertices;
    return iEntry;
}

void Pigmentstroke::AddIndex(Tile &cTile, unsigned iEntry)
{
    if (cTile.m_aIndices.Add(iEntry) == ~uint32_t(0))
        AbandonDab();
}

void Pigmentstroke::ResetDabBuffers()
{
    for (Store<Vector> *pBuffer : {&m_aWorldPositions, &m_aTilePositions, &m_aNormals})
        pBuffer->SetItemCount(0);
    for (Store<TC> *pBuffer : {&m_aStampCoordinates, &m_aTexCoordinates, &m_aStencilCoordinates})
        pBuffer->SetItemCount(0);
    m_iCollectedVertices = 0;
}

void Pigmentstroke::ReserveDabBuffers()
{
    // Room for a usual dab up front; a refused reservation leaves growth to the entries.
    for (Store<Vector> *pBuffer : {&m_aWorldPositions, &m_aTilePositions, &m_aNormals})
        if (pBuffer->Capacity() < s_iReservedEntries)
            pBuffer->Resize(s_iReservedEntries);
    for (Store<TC> *pBuffer : {&m_aStampCoordinates, &m_aTexCoordinates, &m_aStencilCoordinates})
        if (pBuffer->Capacity() < s_iReservedEntries)
            pBuffer->Resize(s_iReservedEntries);
}

void Pigmentstroke::AbandonDab()
{
    // Index lists that name entries the buffers do not hold must not reach a draw.
    ResetDabBuffers();
    for (Tile *pTile : m_aTiles)
        pTile->m_aIndices.SetItemCount(0);
    std::fill(m_aVertexEntries.begin(), m_aVertexEntries.end(), s_iNoEntry);
    Error::ThrowBadAlloc();
}

void Pigmentstroke::Operator(Mesh *pMesh, unsigned iFace)
{
    if (!pMesh || iFace >= pMesh->FaceCount() || pMesh->IsFaceTemp(iFace))
        return;
    pMesh->SetFaceTemp(iFace, true);
    const bool bQuads = pMesh->Type() != Topology::typeTriangle;
    const unsigned n = bQuads ? 4u : 3u;
    const bool bExpandedTCs = pMesh->HasExpandedTCs();

    std::array<Corner, 4> aCorners;
    for (unsigned k = 0; k < n; ++k)
    {
        Corner &c = aCorners[k];
        c.m_iTCI = bQuads ? pMesh->QuadTCI(iFace, k) : pMesh->TriangleTCI(iFace, k);
        c.m_cTC = pMesh->VertexTC(c.m_iTCI);
        c.m_cExpanded = bExpandedTCs ? pMesh->ExpandedTC(c.m_iTCI) : c.m_cTC;
        if (!IsFinite(c.m_cTC) || !IsFinite(c.m_cExpanded))
        {
            ShowBadUVMessage();
            return;
        }
    }

    // The tile is the one of the first two corners; they may not straddle a tile border.
    const TC &t0 = aCorners[0].m_cTC;
    const TC &t1 = aCorners[1].m_cTC;
    const float fMinU = std::min(t0.u, t1.u), fMinV = std::min(t0.v, t1.v);
    if (std::max(t0.u, t1.u) > std::floor(fMinU) + 1.0f || std::max(t0.v, t1.v) > std::floor(fMinV) + 1.0f)
    {
        ShowBadUVMessage();
        return;
    }
    AxisAlignedBoundingBox cBox;
    cBox.Extend(Vector(t0.u, t0.v, 0.0f));
    cBox.Extend(Vector(t1.u, t1.v, 1.0f));

    Material *pMaterial = pMesh->Material();
    if (!pMaterial || !pMaterial->IsTextureTileLive(cBox) || !m_pActiveTexture)
        return;
    TexturePool *pTarget = m_bPaintBuffer ? m_pActiveTexture->Buffer() : m_pActiveTexture;
    Texture *pPaint = pTarget ? pTarget->Tile(cBox, true) : nullptr;
    if (!pPaint)
        return;
    Tile *pTile = nullptr;
    for (Tile *pKnown : m_aTiles)
        if (pKnown->m_pPaint == pPaint)
            pTile = pKnown;
    if (pPaint->Width() == 0 || pPaint->Height() == 0)
    {
        // A tile without storage yet: the layer's container draws its tiles from now on.
        Scene *pScene = Kernel()->Scene();
        Layer *pLayer = pScene ? pScene->ActivePaintLayer() : nullptr;
        if (auto *pContainer = pLayer ? dynamic_cast<TexturePool *>(pLayer->Container()) : nullptr)
            if (pContainer->RenderMode() != 1)
                pContainer->SetRenderMode(1);
        if (m_pDirty)
        {
            const AxisAlignedBoundingBox cLevelBox = pMesh->BoundingBox();
            if (!cLevelBox.IsEmpty())
                m_pDirty->Extend(cLevelBox);
        }
    }
    if (!pTile)
        pTile = TouchTile(m_pActiveTexture->Tile(cBox, false), m_pActiveTexture, pPaint);
    if (!pTile)
        return;

    // Positions come from the level under the cursor on quad levels, which share their vertex
    // indices with the finer levels; normals always from the level painted.
    const Mesh *pPositions = bQuads && m_pMesh.Value() ? static_cast<const Mesh *>(m_pMesh.Value()) : pMesh;
    for (unsigned k = 0; k < n; ++k)
    {
        Corner &c = aCorners[k];
        const unsigned iVertex = bQuads ? pMesh->QuadIndex(iFace, k) : pMesh->TriangleIndex(iFace, k);
        c.m_vLocal = pPositions->VertexPosition(iVertex);
        const int16_t *pNormal = pMesh->VertexNormalArray(iVertex);
        c.m_vNormal = Vector(float(pNormal[0]) / 32767.0f, float(pNormal[1]) / 32767.0f, float(pNormal[2]) / 32767.0f);
        c.m_bExpanded = c.m_cTC != c.m_cExpanded;
    }

    // A flood paints only the faces that face the camera.
    if (m_bFlooding && m_pActiveCamera.Value())
    {
        Matrix cWorldToLocal = m_cLocalToWorld;
        cWorldToLocal.Invert();
        const Vector vCamera = cWorldToLocal.Transform(m_pActiveCamera.Value()->Position(), 1.0f);
        if (((vCamera - aCorners[0].m_vLocal).Normalized() | aCorners[0].m_vNormal.Normalized()) < 0.0f)
            return;
    }

    const float fWidth = float(pPaint->Width());
    const float fHeight = float(pPaint->Height());
    TexturePool *pBuffer = m_pActiveTexture->Buffer();
    std::array<unsigned, 8> aSlotEntries;
    aSlotEntries.fill(s_iNoEntry);
    std::array<Vector, 8> aSlotLocal;
    std::array<TC, 8> aSlotTC;
    unsigned iExpanded = 0;
    for (unsigned k = 0; k < n; ++k)
    {
        Corner &c = aCorners[k];
        const unsigned iVertex = bQuads ? pMesh->QuadIndex(iFace, k) : pMesh->TriangleIndex(iFace, k);
        const TC cWrapped(WrapIntoTile(c.m_cTC.u), WrapIntoTile(c.m_cTC.v));
        const unsigned iKnown = iVertex < m_aVertexEntries.size() ? m_aVertexEntries[iVertex] : s_iNoEntry;
        if (bQuads && iKnown != s_iNoEntry && !c.m_bExpanded && m_aTilePositions[iKnown].x == cWrapped.u &&
            m_aTilePositions[iKnown].y == 1.0f - cWrapped.v)
            c.m_iEntry = iKnown;
        else
        {
            if (m_pDirty)
                m_pDirty->Extend(m_cLocalToWorld.Transform(c.m_vLocal, 1.0f));
            c.m_iEntry = AddEntry(c.m_vLocal, c.m_vNormal, cWrapped);
            if (iVertex < m_aVertexEntries.size())
                m_aVertexEntries[iVertex] = c.m_iEntry;
            const TC &cDirty = c.m_bExpanded ? c.m_cExpanded : c.m_cTC;
            const TC cDirtyWrapped(WrapIntoTile(cDirty.u), WrapIntoTile(cDirty.v));
            pPaint->AddToDirtyTile(int(std::floor(fWidth * cDirtyWrapped.u)), int(std::floor(fHeight * cDirtyWrapped.v)));
            if (pBuffer)
                pBuffer->AddToDirtyArea(Vector(cDirty.u, cDirty.v, 0.0f));
            if (c.m_bExpanded)
            {
                aSlotLocal[2 * k] = c.m_vLocal;
                aSlotTC[2 * k] = cWrapped;
                aSlotLocal[2 * k + 1] = ExtrapolatedCorner(aCorners, n, k);
                aSlotTC[2 * k + 1] = TC(WrapIntoTile(c.m_cExpanded.u), WrapIntoTile(c.m_cExpanded.v));
                ++iExpanded;
            }
        }
        AddIndex(*pTile, c.m_iEntry);
    }
    if (iExpanded)
        AddBorderStrips(*pMesh, iFace, aCorners, n, iExpanded, aSlotLocal, aSlotTC, aSlotEntries, *pTile);
}

Vector Pigmentstroke::ExtrapolatedCorner(const std::array<Corner, 4> &aCorners, unsigned n, unsigned k) const
{
    const Corner &c = aCorners[k];
    auto UV = [](const TC &t) { return Vector(t.u, t.v, 0.0f); };
    if (n == 3)
    {
        const Corner &c1 = aCorners[(k + 1) % 3];
        const Corner &c2 = aCorners[(k + 2) % 3];
        Vector d = UV(c.m_cExpanded) - UV(c.m_cTC);
        d.Relocate2D(UV(c1.m_cTC) - UV(c.m_cTC), UV(c2.m_cTC) - UV(c.m_cTC));
        return c.m_vLocal + (c1.m_vLocal - c.m_vLocal) * d.x + (c2.m_vLocal - c.m_vLocal) * d.y;
    }
    Vector st = UV(c.m_cExpanded);
    st.Relocate2DQuad(UV(aCorners[0].m_cTC), UV(aCorners[1].m_cTC), UV(aCorners[3].m_cTC), UV(aCorners[2].m_cTC));
    const Vector p = aCorners[0].m_vLocal + (aCorners[1].m_vLocal - aCorners[0].m_vLocal) * st.x;
    const Vector q = aCorners[3].m_vLocal + (aCorners[2].m_vLocal - aCorners[3].m_vLocal) * st.x;
    return p + (q - p) * st.y;
}

bool Pigmentstroke::EdgeNeedsStrip(const Mesh &cMesh, unsigned iFace, const std::array<Corner, 4> &aCorners, unsigned n,
                                   unsigned a) const
{
    const unsigned b = (a + 1) % n;
    const bool bQuads = n == 4;
    const unsigned iSide = bQuads ? a : (a + 2) % 3;
    const unsigned iAdjacency = bQuads ? cMesh.QuadAdjacency(iFace, iSide) : cMesh.TriangleAdjacency(iFace, iSide);
    if (iAdjacency & Topology::s_iNoNeighbour)
        return true;
    const unsigned g = iAdjacency / n;
    const unsigned s = iAdjacency % n;
    // The neighbour's corners at our b and a, and its corner away from the edge.
    const unsigned gb = bQuads ? s : (s + 1) % 3;
    const unsigned ga = bQuads ? (s + 1) % 4 : (s + 2) % 3;
    const unsigned gFar = bQuads ? (s + 2) % 4 : s;
    auto TCI = [&](unsigned f, unsigned k) { return bQuads ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k); };
    for (auto [gk, ok] : {std::pair(ga, a), std::pair(gb, b)})
    {
        const unsigned iTheirs = TCI(g, gk);
        if (iTheirs != aCorners[ok].m_iTCI && cMesh.VertexTC(iTheirs) != aCorners[ok].m_cTC)
            return true;
    }
    // The UVs fold over at the edge when both far corners lie on the same side of it.
    const TC &ta = aCorners[a].m_cTC;
    const TC &tb = aCorners[b].m_cTC;
    const float fOurs = SideOfEdge(ta, tb, aCorners[(a + 2) % n].m_cTC);
    const float fTheirs = SideOfEdge(ta, tb, cMesh.VertexTC(TCI(g, gFar)));
    return (fOurs > 0.0f) == (fTheirs > 0.0f);
}

void Pigmentstroke::AddBorderStrips(const Mesh &cMesh, unsigned iFace, const std::array<Corner, 4> &aCorners, unsigned n,
                                    unsigned iExpanded, const std::array<Vector, 8> &aSlotLocal,
                                    const std::array<TC, 8> &aSlotTC, std::array<unsigned, 8> &aSlotEntries, Tile &cTile)
{
    const bool bQuads = n == 4;
    auto Slot = [&](unsigned iSlot) {
        if (aSlotEntries[iSlot] == s_iNoEntry)
            aSlotEntries[iSlot] = AddEntry(aSlotLocal[iSlot], aCorners[iSlot / 2].m_vNormal, aSlotTC[iSlot]);
        return aSlotEntries[iSlot];
    };
    // A strip over the edge a → b, both ends expanded.
    auto Strip = [&](unsigned a, unsigned b) {
        if (!EdgeNeedsStrip(cMesh, iFace, aCorners, n, a))
            return;
        if (bQuads)
            for (unsigned iSlot : {2 * a, 2 * a + 1, 2 * b + 1, 2 * b})
                AddIndex(cTile, Slot(iSlot));
        else
            for (unsigned iSlot : {2 * a, 2 * a + 1, 2 * b, 2 * b + 1, 2 * b, 2 * a + 1})
                AddIndex(cTile, Slot(iSlot));
    };
    auto Expanded = [&](unsigned k) { return aCorners[k % n].m_bExpanded; };

    if (iExpanded == 1)
    {
        unsigned c = 0;
        while (!aCorners[c].m_bExpanded)
            ++c;
        // The edges at the expanded corner: a fan from its two slots to the other end.
        for (unsigned a : {(c + n - 1) % n, c})
        {
            if (!EdgeNeedsStrip(cMesh, iFace, aCorners, n, a))
                continue;
            const unsigned iOther = aCorners[a == c ? (c + 1) % n : a].m_iEntry;
            AddIndex(cTile, Slot(2 * c));
            AddIndex(cTile, Slot(2 * c + 1));
            AddIndex(cTile, iOther);
            if (bQuads)
                AddIndex(cTile, iOther);
        }
        return;
    }
    for (unsigned a = 0; a < n; ++a)
    {
        const unsigned b = (a + 1) % n;
        if (!Expanded(a) || !Expanded(b))
            continue;
        // Three expanded corners of a quad: only the two edges at the middle one.
        if (bQuads && iExpanded == 3 && !(Expanded(a + n - 1) && Expanded(a + 1)) && !(Expanded(b + n - 1) && Expanded(b + 1)))
            continue;
        Strip(a, b);
    }
}

} // namespace kalvex
