#pragma once
// The selected faces of a mesh, as a set to compare with an expected one.

#include "Mesh.h"

#include <set>

namespace kalvex::test {

inline std::set<unsigned> SelectedFaces(const Mesh &cMesh)
{
    std::set<unsigned> a;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
        if (cMesh.IsFaceSelected(f))
            a.insert(f);
    return a;
}

} // namespace kalvex::test
