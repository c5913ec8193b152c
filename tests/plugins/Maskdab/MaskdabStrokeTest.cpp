// Strokes and clicks of the selection brush on generated grids, each undone and redone
// through the controller's undo buffers; the brush's settings and tools.
#include "MaskdabFixture.h"

#include "BrushConfiguration.h"
#include "Error.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using MaskdabStroke = MaskdabFixture;

/// Face (i, j) of a Grid(n, n): column i, row j.
unsigned GridFace(unsigned n, unsigned i, unsigned j)
{
    return j * n + i;
}

} // namespace

TEST_F(MaskdabStroke, ConstructionSettlesTheAttributesAndStates)
{
    Maskdab &b = *m_pBrush;
    for (const char *pHidden : {"stampcfg", "flood", "brushsizebias", "brushstrengthbias", "strokesmoothing", "falloff",
                                "pressure", "direction", "KeyboardEvent"})
    {
        const Attribute *pAttribute = b.AttributeByID(QString::fromLatin1(pHidden));
        ASSERT_NE(pAttribute, nullptr) << pHidden;
        EXPECT_FALSE(pAttribute->Visible()) << pHidden;
    }
    EXPECT_TRUE(b.m_cSteadyStroke.Visible());
    EXPECT_TRUE(b.m_bInverted.Visible());
    EXPECT_FALSE(b.m_bInverted.Value());
    EXPECT_FALSE(b.UsesStrokeSmoothing());
    EXPECT_FALSE(b.CanLockLayer());
    EXPECT_EQ(b.SelectionState(), 0);
    EXPECT_EQ(b.SelectionTypeValue(), 0);
    EXPECT_EQ(b.UndoStateValue(), int(Maskdab::usReverted));
}

TEST_F(MaskdabStroke, ToolsSetTheSelectionTypeAndAnotherIDIsRefused)
{
    BrushConfiguration cObjects(Maskdab::StaticClass(), 1, QStringLiteral("Objects"), QStringLiteral("Objects"),
                                QStringLiteral("Select/Move Tools"), QStringLiteral("Select/Move Tools"), QString());
    m_pBrush->SetActiveConfiguration(&cObjects);
    EXPECT_EQ(m_pBrush->SelectionTypeValue(), int(Maskdab::stObjects));

    BrushConfiguration cOther(Maskdab::StaticClass(), 2, QStringLiteral("Other"), QStringLiteral("Other"),
                              QStringLiteral("Select/Move Tools"), QStringLiteral("Select/Move Tools"), QString());
    try
    {
        m_pBrush->SetActiveConfiguration(&cOther);
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("Wrong selection type"));
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_EQ(QString::fromLatin1(pError->Function()), QStringLiteral("Maskdab::SetActiveConfiguration"));
        pError->Discard();
    }
    EXPECT_EQ(m_pBrush->SelectionTypeValue(), int(Maskdab::stObjects));
}

// A patch in the middle of a 32 × 32 grid whose column 18 is hidden: the faces within the
// radius left of the hidden column are selected; those right of it are not reached.
TEST_F(MaskdabStroke, FacesStrokeSelectsTheConnectedVisibleFacesWithinTheRadiusAsOneStep)
{
    constexpr unsigned n = 32;
    XGeometry *pGeometry = Add(Grid(n, n));
    XSubdivisionLevel *pLevel = Active(pGeometry);
    for (unsigned j = 0; j < n; ++j)
        pLevel->SetFaceVisible(GridFace(n, 18, j), false);
    const float r = 3.2f;
    const unsigned iHit = GridFace(n, 16, 16); // centre (16.5, 16.5)
    FaceSet aExpected;
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < 18; ++i)
            if (std::hypot(float(i) - 16.0f, float(j) - 16.0f) <= r)
                aExpected.insert(GridFace(n, i, j));
    ASSERT_GT(aExpected.size(), 20u);

    std::vector<std::string> aHeard;
    GateListener cGates(aHeard);
    ClearUndo();
    m_cDirty.Reset();
    Stroke(pLevel, {iHit}, r);
    EXPECT_EQ(SelectedFaces(*pLevel), aExpected);
    EXPECT_EQ(aHeard, std::vector<std::string>({"selection"}));
    ASSERT_EQ(m_pBrush->RecordCount(), 1u);
    EXPECT_EQ(m_pBrush->Record(0).m_aFaces.ItemCount(), aExpected.size());
    EXPECT_FALSE(m_cDirty.IsEmpty());
    EXPECT_LE(m_cDirty.low.x, 13.5f);
    EXPECT_GE(m_cDirty.high.x, 18.0f);

    // Over the same faces again: nothing changes and nothing is recorded.
    Stroke(pLevel, {iHit}, r);
    EXPECT_EQ(m_pBrush->Record(0).m_aFaces.ItemCount(), 0u);

    // The empty step first, then the stroke.
    Undo();
    EXPECT_EQ(SelectedFaces(*pLevel), aExpected);
    Undo();
    EXPECT_TRUE(SelectedFaces(*pLevel).empty());
    EXPECT_TRUE(NothingToUndo());
    Redo();
    EXPECT_EQ(SelectedFaces(*pLevel), aExpected);
}

// A brush smaller than the faces, near a corner of a 4 × 4 grid's face (centroid 0.57 away):
// the face under it is selected, its neighbours, whose centroids are farther, are not.
TEST_F(MaskdabStroke, ABrushSmallerThanTheFaceSelectsTheFaceUnderIt)
{
    XGeometry *pGeometry = Add(Grid(4, 4));
    XSubdivisionLevel *pLevel = Active(pGeometry);
    const unsigned iHit = GridFace(4, 1, 1); // from (1, 1) to (2, 2)
    ClearUndo();
    m_pBrush->BeginStroke(pLevel, BrushOperation::Modifier(0), BrushOperation::ttDefault);
    SurfacePoint cPoint;
    cPoint.Fill(pLevel, iHit, Vector(1.1f, 1.1f, 0.0f), true);
    m_pBrush->AddPatch(&cPoint, Vector(0.0f, 0.0f, 0.0f), 0.2f, 1.0f, 1.0f, m_cDirty);
    m_pBrush->EndStroke();
    EXPECT_EQ(SelectedFaces(*pLevel), FaceSet({iHit}));
    Undo();
    EXPECT_TRUE(SelectedFaces(*pLevel).empty());
}

TEST_F(MaskdabStroke, InverseModifierDeselectsAndUndoSelectsAgain)
{
    XGeometry *pGeometry = Add(Grid(8, 8));
    XSubdivisionLevel *pLevel = Active(pGeometry);
    FaceSet aAll;
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        aAll.insert(f);
    SelectFaces(*pLevel, aAll);
    ClearUndo();
    Stroke(pLevel, {GridFace(8, 1, 1)}, 1.1f, Maskdab::s_iInverseModifier);
    const FaceSet aCleared = {GridFace(8, 1, 0), GridFace(8, 0, 1), GridFace(8, 1, 1), GridFace(8, 2, 1), GridFace(8, 1, 2)};
    FaceSet aLeft = aAll;
    for (unsigned f : aCleared)
        aLeft.erase(f);
    EXPECT_EQ(SelectedFaces(*pLevel), aLeft);
    Undo();
    EXPECT_EQ(SelectedFaces(*pLevel), aAll);
    Redo();
    EXPECT_EQ(SelectedFaces(*pLevel), aLeft);

    // A stroke begun off every mesh keeps its modifier when its first patch reaches one.
    m_pBrush->BeginStroke(nullptr, BrushOperation::Modifier(Maskdab::s_iInverseModifier), BrushOperation::ttDefault);
    SurfacePoint cPoint;
    cPoint.Fill(pLevel, GridFace(8, 6, 6), 0.5f, 0.5f);
    m_pBrush->AddPatch(&cPoint, Vector(0, 0, 0), 0.1f, 1.0f, 1.0f, m_cDirty);
    m_pBrush->EndStroke();
    EXPECT_FALSE(pLevel->IsFaceSelected(GridFace(8, 6, 6)));
}

// Two pentagons side by side, each a run of three triangles: touching the last triangle of
// the first selects its whole polygon and no triangle of the other; undo changes back only the
// triangles it changed.
TEST_F(MaskdabStroke, TouchingOneTriangleSelectsTheWholePolygon)
{
    PlainMesh cMesh;
    cMesh.m_aPositions = {Vector(0, 0, 0), Vector(2, 0, 0), Vector(2.5f, 1, 0), Vector(1, 2, 0), Vector(-0.5f, 1, 0),
                          Vector(4, 0, 0), Vector(4.5f, 1, 0), Vector(3, 2, 0)};
    cMesh.m_aFaces = {{0, 1, 2, 3, 4}, {1, 5, 6, 7, 2}};
    XSubdivisionLevel *pLevel = Active(Add(cMesh));
    ASSERT_EQ(pLevel->FaceCount(), 6u);
    ClearUndo();
    Stroke(pLevel, {2}, 0.01f);
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{0, 1, 2}));
    Undo();
    EXPECT_TRUE(SelectedFaces(*pLevel).empty());

    // A triangle of the polygon that was selected already stays selected after the undo.
    SelectFaces(*pLevel, {1});
    ClearUndo();
    Stroke(pLevel, {2}, 0.01f);
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{0, 1, 2}));
    Undo();
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{1}));
}

TEST_F(MaskdabStroke, ObjectsToolSelectsEveryVisibleFaceOfTheMesh)
{
    BrushConfiguration cObjects(Maskdab::StaticClass(), 1, QStringLiteral("Objects"), QStringLiteral("Objects"),
                                QStringLiteral("Select/Move Tools"), QStringLiteral("Select/Move Tools"), QString());
    m_pBrush->SetActiveConfiguration(&cObjects);
    XSubdivisionLevel *pLevel = Active(Add(Grid(6, 6)));
    XSubdivisionLevel *pOther = Active(Add(Grid(2, 2)));
    pLevel->SetFaceVisible(7, false);
    pLevel->SetFaceSelected(3, true, true, false);
    FaceSet aExpected;
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        if (f != 7)
            aExpected.insert(f);
    ClearUndo();
    // A stroke that starts off every mesh starts on the mesh its first patch reaches.
    m_pBrush->BeginStroke(nullptr, BrushOperation::mNone, BrushOperation::ttDefault);
    SurfacePoint cPoint;
    cPoint.Fill(pLevel, 20, 0.5f, 0.5f);
    m_pBrush->AddPatch(&cPoint, Vector(0, 0, 0), 0.1f, 1.0f, 1.0f, m_cDirty);
    m_pBrush->EndStroke();
    EXPECT_EQ(SelectedFaces(*pLevel), aExpected);
    EXPECT_TRUE(SelectedFaces(*pOther).empty());
    Undo();
    EXPECT_EQ(SelectedFaces(*pLevel), (FaceSet{3})) << "undo deselects exactly the faces it changed";
    EXPECT_TRUE(NothingToUndo());
}

// A click on empty space deselects every visible mesh; one undo selects exactly those faces
// again, whichever modifier the click had; a hidden mesh keeps its faces.
TEST_F(MaskdabStroke, ClickOnEmptySpaceDeselectsEveryVisibleMeshAsOneStep)
{
    XSubdivisionLevel *pA = Active(Add(Grid(4, 4)));
    XSubdivisionLevel *pB = Active(Add(Grid(4, 4)));
    XGeometry *pHidden = Add(Grid(2, 2));
    SelectFaces(*Active(pHidden), {0});
    pHidden->SetVisible(false);
    for (int iModifier : {0, Maskdab::s_iInverseModifier})
    {
        ClearUndo();
        SelectFaces(*pA, {1, 2});
        SelectFaces(*pB, {5});
        Click(iModifier);
        EXPECT_TRUE(SelectedFaces(*pA).empty()) << iModifier;
        EXPECT_TRUE(SelectedFaces(*pB).empty()) << iModifier;
        EXPECT_EQ(SelectedFaces(*Active(pHidden)), (FaceSet{0})) << iModifier;
        Undo();
        EXPECT_EQ(SelectedFaces(*pA), (FaceSet{1, 2})) << iModifier;
        EXPECT_EQ(SelectedFaces(*pB), (FaceSet{5})) << iModifier;
        EXPECT_TRUE(NothingToUndo()) << iModifier;
        Redo();
        EXPECT_TRUE(SelectedFaces(*pA).empty()) << iModifier;
        EXPECT_TRUE(SelectedFaces(*pB).empty()) << iModifier;
    }
    // With nothing selected the click records empty lists, one per visible mesh.
    Click();
    ASSERT_EQ(m_pBrush->RecordCount(), 2u);
    for (unsigned i = 0; i < m_pBrush->RecordCount(); ++i)
        EXPECT_EQ(m_pBrush->Record(i).m_aFaces.ItemCount(), 0u);
}

// A stroke on level 0, then the geometry's active level becomes level 1: undo deselects the
// recorded face numbers on level 1 (those it has).
TEST_F(MaskdabStroke, UndoFollowsTheGeometrysActiveLevel)
{
    XGeometry *pGeometry = Add(Grid(2, 2), 2);
    XSubdivisionLevel *pLevel0 = SceneFixture::Level(*pGeometry, 0);
    XSubdivisionLevel *pLevel1 = SceneFixture::Level(*pGeometry, 1);
    pGeometry->SetActiveLevel(pLevel0);
    for (unsigned f = 0; f < pLevel0->FaceCount(); ++f)
        pLevel0->SetFaceVisible(f, true);
    ClearUndo();
    Stroke(pLevel0, {0, 3}, 0.01f);
    ASSERT_EQ(SelectedFaces(*pLevel0), (FaceSet{0, 3}));
    pGeometry->SetActiveLevel(pLevel1);
    SelectFaces(*pLevel1, {0, 1, 3});
    const FaceSet aLevel0 = SelectedFaces(*pLevel0);
    Undo();
    EXPECT_EQ(SelectedFaces(*pLevel1), (FaceSet{1}));
    EXPECT_EQ(SelectedFaces(*pLevel0), aLevel0) << "the level the stroke was on is left";
}
