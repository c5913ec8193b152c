#pragma once
// A menu of the nodes of one class, with an entry that creates a new one.

#include <QtCore/QString>
#include <QtWidgets/QMenu>

namespace kalvex {
class ClassDesc;
class Node;
} // namespace kalvex

namespace GUI {

/// Each time it is about to show, lists every existing node of the class (or of a class
/// derived from it) that has a name (text and data: the name), then, when the new-node text
/// is not empty, a separator (only after at least one node) and that entry with the data
/// "New operation". Choosing an entry reports "Class Menu: <class name>" to the usage
/// module, creates a new node for "New operation" (hung into the scene when it is a tree
/// node) or finds the node by name, and opens its properties window when asked.
/// Thread-safety: GUI thread only.
class ClassMenu : public QMenu
{
    Q_OBJECT

public:
    ClassMenu(const kalvex::ClassDesc *pClass, const QString &sTitle, const QString &sNewNodeText,
              bool bOpenProperties, QWidget *pParent = nullptr);

    const kalvex::ClassDesc *Class() const { return m_pClass; }
    const QString &NewNodeText() const { return m_sNewNodeText; }
    bool OpensProperties() const { return m_bOpenProperties; }

    /// The node an entry stands for: a new one for "New operation", else the first node of
    /// the class with the entry's name; null when there is none.
    kalvex::Node *NodeOf(const QAction *pEntry) const;

private slots:
    void Fill();
    void OnEntry(QAction *pEntry);

private:
    const kalvex::ClassDesc *m_pClass;
    QString m_sNewNodeText;
    bool m_bOpenProperties;
};

} // namespace GUI
