// The zig-zag split of an n-gon into n - 2 triangles, alternating between the front and the
// back of the polygon's outline.
#include "geometryconversion/KPqxGeometryConverter.h"

namespace pqxsdk_2012_0 {

int FillZigZagTriangleTable(int *outTable, int pCount)
{
    if (!outTable || pCount < 3)
        return 0;
    int lWritten = 0;
    const auto lAdd = [&](int a, int b, int c) {
        outTable[lWritten++] = a;
        outTable[lWritten++] = b;
        outTable[lWritten++] = c;
    };
    lAdd(0, 1, 2);
    int lFront = 2, lBack = 0;
    bool lFromFront = true;
    for (int t = 1; t < pCount - 2; ++t, lFromFront = !lFromFront) {
        if (lFromFront) {
            lAdd(lFront, lFront + 1, lBack);
            ++lFront;
        } else {
            const int lNewBack = lBack == 0 ? pCount - 1 : lBack - 1;
            lAdd(lBack, lFront, lNewBack);
            lBack = lNewBack;
        }
    }
    return lWritten;
}

} // namespace pqxsdk_2012_0
