// Mirror partners on any level, from the symmetry table of the base level by index arithmetic:
// child c of face p is face 4p + c, so the child digits of a face number (base 4, finest
// last) lead from its base ancestor down to it, and the partner is the base partner's
// descendant whose digits are remapped by the base entry's corner offset. Finer levels thus
// never need a walk of their own.
#include "subdivision/XSubdivisionLevel.h"

#include "Kernel.h"
#include "Map.h"
#include "objectmodel/ApplicationServices.h"

using namespace kalvex;

namespace {

constexpr uint32_t s_iNoTangentPartner = 0xFFFFFFFFu;
constexpr uint32_t s_iTangentSideBit = 0x80000000u;

/// Child c of a quad lies at its corner 0, 1, 3, 2 for c = 0 … 3, and the child at corner k
/// maps to the child at the partner's corner (h + 1 − k) mod 4: the child number it maps to,
/// per offset h and child c.
constexpr unsigned s_aChildRemap[4][4] = {{1, 0, 3, 2}, {3, 1, 2, 0}, {2, 3, 0, 1}, {0, 2, 1, 3}};

/// The lowest level of the chain the level belongs to.
const XSubdivisionLevel *LowestOf(const XSubdivisionLevel *pLevel)
{
    while (const XSubdivisionLevel *pBelow = pLevel->LevelBelow())
        pLevel = pBelow;
    return pLevel;
}

/// Whether the level's symmetry table has one entry per planned face.
bool HasSymmetryTable(const XSubdivisionLevel &cLevel)
{
    return cLevel.m_aSymmetryTable.ItemCount() != 0 && cLevel.m_aSymmetryTable.ItemCount() == cLevel.TotalFaceCount();
}

} // namespace

unsigned XSubdivisionLevel::TangentMirrorFace(unsigned iLevelIndex, unsigned iFace, int &outOffset, bool &outMarked) const
{
    const XSubdivisionLevel *pBase = LowestOf(this);
    unsigned n = iLevelIndex;
    unsigned e = pBase->SideCount();
    // A triangle base, or one without a table, hands the role to its next level (all quads).
    if (n > 0 && (pBase->Type() == typeTriangle || pBase->m_aSymmetryTable.ItemCount() == 0))
    {
        pBase = pBase->m_pNextLevel.Value() ? dynamic_cast<const XSubdivisionLevel *>(pBase->m_pNextLevel.Value()) : nullptr;
        if (!pBase)
            return s_iNoTangentPartner;
        --n;
        e = 4;
    }
    uint64_t iBlock = n == 0 ? 1 : uint64_t(e) << (2 * (n - 1));
    const uint64_t iAncestor = iFace / iBlock;
    if (iAncestor >= pBase->m_aSymmetryTable.ItemCount())
        return s_iNoTangentPartner;
    const uint32_t iEntry = pBase->m_aSymmetryTable[uint32_t(iAncestor)];
    if (iEntry == s_iNoTangentPartner)
        return s_iNoTangentPartner;
    const uint32_t g = iEntry & ~s_iTangentSideBit;
    outOffset = int(g % e);
    outMarked = (iEntry & s_iTangentSideBit) != 0;
    if (n == 0)
        return g / e;
    uint64_t l = 1, iSum = 0, d = iFace;
    for (unsigned i = 0; i < n; ++i)
    {
        iSum += l * s_aChildRemap[outOffset][d % 4];
        d /= 4;
        l *= 4;
    }
    const uint64_t iPartner = iSum + uint64_t(g / e) * l;
    return iPartner < s_iNoTangentPartner ? unsigned(iPartner) : s_iNoTangentPartner;
}

bool XSubdivisionLevel::PrepareTangentMirror()
{
    const XSubdivisionLevel *pBase = LowestOf(this);
    if ((pBase->Type() == typeTriangle || pBase->m_aSymmetryTable.ItemCount() == 0) && pBase != this)
        pBase = dynamic_cast<const XSubdivisionLevel *>(pBase->m_pNextLevel.Value());
    if (!pBase || !HasSymmetryTable(*pBase))
    {
        if (!m_bAxisMessageShown)
        {
            m_bAxisMessageShown = true;
            detail::ApplicationServices::Current().SetStatus(tr("Please set the topological axis for this mesh."), 1);
        }
        return false;
    }
    const uint32_t iFaces = FaceCount();
    if (m_aSymmetry.ItemCount() == iFaces && iFaces != 0)
        return true;

    m_vSymmetryAxis = pBase->m_vSymmetryAxis;
    const unsigned sq = pBase->SideCount();
    General::Map aPairs(iFaces);
    if (aPairs.ItemCount() != iFaces)
        return false;
    const unsigned iIndex = Index();
    for (uint32_t i = 0; i < iFaces; ++i)
    {
        int h = 0;
        bool bMarked = false;
        const unsigned g = TangentMirrorFace(iIndex, i, h, bMarked);
        const uint32_t iValue = (i * sq + unsigned(h)) | (bMarked ? s_iTangentSideBit : 0u);
        aPairs[i] = {int32_t(iValue), int32_t(g)};
    }
    if (!m_aSymmetry.SetItemCount(iFaces, false))
        return false;
    std::fill(m_aSymmetry.begin(), m_aSymmetry.end(), s_iNoTangentPartner);
    for (const General::IntPair &cPair : aPairs)
    {
        const uint32_t g = uint32_t(cPair.second);
        // A partner outside the level (a table read from a damaged file) is left out.
        if (g < iFaces)
            m_aSymmetry[g] = uint32_t(cPair.first);
    }
    kalvex::Kernel()->m_eSymmetryChanged.Trigger();
    return true;
}
