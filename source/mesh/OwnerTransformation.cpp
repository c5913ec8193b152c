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

} // namespace kalvex::detail
