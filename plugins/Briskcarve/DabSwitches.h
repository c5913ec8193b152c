#pragma once
// The ten switches of the dab step, as compile-time constants (one kernel per combination)
// or as run-time values (the run-time form, the vertex path and the kernels' test oracle).

namespace kalvex {

/// The bit values of a switch index: index = sum of the values of the set switches.
enum DabSwitchBit : unsigned
{
    dsStamp = 1,       ///< the amount is scaled by the stamp texel under the vertex
    dsFlood = 2,       ///< no distance test and no distance falloff
    dsOwnNormal = 4,   ///< moves along the vertex's original normal; smoothing reads positions
    dsFrozen = 8,      ///< the amount is scaled by the vertex's freeze value
    dsLayer = 16,      ///< the move goes through the active sculpt layer
    dsSmooth = 32,     ///< alone: smoothing; with dsPinch: plane tool
    dsTiledStamp = 64, ///< stamp coordinates repeat
    dsPinch = 128,     ///< alone: pinch; with dsSmooth: plane tool
    dsNotices = 256,   ///< every moved vertex is announced to the renderers
    dsWorldSpace = 512 ///< positions are taken to world space before distance and stamp tests
};

/// The switches of index I as constants, so that a kernel keeps only its own branches.
/// Kernels always keep their grid.
template <unsigned I>
struct FixedDabSwitches
{
    static constexpr bool m_bStamp = (I & dsStamp) != 0;
    static constexpr bool m_bFlood = (I & dsFlood) != 0;
    static constexpr bool m_bOwnNormal = (I & dsOwnNormal) != 0;
    static constexpr bool m_bFrozen = (I & dsFrozen) != 0;
    static constexpr bool m_bLayer = (I & dsLayer) != 0;
    static constexpr bool m_bSmoothBit = (I & dsSmooth) != 0;
    static constexpr bool m_bTiled = (I & dsTiledStamp) != 0;
    static constexpr bool m_bPinchBit = (I & dsPinch) != 0;
    static constexpr bool m_bNotices = (I & dsNotices) != 0;
    static constexpr bool m_bWorldSpace = (I & dsWorldSpace) != 0;
    static constexpr bool m_bKeepGrid = true;
};

/// The same switches read at run time.
struct RuntimeDabSwitches
{
    /// The switches of a switch index.
    static RuntimeDabSwitches FromIndex(unsigned iIndex, bool bKeepGrid)
    {
        return {(iIndex & dsStamp) != 0,  (iIndex & dsFlood) != 0,     (iIndex & dsOwnNormal) != 0,
                (iIndex & dsFrozen) != 0, (iIndex & dsLayer) != 0,     (iIndex & dsSmooth) != 0,
                (iIndex & dsTiledStamp) != 0, (iIndex & dsPinch) != 0, (iIndex & dsNotices) != 0,
                (iIndex & dsWorldSpace) != 0, bKeepGrid};
    }
    /// The switch index of the ten switches.
    unsigned Index() const
    {
        return (m_bStamp ? dsStamp : 0u) | (m_bFlood ? dsFlood : 0u) | (m_bOwnNormal ? dsOwnNormal : 0u) |
               (m_bFrozen ? dsFrozen : 0u) | (m_bLayer ? dsLayer : 0u) | (m_bSmoothBit ? dsSmooth : 0u) |
               (m_bTiled ? dsTiledStamp : 0u) | (m_bPinchBit ? dsPinch : 0u) | (m_bNotices ? dsNotices : 0u) |
               (m_bWorldSpace ? dsWorldSpace : 0u);
    }

    bool m_bStamp;
    bool m_bFlood;
    bool m_bOwnNormal;
    bool m_bFrozen;
    bool m_bLayer;
    bool m_bSmoothBit;
    bool m_bTiled;
    bool m_bPinchBit;
    bool m_bNotices;
    bool m_bWorldSpace;
    /// Smoothing reads the grid and every visit writes its cell; without it smoothing takes
    /// the neighbour average and no cell is touched.
    bool m_bKeepGrid;
};

} // namespace kalvex
