#pragma once
// Updating the geometries of a scene from same-named geometries merged in from a file: in
// place when the topology matches, through a detail transfer and a replacement otherwise.

#include <QtCore/QStringList>

#include <utility>
#include <vector>

namespace kalvex {
class XGeometry;
class XScene;
} // namespace kalvex

namespace kalvex::detail {

/// (merged geometry, existing geometry), in the source's geometry order.
using GeometryUpdateMap = std::vector<std::pair<XGeometry *, XGeometry *>>;

/// Applies each pair: positions and texture coordinates copied into an existing geometry of
/// the same topology, else the detail transferred onto the merged geometry, which then
/// replaces the existing one. A merged geometry that is not kept (copied from, declined, or
/// failed) leaves the source's selection sets and the target, and is deleted; a failure adds a
/// diagnostic message to the options.
void ApplyGeometryUpdates(XScene &cTarget, XScene &cSource, const GeometryUpdateMap &aMap, QStringList &aMessages);

} // namespace kalvex::detail
