// What the per-face painting plug-in registers when it loads: its classes and preferences.
#include "PtexcanvasPreferences.h"
#include "UVGenerator.h"
#include "UVGeneratorNode.h"
#include "UVLatticer.h"

namespace kalvex {

ClassDesc UVGeneratorNode::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("UVGeneratorNode"),
                                      QStringLiteral("UVGeneratorNode"), &UVGeneratorNode::CreateInstances, 0, 0);
ClassDesc UVGenerator::s_cMyClass(UVGeneratorNode::StaticClass(), UVGeneratorNode::StaticClass(), QStringLiteral("UVGenerator"),
                                  QStringLiteral("UVGenerator"), &UVGenerator::CreateInstances, 0, 2);
ClassDesc UVLatticer::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("UVLatticer"),
                                 QStringLiteral("UVLatticer"), &UVLatticer::CreateInstances, 0, 0);

namespace {

/// The preferences exist once the plug-in loader runs; a program that links the plug-in
/// directly gets them registered on first use instead.
const bool s_bPtexcanvasPreferences = (ptexcanvas::RegisterPreferences(), true);

} // namespace

} // namespace kalvex
