#pragma once
/// \file KPqxMeshHandles.h
/// Small readers of the half-edge mesh: handles that name one record, the face-cycle iterator,
/// the boundary walker and the queries around a vertex or a face.

#include "geometryconversion/kernel/Vec2d.h"
#include "geometryconversion/kernel/Vec3d.h"
#include "geometryconversion/triangulation/KPqxMeshRecords.h"
#include "geometryconversion/triangulation/KPqxVertexFanWalk.h"

#include <vector>

namespace pqxsdk_2012_0 {

struct KPqxHalfEdgeHandle
{
    KPqxHalfEdge *record = nullptr;

    KPqxMeshVertex *Origin() const { return record->origin; }
    KPqxMeshVertex *Destination() const { return record->next->origin; }
    KPqxHalfEdge *Next() const { return record->next; }
    KPqxHalfEdge *Prev() const { return record->prev; }
    KPqxHalfEdge *Twin() const { return record->twin; }
    KPqxMeshFace *Face() const { return record->face; }
};

struct KPqxVertexHandle
{
    KPqxMeshVertex *record = nullptr;

    KPqxHalfEdge *Edge() const { return record->edge; }
    Vec3d Position() const { return {record->x, record->y, record->z}; }
    Vec2d Position2d() const { return {record->x, record->y}; }
    /// The start of a walk around the vertex.
    KPqxVertexFanWalk Fan() const { return KPqxVertexFanWalk(record); }
};

/// Walks a face's cycle from a half-edge along next until it comes back to the start.
class KPqxFaceCycle
{
public:
    explicit KPqxFaceCycle(KPqxHalfEdge *pStart) : mCurrent(pStart), mStart(pStart) {}
    KPqxHalfEdge *Current() const { return mCurrent; }
    void Step()
    {
        if (mCurrent)
            mCurrent = mCurrent->next == mStart ? nullptr : mCurrent->next;
    }

private:
    KPqxHalfEdge *mCurrent;
    KPqxHalfEdge *mStart;
};

/// A walker along a boundary, started at the first half-edge leaving V without a twin.
struct KPqxBoundaryWalk
{
    KPqxHalfEdge *start = nullptr;
    KPqxHalfEdge *current = nullptr;
    bool flag = false;

    /// Both stay null when V has no edge or its fan closes without a boundary.
    void Start(const KPqxMeshVertex *V, bool pFlag);
};

/// The last leaving half-edge without a twin and the last arriving one without a twin; both
/// null for an inner vertex.
void BoundaryEdgesOfVertex(const KPqxMeshVertex *V, KPqxHalfEdge *&outOutgoing, KPqxHalfEdge *&outIncoming);
/// The average of the face's corner positions.
Vec3d FaceCentroid(const KPqxMeshFace *F);
/// The half-edges of the face's cycle from its edge and the x and y of their origins.
void FaceCorners(const KPqxMeshFace *F, std::vector<KPqxHalfEdge *> &outEdges, std::vector<Vec2d> &outCorners);
/// The vertex two half-edges share (first the origin of a), or null.
KPqxMeshVertex *SharedVertex(const KPqxHalfEdge *a, const KPqxHalfEdge *b);
bool IsEndOf(const KPqxMeshVertex *v, const KPqxHalfEdge *h);
/// The half-edge of F's cycle whose twin lies in G, or null.
KPqxHalfEdge *EdgeTowardsFace(const KPqxMeshFace *F, const KPqxMeshFace *G);
/// Sets v as the origin of every half-edge of its fan.
void SetFanOrigin(KPqxMeshVertex *v);
/// The number of half-edges leaving v.
int VertexDegree(const KPqxMeshVertex *v);
/// Some half-edge leaving v has no twin.
bool IsBoundaryVertex(const KPqxMeshVertex *v);
/// A face around v that has w as a corner, or null.
KPqxMeshFace *FaceWithCorner(const KPqxMeshVertex *v, const KPqxMeshVertex *w);
/// The half-edges leaving v in fan-walk order.
void CollectOutgoingEdges(const KPqxMeshVertex *v, std::vector<KPqxHalfEdge *> &outList);

} // namespace pqxsdk_2012_0
