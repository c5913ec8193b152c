/*
 * Hands out insertion indices one per call: First() opens, then Next() moves position through
 * three phases until it returns -1.
 */
#include "geometryconversion/triangulation/KPqxInsertionOrder.h"

namespace pqxsdk_2012_0 {

KPqxInsertionOrder::KPqxInsertionOrder(int pStart, int pCount)
    : start(pStart), tailCount(pCount - pStart), position(pStart + 1), count(pCount)
{
}

int KPqxInsertionOrder::Next()
{
    // Below start, where index 0 went first when start is the end.
    const int lLimit = start < count ? start : count;
    if (phase == 0) {
        if (position < count)
            return position++;
        phase = 1;
        // When start equals count, First() already gave 0, so the strided pass begins at 5.
        position = start < count ? 0 : 5;
    }
    if (phase == 1) {
        if (position < lLimit) {
            const int lIndex = position;
            position += 5;
            return lIndex;
        }
        phase = 2;
        position = 1;
    }
    // Phase 1 already gave the multiples of five: start 7 leaves 1, 2, 3, 4, 6.
    while (position < lLimit && position % 5 == 0)
        ++position;
    if (position < lLimit)
        return position++;
    return -1;
}

} // namespace pqxsdk_2012_0
