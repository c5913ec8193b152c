// The shared manipulator shapes and their geometry, without a display: the ring basis, the
// sphere points, the line-plane intersection, and the primitives each shape emits, taken from
// the drawing recorder.
#include "ManipulatorDrawing.h"

#include <gtest/gtest.h>

#include <QtGui/qopengl.h>

#include <cmath>
#include <vector>

namespace kalvex {
namespace {

constexpr float s_fPi = 3.14159265f;

/// Every primitive the shapes emit, with the normal current at each vertex.
class Recording : public ManipulatorDrawingRecorder
{
public:
    struct Primitive
    {
        unsigned m_iMode;
        std::vector<Vector> m_aVertices;
        std::vector<Vector> m_aNormals;
    };

    Recording() { m_pBefore = SetManipulatorDrawingRecorder(this); }
    ~Recording() override { SetManipulatorDrawingRecorder(m_pBefore); }

    void Begin(unsigned iMode) override { m_aPrimitives.push_back({iMode, {}, {}}); }
    void Normal(const Vector &n) override { m_cNormal = n; }
    void Vertex(const Vector &p) override
    {
        m_aPrimitives.back().m_aVertices.push_back(p);
        m_aPrimitives.back().m_aNormals.push_back(m_cNormal);
    }
    void End() override {}
    void Enable(unsigned iCapability, bool bOn) override
    {
        if (iCapability == GL_CULL_FACE)
            m_bCulling = bOn;
        if (iCapability == GL_LIGHTING && bOn)
            m_bLit = true;
    }

    std::vector<Primitive> m_aPrimitives;
    Vector m_cNormal;
    bool m_bCulling = false;
    bool m_bLit = false;
    ManipulatorDrawingRecorder *m_pBefore = nullptr;
};

/// Facets of `iCorners` corners in the recorded primitive; each must run counter-clockwise
/// seen from the side its normal points to, and the normal must face away from the centre.
void ExpectOutwardFacets(const Recording::Primitive &cPrimitive, int iCorners, const Vector &cInside, const char *pShape)
{
    ASSERT_EQ(cPrimitive.m_aVertices.size() % size_t(iCorners), 0u) << pShape;
    for (size_t i = 0; i < cPrimitive.m_aVertices.size(); i += size_t(iCorners))
    {
        const Vector *p = &cPrimitive.m_aVertices[i];
        const Vector n = cPrimitive.m_aNormals[i];
        const Vector cMiddle = (p[0] + p[1] + p[2]) / 3;
        EXPECT_GT((n | (cMiddle - cInside)), 0.0f) << pShape << " facet " << i / size_t(iCorners) << " faces inwards";
        Vector cArea; // Newell's sum: twice the area along the normal, by the corners' order
        for (int k = 0; k < iCorners; ++k)
            cArea += (p[k] - p[0]) & (p[(k + 1) % iCorners] - p[0]);
        EXPECT_GT(cArea | n, 0.0f) << pShape << " facet " << i / size_t(iCorners) << " runs clockwise";
    }
}

TEST(ManipulatorDrawing, PerpendicularBasisIsOrthonormalForEveryKindOfAxis)
{
    // One axis for each branch of the choice, oblique ones (where the exchanged vector is
    // shorter than 1 once made perpendicular) and a zero-free negative one.
    const Vector aAxes[] = {Vector(1, 0, 0), Vector(0, 1, 0),  Vector(0, 0, 1),   Vector(1, 1, 1),
                            Vector(3, 2, 1), Vector(1, 3, 2),  Vector(1, 2, 3),   Vector(-2, 0.5f, -4),
                            Vector(0, 0, -7), Vector(1, 1, 0), Vector(0.01f, 5, 0.02f)};
    for (const Vector &cAxis : aAxes)
    {
        Vector e1, e2;
        PerpendicularBasis(cAxis, e1, e2);
        const Vector n = cAxis.Normalized();
        EXPECT_NEAR(e1.Length(), 1.0f, 1e-5f) << cAxis.x << " " << cAxis.y << " " << cAxis.z;
        EXPECT_NEAR(e2.Length(), 1.0f, 1e-5f) << cAxis.x << " " << cAxis.y << " " << cAxis.z;
        EXPECT_NEAR(e1 | n, 0.0f, 1e-5f);
        EXPECT_NEAR(e2 | n, 0.0f, 1e-5f);
        EXPECT_NEAR(e1 | e2, 0.0f, 1e-5f);
    }
    // For a world axis the exchange alone gives the first direction: x → (z, y, −x).
    Vector e1, e2;
    PerpendicularBasis(Vector(2, 0, 0), e1, e2);
    EXPECT_NEAR((e1 - Vector(0, 0, -1)).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR((e2 - (e1 & Vector(1, 0, 0))).Length(), 0.0f, 1e-6f);
}

TEST(ManipulatorDrawing, SpherePointAndIntersection)
{
    const struct
    {
        float a, b;
    } aPoints[] = {{0, 0}, {10, 0}, {10, 10}, {5, 30}, {20, 7}, {2.5f, 17.5f}};
    for (const auto &c : aPoints)
    {
        const float fAlpha = c.a * s_fPi / 20.0f, fBeta = c.b * s_fPi / 20.0f;
        const Vector p = SpherePoint(c.a, c.b);
        EXPECT_NEAR(p.x, std::cos(fAlpha), 1e-6f);
        EXPECT_NEAR(p.y, std::sin(fAlpha) * std::sin(fBeta), 1e-6f);
        EXPECT_NEAR(p.z, std::sin(fAlpha) * std::cos(fBeta), 1e-6f);
        EXPECT_NEAR(p.Length(), 1.0f, 1e-6f);
    }

    // The line through (1, 2, −3) and (1, 2, 5) meets z = 1 (n (0, 0, 2), d 2) at t = 0.5.
    Vector cHit(9, 9, 9);
    ASSERT_TRUE(IntersectLinePlane(Vector(1, 2, -3), Vector(1, 2, 5), Vector(0, 0, 2), 2.0f, cHit));
    EXPECT_NEAR((cHit - Vector(1, 2, 1)).Length(), 0.0f, 1e-6f);
    // Beyond the two points the line still meets the plane.
    ASSERT_TRUE(IntersectLinePlane(Vector(0, 0, 0), Vector(1, 1, 0), Vector(1, 0, 0), 3.0f, cHit));
    EXPECT_NEAR((cHit - Vector(3, 3, 0)).Length(), 0.0f, 1e-6f);
    // Parallel to the plane, or nearly so, there is no point; the result is left alone.
    cHit = Vector(9, 9, 9);
    EXPECT_FALSE(IntersectLinePlane(Vector(0, 0, 0), Vector(1, 1, 0), Vector(0, 0, 1), 1.0f, cHit));
    EXPECT_FALSE(IntersectLinePlane(Vector(0, 0, 0), Vector(1e6f, 0, 1e-8f), Vector(0, 0, 1), 1.0f, cHit));
    EXPECT_FALSE(IntersectLinePlane(Vector(0, 0, 0), Vector(0, 0, 0), Vector(0, 0, 1), 1.0f, cHit)) << "no line";
    EXPECT_EQ(cHit, Vector(9, 9, 9));
}

TEST(ManipulatorDrawing, ShapesEmitTheirPrimitivesFacingOutwardsAndLeaveCullingOff)
{
    const Vector cCentre(1.0f, -2.0f, 0.5f);
    {
        Recording r;
        DrawManipulatorSphere(cCentre, 0.3f, Color::white);
        ASSERT_EQ(r.m_aPrimitives.size(), 1u);
        EXPECT_EQ(r.m_aPrimitives[0].m_iMode, unsigned(GL_QUADS));
        EXPECT_EQ(r.m_aPrimitives[0].m_aVertices.size(), 20u * 40u * 4u);
        EXPECT_TRUE(r.m_bLit);
        EXPECT_FALSE(r.m_bCulling);
        ExpectOutwardFacets(r.m_aPrimitives[0], 4, cCentre, "sphere");
    }
    {
        // A cone along an oblique axis: its base triangles face away from the apex.
        Recording r;
        const Vector cBase = cCentre, cApex = cCentre + Vector(0.4f, 0.3f, -0.2f);
        DrawManipulatorCone(cBase, cApex, 0.1f, Color::red);
        ASSERT_EQ(r.m_aPrimitives.size(), 1u);
        EXPECT_EQ(r.m_aPrimitives[0].m_iMode, unsigned(GL_TRIANGLES));
        EXPECT_EQ(r.m_aPrimitives[0].m_aVertices.size(), (20u + 20u) * 3u);
        EXPECT_FALSE(r.m_bCulling);
        ExpectOutwardFacets(r.m_aPrimitives[0], 3, cBase + (cApex - cBase) * 0.25f, "cone");
    }
    {
        Recording r;
        DrawManipulatorBox(cCentre, Vector(0.1f, 0, 0), Vector(0, 0.2f, 0.1f), Vector(0, -0.1f, 0.2f), Color::blue);
        ASSERT_EQ(r.m_aPrimitives.size(), 1u);
        EXPECT_EQ(r.m_aPrimitives[0].m_iMode, unsigned(GL_QUADS));
        EXPECT_EQ(r.m_aPrimitives[0].m_aVertices.size(), 6u * 4u);
        EXPECT_FALSE(r.m_bCulling);
        ExpectOutwardFacets(r.m_aPrimitives[0], 4, cCentre, "box");
    }
    {
        // A ring about an oblique axis is round: every point at the radius, in the plane.
        Recording r;
        const Vector cAxis(1, 1, 1);
        DrawManipulatorRing(cCentre, cAxis, 0.5f, Color::black);
        ASSERT_EQ(r.m_aPrimitives.size(), 1u);
        EXPECT_EQ(r.m_aPrimitives[0].m_iMode, unsigned(GL_LINE_STRIP));
        const std::vector<Vector> &a = r.m_aPrimitives[0].m_aVertices;
        ASSERT_EQ(a.size(), 41u);
        for (const Vector &p : a)
        {
            EXPECT_NEAR((p - cCentre).Length(), 0.5f, 1e-5f);
            EXPECT_NEAR((p - cCentre) | cAxis.Normalized(), 0.0f, 1e-5f);
        }
        EXPECT_NEAR((a.front() - a.back()).Length(), 0.0f, 1e-5f) << "the strip closes";
    }
    {
        Recording r;
        const Vector aEnds[3] = {cCentre + Vector(1, 0, 0), cCentre + Vector(0, 1, 0), cCentre + Vector(0, 0, 1)};
        DrawManipulatorAxes(cCentre, aEnds);
        ASSERT_EQ(r.m_aPrimitives.size(), 1u);
        EXPECT_EQ(r.m_aPrimitives[0].m_iMode, unsigned(GL_LINES));
        EXPECT_EQ(r.m_aPrimitives[0].m_aVertices, (std::vector<Vector>{cCentre, aEnds[0], cCentre, aEnds[1], cCentre, aEnds[2]}));
    }
    {
        // The overlay: three black lines from the centre to the ends, then the marks of
        // 4 + 2 + 2 + 3 segments, each within the glyph box around its point.
        Recording r;
        const Vector aPoints[4] = {Vector(0, 0, 0.5f), Vector(0.5f, 0, 0.2f), Vector(0, 0.5f, 0), Vector(-0.5f, -0.5f, 0)};
        DrawManipulatorMarks(aPoints);
        ASSERT_EQ(r.m_aPrimitives.size(), 5u);
        EXPECT_EQ(r.m_aPrimitives[0].m_iMode, unsigned(GL_LINES));
        ASSERT_EQ(r.m_aPrimitives[0].m_aVertices.size(), 6u);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(r.m_aPrimitives[0].m_aVertices[size_t(2 * i)], Vector(0, 0, 0));
            EXPECT_EQ(r.m_aPrimitives[0].m_aVertices[size_t(2 * i + 1)], Vector(aPoints[i + 1].x, aPoints[i + 1].y, 0));
        }
        const size_t aSegments[4] = {4, 2, 2, 3};
        for (int i = 0; i < 4; ++i)
        {
            const Recording::Primitive &c = r.m_aPrimitives[size_t(i) + 1];
            EXPECT_EQ(c.m_iMode, unsigned(GL_LINES));
            EXPECT_EQ(c.m_aVertices.size(), 2 * aSegments[i]);
            for (const Vector &p : c.m_aVertices)
            {
                EXPECT_LE(std::fabs(p.x - aPoints[i].x), 0.01f + 1e-6f);
                EXPECT_LE(std::fabs(p.y - aPoints[i].y), 0.02f + 1e-6f);
            }
        }
    }
}

} // namespace
} // namespace kalvex
