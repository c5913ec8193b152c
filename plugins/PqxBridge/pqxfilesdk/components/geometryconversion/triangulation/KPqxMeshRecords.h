#pragma once
/// \file KPqxMeshRecords.h
/// The records of the half-edge mesh. Each sits in a doubly linked list of its kind in creation
/// order. A half-edge runs from its origin to the origin of its next; its twin runs the other
/// way between the same vertices (null on a boundary).

namespace pqxsdk_2012_0 {

struct KPqxHalfEdge;

struct KPqxMeshVertex
{
    double x;
    double y;
    double z;
    /// One half-edge leaving this vertex, null while none.
    KPqxHalfEdge *edge;
    KPqxMeshVertex *listNext;
    KPqxMeshVertex *listPrev;
    /// The point index the triangulator gives this vertex (-1 when it gives none).
    int index;
};

struct KPqxMeshFace
{
    /// One half-edge of the boundary; its origin is the face's first corner.
    KPqxHalfEdge *edge;
    KPqxMeshFace *listNext;
    KPqxMeshFace *listPrev;
};

struct KPqxHalfEdge
{
    KPqxMeshVertex *origin;
    KPqxHalfEdge *next;
    KPqxHalfEdge *prev;
    KPqxHalfEdge *twin;
    KPqxMeshFace *face;
    KPqxHalfEdge *listNext;
    KPqxHalfEdge *listPrev;

    KPqxMeshVertex *Destination() const { return next->origin; }
};

} // namespace pqxsdk_2012_0
