// Filling, storing and reading the neighbourhood table.
#include "PatchMap.h"

#include "Error.h"
#include "Mesh.h"
#include "Stream.h"

#include <algorithm>

namespace kalvex {

PatchMap::PatchMap() : Node(QString(), QString())
{
}

PatchMap::~PatchMap() = default;

void PatchMap::OnLinked(const TreeNode *pPreviousParent)
{
    TreeNode::OnLinked(pPreviousParent);
    TreeNode *pParent = Parent();
    if (!pParent)
        return;
    Mesh *pMesh = dynamic_cast<Mesh *>(pParent);
    if (!pMesh)
        throw new Error(QStringLiteral("Wrong parrent for PatchMap class"), Error::ecGeneral, "PatchMap::OnLinked",
                        "Briskcarve", __LINE__);

    // The walks read four corners per face: a level of triangles has no patch map (the brush
    // walks such meshes vertex by vertex).
    const uint64_t iCount = uint64_t(pMesh->FaceCount()) * s_iEntriesPerFace;
    if (pMesh->Type() != Topology::typeQuad || iCount > UINT32_MAX)
    {
        m_aFaceNeighbours.Clear();
        return;
    }
    if (m_aFaceNeighbours.ItemCount() < iCount)
    {
        m_aFaceNeighbours.Clear();
        if (!m_aFaceNeighbours.SetItemCount(uint32_t(iCount), false))
            return;
    }
    else
        m_aFaceNeighbours.SetItemCount(uint32_t(iCount));
    std::fill_n(m_aFaceNeighbours.Items(), iCount, s_iNone);

    for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
    {
        m_iCurrentFace = f;
        for (unsigned k = 0; k < 4; ++k)
            pMesh->EnumerateAdjacentVertices(this, pMesh->QuadIndex(f, k), f);
    }
}

void PatchMap::ProcessAdjacentVertex(unsigned, unsigned iFace)
{
    uint32_t *pEntries = m_aFaceNeighbours.Items() + m_iCurrentFace * s_iEntriesPerFace;
    for (unsigned j = 0; j < s_iEntriesPerFace; ++j)
    {
        if (pEntries[j] == iFace)
            return;
        if (pEntries[j] == s_iNone)
        {
            pEntries[j] = iFace;
            return;
        }
    }
}

void PatchMap::Serialize(Stream &cStream)
{
    TreeNode::Serialize(cStream);
    if (!cStream.IsNewerThan(s_iFirstStreamVersionWithMap))
    {
        if (!cStream.IsStoring())
            m_aFaceNeighbours.Clear();
        return;
    }
    if (cStream.IsStoring())
    {
        cStream << m_aFaceNeighbours;
        return;
    }
    // The map is empty until the whole table has been read: a corrupt count, a refused size
    // or a short read leaves nothing that could pass for a table.
    m_aFaceNeighbours.Clear();
    uint32_t iCount = 0;
    cStream.Read(&iCount, sizeof(iCount));
    cStream.RequireBytes(uint64_t(iCount) * sizeof(uint32_t));
    if (iCount == 0 || !m_aFaceNeighbours.SetItemCount(iCount, false))
        return;
    if (cStream.Read(m_aFaceNeighbours.Items(), uint64_t(iCount) * sizeof(uint32_t)) != uint64_t(iCount) * sizeof(uint32_t))
        m_aFaceNeighbours.Clear();
}

} // namespace kalvex
