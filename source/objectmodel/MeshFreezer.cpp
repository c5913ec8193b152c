#include "MeshFreezer.h"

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

} // namespace kalvex
