/*
 * Base picker whose SetMesh, Pick and PickNearest do no work but end in ThrowNotOverridden;
 * RefreshMesh forwards to SetMesh, so it becomes usable once that one is overridden.
 */
#include "Picker.h"

namespace kalvex {

Picker::Picker()
{
    LoadTemplate(QString(), false);
}

Picker::~Picker() = default;

void Picker::SetMesh(Mesh *)
{
    ThrowNotOverridden("kalvex::Picker::SetMesh");
}

void Picker::RefreshMesh(Mesh *pMesh)
{
    SetMesh(pMesh);
}

bool Picker::Pick(const Vector &, const Vector &, bool, SurfacePoint &, float)
{
    ThrowNotOverridden("kalvex::Picker::Pick");
}

bool Picker::PickNearest(const Vector &, float, SurfacePoint &, float &)
{
    ThrowNotOverridden("kalvex::Picker::PickNearest");
}

} // namespace kalvex
