#pragma once
// The application's shared list of falloff curves: the presets a brush's falloff index
// selects, kept from one run to the next in the settings file.
// Thread-safety: GUI thread only; brushes read a curve's table from parallel loops while the
// list does not change.

#include <memory>
#include <vector>

namespace kalvex {
class NURBSCurve;
}

namespace kalvex::detail {

using FalloffCurveList = std::vector<std::unique_ptr<NURBSCurve>>;

/// The one shared list; empty until curves are added. It lives until the process ends.
FalloffCurveList &SharedFalloffCurves();

} // namespace kalvex::detail
