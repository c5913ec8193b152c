#include "gui/dialogs/CurveEditor.h"

#include "NURBSCurve.h"
#include "Vector.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace kalvex {

bool CurveEditor::s_bSnap = false;

namespace {

// Samples of the drawn curve and the radius of a drawn control point, in pixels.
constexpr int s_iCurveEditorSamples = 64;
constexpr qreal s_fCurveEditorPointRadius = 3.0;

float CurveEditorSnapped(float fValue)
{
    return CurveEditor::s_bSnap ? std::round(fValue * 10.0f) / 10.0f : fValue;
}

} // namespace

CurveEditor::CurveEditor(QWidget *pParent, const QString &sName, bool bEditable)
    : QWidget(pParent)
    , m_bEditable(bEditable)
{
    setObjectName(sName);
}

CurveEditor::~CurveEditor() = default;

void CurveEditor::Init(NURBSCurve *pCurve)
{
    m_pCurve = pCurve;
    m_bDragging = false;
    update();
}

void CurveEditor::DeleteCP()
{
    if (!m_pCurve)
        return;
    const int iSelected = m_pCurve->m_iSelected;
    if (iSelected <= 0 || iSelected >= m_pCurve->m_iCount - 1)
        return;
    m_pCurve->RemoveCP(unsigned(iSelected));
    m_pCurve->m_iSelected = -1;
    update();
    emit nurbsValueChanged();
}

QRectF CurveEditor::Square() const
{
    const qreal fSide = std::max(1, std::min(width(), height()) - 1);
    return QRectF(0.5, 0.5, fSide - 1.0, fSide - 1.0);
}

QPointF CurveEditor::ToWidget(float fX, float fY) const
{
    const QRectF cSquare = Square();
    return QPointF(cSquare.left() + qreal(fX) * cSquare.width(), cSquare.bottom() - qreal(fY) * cSquare.height());
}

QPointF CurveEditor::ToCurve(const QPointF &cPosition) const
{
    const QRectF cSquare = Square();
    return QPointF((cPosition.x() - cSquare.left()) / cSquare.width(), (cSquare.bottom() - cPosition.y()) / cSquare.height());
}

void CurveEditor::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    const QRectF cSquare = Square();
    cPainter.fillRect(rect(), palette().base());
    cPainter.setPen(palette().mid().color());
    cPainter.drawRect(cSquare);
    if (!m_pCurve || m_pCurve->m_iCount <= m_pCurve->GetDegree())
        return;
    cPainter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cPath;
    const float fMax = m_pCurve->GetMaxParam();
    for (int i = 0; i <= s_iCurveEditorSamples; ++i)
    {
        const Vector cPoint = (*m_pCurve)(fMax * float(i) / float(s_iCurveEditorSamples));
        const QPointF cAt = ToWidget(cPoint.x, cPoint.y);
        if (i == 0)
            cPath.moveTo(cAt);
        else
            cPath.lineTo(cAt);
    }
    cPainter.setPen(QPen(palette().text().color(), 1.5));
    cPainter.drawPath(cPath);
    for (int i = 0; i < m_pCurve->m_iCount; ++i)
    {
        const Vector &cPoint = m_pCurve->m_aCPs[uint32_t(i)];
        cPainter.setBrush(i == m_pCurve->m_iSelected ? palette().highlight() : palette().button());
        cPainter.drawEllipse(ToWidget(cPoint.x, cPoint.y), s_fCurveEditorPointRadius, s_fCurveEditorPointRadius);
    }
}

void CurveEditor::mousePressEvent(QMouseEvent *pEvent)
{
    if (!m_pCurve || !m_bEditable || pEvent->button() != Qt::LeftButton || m_pCurve->m_iCount == 0)
        return QWidget::mousePressEvent(pEvent);
    int iNearest = 0;
    qreal fNearest = -1.0;
    for (int i = 0; i < m_pCurve->m_iCount; ++i)
    {
        const Vector &cPoint = m_pCurve->m_aCPs[uint32_t(i)];
        const QPointF cDelta = ToWidget(cPoint.x, cPoint.y) - pEvent->position();
        const qreal fDistance = QPointF::dotProduct(cDelta, cDelta);
        if (fNearest < 0.0 || fDistance < fNearest)
        {
            fNearest = fDistance;
            iNearest = i;
        }
    }
    m_pCurve->m_iSelected = iNearest;
    m_bDragging = true;
    update();
}

void CurveEditor::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (!m_pCurve || !m_bDragging || m_pCurve->m_iSelected < 0 || m_pCurve->m_iSelected >= m_pCurve->m_iCount)
        return QWidget::mouseMoveEvent(pEvent);
    const QPointF cAt = ToCurve(pEvent->position());
    const float fX = CurveEditorSnapped(std::clamp(float(cAt.x()), 0.0f, 1.0f));
    const float fY = CurveEditorSnapped(std::clamp(float(cAt.y()), 0.0f, 1.0f));
    const Vector &cOld = m_pCurve->m_aCPs[uint32_t(m_pCurve->m_iSelected)];
    m_pCurve->MoveCP(unsigned(m_pCurve->m_iSelected), Vector(fX, fY, cOld.z));
    update();
    emit nurbsValueChanged();
}

void CurveEditor::mouseReleaseEvent(QMouseEvent *pEvent)
{
    m_bDragging = false;
    QWidget::mouseReleaseEvent(pEvent);
}

} // namespace kalvex
