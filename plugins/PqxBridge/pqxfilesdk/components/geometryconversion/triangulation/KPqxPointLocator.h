#pragma once
/// \file KPqxPointLocator.h
/// Finds the triangle of a mesh that holds a point: a walk from a hint face across the edges
/// the point lies beyond, at most as many moves as the mesh has faces, then a scan of all
/// faces when the walk gives up.

#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/triangulation/KPqxHalfEdgeMesh.h"

namespace pqxsdk_2012_0 {

class KPqxPointLocator
{
public:
    KPqxPointLocator(const KPqxHalfEdgeMesh &pMesh, bool pCounterClockwise) : mMesh(pMesh), mCounterClockwise(pCounterClockwise) {}

    /// A point on an edge or a vertex is found in the first face whose test reaches it.
    bool Locate(const Vec2d &q, KPqxMeshFace *hint, KPqxMeshFace *&outFace) const;
    /// The first face in list order that holds the point.
    bool LocateByScan(const Vec2d &q, KPqxMeshFace *&outFace) const;

private:
    const KPqxHalfEdgeMesh &mMesh;
    bool mCounterClockwise;
};

} // namespace pqxsdk_2012_0
