/*
 * Reads textures, framebuffers and state of the current context back into memory. The readers get
 * their functions from Functions, which throws without a context, and all but Integer hold a
 * SavedState on the stack, whose constructor sets tight packing and whose destructor puts the
 * saved state back. TexImage and FramebufferPixels copy straight out of GL, while DrawnTexels
 * renders the texture into a framebuffer of its own and reads that.
 */
#include "GLReadBack.h"

#include "CurrentGLFunctions.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <stdexcept>

namespace kalvex::test {

namespace {

QOpenGLFunctions_4_5_Compatibility &Functions()
{
    QOpenGLFunctions_4_5_Compatibility *pGL = kalvex::detail::CurrentGLFunctions();
    if (!pGL)
        throw std::runtime_error("no current OpenGL 4.5 compatibility context");
    return *pGL;
}

// Left without a definition, so a value type with no specialisation fails to compile. eTarget must
// hold T at full depth, or DrawnTexels would lose bits on the way.
template <typename T>
struct PixelType;
template <>
struct PixelType<uint8_t>
{
    static constexpr GLenum eType = GL_UNSIGNED_BYTE;
    static constexpr GLenum eTarget = GL_RGBA8;
};
template <>
struct PixelType<uint16_t>
{
    static constexpr GLenum eType = GL_UNSIGNED_SHORT;
    static constexpr GLenum eTarget = GL_RGBA16;
};
template <>
struct PixelType<float>
{
    static constexpr GLenum eType = GL_FLOAT;
    static constexpr GLenum eTarget = GL_RGBA32F;
};

// The count sizes the buffers GL writes into, so a format with several components needs its own
// case. Single ones such as GL_RED and GL_DEPTH_COMPONENT take the default.
int ChannelsOf(GLenum eFormat)
{
    switch (eFormat)
    {
    case GL_RGBA:
    case GL_BGRA:
        return 4;
    case GL_RGB:
    case GL_BGR:
        return 3;
    case GL_RG:
    case GL_LUMINANCE_ALPHA:
        return 2;
    default:
        return 1;
    }
}

// The pack state, framebuffers, program, viewport, texture and switches the readers change,
// put back as they were when it ends.
class SavedState
{
public:
    explicit SavedState(QOpenGLFunctions_4_5_Compatibility &cGL) : m_cGL(cGL)
    {
        // The readers bind their texture to unit 0.
        m_cGL.glGetIntegerv(GL_ACTIVE_TEXTURE, &m_iActiveUnit);
        // Switched before the loop because GL_TEXTURE_BINDING_2D is reported for the active unit;
        // the old unit has already been read.
        m_cGL.glActiveTexture(GL_TEXTURE0);
        for (size_t i = 0; i < std::size(s_aIntegers); ++i)
            m_cGL.glGetIntegerv(s_aIntegers[i], &m_aIntegers[i]);
        m_cGL.glGetIntegerv(GL_VIEWPORT, m_aViewport);
        for (size_t i = 0; i < std::size(s_aSwitches); ++i)
            m_aSwitches[i] = m_cGL.glIsEnabled(s_aSwitches[i]);
        // Rows must follow each other without gaps, as Pixels::at computes. With GL's default
        // alignment of 4, a row of three RGB byte pixels would take 12 bytes instead of 9.
        m_cGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        m_cGL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        m_cGL.glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        m_cGL.glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        // While a pack buffer is bound, GL takes the pointer given to glReadPixels as an offset
        // into that buffer.
        m_cGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
    // Needs the constructor's context to be current still. The two framebuffer bindings go back
    // separately, since they may have differed, and the active unit goes last, because the texture
    // binding has to be restored on unit 0.
    ~SavedState()
    {
        m_cGL.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(m_aIntegers[0]));
        m_cGL.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(m_aIntegers[1]));
        m_cGL.glUseProgram(GLuint(m_aIntegers[2]));
        m_cGL.glBindTexture(GL_TEXTURE_2D, GLuint(m_aIntegers[3]));
        m_cGL.glPixelStorei(GL_PACK_ALIGNMENT, m_aIntegers[4]);
        m_cGL.glPixelStorei(GL_PACK_ROW_LENGTH, m_aIntegers[5]);
        m_cGL.glPixelStorei(GL_PACK_SKIP_ROWS, m_aIntegers[6]);
        m_cGL.glPixelStorei(GL_PACK_SKIP_PIXELS, m_aIntegers[7]);
        m_cGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(m_aIntegers[8]));
        m_cGL.glViewport(m_aViewport[0], m_aViewport[1], m_aViewport[2], m_aViewport[3]);
        for (size_t i = 0; i < std::size(s_aSwitches); ++i)
            if (m_aSwitches[i])
                m_cGL.glEnable(s_aSwitches[i]);
            else
                m_cGL.glDisable(s_aSwitches[i]);
        m_cGL.glActiveTexture(GLenum(m_iActiveUnit));
    }
    SavedState(const SavedState &) = delete;
    SavedState &operator=(const SavedState &) = delete;

private:
    // The destructor picks the saved values by position, so a new entry belongs at the end and
    // needs its own restoring call there.
    static constexpr GLenum s_aIntegers[] = {GL_DRAW_FRAMEBUFFER_BINDING, GL_READ_FRAMEBUFFER_BINDING,
                                             GL_CURRENT_PROGRAM,          GL_TEXTURE_BINDING_2D,
                                             GL_PACK_ALIGNMENT,           GL_PACK_ROW_LENGTH,
                                             GL_PACK_SKIP_ROWS,           GL_PACK_SKIP_PIXELS,
                                             GL_PIXEL_PACK_BUFFER_BINDING};
    static constexpr GLenum s_aSwitches[] = {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_CULL_FACE};
    QOpenGLFunctions_4_5_Compatibility &m_cGL;
    GLint m_aIntegers[std::size(s_aIntegers)] = {};
    GLint m_iActiveUnit = GL_TEXTURE0;
    GLint m_aViewport[4] = {};
    GLboolean m_aSwitches[std::size(s_aSwitches)] = {};
};

GLuint CompileStage(QOpenGLFunctions_4_5_Compatibility &cGL, GLenum eStage, const char *pSource)
{
    const GLuint iShader = cGL.glCreateShader(eStage);
    cGL.glShaderSource(iShader, 1, &pSource, nullptr);
    cGL.glCompileShader(iShader);
    GLint iCompiled = 0;
    cGL.glGetShaderiv(iShader, GL_COMPILE_STATUS, &iCompiled);
    if (!iCompiled)
        throw std::runtime_error("the texel fetch shader does not compile");
    return iShader;
}

// Fetches the texel under each fragment, unfiltered, as the shader stage samples it.
GLuint TexelFetchProgram(QOpenGLFunctions_4_5_Compatibility &cGL)
{
    // gl_Vertex is passed on without the matrices, so corners at -1 and 1 fill the viewport
    // whatever matrices are loaded.
    static const char *const s_pVertex = "#version 130\nvoid main() { gl_Position = gl_Vertex; }\n";
    // gl_FragCoord lies at pixel centres, and ivec2 cuts off the half: the fragment at (3.5, 7.5)
    // fetches texel (3, 7).
    static const char *const s_pFragment = "#version 130\nuniform sampler2D texels;\n"
                                           "void main() { gl_FragColor = texelFetch(texels, ivec2(gl_FragCoord.xy), 0); }\n";
    const GLuint iVertex = CompileStage(cGL, GL_VERTEX_SHADER, s_pVertex);
    const GLuint iFragment = CompileStage(cGL, GL_FRAGMENT_SHADER, s_pFragment);
    const GLuint iProgram = cGL.glCreateProgram();
    cGL.glAttachShader(iProgram, iVertex);
    cGL.glAttachShader(iProgram, iFragment);
    cGL.glLinkProgram(iProgram);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    cGL.glDeleteShader(iVertex);
    cGL.glDeleteShader(iFragment);
    return iProgram;
}

} // namespace

template <typename T>
Pixels<T> DrawnTexels(GLuint iTexture)
{
    QOpenGLFunctions_4_5_Compatibility &cGL = Functions();
    const SavedState cSaved(cGL);
    Pixels<T> cPixels;
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &cPixels.width);
    cGL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &cPixels.height);
    cPixels.values.resize(size_t(cPixels.width) * size_t(cPixels.height) * 4);
    // A texture without a level 0 reports size 0; there is nothing to draw, and no GL objects have
    // been made yet.
    if (cPixels.values.empty())
        return cPixels;

    GLuint iColour = 0;
    GLuint iFramebuffer = 0;
    cGL.glGenRenderbuffers(1, &iColour);
    cGL.glBindRenderbuffer(GL_RENDERBUFFER, iColour);
    cGL.glRenderbufferStorage(GL_RENDERBUFFER, PixelType<T>::eTarget, cPixels.width, cPixels.height);
    cGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    cGL.glGenFramebuffers(1, &iFramebuffer);
    cGL.glBindFramebuffer(GL_FRAMEBUFFER, iFramebuffer);
    cGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, iColour);
    cGL.glDrawBuffer(GL_COLOR_ATTACHMENT0);
    cGL.glReadBuffer(GL_COLOR_ATTACHMENT0);
    cGL.glViewport(0, 0, cPixels.width, cPixels.height);
    // Each of these could drop or alter fragments, and the result must be the bare texels.
    // SavedState restores the same five; one added here must be added there too.
    for (GLenum eSwitch : {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_CULL_FACE})
        cGL.glDisable(eSwitch);

    // Level 0 alone makes the texture complete whatever its filters ask for.
    GLint iMaxLevel = 1000;
    // This setting belongs to the texture and is not held by SavedState, so it is put back below
    // while the texture is still bound.
    cGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &iMaxLevel);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    const GLuint iProgram = TexelFetchProgram(cGL);
    cGL.glUseProgram(iProgram);
    cGL.glUniform1i(cGL.glGetUniformLocation(iProgram, "texels"), 0);
    cGL.glBegin(GL_QUADS);
    cGL.glVertex2f(-1.0f, -1.0f);
    cGL.glVertex2f(1.0f, -1.0f);
    cGL.glVertex2f(1.0f, 1.0f);
    cGL.glVertex2f(-1.0f, 1.0f);
    cGL.glEnd();
    cGL.glReadPixels(0, 0, cPixels.width, cPixels.height, GL_RGBA, PixelType<T>::eType, cPixels.values.data());

    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, iMaxLevel);
    cGL.glUseProgram(0);
    cGL.glDeleteProgram(iProgram);
    cGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    cGL.glDeleteFramebuffers(1, &iFramebuffer);
    cGL.glDeleteRenderbuffers(1, &iColour);
    return cPixels;
}

// Reads the read framebuffer the caller has bound, as SavedState's constructor leaves that binding
// alone. Width and height must not be negative, since the casts to size_t would turn them into
// huge sizes.
template <typename T>
Pixels<T> FramebufferPixels(int x, int y, int iWidth, int iHeight, GLenum eFormat)
{
    QOpenGLFunctions_4_5_Compatibility &cGL = Functions();
    const SavedState cSaved(cGL);
    Pixels<T> cPixels{iWidth, iHeight, ChannelsOf(eFormat), {}};
    cPixels.values.resize(size_t(iWidth) * size_t(iHeight) * size_t(cPixels.channels));
    cGL.glReadPixels(x, y, iWidth, iHeight, eFormat, PixelType<T>::eType, cPixels.values.data());
    return cPixels;
}

template <typename T>
Pixels<T> TexImage(GLuint iTexture, GLenum eFormat)
{
    QOpenGLFunctions_4_5_Compatibility &cGL = Functions();
    const SavedState cSaved(cGL);
    Pixels<T> cPixels;
    cPixels.channels = ChannelsOf(eFormat);
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &cPixels.width);
    cGL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &cPixels.height);
    cPixels.values.resize(size_t(cPixels.width) * size_t(cPixels.height) * size_t(cPixels.channels));
    // GL writes the whole level, so the buffer must have the size queried above: 5 x 2 with GL_RGB
    // takes 30 values.
    cGL.glGetTexImage(GL_TEXTURE_2D, 0, eFormat, PixelType<T>::eType, cPixels.values.data());
    return cPixels;
}

GLint TexLevelParameter(GLuint iTexture, GLenum eParameter)
{
    QOpenGLFunctions_4_5_Compatibility &cGL = Functions();
    const SavedState cSaved(cGL);
    GLint iValue = 0;
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, eParameter, &iValue);
    return iValue;
}

// Only for single-valued parameters: GL_TEXTURE_BORDER_COLOR would write four integers into the
// one variable. If GL rejects the parameter, the result is 0.
GLint TexParameter(GLuint iTexture, GLenum eParameter)
{
    QOpenGLFunctions_4_5_Compatibility &cGL = Functions();
    const SavedState cSaved(cGL);
    GLint iValue = 0;
    cGL.glBindTexture(GL_TEXTURE_2D, iTexture);
    cGL.glGetTexParameteriv(GL_TEXTURE_2D, eParameter, &iValue);
    return iValue;
}

// Takes no SavedState, which would falsify the answer: GL_PACK_ALIGNMENT would read as 1 and
// GL_ACTIVE_TEXTURE as unit 0. States with several values, such as GL_VIEWPORT, do not fit iValue.
GLint Integer(GLenum eState)
{
    GLint iValue = 0;
    Functions().glGetIntegerv(eState, &iValue);
    return iValue;
}

// A new value type needs a PixelType specialisation as well as its three instantiations here.
template Pixels<uint8_t> DrawnTexels<uint8_t>(GLuint);
template Pixels<uint16_t> DrawnTexels<uint16_t>(GLuint);
template Pixels<float> DrawnTexels<float>(GLuint);
template Pixels<uint8_t> FramebufferPixels<uint8_t>(int, int, int, int, GLenum);
template Pixels<uint16_t> FramebufferPixels<uint16_t>(int, int, int, int, GLenum);
template Pixels<float> FramebufferPixels<float>(int, int, int, int, GLenum);
template Pixels<uint8_t> TexImage<uint8_t>(GLuint, GLenum);
template Pixels<uint16_t> TexImage<uint16_t>(GLuint, GLenum);
template Pixels<float> TexImage<float>(GLuint, GLenum);

} // namespace kalvex::test
