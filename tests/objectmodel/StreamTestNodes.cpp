#include "StreamTestNodes.h"

namespace kalvex::test {

QStringList &LinkJournal()
{
    static QStringList s_aJournal;
    return s_aJournal;
}

ClassDesc LinkNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TestLinkNode"), QStringLiteral("Link"),
                               &LinkNode::CreateInstances, 0, 0);
ClassDesc PlainNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TestPlainNode"), QStringLiteral("Plain"),
                                &PlainNode::CreateInstances, 0, 0);
ClassDesc FailingNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TestFailingNode"),
                                  QStringLiteral("Failing"), &FailingNode::CreateInstances, 0, 0);

} // namespace kalvex::test
