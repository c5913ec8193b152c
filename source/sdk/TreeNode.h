#pragma once
/// \file TreeNode.h
/// A node in the owning tree of the scene.

#include "Node.h"

#include <QtCore/QVector>

namespace kalvex {

/// A node with a parent, a first child and previous/next siblings, kept as node-pointer
/// attributes ("Parent", "Children", "Previous", "Next") so that links follow their nodes
/// and store as node references. Visibility and locking pass down the whole subtree. A tree
/// node owns its children: deleting it deletes its subtree. Children's names stay unique
/// among their siblings.
/// Thread-safety: GUI thread only.
class TreeNode : public virtual Node
{
    KALVEX_DECLARE_CLASS(TreeNode)

public:
    TreeNode();
    ~TreeNode() override;

    /// Links the child (moving it from its old parent) first or last, renaming it so its
    /// name is unique; refuses this node and its ancestors. An error of the child's
    /// OnLinked unlinks it again and is passed on.
    virtual void AddChild(TreeNode *pChild, bool bAsFirst = false) const;    // slot 0
    /// Unlinks a child; throws "Wrong parent-child relation assumed" for any other node.
    virtual void RemoveChild(TreeNode *pChild) const;                         // slot 1
    virtual TreeNode *FirstChild() const;                                     // slot 2
    virtual TreeNode *Parent() const;                                         // slot 3
    virtual TreeNode *NextSibling() const;                                    // slot 4
    virtual TreeNode *PrevSibling() const;                                    // slot 5
    /// The index-th child of the class or a derived class, or null.
    virtual TreeNode *ChildByClass(const ClassDesc *pClass, unsigned iIndex) const; // slot 6
    /// The first child of the class; with bCreate, a new child of the preferred
    /// implementation when there is none (null when it cannot be attached).
    virtual TreeNode *ChildByClass(const ClassDesc *pClass, bool bCreate) const;    // slot 7
    virtual void DeleteChildByClass(const ClassDesc *pClass);                 // slot 8
    virtual QString Info() const;                                             // slot 9
    virtual bool Visible() const;                                             // slot 10
    virtual void SetVisible(bool bVisible);                                   // slot 11
    virtual bool Locked() const;                                              // slot 12
    virtual void SetLocked(bool bLocked);                                     // slot 13
    /// Called after the parent link changed, with the parent before the change.
    virtual void OnLinked(const TreeNode *pPreviousParent);                   // slot 14

    void SetName(const QString &sName) override;
    void Serialize(Stream &cStream) override;
    void CheckValidity(DiagnosticLevel eLevel = dlErrors) const override;

    /// Checks the tree links of nodes just read from a file, as far as they stored them: each
    /// child once in its parent's list, naming that parent and the sibling before it; each node
    /// with a parent in that parent's list, one without a parent without siblings; no node its
    /// own ancestor. A child whose class stores no tree links is given its parent and previous
    /// sibling from the list that names it, and as its next sibling the one that names it as
    /// previous. Answers the index of a node found at fault, or -1 when the links are sound.
    static qsizetype CheckLoadedLinks(const QVector<Node *> &aNodes);
    /// Clears every tree link of the nodes (silently), so that each can be deleted on its own.
    static void CutLoadedLinks(const QVector<Node *> &aNodes);

    /// The wished name (or the child's own) made unique among the child's siblings by a
    /// trailing counter: Mesh → Mesh1, Layer 7 → Layer 8, Cube07 → Cube8.
    QString UniqueChildName(const TreeNode *pChild, const QString &sWish) const;

    AttributePointer<TreeNode> m_cNext{this, QStringLiteral("Next")};
    AttributePointer<TreeNode> m_cPrevious{this, QStringLiteral("Previous")};
    AttributePointer<TreeNode> m_cParent{this, QStringLiteral("Parent")};
    AttributePointer<TreeNode> m_cChildren{this, QStringLiteral("Children")};
    AttributeInstance<bool> m_cVisible{this, QStringLiteral("Visible"), true};
    AttributeInstance<bool> m_cLocked{this, QStringLiteral("Locked"), false};

private:
    /// Set while the destructor runs: links read from a damaged file may lead back to a node
    /// being destroyed, which is then unlinked instead of deleted a second time.
    bool m_bDestroying = false;
    /// Set when the links were read from a file; only such links are checked after a load.
    bool m_bLinksFromFile = false;
};

extern template class AttributePointer<TreeNode>;

} // namespace kalvex
