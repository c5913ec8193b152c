// What the Gizmo Kit plug-in registers when it loads: the brush class, the manipulator class
// and the plug-in record. The three tools follow when the framework calls the record's
// initialisation function.
#include "Gizmokit.h"
#include "TransformationManipulator.h"

#include "Plugin.h"

namespace kalvex {

ClassDesc Gizmokit::s_cMyClass(BrushOperation::StaticClass(), BrushOperation::StaticClass(), QStringLiteral("Gizmokit"),
                               QStringLiteral("Gizmo Kit"), &Gizmokit::CreateInstances, 0, 0);

ClassDesc TransformationManipulator::s_cMyClass(Node::StaticClass(), Node::StaticClass(),
                                                QStringLiteral("TransformationManipulator"),
                                                QStringLiteral("Transformation Manipulator"),
                                                &TransformationManipulator::CreateInstances, 0, 0);

namespace {
const Plugin s_cGizmokitPlugin(QStringLiteral("Gizmo Kit"), QStringLiteral("Gizmo Kit"), QStringLiteral("Orvantis"),
                               QString(), QStringLiteral(__DATE__ " " __TIME__), &Gizmokit::RegisterTools);
} // namespace

} // namespace kalvex
