#pragma once
// Textured quads in view device coordinates, queued while their picture stays the same.

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <vector>

namespace kalvex::detail {

/// The functions of the current context, kept for it; null without a context.
QOpenGLFunctions_4_5_Compatibility *DisplayerGL();

/// Quads in device coordinates, each a texture modulated by white of a varying alpha and
/// blended over the view. The joint display queues its icons and bands here: quads in a row
/// with the same texture go to the card in one draw, and the state is set once for them all.
/// Made with the context current. Drawing the queue ends with the current colour white of the
/// last corner's alpha, as drawing each quad alone did; the end leaves blending and texturing
/// off, the blend function one, zero, no texture bound and both matrices identity.
/// Thread-safety: GUI thread only.
class DisplayerQuads
{
public:
    struct Corner
    {
        float m_fX, m_fY, m_fS, m_fT, m_fAlpha;
    };

    explicit DisplayerQuads(QOpenGLFunctions_4_5_Compatibility &gl);
    ~DisplayerQuads();
    DisplayerQuads(const DisplayerQuads &) = delete;
    DisplayerQuads &operator=(const DisplayerQuads &) = delete;

    /// Binds the texture for the quads that follow; a change of texture draws the queue first.
    void Bind(unsigned iTexture);
    /// Sets a parameter of the bound texture, after drawing the quads queued with its old value.
    void SetParameter(GLenum eParameter, GLint iValue);
    /// Queues a quad of the bound texture.
    void Add(const Corner (&aCorners)[4]);
    /// Draws what is queued.
    void Flush();

private:
    /// A corner as the fixed pipeline takes it: the colour is white with the corner's alpha.
    struct Vertex
    {
        float m_aPosition[2], m_aTexCoord[2], m_aColor[4];
    };

    QOpenGLFunctions_4_5_Compatibility &m_gl;
    std::vector<Vertex> m_aVertices;
    unsigned m_iTexture = 0;
};

} // namespace kalvex::detail
