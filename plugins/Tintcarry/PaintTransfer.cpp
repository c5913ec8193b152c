// Counting paint layers, allocating the tiles of a new layout, and copying layers between
// materials tile by tile.
#include "Tintcarry.h"

#include "LayerWalk.h"

#include "Color.h"
#include "Image.h"
#include "Kernel.h"
#include "Texture.h"

#include <memory>

namespace kalvex {

using namespace tintcarry;

namespace {

/// Image::Format value a texture reports before it is created.
constexpr int s_iUnallocatedFormat = 8;

// A tile object can exist before it has pixels, so both the size and the format are tested.
bool IsAllocated(Texture &cTile)
{
    return cTile.Width() != 0 && cTile.Height() != 0 && int(cTile.Format()) != s_iUnallocatedFormat;
}

/// Tile 0 of the pool when the pool has one and it is allocated.
Texture *ReferenceTile(TexturePool &cPool)
{
    Texture *pTile = cPool.TileCount() > 0 ? cPool.Tile(0u) : nullptr;
    return pTile && IsAllocated(*pTile) ? pTile : nullptr;
}

/// Creates the missing tiles of the areas like the reference tile, filled with the colour;
/// a pool that had one tile cycles it through main memory afterwards.
void AllocateTiles(TexturePool &cPool, Texture &cReference, const Color &cFill,
                   const QVector<AxisAlignedBoundingBox> &aAreas)
{
    // Read before the loop, because the check at the end asks how many tiles the pool had at the
    // start.
    const unsigned iTilesBefore = cPool.TileCount();
    const unsigned w = cReference.Width();
    const unsigned h = cReference.Height();
    const enum Image::Format eFormat = cReference.Format();
    bool bCreated = false;
    for (const AxisAlignedBoundingBox &cArea : aAreas)
    {
        Texture *pTile = cPool.Tile(cArea, false);
        // Tiles that already have pixels are left alone, so existing paint is kept and a repeated
        // call creates nothing twice.
        if (!pTile || IsAllocated(*pTile))
            continue;
        // Size and format come from the reference tile, so the new tiles match the rest of the
        // layer.
        pTile->Create(w, h, 4, eFormat, cFill);
        Kernel()->SetStatus(Kernel::StatusType(0), QString());
        bCreated = true;
    }
    if (bCreated && iTilesBefore == 1)
    {
        cReference.SetLocation(2);
        cReference.SetDirty(true);
        cReference.SetLocation(1);
    }
}

/// Copies every area's tile of the source pool into the target pool's tile of that area.
void CopyTiles(TexturePool &cSource, TexturePool &cTarget, const QVector<AxisAlignedBoundingBox> &aAreas)
{
    for (const AxisAlignedBoundingBox &cArea : aAreas)
    {
        // An area for which either pool yields no tile is skipped, and the others are still
        // copied.
        Texture *pFrom = cSource.Tile(cArea, true);
        Texture *pTo = cTarget.Tile(cArea, true);
        if (!pFrom || !pTo)
            continue;
        // The target tile is recreated in the source tile's size and format before the copy, so
        // whatever it held before is lost.
        pTo->Create(pFrom->Width(), pFrom->Height(), 4, pFrom->Format());
        pFrom->CopyTo(*pTo);
        pTo->SetDirty(true);
    }
}

/// The first layer of the stack at index 1 and above with the name.
Layer *LayerNamed(const LayerContainer &cStack, const QString &sName)
{
    // Starts at 1 so that the bottom layer is never taken as the target of a paint layer, even if
    // it has the same name.
    for (unsigned i = 1; i < cStack.LayerCount(); ++i)
        if (Layer *pLayer = cStack.Layer(i); pLayer && pLayer->Name(nullptr) == sName)
            return pLayer;
    return nullptr;
}

// Fills a pattern that describes a blank layer instead of naming an existing file: size 2048 and
// extension "tif" turn "<%1,black,transparent,8,%2>" into "<2048,black,transparent,8,tif>".
QString Description(const char *pPattern, unsigned iTileSize, TexturePool *pLayer)
{
    return QString::fromLatin1(pPattern).arg(iTileSize).arg(LayerFileExtension(pLayer));
}

} // namespace

// The result is a weighted sum and not the plain number of layers: each layer above the bottom one
// adds 2 plus its number of child layers. A stack with a bottom layer, a layer without masks and a
// layer with three masks gives 2 + 5 = 7.
unsigned LayerCount(const Material *pMaterial)
{
    unsigned n = 0;
    for (LayerContainer *pStack : LayerStacks(pMaterial))
        for (unsigned i = 1; i < pStack->LayerCount(); ++i)
            if (Layer *pLayer = pStack->Layer(i))
                n += 2 + unsigned(ChildLayers(pLayer).size());
    return n;
}

// Gives each layer and mask pixels on all the areas, using its own tile 0 as the model for size
// and format. A layer whose tile 0 is missing or unallocated is passed over together with its
// masks, as there is nothing to model the new tiles on.
void EnsureNewTilesAllocated(Material *pMaterial, QVector<AxisAlignedBoundingBox> &aAreas)
{
    for (LayerContainer *pStack : LayerStacks(pMaterial))
        for (unsigned i = 0; i < pStack->LayerCount(); ++i)
        {
            Layer *pLayer = pStack->Layer(i);
            auto *pPool = dynamic_cast<TexturePool *>(pLayer);
            Texture *pReference = pPool ? ReferenceTile(*pPool) : nullptr;
            if (!pReference)
                continue;
            // Layers above the bottom one start fully transparent, so their new tiles do not cover
            // what lies beneath.
            Color cFill(0.0f, 0.0f, 0.0f, 0.0f);
            if (i == 0)
            {
                // The bottom layer continues its own colour, read from pixel (0, 0) of the
                // reference tile after copying that tile into a temporary RGBA image. If that
                // pixel is mid grey, the new tiles are mid grey throughout.
                std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
                pReference->CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
                cFill = pImage->ColorAt(0u, 0u);
            }
            AllocateTiles(*pPool, *pReference, cFill, aAreas);
            // Masks take their size and format from their own first tile but share the fill colour
            // chosen for their layer.
            for (Layer *pChild : ChildLayers(pLayer))
            {
                auto *pMask = dynamic_cast<TexturePool *>(pChild);
                if (Texture *pMaskReference = pMask ? ReferenceTile(*pMask) : nullptr)
                    AllocateTiles(*pMask, *pMaskReference, cFill, aAreas);
            }
        }
}

// Matches stacks by name, then layers, then masks, and creates in the target whatever has no
// counterpart before copying pixels area by area. Stacks of the source without a namesake in the
// target are ignored. Bottom layers are not copied, since both the loop and the name search begin
// at index 1.
void TransferPaintLayersToPtexMaterial(Material *pSource, Material *pTarget, unsigned iTileSize,
                                       QVector<AxisAlignedBoundingBox> &aAreas)
{
    const std::vector<LayerContainer *> aTargets = LayerStacks(pTarget);
    for (LayerContainer *pFrom : LayerStacks(pSource))
    {
        if (pFrom->LayerCount() < 2)
            continue;
        for (LayerContainer *pTo : aTargets)
        {
            if (pTo->Name(nullptr) != pFrom->Name(nullptr))
                continue;
            for (unsigned i = 1; i < pFrom->LayerCount(); ++i)
            {
                Layer *pLayer = pFrom->Layer(i);
                auto *pLayerPool = dynamic_cast<TexturePool *>(pLayer);
                if (!pLayerPool)
                    continue;
                // A layer of the same name is reused and its tiles overwritten, so running the
                // transfer again does not pile up duplicates. A reused layer keeps its own
                // transparency, visibility and blend mode.
                Layer *pTargetLayer = LayerNamed(*pTo, pLayer->Name(nullptr));
                // Only a newly created layer takes over the source layer's transparency,
                // visibility and blend mode.
                if (!pTargetLayer)
                    pTargetLayer = CreateLayerFromFile(pTo, Description("<%1,black,transparent,8,%2>", iTileSize, pLayerPool),
                                                       pLayer->Name(nullptr), pLayer->Transparency(), pLayer->Visible(),
                                                       pLayerPool->BlendMode());
                if (auto *pTargetPool = dynamic_cast<TexturePool *>(pTargetLayer))
                    CopyTiles(*pLayerPool, *pTargetPool, aAreas);
                // Without a target layer there is no parent for the masks, so they are skipped
                // with it.
                if (!pTargetLayer)
                    continue;
                for (Layer *pChild : ChildLayers(pLayer))
                {
                    auto *pChildPool = dynamic_cast<TexturePool *>(pChild);
                    if (!pChildPool)
                        continue;
                    Layer *pTargetChild = nullptr;
                    // Masks are looked up only among the children of this target layer, so equal
                    // mask names under different layers do not collide.
                    for (Layer *pExisting : ChildLayers(pTargetLayer))
                        if (pExisting->Name(nullptr) == pChild->Name(nullptr))
                        {
                            pTargetChild = pExisting;
                            break;
                        }
                    // The new mask is created through the stack like an ordinary layer; it becomes
                    // a mask only through the reparenting below.
                    if (!pTargetChild)
                        pTargetChild = CreateLayerFromFile(
                            pTo, Description("<%1,black,transparent, 8,%2>", iTileSize, pChildPool), pChild->Name(nullptr),
                            pChild->Transparency(), pChild->Visible(), pChildPool->BlendMode());
                    if (auto *pTargetChildPool = dynamic_cast<TexturePool *>(pTargetChild))
                    {
                        CopyTiles(*pChildPool, *pTargetChildPool, aAreas);
                        // Runs for a mask that was found as well as for a new one, so both end up
                        // under the target layer.
                        pTo->ReparentLayer(pTargetChild, pTargetLayer);
                    }
                }
            }
        }
    }
}

} // namespace kalvex
