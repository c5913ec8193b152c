// Moving the paint of a per-face material from its old per-face layout to a new one of the
// same faces, block by block, without ray casting.
#include "Tintcarry.h"

#include "LayerWalk.h"

#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Mesh.h"
#include "SubdivisionLevel.h"
#include "Texture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QMap>

#include <cmath>
#include <limits>
#include <memory>

namespace kalvex {

using namespace tintcarry;

namespace {

/// One layout of a mesh: its face measures (quad meshes) and its used tiles.
struct LayoutOf
{
    // Not owned, so the mesh has to outlive the layout.
    const Mesh *mesh = nullptr;
    // The three measures are indexed by face and filled for quad meshes only; for a triangle mesh
    // they stay empty.
    std::vector<int> startCorners;
    std::vector<float> firstLengths;
    std::vector<float> secondLengths;
    // Unit squares with whole-number corners, one for each tile that holds a face's centroid.
    QVector<AxisAlignedBoundingBox> tiles;
};

bool IsQuadMesh(const Mesh &cMesh)
{
    return cMesh.Type() == Topology::typeQuad;
}

/// The centroid of face f's texture coordinates.
TC Centroid(const Mesh &cMesh, unsigned f)
{
    // A quad mesh averages four corners. A quad with corners (1, 0), (2, 0), (2, 1) and (1, 1)
    // gives (1.5, 0.5), which lies well inside its tile although every corner is on a tile border.
    if (IsQuadMesh(cMesh))
    {
        TC c(0.0f, 0.0f);
        for (unsigned k = 0; k < 4; ++k)
            c = c + cMesh.QuadVertexTC(f, k);
        return c * 0.25f;
    }
    const TC c = cMesh.TriangleVertexTC(f, 0) + cMesh.TriangleVertexTC(f, 1) + cMesh.TriangleVertexTC(f, 2);
    return c * 0.33333334f;
}

/// The lower corner of the UV tile holding the point.
void TileOf(const TC &c, int &tu, int &tv)
{
    // Floor, not a plain cast, because a cast drops the fraction towards 0: u = -0.25 belongs to
    // tile -1, while int(-0.25) would give 0.
    tu = int(std::floor(c.u));
    tv = int(std::floor(c.v));
}

/// Working images by tile name; deleted with the set.
struct TileImages
{
    // The set owns its images through raw pointers, so it is passed by reference; a copy would
    // delete the same images a second time.
    ~TileImages()
    {
        for (Image *pImage : images)
            delete pImage;
    }
    // Null for a tile without an image, which the callers take as "nothing to copy here".
    Image *Named(const QString &sName) const { return images.value(sName, nullptr); }
    QHash<QString, Image *> images;
};

// The caller owns the result. Both uses put it straight into a TileImages set, which deletes it.
Image *NewImage()
{
    return dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass()));
}

QString NameOfArea(const AxisAlignedBoundingBox &cArea)
{
    // An area's lower corner is made from the whole numbers of TileOf, so this name equals the one
    // built from a face's centroid. The lookups by name rely on that match.
    return UVTileName(int(std::floor(cArea.low.x)), int(std::floor(cArea.low.y)));
}

/// New images of the layer's paint at the new layout, by tile name; none when the layer
/// has no tile of the old layout.
void RelayoutLayer(TexturePool &cLayer, const LayoutOf &cOld, const LayoutOf &cNew, unsigned iTileSize, int eFilter,
                   TileImages &cNewImages)
{
    // Holds the old paint only while the faces are copied; it is deleted on return, whereas the
    // new images go to the caller.
    TileImages cOldImages;
    Image *pFirst = nullptr;
    for (const AxisAlignedBoundingBox &cArea : cOld.tiles)
    {
        Texture *pTile = cLayer.Tile(cArea, true);
        if (!pTile)
            continue;
        Image *pImage = NewImage();
        cOldImages.images.insert(NameOfArea(cArea), pImage);
        // The old paint is read out completely before the caller replaces any tile. The two
        // layouts can use the same tiles, and writing in place would destroy texels that later
        // faces still have to read.
        pTile->CopyTo(pImage, false, nullptr, PixelDescriptor::eRGBA);
        if (!pFirst)
            pFirst = pImage;
        // The old tile is reported as changed too, since it need not be among the new tiles that
        // the caller marks dirty.
        cLayer.AddToDirtyArea(cArea.low);
        cLayer.AddToDirtyArea(cArea.high);
    }
    if (!pFirst)
        return;
    for (const AxisAlignedBoundingBox &cArea : cNew.tiles)
    {
        Image *pImage = NewImage();
        // The new images take channels and format from the first old tile found, so one layer gets
        // a single pixel layout throughout. The size comes from the caller and may differ from the
        // old tiles' size.
        pImage->Create(iTileSize, iTileSize, unsigned(pFirst->getDescriptor().pixel.channels), pFirst->Format(), false,
                       PixelDescriptor::eRGBA);
        cNewImages.images.insert(NameOfArea(cArea), pImage);
    }

    const Mesh &cOldMesh = *cOld.mesh;
    const Mesh &cNewMesh = *cNew.mesh;
    // Only the old mesh is asked for its type, so both meshes must have the same kind of face.
    const bool bQuads = IsQuadMesh(cOldMesh);
    // Face f of the old mesh is taken to be face f of the new one. The smaller count keeps the
    // index valid in both meshes.
    const unsigned n = std::min(cOldMesh.FaceCount(), cNewMesh.FaceCount());
    for (unsigned f = 0; f < n; ++f)
    {
        // Every corner is taken relative to the tile of its face's centroid, so a corner on
        // the tile's upper or right edge stays at 1 instead of wrapping to 0.
        int ou, ov, nu, nv;
        TileOf(Centroid(cOldMesh, f), ou, ov);
        TileOf(Centroid(cNewMesh, f), nu, nv);
        // Either image can be null, for instance when the layer had no paint in the old tile. The
        // face is then left out and its new texels stay as Create made them.
        Image *pFrom = cOldImages.Named(UVTileName(ou, ov));
        Image *pTo = cNewImages.Named(UVTileName(nu, nv));
        if (pFrom && pTo)
        {
            if (bQuads)
            {
                // The start corner is the lower corner of the face's rectangle in UV, and its
                // index also serves as the orientation: it tells by how many quarter turns the
                // face lies turned in the tile.
                const TC &s = cOldMesh.QuadVertexTC(f, unsigned(cOld.startCorners[f]));
                const TC &d = cNewMesh.QuadVertexTC(f, unsigned(cNew.startCorners[f]));
                // The edge lengths are in UV units and a tile is one unit wide, so they serve
                // directly as fractions of the image size.
                CopyQuadTexels(*pFrom, s.u - float(ou), s.v - float(ov), cOld.startCorners[f], cOld.firstLengths[f],
                               cOld.secondLengths[f], *pTo, d.u - float(nu), d.v - float(nv), cNew.startCorners[f],
                               cNew.firstLengths[f], cNew.secondLengths[f], eFilter);
            }
            else
            {
                // A triangle needs no orientation, because its corners are matched by index.
                float aFrom[3][2];
                float aTo[3][2];
                for (unsigned k = 0; k < 3; ++k)
                {
                    const TC &s = cOldMesh.TriangleVertexTC(f, k);
                    const TC &d = cNewMesh.TriangleVertexTC(f, k);
                    aFrom[k][0] = s.u - float(ou);
                    aFrom[k][1] = s.v - float(ov);
                    aTo[k][0] = d.u - float(nu);
                    aTo[k][1] = d.v - float(nv);
                }
                CopyTriangleTexels(*pFrom, aFrom, *pTo, aTo, eFilter);
            }
        }
        // Counted for skipped faces as well, so that a layer that gets this far always advances by
        // the same number of steps.
        Kernel()->ProgressAdd();
    }
}

LayoutOf MeasureLayout(const Mesh &cMesh, unsigned iFaces)
{
    LayoutOf cLayout;
    cLayout.mesh = &cMesh;
    if (IsQuadMesh(cMesh))
    {
        MeasureQuadFaces(cMesh, cLayout.startCorners, cLayout.firstLengths, cLayout.secondLengths);
        // Both layouts are brought to the old mesh's face count, so one face index fits the arrays
        // of either. Added entries have length 0, which CopyQuadTexels skips.
        cLayout.startCorners.resize(iFaces, 0);
        cLayout.firstLengths.resize(iFaces, 0.0f);
        cLayout.secondLengths.resize(iFaces, 0.0f);
    }
    cLayout.tiles = UsedUVTiles(cMesh);
    return cLayout;
}

} // namespace

QString UVTileName(int tu, int tv)
{
    // Tile (0, 0) becomes "u1_v1" and tile (1, 0) becomes "u2_v1".
    return QStringLiteral("u%1_v%2").arg(tu + 1).arg(tv + 1);
}

void MeasureQuadFaces(const Mesh &cMesh, std::vector<int> &aStartCorners, std::vector<float> &aFirstLengths,
                      std::vector<float> &aSecondLengths)
{
    const unsigned n = cMesh.FaceCount();
    aStartCorners.assign(n, 0);
    aFirstLengths.assign(n, 0.0f);
    aSecondLengths.assign(n, 0.0f);
    for (unsigned f = 0; f < n; ++f)
    {
        // Starting from infinity lets corner 0 be accepted first.
        float u = std::numeric_limits<float>::infinity();
        float v = std::numeric_limits<float>::infinity();
        for (unsigned k = 0; k < 4; ++k)
        {
            const TC &t = cMesh.QuadVertexTC(f, k);
            // A corner must be no larger in both u and v to take over. For corners (1, 0), (1, 1),
            // (0, 1), (0, 0), corner 0 is taken, 1 and 2 fail on v, and 3 wins with u = 0 and an
            // equal v, so the start corner is 3.
            if (t.u <= u && t.v <= v)
            {
                u = t.u;
                v = t.v;
                aStartCorners[f] = int(k);
            }
        }
        const TC &c0 = cMesh.QuadVertexTC(f, 0);
        const TC &c1 = cMesh.QuadVertexTC(f, 1);
        const TC &c3 = cMesh.QuadVertexTC(f, 3);
        // Measured from corner 0, not from the start corner, so the lengths belong to the face's
        // own edges however the face is turned.
        aFirstLengths[f] = std::hypot(c1.u - c0.u, c1.v - c0.v);
        aSecondLengths[f] = std::hypot(c3.u - c0.u, c3.v - c0.v);
    }
}

QVector<AxisAlignedBoundingBox> UsedUVTiles(const Mesh &cMesh)
{
    // The map keeps one area per tile and sorts by the key's text, so "10_1" comes before "2_1".
    // Nothing may rely on a numeric order of the result.
    QMap<QString, AxisAlignedBoundingBox> aTiles;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        int tu, tv;
        TileOf(Centroid(cMesh, f), tu, tv);
        const QString sKey = QStringLiteral("%1_%2").arg(tu + 1).arg(tv + 1);
        if (!aTiles.contains(sKey))
            aTiles.insert(sKey, AxisAlignedBoundingBox(Vector(float(tu), float(tv), 0.0f),
                                                       Vector(float(tu + 1), float(tv + 1), 0.0f)));
    }
    return QVector<AxisAlignedBoundingBox>(aTiles.begin(), aTiles.end());
}

void BakeColorBetweenMeshesWithPtexUVLayout(SubdivisionLevel *pOld, SubdivisionLevel *pNew, unsigned iTileSize,
                                            TextureFilterType eFilter)
{
    Geometry *pGeometry = pOld ? pOld->Geometry() : nullptr;
    Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
    if (!pMaterial || !pNew)
        return;
    // The old mesh sets the number of faces for both layouts and for the progress range.
    const unsigned iFaces = pOld->FaceCount();
    const LayoutOf cOld = MeasureLayout(*pOld, iFaces);
    const LayoutOf cNew = MeasureLayout(*pNew, iFaces);
    // Other materials leave here, before the progress is started, so each start below is matched
    // by its end.
    if (!pMaterial->Name(nullptr).endsWith(QStringLiteral(" (ptex)")))
        return;

    Kernel()->ProgressStart(QCoreApplication::translate("MultiLayersTransfer", "Baking Layers..."),
                            LayerCount(pMaterial) * iFaces);
    for (LayerContainer *pStack : LayerStacks(pMaterial))
    {
        // A stack with only its bottom layer adds nothing to LayerCount either.
        if (pStack->LayerCount() < 2)
            continue;
        for (TexturePool *pLayer : PaintPools(*pStack))
        {
            TileImages cImages;
            RelayoutLayer(*pLayer, cOld, cNew, iTileSize, eFilter, cImages);
            // Empty when the layer had no tile of the old layout; its new tiles are then left as
            // they are.
            if (cImages.images.isEmpty())
                continue;
            for (const AxisAlignedBoundingBox &cArea : cNew.tiles)
            {
                Image *pImage = cImages.Named(NameOfArea(cArea));
                // If the layer returns no texture for the area, the finished image is dropped with
                // the set.
                Texture *pTile = pImage ? pLayer->Tile(cArea, true) : nullptr;
                if (!pTile)
                    continue;
                // The set keeps hold of the image and deletes it at the end of this layer's pass.
                pTile->ReplaceWith(pImage);
                pTile->SetDirty(true);
            }
        }
    }
    // Reported once, after all stacks have their new tiles.
    pMaterial->ContentChanged();
    Kernel()->ProgressEnd();
}

} // namespace kalvex
