/*
 * Draws a subdivision level with fixed-function OpenGL in the current context, either as a colour
 * frame copied into an image or as a depth picture kept in a texture. A colour frame first looks
 * up the layer tile of each face, then sets up a temporary `Target`, clears it, draws the level
 * and reads the rows back. A depth picture takes the same path without tiles, with the texture of
 * the `DepthView` attached in place of a depth buffer. `Target` saves the state it changes and
 * puts it back when it goes out of scope, so reading back has to happen while it lives. Without a
 * current context both kinds of drawing return without doing anything.
 */
#include "support/paint/HeadlessPaintRender.h"

#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Image.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TexturePool.h"
#include "Transformation.h"
#include "foundation/XTransformation.h"
#include "render/XCamera.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <array>
#include <cmath>
#include <vector>

namespace kalvex::test {

namespace {

/// A depth texture made here, seen as a `Texture` by the brush.
class DepthTexture : public Texture
{
public:
    // The name is only borrowed: the `DepthView` that made the texture deletes it.
    DepthTexture(unsigned iName, unsigned iSide) : m_iName(iName), m_iSide(iSide) {}
    unsigned OpenGLName() const override { return m_iName; }
    unsigned Width() const override { return m_iSide; }
    unsigned Height() const override { return m_iSide; }

private:
    unsigned m_iName;
    unsigned m_iSide;
};

/// Draws into a colour and depth target of the size for as long as it lives.
class Target
{
public:
    Target(QOpenGLFunctions_4_5_Compatibility &cGL, int iWidth, int iHeight, GLuint iDepthTexture)
        : m_cGL(cGL), m_iWidth(iWidth), m_iHeight(iHeight)
    {
        m_cGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_iPrevious);
        // Read-backs go to memory, not to a pixel buffer another part left bound.
        m_cGL.glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &m_iPackBuffer);
        m_cGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        m_cGL.glGetIntegerv(GL_VIEWPORT, m_aViewport.data());
        m_cGL.glGenFramebuffers(1, &m_iFramebuffer);
        m_cGL.glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
        m_cGL.glGenRenderbuffers(1, &m_iColour);
        m_cGL.glBindRenderbuffer(GL_RENDERBUFFER, m_iColour);
        m_cGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, iWidth, iHeight);
        m_cGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_iColour);
        // With a texture given, m_iDepth stays 0, so the destructor leaves the caller's texture
        // alone and the depths survive the target. Otherwise the target makes a depth buffer of
        // its own and deletes it at the end.
        if (iDepthTexture)
            m_cGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, iDepthTexture, 0);
        else
        {
            m_cGL.glGenRenderbuffers(1, &m_iDepth);
            m_cGL.glBindRenderbuffer(GL_RENDERBUFFER, m_iDepth);
            m_cGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, iWidth, iHeight);
            m_cGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_iDepth);
        }
        m_cGL.glDrawBuffer(GL_COLOR_ATTACHMENT0);
        m_cGL.glReadBuffer(GL_COLOR_ATTACHMENT0);
        m_cGL.glViewport(0, 0, iWidth, iHeight);
        // These groups hold what drawing the level changes: the enables, the depth function, the
        // clear values, the texture bindings and environment. The viewport, framebuffer and pack
        // buffer are not among them and are therefore saved by hand above.
        m_cGL.glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT | GL_TEXTURE_BIT);
        // The scissor and the write masks also limit glClear, so values left from earlier drawing
        // could keep old pixels in the target.
        m_cGL.glDisable(GL_SCISSOR_TEST);
        m_cGL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        m_cGL.glDepthMask(GL_TRUE);
    }
    ~Target()
    {
        // The attributes are popped while this framebuffer is still bound, because the colour
        // group includes the draw buffer, which belongs to the bound framebuffer; after the switch
        // it would be set on the previous one.
        m_cGL.glPopAttrib();
        m_cGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(m_iPackBuffer));
        m_cGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_iPrevious));
        m_cGL.glViewport(m_aViewport[0], m_aViewport[1], m_aViewport[2], m_aViewport[3]);
        m_cGL.glDeleteRenderbuffers(1, &m_iColour);
        if (m_iDepth)
            m_cGL.glDeleteRenderbuffers(1, &m_iDepth);
        m_cGL.glDeleteFramebuffers(1, &m_iFramebuffer);
    }
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;

    /// The colour picture into the image's rows, the lowest row first.
    void ReadInto(Image &cImage) const
    {
        cImage.Create(unsigned(m_iWidth), unsigned(m_iHeight), 4, Image::e8integer, false, PixelDescriptor::eRGBA);
        std::vector<uint8_t> aRow(size_t(m_iWidth) * 4);
        m_cGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The image hands out its memory row by row, so each row is read with its own call, and a
        // row without memory is skipped.
        for (int y = 0; y < m_iHeight; ++y)
            if (void *pRow = cImage.Data(y, true))
                m_cGL.glReadPixels(0, y, m_iWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, pRow);
    }

private:
    QOpenGLFunctions_4_5_Compatibility &m_cGL;
    int m_iWidth, m_iHeight;
    GLint m_iPrevious = 0;
    GLint m_iPackBuffer = 0;
    std::array<GLint, 4> m_aViewport{};
    GLuint m_iFramebuffer = 0, m_iColour = 0, m_iDepth = 0;
};

} // namespace

kalvex::Matrix HeadlessPaintRender::LocalToWorld(const SubdivisionLevel &cLevel)
{
    const Geometry *pGeometry = cLevel.Geometry();
    const Transformation *pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
    return pPlacement ? pPlacement->LocalToWorldMatrix() : kalvex::Matrix().SetIdentity();
}

/// A view whose state is the depth picture drawn last.
class HeadlessPaintRender::DepthView : public kalvex::ViewPort
{
public:
    explicit DepthView(unsigned iSide) : m_iSide(iSide) {}
    ~DepthView() override
    {
        // Deleting needs a current context, so the object should be destroyed while one is
        // current; the name is 0 if no depth picture was ever asked for.
        if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions(); pGL && m_iName)
            pGL->glDeleteTextures(1, &m_iName);
    }
    int Width() override { return int(m_iSide); }
    int Height() override { return int(m_iSide); }
    kalvex::ViewPortState ViewPortState() override
    {
        kalvex::ViewPortState cState;
        // The pointer is null until the first `DepthName` call, and the view keeps ownership, so
        // the state must not be used after the view is gone.
        cState.m_pDepth = m_pDepth.get();
        return cState;
    }
    /// The depth texture, made at the first call.
    GLuint DepthName(QOpenGLFunctions_4_5_Compatibility &cGL)
    {
        // Making the texture here rather than in the constructor lets the view be built without a
        // current context.
        if (!m_iName)
        {
            cGL.glGenTextures(1, &m_iName);
            cGL.glBindTexture(GL_TEXTURE_2D, m_iName);
            cGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, GLsizei(m_iSide), GLsizei(m_iSide), 0,
                             GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
            // The texture has a single level, which the default mipmapping filter would treat as
            // incomplete; nearest also keeps depths on either side of an edge from being blended.
            cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            cGL.glBindTexture(GL_TEXTURE_2D, 0);
            m_pDepth = std::make_unique<DepthTexture>(m_iName, m_iSide);
        }
        return m_iName;
    }

private:
    unsigned m_iSide;
    GLuint m_iName = 0;
    std::unique_ptr<DepthTexture> m_pDepth;
};

// The level, layer and camera are held by reference and must outlive this object. The renderer is
// installed by the last member initialiser, when the view already exists.
HeadlessPaintRender::HeadlessPaintRender(const SubdivisionLevel &cLevel, TexturePool &cLayer, XCamera &cCamera, int iSide)
    : m_cLevel(cLevel), m_cLayer(cLayer), m_cCamera(cCamera), m_iSide(iSide),
      m_pView(std::make_unique<DepthView>(unsigned(iSide))), m_pPrevious(detail::SetFrameRenderer(this))
{
}

HeadlessPaintRender::~HeadlessPaintRender()
{
    // Puts back the renderer found at construction, so objects whose lifetimes overlap must be
    // destroyed in reverse order of their creation.
    detail::SetFrameRenderer(m_pPrevious);
}

kalvex::ViewPort *HeadlessPaintRender::View() const
{
    return m_pView.get();
}

kalvex::Camera *HeadlessPaintRender::ViewCamera() const
{
    return &m_cCamera;
}

std::vector<unsigned> HeadlessPaintRender::FaceTiles() const
{
    // Asked before anything is drawn: a tile's first use may draw into a frame buffer of its own.
    std::vector<unsigned> aNames(m_cLevel.FaceCount(), 0u);
    const bool bQuads = m_cLevel.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4u : 3u;
    for (unsigned f = 0; f < m_cLevel.FaceCount(); ++f)
    {
        float u = 0.0f, v = 0.0f;
        for (unsigned k = 0; k < iCorners; ++k)
        {
            const TC &t = bQuads ? m_cLevel.QuadVertexTC(f, k) : m_cLevel.TriangleVertexTC(f, k);
            u += t.u / float(iCorners);
            v += t.v / float(iCorners);
        }
        // The centre decides the tile because corners may lie on a tile border: corners at u = 1,
        // 2, 2, 1 average to 1.5, which gives tile 1, while the corner at 2 alone would give tile
        // 2. A face without a tile keeps the name 0.
        const float fU = std::floor(u), fV = std::floor(v);
        if (Texture *pTile =
                m_cLayer.Tile(AxisAlignedBoundingBox(Vector(fU, fV, 0.0f), Vector(fU + 1.0f, fV + 1.0f, 0.0f)), false))
            aNames[f] = pTile->OpenGLName();
    }
    return aNames;
}

// Expects a current context and a bound target, which the callers ensure; the function pointer is
// not checked here.
void HeadlessPaintRender::DrawLevel(const std::vector<unsigned> &aTiles) const
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    // As the view does for each frame: the camera's view matrix from its placement, which the
    // brush's source placement and the screen projection read.
    if (const XTransformation *pPlacement = m_cCamera.TransformationImpl())
        m_cCamera.SetViewMatrix(pPlacement->InversePlacementMatrix());
    // Must follow the view matrix update above, so that the frame shows the camera where it is now
    // placed.
    kalvex::Matrix cClip = m_cCamera.Matrix(true);
    // Fixed-function drawing: whatever program the layer mixer or the brush left bound is put
    // aside meanwhile.
    GLint iProgram = 0;
    pGL->glGetIntegerv(GL_CURRENT_PROGRAM, &iProgram);
    pGL->glUseProgram(0);
    pGL->glMatrixMode(GL_PROJECTION);
    // Neither the matrix stacks nor the current program belong to the attributes `Target` pushes,
    // so both are saved here and put back at the end.
    pGL->glPushMatrix();
    pGL->glLoadMatrixf(&cClip(0, 0));
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPushMatrix();
    // The level's own positions, placed in the world by its geometry.
    kalvex::Matrix cPlacement = LocalToWorld(m_cLevel);
    pGL->glLoadMatrixf(&cPlacement(0, 0));
    pGL->glEnable(GL_DEPTH_TEST);
    pGL->glDepthFunc(GL_LESS);
    // Faces are drawn from both sides, so the winding of the level does not matter and the depth
    // test alone decides which one is seen.
    pGL->glDisable(GL_CULL_FACE);
    pGL->glDisable(GL_BLEND);
    pGL->glDisable(GL_LIGHTING);
    pGL->glActiveTexture(GL_TEXTURE0);
    const bool bQuads = m_cLevel.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4u : 3u;
    for (unsigned f = 0; f < m_cLevel.FaceCount(); ++f)
    {
        std::array<Vector, 4> aPosition;
        std::array<TC, 4> aTC;
        float u = 0.0f, v = 0.0f;
        for (unsigned k = 0; k < iCorners; ++k)
        {
            aPosition[k] = bQuads ? m_cLevel.QuadVertexPosition(f, k) : m_cLevel.TriangleVertexPosition(f, k);
            aTC[k] = bQuads ? m_cLevel.QuadVertexTC(f, k) : m_cLevel.TriangleVertexTC(f, k);
            u += aTC[k].u / float(iCorners);
            v += aTC[k].v / float(iCorners);
        }
        // The face's tile is the one under its centre; its coordinates are taken within it.
        const float fU = std::floor(u), fV = std::floor(v);
        // An empty list, as `RenderDepth` passes, fails the size check for every face, so all are
        // drawn plain.
        if (f < aTiles.size() && aTiles[f])
        {
            pGL->glEnable(GL_TEXTURE_2D);
            pGL->glBindTexture(GL_TEXTURE_2D, aTiles[f]);
            pGL->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        }
        else
            pGL->glDisable(GL_TEXTURE_2D);
        pGL->glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // One fan serves both kinds of face: a triangle is itself, and a quad becomes corners 0,
        // 1, 2 and 0, 2, 3.
        pGL->glBegin(GL_TRIANGLE_FAN);
        for (unsigned k = 0; k < iCorners; ++k)
        {
            // Subtracting the tile's lower corner maps its unit square to 0 … 1, so u = 1.25 in
            // tile 1 reads at 0.25. The corner must be worked out as in `FaceTiles`, or the face
            // would read the wrong part of its tile.
            pGL->glTexCoord2f(aTC[k].u - fU, aTC[k].v - fV);
            pGL->glVertex3f(aPosition[k].x, aPosition[k].y, aPosition[k].z);
        }
        pGL->glEnd();
    }
    pGL->glBindTexture(GL_TEXTURE_2D, 0);
    pGL->glDisable(GL_TEXTURE_2D);
    pGL->glDisable(GL_DEPTH_TEST);
    pGL->glMatrixMode(GL_PROJECTION);
    pGL->glPopMatrix();
    pGL->glMatrixMode(GL_MODELVIEW);
    pGL->glPopMatrix();
    pGL->glUseProgram(GLuint(iProgram));
}

void HeadlessPaintRender::RenderFrame(int iWidth, int iHeight, Image &cTarget, bool)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // The counter moves only when a frame is really drawn, as the return above comes first.
    // Callers must ask for frames in pairs, since a single extra one would swap white and black
    // for those that follow.
    const float fBackground = m_iFrames++ % 2 == 0 ? 1.0f : 0.0f;
    const std::vector<unsigned> aTiles = FaceTiles();
    const Target cTargetBuffers(*pGL, iWidth, iHeight, 0);
    // Only the background changes between the two frames of a pair: a pixel no face covers is
    // white and then black, with alpha 0 in both.
    pGL->glClearColor(fBackground, fBackground, fBackground, 0.0f);
    pGL->glClearDepth(1.0);
    pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawLevel(aTiles);
    cTargetBuffers.ReadInto(cTarget);
}

void HeadlessPaintRender::RenderDepth()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // The depth texture is made, if need be, before the target is set up, since it is an argument
    // of the constructor. The colour buffer is discarded with the target; the depths stay in the
    // texture.
    const Target cTargetBuffers(*pGL, m_iSide, m_iSide, m_pView->DepthName(*pGL));
    pGL->glClearDepth(1.0);
    pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawLevel({});
}

} // namespace kalvex::test
