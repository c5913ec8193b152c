// Averaging the face normals around a vertex.
#include "NormalCalculator.h"

#include "Mesh.h"

namespace kalvex {

void NormalCalculator::ProcessAdjacentVertex(unsigned, unsigned iFace)
{
    // Unit length first, so that the length of a face's normal gives it no extra weight.
    m_vSum += m_pMesh->FaceNormal(iFace).Normalized();
    ++m_iCount;
}

Vector NormalCalculator::Compute(unsigned iVertex, unsigned iFace)
{
    m_vSum = Vector(0.0f, 0.0f, 0.0f);
    m_iCount = 0;
    m_pMesh->EnumerateAdjacentVertices(this, iVertex, iFace);
    if (m_iCount == 0)
        return m_pMesh->FaceNormal(iFace).Normalized();
    // Two unit normals at right angles average to a length of about 0.71.
    return m_vSum * (1.0f / float(m_iCount));
}

} // namespace kalvex
