#pragma once
// The interface of a per-face UV layout generator.

#include "ClassDesc.h"
#include "TreeNode.h"
#include "Vector.h"

#include <cstdint>

namespace kalvex {

/// Gives every face of one mesh its own power-of-two rectangle of texels, packs the
/// rectangles into square UV tiles and answers per face how large the rectangle is, where it
/// lies and how it is turned. Code outside the plug-in queries a mesh's per-face layout
/// through these operations; every one of them must be supplied by the implementation, the
/// base raises the not-overridden error.
/// Thread-safety: GUI thread only.
class UVGeneratorNode : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(UVGeneratorNode)

public:
    /// One value per face edge; edge k runs from corner k to corner k + 1 (modulo 4).
    struct DimData4
    {
        int32_t m_aValue[4] = {0, 0, 0, 0};
        int32_t operator[](unsigned k) const { return m_aValue[k]; }
        bool operator==(const DimData4 &) const = default;
    };
    /// One value for the u direction, one for the v direction.
    struct DimData2
    {
        int32_t m_aValue[2] = {0, 0};
        int32_t operator[](unsigned k) const { return m_aValue[k]; }
        bool operator==(const DimData2 &) const = default;
    };

    UVGeneratorNode();
    UVGeneratorNode(const UVGeneratorNode &cOther);
    UVGeneratorNode &operator=(const UVGeneratorNode &cOther);
    ~UVGeneratorNode() override;

    /// Texel length of each of the face's four edges: (su, sv, su, sv).
    virtual DimData4 FaceSize(unsigned iFace) const;
    /// The base-2 exponents of those lengths.
    virtual DimData4 FaceSizeExponent(unsigned iFace) const;
    /// Sets the face's two sizes, each rounded up to a power of two.
    virtual void SetFaceSize(unsigned iFace, unsigned iWidth, unsigned iHeight);
    /// The face corner (0 to 3) at the lower-left of the face's rectangle in UV space.
    virtual char FaceOrientation(unsigned iFace) const;
    /// Texel position of that corner inside its tile.
    virtual DimData2 FaceUVPosition(unsigned iFace) const;
    /// Width and height of the face's rectangle as laid out in UV space.
    virtual DimData2 FaceUVSize(unsigned iFace) const;
    /// The UV tile (column, row) that holds the face.
    virtual DimData2 FaceUVArea(unsigned iFace) const;
    /// Texels along one edge of a square tile.
    virtual unsigned UVTileSize() const;
    virtual void SetUVTileSize(unsigned iSize);
    /// Builds the layout into the mesh's texture coordinates; a negative tile count chooses
    /// the number of tiles, offset.x and offset.y name the first tile's column and row.
    virtual void GenerateUVs(bool bWithTopology, Vector cOffset, int iTileCount);
};

} // namespace kalvex
