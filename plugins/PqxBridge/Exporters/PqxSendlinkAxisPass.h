#pragma once
// Turning an exported scene to Z-up while geometry that came from a Z-up program keeps its own
// coordinates.

#include "Store.h"

namespace pqxsdk_2012_0 {
class KPqxAxisSystem;
}

namespace kalvex {

class Mesh;
class PqxExportOptions;

/// Z up, front minus parity-odd, right-handed: the axis system a scene sent back to a Z-up
/// program is given.
const pqxsdk_2012_0::KPqxAxisSystem &PqxZUpAxisSystem();

/// The environment variable whose mere presence turns the pass off.
inline constexpr const char *s_pNoAutoAxisConversion = "SENDLINK_NO_AUTO_AXIS_CONVERSION";

/// With "Process Sendlink Data" on and no "SENDLINK_NO_AUTO_AXIS_CONVERSION" in the
/// environment: when a mesh's geometry carries Sendlink data of a Z-up scene with a parent of
/// its own, the SDK scene (already built) is converted to the Z-up system, the nodes of such
/// meshes kept out of the conversion and put back directly under the root node afterwards.
void RunSendlinkAxisPass(const Store<const Mesh *> &aMeshes, PqxExportOptions &cContext);

} // namespace kalvex
