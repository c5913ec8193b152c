#pragma once
// Analytic surfaces for the curvature tests, as levels without a scene: latitude-longitude
// quad spheres (open at the poles), quad and triangle cylinders, bends and flat patches.

#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include <cmath>
#include <memory>

namespace kalvex::test {

constexpr double s_fPickPi = 3.14159265358979323846;

/// A sphere of radius R from the rings between the poles: k segments around, m bands from
/// pole to pole (the two bands at the poles left out), each face a quad facing outwards.
inline PlainMesh QuadSphere(float R, unsigned k, unsigned m)
{
    PlainMesh c;
    for (unsigned j = 1; j < m; ++j)
    {
        const double phi = s_fPickPi * double(j) / double(m);
        for (unsigned i = 0; i < k; ++i)
        {
            const double theta = 2.0 * s_fPickPi * double(i) / double(k);
            c.m_aPositions.push_back(Vector(float(R * std::sin(phi) * std::cos(theta)),
                                            float(R * std::sin(phi) * std::sin(theta)), float(R * std::cos(phi))));
        }
    }
    for (unsigned j = 0; j + 2 < m; ++j)
        for (unsigned i = 0; i < k; ++i)
        {
            const unsigned a = j * k + i, b = j * k + (i + 1) % k;
            c.m_aFaces.push_back({a, a + k, b + k, b});
        }
    return c;
}

/// A cylinder of radius R about the z axis: k segments around, m rings of height h each.
inline PlainMesh Cylinder(float R, unsigned k, unsigned m, float h, bool bTriangles = false)
{
    PlainMesh c;
    for (unsigned j = 0; j <= m; ++j)
        for (unsigned i = 0; i < k; ++i)
        {
            const double theta = 2.0 * s_fPickPi * double(i) / double(k);
            c.m_aPositions.push_back(
                Vector(float(R * std::cos(theta)), float(R * std::sin(theta)), h * (float(j) - float(m) / 2.0f)));
        }
    for (unsigned j = 0; j < m; ++j)
        for (unsigned i = 0; i < k; ++i)
        {
            const unsigned a = j * k + i, b = j * k + (i + 1) % k;
            if (bTriangles)
            {
                c.m_aFaces.push_back({a, b, b + k});
                c.m_aFaces.push_back({a, b + k, a + k});
            }
            else
                c.m_aFaces.push_back({a, b, b + k, a + k});
        }
    return c;
}

/// The box whose diagonal is 100 × r: the estimator's radius is then r.
inline AxisAlignedBoundingBox BoxForRadius(float r)
{
    const float s = 100.0f * r / std::sqrt(3.0f);
    return AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(s, s, s));
}

} // namespace kalvex::test
