/*
 * Makes an OpenGL context current for the lifetime of a scope object, on an offscreen surface of
 * its own, and afterwards puts back the context and surface that were current before. A null or
 * already current context is left alone.
 */
#include "Shadercoat/GLContextScope.h"

#include <QtGui/QOffscreenSurface>
#include <QtGui/QOpenGLContext>

namespace kalvex {

GLContextScope::GLContextScope(QOpenGLContext *pContext) : m_pContext(pContext)
{
    if (!pContext)
        return;
    QOpenGLContext *pCurrent = QOpenGLContext::currentContext();
    if (pCurrent == pContext)
    {
        m_bCurrent = true;
        return;
    }
    m_pPrevious = pCurrent;
    m_pPreviousSurface = pCurrent ? pCurrent->surface() : nullptr;
    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(pContext->format());
    m_pSurface->create();
    m_bCurrent = m_pSurface->isValid() && pContext->makeCurrent(m_pSurface.get());
    // Set even when makeCurrent failed, so the destructor still restores the previous context.
    m_bSwitched = true;
}

GLContextScope::~GLContextScope()
{
    if (!m_bSwitched)
        return;
    if (m_bCurrent && m_pContext)
        m_pContext->doneCurrent();
    if (m_pPrevious && m_pPreviousSurface)
        m_pPrevious->makeCurrent(m_pPreviousSurface);
}

} // namespace kalvex
