// The classes the map-extraction plug-in registers when it loads.
#include "Bakeworks.h"
#include "Component.h"
#include "Mapper.h"

namespace kalvex {

ClassDesc Bakeworks::s_cMyClass(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("Bakeworks"),
                                QStringLiteral("bakeworks"), &Bakeworks::CreateInstances, 0, 0);
ClassDesc Component::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Component"),
                                QStringLiteral("Bake Works Component"), &Component::CreateInstances, 0, 1);
ClassDesc Mapper::s_cMyClass(Bakeworks::StaticClass(), Bakeworks::StaticClass(), QStringLiteral("Mapper"),
                             QStringLiteral("Mapper"), &Mapper::CreateInstances, 0, 2);
ClassDesc VectorDisplacementMap::s_cMyClass(Component::StaticClass(), Component::StaticClass(),
                                            QStringLiteral("VectorDisplacementMap"),
                                            QStringLiteral("Vector Displacement Map Generator"),
                                            &VectorDisplacementMap::CreateInstances, 0, 2);

/// Creating an extraction through this interface gives the concrete extraction.
Node *Bakeworks::CreateInstances(unsigned iCount)
{
    return CreateInstancesOf<Mapper>(iCount);
}

} // namespace kalvex
