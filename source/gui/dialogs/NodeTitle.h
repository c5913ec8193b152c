#pragma once
// The text a properties window shows for a node.

#include <QtCore/QString>

namespace kalvex {
class Node;
}

namespace GUI {

/// The node's display name, else its string identifier; empty for no node.
QString NodeTitle(const kalvex::Node *pNode);

} // namespace GUI
