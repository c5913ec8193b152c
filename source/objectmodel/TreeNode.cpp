#include "TreeNode.h"

#include "Error.h"
#include "Stream.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QVector>

#include <algorithm>

namespace kalvex {
namespace {

[[noreturn]] void ThrowTreeError(const char *pMessage, const char *pFunction, int iLine)
{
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
    if (TreeNode *pParent = Parent())
        pParent->RemoveChild(this);
}

void TreeNode::AddChild(TreeNode *pChild, bool bAsFirst) const
{
    auto *pThis = const_cast<TreeNode *>(this);
    for (const TreeNode *pAncestor = this; pAncestor; pAncestor = pAncestor->Parent())
        if (pAncestor == pChild)
            ThrowTreeError("Wrong parent-child relation assumed", "kalvex::TreeNode::AddChild", __LINE__);

    TreeNode *pPreviousParent = pChild->Parent();
    if (pPreviousParent)
        pPreviousParent->RemoveChild(pChild);
    pChild->m_cParent.SetValue(pThis, Attribute::tfSilent);
    if (TreeNode *pFirst = FirstChild())
    {
        pChild->SetName(UniqueChildName(pChild, QString()));
        if (bAsFirst)
        {
            pFirst->m_cPrevious.SetValue(pChild, Attribute::tfSilent);
            pChild->m_cNext.SetValue(pFirst, Attribute::tfSilent);
            pThis->m_cChildren.SetValue(pChild, Attribute::tfSilent);
        }
        else
        {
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
        pChild->OnLinked(pPreviousParent);
    }
    catch (Error *)
    {
        RemoveChild(pChild);
        throw;
    }
}

void TreeNode::RemoveChild(TreeNode *pChild) const
{
    if (!pChild || pChild->Parent() != this)
        ThrowTreeError("Wrong parent-child relation assumed", "kalvex::TreeNode::RemoveChild", __LINE__);
    auto *pThis = const_cast<TreeNode *>(this);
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
    pChild->OnLinked(pThis);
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
    for (TreeNode *pChild = FirstChild(); pChild; pChild = pChild->NextSibling())
        if (pChild->IsKindOf(pClass) && iIndex-- == 0)
            return pChild;
    return nullptr;
}

TreeNode *TreeNode::ChildByClass(const ClassDesc *pClass, bool bCreate) const
{
    if (TreeNode *pChild = ChildByClass(pClass, 0u))
        return pChild;
    if (!bCreate)
        return nullptr;
    Node *pCreated = CreateClassInstance(pClass);
    auto *pChild = dynamic_cast<TreeNode *>(pCreated);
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

void TreeNode::OnLinked(const TreeNode *)
{
}

void TreeNode::SetName(const QString &sName)
{
    const TreeNode *pParent = Parent();
    Node::SetName(pParent ? pParent->UniqueChildName(this, sName) : sName);
}

QString TreeNode::UniqueChildName(const TreeNode *pChild, const QString &sWish) const
{
    const QString sName = sWish.isEmpty() ? pChild->Name() : sWish;
    QStringList aTaken;
    for (const TreeNode *pSibling = FirstChild(); pSibling; pSibling = pSibling->NextSibling())
        if (pSibling->ID() != pChild->ID())
            aTaken << pSibling->Name();
    std::sort(aTaken.begin(), aTaken.end());
    auto IsTaken = [&](const QString &sCandidate) { return std::binary_search(aTaken.cbegin(), aTaken.cend(), sCandidate); };
    if (!IsTaken(sName))
        return sName;

    static const QRegularExpression s_cTrailingDigits(QStringLiteral("\\d+$"));
    const QRegularExpressionMatch cDigits = s_cTrailingDigits.match(sName);
    const QString sBase = cDigits.hasMatch() ? sName.left(cDigits.capturedStart()) : sName;
    qulonglong iCounter = cDigits.hasMatch() ? cDigits.captured().toULongLong() + 1 : 1;
    QString sCandidate = QStringLiteral("%1%2").arg(sBase).arg(iCounter);
    while (IsTaken(sCandidate))
        sCandidate = QStringLiteral("%1%2").arg(sBase).arg(++iCounter);
    return sCandidate;
}

void TreeNode::Serialize(Stream &cStream)
{
    Node::Serialize(cStream);
    m_cParent.Serialize(cStream);
    m_cChildren.Serialize(cStream);
    m_cPrevious.Serialize(cStream);
    m_cNext.Serialize(cStream);
    if (cStream.IsNewerThan(344))
    {
        m_cLocked.Serialize(cStream);
        m_cVisible.Serialize(cStream);
    }
}

bool TreeNode::CheckLoadedLinks(const QVector<Node *> &aNodes)
{
    QVector<TreeNode *> aTrees;
    for (Node *pNode : aNodes)
        if (auto *pTree = dynamic_cast<TreeNode *>(pNode))
            aTrees.push_back(pTree);
    const qsizetype iBound = aTrees.size() + 1;
    auto IsSound = [&](const TreeNode *pTree) {
        qsizetype iSteps = 0;
        for (const TreeNode *pAncestor = pTree->Parent(); pAncestor; pAncestor = pAncestor->Parent())
            if (pAncestor == pTree || ++iSteps > iBound)
                return false;
        QSet<const TreeNode *> aSeen;
        for (const TreeNode *pChild = pTree->FirstChild(); pChild; pChild = pChild->NextSibling())
            if (pChild->Parent() != pTree || aSeen.contains(pChild) || aSeen.size() > iBound)
                return false;
            else
                aSeen.insert(pChild);
        return true;
    };
    if (std::all_of(aTrees.cbegin(), aTrees.cend(), IsSound))
        return true;
    for (TreeNode *pTree : aTrees)
        for (AttributePointer<TreeNode> *pLink : {&pTree->m_cParent, &pTree->m_cChildren, &pTree->m_cPrevious, &pTree->m_cNext})
            pLink->SetValue(nullptr, Attribute::tfSilent);
    return false;
}

void TreeNode::CheckValidity(DiagnosticLevel eLevel) const
{
    Node::CheckValidity(eLevel);
    const char *pFunction = "kalvex::TreeNode::CheckValidity";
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
        for (const TreeNode *pSibling = pParent->FirstChild(); pSibling; pSibling = pSibling->NextSibling())
            if (pSibling->ID() == ID() && ++iMatches > 1)
                ThrowTreeError("TreeNode appears more than once in parent's child list.", pFunction, __LINE__);
        if (iMatches == 0)
            ThrowTreeError("Could not find this TreeNode in parent's child list", pFunction, __LINE__);
    }
}

} // namespace kalvex
