#include "MarqueeDisplayer.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Matrix.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

namespace kalvex {

namespace {

} // namespace

MarqueeDisplayer::MarqueeDisplayer()
    : Node(QString(), QString()), m_pMarqueeBrush(this, QStringLiteral("marqueeBrush")),
      m_pSelectedBrush(this, QStringLiteral("selectedBrush")), m_eDraw(this, QString())
{
    // Holding the active brush before the link is made keeps the link on the kernel's
    // attribute: a link that had to take up a new brush would follow that brush instead.
    BrushOperation *pActive = Kernel()->m_pActiveBrush.Value();
    m_pSelectedBrush.SetValue(pActive, Attribute::tfSilent);
    m_pSelectedBrush.Connect(Kernel()->m_pActiveBrush);
    m_pMarqueeBrush.SetValue(dynamic_cast<MarqueeBrush *>(pActive), Attribute::tfSilent);
    m_eDraw.Connect(Kernel()->m_eDrawOverlays);
}

MarqueeDisplayer::~MarqueeDisplayer() = default;

void MarqueeDisplayer::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (&cAttribute != &m_pSelectedBrush || eType != etValueChanged)
        return;
    m_pMarqueeBrush.SetValue(dynamic_cast<MarqueeBrush *>(m_pSelectedBrush.Value()), Attribute::tfSilent);
}

void MarqueeDisplayer::OnEvent(const EventGate &cGate)
{
    if (!(cGate == m_eDraw))
        return;
    const MarqueeBrush *pBrush = m_pMarqueeBrush.Value();
    if (!pBrush || pBrush->PolygonPoints().isEmpty())
        return;
    DrawPolygon(pBrush->PolygonPoints());
}

void MarqueeDisplayer::DrawPolygon(const QVector<Vector> &aPolygon) const
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    QOpenGLFunctions_4_5_Compatibility &gl = *pGL;
    // View coordinates map to device coordinates through identity matrices; they are left
    // loaded, as every overlay sets its own.
    Matrix cIdentity;
    cIdentity.SetIdentity();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadMatrixf(cIdentity);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadMatrixf(cIdentity);

    gl.glColor4f(0.8f, 0.8f, 0.8f, 0.3f);
    gl.glEnable(GL_LINE_STIPPLE);
    gl.glLineStipple(1, 0xCCCC);
    const qsizetype n = aPolygon.size();
    gl.glBegin(GL_LINE_STRIP);
    for (qsizetype i = 0; i <= n; ++i)
    {
        const Vector &p = aPolygon[i % n];
        const float aDevice[3] = {2.0f * p.x - 1.0f, 1.0f - 2.0f * p.y, p.z};
        gl.glVertex3fv(aDevice);
    }
    gl.glEnd();
    gl.glDisable(GL_LINE_STIPPLE);
}

} // namespace kalvex
