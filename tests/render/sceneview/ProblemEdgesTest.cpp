// The problem highlight of a geometry that cannot be subdivided: thick red edges at each
// problem vertex of the lowest level while the highlight is set.
#include "SceneViewFixture.h"

#include "mesh/XGeometry.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

int RedPixels(const QImage &cImage)
{
    int iCount = 0;
    for (int y = 0; y < cImage.height(); ++y)
        for (int x = 0; x < cImage.width(); ++x)
        {
            const QRgb iPixel = cImage.pixel(x, y);
            iCount += qRed(iPixel) > 200 && qGreen(iPixel) < 80 && qBlue(iPixel) < 80 ? 1 : 0;
        }
    return iCount;
}

/// The whole view drawn again, as the highlight box asks for.
QImage Redrawn(test::ViewFixture &f)
{
    f.Camera()->RequestRedraw();
    return f.Paint();
}

} // namespace

TEST(SceneViewProblemEdges, DrawnThickWhileTheHighlightIsSetAndOnlyForRecordedFaces)
{
    KALVEX_REQUIRE_VIEW();
    test::ViewFixture f;
    f.m_pView->m_bShowGrid = false;
    XGeometry *pGeometry = f.AddSquare(2, 100.0f);
    // The first face's first corner, as the subdivision check records a problem vertex.
    pGeometry->m_aProblemVertices.Add(pGeometry->GetLowestLevel()->QuadIndex(0, 0));
    pGeometry->m_aProblemFaces.Add(0);
    pGeometry->m_aProblemCorners.Add(0);
    EXPECT_EQ(RedPixels(f.Paint()), 0) << "not highlighted";

    pGeometry->m_bProblemHighlight = true;
    const int iRed = RedPixels(Redrawn(f));
    // Two edges of one of the four quads, 5 pixels wide, in a 320 × 240 view.
    EXPECT_GT(iRed, 300);

    // Lists of an older check that name a face the level no longer has draw nothing.
    pGeometry->m_aProblemFaces[0] = 1000;
    EXPECT_EQ(RedPixels(Redrawn(f)), 0);
    pGeometry->m_aProblemFaces[0] = 0;
    pGeometry->m_bProblemHighlight = false;
    EXPECT_EQ(RedPixels(Redrawn(f)), 0);
}
