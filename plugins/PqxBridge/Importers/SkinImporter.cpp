/*
 * Keeps a pointer to the SDK geometry a skin deforms and, independently of it, smooths joint
 * weights already stored on a mesh.
 */
#include "SkinImporter.h"

#include "PqxImportPreferences.h"

#include "Mesh.h"

#include "Rovez/MeshBoneData.h"

#include "geometry/KPqxDeformers.h"

namespace kalvex {

void SkinImporter::SetGeometry(pqxsdk_2012_0::KPqxGeometry *pGeometry)
{
    m_pGeometry = pGeometry;
}

void SkinImporter::SmoothImportedWeights(Mesh *pMesh)
{
    if (!pMesh)
        return;
    auto *pWeights = dynamic_cast<MeshBoneData *>(pMesh->ChildByClass(MeshBoneData::StaticClass(), false));
    // The smoothing walks the records by the mesh's vertex indices.
    if (!pWeights || pWeights->m_aVertexData.size() != qsizetype(pMesh->VertexCount()))
        return;
    // The pass count is read anew on each call; the cast needs it non-negative, since -1 would
    // become 4294967295 with a 32-bit unsigned.
    MeshBoneData::SmoothWeights(unsigned(PqxImportPreferences::SmoothJointWeights()), pMesh, pWeights->m_aVertexData);
}

} // namespace kalvex
