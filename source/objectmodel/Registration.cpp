// Everything the framework builds while the library loads, in one table order: C++ orders
// static initialisation only within one file, and the order of class registration is
// observable (name look-ups, ties between implementations, the class table of files).
// A new framework class adds its row here, at its place; rows are numbered by their place
// in the full table, so later classes know where to go.
#include "Error.h"
#include "Node.h"
#include "Selector.h"
#include "Stream.h"
#include "Timer.h"
#include "TreeNode.h"
#include "UnitTest.h"
#include "objectmodel/DeferredEvents.h"
#include "objectmodel/XStream.h"

namespace kalvex {

Error Error::s_cBadAlloc(Error::tr("Not enough memory"), false, Error::ecOutOfMemory);

// #45
ClassDesc Node::s_cMyClass(nullptr, nullptr, QStringLiteral("Node"), QStringLiteral("Node"), nullptr, 0, 2);
// After #51: the statistics table of the named timers; creating it starts the first measuring period.
General::Timer::StatTable General::Timer::s_aStats("timer stat");
// #60
ClassDesc Selector::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("kalvex::Selector"),
                               QStringLiteral("Selector"), &Selector::CreateInstances, 0, 0);
// #64
ClassDesc Stream::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Stream"), QStringLiteral("Stream"),
                             &Stream::CreateInstances, 0, 0);
// #65
ClassDesc XStream::s_cMyClass(Stream::StaticClass(), Stream::StaticClass(), QStringLiteral("XStream"), QStringLiteral("XStream"),
                              &XStream::CreateInstances, 0, 0);
// #71
ClassDesc TreeNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("TreeNode"), QStringLiteral("Tree Node"),
                               &TreeNode::CreateInstances, 0, 0);
// #72
ClassDesc UnitTest::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("UnitTest"),
                               QStringLiteral("UnitTest"), &UnitTest::CreateInstances, 0, 0);

// After #74.
Store<detail::DeferredEvent> detail::s_aDeferredEvents("deferredevents");

} // namespace kalvex
