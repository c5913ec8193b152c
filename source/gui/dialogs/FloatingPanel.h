#pragma once
// A properties window of one node that floats beside the main window, such as the panel a
// new material opens with.

#include "AttributePointer.h"
#include "Node.h"

#include <QtWidgets/QDialog>

namespace GUI {

/// A window that deletes itself when closed, laid out without margin around one widget: the
/// locked properties of a node, or any content under a title. It watches the node it shows
/// and goes at the next turn of the event loop after the node is destroyed.
/// Thread-safety: GUI thread only.
class FloatingPanel : public QDialog, public virtual kalvex::Node
{
    Q_OBJECT

public:
    /// The properties of the node (never null) in a scroll area, 300 wide and as high as they
    /// need up to 500; shown at once.
    FloatingPanel(QWidget *pParent, kalvex::Node *pNode, bool bModal);
    /// The content under the title, at its own size; shown at once.
    FloatingPanel(QWidget *pParent, const QString &sTitle, QWidget *pContent, bool bModal);
    ~FloatingPanel() override;

    /// The node shown, or null.
    kalvex::Node *ShownNode() const { return m_pNode.Value(); }

    /// The shown node's destruction asks for a deferred event, which closes the panel.
    void OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType) override;

private:
    /// The layout holding the widget, with the title, delete-on-close and modality set.
    void SetUp(const QString &sTitle, QWidget *pContent, bool bModal);

    kalvex::AttributePointer<kalvex::Node> m_pNode;
};

} // namespace GUI
