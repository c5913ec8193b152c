/*
 * Draws the connection curves between the dialog's boxes and moves a box with the mouse. The boxes
 * and their order come from the dialog at each paint, so no curve is stored here. A drag runs from
 * `StartDrag` through the mouse moves to the release, sharing the dragged box and the last pointer
 * position.
 */
#include "gui/dialogs/NodeTable.h"

#include "Attribute.h"
#include "gui/dialogs/NodeTableCurves.h"
#include "gui/dialogs/NodeTableDialog.h"
#include "gui/dialogs/NodeView.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace GUI {

namespace {

/// The first box showing the node, or null.
const NodeView *ViewOf(const kalvex::Store<NodeView *> &aViews, const kalvex::Node *pNode)
{
    for (const NodeView *pView : aViews)
        if (pView->ShownNode() == pNode)
            return pView;
    return nullptr;
}

} // namespace

NodeTable::NodeTable(NodeTableDialog *pDialog, QWidget *pParent)
    : Node(QString(), QString()), QFrame(pParent), m_pDialog(pDialog)
{
    setFixedSize(1000, 1000);
    m_eGate.Connect(kalvex::detail::s_eAttributeEditorChanged);
}

NodeTable::~NodeTable() = default;

void NodeTable::StartDrag(NodeView *pView, const QPoint &cPosition)
{
    m_pDragged = pView;
    m_cLastPoint = cPosition;
}

// The dragged box is held as a plain pointer, so this must run before that box is destroyed, or
// the next mouse move would use a dead one.
void NodeTable::ForgetView(const NodeView *pView)
{
    if (m_pDragged == pView)
        m_pDragged = nullptr;
}

void NodeTable::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType)
{
    if (&cAttribute == &m_eGate)
        update();
}

void NodeTable::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (!m_pDragged)
        return;
    const QPoint cPosition = pEvent->position().toPoint();
    // The box moves by the pointer's step since the last event: from 50, 45 to 58, 41 takes a box
    // at 40, 40 to 48, 36.
    m_pDragged->move(m_pDragged->pos() + cPosition - m_cLastPoint);
    m_cLastPoint = cPosition;
    // Paints at once instead of queueing, so the curves keep up with the box.
    repaint();
}

void NodeTable::mouseReleaseEvent(QMouseEvent *)
{
    m_pDragged = nullptr;
}

void NodeTable::paintEvent(QPaintEvent *pEvent)
{
    QFrame::paintEvent(pEvent);
    QPainter cPainter(this);
    PaintConnections(cPainter);
}

void NodeTable::PaintConnections(QPainter &cPainter) const
{
    if (!m_pDialog)
        return;
    const kalvex::Store<NodeView *> &aViews = m_pDialog->Views();
    QPen cPen(Qt::black);
    cPainter.setBrush(Qt::NoBrush);
    for (const NodeView *pTarget : aViews)
    {
        const kalvex::Node *pNode = pTarget->ShownNode();
        if (!pNode)
            continue;
        const unsigned iCount = pNode->AttributeCount();
        for (unsigned i = 0; i < iCount; ++i)
        {
            const kalvex::Attribute *pAttribute = pNode->AttributeByIndex(int(i));
            const kalvex::Attribute *pSource = pAttribute ? pAttribute->Source() : nullptr;
            // A source whose owner has no box in the table yields null, and its connection is
            // skipped.
            const NodeView *pSourceView = pSource ? ViewOf(aViews, pSource->Owner()) : nullptr;
            if (!pSourceView)
                continue;
            const int yS = pSourceView->AttributeY(pSource);
            const int yT = pTarget->AttributeY(pAttribute);
            // A row position of -1 means there is no height to attach the curve to.
            if (yS == -1 || yT == -1)
                continue;
            if (const std::optional<QColor> cColour = ConnectionColour(pAttribute->Type()))
                cPen.setColor(*cColour);
            cPainter.setPen(cPen);
            cPainter.drawPath(ConnectionPath(pSourceView->geometry(), yS, pTarget->geometry(), yT));
        }
    }
}

} // namespace GUI
