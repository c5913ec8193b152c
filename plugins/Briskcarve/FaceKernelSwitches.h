#pragma once
// The ten switches of a dab step, as compile-time constants of one face kernel or as values
// read at run time. The dab step is written once against this interface, so that every
// kernel and the run-time form run the same arithmetic.

namespace kalvex {

/// The switch bits of a face kernel's index: the index is the sum of the set bits' values.
enum FaceKernelBit : unsigned
{
    fkStamp = 1,            ///< the amount is scaled by the stamp texel under the vertex
    fkFlood = 2,            ///< no distance test or distance falloff
    fkOwnNormal = 4,        ///< move along the original normal; smoothing reads positions
    fkFrozen = 8,           ///< the amount is scaled by the vertex's freeze value
    fkLayer = 16,           ///< the move goes through the active sculpt layer
    fkSmoothOrPlane = 32,   ///< alone: smoothing; with fkPinchOrPlane: plane tool
    fkTiledStamp = 64,      ///< stamp coordinates repeat
    fkPinchOrPlane = 128,   ///< alone: pinch; with fkSmoothOrPlane: plane tool
    fkVertexNotices = 256,  ///< every moved vertex is announced to the renderers
    fkNonUniformScale = 512 ///< positions go to world space before the distance and stamp tests
};

/// The switches of kernel I, all known to the compiler: a branch on one of them vanishes
/// from the instance. `KeepGrid`: kernels always keep the patch grid.
template <unsigned I>
struct FaceKernelSwitches
{
    static constexpr bool Stamp() { return (I & fkStamp) != 0; }
    static constexpr bool Flood() { return (I & fkFlood) != 0; }
    static constexpr bool OwnNormal() { return (I & fkOwnNormal) != 0; }
    static constexpr bool Frozen() { return (I & fkFrozen) != 0; }
    static constexpr bool Layer() { return (I & fkLayer) != 0; }
    static constexpr bool SmoothOrPlane() { return (I & fkSmoothOrPlane) != 0; }
    static constexpr bool TiledStamp() { return (I & fkTiledStamp) != 0; }
    static constexpr bool PinchOrPlane() { return (I & fkPinchOrPlane) != 0; }
    static constexpr bool VertexNotices() { return (I & fkVertexNotices) != 0; }
    static constexpr bool NonUniformScale() { return (I & fkNonUniformScale) != 0; }
    static constexpr bool KeepGrid() { return true; }
    static constexpr bool Plane() { return SmoothOrPlane() && PinchOrPlane(); }
    static constexpr bool Smooth() { return SmoothOrPlane() && !PinchOrPlane(); }
    static constexpr bool Pinch() { return PinchOrPlane() && !SmoothOrPlane(); }
};

/// The same switches as values: a switch index and the keep-grid flag.
struct RuntimeSwitches
{
    unsigned m_iIndex;
    bool m_bKeepGrid;

    bool Stamp() const { return (m_iIndex & fkStamp) != 0; }
    bool Flood() const { return (m_iIndex & fkFlood) != 0; }
    bool OwnNormal() const { return (m_iIndex & fkOwnNormal) != 0; }
    bool Frozen() const { return (m_iIndex & fkFrozen) != 0; }
    bool Layer() const { return (m_iIndex & fkLayer) != 0; }
    bool SmoothOrPlane() const { return (m_iIndex & fkSmoothOrPlane) != 0; }
    bool TiledStamp() const { return (m_iIndex & fkTiledStamp) != 0; }
    bool PinchOrPlane() const { return (m_iIndex & fkPinchOrPlane) != 0; }
    bool VertexNotices() const { return (m_iIndex & fkVertexNotices) != 0; }
    bool NonUniformScale() const { return (m_iIndex & fkNonUniformScale) != 0; }
    bool KeepGrid() const { return m_bKeepGrid; }
    bool Plane() const { return SmoothOrPlane() && PinchOrPlane(); }
    bool Smooth() const { return SmoothOrPlane() && !PinchOrPlane(); }
    bool Pinch() const { return PinchOrPlane() && !SmoothOrPlane(); }
};

} // namespace kalvex
