#pragma once
/// \file Seamfill.h
/// Filling the texels of paint tiles that no face covers from the covered texels next to them.

#include "Node.h"

namespace kalvex {

class Mesh;
class TexturePool;

/// The edge bleed of paint layers. Its class in the registry tells callers that the bleed is
/// there; the work is the static `FillBleedingAreas`.
class Seamfill : public virtual Node
{
    KALVEX_DECLARE_CLASS(Seamfill)

public:
    /// Tile by tile: covers the texels whose centres lie inside a face of the mesh whose
    /// texture-coordinate centroid falls in the tile (coordinates taken relative to the
    /// tile), then grows the coverage ring by ring until no texel is left empty, each new
    /// texel taking the colour of its first covered neighbour in the ring order, and writes
    /// the tile back where it was. Covered texels stay exactly as they were; a tile that no
    /// face covers is left alone. Faces with a texture coordinate that is no finite number
    /// are skipped (one log line per call).
    static void FillBleedingAreas(const Mesh *pMesh, TexturePool *pPool);
};

} // namespace kalvex
