#pragma once
// The size a brush tool takes on the meshes it is about to work on, so that a stroke is local
// whatever the meshes' scale: one rule for every tool and every way a mesh arrives.
// Thread-safety: GUI thread only (reads the kernel's preferences).

namespace kalvex {
class AxisAlignedBoundingBox;
}

namespace kalvex::detail {

/// The largest extent of the box times the preference "dispareatreshold" (0.1 without
/// preferences); 0 for an empty box.
float FittedToolSize(const AxisAlignedBoundingBox &cBox);

} // namespace kalvex::detail
