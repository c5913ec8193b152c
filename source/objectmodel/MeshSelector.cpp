#include "MeshSelector.h"

#include "Kernel.h"

namespace kalvex {

MeshSelector::MeshSelector()
{
    LoadTemplate(QString(), false);
}

MeshSelector::~MeshSelector() = default;

void MeshSelector::Select(Mesh *, bool, const Store<unsigned int> &, bool)
{
    ThrowNotOverridden("kalvex::MeshSelector::Select");
}

MeshSelector *MeshSelector::CreateInstance()
{
    Node *pNode = Kernel()->CreateClassInstance(StaticClass());
    auto *pSelector = dynamic_cast<MeshSelector *>(pNode);
    // A class registered under the selector without deriving from it cannot serve.
    if (!pSelector)
        delete pNode;
    return pSelector;
}

} // namespace kalvex
