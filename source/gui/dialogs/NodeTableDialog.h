#pragma once
// The node table: chosen nodes as boxes on a canvas, with their connections drawn between.

#include "Store.h"
#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/DialogFactory.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace GUI {

class NodeTable;
class NodeView;

/// "Add Node To Table" offers every registered class's named nodes (and a new node of it)
/// and puts the chosen one on the table as a box at (100, 100); the hidden class box
/// ("Select Node Type...", then every registered class) makes a new node of the class and
/// adds it. A node gets one box at most. Nodes the dialog made that belong to no tree are
/// the dialog's: they are deleted when it closes. All open tables form a chain, newest
/// first.
/// Thread-safety: GUI thread only.
class NodeTableDialog : public Dialog, public DialogChain<NodeTableDialog>
{
    Q_OBJECT

public:
    explicit NodeTableDialog(QWidget *pParent = nullptr, const QString &sName = QStringLiteral("NodeTableDialog"));
    ~NodeTableDialog() override;

    /// Repaints the table, then refreshes the rest of the chain.
    void Refresh() override;
    /// Puts a box of the node on the table at (100, 100); nothing for null or a node that
    /// has a box already. Returns the node's box (null for null).
    NodeView *AddNode(kalvex::Node *pNode);
    /// Takes the box off the table: called by a box whose node is going away.
    void RemoveView(NodeView *pView);

    const kalvex::Store<NodeView *> &Views() const { return m_aViews; }
    NodeTable *Table() const { return m_pTable; }
    QPushButton *AddButton() const { return m_pAddButton; }
    QComboBox *ClassBox() const { return m_pClassBox; }
    QScrollArea *ScrollArea() const { return m_pScrollArea; }

    struct Factory : DialogFactory
    {
        QWidget *Create(const QString &sKind, QWidget *pParent, const QString &sName) const override;
    };

public slots:
    /// Runs the node menu (with creation entries, opening no properties) at the button's
    /// centre and adds the node chosen or made.
    void OnAddNodeButton();
    /// Makes one node of the class of the entry, adds it and returns the box to its first
    /// entry; the first entry does nothing.
    void OnClassSelected(int iIndex);

private:
    /// Adds a node the dialog made; one that belongs to no tree becomes the dialog's.
    void AddCreatedNode(kalvex::Node *pNode);

    kalvex::Store<NodeView *> m_aViews{"nodetabledialognodes"};
    NodeTable *m_pTable;
    QScrollArea *m_pScrollArea;
    QPushButton *m_pAddButton;
    QLabel *m_pClassLabel;
    QComboBox *m_pClassBox;
};

} // namespace GUI
