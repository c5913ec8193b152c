// The tiles of the image layout: the checks of the targets' UVs, the tile walk, the
// rasterisation into the index maps, the emission of the covered texels and the fill pass.
#include "ImageLayout.h"

#include "ImageLayoutProgressDlg.h"
#include "Mapper.h"
#include "TargetLocation.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "SubdivisionLevel.h"
#include "UVCoverage.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <limits>
#include <vector>

namespace kalvex {

namespace {

/// The target index map holds 16 bits.
constexpr int s_iLargestContainer = 65536;
/// A UV range of more tiles than this is a stray coordinate, not a layout.
constexpr int64_t s_iLargestTileCount = 65536;

// Throws a pointer, so a handler has to catch Error * rather than a reference.
[[noreturn]] void RaiseLayoutError(const char *pText)
{
    throw new Error(QCoreApplication::translate("ImageLayout", pText), Error::ecGeneral,
                    "ImageLayout::ProcessSurfaces", "plugins/Bakeworks/ImageLayoutTiles", __LINE__);
}

// RasterizeTriangle reads VertexTC with these indices unchecked, so each corner of every face has
// to be below the coordinate count before any tile is processed.
bool HasBadTCIndex(const SubdivisionLevel &cTarget)
{
    const unsigned iCount = cTarget.TCCount();
    const bool bQuads = cTarget.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < cTarget.FaceCount(); ++f)
        for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
            if ((bQuads ? cTarget.QuadTCI(f, k) : cTarget.TriangleTCI(f, k)) >= iCount)
                return true;
    return false;
}

} // namespace

// The order of the checks matters: the coordinate scan and the index check dereference each
// target, which is allowed only once the first loop has rejected null ones.
void ImageLayout::CheckTargets()
{
    if (m_aTargets.isEmpty())
        RaiseLayoutError("No target models were specified.");
    // The limit also bounds the arithmetic on texels: 16384 * 16384 is 2^28, which fits the int
    // and 32-bit products used for map indices.
    if (Width() < 1 || Width() > ImageLayout::s_iLargestSide || Height() < 1 || Height() > ImageLayout::s_iLargestSide)
        RaiseLayoutError("Map size must be between 1 and 16384");
    // Target indices 0 to 65535 are exactly what a uint16_t entry can tell apart.
    if (m_aTargets.size() > s_iLargestContainer)
        RaiseLayoutError("A map can be extracted for at most 65536 target models at once");
    for (const SubdivisionLevel *pTarget : std::as_const(m_aTargets))
    {
        // Tested before the UV check, so that a PTEX target without UVs gets the message that
        // names the format to choose.
        if (pTarget && pTarget->PtexcanvasStatus() != 0)
        {
            Kernel()->ProgressEnd();
            RaiseLayoutError("At least one target model has been set up for PTEX.\nYou must select PTEX format (*.ptx) "
                             "for maps extracted\nusing this target.");
        }
        if (!pTarget || !pTarget->HasTC())
        {
            Kernel()->ProgressEnd();
            RaiseLayoutError("At least one target model has no texture coordinates (UVs).");
        }
    }

    // The extremes start reversed so that the first coordinate replaces them; the negated maximum
    // is needed because min() of a float is its smallest positive normal value.
    float uLow = std::numeric_limits<float>::max(), vLow = std::numeric_limits<float>::max();
    float uHigh = -std::numeric_limits<float>::max(), vHigh = -std::numeric_limits<float>::max();
    bool bFinite = true;
    for (const SubdivisionLevel *pTarget : std::as_const(m_aTargets))
        for (unsigned t = 0; t < pTarget->TCCount(); ++t)
        {
            const TC &c = pTarget->VertexTC(t);
            // NaN has to be caught here, since its comparisons are false and std::min and std::max
            // would then keep the old extreme as if nothing had happened.
            bFinite = bFinite && std::isfinite(c.u) && std::isfinite(c.v);
            uLow = std::min(uLow, c.u);
            vLow = std::min(vLow, c.v);
            uHigh = std::max(uHigh, c.u);
            vHigh = std::max(vHigh, c.v);
        }
    // A coordinate that is no number, or one a billion tiles away, makes no tile range.
    if (!bFinite)
        RaiseLayoutError("The texture coordinates (UVs) on at least one target model are invalid.");
    // Counted in double, so that a huge product is compared as it is instead of wrapping as an int
    // would.
    const double fColumns = double(std::ceil(uHigh)) - std::min(double(std::floor(uLow)), 0.0);
    const double fRows = double(std::ceil(vHigh)) - std::min(double(std::floor(vLow)), 0.0);
    if (fColumns * fRows > double(s_iLargestTileCount))
        RaiseLayoutError("The texture coordinates (UVs) on at least one target model are invalid.");
    m_iEndColumn = int(std::ceil(uHigh));
    m_iEndRow = int(std::ceil(vHigh));
    // The range starts at tile 0 or lower, so numbers do not depend on where the UVs begin:
    // coordinates in u 2.3 to 2.9 give columns 0 to 2, and with "first" 1 the tile in row 0 is
    // number 3, not 1.
    m_iLowestColumn = std::min(int(std::floor(uLow)), 0);
    m_iLowestRow = std::min(int(std::floor(vLow)), 0);
    constexpr float fSmallest = 1.1920929e-7f;
    // UVs collapsed to a line or a point in either direction cover no area to rasterise.
    if (uHigh - uLow < fSmallest || vHigh - vLow < fSmallest)
        RaiseLayoutError("The texture coordinates (UVs) on this mesh are invalid.");
    m_iTilesPerRow = std::max(m_iTilesPerRow, m_iEndColumn - m_iLowestColumn);
    for (const SubdivisionLevel *pTarget : std::as_const(m_aTargets))
        if (HasBadTCIndex(*pTarget))
            RaiseLayoutError("The texture coordinates (UVs) on at least one target model are invalid.");
}

void ImageLayout::ProcessSurfaces(const QVector<SubdivisionLevel *> &aTargets)
{
    // An owner that is no Mapper, or no owner at all, ends the run here without an error.
    m_pMapper = dynamic_cast<Mapper *>(m_pOwner);
    if (!m_pMapper)
        return;
    m_aTargets = aTargets;
    CheckTargets();

    Kernel()->Log(QStringLiteral("Allocating face index map\n"));
    // All tiles have the same size, so the maps are allocated once and ProcessTile clears them for
    // each tile.
    const uint32_t iTexels = uint32_t(Width()) * uint32_t(Height());
    if (!m_aFaceIndexMap.SetItemCount(iTexels, false) || !m_aTargetIndexMap.SetItemCount(iTexels, false))
        throw &Error::s_cBadAlloc;
    // Walking rows outside and columns inside follows the order in which TileNumber counts.
    for (int V = m_iLowestRow; V < m_iEndRow; ++V)
        for (int U = m_iLowestColumn; U < m_iEndColumn; ++U)
            ProcessTile(U, V);
}

void ImageLayout::ProcessTile(int U, int V)
{
    const auto *pKernel = Kernel();
    // TileNumber reads these two members, so they have to be set before it is called.
    m_iTileU = U;
    m_iTileV = V;
    const int n = TileNumber();
    // With "first" -1, tile (0, 0) is number -1 and is left out, while (1, 0) is number 0 and is
    // processed. Returning before AddRow and BeginSection leaves neither a table row nor an open
    // section behind.
    if (n < 0)
        return;
    const float uMin = float(U), vMin = float(V), uMax = float(U + 1), vMax = float(V + 1);
    pKernel->Log(QStringLiteral("Processing tile %1:%2 (%3-%4, %5-%6)\n")
                     .arg(U)
                     .arg(V)
                     .arg(double(uMin), 0, 'g', 6)
                     .arg(double(uMax), 0, 'g', 6)
                     .arg(double(vMin), 0, 'g', 6)
                     .arg(double(vMax), 0, 'g', 6));
    if (m_pResults)
    {
        m_pResults->AddRow();
        m_pResults->SetTileId(n);
        m_pResults->SetRegion(uMin, vMin, uMax, vMax);
    }
    BeginSection();
    pKernel->LogMemoryStatus(true);
    // The face map alone tells whether a texel is covered; the 0 in the target map is also a valid
    // target index and means nothing where the face entry is a mark.
    std::fill(m_aFaceIndexMap.begin(), m_aFaceIndexMap.end(), s_iEmpty);
    std::fill(m_aTargetIndexMap.begin(), m_aTargetIndexMap.end(), uint16_t(0));
    pKernel->LogMemoryStatus(true);

    m_aRegion[0] = uMin;
    m_aRegion[1] = vMin;
    m_aRegion[2] = uMax;
    m_aRegion[3] = vMax;
    pKernel->Log(QStringLiteral("\tExtracting maps\n"));
    // Each timer lives until the end of its block, so the braces below set what a phase covers;
    // the last one spans EndSection.
    RunTimes *pTimes = m_pMapper ? &m_pMapper->m_cTimes : nullptr;
    {
        const TimedPhase cPhase(pTimes, RunPhase::Rasterise);
        RasterizeTargets();
    }

    const kalvex::Preferences *pPreferences = pKernel->Preferences();
    const float fDistance = pPreferences ? pPreferences->paintbleeddistance.Value() : 2.0f;
    {
        const TimedPhase cPhase(pTimes, RunPhase::Bleed);
        BleedEdges(BleedPasses(m_iEdgeBleed.Value(), Width(), fDistance, m_bSelectedFacesOnly.Value()));
        // The first samples queued by RasterizeTargets are flushed before anti-aliasing begins.
        Flush();
    }
    {
        const TimedPhase cPhase(pTimes, RunPhase::AntiAlias);
        // Item i asks for 2 * i samples, so 0, 1, 2 give 0, 2, 4; a negative value counts as 0
        // rather than wrapping to a huge unsigned number.
        AntiAlias(2u * unsigned(std::max(m_iAntialiasing.Value(), 0)), 0.01f);
    }
    // Filling comes after the passes that can give a texel a face, so that those texels spread
    // marks too, and before EndSection, so that the marks are in place when the section ends.
    if (m_bFillMaps.Value())
    {
        const TimedPhase cPhase(pTimes, RunPhase::Bleed);
        FillMaps();
    }
    const TimedPhase cPhase(pTimes, RunPhase::Write);
    EndSection();
}

// Works in two steps: all triangles are first written to the index maps, where later ones
// overwrite earlier ones, and only then are locations queued from what the maps hold.
void ImageLayout::RasterizeTargets()
{
    for (int i = 0; i < m_aTargets.size(); ++i)
    {
        m_iCurrentTarget = i;
        const SubdivisionLevel &cTarget = *m_aTargets[i];
        const bool bQuads = cTarget.Type() == Topology::typeQuad;
        for (unsigned f = 0; f < cTarget.FaceCount(); ++f)
        {
            if (!bQuads)
            {
                RasterizeTriangle(cTarget, cTarget.TriangleTCI(f, 0), cTarget.TriangleTCI(f, 1), cTarget.TriangleTCI(f, 2), f,
                                  uint16_t(i));
                continue;
            }
            // The quad is split along the diagonal from corner 1 to corner 3. Both halves carry
            // the quad's own face index. The second runs the other way round from the first, so
            // RasterizeUVTriangle has to accept either winding.
            RasterizeTriangle(cTarget, cTarget.QuadTCI(f, 0), cTarget.QuadTCI(f, 1), cTarget.QuadTCI(f, 3), f, uint16_t(i));
            RasterizeTriangle(cTarget, cTarget.QuadTCI(f, 2), cTarget.QuadTCI(f, 1), cTarget.QuadTCI(f, 3), f, uint16_t(i));
        }
    }
    m_iCurrentTarget = -1;

    // Every covered texel once, in row order, from the last triangle that covered it: a
    // texel on a shared edge or under overlapping UVs gets one first sample, not one per
    // triangle that worker threads would store at the same time.
    // The loop reads the face and target maps only, never a stored value: full batches may
    // be processed meanwhile.
    const unsigned W = unsigned(Width()), H = unsigned(Height());
    SetBatchesAhead(true);
    // The centre of texel x = 1, y = 0 on a 4 x 4 map of tile (0, 0) is u = 1.5 / 4 = 0.375 and v
    // = 3.5 / 4 = 0.875; v is flipped because row 0 is the top. The comparison with s_iFirstMark
    // leaves out empty texels.
    for (unsigned y = 0; y < H; ++y)
        for (unsigned x = 0; x < W; ++x)
            if (const uint32_t iFace = m_aFaceIndexMap[y * W + x]; iFace < s_iFirstMark)
                EmitTexel(m_aTargetIndexMap[y * W + x], x, y, iFace, (float(x) + 0.5f) / float(W) + float(m_iTileU),
                          (float(H - y - 1) + 0.5f) / float(H) + float(m_iTileV), 0);
    SetBatchesAhead(false);
}

void ImageLayout::RasterizeTriangle(const SubdivisionLevel &cTarget, unsigned t0, unsigned t1, unsigned t2,
                                    unsigned iFace, uint16_t iTarget)
{
    const int W = Width(), H = Height();
    // Corners in texel units of the tile, rows rising with v; the map's row 0 is the top.
    const auto Corner = [&](unsigned t, float *pOut) {
        const TC &c = cTarget.VertexTC(t);
        // On a map 2048 wide, u = 1.25 in tile column 1 becomes 512. Corners of faces that reach
        // into other tiles fall below 0 or beyond the map side.
        pOut[0] = (c.u - float(m_iTileU)) * float(W);
        pOut[1] = (c.v - float(m_iTileV)) * float(H);
    };
    float a[2], b[2], c[2];
    Corner(t0, a);
    Corner(t1, b);
    Corner(t2, c);
    // Spans exclude x1. The writes below are not range checked, so they rely on spans inside the W
    // x H passed in.
    RasterizeUVTriangle(a, b, c, W, H, [&](int r, int x0, int x1) {
        // Raster row 0 is the tile's lowest v, which is the map's last row: with H = 4, r = 0
        // writes y = 3.
        const unsigned y = unsigned(H - 1 - r);
        for (int x = x0; x < x1; ++x)
        {
            m_aFaceIndexMap[y * unsigned(W) + unsigned(x)] = iFace;
            m_aTargetIndexMap[y * unsigned(W) + unsigned(x)] = iTarget;
        }
    });
}

void ImageLayout::EmitTexel(unsigned iTarget, unsigned iColumn, unsigned iRow, unsigned iFace, float u, float v,
                            unsigned iSample)
{
    if (!m_pMapper || iTarget >= unsigned(m_aTargets.size()))
        return;
    kalvex::TargetLocation cLocation;
    // Column 5 of row 2 becomes 5 + 2 * 65536 = 131077. Sides of at most 16384 keep the column out
    // of the row's bits.
    cLocation.m_aLayoutWords[0] = iColumn + iRow * 65536u;
    cLocation.m_aLayoutWords[1] = iSample;
    // A smoother is passed only with m_bSmoothUVs on and an entry for this target; the list may be
    // shorter than the targets.
    const SurfaceSmoother *pSmoother =
        m_pMapper->m_bSmoothUVs.Value() && iTarget < m_pMapper->m_aTargetSmoothers.size() ? m_pMapper->m_aTargetSmoothers[iTarget]
                                                                                          : nullptr;
    cLocation.FillUsingUV(m_aTargets[int(iTarget)], iFace, u, v, pSmoother, 1.0f);
    // A point the fill could not place is no location.
    if (!cLocation.Mesh())
        return;
    ProcessSurfacePoint(cLocation);
}

void ImageLayout::SampleTexel(float a, float b, unsigned iFace, unsigned iTarget, unsigned iSample)
{
    const unsigned W = unsigned(Width()), H = unsigned(Height());
    // Fractions become whole texels by truncation: a = 0.5 and b = 0.25 on a 2048 map give column
    // 1024, row 512. A fraction of 1 lands on W or H and is turned away below.
    const auto x = unsigned(float(W) * a), y = unsigned(float(H) * b);
    if (!(a >= 0.0f && b >= 0.0f) || x >= W || y >= H || m_aFaceIndexMap.ItemCount() < W * H)
        return;
    // The texel is marked before the location is looked up, so it counts as covered even when
    // EmitTexel finds no point on the face.
    m_aFaceIndexMap[y * W + x] = iFace;
    m_aTargetIndexMap[y * W + x] = uint16_t(iTarget);
    // b runs down from the top edge while v runs up, so b = 0.25 in tile row 0 means v = 0.75.
    EmitTexel(iTarget, x, y, iFace, float(m_iTileU) + a, float(m_iTileV) + 1.0f - b, iSample);
}

void ImageLayout::FillMaps()
{
    const int W = Width(), H = Height();
    // Without maps allocated for the current size there is nothing to fill.
    if (m_aFaceIndexMap.ItemCount() < uint32_t(W) * uint32_t(H))
        return;
    // One breadth-first pass from every processed texel over the empty ones: each ring a
    // sweep would add is reached, in one walk over the tile.
    // Texels a sweep counts as marked neighbours: all but the empty ones and those of the
    // sweep under way.
    std::vector<uint32_t> aQueue;
    for (int i = 0; i < W * H; ++i)
    {
        uint32_t &iEntry = m_aFaceIndexMap[uint32_t(i)];
        // Marks already in the map become s_iFilled and join the sources, so a repeated call
        // continues from them and changes nothing once the fill is complete.
        if (iEntry == s_iFilling)
            iEntry = s_iFilled;
        if (iEntry != s_iEmpty)
            aQueue.push_back(uint32_t(i));
    }
    // The queue grows while it is walked, hence the index instead of iterators, which push_back
    // could invalidate. With no covered texel it starts empty and the map stays as it is.
    for (size_t k = 0; k < aQueue.size(); ++k)
    {
        const int x = int(aQueue[k] % uint32_t(W)), y = int(aQueue[k] / uint32_t(W));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const int nx = x + dx, ny = y + dy;
                // Neighbours beyond the border are dropped, so a fill does not wrap from the end
                // of one row to the start of the next.
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= W || ny >= H)
                    continue;
                uint32_t &iEntry = m_aFaceIndexMap[uint32_t(ny * W + nx)];
                if (iEntry == s_iEmpty)
                {
                    // Marking at the moment of queueing lets each texel enter at most once, which
                    // bounds the queue to W * H entries and ends the walk. The target map is left
                    // alone, so a filled texel names no target.
                    iEntry = s_iFilled;
                    aQueue.push_back(uint32_t(ny * W + nx));
                }
            }
    }
}

} // namespace kalvex
