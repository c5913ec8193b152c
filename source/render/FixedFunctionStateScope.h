#pragma once
// Saves the fixed-function OpenGL state that an overlay drawing changes and puts it back when
// the drawing ends, on every path out of it: all attribute groups, the projection and
// model-view matrices and the current matrix mode.

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex::detail {

/// Pushes the attributes and both matrices on construction; pops them in reverse order and
/// selects the matrix mode that was current before on destruction. The model-view matrix is
/// current while the scope lives, unless the drawing selects another.
/// Thread-safety: the thread whose context is current.
class FixedFunctionStateScope
{
public:
    explicit FixedFunctionStateScope(QOpenGLFunctions_4_5_Compatibility &cGL) : m_cGL(cGL)
    {
        m_cGL.glGetIntegerv(GL_MATRIX_MODE, &m_iMatrixMode);
        m_cGL.glPushAttrib(GL_ALL_ATTRIB_BITS);
        m_cGL.glMatrixMode(GL_PROJECTION);
        m_cGL.glPushMatrix();
        m_cGL.glMatrixMode(GL_MODELVIEW);
        m_cGL.glPushMatrix();
    }
    ~FixedFunctionStateScope()
    {
        m_cGL.glMatrixMode(GL_MODELVIEW);
        m_cGL.glPopMatrix();
        m_cGL.glMatrixMode(GL_PROJECTION);
        m_cGL.glPopMatrix();
        m_cGL.glPopAttrib();
        m_cGL.glMatrixMode(GLenum(m_iMatrixMode));
    }
    FixedFunctionStateScope(const FixedFunctionStateScope &) = delete;
    FixedFunctionStateScope &operator=(const FixedFunctionStateScope &) = delete;

private:
    QOpenGLFunctions_4_5_Compatibility &m_cGL;
    GLint m_iMatrixMode = GL_MODELVIEW;
};

} // namespace kalvex::detail
