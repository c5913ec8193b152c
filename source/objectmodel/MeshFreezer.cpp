#include "MeshFreezer.h"

#include "Kernel.h"

namespace kalvex {

MeshFreezer::MeshFreezer()
{
    LoadTemplate(QString(), false);
}

MeshFreezer::~MeshFreezer() = default;

void MeshFreezer::Freeze(Mesh *, Store<float>, bool)
{
    ThrowNotOverridden("kalvex::MeshFreezer::Freeze");
}

MeshFreezer *MeshFreezer::CreateInstance()
{
    Node *pNode = Kernel()->CreateClassInstance(StaticClass());
    auto *pFreezer = dynamic_cast<MeshFreezer *>(pNode);
    // A class registered under the freezer without deriving from it cannot serve.
    if (!pFreezer)
        delete pNode;
    return pFreezer;
}

} // namespace kalvex
