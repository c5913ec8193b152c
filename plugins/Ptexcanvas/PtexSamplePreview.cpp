// The sample preview: one sample texture per face size, the preview buffers of the handled
// meshes, their render over the scene and the mix at 0.3 onto the window.
#include "PtexSamplePreview.h"

#include "Ptexcanvas.h"
#include "PtexcanvasText.h"
#include "UVGenerator.h"

#include "Camera.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "Transformation.h"
#include "ViewPort.h"
#include "render/ViewContextScope.h"

#include <QtCore/QCoreApplication>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <vector>

namespace kalvex {

namespace {

using GL = QOpenGLFunctions_4_5_Compatibility;

/// The corner texture coordinates of a face: a quad's four, a triangle's three (the second
/// half of a pair takes the other half of the square, so that the pair shows one sample).
void CornerTCs(const Mesh &cMesh, unsigned iFace, float aOut[4][2], unsigned &outCount)
{
    static const float s_aQuad[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A plain triangle uses the first three quad corners, (0,0), (1,0), (1,1). This table covers
    // the other side of the same diagonal, so the two halves meet along (0,0) to (1,1) without
    // mirroring the sample.
    static const float s_aFake[3][2] = {{0, 0}, {1, 1}, {0, 1}};
    const bool bQuad = cMesh.Type() == Topology::typeQuad;
    // For a triangle the fourth entry of aOut is left unwritten, so a caller may read only
    // outCount entries.
    outCount = bQuad ? 4 : 3;
    const bool bFake = !bQuad && cMesh.IsFakeTriangle(iFace);
    for (unsigned k = 0; k < outCount; ++k)
    {
        aOut[k][0] = bFake ? s_aFake[k][0] : s_aQuad[k][0];
        aOut[k][1] = bFake ? s_aFake[k][1] : s_aQuad[k][1];
    }
}

// The result is null when no instance comes back or it is not a Texture; callers have to test it.
std::unique_ptr<Texture> NewTexture()
{
    return std::unique_ptr<Texture>(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
}

} // namespace

PtexSamplePreview::PtexSamplePreview() = default;

PtexSamplePreview::~PtexSamplePreview()
{
    Release();
    // Release opens a context scope of its own that has ended by now. The samples are dropped
    // explicitly under a second one, because the member destructors would otherwise free them
    // after this body, outside the scope.
    detail::ViewContextScope cContext;
    m_aSampleMaps.clear();
}

void PtexSamplePreview::Clear(int iMeshCount)
{
    // The samples are graphics textures: they go with a context current.
    detail::ViewContextScope cContext;
    m_aSampleMaps.clear();
    // One empty map per mesh; a negative count becomes zero before the cast, which would otherwise
    // turn it into a huge size. The vertex buffers are not touched, since they hold nothing that
    // depends on face sizes, so a resolution change costs new samples but no new geometry.
    m_aSampleMaps.resize(size_t(std::max(iMeshCount, 0)));
}

std::vector<Mesh *> PtexSamplePreview::HandledMeshes() const
{
    std::vector<Mesh *> aMeshes;
    const Ptexcanvas *pController = Ptexcanvas::Instance();
    // Null meshes are kept in the list. The position in it is also the index into the sample maps
    // and the buffer arrays, so dropping an entry would pair later meshes with the wrong samples.
    for (int i = 0; pController && i < pController->MeshCount(); ++i)
        aMeshes.push_back(pController->HandledMesh(i));
    return aMeshes;
}

// Appends 11 floats per corner: position, normal, texture coordinate and a white colour, at byte
// offsets 0, 12, 24 and 32. DrawMesh sets its array pointers to these same offsets, so the two
// must change together.
void PtexSamplePreview::FaceVertices(const Mesh &cMesh, unsigned iFace, std::vector<float> &aOut)
{
    float aTCs[4][2];
    unsigned n = 0;
    CornerTCs(cMesh, iFace, aTCs, n);
    const bool bQuad = n == 4;
    for (unsigned k = 0; k < n; ++k)
    {
        const Vector cPosition = bQuad ? cMesh.QuadVertexPosition(iFace, k) : cMesh.TriangleVertexPosition(iFace, k);
        const Vector cNormal = bQuad ? cMesh.QuadVertexNormal(iFace, k) : cMesh.TriangleVertexNormal(iFace, k);
        aOut.insert(aOut.end(), {cPosition.x, cPosition.y, cPosition.z, cNormal.x, cNormal.y, cNormal.z, aTCs[k][0],
                                 aTCs[k][1], 1.0f, 1.0f, 1.0f});
    }
}

// Draws into the framebuffer that is bound on entry, so SetGenerator has to bind its own and
// switch the program off first. Returns null when no texture could be made, and a texture without
// the pattern when there is no context.
std::shared_ptr<Texture> PtexSamplePreview::MakeSample(unsigned iWidth, unsigned iHeight)
{
    GL *pGL = detail::CurrentGLFunctions();
    std::shared_ptr<Texture> pSample(NewTexture().release());
    if (!pSample)
        return pSample;
    pSample->Create(iWidth, iHeight, 4, Image::e32float);
    if (!pGL)
        return pSample;
    pGL->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pSample->OpenGLName(), 0);
    // Saves the viewport, colour and enable flags changed below. The matrices are not part of the
    // attribute stack and are pushed separately.
    pGL->glPushAttrib(GL_ALL_ATTRIB_BITS);
    for (GLenum eCapability : {GLenum(GL_LIGHTING), GLenum(GL_DEPTH_TEST), GLenum(GL_CULL_FACE), GLenum(GL_TEXTURE_2D),
                               GLenum(GL_BLEND)})
        pGL->glDisable(eCapability);
    pGL->glViewport(0, 0, GLsizei(iWidth), GLsizei(iHeight));
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glPushMatrix();
    pGL->glLoadIdentity();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPushMatrix();
    pGL->glLoadIdentity();
    pGL->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    pGL->glColor3f(1.0f, 1.0f, 1.0f);
    // With both matrices at identity, the corners from -1 to 1 cover the whole target, which gives
    // the white ground.
    pGL->glBegin(GL_QUADS);
    pGL->glVertex2f(-1.0f, -1.0f);
    pGL->glVertex2f(1.0f, -1.0f);
    pGL->glVertex2f(1.0f, 1.0f);
    pGL->glVertex2f(-1.0f, 1.0f);
    pGL->glEnd();
    const float du = 1.0f / float(iWidth);
    const float dv = 1.0f / float(iHeight);
    // Two diagonal bands that cross in the middle, leaving white triangles at the four sides. A
    // texel is 2 / iWidth wide in these coordinates, so du and dv move the edges out by half a
    // texel: at a width of 4, -0.5 becomes -0.75. Each outline has to stay convex, as GL_POLYGON
    // requires.
    const float aBands[2][6][2] = {
        {{-0.5f - du, -1.0f}, {1.0f, 0.5f + dv}, {1.0f, 1.0f}, {0.5f + du, 1.0f}, {-1.0f, -0.5f - dv}, {-1.0f, -1.0f}},
        {{-1.0f, 0.5f + dv}, {0.5f + du, -1.0f}, {1.0f, -1.0f}, {1.0f, -0.5f - dv}, {-0.5f - du, 1.0f}, {-1.0f, 1.0f}}};
    pGL->glColor3f(0.0f, 0.957f, 0.877f);
    for (const auto &aBand : aBands)
    {
        pGL->glBegin(GL_POLYGON);
        for (const auto &aCorner : aBand)
            pGL->glVertex2f(aCorner[0], aCorner[1]);
        pGL->glEnd();
    }
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPopMatrix();
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glPopMatrix();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPopAttrib();
    return pSample;
}

// Sorts the faces of one mesh by their pair of size exponents and makes a sample the first time a
// pair turns up. Clear must have made the slot for iMesh; an index without one is ignored.
void PtexSamplePreview::SetGenerator(int iMesh, UVGenerator *pGenerator)
{
    if (!pGenerator || iMesh < 0 || iMesh >= int(m_aSampleMaps.size()))
        return;
    const std::vector<UVGenerator::FaceRecord> &aRecords = pGenerator->FaceRecords();
    const auto *pMesh = dynamic_cast<const Mesh *>(pGenerator->Parent());
    // The records are read by face index below, so their number has to match the mesh exactly.
    if (!pMesh || aRecords.size() != pMesh->FaceCount())
        return;
    detail::ViewContextScope cContext;
    GL *pGL = detail::CurrentGLFunctions();
    GLint iPrevious = 0;
    GLint iProgram = 0;
    if (pGL)
    {
        // The samples are drawn with the fixed functions, whatever program the view left bound.
        pGL->glGetIntegerv(GL_CURRENT_PROGRAM, &iProgram);
        pGL->glUseProgram(0);
        pGL->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iPrevious);
        // Made on first use and shared with Draw and Composite; it lives until Release.
        if (m_iFrameBuffer == 0)
            pGL->glGenFramebuffers(1, &m_iFrameBuffer);
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, m_iFrameBuffer);
    }
    SampleMap &cMap = m_aSampleMaps[size_t(iMesh)];
    Kernel()->ProgressStart(ptexcanvas::Tr("Creating sample textures..."), pMesh->FaceCount());
    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        const SizeKey cKey(aRecords[f].m_iUExponent, aRecords[f].m_iVExponent);
        // A later face of a known size shares the texture of the entry found. Exponents 3 and 2
        // lead to a sample of 8 x 4 texels, one per texel of the face. A sample that could not be
        // made is remembered as null and not tried again.
        auto it = cMap.find(cKey);
        // Without a graphics context the faces are still grouped by size, without samples.
        std::shared_ptr<Texture> pSample = it != cMap.end() ? it->second.first
                                           : pGL              ? MakeSample(1u << cKey.first, 1u << cKey.second)
                                                              : nullptr;
        cMap.emplace(cKey, std::make_pair(pSample, f));
        Kernel()->ProgressAdd();
    }
    Kernel()->ProgressEnd();
    if (pGL)
    {
        // Puts back the framebuffer and program saved above, so that the view's drawing can go on
        // as if no samples had been made.
        pGL->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(iPrevious));
        pGL->glUseProgram(GLuint(iProgram));
    }
}

// True only if each handled mesh is at status 1, has a generator whose smallest exponent does not
// exceed iLevel, and is both the active and the lowest level of its geometry. One failing or null
// mesh rules out the whole preview.
bool PtexSamplePreview::IsReady(int iLevel) const
{
    const std::vector<Mesh *> aMeshes = HandledMeshes();
    if (aMeshes.empty() || m_aSampleMaps.empty())
        return false;
    for (const Mesh *pMesh : aMeshes)
    {
        const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
        if (!pGeometry || !pGeometry->ActiveLevel() || !pGeometry->LowestLevel())
            return false;
        // Together the two comparisons mean that the geometry is being shown at the very level
        // that is set up, not at a subdivided one.
        if (pGeometry->ActiveLevel()->ID() != pMesh->ID() || pGeometry->LowestLevel()->ID() != pMesh->ID())
            return false;
        const UVGenerator *pGenerator = UVGenerator::OfMesh(*pMesh);
        if (pMesh->PtexcanvasStatus() != 1 || !pGenerator || pGenerator->MinFaceExponent() > iLevel)
            return false;
    }
    return true;
}

// Runs after the scene is in the window: it copies the window, draws the samples over it, copies
// that result too, then writes a mix of the two copies back. The first copy must be taken before
// RenderSamples, which overwrites the window's pixels.
void PtexSamplePreview::Draw()
{
    const Scene *pScene = Kernel()->Scene();
    ViewPort *pView = Kernel()->ViewPort();
    GL *pGL = detail::CurrentGLFunctions();
    if (!pScene || !pView || !pScene->ActiveCamera() || !pGL)
        return;
    // Gives back the buffers and screen-sized textures, but not the sample maps, so a later call
    // can draw again without a new SetGenerator.
    if (!IsReady(m_iLevel))
        return Release();
    const int w = pView->Width();
    const int h = pView->Height();
    if (w <= 0 || h <= 0)
        return;
    GLint iWindow = 0;
    pGL->glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &iWindow);
    if (m_iFrameBuffer == 0)
        pGL->glGenFramebuffers(1, &m_iFrameBuffer);
    const bool bResized = w != m_iViewportWidth || h != m_iViewportHeight;
    // Both textures must match the window, so a new size replaces the pair; otherwise they are
    // kept from frame to frame.
    for (std::unique_ptr<Texture> *pTexture : {&m_pSampleRender, &m_pViewportCopy})
        if (!*pTexture || bResized)
        {
            *pTexture = NewTexture();
            if (*pTexture)
                (*pTexture)->Create(unsigned(w), unsigned(h), 4, Image::e32float);
        }
    m_iViewportWidth = w;
    m_iViewportHeight = h;
    if (!m_pSampleRender || !m_pViewportCopy)
        return;
    // The copies below read from the read binding, while RenderSamples draws to the draw binding.
    // Both have to be the window's framebuffer.
    pGL->glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(iWindow));
    pGL->glBindTexture(GL_TEXTURE_2D, m_pViewportCopy->OpenGLName());
    pGL->glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 0, 0, w, h, 0);
    RenderSamples(w, h);
    // RenderSamples changes texture bindings, so the target of the second copy has to be bound
    // after it.
    pGL->glBindTexture(GL_TEXTURE_2D, m_pSampleRender->OpenGLName());
    pGL->glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 0, 0, w, h, 0);
    pGL->glBindTexture(GL_TEXTURE_2D, 0);
    Composite(w, h, GLuint(iWindow));
}

void PtexSamplePreview::DeleteBuffers()
{
    GL *pGL = detail::CurrentGLFunctions();
    for (std::vector<unsigned> *pBuffers : {&m_aVertexBuffers, &m_aIndexBuffers})
    {
        // A zero entry belongs to a mesh that was not drawn yet and owns no buffer.
        for (unsigned iBuffer : *pBuffers)
            if (iBuffer != 0 && pGL)
                pGL->glDeleteBuffers(1, &iBuffer);
        pBuffers->clear();
    }
    if (m_iReportedMemory != 0)
        Kernel()->ReportVideoMemoryUsage(-m_iReportedMemory);
    m_iReportedMemory = 0;
    m_aBuiltMeshes.clear();
}

// Draws into the framebuffer that Draw found bound. It needs a current context, a scene and an
// active camera, which Draw has checked.
void PtexSamplePreview::RenderSamples(int iWidth, int iHeight)
{
    GL *pGL = detail::CurrentGLFunctions();
    const Scene *pScene = Kernel()->Scene();
    pGL->glPushAttrib(GL_ALL_ATTRIB_BITS);
    // Fixed-function drawing: whatever program and masks the scene's drawing left are off.
    GLint iProgram = 0;
    pGL->glGetIntegerv(GL_CURRENT_PROGRAM, &iProgram);
    pGL->glUseProgram(0);
    pGL->glDepthMask(GL_TRUE);
    pGL->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    pGL->glFrontFace(GL_CCW);
    pGL->glViewport(0, 0, iWidth, iHeight);
    pGL->glEnable(GL_TEXTURE_2D);
    pGL->glEnable(GL_DEPTH_TEST);
    pGL->glEnable(GL_CULL_FACE);
    pGL->glDisable(GL_BLEND);
    pGL->glDisable(GL_LIGHTING);
    pGL->glDepthFunc(GL_LEQUAL);
    pGL->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Only the depth is cleared, so the scene cannot hide the samples. The colours stay: where no
    // mesh is drawn, this render equals the saved viewport and the two mixed layers agree.
    pGL->glClear(GL_DEPTH_BUFFER_BIT);
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glPushMatrix();
    // The modelview matrix below holds just the placement of a geometry, so this matrix has to
    // take world coordinates all the way to clip space.
    pGL->glLoadMatrixf(pScene->ActiveCamera()->Matrix(false));
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPushMatrix();

    const std::vector<Mesh *> aMeshes = HandledMeshes();
    std::vector<int> aIDs;
    // A null mesh is recorded as 0 to keep the positions aligned.
    for (const Mesh *pMesh : aMeshes)
        aIDs.push_back(pMesh ? pMesh->ID() : 0);
    // A mesh added, removed or moved in the list rebuilds the whole set: going from IDs 7, 9 to 9
    // would otherwise draw mesh 9 with the buffers of mesh 7. The empty test covers the first draw
    // and the one after Release.
    if (aIDs != m_aBuiltMeshes || m_aVertexBuffers.empty())
    {
        DeleteBuffers();
        m_aBuiltMeshes = aIDs;
        // Zero marks a buffer as not built; DrawMesh fills it when the mesh is first drawn, so a
        // hidden geometry costs no video memory.
        m_aVertexBuffers.assign(aIDs.size(), 0);
        m_aIndexBuffers.assign(aIDs.size(), 0);
    }
    for (size_t i = 0; i < aMeshes.size(); ++i)
    {
        const Geometry *pGeometry = aMeshes[i] ? aMeshes[i]->Geometry() : nullptr;
        if (!pGeometry || !pGeometry->Visible())
            continue;
        const Transformation *pPlacement = pGeometry->Transformation();
        if (pPlacement)
            pGL->glLoadMatrixf(pPlacement->LocalToWorldMatrix());
        else
            pGL->glLoadIdentity();
        DrawMesh(int(i));
    }

    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPopMatrix();
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glPopMatrix();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glDisable(GL_TEXTURE_2D);
    pGL->glDisable(GL_CULL_FACE);
    pGL->glDisable(GL_DEPTH_TEST);
    pGL->glDepthFunc(GL_LESS);
    pGL->glPopAttrib();
    // The bound program is not covered by glPushAttrib and has to be restored by hand.
    pGL->glUseProgram(GLuint(iProgram));
}

void PtexSamplePreview::DrawMesh(int iMesh)
{
    GL *pGL = detail::CurrentGLFunctions();
    const std::vector<Mesh *> aMeshes = HandledMeshes();
    // The three arrays are filled at different times, by SetGenerator's owner and by
    // RenderSamples, so the index is checked against each.
    if (iMesh >= int(aMeshes.size()) || iMesh >= int(m_aSampleMaps.size()) || iMesh >= int(m_aVertexBuffers.size()))
        return;
    const Mesh *pMesh = aMeshes[size_t(iMesh)];
    if (!pMesh)
        return;
    const bool bQuad = pMesh->Type() == Topology::typeQuad;
    const unsigned iCorners = bQuad ? 4 : 3;
    if (m_aVertexBuffers[size_t(iMesh)] == 0)
    {
        const unsigned iCount = iCorners * pMesh->FaceCount();
        std::vector<float> aVertices;
        aVertices.reserve(size_t(iCount) * 11);
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            FaceVertices(*pMesh, f, aVertices);
        // Corners are not shared between faces, since each carries its own texture coordinate. The
        // indices therefore just count up, and face f starts at index f * iCorners, which the draw
        // ranges below rely on.
        std::vector<uint32_t> aIndices(iCount);
        for (unsigned k = 0; k < iCount; ++k)
            aIndices[k] = k;
        GLuint aBuffers[2] = {0, 0};
        pGL->glGenBuffers(2, aBuffers);
        pGL->glBindBuffer(GL_ARRAY_BUFFER, aBuffers[0]);
        pGL->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(iCount) * s_iVertexStride, aVertices.data(), GL_DYNAMIC_DRAW);
        pGL->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, aBuffers[1]);
        pGL->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iCount) * 4, aIndices.data(), GL_STATIC_DRAW);
        m_aVertexBuffers[size_t(iMesh)] = aBuffers[0];
        m_aIndexBuffers[size_t(iMesh)] = aBuffers[1];
        // Each corner costs its vertex plus one 4-byte index. With 44 bytes per vertex, 1000 quads
        // come to 4000 x 48 = 192,000 bytes.
        const long long iBytes = (long long)(iCount) * (s_iVertexStride + 4);
        Kernel()->ReportVideoMemoryUsage(iBytes);
        m_iReportedMemory += iBytes;
    }
    pGL->glActiveTexture(GL_TEXTURE2);
    // The texture coordinate pointer belongs to the client's active unit, so this must be switched
    // along with the server's unit or the coordinates would feed another unit.
    pGL->glClientActiveTexture(GL_TEXTURE2);
    pGL->glEnable(GL_TEXTURE_2D);
    // The sample replaces whatever colour the lower units and the vertices provide.
    pGL->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    pGL->glBindBuffer(GL_ARRAY_BUFFER, m_aVertexBuffers[size_t(iMesh)]);
    pGL->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_aIndexBuffers[size_t(iMesh)]);
    pGL->glEnableClientState(GL_VERTEX_ARRAY);
    pGL->glEnableClientState(GL_NORMAL_ARRAY);
    pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    pGL->glEnableClientState(GL_COLOR_ARRAY);
    pGL->glVertexPointer(3, GL_FLOAT, s_iVertexStride, reinterpret_cast<const void *>(0));
    pGL->glNormalPointer(GL_FLOAT, s_iVertexStride, reinterpret_cast<const void *>(12));
    pGL->glTexCoordPointer(2, GL_FLOAT, s_iVertexStride, reinterpret_cast<const void *>(24));
    pGL->glColorPointer(3, GL_FLOAT, s_iVertexStride, reinterpret_cast<const void *>(32));
    // The visible faces of one sample go in one call, runs of consecutive faces merged: a
    // call per face costs more than the faces themselves on a large mesh.
    std::vector<const void *> aStarts;
    std::vector<GLsizei> aCounts;
    // Sends the collected runs and empties the lists, so it can be called at each change of
    // texture and once more at the end.
    const auto fDraw = [&] {
        if (!aStarts.empty())
            pGL->glMultiDrawElements(bQuad ? GL_QUADS : GL_TRIANGLES, aCounts.data(), GL_UNSIGNED_INT, aStarts.data(),
                                     GLsizei(aStarts.size()));
        aStarts.clear();
        aCounts.clear();
    };
    const Texture *pBound = nullptr;
    unsigned iRunEnd = ~0u;
    for (const auto &[cKey, cEntry] : m_aSampleMaps[size_t(iMesh)])
    {
        (void)cKey;
        if (cEntry.first.get() != pBound)
        {
            // The runs collected so far belong to the previous sample, so they must be drawn
            // before the binding changes.
            fDraw();
            pBound = cEntry.first.get();
            pGL->glBindTexture(GL_TEXTURE_2D, pBound ? pBound->OpenGLName() : 0);
            // One texel of the sample is one texel of the face: no filtering, no mipmaps.
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        const unsigned f = cEntry.second;
        // A hidden face leaves iRunEnd as it was, so the next visible one starts a new run.
        if (f >= pMesh->FaceCount() || !pMesh->IsFaceVisible(f))
            continue;
        // Visible quads 4, 5, 6 and 9 of one sample give two runs: 12 indices from byte 64 and 4
        // indices from byte 144. Entries in another order are still drawn correctly, only in more
        // runs.
        if (!aStarts.empty() && f == iRunEnd)
            aCounts.back() += GLsizei(iCorners);
        else
        {
            aStarts.push_back(reinterpret_cast<const void *>(uintptr_t(f) * iCorners * 4));
            aCounts.push_back(GLsizei(iCorners));
        }
        iRunEnd = f + 1;
    }
    // Draws the runs of the last sample, which no change of texture has flushed.
    fDraw();
    pGL->glDisableClientState(GL_VERTEX_ARRAY);
    pGL->glDisableClientState(GL_NORMAL_ARRAY);
    pGL->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    pGL->glDisableClientState(GL_COLOR_ARRAY);
    pGL->glBindBuffer(GL_ARRAY_BUFFER, 0);
    pGL->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    pGL->glBindTexture(GL_TEXTURE_2D, 0);
    for (GLenum eUnit = GL_TEXTURE1; eUnit <= GL_TEXTURE4; ++eUnit)
    {
        pGL->glActiveTexture(eUnit);
        pGL->glDisable(GL_TEXTURE_2D);
    }
    pGL->glActiveTexture(GL_TEXTURE0);
    // The client's active unit is not saved by glPushAttrib, so RenderSamples would not bring it
    // back.
    pGL->glClientActiveTexture(GL_TEXTURE0);
}

// Mixes the saved viewport at full weight with the sample render at s_fSampleWeight, then copies
// the result to the window. The target texture and the mixer are made on first use and kept until
// Release.
void PtexSamplePreview::Composite(int iWidth, int iHeight, unsigned iWindowFramebuffer)
{
    GL *pGL = detail::CurrentGLFunctions();
    if (!m_pComposite)
    {
        m_pComposite = NewTexture();
        if (m_pComposite)
            m_pComposite->Create(unsigned(iWidth), unsigned(iHeight), 4, Image::e32float);
    }
    if (!m_pMixer)
        m_pMixer.reset(dynamic_cast<TextureMixer *>(Kernel()->CreateClassInstance(TextureMixer::StaticClass())));
    if (!m_pComposite || !m_pMixer)
        return;
    for (Texture *pTexture : {m_pViewportCopy.get(), m_pSampleRender.get(), m_pComposite.get()})
        pTexture->SetLocation(1);
    m_pMixer->SetLayerCount(2);
    m_pMixer->SetLayerData(0, int(m_pViewportCopy->OpenGLName()), 1.0f, 0, 1.0f);
    m_pMixer->SetLayerData(1, int(m_pSampleRender->OpenGLName()), s_fSampleWeight, 0, 1.0f);
    m_pMixer->SetBlendMode(0);
    m_pMixer->Mix(m_pComposite.get(), unsigned(iWidth), unsigned(iHeight), Image::e32float);
    // The helper framebuffer serves only as the source of the blit. Source and target rectangles
    // are the same size, so pixels are copied one to one.
    pGL->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_iFrameBuffer);
    pGL->glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pComposite->OpenGLName(), 0);
    pGL->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, iWindowFramebuffer);
    pGL->glBlitFramebuffer(0, 0, iWidth, iHeight, 0, 0, iWidth, iHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The helper is unbound again, so later reads come from the window.
    pGL->glBindFramebuffer(GL_READ_FRAMEBUFFER, iWindowFramebuffer);
}

// Opens its own context scope, so it can be called from the destructor as well as from Draw, and a
// repeated call finds nothing left to free. The sample maps are left to Clear and the destructor.
void PtexSamplePreview::Release()
{
    detail::ViewContextScope cContext;
    GL *pGL = detail::CurrentGLFunctions();
    DeleteBuffers();
    if (m_iFrameBuffer != 0 && pGL)
        pGL->glDeleteFramebuffers(1, &m_iFrameBuffer);
    // Zero makes the next SetGenerator or Draw create a new framebuffer instead of binding the
    // deleted name.
    m_iFrameBuffer = 0;
    m_pSampleRender.reset();
    m_pViewportCopy.reset();
    m_pComposite.reset();
    m_pMixer.reset();
    m_iViewportWidth = 0;
    m_iViewportHeight = 0;
}

} // namespace kalvex
