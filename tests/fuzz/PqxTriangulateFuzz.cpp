// Arbitrary points, contours, indices and insertion starts through the polygon triangulator and
// its 3D entry. Points on a small grid make collinear, co-circular and repeated points common.
// Every run must end, and a run that reports triangles must name only points it was given.
#include "PqxTriangulateInput.h"
#include "geometryconversion/triangulation/KPqxPlanarPolygon.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

void CheckTriangles(bool pResult, const std::vector<int> &pTriangles, size_t pPointCount)
{
    if (pTriangles.size() % 3 != 0)
        std::abort();
    if (!pResult)
        return;
    for (int i : pTriangles)
        if (i < 0 || size_t(i) >= pPointCount)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const fuzz::TriangulateInput lInput = fuzz::DecodeTriangulateInput(pData, pSize);
    const bool lCounterClockwise = (lInput.flags & 2) != 0;
    std::vector<int> lTriangles;
    KPqxPolygonTriangulator lTriangulator;
    const bool lResult = lTriangulator.Triangulate(lInput.points, lInput.orderStart, lInput.indices, lInput.contourSizes,
                                                   lCounterClockwise, lTriangles);
    CheckTriangles(lResult, lTriangles, lInput.points.size());
    // The same triangulator again, from its kept pools.
    const bool lAgain = lTriangulator.Triangulate(lInput.points, lInput.orderStart, lInput.indices, lInput.contourSizes,
                                                  lCounterClockwise, lTriangles);
    CheckTriangles(lAgain, lTriangles, lInput.points.size());

    KPqxPlanarPolygon lPlanar;
    for (const Vec2d &p : lInput.points)
        lPlanar.points.emplace_back(p.x, p.y, (lInput.flags & 4) ? 0.5 * p.x - 0.25 * p.y : 0.0);
    const bool lPlanarResult = lPlanar.Triangulate(lInput.indices, lInput.contourSizes, lTriangles);
    CheckTriangles(lPlanarResult, lTriangles, lInput.points.size());
    return 0;
}
