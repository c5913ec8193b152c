/*
 * Draws a mesh from chunks of vertex arrays held in client memory, and draws its faces with
 * identifiers as colours for picking. Notices and mode setters only record what is stale;
 * EnsureChunks settles it at the next draw, by rebuilding everything (m_bDirty), refilling every
 * chunk (m_bRefillAll) or refilling the chunks marked in the index. Chunks and index are made
 * together, and the index refers to both mesh and chunks, so neither may be replaced without
 * building it again. DecodeData answers from the face list left by the latest RenderData.
 */
#include "MeshRenderer/KVMeshRenderer.h"

#include "ChunkIndex.h"
#include "Color.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "Mesh.h"
#include "MeshChunks.h"
#include "Selector.h"
#include "Statistics.h"
#include "SubdivisionLevel.h"
#include "TransformationPalette.h"
#include "VertexAttributes.h"
#include "VertexDataProvider.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <vector>

namespace kalvex {

ClassDesc KVMeshRenderer::s_cMyClass(MeshRenderer::StaticClass(), MeshRenderer::StaticClass(), QStringLiteral("KVMeshRenderer"),
                                     QStringLiteral("Mesh Renderer"), &KVMeshRenderer::CreateInstances, 0, 0);

namespace {

/// The runs of consecutive faces of the chunk whose texture coordinates lie in the area, as
/// (first triangle corner, corner count): a face lies in the area when the centre of its
/// coordinates' box does (low edges inside, high edges outside), so that a face belongs to
/// exactly one unit tile even where its corners touch the tile's border.
void AreaRuns(const detail::MeshChunk &c, unsigned iTriangleCorners, const AxisAlignedBoundingBox &cArea,
              std::vector<GLint> &outFirst, std::vector<GLsizei> &outCount)
{
    outFirst.clear();
    outCount.clear();
    // Two floats per triangle corner, so a quad, stored as two triangles, takes 12.
    const size_t iFaces = c.m_aTCs.size() / (2 * iTriangleCorners);
    const float *pTC = c.m_aTCs.data();
    for (size_t f = 0; f < iFaces; ++f, pTC += 2 * iTriangleCorners)
    {
        float fLowU = pTC[0], fHighU = pTC[0], fLowV = pTC[1], fHighV = pTC[1];
        for (unsigned k = 1; k < iTriangleCorners; ++k)
        {
            fLowU = std::min(fLowU, pTC[2 * k]), fHighU = std::max(fHighU, pTC[2 * k]);
            fLowV = std::min(fLowV, pTC[2 * k + 1]), fHighV = std::max(fHighV, pTC[2 * k + 1]);
        }
        const float u = 0.5f * (fLowU + fHighU), v = 0.5f * (fLowV + fHighV);
        // Written as a negated test so that a face with NaN coordinates, for which each comparison
        // is false, is left out too.
        if (!(u >= cArea.low.x && u < cArea.high.x && v >= cArea.low.y && v < cArea.high.y))
            continue;
        const GLint iFirst = GLint(f * iTriangleCorners);
        // A face that starts where the last run ends extends it: triangles 0, 1 and 3 give the
        // runs (0, 6) and (9, 3).
        if (!outFirst.empty() && outFirst.back() + outCount.back() == iFirst)
            outCount.back() += GLsizei(iTriangleCorners);
        else
        {
            outFirst.push_back(iFirst);
            outCount.push_back(GLsizei(iTriangleCorners));
        }
    }
}

bool IsSkipped(const Selector *pSelector, const detail::MeshChunk &c)
{
    if (c.m_iVisibleFaces == 0)
        return true;
    // The test is on the chunk's box as a whole, so a chunk that is merely touched is drawn with
    // all its faces.
    return pSelector && pSelector->IsTouchedBy(c.m_cBox) == Selector::eUntouched;
}

/// The geometry's palette when it has transformations, else null.
TransformationPalette *ActivePalette(const Mesh &cMesh)
{
    kalvex::Geometry *pGeometry = cMesh.Geometry();
    if (!pGeometry)
        return nullptr;
    auto *pPalette = dynamic_cast<TransformationPalette *>(pGeometry->ChildByClass(TransformationPalette::StaticClass(), 0u));
    return pPalette && pPalette->TransformationCount() > 0 ? pPalette : nullptr;
}

/// log2 of the faces of the mesh that lie in one face of its geometry's coarsest quad level
/// (level 0, or level 1 when level 0 is not made of quads); 0 for a mesh that is no finer level.
unsigned BlockShift(const Mesh &cMesh)
{
    const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(&cMesh);
    kalvex::Geometry *pGeometry = cMesh.Geometry();
    if (!pLevel || !pGeometry || cMesh.Type() != Topology::typeQuad)
        return 0;
    const SubdivisionLevel *pBase = pGeometry->Level(0);
    const unsigned u = pBase && pBase->Type() == Topology::typeQuad ? 0u : 1u;
    const unsigned t = pLevel->Index();
    // Each level splits a quad in four, which adds 2 to the shift. Level 3 over a quad level 0
    // gives 6, or 64 faces per block; over a level 0 of triangles, level 1 is the base and the
    // result is 4, or 16 faces.
    return t > u ? 2 * (t - u) : 0u;
}

} // namespace

KVMeshRenderer::KVMeshRenderer() = default;

KVMeshRenderer::~KVMeshRenderer() = default;

void KVMeshRenderer::SetMesh(Mesh *pMesh)
{
    // The chunks and the index still describe the previous mesh; the dirty flag keeps them from
    // being used until they are rebuilt.
    m_pMesh = pMesh;
    m_bDirty = true;
}

// The order of the tests matters: a dirty renderer does not touch the index, and without chunks
// there may be no index yet. A notice the index refuses, being out of range, leads to a full
// rebuild.
void KVMeshRenderer::OnVertexPositionChange(unsigned iVertex, unsigned iFace)
{
    // Every bit set in either number means all vertices.
    if (!m_bDirty && (!m_pChunks || !m_pIndex->Mark(iVertex, iFace)))
        m_bDirty = true;
}

void KVMeshRenderer::OnVertexStateChange(unsigned, unsigned)
{
    // Hidden faces belong to no chunk, so a change of state can alter which faces the chunks hold;
    // marking chunks for a refill is not enough.
    m_bDirty = true;
}

void KVMeshRenderer::OnMeshChange()
{
    m_bDirty = true;
}

void KVMeshRenderer::SetWireFrameMode(bool bOn)
{
    // Compared before the assignment, so setting the current mode again costs no rebuild; the |=
    // keeps a dirty flag that is already set.
    m_bDirty |= bOn != m_bWireFrame;
    m_bWireFrame = bOn;
}

void KVMeshRenderer::SetTextureCoordinateMode(bool bOn)
{
    m_bDirty |= bOn != m_bTCs;
    m_bTCs = bOn;
}

void KVMeshRenderer::SetFacetedMode(bool bOn)
{
    m_bDirty |= bOn != m_bFaceted;
    m_bFaceted = bOn;
}

void KVMeshRenderer::UpdateVertexAttributes()
{
    QStringList aRefused;
    std::vector<detail::VertexAttributeSource> aSources = detail::ListVertexAttributes(*m_pMesh, aRefused);
    // Runs at every draw, so a refusal is logged only when the list differs from the last one. An
    // empty list is remembered too, and a refusal that comes back later is logged again.
    if (aRefused != m_aRefusedLogged && !aRefused.isEmpty())
        Kernel()->Log(QStringLiteral("Vertex data not drawn: %1\n").arg(aRefused.join(QStringLiteral("; "))));
    m_aRefusedLogged = aRefused;

    std::vector<const VertexDataProvider *> aProviders;
    // Compares with the last provider only, which suffices when the sources of one provider stand
    // next to each other.
    for (const detail::VertexAttributeSource &cSource : aSources)
        if (aProviders.empty() || aProviders.back() != cSource.m_pProvider)
            aProviders.push_back(cSource.m_pProvider);
    std::vector<unsigned> aVersions;
    for (const VertexDataProvider *pProvider : aProviders)
        aVersions.push_back(pProvider->Version());
    // A different set of sources changes which arrays a chunk holds and needs a rebuild; a new
    // version with the same sources changes only values, for which a refill is enough.
    if (aSources != m_aAttributeSources)
    {
        m_aAttributeSources = std::move(aSources);
        m_bDirty = true;
    }
    else if (aVersions != m_aProviderVersions)
        m_bRefillAll = true;
    m_aProviderVersions = std::move(aVersions);

    // Single vertices whose data changed since the last frame.
    for (const VertexDataProvider *pProvider : aProviders)
    {
        // The list is emptied here, hence the cast. It is emptied even when its vertices are not
        // marked, because the pending rebuild or full refill covers them. A vertex beyond the
        // index turns the update into a full refill.
        QVector<VertexDataProvider::DirtyVertex> &aDirty = const_cast<VertexDataProvider *>(pProvider)->DirtyVertexList();
        if (!m_bDirty && !m_bRefillAll && m_pChunks)
            for (const VertexDataProvider::DirtyVertex &cDirty : std::as_const(aDirty))
                if (!m_pIndex->MarkVertex(cDirty.m_iFirst))
                {
                    m_bRefillAll = true;
                    break;
                }
        aDirty.clear();
    }
}

void KVMeshRenderer::EnsureChunks()
{
    // The sources first: a provider taken away since the last frame must not be read.
    UpdateVertexAttributes();
    detail::ChunkOptions cOptions;
    cOptions.m_bFaceted = m_bFaceted;
    cOptions.m_bTCs = m_bTCs || m_bAreaTCs;
    cOptions.m_bEdges = m_bWireFrame;
    cOptions.m_pAttributes = &m_aAttributeSources;
    // The counts are compared as well, because the index arrays are sized for them and a mesh may
    // have changed size since they were built.
    if (!m_bDirty && m_pChunks && m_pMesh->FaceCount() == m_iIndexedFaces && m_pMesh->VertexCount() == m_iIndexedVertices)
    {
        if (m_bRefillAll)
        {
            // A full refill names every chunk; the marks are taken and dropped, as they would only
            // repeat part of this work on the next frame.
            std::vector<uint32_t> aAll(m_pChunks->size());
            for (size_t c = 0; c < aAll.size(); ++c)
                aAll[c] = uint32_t(c);
            (void)m_pIndex->TakeMarkedChunks();
            detail::RefillChunks(*m_pMesh, cOptions, *m_pChunks, aAll);
            m_bRefillAll = false;
        }
        // Only the chunks the notices since the last frame reached.
        else if (m_pIndex->HasMarks())
            detail::RefillChunks(*m_pMesh, cOptions, *m_pChunks, m_pIndex->TakeMarkedChunks());
        return;
    }
    m_pChunks = std::make_unique<std::vector<detail::MeshChunk>>(detail::BuildChunks(*m_pMesh, cOptions));
    if (!m_pIndex)
        m_pIndex = std::make_unique<detail::ChunkIndex>();
    // Must follow each replacement of the chunks, since the index keeps the address of the vector
    // and the face lists in it.
    m_pIndex->Build(*m_pMesh, *m_pChunks, BlockShift(*m_pMesh));
    m_iIndexedFaces = m_pMesh->FaceCount();
    m_iIndexedVertices = m_pMesh->VertexCount();
    m_bDirty = false;
    m_bRefillAll = false;
}

void KVMeshRenderer::Render(const Selector *pFaceSelector, bool bFlag, const Camera *, const AxisAlignedBoundingBox &cArea)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL || !m_pMesh)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    // A draw limited to a texture-space area picks faces by their coordinates, so from the
    // first such draw on the chunks carry coordinates whatever the view's mode. Wire frames
    // have no faces to pick and ignore the area.
    const bool bArea = !cArea.IsEmpty() && !m_bWireFrame;
    // Chunks built in texture coordinate mode already carry coordinates, so only the other case
    // needs a rebuild.
    if (bArea && !m_bAreaTCs)
    {
        m_bAreaTCs = true;
        m_bDirty |= !m_bTCs;
    }
    EnsureChunks();
    // Without coordinates no face lies in any area.
    if (bArea && !m_pMesh->HasTC())
        return;

    // The returns above come before the pushes, which keeps both attribute stacks balanced with
    // the pops at the end.
    gl.glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT);
    gl.glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    Material *pMaterial = nullptr;
    if (!m_bWireFrame && !bFlag)
    {
        if (kalvex::Geometry *pGeometry = m_pMesh->Geometry())
            pMaterial = pGeometry->MaterialOverride() ? pGeometry->MaterialOverride() : pGeometry->Material();
        // pMaterial stays set only if the activation succeeded, so that Deactivate below is paired
        // with it. A material that fails is treated like none.
        if (pMaterial && !pMaterial->Activate(m_pMesh, ActiveUVArea(), Color::white))
            pMaterial = nullptr;
        if (!pMaterial)
        {
            // Without a usable material the mesh is drawn in plain grey under light 0; colour
            // material makes the current colour serve as ambient and diffuse.
            gl.glEnable(GL_LIGHTING);
            gl.glEnable(GL_LIGHT0);
            gl.glEnable(GL_COLOR_MATERIAL);
            gl.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            gl.glColor4f(0.6f, 0.6f, 0.6f, 1.0f);
        }
    }
    // A pass with its own program (flag set) skins through it; the view's draw through the
    // palette's programs.
    TransformationPalette *pPalette = bFlag ? nullptr : ActivePalette(*m_pMesh);
    if (pPalette)
        pPalette->SetupVertexProcessing();

    // An attribute without an array takes its current value, which may be left from an earlier
    // draw. Zeros keep a mesh without skinning data from picking up those leftovers.
    for (const unsigned iAttribute : detail::s_aSkinningAttributes)
        if (std::none_of(m_aAttributeSources.begin(), m_aAttributeSources.end(),
                         [&](const detail::VertexAttributeSource &s) { return s.m_iAttribute == iAttribute; }))
            gl.glVertexAttrib4f(iAttribute, 0.0f, 0.0f, 0.0f, 0.0f);
    for (const detail::VertexAttributeSource &cSource : m_aAttributeSources)
        gl.glEnableVertexAttribArray(cSource.m_iAttribute);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    unsigned iDrawn = 0;
    // A quad is drawn as two triangles and thus has six corners in the arrays.
    const unsigned iTriangleCorners = m_pMesh->Type() == Topology::typeQuad ? 6 : 3;
    std::vector<GLint> aRunFirst;
    std::vector<GLsizei> aRunCount;
    for (const detail::MeshChunk &c : *m_pChunks)
    {
        if (IsSkipped(pFaceSelector, c))
            continue;
        if (bArea)
        {
            AreaRuns(c, iTriangleCorners, cArea, aRunFirst, aRunCount);
            if (aRunFirst.empty())
                continue;
            // Converts corners back to faces: a run of 12 corners is 2 quads or 4 triangles.
            for (const GLsizei n : aRunCount)
                iDrawn += unsigned(n) / iTriangleCorners;
        }
        else
            iDrawn += c.m_iVisibleFaces;
        // Arrays and sources share their order: entry s of the chunk holds the values of source s.
        // The pointers lead into the chunk's own memory, so they are set anew for each chunk.
        for (size_t s = 0; s < m_aAttributeSources.size(); ++s)
        {
            const detail::VertexAttributeSource &cSource = m_aAttributeSources[s];
            gl.glVertexAttribPointer(cSource.m_iAttribute, cSource.m_iSize, cSource.m_iType,
                                     cSource.m_bNormalized ? GL_TRUE : GL_FALSE, 0, c.m_aAttributes[s].data());
        }
        if (m_bWireFrame)
        {
            gl.glVertexPointer(3, GL_FLOAT, 0, c.m_aEdges.data());
            // Three floats per line end, so the vertex count is a third of the array size.
            gl.glDrawArrays(GL_LINES, 0, GLsizei(c.m_aEdges.size() / 3));
            continue;
        }
        gl.glEnableClientState(GL_NORMAL_ARRAY);
        gl.glNormalPointer(GL_FLOAT, 0, c.m_aNormals.data());
        // A draw limited to an area sends coordinates even when the mode is off or the flag is
        // set. The array is switched on or off for each chunk, because the client state of the
        // previous one persists.
        const bool bTCs = (bArea || (m_bTCs && !bFlag)) && !c.m_aTCs.empty();
        if (bTCs)
        {
            gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl.glTexCoordPointer(2, GL_FLOAT, 0, c.m_aTCs.data());
        }
        else
            gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl.glVertexPointer(3, GL_FLOAT, 0, c.m_aPositions.data());
        // One call draws all runs of the chunk; first and count are in corners, as AreaRuns
        // produces them.
        if (bArea)
            gl.glMultiDrawArrays(GL_TRIANGLES, aRunFirst.data(), aRunCount.data(), GLsizei(aRunFirst.size()));
        else
            gl.glDrawArrays(GL_TRIANGLES, 0, GLsizei(c.m_aPositions.size() / 3));
    }
    // Undone in reverse order of setup: attribute arrays, palette, material, then the saved client
    // and server state.
    for (const detail::VertexAttributeSource &cSource : m_aAttributeSources)
        gl.glDisableVertexAttribArray(cSource.m_iAttribute);
    if (pPalette)
        pPalette->RestoreVertexProcessing();
    if (pMaterial)
        pMaterial->Deactivate();
    gl.glPopClientAttrib();
    gl.glPopAttrib();
    if (Statistics *pStatistics = Kernel()->Statistics())
        pStatistics->AddRenderedPolygonCount(iDrawn);
}

unsigned KVMeshRenderer::RenderData(const Selector *pFaceSelector, unsigned iFirstID, const Camera *)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    // Cleared before the early return, so that DecodeData cannot answer with faces of an earlier
    // pass.
    m_aDataFaces.clear();
    if (!pGL || !m_pMesh)
        return iFirstID;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    EnsureChunks();
    gl.glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    gl.glDisable(GL_LIGHTING);
    gl.glDisable(GL_TEXTURE_2D);
    // Each pixel must hold its face's identifier bytes exactly: no mixing with what is below,
    // no dithering and no multisample resolve, any of which may change them.
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_DITHER);
    gl.glDisable(GL_MULTISAMPLE);
    const bool bQuads = m_pMesh->Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    for (const detail::MeshChunk &c : *m_pChunks)
    {
        if (IsSkipped(pFaceSelector, c))
            continue;
        for (uint32_t f : c.m_aFaces)
        {
            // Identifiers follow drawing order and skipped chunks use none up, so a face number
            // cannot be derived from an identifier; m_aDataFaces keeps the mapping.
            const unsigned iID = iFirstID + unsigned(m_aDataFaces.size());
            m_aDataFaces.push_back(f);
            // Lowest byte in red, highest in alpha: 70000 is 0x011170 and gives red 0x70, green
            // 0x11, blue 0x01, alpha 0.
            gl.glColor4ub(GLubyte(iID & 0xFF), GLubyte((iID >> 8) & 0xFF), GLubyte((iID >> 16) & 0xFF), GLubyte((iID >> 24) & 0xFF));
            gl.glBegin(bQuads ? GL_QUADS : GL_TRIANGLES);
            for (unsigned k = 0; k < iCorners; ++k)
            {
                // Positions come straight from the mesh, since each face needs a colour of its
                // own.
                const Vector &p = m_pMesh->VertexPosition(bQuads ? m_pMesh->QuadIndex(f, k) : m_pMesh->TriangleIndex(f, k));
                gl.glVertex3f(p.x, p.y, p.z);
            }
            gl.glEnd();
        }
    }
    gl.glPopAttrib();
    // The first identifier not used here, from which a caller can go on numbering.
    return iFirstID + unsigned(m_aDataFaces.size());
}

void KVMeshRenderer::DecodeData(unsigned iOffset, unsigned &outFirst, unsigned &outSecond)
{
    // The offset counts from the iFirstID given to RenderData: with 100 as the first, identifier
    // 103 is offset 3, the fourth face drawn. Offsets past the end yield all bits set, as the
    // second number does for every offset.
    outFirst = iOffset < m_aDataFaces.size() ? m_aDataFaces[iOffset] : ~0u;
    outSecond = ~0u;
}

} // namespace kalvex
