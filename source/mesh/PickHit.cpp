/*
 * Converts a pick hit to the owner's local space and mirrors it, both by way of the mesh that was
 * hit.
 */
#include "PickHit.h"

#include "Transformation.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/XMesh.h"

namespace kalvex {

Vector PickHit::LocalPosition() const
{
    if (!m_pMesh)
        return Vector();
    const Transformation *pTransformation = detail::OwnerTransformation(m_pMesh);
    return pTransformation ? pTransformation->TransformToLocal(m_cPosition, 1.0f) : m_cPosition;
}

PickHit PickHit::MirroredHit() const
{
    // Without a mesh, the default-constructed hit is returned.
    PickHit cMirrored;
    if (m_pMesh)
        m_pMesh->MirrorHit(cMirrored, *this);
    return cMirrored;
}

} // namespace kalvex
