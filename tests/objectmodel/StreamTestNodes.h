#pragma once
// Registered node classes for the stream tests: a node with a value and two references, a
// node that stores only the node part, nodes whose serialisation fails, and a tree node that
// stores no tree links.

#include "Error.h"
#include "Stream.h"
#include "TreeNode.h"

#include <QtCore/QStringList>

namespace kalvex::test {

/// What happened to link nodes, in order: "new" for each construction, "serialize <name>"
/// for each Serialize call (the name after the node part).
QStringList &LinkJournal();

class LinkNode : public virtual Node
{
    KALVEX_DECLARE_CLASS(LinkNode)

public:
    explicit LinkNode(const QString &sName = QString()) : Node(sName, sName) { LinkJournal().append(QStringLiteral("new")); }

    void Serialize(Stream &cStream) override
    {
        Node::Serialize(cStream);
        LinkJournal().append(QStringLiteral("serialize ") + StringID());
        cStream == m_iValue;
        cStream == m_pFirst;
        cStream == m_pSecond;
    }

    int32_t m_iValue = 0;
    Node *m_pFirst = nullptr;
    Node *m_pSecond = nullptr;
};

/// Stores only the node part.
class PlainNode : public virtual Node
{
    KALVEX_DECLARE_CLASS(PlainNode)

public:
    explicit PlainNode(const QString &sName = QString()) : Node(sName, sName) {}
};

/// Writes four bytes, then fails; reading fails at once.
class FailingNode : public virtual Node
{
    KALVEX_DECLARE_CLASS(FailingNode)

public:
    void Serialize(Stream &cStream) override
    {
        if (cStream.IsStoring())
            cStream << int32_t(0x0BADF00D);
        throw new Error(QStringLiteral("node failed"), Error::ecGeneral, "FailingNode::Serialize", __FILE__, __LINE__);
    }
};

/// Reading raises what the test chose, none of it an Error; writing stores nothing.
class ThrowingNode : public virtual Node
{
    KALVEX_DECLARE_CLASS(ThrowingNode)

public:
    enum class Raise
    {
        BadAlloc,
        RuntimeError,
        Number
    };
    static inline Raise s_eRaise = Raise::RuntimeError;

    void Serialize(Stream &cStream) override;
};

/// A tree node whose record is the node part alone, without tree links (as a mesh's).
class LinklessTreeNode : public TreeNode
{
    KALVEX_DECLARE_CLASS(LinklessTreeNode)

public:
    void Serialize(Stream &cStream) override { Node::Serialize(cStream); }
};

} // namespace kalvex::test
