#pragma once
// The importer of a selection set of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxSelectionSet.h"

#include <cstdint>

namespace kalvex {

/// Turns a selection set into a selection set.
class SelectionSetImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSelectionSet>
{
public:
    /// The application faces that one SDK polygon became: first and last face, both included.
    /// Polygon 0 starts at face 0 and each further polygon after the last face of the one
    /// before; a polygon of s corners covers s - 2 triangles.
    struct IndexRange
    {
        uint32_t m_iFirst = 0;
        uint32_t m_iLast = 0;
    };
};

} // namespace kalvex
