// The edge bleed of paint tiles: coverage of the faces, then colours carried outwards.
#include "Seamfill/Seamfill.h"

#include "AxisAlignedBoundingBox.h"
#include "Color.h"
#include "Image.h"
#include "Kernel.h"
#include "Mesh.h"
#include "RingBleed.h"
#include "Texture.h"
#include "TexturePool.h"
#include "UVCoverage.h"

#include <cmath>
#include <memory>
#include <vector>

namespace kalvex {

namespace {

/// The corners of face f in UV, three or four.
unsigned FaceCorners(const Mesh &cMesh, unsigned f, TC aCorners[4])
{
    // Corners are written in the face's own order, which the split of a quad in CoverFaces relies
    // on. For a triangle aCorners[3] is not set here, so callers go by the returned count.
    if (cMesh.Type() == Topology::typeQuad)
    {
        for (unsigned k = 0; k < 4; ++k)
            aCorners[k] = cMesh.QuadVertexTC(f, k);
        return 4;
    }
    for (unsigned k = 0; k < 3; ++k)
        aCorners[k] = cMesh.TriangleVertexTC(f, k);
    return 3;
}

/// Covers the texels of the faces whose centroid lies in the tile's area; false when no
/// face does. Faces with a coordinate that is no number are counted in iSkipped.
bool CoverFaces(const Mesh &cMesh, const AxisAlignedBoundingBox &cArea, RingBleed &cBleed, unsigned &iSkipped)
{
    // The low corner rounded down names the tile: low (1, 0) stands for the square from 1 to 2 in
    // u and 0 to 1 in v.
    const float fU = std::floor(cArea.low.x);
    const float fV = std::floor(cArea.low.y);
    const float w = float(cBleed.Width());
    const float h = float(cBleed.Height());
    // Set by a covered run and not by a matching face, so a tile whose faces yield no run at all
    // also answers false and is left alone by the caller.
    bool bAny = false;
    const auto fRun = [&](int y, int x0, int x1) {
        cBleed.CoverRun(y, x0, x1);
        bAny = true;
    };
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        TC aCorners[4];
        const unsigned n = FaceCorners(cMesh, f, aCorners);
        float cu = 0.0f, cv = 0.0f;
        bool bFinite = true;
        for (unsigned k = 0; k < n; ++k)
        {
            bFinite = bFinite && std::isfinite(aCorners[k].u) && std::isfinite(aCorners[k].v);
            cu += aCorners[k].u;
            cv += aCorners[k].v;
        }
        if (!bFinite)
        {
            ++iSkipped;
            continue;
        }
        // The centroid puts a face in one tile even when it crosses a border: u values 0.9, 1.2
        // and 1.2 average 1.1, so the face belongs to the tile at 1.
        if (std::floor(cu / float(n)) != fU || std::floor(cv / float(n)) != fV)
            continue;
        float p[4][2];
        for (unsigned k = 0; k < n; ++k)
        {
            // Tile-relative texel units: u = 1.25 in the tile at 1 with a width of 1024 gives 256.
            // A corner beyond the border gives a value below 0 or above the width.
            p[k][0] = (aCorners[k].u - fU) * w;
            p[k][1] = (aCorners[k].v - fV) * h;
        }
        // A quad is cut along the diagonal from corner 1 to corner 3, into 0-1-3 here and 2-1-3
        // below. For a triangle p[3] was never filled, hence the choice by n.
        RasterizeUVTriangle(p[0], p[1], n == 4 ? p[3] : p[2], cBleed.Width(), cBleed.Height(), fRun);
        if (n == 4)
            RasterizeUVTriangle(p[2], p[1], p[3], cBleed.Width(), cBleed.Height(), fRun);
    }
    return bAny;
}

} // namespace

void Seamfill::FillBleedingAreas(const Mesh *pMesh, TexturePool *pPool)
{
    if (!pMesh || !pPool)
        return;
    unsigned iSkipped = 0;
    for (unsigned i = 0; i < pPool->TileCount(); ++i)
    {
        Texture *pTile = pPool->Tile(i);
        if (!pTile || pTile->Width() == 0 || pTile->Height() == 0)
            continue;
        RingBleed cBleed(int(pTile->Width()), int(pTile->Height()));
        if (!CoverFaces(*pMesh, pPool->TileArea(i), cBleed, iSkipped))
            continue;
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        // Read before the tile is replaced, so that SetLocation can put it back afterwards.
        const unsigned iLocation = pTile->Location();
        pTile->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        // Every index below is computed from the size of cBleed, so a copy of any other size is
        // dropped and the tile stays unchanged.
        if (pImage->xSize() != cBleed.Width() || pImage->ySize() != cBleed.Height())
            continue;
        // The bleed works on a copy of the texels: a ring reads only texels covered before
        // it and writes its own, so its texels may be filled from several threads.
        const int w = cBleed.Width();
        const int h = cBleed.Height();
        std::vector<Color> aTexels(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                aTexels[size_t(y) * size_t(w) + size_t(x)] = pImage->ColorAt(unsigned(x), unsigned(y));
        // One byte per texel rather than a vector of bool, whose packed bits would make threads
        // filling neighbouring texels write to the same memory.
        std::vector<uint8_t> aFilled(aTexels.size(), 0);
        cBleed.Run(-1, true, nullptr, [&](int x, int y, const uint8_t *aNeighbours, int iCount) {
            if (iCount <= 0)
                return;
            // The first listed neighbour gives the colour, with no averaging. With offset (-1, 0),
            // texel (5, 3) copies texel (4, 3).
            const RingBleed::Offset o = RingBleed::s_aNeighbours[aNeighbours[0]];
            const size_t j = size_t(y) * size_t(w) + size_t(x);
            aTexels[j] = aTexels[size_t(y + o.dy) * size_t(w) + size_t(x + o.dx)];
            aFilled[j] = 1;
        });
        // Only bled texels go back into the image; covered ones are not even rewritten, so they
        // cannot change by a conversion to Color and back.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (aFilled[size_t(y) * size_t(w) + size_t(x)])
                    pImage->SetColorAt(unsigned(x), unsigned(y), aTexels[size_t(y) * size_t(w) + size_t(x)]);
        pTile->ReplaceWith(pImage.get());
        pTile->SetLocation(iLocation);
    }
    if (iSkipped)
        Kernel()->Log(QStringLiteral("Seamfill: %1 faces with texture coordinates that are no numbers were skipped\n")
                          .arg(iSkipped));
}

} // namespace kalvex

using namespace kalvex;

ClassDesc Seamfill::s_cMyClass(Node::StaticClass(), Node::StaticClass(), QStringLiteral("Seamfill"),
                               QStringLiteral("Seamfill"), &Seamfill::CreateInstances, 0, 0);
