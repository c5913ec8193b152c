/*
 * Defines the class descriptors that register the test nodes, the journal that link nodes write
 * to, and the reading that fails on request. Each descriptor names the parent class and the
 * function that creates instances, by which a load can build a node from its class name.
 */
#include "StreamTestNodes.h"

#include <new>
#include <stdexcept>

namespace kalvex::test {

QStringList &LinkJournal()
{
    // Created on the first call, so it is ready whenever a node is first built.
    static QStringList s_aJournal;
    return s_aJournal;
}

ClassDesc LinkNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TestLinkNode"), QStringLiteral("Link"),
                               &LinkNode::CreateInstances, 0, 0);
ClassDesc PlainNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TestPlainNode"), QStringLiteral("Plain"),
                                &PlainNode::CreateInstances, 0, 0);
ClassDesc FailingNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TestFailingNode"),
                                  QStringLiteral("Failing"), &FailingNode::CreateInstances, 0, 0);
ClassDesc ThrowingNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TestThrowingNode"),
                                   QStringLiteral("Throwing"), &ThrowingNode::CreateInstances, 0, 0);
// The parent is TreeNode here, matching the C++ base, unlike the classes above.
ClassDesc LinklessTreeNode::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("TestLinklessTreeNode"),
                                       QStringLiteral("Linkless"), &LinklessTreeNode::CreateInstances, 0, 0);

void ThrowingNode::Serialize(Stream &cStream)
{
    // Writing must succeed, so that a file to fail on can be made.
    if (cStream.IsStoring())
        return;
    switch (s_eRaise)
    {
    case Raise::BadAlloc: throw std::bad_alloc();
    case Raise::RuntimeError: throw std::runtime_error("record out of range");
    case Raise::Number: throw 7;
    }
}

} // namespace kalvex::test
