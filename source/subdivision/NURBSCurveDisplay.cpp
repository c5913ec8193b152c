// Drawing a curve over the 3D view in immediate mode: the control points and polygon while
// an editor is attached, and the curve itself through GLU's NURBS renderer, which samples
// the same knots and points the evaluation uses.
#include "NURBSCurve.h"

#include "objectmodel/SceneServices.h"

#include <QtCore/QSize>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_1_1>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <GL/glu.h>

namespace kalvex {
namespace {

// Pixel centres sit at integer coordinates with this offset, as the pixel projection of
// the view's overlays expects.
constexpr double s_dPixelOffset = -0.375;

void DrawSpline(const Store<float> &aKnots, Store<float> &aPoints, int iOrder)
{
    GLUnurbsObj *pRenderer = gluNewNurbsRenderer();
    if (!pRenderer)
        return;
    gluBeginCurve(pRenderer);
    gluNurbsCurve(pRenderer, GLint(aKnots.ItemCount()), const_cast<float *>(aKnots.Items()), 3, aPoints.Items(), iOrder,
                  GL_MAP1_VERTEX_3);
    gluEndCurve(pRenderer);
    gluDeleteNurbsRenderer(pRenderer);
}

} // namespace

void NURBSCurve::Display(bool bSetupProjection)
{
    if (!m_bVisible)
        return;
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    auto *f = pContext ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_1_1>(pContext) : nullptr;
    if (!f)
        return;

    if (bSetupProjection)
    {
        const QSize cViewport = detail::SceneServices::Current().CameraViewportSize();
        f->glMatrixMode(GL_PROJECTION);
        f->glLoadIdentity();
        f->glOrtho(s_dPixelOffset, cViewport.width() + s_dPixelOffset, cViewport.height() + s_dPixelOffset, s_dPixelOffset,
                   -100.0, 100.0);
        f->glMatrixMode(GL_MODELVIEW);
        f->glLoadIdentity();
    }

    const Matrix cPlacement = GetMatrix();
    const int n = m_iCount < int(m_aCPs.ItemCount()) ? m_iCount : int(m_aCPs.ItemCount());
    Store<float> aPoints("NURBSCurve temp");
    if (n > 0 && !aPoints.SetItemCount(uint32_t(3 * n)))
        return;
    for (int i = 0; i < n; ++i)
    {
        const Vector cPoint = m_aCPs[uint32_t(i)] * cPlacement;
        aPoints[uint32_t(3 * i)] = cPoint.x;
        aPoints[uint32_t(3 * i + 1)] = cPoint.y;
        aPoints[uint32_t(3 * i + 2)] = cPoint.z;
    }

    f->glEnable(GL_LINE_SMOOTH);
    f->glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    f->glLineWidth(0.6f);

    if (m_bEditing)
    {
        f->glPointSize(6.0f);
        f->glBegin(GL_POINTS);
        for (int i = 0; i < n; ++i)
        {
            if (i == m_iSelected)
                f->glColor3f(1.0f, 1.0f, 0.0f);
            else
                f->glColor3f(0.4f, 0.0f, 0.4f);
            f->glVertex3fv(&aPoints[uint32_t(3 * i)]);
        }
        f->glEnd();
        f->glColor3f(0.9f, 0.0f, 0.9f);
        f->glBegin(GL_LINE_STRIP);
        for (int i = 0; i < n; ++i)
            f->glVertex3fv(&aPoints[uint32_t(3 * i)]);
        f->glEnd();
    }

    if (m_iDegree >= 0 && m_iDegree < n && m_aKnots.ItemCount() == uint32_t(n + m_iDegree + 1))
    {
        f->glColor3f(0.0f, 1.0f, 0.0f);
        DrawSpline(m_aKnots, aPoints, m_iDegree + 1);
    }

    f->glLineWidth(1.0f);
    f->glDisable(GL_LINE_SMOOTH);
    f->glFlush();
}

} // namespace kalvex
