/*
 * Keeps nodes in a tree through four links in each node: parent, first child, previous and next
 * sibling. AddChild and RemoveChild change these links together, then call OnLinked and report the
 * change, so single links should not be set elsewhere. A node owns its children: its destructor
 * deletes them, and each one unhooks itself from its parent. Links read by Serialize are taken as
 * they come; CheckLoadedLinks tests and completes them once all nodes are loaded, and
 * CutLoadedLinks clears them.
 */
#include "TreeNode.h"

#include "Error.h"
#include "Stream.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LoadedLinkRules.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QVector>

#include <algorithm>

namespace kalvex {
namespace {

[[noreturn]] void ThrowTreeError(const char *pMessage, const char *pFunction, int iLine)
{
    // Errors are thrown as pointers, so whoever catches one has to rethrow it or discard it, as
    // ChildByClass does.
    throw new Error(QString::fromLatin1(pMessage), Error::ecGeneral, pFunction, __FILE__, uint32_t(iLine));
}

} // namespace

template class AttributePointer<TreeNode>;

TreeNode::TreeNode()
{
    LoadTemplate(QString(), false);
}

TreeNode::~TreeNode()
{
    m_bDestroying = true;
    // The loop ends because each deleted child calls RemoveChild on this node from its own
    // destructor, which moves FirstChild on to the next one.
    while (TreeNode *pChild = FirstChild())
    {
        if (pChild->m_bDestroying)
        {
            // A loop in the links: the rest of the list is left to its other owners.
            m_cChildren.SetValue(nullptr, Attribute::tfSilent);
            break;
        }
        delete pChild;
    }
    // By now the derived parts are gone, so the OnLinked call made by RemoveChild reaches only the
    // version of this class.
    if (TreeNode *pParent = Parent())
        pParent->RemoveChild(this);
}

void TreeNode::AddChild(TreeNode *pChild, bool bAsFirst) const
{
    auto *pThis = const_cast<TreeNode *>(this);
    // The walk starts at this node, so adding a node to itself is refused as well as adding an
    // ancestor. It runs before any link changes, so a refusal leaves the tree as it was. The child
    // must not be null.
    for (const TreeNode *pAncestor = this; pAncestor; pAncestor = pAncestor->Parent())
        if (pAncestor == pChild)
            ThrowTreeError("Wrong parent-child relation assumed", "kalvex::TreeNode::AddChild", __LINE__);

    TreeNode *pPreviousParent = pChild->Parent();
    // This calls OnLinked once while the child has no parent; the call further down comes after
    // the new links are set.
    if (pPreviousParent)
        pPreviousParent->RemoveChild(pChild);
    pChild->m_cParent.SetValue(pThis, Attribute::tfSilent);
    if (TreeNode *pFirst = FirstChild())
    {
        // The empty wish stands for the child's present name. An only child has no siblings to
        // clash with, so it is not renamed.
        pChild->SetName(UniqueChildName(pChild, QString()));
        if (bAsFirst)
        {
            pFirst->m_cPrevious.SetValue(pChild, Attribute::tfSilent);
            pChild->m_cNext.SetValue(pFirst, Attribute::tfSilent);
            pThis->m_cChildren.SetValue(pChild, Attribute::tfSilent);
        }
        else
        {
            // The list keeps no pointer to its end, so appending walks all siblings. The child's
            // own next link has to be null here, which RemoveChild ensures for a moved child.
            TreeNode *pLast = pFirst;
            while (TreeNode *pNext = pLast->NextSibling())
                pLast = pNext;
            pLast->m_cNext.SetValue(pChild, Attribute::tfSilent);
            pChild->m_cPrevious.SetValue(pLast, Attribute::tfSilent);
        }
    }
    else
        pThis->m_cChildren.SetValue(pChild, Attribute::tfSilent);

    try
    {
        // An override may refuse the new place by throwing an Error.
        pChild->OnLinked(pPreviousParent);
    }
    catch (Error *)
    {
        // The child ends up without a parent, not back under its previous one, and a changed name
        // stays. It belongs to the caller again.
        RemoveChild(pChild);
        throw;
    }
    detail::DialogServices::Current().SceneTreeChanged(true);
}

void TreeNode::RemoveChild(TreeNode *pChild) const
{
    // Throws for a null child as well as for one that belongs elsewhere. The removed child is not
    // deleted; the caller has to keep or delete it.
    if (!pChild || pChild->Parent() != this)
        ThrowTreeError("Wrong parent-child relation assumed", "kalvex::TreeNode::RemoveChild", __LINE__);
    auto *pThis = const_cast<TreeNode *>(this);
    // Both neighbours are read before any link changes. Removing B from A, B, C makes A and C
    // point at each other and clears B's links.
    TreeNode *pNext = pChild->NextSibling();
    TreeNode *pPrevious = pChild->PrevSibling();
    if (FirstChild() == pChild)
        pThis->m_cChildren.SetValue(pNext, Attribute::tfSilent);
    if (pPrevious)
        pPrevious->m_cNext.SetValue(pNext, Attribute::tfSilent);
    if (pNext)
        pNext->m_cPrevious.SetValue(pPrevious, Attribute::tfSilent);
    pChild->m_cNext.SetValue(nullptr, Attribute::tfSilent);
    pChild->m_cPrevious.SetValue(nullptr, Attribute::tfSilent);
    pChild->m_cParent.SetValue(nullptr, Attribute::tfSilent);
    // The child's parent is already null here, which lets an override tell a removal from an
    // addition.
    pChild->OnLinked(pThis);
    detail::DialogServices::Current().SceneTreeChanged(true);
}

TreeNode *TreeNode::FirstChild() const
{
    return m_cChildren.Value();
}

TreeNode *TreeNode::Parent() const
{
    return m_cParent.Value();
}

TreeNode *TreeNode::NextSibling() const
{
    return m_cNext.Value();
}

TreeNode *TreeNode::PrevSibling() const
{
    return m_cPrevious.Value();
}

TreeNode *TreeNode::ChildByClass(const ClassDesc *pClass, unsigned iIndex) const
{
    // The index goes down only on a match, because the class test comes first. For index 1 among a
    // mesh and two lights, the first light lowers it to 0 and the second is returned.
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
        if (pChild->IsKindOf(pClass) && iIndex-- == 0)
            return pChild;
    return nullptr;
}

TreeNode *TreeNode::ChildByClass(const ClassDesc *pClass, bool bCreate) const
{
    // The suffix picks the overload with an index; a plain 0 would fit the bool one equally well
    // and not compile.
    if (TreeNode *pChild = ChildByClass(pClass, 0u))
        return pChild;
    if (!bCreate)
        return nullptr;
    Node *pCreated = CreateClassInstance(pClass);
    auto *pChild = dynamic_cast<TreeNode *>(pCreated);
    // Reached when nothing was created or when the class is not a tree node; deleting null does
    // nothing.
    if (!pChild)
    {
        delete pCreated;
        return nullptr;
    }
    try
    {
        AddChild(pChild, false);
    }
    catch (Error *pError)
    {
        // A refused child is reported as null instead of an error. AddChild has already unlinked
        // it, so it can be deleted at once.
        pError->Discard();
        delete pChild;
        return nullptr;
    }
    return pChild;
}

void TreeNode::DeleteChildByClass(const ClassDesc *pClass)
{
    while (TreeNode *pChild = ChildByClass(pClass, 0u))
    {
        // Removed before it is deleted, so that OnLinked still reaches the override of the child's
        // own class. The search then starts again from the front.
        RemoveChild(pChild);
        delete pChild;
    }
}

QString TreeNode::Info() const
{
    return QString();
}

bool TreeNode::Visible() const
{
    return m_cVisible.Value();
}

void TreeNode::SetVisible(bool bVisible)
{
    m_cVisible.SetValue(bVisible, Attribute::tfSilent);
    // The state is handed down at this moment only; AddChild itself does not pass it to children
    // added later.
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
        pChild->SetVisible(bVisible);
}

bool TreeNode::Locked() const
{
    return m_cLocked.Value();
}

void TreeNode::SetLocked(bool bLocked)
{
    m_cLocked.SetValue(bLocked, Attribute::tfSilent);
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
        pChild->SetLocked(bLocked);
}

// Called by AddChild with the previous parent, which may be null, and by RemoveChild with the
// parent just left.
void TreeNode::OnLinked(const TreeNode *)
{
}

void TreeNode::SetName(const QString &sName)
{
    const TreeNode *pParent = Parent();
    // Under a parent, an empty name means the present one, made unique. A node without a parent
    // takes the name as given.
    Node::SetName(pParent ? pParent->UniqueChildName(this, sName) : sName);
    detail::DialogServices::Current().SceneTreeChanged(false);
}

QString TreeNode::UniqueChildName(const TreeNode *pChild, const QString &sWish) const
{
    const QString sName = sWish.isEmpty() ? pChild->Name() : sWish;
    QStringList aTaken;
    // The child itself is left out by its identifier, so it can keep its own name when already in
    // the list.
    for (const TreeNode *pSibling = FirstChild(); pSibling; pSibling = pSibling->NextSibling())
        if (pSibling->ID() != pChild->ID())
            aTaken << pSibling->Name();
    // The binary search below needs the names sorted.
    std::sort(aTaken.begin(), aTaken.end());
    auto IsTaken = [&](const QString &sCandidate) { return std::binary_search(aTaken.cbegin(), aTaken.cend(), sCandidate); };
    if (!IsTaken(sName))
        return sName;

    static const QRegularExpression s_cTrailingDigits(QStringLiteral("\\d+$"));
    const QRegularExpressionMatch cDigits = s_cTrailingDigits.match(sName);
    const QString sBase = cDigits.hasMatch() ? sName.left(cDigits.capturedStart()) : sName;
    // Counting goes on from the number at the end: with "Arm007" taken the first try is "Arm8", as
    // leading zeros are lost. Without digits it starts at 1, so "Layer" beside "Layer" and
    // "Layer1" becomes "Layer2". Digits too long for 64 bits convert to 0 and also start at 1.
    qulonglong iCounter = cDigits.hasMatch() ? cDigits.captured().toULongLong() + 1 : 1;
    QString sCandidate = QStringLiteral("%1%2").arg(sBase).arg(iCounter);
    while (IsTaken(sCandidate))
        sCandidate = QStringLiteral("%1%2").arg(sBase).arg(++iCounter);
    return sCandidate;
}

void TreeNode::Serialize(Stream &cStream)
{
    // The order of these calls is the order in the file, for reading and writing alike.
    Node::Serialize(cStream);
    m_cParent.Serialize(cStream);
    m_cChildren.Serialize(cStream);
    m_cPrevious.Serialize(cStream);
    m_cNext.Serialize(cStream);
    // Tells CheckLoadedLinks that this node's links came from a record and have to agree with the
    // others.
    if (!cStream.IsStoring())
        m_bLinksFromFile = true;
    // Records up to version 344 do not hold these two, so the node keeps the values it has.
    if (cStream.IsNewerThan(344))
    {
        m_cLocked.Serialize(cStream);
        m_cVisible.Serialize(cStream);
    }
}

// Returns the index of a node whose links contradict the others, or else the result of the search
// for a loop of parents. It also sets missing links, so it changes the nodes.
qsizetype TreeNode::CheckLoadedLinks(const QVector<Node *> &aNodes)
{
    // The loaded tree nodes by index; only those that read their links from the file have
    // links to compare (a class whose record leaves them out, such as a mesh, has none).
    QHash<const TreeNode *, qsizetype> mIndex;
    // Nodes of other kinds leave a null entry, which keeps the indexes equal to those of aNodes.
    QVector<TreeNode *> aTrees(aNodes.size(), nullptr);
    for (qsizetype i = 0; i < aNodes.size(); ++i)
        if (auto *pTree = dynamic_cast<TreeNode *>(aNodes[i]))
        {
            aTrees[i] = pTree;
            mIndex.insert(pTree, i);
        }
    const auto IndexOf = [&](const TreeNode *pTree) { return mIndex.value(pTree, -1); };
    const auto StoresLinks = [&](const TreeNode *pTree) { return pTree && pTree->m_bLinksFromFile && mIndex.contains(pTree); };

    // A sibling that stores no links is followed by the one that names it as its previous.
    QHash<const TreeNode *, TreeNode *> mFollowing;
    for (qsizetype i = 0; i < aTrees.size(); ++i)
        if (TreeNode *pTree = aTrees[i]; StoresLinks(pTree))
            if (const TreeNode *pPrevious = pTree->PrevSibling(); pPrevious && !StoresLinks(pPrevious))
            {
                // Two nodes cannot both come directly after the same sibling.
                if (mFollowing.contains(pPrevious))
                    return i;
                mFollowing.insert(pPrevious, pTree);
            }

    // Each child in one list once, naming the list's parent and the sibling before it. A child
    // that stores no links is given them from the list.
    QHash<const TreeNode *, const TreeNode *> mListedBy;
    for (qsizetype i = 0; i < aTrees.size(); ++i)
    {
        TreeNode *pTree = aTrees[i];
        if (!StoresLinks(pTree))
            continue;
        TreeNode *pPrevious = nullptr;
        for (TreeNode *pChild = pTree->FirstChild(); pChild; pPrevious = pChild, pChild = pChild->NextSibling())
        {
            // Also ends the walk when the next links run in a circle, since it then meets a child
            // already listed.
            if (mListedBy.contains(pChild))
                return i;
            mListedBy.insert(pChild, pTree);
            if (StoresLinks(pChild))
            {
                if (pChild->Parent() != pTree || pChild->PrevSibling() != pPrevious)
                    return IndexOf(pChild);
                continue;
            }
            // A child without stored links should still be unattached; one that has a parent or a
            // previous sibling was claimed elsewhere.
            if (pChild->Parent() || pChild->PrevSibling())
                return i;
            pChild->m_cParent.SetValue(pTree, Attribute::tfSilent);
            pChild->m_cPrevious.SetValue(pPrevious, Attribute::tfSilent);
            // Set before the loop steps on, which follows this very link. If a parent lists mesh M
            // and node T names M as its previous, M gets T as next, and the walk goes on to T and
            // finds its previous link correct.
            if (!pChild->NextSibling())
                pChild->m_cNext.SetValue(mFollowing.value(pChild), Attribute::tfSilent);
        }
    }
    // A node that names a parent is in that parent's list; one without a parent has no
    // siblings.
    for (qsizetype i = 0; i < aTrees.size(); ++i)
    {
        const TreeNode *pTree = aTrees[i];
        if (!StoresLinks(pTree))
            continue;
        // The lists were followed from the parents down; this looks from the child up and finds
        // nodes that no list contains.
        if (pTree->Parent() ? mListedBy.value(pTree) != pTree->Parent() : pTree->PrevSibling() || pTree->NextSibling())
            return i;
    }

    // No node is its own ancestor.
    QVector<qsizetype> aOwners(aTrees.size(), -1);
    // Read only now, when children without stored links have been given their parents. A parent
    // that is not among the loaded nodes counts as -1, like none.
    for (qsizetype i = 0; i < aTrees.size(); ++i)
        if (aTrees[i] && aTrees[i]->Parent())
            aOwners[i] = IndexOf(aTrees[i]->Parent());
    return detail::FindOwnerLoop(aOwners);
}

void TreeNode::CutLoadedLinks(const QVector<Node *> &aNodes)
{
    // Afterwards no node reaches another through these links, so deleting one neither deletes nor
    // touches the rest; each has to be deleted on its own.
    for (Node *pNode : aNodes)
        if (auto *pTree = dynamic_cast<TreeNode *>(pNode))
            for (AttributePointer<TreeNode> *pLink : {&pTree->m_cParent, &pTree->m_cChildren, &pTree->m_cPrevious, &pTree->m_cNext})
                pLink->SetValue(nullptr, Attribute::tfSilent);
}

void TreeNode::CheckValidity(DiagnosticLevel eLevel) const
{
    Node::CheckValidity(eLevel);
    const char *pFunction = "kalvex::TreeNode::CheckValidity";
    // Looks at direct children only; deeper levels are checked by calling this on the children.
    // The first contradiction found is thrown.
    for (const TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
    {
        if (!pChild->Parent())
            ThrowTreeError("A child TreeNode has no parent", pFunction, __LINE__);
        if (pChild->Parent()->ID() != ID())
            ThrowTreeError("A child TreeNode does not have this TreeNode as a parent", pFunction, __LINE__);
    }
    if (const TreeNode *pParent = Parent())
    {
        int iMatches = 0;
        // This node has to occur exactly once. Stopping at the second match also ends the walk if
        // the siblings form a circle through this node.
        for (const TreeNode *pSibling = pParent->FirstChild(); pSibling; pSibling = pSibling->NextSibling())
            if (pSibling->ID() == ID() && ++iMatches > 1)
                ThrowTreeError("TreeNode appears more than once in parent's child list.", pFunction, __LINE__);
        if (iMatches == 0)
            ThrowTreeError("Could not find this TreeNode in parent's child list", pFunction, __LINE__);
    }
}

} // namespace kalvex
