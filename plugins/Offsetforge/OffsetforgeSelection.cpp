// Which faces a run takes, and the copies of them it works on.
#include "Offsetforge.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <memory>

namespace kalvex {

namespace {

// Errors travel as pointers here: this one is allocated for the throw, while a refused allocation
// throws the address of the shared s_cBadAlloc.
[[noreturn]] void ThrowInvalidSelection()
{
    throw new Error(QCoreApplication::translate("Offsetforge", "Invalid selection for this operation"), Error::ecGeneral,
                    "Offsetforge::OnNodeEvent", "plugins/Offsetforge/Offsetforge", 141);
}

bool HasSelectedFace(const Mesh &cMesh)
{
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        if (cMesh.IsFaceSelected(f))
            return true;
    return false;
}

/// 4^iSteps: the faces a face has iSteps levels finer.
unsigned FacesPerFace(unsigned iSteps)
{
    // Two steps give 1 << 4 = 16. The shift has to stay below 32 bits, so iSteps may be 15 at
    // most, and the finer level may not have a lower index than the coarser one.
    return 1u << (2 * iSteps);
}

template <class T>
void Append(Store<T> &aStore, const T &tValue)
{
    // Add reports a refused allocation with an all-ones index; turning it into an exception spares
    // the callers a check after each entry.
    if (aStore.Add(tValue) == ~uint32_t(0))
        throw &Error::s_cBadAlloc;
}

} // namespace

void Offsetforge::GatherSelection()
{
    // Emptied before anything can throw, so an invalid selection leaves both lists empty while the
    // level pointers keep their earlier values.
    m_aBaseFaces.Clear();
    m_aTopFaces.Clear();
    const Scene *pScene = Kernel()->Scene();
    Geometry *pChosen = nullptr;
    for (unsigned i = 0; pScene && i < pScene->GeometryCount() && !pChosen; ++i)
    {
        Geometry *pGeometry = pScene->Geometry(i);
        const SubdivisionLevel *pActive = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        if (pActive && HasSelectedFace(*pActive))
            pChosen = pGeometry;
    }
    // Without a selected face every later step would work on missing levels; every step
    // reads the lowest level's faces as quads.
    if (!pChosen || !pChosen->LowestLevel() || pChosen->LowestLevel()->Type() != Topology::typeQuad)
        ThrowInvalidSelection();

    m_pLowestLevel = pChosen->LowestLevel();
    m_pHighestLevel = pChosen->HighestLevel();
    const SubdivisionLevel *pActive = pChosen->ActiveLevel();
    const unsigned iLowest = m_pLowestLevel->Index();
    // The descendants of lowest-level face b fill the block b * k to b * k + k - 1 of the active
    // level. With the active level two above the lowest, k is 16 and face 3 owns faces 48 to 63.
    const unsigned k = FacesPerFace(pActive->Index() - iLowest);
    for (unsigned b = 0; b < m_pLowestLevel->FaceCount(); ++b)
        for (unsigned j = 0; j < k; ++j)
            if (const unsigned f = b * k + j; f < pActive->FaceCount() && pActive->IsFaceSelected(f))
            {
                // One selected descendant is enough to take the whole base face. Leaving the loop
                // here lists each base face once, in ascending order.
                Append(m_aBaseFaces, b);
                break;
            }
    // The same block rule on the highest level, whichever level is active. Entries i * n to i * n
    // + n - 1 of m_aTopFaces belong to entry i of m_aBaseFaces.
    const unsigned n = FacesPerFace(m_pHighestLevel->Index() - iLowest);
    for (const unsigned b : m_aBaseFaces)
        for (unsigned j = 0; j < n; ++j)
            Append(m_aTopFaces, b * n + j);
}

SubdivisionLevel *Offsetforge::ExtractFaces(const Mesh &cMesh, const Store<unsigned> &aFaces)
{
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(Kernel()->CreateClassInstance(SubdivisionLevel::StaticClass()));
    auto *pGeometry = dynamic_cast<Geometry *>(Kernel()->CreateClassInstance(Geometry::StaticClass()));
    if (!pLevel || !pGeometry)
        throw &Error::s_cBadAlloc;
    pGeometry->AddLevel(pLevel, false);
    // Holds the geometry while the copy is filled, so a throw below deletes it.
    std::unique_ptr<Geometry> pOwner(pGeometry);

    // Vertices are numbered in the order the listed faces first use them.
    Store<unsigned> aRemap;
    Store<unsigned> aUsed;
    if (!aRemap.SetItemCount(cMesh.VertexCount(), false))
        throw &Error::s_cBadAlloc;
    // All ones marks a vertex that no listed face has used yet.
    std::fill(aRemap.begin(), aRemap.end(), 0xFFFFFFFFu);
    for (const unsigned f : aFaces)
        for (unsigned c = 0; c < 4; ++c)
            if (const unsigned v = cMesh.QuadIndex(f, c); aRemap[v] == 0xFFFFFFFFu)
            {
                // Shared corners stay shared: quads 10 11 12 13 and 11 14 15 12 become 0 1 2 3 and
                // 1 4 5 2, with six vertices. aUsed is the way back from new to old numbers.
                aRemap[v] = aUsed.ItemCount();
                Append(aUsed, v);
            }

    pLevel->SetFaceCount(aFaces.ItemCount());
    for (unsigned i = 0; i < aFaces.ItemCount(); ++i)
        for (unsigned c = 0; c < 4; ++c)
            pLevel->SetQuadIndex(i, c, aRemap[cMesh.QuadIndex(aFaces[i], c)]);
    pLevel->SetVertexCount(aUsed.ItemCount());
    for (unsigned j = 0; j < aUsed.ItemCount(); ++j)
        pLevel->SetVertexPosition(j, cMesh.VertexPosition(aUsed[j]));
    // Needs the final faces. StrongSmooth finds the border through adjacency, and a side whose
    // neighbour was not listed is a border side of the copy.
    pLevel->RecalculateAdjacency(true);
    pOwner.release();
    return pLevel;
}

} // namespace kalvex
