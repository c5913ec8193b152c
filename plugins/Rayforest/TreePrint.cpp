#include "Tree.h"

#include "Mesh.h"

#include <omp.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace kalvex::rayforest {

namespace {

/// Faces per piece of the print: fixed, so that the print does not depend on the thread count.
constexpr uint32_t s_iPrintPiece = 4096;

/// Folds one 64-bit word into the running value; every bit of the word reaches every bit of
/// the result.
uint64_t PrintFold(uint64_t h, uint64_t w)
{
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}

/// Folds a position's three coordinates, as bits, so that -0 and 0 or two NaNs differ too.
uint64_t PrintPosition(uint64_t h, const Vector &p)
{
    uint32_t aBits[3];
    std::memcpy(aBits, &p, sizeof(aBits));
    return PrintFold(PrintFold(h, uint64_t(aBits[0]) << 32 | aBits[1]), aBits[2]);
}

} // namespace

uint64_t Tree::CornerPrint(const Mesh &cMesh)
{
    const uint32_t iFaces = cMesh.FaceCount();
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuads ? 4 : 3;
    const uint32_t iPieces = (iFaces + s_iPrintPiece - 1) / s_iPrintPiece;
    std::vector<uint64_t> aPieces(iPieces, 0);
#pragma omp parallel for schedule(dynamic, 4)
    for (int64_t p = 0; p < int64_t(iPieces); ++p)
    {
        const uint32_t iBegin = uint32_t(p) * s_iPrintPiece;
        const uint32_t iEnd = std::min(iFaces, iBegin + s_iPrintPiece);
        uint64_t h = uint64_t(p);
        for (uint32_t f = iBegin; f < iEnd; ++f)
            for (unsigned k = 0; k < iCorners; ++k)
                h = PrintPosition(h, bQuads ? cMesh.QuadVertexPosition(f, k) : cMesh.TriangleVertexPosition(f, k));
        aPieces[size_t(p)] = h;
    }
    uint64_t h = PrintFold(uint64_t(iFaces), bQuads ? 4 : 3);
    for (const uint64_t iPiece : aPieces)
        h = PrintFold(h, iPiece);
    return h;
}

bool Tree::IsBuiltFrom(const Mesh &cMesh) const
{
    if (&cMesh != m_pMesh || !m_bPrinted || cMesh.FaceCount() != m_iElementCount)
        return false;
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    return bQuads == m_bBuiltOnQuads && CornerPrint(cMesh) == m_iCornerPrint;
}

} // namespace kalvex::rayforest
