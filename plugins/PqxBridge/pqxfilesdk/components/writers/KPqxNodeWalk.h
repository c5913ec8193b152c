#pragma once
/// \file KPqxNodeWalk.h
/// The orders in which the writers visit a node tree, walked without recursion so that deep
/// chains cannot exhaust the stack.

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxNode;

/// The node and the nodes below it, each before its children, children in child order.
std::vector<KPqxNode *> KPqxNodesParentsFirst(KPqxNode *pRoot);
/// The node and the nodes below it, each after all its children, children in child order.
std::vector<KPqxNode *> KPqxNodesChildrenFirst(KPqxNode *pRoot);

} // namespace pqxsdk_2012_0
