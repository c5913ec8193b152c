#pragma once
/// \file KPqxVertexFanWalk.h
/// Walks the half-edges leaving a vertex: first from its edge by prev.twin (counter-clockwise
/// for counter-clockwise faces) until the fan closes or meets a boundary, then from its edge the
/// other way by twin.next up to the other boundary. Each leaving half-edge is met once.

#include "geometryconversion/triangulation/KPqxMeshRecords.h"

namespace pqxsdk_2012_0 {

class KPqxVertexFanWalk
{
public:
    explicit KPqxVertexFanWalk(const KPqxMeshVertex *pVertex) : mVertex(pVertex), mCurrent(pVertex ? pVertex->edge : nullptr) {}

    /// The half-edge of this step; null at the end.
    KPqxHalfEdge *Current() const { return mCurrent; }
    /// Inline: every edge lookup and flip check of the triangulator walks fans.
    void Step()
    {
        if (!mCurrent)
            return;
        if (mForward) {
            KPqxHalfEdge *lNext = mCurrent->prev->twin;
            if (!lNext) {
                mForward = false;
                KPqxHalfEdge *lTwin = mVertex->edge->twin;
                mCurrent = lTwin ? lTwin->next : nullptr;
            } else if (lNext == mVertex->edge) {
                mForward = false;
                mCurrent = nullptr;
            } else {
                mCurrent = lNext;
            }
            return;
        }
        KPqxHalfEdge *lTwin = mCurrent->twin;
        mCurrent = lTwin ? lTwin->next : nullptr;
    }

private:
    const KPqxMeshVertex *mVertex;
    KPqxHalfEdge *mCurrent;
    bool mForward = true;
};

} // namespace pqxsdk_2012_0
