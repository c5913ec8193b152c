#pragma once
/// \file ExportDeformation.h
/// Deforming a mesh's points for writers that store the deformed shape: its blend shapes at
/// their current weights. The points are the caller's own array (a copy of the control points,
/// or of control point plus normal tips), changed in place; the mesh is left as it is.

#include "core/math/KPqxVector.h"

namespace pqxsdk_2012_0 {

class KPqxMesh;

/// Every channel of every blend shape of the mesh adds (target − initial point) × weight × 0.01
/// to each point, all four components, with the target its "DeformPercent" falls on: target k
/// for a weight above full weight k − 1 and up to full weight k. A weight of 0 or less, or above
/// the last full weight, adds nothing. All deltas are taken against the initial points. The
/// points are the mesh's control point count long; a target with fewer points moves the first
/// ones only.
void ApplyBlendShapes(const KPqxMesh &pMesh, KPqxVector4 *ioPoints);

} // namespace pqxsdk_2012_0
