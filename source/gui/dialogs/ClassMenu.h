#pragma once
// A menu of the named nodes of one class, with an entry that creates a new one.

#include <QtCore/QString>
#include <QtWidgets/QMenu>

namespace kalvex {
class ClassDesc;
class Node;
} // namespace kalvex

namespace GUI {

/// Each time it is about to show, lists every live node of the class (or of a class derived
/// from it) that has a name, in the node list's order (text and data: the name), then, when
/// the new-node text is not empty, a separator (only after at least one node) and the
/// creation entry. One showing acts on one choice only: the choice reports "Class Menu:
/// <class name>" to the usage module and leaves its node in `s_pChosenNode`: a new node for
/// the creation entry (hung into the scene when it is a tree node), else the first live node
/// of the class with the entry's name; with the properties flag it opens the node's
/// properties window over the main window.
///
/// The creation entry's data is of a type of its own (`NewNodeEntry`), so a node whose name
/// equals the creation data's text is still chosen, never created; read as text that data is
/// "New operation".
/// Thread-safety: GUI thread only.
class ClassMenu : public QMenu
{
    Q_OBJECT

public:
    /// The data of the creation entry.
    struct NewNodeEntry
    {
    };

    ClassMenu(const kalvex::ClassDesc *pClass, const QString &sTitle, const QString &sNewNodeText,
              bool bOpenProperties, QWidget *pParent = nullptr);

    const kalvex::ClassDesc *Class() const { return m_pClass; }
    const QString &NewNodeText() const { return m_sNewNodeText; }
    bool OpensProperties() const { return m_bOpenProperties; }
    /// Whether the entry is the creation entry.
    static bool IsNewNodeEntry(const QAction *pEntry);

    /// The node of the last choice; null when it found or created nothing.
    static kalvex::Node *s_pChosenNode;
    /// Hands the last choice's node out once: returns it and clears it.
    static kalvex::Node *TakeChosenNode();

private slots:
    void OnShow();
    void OnAction(QAction *pAction);

private:
    /// The node an entry stands for: a new one for the creation entry, else the first live
    /// node of the class with the entry's name; null when there is none.
    kalvex::Node *NodeOf(const QAction *pEntry) const;

    const kalvex::ClassDesc *m_pClass;
    QString m_sNewNodeText;
    bool m_bOpenProperties;
    /// Set by a showing, cleared by its first choice.
    bool m_bArmed = false;
};

} // namespace GUI

Q_DECLARE_METATYPE(GUI::ClassMenu::NewNodeEntry)
