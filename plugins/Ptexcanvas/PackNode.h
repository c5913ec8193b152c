#pragma once
// One node of a tile's rectangle tree, into which the layout run packs its grids.

#include <cstdint>
#include <functional>
#include <memory>

namespace kalvex {

/// The rectangle to pack: a grid's texel width and height with its margins.
struct PackRectangle
{
    unsigned m_iWidth = 0;
    unsigned m_iHeight = 0;
};

/// A rectangle of layout texels that is either free, holds one item, or is split into two
/// parts. A tile is a root node of T × T texels. Items are not owned.
/// Thread-safety: one thread at a time.
class PackNode
{
public:
    PackNode(float x0, float y0, float x1, float y1) : m_fX0(x0), m_fY0(y0), m_fX1(x1), m_fY1(y1) {}
    /// Copies every node; the items are shared.
    std::unique_ptr<PackNode> Copy() const;

    /// Places the item by splitting free leaves, the larger leftover cut first (across when
    /// they are equal); false when no free leaf is large enough.
    bool Insert(const PackRectangle *pItem);
    /// The summed area of the free leaves.
    uint64_t FreeArea() const;
    uint64_t Area() const { return uint64_t((m_fX1 - m_fX0) * (m_fY1 - m_fY0)); }
    /// Every item, a node's own before its first part's and the first part's before the second's.
    void ForEachItem(const std::function<void(const PackNode &)> &fVisit) const;
    /// Moves the whole tree sideways.
    void ShiftX(float fAmount);

    float m_fX0, m_fY0, m_fX1, m_fY1;
    std::unique_ptr<PackNode> m_pFirst;
    std::unique_ptr<PackNode> m_pSecond;
    const PackRectangle *m_pItem = nullptr;
};

} // namespace kalvex
