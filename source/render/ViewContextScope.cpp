/*
 * Holds two scope guards for the current OpenGL context: one switches to the view's context and
 * back, the other only restores what was current when it was built. Both remember the context
 * together with its surface, since making a context current needs the two.
 */
#include "render/ViewContextScope.h"

#include "render/SceneView.h"

#include <QtGui/QOpenGLContext>

namespace kalvex::detail {

ViewContextScope::ViewContextScope()
{
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    SceneView *pView = SceneView::Current();
    if (!pView || !pView->isValid() || pView->context() == pCurrent)
    {
        m_bCurrent = pCurrent != nullptr;
        return;
    }
    // Noted before makeCurrent replaces the current context.
    m_pPrevious = pCurrent;
    m_pPreviousSurface = pCurrent ? pCurrent->surface() : nullptr;
    pView->makeCurrent();
    m_bCurrent = QOpenGLContext::currentContext() != nullptr;
    m_bMadeCurrent = true;
}

ViewContextScope::~ViewContextScope()
{
    if (!m_bMadeCurrent)
        return;
    // The QPointer is null if the earlier context was destroyed meanwhile; the view's context is
    // then released instead.
    if (m_pPrevious && m_pPreviousSurface)
        m_pPrevious->makeCurrent(m_pPreviousSurface);
    else if (SceneView *pView = SceneView::Current())
        pView->doneCurrent();
}

CurrentContextKeeper::CurrentContextKeeper()
    : m_pPrevious(QOpenGLContext::currentContext()), m_pPreviousSurface(m_pPrevious ? m_pPrevious->surface() : nullptr)
{
}

CurrentContextKeeper::~CurrentContextKeeper()
{
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    if (m_pPrevious && m_pPreviousSurface)
    {
        // The surface is compared too, as the same context may now be current on another one.
        if (pCurrent != m_pPrevious || m_pPrevious->surface() != m_pPreviousSurface)
            m_pPrevious->makeCurrent(m_pPreviousSurface);
    }
    else if (pCurrent)
        pCurrent->doneCurrent();
}

} // namespace kalvex::detail
