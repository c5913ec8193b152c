#pragma once
/// \file LayerMixing.h
/// The per-tile loop that mixes a range of paint layers (or masks) into a target pool.

#include "AxisAlignedBoundingBox.h"
#include "Store.h"

#include <functional>

namespace kalvex {

class Material;
class TexturePool;
class TextureSet;

/// How `MixLayerRange` treats the entries.
struct MixSwitches
{
    /// Entries' tiles go back to main memory after the pass.
    bool bRelease = false;
    /// Every tile is mixed whole; otherwise only tiles the area touches, under a scissor.
    bool bFull = true;
    /// The paint-buffer entry's buffer enters the mix (only while "Enable paint buffer" is on).
    bool bUsePaintBuffer = false;
    /// The list position of the entry whose paint buffer is mixed.
    unsigned iPaintBufferEntry = 0;
    /// The buffer is taken from the entry's active mask instead of the entry.
    bool bBufferOnMask = false;
};

/// Mixes entries iFirst to iLast of the list into the target pool, one mixer pass per entry
/// and tile of the first entry's pool: each pass draws the entry (with its combined mask and,
/// for the paint-buffer entry, its buffer) over the result so far. The material says which
/// tiles are live (without one every tile is); the channel's name picks the composite tile
/// format ("Bump Map" and "Normal Map" get float tiles where the driver has them). Without
/// full mixing only the area to mix, widened by a tenth of a tile, is rewritten.
void MixLayerRange(TexturePool *pTarget, unsigned iFirst, unsigned iLast, const Store<TextureSet *> &aEntries,
                   Material *pMaterial, TexturePool *pChannel, const AxisAlignedBoundingBox &cArea,
                   const MixSwitches &cSwitches);

/// Fills the mix list of an interactive mix over the entries with the active one at the index:
/// with index 1 the first entry, with 2 or more a composite of entries 0 to index - 1; the
/// active entry; above it every run of two or more consecutive entries of blend mode 0
/// (Normal) as one composite, any other entry alone. The callback makes, names and mixes the
/// composite of the entries first to last.
void BuildMixList(const Store<TextureSet *> &aEntries, unsigned iActive, Store<TextureSet *> &aMixList,
                  const std::function<TextureSet *(unsigned iFirst, unsigned iLast)> &fComposite);

/// The pixel rectangle (x0, y0, x1, y1) of a tile that the area touches at mix size W × H:
/// the overlap mapped to pixels, widened by a tenth of the tile on each side and clipped.
void MixRectangle(const AxisAlignedBoundingBox &cArea, const AxisAlignedBoundingBox &cTile, unsigned iWidth,
                  unsigned iHeight, float aRect[4]);

/// The mixer passes run since the process started (every `TextureMixer::Mix` of the loop).
unsigned long long MixerPassCount();

} // namespace kalvex
