// The topological symmetry of a level: the walk that pairs every face with its mirror partner,
// starting from two adjacent faces on either side of the topological axis, and the re-fanning
// that makes the fans of mirrored polygons mirror each other on triangle levels.
//
// An entry of the symmetry table is partner × s + h (s the side count), with bit 31 on the
// faces of the first seed's side; corner c of a face lies at its partner's corner
// (h + 1 − c) mod 4 on quads and (h − c) mod 3 on triangles. That relation is its own inverse,
// so both faces of a pair carry the same h. Side k of a face therefore lies along its
// partner's side (h − k) mod s, walked the other way, which is why the walk turns A one way
// and B the other.
#include "subdivision/XSubdivisionLevel.h"

#include "Error.h"
#include "Kernel.h"
#include "MeshSelector.h"
#include "mesh/PolygonRecord.h"
#include "objectmodel/ApplicationServices.h"

#include <cmath>
#include <memory>

using namespace kalvex;
using detail::ApplicationServices;
using detail::PolygonRecord;

namespace {

constexpr uint32_t s_iUnpaired = 0xFFFFFFFFu;
constexpr uint32_t s_iFirstSide = 0x80000000u;

/// One pair on the walk's stack: A·s + P and B·s + R, the sides of A and B that face each
/// other across the pair's shared or mirrored edge.
struct SymmetryPair
{
    uint32_t m_iA;
    uint32_t m_iB;
};

/// The stack of the walk, grown by doubling (capacity c → 2c + 1) instead of recursion.
class PairStack
{
public:
    bool Push(const SymmetryPair &cPair)
    {
        try
        {
            return m_aPairs.Add(cPair) != ~uint32_t(0);
        }
        catch (Error *pError)
        {
            if (pError->Code() != Error::ecOutOfMemory)
                throw;
            pError->Discard();
            return false;
        }
    }
    bool IsEmpty() const { return m_aPairs.ItemCount() == 0; }
    SymmetryPair Pop()
    {
        const SymmetryPair cPair = m_aPairs[m_aPairs.ItemCount() - 1];
        m_aPairs.SetItemCount(m_aPairs.ItemCount() - 1);
        return cPair;
    }

private:
    Store<SymmetryPair> m_aPairs{"geometry initsymmetry data"};
};

/// The progress of the walk, ended on every way out.
class SymmetryProgress
{
public:
    explicit SymmetryProgress(uint32_t iFaces)
    {
        ApplicationServices::Current().ProgressStart(XSubdivisionLevel::tr("initializing symmetry..."), iFaces,
                                                     std::max<int64_t>(iFaces / 100, 1));
    }
    ~SymmetryProgress() { ApplicationServices::Current().ProgressEnd(); }
    SymmetryProgress(const SymmetryProgress &) = delete;
    SymmetryProgress &operator=(const SymmetryProgress &) = delete;

    /// Two more faces have partners.
    void AddPair()
    {
        m_iValue += 2;
        ApplicationServices::Current().ProgressSet(m_iValue);
    }

private:
    int64_t m_iValue = 0;
};

/// The world axis along which the two vertices differ most: X only when strictly ahead of
/// both others, then Y when strictly ahead of Z, else Z.
Vector DominantAxis(const Vector &cA, const Vector &cB)
{
    const float dx = std::fabs(cA.x - cB.x), dy = std::fabs(cA.y - cB.y), dz = std::fabs(cA.z - cB.z);
    if (dx > dy && dx > dz)
        return Vector(1.0f, 0.0f, 0.0f);
    if (dy > dz)
        return Vector(0.0f, 1.0f, 0.0f);
    return Vector(0.0f, 0.0f, 1.0f);
}

/// The boundary position of side iSide of fan triangle iFace in the polygon whose fan starts
/// at iFirst with n corners: side 2 of the first triangle is position 0, side 0 of triangle j
/// is j + 1, side 1 of the last is n − 1; a diagonal has none (−1).
int FanSidePosition(unsigned iFace, unsigned iSide, unsigned iFirst, unsigned n)
{
    const unsigned j = iFace - iFirst;
    if (iSide == 0)
        return int(j + 1);
    if (iSide == 2 && j == 0)
        return 0;
    if (iSide == 1 && j + 3 == n)
        return int(n - 1);
    return -1;
}

/// The triangle and side of boundary position p of the fan that starts at iFirst (n corners).
void FanSideAt(unsigned p, unsigned iFirst, unsigned n, unsigned &outFace, unsigned &outSide)
{
    if (p == 0)
    {
        outFace = iFirst;
        outSide = 2;
    }
    else if (p == n - 1)
    {
        outFace = iFirst + n - 3;
        outSide = 1;
    }
    else
    {
        outFace = iFirst + p - 1;
        outSide = 0;
    }
}

/// The two process-wide boundary lists of re-fanning, made on first use (GUI thread only).
PolygonRecord &FirstBoundary()
{
    static PolygonRecord *s_pRecord = new PolygonRecord();
    return *s_pRecord;
}
PolygonRecord &MirrorBoundary()
{
    static PolygonRecord *s_pRecord = new PolygonRecord();
    return *s_pRecord;
}

} // namespace

void XSubdivisionLevel::RefanMirrorPolygon(unsigned iFace, unsigned iSide, unsigned &ioMirrorFace, unsigned &ioMirrorSide)
{
    if (Type() != typeTriangle || iFace >= FaceCount() || ioMirrorFace >= FaceCount())
        return;
    if (!IsFakeTriangle(iFace) && !IsFakeTriangle(iFace + 1))
        return;
    PolygonRecord &cFirst = FirstBoundary();
    PolygonRecord &cMirror = MirrorBoundary();
    unsigned iFirstStart = 0, iMirrorStart = 0;
    if (PolygonRecord::FanOfTriangle(*this, iFace, 0, cFirst, iFirstStart) < 0 ||
        PolygonRecord::FanOfTriangle(*this, ioMirrorFace, 0, cMirror, iMirrorStart) < 0)
        return;
    const unsigned n = cFirst.CornerCount();
    // A polygon that is its own mirror cannot be re-fanned against itself: rotating it would
    // move the side the walk is standing on.
    if (n != cMirror.CornerCount() || n < 3 || iFirstStart == iMirrorStart)
        return;
    const int q = FanSidePosition(iFace, iSide, iFirstStart, n);
    const int r = FanSidePosition(ioMirrorFace, ioMirrorSide, iMirrorStart, n);
    if (q < 0 || r < 0)
        return;
    // Boundary position i of the polygon mirrors position n − 1 − i of its partner once both
    // fans start at mirrored corners: position r moves to r + k = n − 1 − q.
    const unsigned k = (2 * n - unsigned(r) - unsigned(q) - 1) % n;
    cMirror.Rotate(k);
    cMirror.WriteFan(*this, iMirrorStart);
    FanSideAt((unsigned(r) + k) % n, iMirrorStart, n, ioMirrorFace, ioMirrorSide);
}

bool XSubdivisionLevel::InitSymmetry(unsigned iFaceA, unsigned iFaceB)
{
    const uint32_t iFaces = FaceCount();
    const unsigned s = SideCount();
    const bool bQuads = s == 4;
    auto fNeighbour = [&](unsigned f, unsigned k) { return bQuads ? QuadAdjacency(f, k) : TriangleAdjacency(f, k); };
    auto fIsBorder = [&](uint32_t iValue) { return iValue == s_iUnpaired || iValue / s >= iFaces; };

    try
    {
        if (!m_aSymmetryTable.SetItemCount(iFaces, false))
            return false;
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        m_aSymmetryTable.Clear();
        return false;
    }
    if (iFaces != m_iRecordedFaceCount || iFaceA >= iFaces || iFaceB >= iFaces || iFaceA == iFaceB)
    {
        m_aSymmetryTable.Clear();
        return false;
    }
    std::fill(m_aSymmetryTable.begin(), m_aSymmetryTable.end(), s_iUnpaired);

    // The shared side: the last side of a that borders b, and of b that borders a.
    unsigned f = s, e = s;
    for (unsigned i = 0; i < s; ++i)
    {
        const uint32_t iA = fNeighbour(iFaceA, i);
        if (!fIsBorder(iA) && iA / s == iFaceB)
            f = i;
        const uint32_t iB = fNeighbour(iFaceB, i);
        if (!fIsBorder(iB) && iB / s == iFaceA)
            e = i;
    }
    if (f == s || e == s)
    {
        m_aSymmetryTable.Clear();
        return false;
    }
    unsigned a = iFaceA, b = iFaceB;
    if (!bQuads && Index() == 0)
        RefanMirrorPolygon(a, f, b, e);

    // The two vertices that mirror each other across the shared side.
    const Vector &cSeedA = bQuads ? QuadVertexPosition(a, (f + 3) % 4) : TriangleVertexPosition(a, f);
    const Vector &cSeedB = bQuads ? QuadVertexPosition(b, (e + 2) % 4) : TriangleVertexPosition(b, e);
    m_vSymmetryAxis = DominantAxis(cSeedA, cSeedB);

    const unsigned v = (f + e) % s;
    m_aSymmetryTable[a] = (b * s + v) | s_iFirstSide;
    m_aSymmetryTable[b] = a * s + v;
    PairStack cStack;
    SymmetryProgress cProgress(iFaces);
    uint64_t iPairsTaken = 0;
    bool bFailed = !cStack.Push({a * s + f, b * s + e});
    unsigned iBroken = b;
    while (!bFailed && !cStack.IsEmpty())
    {
        const SymmetryPair cPair = cStack.Pop();
        ++iPairsTaken;
        cProgress.AddPair();
        const unsigned A = cPair.m_iA / s, P = cPair.m_iA % s;
        const unsigned B = cPair.m_iB / s, R = cPair.m_iB % s;
        for (unsigned m = 1; m < s && !bFailed; ++m)
        {
            const uint32_t iNextA = fNeighbour(A, (P + m) % s);
            const uint32_t iNextB = fNeighbour(B, (R + s - m) % s);
            const bool bBorderA = fIsBorder(iNextA), bBorderB = fIsBorder(iNextB);
            if (bBorderA && bBorderB)
                continue;
            unsigned A2 = iNextA / s, P2 = iNextA % s, B2 = iNextB / s, R2 = iNextB % s;
            if (bBorderA != bBorderB || A2 == B2)
            {
                bFailed = true;
                iBroken = B;
                break;
            }
            if (!bQuads)
                RefanMirrorPolygon(A2, P2, B2, R2);
            const bool bAssignedA = m_aSymmetryTable[A2] != s_iUnpaired;
            const bool bAssignedB = m_aSymmetryTable[B2] != s_iUnpaired;
            if (bAssignedA && bAssignedB)
                continue;
            if (bAssignedA != bAssignedB)
            {
                bFailed = true;
                iBroken = B;
                break;
            }
            const unsigned U = (P2 + R2) % s;
            m_aSymmetryTable[A2] = (B2 * s + U) | s_iFirstSide;
            m_aSymmetryTable[B2] = A2 * s + U;
            if (!cStack.Push({A2 * s + P2, B2 * s + R2}))
            {
                // Out of memory: the walk cannot go on, and there is no face to show.
                m_aSymmetryTable.Clear();
                return false;
            }
        }
    }

    if (bFailed)
    {
        m_aSymmetryTable.Clear();
        std::unique_ptr<MeshSelector> pSelector(MeshSelector::CreateInstance());
        if (pSelector)
        {
            Store<unsigned int> aFaces("unknown");
            aFaces.Add(iBroken);
            pSelector->Select(this, true, aFaces, false);
        }
        return false;
    }
    if (2 * iPairsTaken != iFaces)
    {
        m_aSymmetryTable.Clear();
        return false;
    }
    kalvex::Kernel()->m_eSymmetryChanged.Trigger();
    return true;
}
