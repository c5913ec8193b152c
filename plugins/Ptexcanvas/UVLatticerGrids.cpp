// The grid search: grows rectangular patches of equally sized quads row by row from cursors
// taken last in, first out.
#include "UVLatticer.h"

#include "Error.h"
#include "UVGenerator.h"

#include <algorithm>

namespace kalvex {

namespace {

// Errors travel as pointers, so a handler has to catch `Error *`. Being noreturn, it lets callers
// use the checked pointers right after the test.
[[noreturn]] void ThrowGridError(const QString &sText)
{
    throw new Error(sText, Error::ecGeneral, "UVLatticer::FindGrids", __FILE__, __LINE__);
}

/// The quad across a side and that quad's own index of the side.
struct Across
{
    // To be tested first: without a neighbour the face stays 0, which is also a valid face index.
    bool m_bExists = false;
    unsigned m_iFace = 0;
    unsigned m_iEdge = 0;
};

// Adjacency packs face and side as 4 × face + side: 23 is face 5, side 3. Callers may pass side
// sums above 3, since k wraps here.
Across Neighbour(const Mesh &cQuads, unsigned f, unsigned k)
{
    const unsigned a = cQuads.QuadAdjacency_ForcedInline(f, k % 4);
    if (a & Topology::s_iNoNeighbour)
        return Across{};
    return Across{true, a / 4, a % 4};
}

} // namespace

std::unique_ptr<UVLatticer::GridSet> UVLatticer::FindGrids(int iDimension, FaceCursor cStart) const
{
    Mesh *pMesh = m_pMesh.Value();
    Mesh *pQuadMesh = m_pQuadMesh.Value();
    const auto *pGenerator = pMesh ? dynamic_cast<const UVGenerator *>(pMesh->ChildByClass(UVGenerator::StaticClass(), 0u)) : nullptr;
    if (!pGenerator || !pQuadMesh)
        ThrowGridError(QStringLiteral("No uv generator"));
    // Although the method is const, it sets temp marks on the quad mesh, so two searches over one
    // quad mesh must not overlap.
    Mesh &cQuads = *pQuadMesh;
    const unsigned T = pGenerator->UVTileSize();
    const unsigned B = pGenerator->BleedBorder();
    const int D = iDimension;
    // The texel sizes of every quad's face, along its even and its odd sides, read once.
    const unsigned iQuads = cQuads.FaceCount();
    std::vector<unsigned> aSizes(2 * size_t(iQuads));
    for (unsigned q = 0; q < iQuads; ++q)
    {
        const UVGeneratorNode::DimData4 cSize = pGenerator->FaceSize(unsigned(OriginalFace(q)));
        aSizes[2 * size_t(q)] = unsigned(cSize[0]);
        aSizes[2 * size_t(q) + 1] = unsigned(cSize[1]);
    }
    // Opposite sides share a size, so only the parity of k counts and sums like c + 3 need no
    // wrapping.
    auto fSize = [&aSizes](unsigned iQuad, unsigned k) { return aSizes[2 * size_t(iQuad) + (k & 1)]; };

    auto pSet = std::make_unique<GridSet>();
    std::vector<FaceCursor> aStack;
    aStack.reserve(cQuads.FaceCount() + 1);
    for (unsigned f = 0; f < cQuads.FaceCount(); ++f)
        aStack.push_back(FaceCursor{f, 0});
    // Pushed last, hence popped first. The loop above has queued every quad, so those no walk
    // reaches still get a grid.
    aStack.push_back(cStart);
    cQuads.ClearFaceTempStates();
    constexpr unsigned iNone = ~0u;
    std::vector<unsigned> aRow(size_t(std::max(D, 0)), iNone);
    std::vector<unsigned> aCandidates;
    aCandidates.reserve(size_t(std::max(D, 0)) * size_t(std::max(D, 0)));

    // The row start above a row: across its top side, turned so the walk keeps its direction.
    auto fNextRowStart = [&cQuads](FaceCursor c, bool &bFound) {
        const Across n = Neighbour(cQuads, c.m_iFace, c.m_iEdge + 1);
        bFound = n.m_bExists;
        return n.m_bExists ? FaceCursor{n.m_iFace, (n.m_iEdge + 1) % 4} : c;
    };

    while (!aStack.empty())
    {
        const FaceCursor cOrigin = aStack.back();
        aStack.pop_back();
        // A quad can be queued many times; once a grid holds it, its remaining cursors are dropped
        // here.
        if (cOrigin.m_iFace >= cQuads.FaceCount() || cQuads.IsFaceTemp(cOrigin.m_iFace))
            continue;

        int e = D, iRows = 0;
        unsigned iHeightTotal = 2 * B, iWidthTotal = 2 * B;
        std::fill(aRow.begin(), aRow.end(), iNone);
        aCandidates.clear();
        FaceCursor cRowStart = cOrigin;
        for (int r = 0; r < D; ++r)
        {
            FaceCursor cur = cRowStart;
            int iLast = -1;
            for (int i = 0; i < e; ++i)
            {
                const unsigned f = cur.m_iFace, c = cur.m_iEdge;
                if (r > 0)
                {
                    // aRow[i] still holds the face of the row below, as it is overwritten only
                    // after this test. The quad below must be that very face, otherwise the
                    // columns have drifted apart, as happens around an irregular vertex.
                    const Across b = Neighbour(cQuads, f, c + 3);
                    if (!b.m_bExists || b.m_iFace != aRow[size_t(i)] || fSize(b.m_iFace, b.m_iEdge) != fSize(f, c + 3))
                        break;
                }
                aRow[size_t(i)] = f;
                // The candidate search catches a walk that closes on itself: on a ring of four
                // quads the fifth step is back at the first.
                if (iHeightTotal + fSize(f, c) > T || iWidthTotal + fSize(f, c + 1) > T || cQuads.IsFaceTemp(f) ||
                    std::find(aCandidates.begin(), aCandidates.end(), f) != aCandidates.end())
                    break;
                if (i > 0)
                {
                    const Across l = Neighbour(cQuads, f, c + 2);
                    if (l.m_bExists && fSize(l.m_iFace, l.m_iEdge) != fSize(f, c + 2))
                        break;
                }
                aCandidates.push_back(f);
                iLast = i;
                iWidthTotal += fSize(f, c + 1);
                const Across n = Neighbour(cQuads, f, c);
                // The cell itself is already taken; only the row ends at the mesh border.
                if (!n.m_bExists)
                    break;
                cur = FaceCursor{n.m_iFace, (n.m_iEdge + 2) % 4};
            }
            if (iLast < 0)
                break;
            // A shorter row narrows the whole grid: 5 cells below and 3 here leave e = 3 for both
            // and for later rows.
            e = std::min(e, iLast + 1);
            ++iRows;
            // The left-side test keeps heights equal along a row, so its first cell speaks for
            // all.
            iHeightTotal += fSize(cRowStart.m_iFace, cRowStart.m_iEdge);
            bool bFound = false;
            cRowStart = fNextRowStart(cRowStart, bFound);
            if (!bFound)
                break;
        }
        // The origin is free and has no row below, so this is reached when D is below 1 or when
        // the quad and its borders exceed the tile: size 256 with border 2 needs 260 of 256.
        if (e < 1 || e > D || iRows < 1 || iRows > D)
            ThrowGridError(QStringLiteral("Can't create grid"));
        // Keep grids near square: the longer side at most half the shorter (at least 1).
        if (e > iRows)
            e = std::min(e, std::max(1, int(float(iRows) * 0.5f)));
        else if (iRows > e)
            iRows = std::min(iRows, std::max(1, int(float(e) * 0.5f)));

        auto pGrid = std::make_unique<Grid>();
        pGrid->m_iWidth = e;
        pGrid->m_iHeight = iRows;
        pGrid->m_aFaces.reserve(size_t(e * iRows));
        pGrid->m_aRotations.reserve(size_t(e * iRows));
        FaceCursor aCorner[4]; // lower-left, lower-right, upper-right, upper-left
        cRowStart = cOrigin;
        // Repeats the walk with the final size. Faces are marked only now, so cells tried but
        // trimmed off stay free for later grids.
        for (int r = 0; r < iRows; ++r)
        {
            FaceCursor cur = cRowStart;
            for (int i = 0; i < e; ++i)
            {
                if (i > 0)
                    if (const Across n = Neighbour(cQuads, cur.m_iFace, cur.m_iEdge); n.m_bExists)
                        cur = FaceCursor{n.m_iFace, (n.m_iEdge + 2) % 4};
                pGrid->m_aFaces.push_back(OriginalFace(cur.m_iFace));
                pGrid->m_aRotations.push_back(uint8_t((cur.m_iEdge + 3) % 4));
                cQuads.SetFaceTemp(cur.m_iFace, true);
                if (r == 0 && i == 0)
                    aCorner[0] = cur;
                if (r == 0 && i == e - 1)
                    aCorner[1] = cur;
                if (r == iRows - 1 && i == e - 1)
                    aCorner[2] = cur;
                if (r == iRows - 1 && i == 0)
                    aCorner[3] = cur;
            }
            bool bFound = false;
            cRowStart = fNextRowStart(cRowStart, bFound);
        }
        pSet->m_aGrids.push_back(std::move(pGrid));

        // Cursors for the neighbours of the corner cells: (side crossed, edge offset).
        static constexpr unsigned s_aPushes[4][2][2] = {
            {{3, 2}, {2, 1}}, {{0, 2}, {3, 1}}, {{0, 2}, {1, 2}}, {{1, 1}, {2, 2}}};
        // Offset 2 sends the walk straight away from the grid, offset 1 along its side. The last
        // neighbour pushed, left of the upper-left cell if there is one, is tried next.
        for (unsigned q = 0; q < 4; ++q)
            for (const auto &aPush : s_aPushes[q])
            {
                const Across n = Neighbour(cQuads, aCorner[q].m_iFace, aCorner[q].m_iEdge + aPush[0]);
                if (n.m_bExists)
                    aStack.push_back(FaceCursor{n.m_iFace, (n.m_iEdge + aPush[1]) % 4});
            }
    }
    cQuads.ClearFaceTempStates();
    return pSet;
}

} // namespace kalvex
