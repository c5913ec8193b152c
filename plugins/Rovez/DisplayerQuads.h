#pragma once
// Textured quads in view device coordinates, queued and sent to the card together.

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <vector>

namespace kalvex::detail {

/// Quads in device coordinates, each a texture modulated by white of a varying alpha and
/// blended over the view in the order they came. The joint display queues its icons and bands
/// here: the state and the vertex arrays are set once for them all, the quads go to the card
/// in an order that draws the same pixels with few changes of texture (`QuadDrawOrder`), quads
/// in a row with the same texture in one draw, and between draws only the texture changes.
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

    /// For a view of the size in pixels.
    DisplayerQuads(QOpenGLFunctions_4_5_Compatibility &gl, float fWidth, float fHeight);
    ~DisplayerQuads();
    DisplayerQuads(const DisplayerQuads &) = delete;
    DisplayerQuads &operator=(const DisplayerQuads &) = delete;

    /// The texture of the quads that follow.
    void Bind(unsigned iTexture);
    /// Sets a parameter of that texture for the quads that follow; those before keep the old value.
    void SetParameter(GLenum eParameter, GLint iValue);
    /// Queues a quad of that texture.
    void Add(const Corner (&aCorners)[4]);
    /// Sends what is queued to the card.
    void Flush();

private:
    /// A corner as the fixed pipeline takes it: the colour is white with the corner's alpha.
    struct Vertex
    {
        float m_aPosition[2], m_aTexCoord[2], m_aColor[4];
    };

    /// What reaches the card, in order: a texture bound, a parameter of the bound texture
    /// set, or a run of quads drawn.
    struct Step
    {
        enum Kind
        {
            eBind,
            eParameter,
            eDraw
        } m_eKind;
        GLenum m_iName;
        GLint m_iValue;
        GLint m_iFirst;
        GLsizei m_iCount;
    };

    /// Puts the queued quads in the order `QuadDrawOrder` gives, each parameter change after
    /// the quads before it and before those after it.
    void Reorder();

    QOpenGLFunctions_4_5_Compatibility &m_gl;
    /// Pixels a device unit.
    float m_fHalfWidth, m_fHalfHeight;
    std::vector<Vertex> m_aVertices;
    std::vector<Step> m_aSteps;
    /// The texture of the quads that follow, that of the first quads of the queue, and the
    /// one bound on the card.
    unsigned m_iTexture = 0;
    unsigned m_iQueueTexture = 0;
    unsigned m_iBound = 0;
};

} // namespace kalvex::detail
