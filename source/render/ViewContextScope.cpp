#include "render/ViewContextScope.h"

#include "render/SceneView.h"

#include <QtGui/QOpenGLContext>

namespace kalvex::detail {

ViewContextScope::ViewContextScope()
{
    if (QOpenGLContext::currentContext())
    {
        m_bCurrent = true;
        return;
    }
    SceneView *pView = SceneView::Current();
    if (!pView || !pView->isValid())
        return;
    pView->makeCurrent();
    m_bCurrent = QOpenGLContext::currentContext() != nullptr;
    m_bMadeCurrent = m_bCurrent;
}

ViewContextScope::~ViewContextScope()
{
    if (m_bMadeCurrent)
        if (SceneView *pView = SceneView::Current())
            pView->doneCurrent();
}

} // namespace kalvex::detail
