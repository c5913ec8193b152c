// Filling, storing and reading the neighbourhood table.
#include "PatchMap.h"

#include "Error.h"
#include "Mesh.h"
#include "Stream.h"

#include <algorithm>

namespace kalvex {

namespace {

/// Adds the faces that one thread's ring walks meet to the entries of the face it fills.
struct FaceEntries final : AdjacentVertexEnumerator
{
    uint32_t *m_pEntries = nullptr;
    void ProcessAdjacentVertex(unsigned, unsigned iFace) override { PatchMap::AddEntry(m_pEntries, iFace); }
};

} // namespace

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

    // Each face's entries come from its own four ring walks alone, so the faces are filled
    // on every thread, each with a walker of its own; the table is the same for any count.
    const int iFaces = int(pMesh->FaceCount());
    uint32_t *pTable = m_aFaceNeighbours.Items();
#pragma omp parallel if (iFaces >= s_iParallelFaces)
    {
        FaceEntries cWalker;
#pragma omp for schedule(static)
        for (int f = 0; f < iFaces; ++f)
        {
            cWalker.m_pEntries = pTable + size_t(f) * s_iEntriesPerFace;
            std::fill_n(cWalker.m_pEntries, s_iEntriesPerFace, s_iNone);
            for (unsigned k = 0; k < 4; ++k)
                pMesh->EnumerateAdjacentVertices(&cWalker, pMesh->QuadIndex(unsigned(f), k), unsigned(f));
        }
    }
    m_iCurrentFace = iFaces > 0 ? unsigned(iFaces - 1) : 0;
}

void PatchMap::ProcessAdjacentVertex(unsigned, unsigned iFace)
{
    AddEntry(m_aFaceNeighbours.Items() + m_iCurrentFace * s_iEntriesPerFace, iFace);
}

void PatchMap::AddEntry(uint32_t *pEntries, uint32_t iFace)
{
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
