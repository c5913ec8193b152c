/*
 * Ties a list of changed faces to a mesh in a form that outlives the mesh pointer. Construction
 * notes the geometry's identifier, placement and level; copying and streaming carry these and the
 * faces but leave the pointer out. FindMesh then searches the current scene by identifier and
 * level whenever no pointer is set.
 */
#include "FacesPerMesh.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

namespace kalvex {

namespace {

/// The index of the level within its geometry, or the active-level mark.
int32_t LevelOf(const Geometry &cGeometry, const Mesh *pMesh)
{
    // Tested before the index search, so a mesh that is both active and level 2 yields -1, not 2.
    if (cGeometry.ActiveLevel() == pMesh)
        return FacesPerMesh::s_iActiveLevel;
    for (unsigned i = 0; i < cGeometry.LevelCount(); ++i)
        if (cGeometry.Level(i) == pMesh)
            return int32_t(i);
    return FacesPerMesh::s_iActiveLevel;
}

} // namespace

FacesPerMesh::FacesPerMesh(Mesh *pMesh) : m_pMesh(pMesh)
{
    m_cMatrix.SetIdentity();
    const Geometry *pGeometry = pMesh ? pMesh->Geometry() : nullptr;
    if (!pGeometry)
        return;
    if (const Transformation *pPlacement = pGeometry->Transformation())
        m_cMatrix = pPlacement->LocalToWorldMatrix();
    m_iGeometryID = pGeometry->GeometryID();
    m_iLevel = LevelOf(*pGeometry, pMesh);
}

FacesPerMesh::FacesPerMesh(const FacesPerMesh &cOther)
    : m_cMatrix(cOther.m_cMatrix), m_iGeometryID(cOther.m_iGeometryID), m_iLevel(cOther.m_iLevel)
{
    if (!cOther.m_aFaces.Copy(m_aFaces))
        Error::ThrowBadAlloc();
}

void FacesPerMesh::Add(unsigned iFace)
{
    if (m_aFaces.Add(iFace) == ~uint32_t(0))
        Error::ThrowBadAlloc();
}

void FacesPerMesh::Serialize(Stream &cStream)
{
    // This order is the stored layout; its fixed part, 4 + 4 + 64 + 4 = 76 bytes, must agree with
    // s_iFixedBytes.
    cStream == m_iGeometryID;
    cStream == m_iLevel;
    float *pElements = m_cMatrix;
    for (int i = 0; i < 16; ++i)
        cStream == pElements[i];
    cStream == m_aFaces;
}

Mesh *FacesPerMesh::FindMesh() const
{
    if (m_pMesh)
        return m_pMesh;
    if (m_iGeometryID == 0)
        return nullptr;
    const Scene *pScene = Kernel()->Scene();
    const unsigned iGeometries = pScene ? pScene->GeometryCount() : 0;
    for (unsigned g = 0; g < iGeometries; ++g)
    {
        const Geometry *pGeometry = pScene->Geometry(g);
        if (!pGeometry || pGeometry->GeometryID() != m_iGeometryID)
            continue;
        if (m_iLevel == s_iActiveLevel)
            return pGeometry->ActiveLevel();
        // The first geometry with the identifier decides. Index 3 of 3 levels gives null, and so
        // does a negative index other than -1, which turns into a huge unsigned value.
        return unsigned(m_iLevel) < pGeometry->LevelCount() ? pGeometry->Level(unsigned(m_iLevel)) : nullptr;
    }
    return nullptr;
}

} // namespace kalvex
