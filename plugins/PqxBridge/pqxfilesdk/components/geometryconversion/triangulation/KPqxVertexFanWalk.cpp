/*
 * Advances a walk around a vertex by one leaving half-edge per call, with mForward telling which
 * turning direction is under way.
 */
#include "geometryconversion/triangulation/KPqxVertexFanWalk.h"

namespace pqxsdk_2012_0 {

void KPqxVertexFanWalk::Step()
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
            // The closed ring has been met whole; turning back would repeat it.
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

} // namespace pqxsdk_2012_0
