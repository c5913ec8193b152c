#pragma once
/// \file GLContextScope.h
/// Making a remembered OpenGL context current for a moment, to release what was made in it.

#include <QtCore/QPointer>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QSurface;

namespace kalvex {

/// While it lives, the context is current: as it was when it already is, otherwise on an
/// off-screen surface of its own, and the context that was current before (if any) is made
/// current again afterwards. A null or destroyed context makes nothing current (`IsCurrent`
/// false), and so does one that cannot be made current.
/// Thread-safety: the GUI thread.
class GLContextScope
{
public:
    explicit GLContextScope(QOpenGLContext *pContext);
    ~GLContextScope();
    GLContextScope(const GLContextScope &) = delete;
    GLContextScope &operator=(const GLContextScope &) = delete;

    bool IsCurrent() const { return m_bCurrent; }

private:
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    QPointer<QOpenGLContext> m_pContext;
    QPointer<QOpenGLContext> m_pPrevious;
    QSurface *m_pPreviousSurface = nullptr;
    bool m_bCurrent = false;
    bool m_bSwitched = false;
};

} // namespace kalvex
