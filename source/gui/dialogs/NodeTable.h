#pragma once
// The canvas of the node table: its boxes and the curves of their connections.

#include "EventGate.h"
#include "Node.h"

#include <QtCore/QPoint>
#include <QtWidgets/QFrame>

class QPainter;

namespace GUI {

class NodeTableDialog;
class NodeView;

/// A 1000 × 1000 frame on which the dialog's boxes lie. Every connection from a source
/// attribute of a boxed node to an attribute of a boxed node is drawn as a curve with an
/// arrowhead into the target (`ConnectionPath`), coloured by the target's type. The table
/// repaints whenever a section of an attribute editor folds or a connection sign changes a
/// connection (the attribute editor's change gate). A box whose name was pressed follows
/// the mouse until the button is released.
/// Thread-safety: GUI thread only.
class NodeTable : public QFrame, public virtual kalvex::Node
{
    Q_OBJECT

public:
    NodeTable(NodeTableDialog *pDialog, QWidget *pParent);
    ~NodeTable() override;

    NodeTableDialog *Dialog() const { return m_pDialog; }
    /// Starts dragging the box from the position (table coordinates).
    void StartDrag(NodeView *pView, const QPoint &cPosition);
    NodeView *DraggedView() const { return m_pDragged; }
    /// Forgets the box if it is being dragged.
    void ForgetView(const NodeView *pView);
    /// Strokes the connection curves of the dialog's boxes.
    void PaintConnections(QPainter &cPainter) const;

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

protected:
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;

private:
    NodeTableDialog *m_pDialog;
    NodeView *m_pDragged = nullptr;
    QPoint m_cLastPoint;
    kalvex::EventGate m_eGate{this, QString()};
};

} // namespace GUI
