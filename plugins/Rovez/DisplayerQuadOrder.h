#pragma once
// An order for blended quads that changes texture as seldom as their overlaps allow.

#include <vector>

namespace kalvex::detail {

/// A quad's texture and its corners in pixels, in order round the quad; it is convex.
struct QuadCorners
{
    unsigned m_iTexture;
    float m_aCorners[4][2];
};

/// The quads' indices in an order that draws exactly the same pixels as the given one with
/// fewer changes of texture. Two quads whose bounding boxes come within a pixel of each other
/// keep their order, so every pixel sees its quads in the same sequence; quads farther apart
/// may swap. Quads are placed on
/// the lowest layer that follows every earlier quad they meet (the same layer for the same
/// texture, the next for another); layers are drawn in turn, each texture's quads of a layer
/// together in their given order.
std::vector<unsigned> QuadDrawOrder(const std::vector<QuadCorners> &aQuads);

} // namespace kalvex::detail
