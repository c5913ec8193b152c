#pragma once
// The kinds of rows in a layer tree, stored under Qt::UserRole in every column of a row.

/// The scene object a row of a layer tree stands for. The values are stored in models and
/// compared by the panels, so they never change; 3 and 4 are not used.
enum LayerItemKind
{
    KindChannel = 0,  ///< a paint channel (its texture pool is the row's channel)
    KindLayer = 1,    ///< a sculpt layer or a paint layer
    KindMask = 2,     ///< a paint layer mask
    KindGeometry = 5, ///< a geometry, listed beside its sculpt layers
};
