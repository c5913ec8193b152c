/*
 * Finds the transformation above a mesh through its parent group node, and derives from its scale
 * the factor for normals.
 */
#include "mesh/OwnerTransformation.h"

#include "GroupNode.h"
#include "Mesh.h"
#include "Transformation.h"

namespace kalvex::detail {

Transformation *OwnerTransformation(const Mesh *pMesh)
{
    if (!pMesh)
        return nullptr;
    auto *pOwner = dynamic_cast<GroupNode *>(pMesh->Parent());
    return pOwner ? pOwner->Transformation() : nullptr;
}

Vector NormalScaleFactor(const Mesh *pMesh)
{
    Vector cFactor(1.0f, 1.0f, 1.0f);
    const Transformation *pTransformation = OwnerTransformation(pMesh);
    if (!pTransformation)
        return cFactor;
    const Vector cScale = pTransformation->Scale();
    // Squaring drops the sign, so scales of 2 and -2 both give 0.25; zero gives 1 and avoids the
    // division.
    const auto fAxis = [](float s) { return s != 0.0f ? 1.0f / (s * s) : 1.0f; };
    cFactor.Set(fAxis(cScale.x), fAxis(cScale.y), fAxis(cScale.z));
    return cFactor;
}

} // namespace kalvex::detail
