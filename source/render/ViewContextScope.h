#pragma once
// An OpenGL context for work on textures outside the view's paint.

#include <QtCore/QPointer>

class QOpenGLContext;
class QSurface;

namespace kalvex::detail {

/// Makes the scene view's OpenGL context current for its lifetime, unless it already is
/// (inside the view's paint). Another current context, such as the one the window composes
/// its widgets with, shares the view's textures but not its framebuffers, so work on it
/// would draw nowhere: the view's context takes its place, and the context current before
/// is made current again at the end (none is released). Without a view whose context exists,
/// whatever context is current stays so, and `IsCurrent` says whether there is one.
/// Thread-safety: GUI thread only.
class ViewContextScope
{
public:
    ViewContextScope();
    ~ViewContextScope();
    ViewContextScope(const ViewContextScope &) = delete;
    ViewContextScope &operator=(const ViewContextScope &) = delete;

    bool IsCurrent() const { return m_bCurrent; }

private:
    bool m_bCurrent = false;
    bool m_bMadeCurrent = false;
    QPointer<QOpenGLContext> m_pPrevious;
    QSurface *m_pPreviousSurface = nullptr;
};

/// Gives back, at the end of its lifetime, the OpenGL context that was current at its start
/// (or none), for code that makes a view's context current to paint at once. Its caller may
/// be half-way through work of its own in that context (a paint stroke asking for a redraw
/// between two dabs), which must not find its context gone afterwards.
/// Thread-safety: GUI thread only.
class CurrentContextKeeper
{
public:
    CurrentContextKeeper();
    ~CurrentContextKeeper();
    CurrentContextKeeper(const CurrentContextKeeper &) = delete;
    CurrentContextKeeper &operator=(const CurrentContextKeeper &) = delete;

private:
    QPointer<QOpenGLContext> m_pPrevious;
    QSurface *m_pPreviousSurface = nullptr;
};

} // namespace kalvex::detail
