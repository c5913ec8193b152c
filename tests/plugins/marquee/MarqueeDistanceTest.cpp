// Which vertices a marquee reaches through the camera and the mirror setting, with what weight,
// and in which order a derived brush hears of them.
#include "MarqueeFixture.h"

#include "MirrorConfiguration.h"
#include "Transformation.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Pads the points to whole quads with points far outside the view; one quad per four points,
/// so that point v lies on face v / 4.
XGeometry *AddInQuads(MarqueeFixture &f, std::vector<Vector> aPoints)
{
    while (aPoints.size() % 4 != 0)
        aPoints.push_back(Vector(500.0f, 500.0f, 0.0f));
    PolygonList aQuads;
    for (unsigned v = 0; v < aPoints.size(); v += 4)
        aQuads.push_back({v, v + 1, v + 2, v + 3});
    return f.Add(aPoints, aQuads);
}

/// The world-to-view matrix that the brush builds from the active camera.
Matrix ViewMatrix(const Camera &cCamera)
{
    Matrix m = cCamera.Matrix(false);
    if (const Transformation *pPlacement = cCamera.Transformation())
        m = pPlacement->WorldToLocalMatrix() * pPlacement->LocalToWorldMatrix() * m;
    return m;
}

/// A point near p whose projection's coordinate (0: x, 1: y) is exactly the target, found by
/// stepping p's coordinate one float at a time; tries a few other values of the other
/// coordinate when the steps jump over the target.
Vector ProjectingExactlyTo(const Matrix &m, Vector p, int iAxis, float fTarget)
{
    for (int iTry = 0; iTry < 64; ++iTry)
    {
        Vector q = p;
        (iAxis == 0 ? q.y : q.x) += 0.001f * float(iTry);
        float &fCoordinate = iAxis == 0 ? q.x : q.y;
        float fPrevious = std::numeric_limits<float>::quiet_NaN();
        for (int iStep = 0; iStep < 4096; ++iStep)
        {
            float w = 0.0f;
            const Vector cClip = m.Transform(q, 1.0f, w);
            const Vector c = cClip * (1.0f / w);
            const float v = iAxis == 0 ? c.x : c.y;
            if (v == fTarget)
                return q;
            if ((v < fTarget) != (fPrevious < fTarget) && iStep > 0)
                break;
            fPrevious = v;
            fCoordinate = std::nextafter(fCoordinate, v < fTarget ? 1e9f : -1e9f);
        }
    }
    ADD_FAILURE() << "no point projects exactly onto " << fTarget;
    return p;
}

} // namespace

// The box from (0.2, 0.2) to (0.4, 0.4) covers columns and rows 20 to 39; a pixel is 0.2 world
// units in the plane z = 0, so with brush size 2.4 (12 pixels) the reach ends 12 pixels out.
TEST(MarqueeDistance, VerticesInsideAndWithinTheBrushSizeAreProcessed)
{
    MarqueeFixture f;
    const Vector cInside = f.PixelCentre(30, 30);
    const Vector aPoints[] = {
        cInside,                                       // 0: inside
        f.PixelCentre(45, 30),                         // 1: 6 pixels right of the box: half the size
        f.PixelCentre(52, 30),                         // 2: 13 pixels: beyond the size
        Vector(15.0f, 0.0f, 0.0f),                     // 3: outside the view
        Vector(-cInside.x, -cInside.y, 20.0f),         // 4: behind the eye, would fold onto the box
        Vector(0.0f, 0.0f, 10.0f),                     // 5: in the eye's plane
        f.PixelCentre(30, 45),                         // 6: 6 pixels below the box
        f.PixelCentre(42, 42),                         // 7: √18 pixels off the corner
    };
    AddInQuads(f, std::vector<Vector>(std::begin(aPoints), std::end(aPoints)));
    RecordingMarquee cBrush;
    cBrush.m_fSize = 12.0f * f.PixelSize();
    cBrush.Drag(MarqueeBrush::Box, {{0.2f, 0.2f}, {0.4f, 0.4f}});

    const std::vector<MarqueeCall> aVertices = cBrush.Vertices();
    ASSERT_EQ(cBrush.VertexIndices(), std::vector<unsigned>({0, 1, 6, 7}));
    EXPECT_EQ(aVertices[0].m_fFalloff, 1.0f) << "the falloff's value at 0";
    EXPECT_NEAR(aVertices[1].m_fFalloff, cBrush.FalloffValue(0.5f), 0.002f);
    EXPECT_NEAR(aVertices[2].m_fFalloff, cBrush.FalloffValue(0.5f), 0.002f);
    EXPECT_NEAR(aVertices[3].m_fFalloff, cBrush.FalloffValue(std::sqrt(18.0f) / 12.0f), 0.002f);
    EXPECT_EQ(aVertices[0].m_iFace, 0u);
    EXPECT_EQ(aVertices[2].m_iFace, 1u);
    EXPECT_NEAR(cBrush.MarqueeDistance(aPoints[1], nullptr), 6.0f * f.PixelSize(), 1e-4f);
    for (const Vector &p : {aPoints[3], aPoints[4], aPoints[5]})
        EXPECT_EQ(cBrush.MarqueeDistance(p, nullptr), 3.4028235e38f);

    // Size s: a vertex at distance s is out; size 0: none at all, not even inside.
    const std::pair<float, std::vector<unsigned>> aSizes[] = {
        {cBrush.MarqueeDistance(aPoints[1], nullptr), {0, 7}},
        {0.0f, {}},
        {1e30f, {0, 1, 2, 6, 7}},
    };
    for (const auto &c : aSizes)
    {
        cBrush.m_fSize = c.first;
        cBrush.Drag(MarqueeBrush::Box, {{0.2f, 0.2f}, {0.4f, 0.4f}});
        EXPECT_EQ(cBrush.VertexIndices(), c.second) << "size " << c.first;
    }
}

// A projection exactly on the right or bottom edge of the view reads the last column or row.
TEST(MarqueeDistance, ProjectionOnTheRightOrBottomEdgeReadsTheLastCell)
{
    MarqueeFixture f;
    const Matrix m = ViewMatrix(*f.m_pCamera);
    const Vector cRight = ProjectingExactlyTo(m, Vector(10.0f, f.PixelCentre(0, 30).y, 0.0f), 0, 1.0f);
    const Vector cBottom = ProjectingExactlyTo(m, Vector(f.PixelCentre(95, 0).x, -10.0f, 0.0f), 1, -1.0f);
    AddInQuads(f, {cRight, cBottom});
    RecordingMarquee cBrush;
    cBrush.m_fSize = 1.0f;
    // Columns 90 to 99 of rows 20 to 99.
    cBrush.Drag(MarqueeBrush::Box, {{0.9f, 0.2f}, {1.0f, 1.0f}});
    EXPECT_EQ(cBrush.VertexIndices(), std::vector<unsigned>({0, 1}));
    EXPECT_EQ(cBrush.MarqueeDistance(cRight, nullptr), 0.0f);
    EXPECT_EQ(cBrush.MarqueeDistance(cBottom, nullptr), 0.0f);
}

// Two squares side by side whose faces mirror each other across x = 0, the marquee over the
// left one (world x from −5 to −3): the right square's outer vertices 1 and 2 reach it only
// through their mirror images.
TEST(MarqueeDistance, MirrorImagesInsideTheMarqueeCount)
{
    struct Case
    {
        const char *m_pName;
        int m_iMirrorMode;
        bool m_bSymmetryTable;
        std::vector<unsigned> m_aVertices;
    };
    const Case aCases[] = {
        {"no mirror", 0, true, {4, 5}},
        {"mirror x", 1, false, {1, 2, 4, 5}},
        {"mirror local x", 4, false, {1, 2, 4, 5}},
        {"mirror y", 2, false, {4, 5}},
        {"tangent mirror", 7, true, {1, 2, 4, 5}},
        {"tangent mirror without the mesh's symmetry", 7, false, {4, 5}},
    };
    for (const Case &c : aCases)
    {
        MarqueeFixture f;
        XGeometry *pGeometry = f.Add({Vector(0, 0, 0), Vector(4, 0, 0), Vector(4, 4, 0), Vector(0, 4, 0), Vector(-4, 0, 0),
                                      Vector(-4, 4, 0)},
                                     {{0, 1, 2, 3}, {4, 0, 3, 5}});
        if (c.m_bSymmetryTable)
        {
            XSubdivisionLevel *pLevel = MarqueeFixture::Level(pGeometry);
            ASSERT_TRUE(pLevel->m_aSymmetry.SetItemCount(2));
            pLevel->m_aSymmetry[0] = 1 * 4 + 0;
            pLevel->m_aSymmetry[1] = 0x80000000u | (0 * 4 + 0);
        }
        RecordingMarquee cBrush;
        cBrush.m_fSize = 0.01f;
        MirrorConfiguration cMirror;
        cMirror.SetMirrorMode(c.m_iMirrorMode);
        cBrush.SetMirrorConfig(cMirror);
        cBrush.Drag(MarqueeBrush::Box, {{0.25f, 0.25f}, {0.35f, 0.55f}});
        EXPECT_EQ(cBrush.VertexIndices(), c.m_aVertices) << c.m_pName;
        for (const MarqueeCall &v : cBrush.Vertices())
            EXPECT_EQ(v.m_fFalloff, 1.0f) << c.m_pName << ": distance 0";
    }
}

// For each geometry in scene order, hidden ones too: one begin with the stroke's modifier and
// trigger, the vertex calls in ascending order with the last face that uses each vertex, one
// end; all in brush mode. A vertex that no face uses is left out.
TEST(MarqueeDistance, DerivedBrushHearsOneBracketPerGeometry)
{
    MarqueeFixture f;
    const Vector aIn[] = {f.PixelCentre(25, 25), f.PixelCentre(30, 25), f.PixelCentre(35, 25), f.PixelCentre(30, 35),
                          f.PixelCentre(36, 36)};
    const Vector cOut(-8.0f, 8.0f, 0.0f);
    // Quads 0 (0 1 2 3) and 1 (1 4 5 2); vertex 6 lies inside but belongs to no face.
    XGeometry *pFirst = f.Add({aIn[0], aIn[1], cOut, aIn[2], aIn[3], cOut, aIn[4]}, {{0, 1, 2, 3}, {1, 4, 5, 2}});
    // Moved 2 to the right: its local points 2 to the left of the box's pixels are inside.
    const Vector cShift(2.0f, 0.0f, 0.0f);
    XGeometry *pSecond = f.Add({cOut, aIn[0] - cShift, aIn[1] - cShift, cOut}, {{0, 1, 2, 3}});
    pSecond->Transformation()->SetPosition(cShift);
    pSecond->SetVisible(false);
    const Mesh *pMesh0 = MarqueeFixture::Level(pFirst);
    const Mesh *pMesh1 = MarqueeFixture::Level(pSecond);

    RecordingMarquee cBrush;
    cBrush.m_fSize = 0.01f;
    f.m_pCamera->EndRedrawFrame();
    ASSERT_FALSE(f.m_pCamera->IsRedrawPending());
    cBrush.Drag(MarqueeBrush::Box, {{0.2f, 0.2f}, {0.4f, 0.4f}}, 2, 1);

    const int b = MarqueeBrush::Brush;
    const std::vector<MarqueeCall> aExpected = {
        {'B', pMesh0, 2, 1, 0, 0, 0.0f, b}, {'V', nullptr, 0, 0, 0, 0, 1.0f, b}, {'V', nullptr, 0, 0, 1, 1, 1.0f, b},
        {'V', nullptr, 0, 0, 3, 0, 1.0f, b}, {'V', nullptr, 0, 0, 4, 1, 1.0f, b}, {'E', nullptr, 0, 0, 0, 0, 0.0f, b},
        {'B', pMesh1, 2, 1, 0, 0, 0.0f, b}, {'V', nullptr, 0, 0, 1, 0, 1.0f, b}, {'V', nullptr, 0, 0, 2, 0, 1.0f, b},
        {'E', nullptr, 0, 0, 0, 0, 0.0f, b},
    };
    EXPECT_EQ(cBrush.m_aCalls, aExpected);
    EXPECT_EQ(cBrush.MarqueeMode(), MarqueeBrush::Box) << "the mode comes back";
    EXPECT_TRUE(cBrush.PolygonPoints().isEmpty());
    EXPECT_TRUE(f.m_pCamera->IsRedrawPending()) << "the view is redrawn";
}

// Marquees that cannot be processed run no bracket at all.
TEST(MarqueeDistance, NothingIsProcessedWithoutAMarqueeOrAViewThatFits)
{
    struct Case
    {
        const char *m_pName;
        int m_iWidth;
        enum MarqueeBrush::MarqueeMode m_eMode;
        std::vector<std::pair<float, float>> m_aMoves;
    };
    const Case aCases[] = {
        {"a click", 100, MarqueeBrush::Box, {}},
        {"a lasso of one point", 100, MarqueeBrush::Lasso, {{0.3f, 0.3f}}},
        {"a lasso between two centre lines", 100, MarqueeBrush::Lasso, {{0.1f, 0.3055f}, {0.9f, 0.306f}, {0.5f, 0.309f}}},
        {"a view wider than a cell can count", 40000, MarqueeBrush::Box, {{0.0f, 0.0f}, {1.0f, 1.0f}}},
    };
    for (const Case &c : aCases)
    {
        MarqueeFixture f(c.m_iWidth, 100);
        AddInQuads(f, {f.PixelCentre(30, 30), Vector(0, 0, 0)});
        RecordingMarquee cBrush;
        cBrush.m_fSize = 1e30f;
        LogCapture cLog;
        cBrush.Drag(c.m_eMode, c.m_aMoves);
        EXPECT_TRUE(cBrush.m_aCalls.empty()) << c.m_pName;
        EXPECT_TRUE(cBrush.PolygonPoints().isEmpty()) << c.m_pName;
        EXPECT_EQ(cBrush.MarqueeMode(), c.m_eMode) << c.m_pName;
        EXPECT_EQ(cLog.Text().contains(QStringLiteral("larger than 32767 pixels")), c.m_iWidth > 32767) << c.m_pName;
    }
}
