// Lassos and boxes of the selection brush through a real camera: faces and meshes wholly
// inside, inversion, mirroring, and one undo step per geometry.
#include "MaskdabFixture.h"

#include "BrushConfiguration.h"
#include "MirrorConfiguration.h"
#include "Transformation.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using MaskdabMarquee = MaskdabFixture;

/// A square from (0, 0) to (1, 1) and a quad beside it whose corner 2 lies out at (3, 3).
PlainMesh SquareAndKite()
{
    PlainMesh m;
    m.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(1, 1, 0), Vector(0, 1, 0), Vector(2, 0, 0), Vector(3, 3, 0)};
    m.m_aFaces = {{0, 1, 2, 3}, {1, 4, 5, 2}};
    return m;
}

void UseObjects(Maskdab &cBrush)
{
    BrushConfiguration cObjects(Maskdab::StaticClass(), 1, QStringLiteral("Objects"), QStringLiteral("Objects"),
                                QStringLiteral("Select/Move Tools"), QStringLiteral("Select/Move Tools"), QString());
    cBrush.SetActiveConfiguration(&cObjects);
}

} // namespace

// A face is taken only with all its corners inside: the box around three corners of the kite
// takes the square alone, the box around all four takes both. The brush size plays no part.
TEST_F(MaskdabMarquee, BoxTakesTheFacesWithEveryCornerInside)
{
    XSubdivisionLevel *pLevel = Active(Add(SquareAndKite()));
    m_pBrush->SetBrushSize(0.0f);
    const struct
    {
        float m_fHigh;
        FaceSet m_aFaces;
    } aCases[] = {{2.5f, {0}}, {3.5f, {0, 1}}};
    for (const auto &c : aCases)
    {
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            pLevel->SetFaceSelected(f, false, true, false);
        Drag(MarqueeBrush::Box, {{-0.5f, -0.5f}, {c.m_fHigh, c.m_fHigh}});
        EXPECT_EQ(SelectedFaces(*pLevel), c.m_aFaces) << c.m_fHigh;
    }
}

TEST_F(MaskdabMarquee, InvertedLassoDeselectsTheFacesInside)
{
    XSubdivisionLevel *pLevel = Active(Add(Grid(3, 1)));
    SelectFaces(*pLevel, {0, 1, 2});
    m_pBrush->m_bInverted.SetValue(true, 0);
    ClearUndo();
    // A rectangle around the middle face, drawn as a lasso.
    Drag(MarqueeBrush::Lasso, {{0.8f, -0.5f}, {2.2f, -0.5f}, {2.2f, 1.5f}, {0.8f, 1.5f}});
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{0, 2}));
    Undo();
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{0, 1, 2}));
}

// Objects: a mesh is taken only when every vertex lies inside; each geometry is its own
// undo step.
TEST_F(MaskdabMarquee, ObjectsBoxTakesWholeMeshesOneUndoStepPerGeometry)
{
    UseObjects(*m_pBrush);
    XGeometry *pInside = Add(Grid(2, 2));
    XGeometry *pAcross = Add(SquareAndKite());
    XGeometry *pAlso = Add(Grid(1, 1));
    pAlso->Transformation()->SetPosition(Vector(-2.0f, 0.0f, 0.0f));
    ClearUndo();
    Drag(MarqueeBrush::Box, {{-2.5f, -0.5f}, {2.5f, 2.5f}});
    EXPECT_EQ(SelectedFaces(*Active(pInside)), (FaceSet{0, 1, 2, 3}));
    EXPECT_TRUE(SelectedFaces(*Active(pAcross)).empty());
    EXPECT_EQ(SelectedFaces(*Active(pAlso)), (FaceSet{0}));

    // Newest step first: the last geometry's, then the middle one's (nothing), then the first.
    Undo();
    EXPECT_TRUE(SelectedFaces(*Active(pAlso)).empty());
    EXPECT_EQ(SelectedFaces(*Active(pInside)), (FaceSet{0, 1, 2, 3}));
    Undo();
    Undo();
    EXPECT_TRUE(SelectedFaces(*Active(pInside)).empty());
    EXPECT_TRUE(NothingToUndo());
}

// A box on the left side of x = 0 takes the square on the right through its mirror image
// when the brush mirrors across x.
TEST_F(MaskdabMarquee, MirroringTakesFacesWhoseImageIsInside)
{
    PlainMesh cRight;
    cRight.m_aPositions = {Vector(3, 0, 0), Vector(4, 0, 0), Vector(4, 1, 0), Vector(3, 1, 0)};
    cRight.m_aFaces = {{0, 1, 2, 3}};
    XSubdivisionLevel *pLevel = Active(Add(cRight));
    for (int iMirrorMode : {0, 1})
    {
        pLevel->SetFaceSelected(0, false, true, false);
        MirrorConfiguration cMirror;
        cMirror.SetMirrorMode(iMirrorMode);
        m_pBrush->SetMirrorConfig(cMirror);
        Drag(MarqueeBrush::Box, {{-4.5f, -0.5f}, {-2.5f, 1.5f}});
        EXPECT_EQ(pLevel->IsFaceSelected(0), iMirrorMode == 1) << iMirrorMode;
    }
}
