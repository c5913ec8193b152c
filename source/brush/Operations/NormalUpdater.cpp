/*
 * Recomputes vertex normals around changed vertices in two face enumerations from the same start
 * face. The first collects the corners of faces touching a marked vertex; the second adds up the
 * normals of the faces around those corners. In between, a collected vertex's normal slot holds
 * its index in the temporary store, so its real normal is gone until the final loop writes it
 * back. The mode flag, mesh pointer and store are members, so one updater handles one update at a
 * time.
 */
#include "brush/Operations/NormalUpdater.h"

#include "Matrix.h"
#include "Transformation.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/StoreGrowth.h"
#include "mesh/XMesh.h"

namespace Operations {

NormalUpdater::NormalUpdater() = default;

NormalUpdater::~NormalUpdater() = default;

// The slot may hold an ordinary normal whose bits happen to look like an index, so the entry must
// name the vertex too. If the slot reads 3 but entry 3 belongs to vertex 57, vertex 12 is not
// collected.
NormalUpdater::TempVertexNormal *NormalUpdater::Entry(unsigned iVertex) const
{
    const uint32_t iIndex = m_pMesh->VertexNormalIndex(iVertex);
    if (iIndex >= m_iCollected)
        return nullptr;
    TempVertexNormal &cEntry = const_cast<kalvex::Store<TempVertexNormal> &>(m_aNormals)[iIndex];
    return cEntry.m_iVertex == iVertex ? &cEntry : nullptr;
}

bool NormalUpdater::Tester(kalvex::Mesh *, unsigned iFace)
{
    XMesh &cMesh = *m_pMesh;
    const unsigned iSides = cMesh.SideCount();
    // One test serves both passes: the mark stands for changed vertices in the first, and for
    // collected ones after Update has re-marked them.
    const uint32_t iMark = cMesh.CollectionID() - 1;
    for (unsigned k = 0; k < iSides; ++k)
    {
        const unsigned iVertex = iSides == 4 ? cMesh.QuadIndex(iFace, k) : cMesh.TriangleIndex(iFace, k);
        if (cMesh.MarkSlot(iVertex) == iMark)
            return true;
    }
    return false;
}

void NormalUpdater::Operator(kalvex::Mesh *, unsigned iFace)
{
    XMesh &cMesh = *m_pMesh;
    const unsigned iSides = cMesh.SideCount();
    if (m_bCollect)
    {
        for (unsigned k = 0; k < iSides; ++k)
        {
            const unsigned iVertex = iSides == 4 ? cMesh.QuadIndex(iFace, k) : cMesh.TriangleIndex(iFace, k);
            if (Entry(iVertex))
                continue;
            // A vertex the store has no room for keeps its normal and is not updated.
            if (!kalvex::detail::ExtendStore(m_aNormals, m_iCollected))
                continue;
            m_aNormals[m_iCollected] = {iVertex, 0.0f, 0.0f, 0.0f};
            // From here the slot leads to the entry, so another face sharing this vertex finds it
            // and does not add it again.
            cMesh.SetVertexNormal(iVertex, m_iCollected);
            ++m_iCollected;
        }
        ++m_iVisitedFaces;
        return;
    }

    const uint32_t iMark = cMesh.CollectionID() - 1;
    const kalvex::Vector cNormal = cMesh.FaceNormal(iFace);
    for (unsigned k = 0; k < iSides; ++k)
    {
        const unsigned iVertex = iSides == 4 ? cMesh.QuadIndex(iFace, k) : cMesh.TriangleIndex(iFace, k);
        // An accepted face can also have corners outside the collected set; those keep their
        // normals.
        if (cMesh.MarkSlot(iVertex) != iMark)
            continue;
        TempVertexNormal *pEntry = Entry(iVertex);
        if (!pEntry)
            continue;
        pEntry->x += cNormal.x;
        pEntry->y += cNormal.y;
        pEntry->z += cNormal.z;
        m_cBox.Extend(cMesh.VertexPosition(iVertex));
    }
}

void NormalUpdater::Update(XMesh &cMesh, unsigned iFace, kalvex::AxisAlignedBoundingBox &ioWorldBox)
{
    const kalvex::Vector cFactor = kalvex::detail::NormalScaleFactor(&cMesh);
    // This also covers a mesh without faces; the caller's box is then left as it was.
    if (iFace >= cMesh.FaceCount())
        return;

    // Collect: the corners of the faces that touch a changed vertex.
    m_pMesh = &cMesh;
    m_cBox.Reset();
    m_bCollect = true;
    m_iCollected = 0;
    m_iVisitedFaces = 0;
    // The store's count follows the entries in use; its room stays for the next update.
    m_aNormals.SetItemCount(0);
    cMesh.EnumerateFaces(iFace, this, false);

    // The enumeration advanced the collection id: marks written now are fresh.
    const uint32_t iMark = cMesh.CollectionID() - 1;
    for (uint32_t i = 0; i < m_iCollected; ++i)
        cMesh.MarkSlot(m_aNormals[i].m_iVertex) = iMark;

    // Accumulate: every face around a collected vertex adds its normal.
    m_bCollect = false;
    // This pass reaches beyond the changed faces, since a collected vertex needs the share of
    // unchanged neighbours as well for a complete sum.
    cMesh.EnumerateFaces(iFace, this, false);

    for (uint32_t i = 0; i < m_iCollected; ++i)
    {
        const TempVertexNormal &cEntry = m_aNormals[i];
        // The factor is applied before normalising, because scaling afterwards could leave a
        // normal that is not of unit length.
        kalvex::Vector cNormal = kalvex::Vector(cEntry.x, cEntry.y, cEntry.z) * cFactor;
        cMesh.SetVertexNormal(cEntry.m_iVertex, cNormal.Normalize());
    }
    m_iCollected = 0;
    m_aNormals.SetItemCount(0);
    m_pMesh = nullptr;

    // No entry received a face normal, so there is no area to report.
    if (m_cBox.IsEmpty())
        return;
    const kalvex::Transformation *pTransformation = kalvex::detail::OwnerTransformation(&cMesh);
    if (!pTransformation)
    {
        ioWorldBox.Extend(m_cBox);
        return;
    }
    const kalvex::Matrix cToWorld = pTransformation->LocalToWorldMatrix();
    // All eight corners are needed under rotation. A unit square turned by 45 degrees sends its
    // minimum and maximum corners to the same x; only the other two give the width.
    for (int i = 0; i < 8; ++i)
        ioWorldBox.Extend(cToWorld.Transform(m_cBox[i], 1.0f));
}

void UpdateNormals(XMesh *pMesh, unsigned iFace, kalvex::AxisAlignedBoundingBox &ioWorldBox)
{
    if (pMesh)
        s_cNormalUpdater.Update(*pMesh, iFace, ioWorldBox);
}

} // namespace Operations
