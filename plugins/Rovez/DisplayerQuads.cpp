/*
 * Records textured quads together with texture and parameter changes, then replays them through
 * OpenGL's fixed pipeline. Bind, SetParameter and Add append to a step list and a vertex array;
 * Flush has Reorder rewrite both and then walks the steps. Three texture names are kept apart: the
 * one the caller chose last, the one the queue began with and the one last bound on the card. The
 * constructor sets the state the draws rely on, so the destructor flushes before taking it down.
 */
#include "DisplayerQuads.h"

#include "DisplayerQuadOrder.h"


#include <algorithm>

namespace kalvex::detail {

// Identity matrices let positions through unchanged, so the view spans -1 to 1 on both axes. Half
// the size turns them into pixels from the centre: x = 0.5 in a view 800 wide is 0.5 * 400 = 200.
DisplayerQuads::DisplayerQuads(QOpenGLFunctions_4_5_Compatibility &gl, float fWidth, float fHeight)
    : m_gl(gl), m_fHalfWidth(0.5f * fWidth), m_fHalfHeight(0.5f * fHeight)
{
    m_gl.glActiveTexture(GL_TEXTURE0);
    m_gl.glEnable(GL_TEXTURE_2D);
    m_gl.glEnable(GL_BLEND);
    m_gl.glDisable(GL_LIGHTING);
    m_gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.glMatrixMode(GL_PROJECTION);
    m_gl.glLoadIdentity();
    m_gl.glMatrixMode(GL_MODELVIEW);
    m_gl.glLoadIdentity();
}

DisplayerQuads::~DisplayerQuads()
{
    Flush();
    m_gl.glDisable(GL_TEXTURE_2D);
    m_gl.glDisable(GL_BLEND);
    m_gl.glBlendFunc(GL_ONE, GL_ZERO);
    m_gl.glBindTexture(GL_TEXTURE_2D, 0);
}

// A repeated name adds no step, even across a Flush, so a queue may begin with quads and no bind
// step.
void DisplayerQuads::Bind(unsigned iTexture)
{
    if (iTexture == m_iTexture)
        return;
    m_aSteps.push_back({Step::eBind, iTexture, 0, 0, 0});
    m_iTexture = iTexture;
}

void DisplayerQuads::SetParameter(GLenum eParameter, GLint iValue)
{
    m_aSteps.push_back({Step::eParameter, eParameter, iValue, 0, 0});
}

void DisplayerQuads::Add(const Corner (&aCorners)[4])
{
    if (m_aSteps.empty() || m_aSteps.back().m_eKind != Step::eDraw)
        m_aSteps.push_back({Step::eDraw, 0, 0, GLint(m_aVertices.size()), 0});
    m_aSteps.back().m_iCount += 4;
    for (const Corner &c : aCorners)
        m_aVertices.push_back({{c.m_fX, c.m_fY}, {c.m_fS, c.m_fT}, {1.0f, 1.0f, 1.0f, c.m_fAlpha}});
}

void DisplayerQuads::Reorder()
{
    std::vector<Step> aSteps;
    std::vector<Vertex> aVertices;
    aVertices.reserve(m_aVertices.size());
    // The first quads may have no bind step before them, and the card may hold another texture
    // than the caller chose last, so both names are carried over from the previous Flush.
    unsigned iTexture = m_iQueueTexture, iBound = m_iBound;
    // The quads since the last parameter change, which only they may be reordered among.
    std::vector<QuadCorners> aQuads;
    std::vector<GLint> aFirst;
    // With 0 bound, far apart quads of textures 1, 2, 1 come back as 0, 2, 1: bind 1, draw 8
    // vertices from 0, bind 2, draw 4 from 8. The vertices are copied in the new order because a
    // draw takes a contiguous range.
    const auto fEmit = [&] {
        for (const unsigned k : QuadDrawOrder(aQuads))
        {
            if (aQuads[k].m_iTexture != iBound)
            {
                iBound = aQuads[k].m_iTexture;
                aSteps.push_back({Step::eBind, iBound, 0, 0, 0});
            }
            if (aSteps.empty() || aSteps.back().m_eKind != Step::eDraw)
                aSteps.push_back({Step::eDraw, 0, 0, GLint(aVertices.size()), 0});
            aSteps.back().m_iCount += 4;
            aVertices.insert(aVertices.end(), m_aVertices.begin() + aFirst[k], m_aVertices.begin() + aFirst[k] + 4);
        }
        aQuads.clear();
        aFirst.clear();
    };
    for (const Step &c : m_aSteps)
        switch (c.m_eKind)
        {
        case Step::eBind:
            iTexture = c.m_iName;
            break;
        case Step::eParameter:
            // A parameter acts on the bound texture, so the quads before it go out first and its
            // own texture is bound even if no quad used it.
            fEmit();
            if (iTexture != iBound)
            {
                iBound = iTexture;
                aSteps.push_back({Step::eBind, iBound, 0, 0, 0});
            }
            aSteps.push_back(c);
            break;
        case Step::eDraw:
            for (GLint v = c.m_iFirst; v < c.m_iFirst + c.m_iCount; v += 4)
            {
                QuadCorners b{iTexture, {}};
                for (int k = 0; k < 4; ++k)
                {
                    const float *p = m_aVertices[size_t(v + k)].m_aPosition;
                    b.m_aCorners[k][0] = p[0] * m_fHalfWidth;
                    b.m_aCorners[k][1] = p[1] * m_fHalfHeight;
                }
                aQuads.push_back(b);
                aFirst.push_back(v);
            }
            break;
        }
    fEmit();
    m_aSteps.swap(aSteps);
    m_aVertices.swap(aVertices);
}

void DisplayerQuads::Flush()
{
    if (m_aSteps.empty())
        return;
    // Read before Reorder, which may put another quad's corner last.
    const float fLastAlpha = m_aVertices.empty() ? 1.0f : m_aVertices.back().m_aColor[3];
    Reorder();
    // Position (x, y, 0, 1) and texture coordinates (s, t, 0, 1) on unit 0, as a quad drawn
    // vertex by vertex gives them; one set of arrays for every draw.
    if (!m_aVertices.empty())
    {
        const GLsizei iStride = sizeof(Vertex);
        const Vertex &v = m_aVertices.front();
        // With no buffer bound, the pointers below are addresses in m_aVertices that each
        // glDrawArrays reads, so the vector must not change until the loop ends.
        m_gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        m_gl.glClientActiveTexture(GL_TEXTURE0);
        m_gl.glEnableClientState(GL_VERTEX_ARRAY);
        m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl.glEnableClientState(GL_COLOR_ARRAY);
        m_gl.glVertexPointer(2, GL_FLOAT, iStride, v.m_aPosition);
        m_gl.glTexCoordPointer(2, GL_FLOAT, iStride, v.m_aTexCoord);
        m_gl.glColorPointer(4, GL_FLOAT, iStride, v.m_aColor);
    }
    for (const Step &c : m_aSteps)
        switch (c.m_eKind)
        {
        case Step::eBind:
            m_gl.glBindTexture(GL_TEXTURE_2D, c.m_iName);
            m_iBound = c.m_iName;
            break;
        case Step::eParameter:
            m_gl.glTexParameteri(GL_TEXTURE_2D, c.m_iName, c.m_iValue);
            break;
        case Step::eDraw:
            m_gl.glDrawArrays(GL_QUADS, c.m_iFirst, c.m_iCount);
            break;
        }
    if (!m_aVertices.empty())
    {
        m_gl.glDisableClientState(GL_COLOR_ARRAY);
        m_gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl.glDisableClientState(GL_VERTEX_ARRAY);
        // Drawing with a colour array leaves the current colour undefined, so it is set outright.
        m_gl.glColor4f(1.0f, 1.0f, 1.0f, fLastAlpha);
    }
    m_aSteps.clear();
    m_aVertices.clear();
    m_iQueueTexture = m_iTexture;
}

} // namespace kalvex::detail
