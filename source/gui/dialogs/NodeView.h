#pragma once
// One box of the node table: the node's name over its attribute editor.

#include "AttributePointer.h"
#include "Node.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace GUI {

class CollapsableContainer;

/// A raised panel on the table holding a header with the node's name and the node's full
/// attribute editor. Materials (exactly `kalvex::Material`) and cameras (exactly "XCamera")
/// get palettes of their own colour. Pressing the name starts dragging the box over the
/// table. The box hears its node's destruction and takes itself off the table, so it never
/// paints or edits a node that has gone.
/// Thread-safety: GUI thread only.
class NodeView : public QFrame, public virtual kalvex::Node
{
    Q_OBJECT

public:
    NodeView(QWidget *pTable, kalvex::Node *pNode);
    ~NodeView() override;

    /// The node shown; null once it has gone.
    kalvex::Node *ShownNode() const { return m_cNode.Value(); }
    QLabel *NameLabel() const { return m_pNameLabel; }
    CollapsableContainer *Editor() const { return m_pEditor; }
    /// The height of the attribute's row within the box; -1 when it is folded away or has
    /// no row.
    int AttributeY(const kalvex::Attribute *pAttribute) const;

    /// Set for a node the table made and looks after.
    bool m_bOwnsNode = false;

    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;

private:
    QWidget *m_pTable;
    kalvex::AttributePointer<kalvex::Node> m_cNode{this, QString()};
    QWidget *m_pHeader;
    QLabel *m_pNameLabel;
    CollapsableContainer *m_pEditor;
};

} // namespace GUI
