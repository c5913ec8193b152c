// Writes the seeds of the tessellation fuzz target into the folder given: the surfaces of the
// tessellation tests (linear quad, Bezier patch, closed B-spline band, bilinear NURBS, a knot
// vector with a repeated knot, a closed cubic NURBS) with a skin and a blend shape, and NURBS
// surfaces with and without flipped normals, with curves on them and copy requests.
#include "PqxTessellateBytes.h"

#include <filesystem>
#include <fstream>
#include <string>

using namespace pqxsdk_2012_0::fuzz;

namespace {

void WriteTessellateSeed(const std::string &pFolder, const std::string &pName, const PqxTessellateSeed &pSeed)
{
    const std::vector<uint8_t> lBytes = pSeed.Bytes();
    std::ofstream(pFolder + "/" + pName, std::ios::binary)
        .write(reinterpret_cast<const char *>(lBytes.data()), std::streamsize(lBytes.size()));
}

/// n × m points on a wave, weight byte 32 (1.0).
std::vector<std::vector<int>> SeedGrid(int n, int m)
{
    std::vector<std::vector<int>> lPoints;
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
            lPoints.push_back({i * 4, j * 4, (i * j) % 5, 32 + 8 * ((i + j) % 3)});
    return lPoints;
}

PqxTessellateSeed SeedPatch(int pType, int n, int m, int pStep, int pClosed)
{
    PqxTessellateSeed s;
    s.mPatch = true;
    s.mOrders[0] = s.mOrders[1] = pType;
    s.mCounts[0] = n;
    s.mCounts[1] = m;
    s.mForms[0] = pClosed;
    s.mForms[1] = 0;
    s.mSteps[0] = s.mSteps[1] = pStep;
    s.mPoints = SeedGrid(n, m);
    return s;
}

PqxTessellateSeed SeedNurb(int k, int n, int m, int pUForm, std::vector<double> pUKnots, std::vector<double> pVKnots)
{
    PqxTessellateSeed s;
    s.mOrders[0] = s.mOrders[1] = k;
    s.mCounts[0] = n;
    s.mCounts[1] = m;
    s.mForms[0] = pUForm;
    s.mForms[1] = 2;
    s.mSteps[0] = s.mSteps[1] = 2;
    s.mKnots[0] = std::move(pUKnots);
    s.mKnots[1] = std::move(pVKnots);
    s.mPoints = SeedGrid(n, m);
    return s;
}

} // namespace

int main(int pArgc, char **pArgv)
{
    if (pArgc < 2)
        return 1;
    const std::string lFolder = pArgv[1];
    std::filesystem::create_directories(lFolder);
    WriteTessellateSeed(lFolder, "linear_quad.surface", SeedPatch(4, 2, 2, 1, 0));
    PqxTessellateSeed lBezier = SeedPatch(0, 4, 4, 4, 0);
    lBezier.mClusters = {{{0, 16}, {5, 8}}, {{5, 8}, {15, 16}}};
    lBezier.mTargets = {SeedGrid(4, 4), SeedGrid(4, 4)};
    WriteTessellateSeed(lFolder, "bezier_skin_shapes.surface", lBezier);
    WriteTessellateSeed(lFolder, "closed_bspline.surface", SeedPatch(3, 8, 4, 2, 1));
    WriteTessellateSeed(lFolder, "bilinear.nurb", SeedNurb(2, 2, 2, 2, {0, 0, 1, 1}, {0, 0, 1, 1}));
    WriteTessellateSeed(lFolder, "repeated_knot.nurb", SeedNurb(2, 4, 2, 2, {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1}));
    PqxTessellateSeed lClosed = SeedNurb(4, 6, 4, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                         {0, 0, 0, 0, 1, 1, 1, 1});
    lClosed.mClusters = {{{0, 16}, {7, 16}, {30, 4}}};
    WriteTessellateSeed(lFolder, "closed_cubic_skin.nurb", lClosed);
    WriteTessellateSeed(lFolder, "closed_form.nurb", SeedNurb(3, 5, 3, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 1, 1, 1}));
    // Bit 3 asks for the exchange and bit 4 for the remapped links; bit 2 flips the normals.
    PqxTessellateSeed lFlipped = lClosed;
    lFlipped.mFlags = 8 | 16;
    lFlipped.mTargets = {SeedGrid(6, 4), SeedGrid(3, 2)};
    WriteTessellateSeed(lFolder, "flipped_copy.nurb", lFlipped);
    PqxTessellateSeed lSurface = SeedNurb(3, 4, 3, 2, {0, 0, 0, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1});
    lSurface.mSurface = true;
    lSurface.mFlags = 8;
    lSurface.mClusters = {{{0, 16}, {11, 8}}};
    lSurface.mTargets = {SeedGrid(4, 3)};
    lSurface.mCurve = {{4, 8}, {20, 2}, {10, 30}};
    WriteTessellateSeed(lFolder, "curve_on.surface", lSurface);
    lSurface.mFlags = 4 | 16;
    lSurface.mCurveDimension = 3;
    WriteTessellateSeed(lFolder, "flipped_normals.surface", lSurface);
    PqxTessellateSeed lBezierSurface = lBezier;
    lBezierSurface.mFlags = 8;
    WriteTessellateSeed(lFolder, "bezier_to_surface.surface", lBezierSurface);
    return 0;
}
