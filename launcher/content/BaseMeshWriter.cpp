// Writes the base meshes that the program offers as starting points (Create > Mesh and the
// welcome window): OBJ files of quads only, each with texture coordinates laid out without
// overlaps, about 2 units across and centred on the origin. Run at build time with the output
// folder as its one argument.

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Point
{
    double x, y, z;
};

struct UV
{
    double u, v;
};

// One corner of a face: a position index and a texture-coordinate index, both from 0.
struct Corner
{
    int iPosition, iUV;
};

struct ObjMesh
{
    std::vector<Point> aPositions;
    std::vector<UV> aUVs;
    std::vector<std::array<Corner, 4>> aQuads;

    int AddPosition(const Point &p)
    {
        aPositions.push_back(p);
        return int(aPositions.size()) - 1;
    }
    int AddUV(double u, double v)
    {
        aUVs.push_back({u, v});
        return int(aUVs.size()) - 1;
    }
};

constexpr double s_dPi = 3.14159265358979323846;

bool Write(const ObjMesh &cMesh, const std::string &sFile)
{
    FILE *pFile = std::fopen(sFile.c_str(), "w");
    if (!pFile)
        return false;
    std::fprintf(pFile, "# Base mesh: %zu quads\n", cMesh.aQuads.size());
    for (const Point &p : cMesh.aPositions)
        std::fprintf(pFile, "v %.6f %.6f %.6f\n", p.x, p.y, p.z);
    for (const UV &t : cMesh.aUVs)
        std::fprintf(pFile, "vt %.6f %.6f\n", t.u, t.v);
    for (const auto &aQuad : cMesh.aQuads)
    {
        std::fputc('f', pFile);
        for (const Corner &c : aQuad)
            std::fprintf(pFile, " %d/%d", c.iPosition + 1, c.iUV + 1);
        std::fputc('\n', pFile);
    }
    const bool bWritten = std::fflush(pFile) == 0 && !std::ferror(pFile);
    return std::fclose(pFile) == 0 && bWritten;
}

// A grid of n × n quads over each of the six faces of the cube from −1 to 1, its positions
// passed through the placement (the identity for a cube, a projection for a sphere). Each
// face has its own cell of a 3 × 2 texture layout; positions along shared edges are shared.
ObjMesh CubeGrid(int n, const std::function<Point(const Point &)> &fPlace)
{
    ObjMesh cMesh;
    // The face's axes: the point at (s, t) of the face is origin + s × across + t × up.
    struct Face
    {
        Point cOrigin, cAcross, cUp;
    };
    const Face aFaces[6] = {
        {{1, -1, 1}, {0, 0, -2}, {0, 2, 0}},  {{-1, -1, -1}, {0, 0, 2}, {0, 2, 0}}, {{-1, 1, 1}, {2, 0, 0}, {0, 0, -2}},
        {{-1, -1, -1}, {2, 0, 0}, {0, 0, 2}}, {{-1, -1, 1}, {2, 0, 0}, {0, 2, 0}},  {{1, -1, -1}, {-2, 0, 0}, {0, 2, 0}},
    };
    std::vector<Point> aCorners;
    auto PositionIndex = [&](const Point &p) {
        for (size_t i = 0; i < aCorners.size(); ++i)
            if (std::fabs(aCorners[i].x - p.x) < 1e-9 && std::fabs(aCorners[i].y - p.y) < 1e-9 &&
                std::fabs(aCorners[i].z - p.z) < 1e-9)
                return int(i);
        aCorners.push_back(p);
        return cMesh.AddPosition(fPlace(p));
    };
    for (int f = 0; f < 6; ++f)
    {
        const Face &c = aFaces[f];
        const double dCellU = (f % 3) / 3.0, dCellV = (f / 3) / 2.0;
        std::vector<int> aPosition((n + 1) * (n + 1)), aUV((n + 1) * (n + 1));
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
            {
                const double s = double(i) / n, t = double(j) / n;
                const Point p = {c.cOrigin.x + s * c.cAcross.x + t * c.cUp.x, c.cOrigin.y + s * c.cAcross.y + t * c.cUp.y,
                                 c.cOrigin.z + s * c.cAcross.z + t * c.cUp.z};
                aPosition[j * (n + 1) + i] = PositionIndex(p);
                // A small margin inside each cell keeps neighbouring cells apart.
                aUV[j * (n + 1) + i] = cMesh.AddUV(dCellU + (0.01 + 0.98 * s) / 3.0, dCellV + (0.01 + 0.98 * t) / 2.0);
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const int a = j * (n + 1) + i, b = a + 1, d = a + n + 1, e = d + 1;
                cMesh.aQuads.push_back({{{aPosition[a], aUV[a]}, {aPosition[b], aUV[b]}, {aPosition[e], aUV[e]},
                                         {aPosition[d], aUV[d]}}});
            }
    }
    return cMesh;
}

// A flat square of n × n quads in the XZ plane, facing up.
ObjMesh Plane(int n)
{
    ObjMesh cMesh;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
        {
            cMesh.AddPosition({-1.0 + 2.0 * i / n, 0.0, 1.0 - 2.0 * j / n});
            cMesh.AddUV(double(i) / n, double(j) / n);
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const int a = j * (n + 1) + i, b = a + 1, d = a + n + 1, e = d + 1;
            cMesh.aQuads.push_back({{{a, a}, {b, b}, {e, e}, {d, d}}});
        }
    return cMesh;
}

// A closed cylinder of radius 1 and height 2 around the Y axis: the side in m rings of
// s quads (s even), each cap s / 2 kites around its centre, which keeps it all quads.
ObjMesh Cylinder(int s, int m)
{
    ObjMesh cMesh;
    auto Rim = [&](int i, double y) {
        const double a = 2.0 * s_dPi * (i % s) / s;
        return Point{std::cos(a), y, -std::sin(a)};
    };
    // The side takes the lower 60 % of the texture, the caps a square cell each above it.
    std::vector<int> aSide((m + 1) * s);
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i < s; ++i)
            aSide[j * s + i] = cMesh.AddPosition(Rim(i, -1.0 + 2.0 * j / m));
    std::vector<int> aSideUV((m + 1) * (s + 1));
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= s; ++i)
            aSideUV[j * (s + 1) + i] = cMesh.AddUV(0.01 + 0.98 * i / s, 0.01 + 0.58 * j / m);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < s; ++i)
        {
            const int a = j * s + i, b = j * s + (i + 1) % s, d = a + s, e = b + s;
            const int ta = j * (s + 1) + i, tb = ta + 1, td = ta + s + 1, te = td + 1;
            cMesh.aQuads.push_back({{{aSide[a], ta}, {aSide[b], tb}, {aSide[e], te}, {aSide[d], td}}});
        }
    for (int iCap = 0; iCap < 2; ++iCap)
    {
        const bool bTop = iCap == 1;
        const int iRing = bTop ? m * s : 0;
        const double u0 = bTop ? 0.5 : 0.0;
        auto CapUV = [&](double x, double z) { return cMesh.AddUV(u0 + 0.25 + 0.24 * x, 0.6 + 0.2 + 0.19 * z); };
        const int iCentre = cMesh.AddPosition({0.0, bTop ? 1.0 : -1.0, 0.0});
        const int iCentreUV = CapUV(0.0, 0.0);
        std::vector<int> aRimUV(s);
        for (int i = 0; i < s; ++i)
            aRimUV[i] = CapUV(cMesh.aPositions[aSide[iRing + i]].x, cMesh.aPositions[aSide[iRing + i]].z);
        for (int k = 0; k < s / 2; ++k)
        {
            const int r0 = 2 * k, r1 = 2 * k + 1, r2 = (2 * k + 2) % s;
            // Counter-clockwise seen from outside: the top cap runs with the rim, the bottom against it.
            if (bTop)
                cMesh.aQuads.push_back({{{iCentre, iCentreUV},
                                         {aSide[iRing + r0], aRimUV[r0]},
                                         {aSide[iRing + r1], aRimUV[r1]},
                                         {aSide[iRing + r2], aRimUV[r2]}}});
            else
                cMesh.aQuads.push_back({{{iCentre, iCentreUV},
                                         {aSide[iRing + r2], aRimUV[r2]},
                                         {aSide[iRing + r1], aRimUV[r1]},
                                         {aSide[iRing + r0], aRimUV[r0]}}});
        }
    }
    return cMesh;
}

// A torus around the Y axis, ring radius 0.7 and tube radius 0.3 (2 units across): s quads
// around the ring, t around the tube.
ObjMesh Torus(int s, int t)
{
    ObjMesh cMesh;
    const double dRing = 0.7, dTube = 0.3;
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < t; ++j)
        {
            const double a = 2.0 * s_dPi * i / s, b = 2.0 * s_dPi * j / t;
            const double r = dRing + dTube * std::cos(b);
            cMesh.AddPosition({r * std::cos(a), dTube * std::sin(b), -r * std::sin(a)});
        }
    for (int i = 0; i <= s; ++i)
        for (int j = 0; j <= t; ++j)
            cMesh.AddUV(0.01 + 0.98 * i / s, 0.01 + 0.98 * j / t);
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < t; ++j)
        {
            auto P = [&](int ii, int jj) { return (ii % s) * t + (jj % t); };
            auto T = [&](int ii, int jj) { return ii * (t + 1) + jj; };
            cMesh.aQuads.push_back(
                {{{P(i, j), T(i, j)}, {P(i + 1, j), T(i + 1, j)}, {P(i + 1, j + 1), T(i + 1, j + 1)}, {P(i, j + 1), T(i, j + 1)}}});
        }
    return cMesh;
}

Point OnSphere(const Point &p)
{
    const double d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return {p.x / d, p.y / d, p.z / d};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: BaseMeshWriter <folder>\n");
        return 2;
    }
    const std::string sFolder = argv[1];
    const std::pair<const char *, ObjMesh> aMeshes[] = {
        {"Sphere", CubeGrid(8, OnSphere)},
        {"Cube", CubeGrid(2, [](const Point &p) { return p; })},
        {"Plane", Plane(8)},
        {"Cylinder", Cylinder(16, 4)},
        {"Torus", Torus(24, 12)},
    };
    for (const auto &[pName, cMesh] : aMeshes)
        if (!Write(cMesh, sFolder + "/" + pName + ".obj"))
        {
            std::fprintf(stderr, "BaseMeshWriter: cannot write %s/%s.obj\n", sFolder.c_str(), pName);
            return 1;
        }
    return 0;
}
