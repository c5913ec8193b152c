// The manipulator of the move, rotate and scale tools with the scene's perspective camera:
// its handles, what a pick finds, what each drag does to the transformation, and the normals
// after a drag.
#include "GizmokitFixture.h"

#include "MeshRenderer.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <vector>

namespace kalvex::test {
namespace {

using TM = TransformationManipulator;

class TransformationManipulatorTest : public GizmokitFixture
{
protected:
    /// The point on the ring about the origin at angle t from the reference direction.
    static Vector OnRing(const Vector &cReference, const Vector &cSecond, float r, float t)
    {
        return (cReference * std::cos(t) + cSecond * std::sin(t)) * r;
    }
    void Reset()
    {
        m_pPlacement->SetPosition(Vector());
        m_pPlacement->SetRotation(Vector());
        m_pPlacement->SetScale(Vector(1.0f, 1.0f, 1.0f));
        m_pPlacement->SetPivot(Vector());
    }
};

TEST_F(TransformationManipulatorTest, HandlesKeepAShareOfTheCameraDistance)
{
    auto pMove = Make(TM::mTranslate);
    EXPECT_NEAR(pMove->HandleLength(), 0.5f, 1e-4f); // 0.05 × 10 / 1
    EXPECT_NEAR((pMove->HandleEnd(0) - Vector(0.5f, 0.0f, 0.0f)).Length(), 0.0f, 1e-4f);
    EXPECT_NEAR((pMove->HandleEnd(2) - Vector(0.0f, 0.0f, 0.5f)).Length(), 0.0f, 1e-4f);

    // Ten times as far, the handles keep about 5% of the new distance.
    m_pPlacement->SetPosition(Vector(0.0f, 0.0f, -90.0f));
    pMove->UpdateHandles();
    EXPECT_NEAR((pMove->HandleEnd(1) - pMove->Centre()).Length(), 5.0f, 1e-3f);

    // Turned and scaled: translate ends stay on the world axes, rotate and scale ends follow
    // the object's axes; all keep the same length on screen.
    m_pPlacement->SetPosition(Vector());
    m_pPlacement->SetScale(Vector(2.0f, 2.0f, 2.0f));
    m_pPlacement->SetRotation(Vector(0.0f, 0.0f, 90.0f));
    const Vector cLocalX = m_pPlacement->TransformToWorld(Vector(1.0f, 0.0f, 0.0f), 0.0f);
    for (int iMode : {TM::mTranslate, TM::mRotate, TM::mScale})
    {
        auto p = Make(iMode);
        const Vector e = p->HandleEnd(0) - p->Centre();
        EXPECT_NEAR(e.Length(), 0.5f, 1e-3f) << "mode " << iMode;
        EXPECT_NEAR(AngleBetween(e, iMode == TM::mTranslate ? Vector(1, 0, 0) : cLocalX), 0.0f, 1e-3f) << "mode " << iMode;
    }

    // The reference scale follows a jump of more than twice between two draws only.
    auto pScale = Make(TM::mScale);
    m_pPlacement->SetScale(Vector(3.5f, 3.5f, 3.5f));
    pScale->Draw(false); // outside a paint: only the scales are kept
    EXPECT_FLOAT_EQ(pScale->ReferenceScale(), 2.0f) << "1.75 times: kept";
    m_pPlacement->SetScale(Vector(7.5f, 7.5f, 7.5f));
    pScale->Draw(false);
    EXPECT_NEAR(pScale->ReferenceScale(), 7.5f, 1e-4f);
    pScale->UpdateHandles();
    EXPECT_NEAR((pScale->HandleEnd(0) - pScale->Centre()).Length(), 0.5f, 1e-3f) << "5% of 10 again";
}

TEST_F(TransformationManipulatorTest, PickFindsTheHandleUnderTheCursor)
{
    const float r = 0.5f;
    struct Case
    {
        const char *pWhat;
        int iMode;
        Vector cWorld; ///< where the cursor is, on the square's plane unless said
        int iHandle;
    } const aCases[] = {
        {"X end", TM::mTranslate, Vector(0.5f, 0.0f, 0.0f), TM::hX},
        {"Y end", TM::mTranslate, Vector(0.0f, 0.5f, 0.0f), TM::hY},
        {"Z end on the centre wins over it", TM::mTranslate, Vector(0.0f, 0.0f, 0.0f), TM::hZ},
        {"beside the handles", TM::mTranslate, Vector(0.3f, 0.3f, 0.0f), TM::hNone},
        {"scale X box", TM::mScale, Vector(0.5f, 0.0f, 0.0f), TM::hX},
        {"scale beside", TM::mScale, Vector(-0.6f, -0.6f, 0.0f), TM::hNone},
        // The X and Y rings stand edge-on (a vertical and a horizontal line), the Z ring (r)
        // and the view ring (1.2 r) are circles.
        {"X ring", TM::mRotate, Vector(0.0f, 0.3536f, 0.3536f), TM::hX},
        {"Y ring", TM::mRotate, Vector(0.3536f, 0.0f, 0.3536f), TM::hY},
        {"X and Y rings equally near: the later", TM::mRotate, Vector(), TM::hY},
        {"Z ring", TM::mRotate, OnRing(Vector(1, 0, 0), Vector(0, 1, 0), r, 0.25f * s_fGizmoPi), TM::hZ},
        {"view ring", TM::mRotate, OnRing(Vector(1, 0, 0), Vector(0, 1, 0), 1.2f * r, 0.25f * s_fGizmoPi), TM::hViewRing},
        {"away from every ring: free", TM::mRotate, Vector(1.5f, 1.5f, 0.0f), TM::hCentre},
    };
    for (const Case &c : aCases)
    {
        auto p = Make(c.iMode);
        PickAt(*p, At(c.cWorld));
        EXPECT_EQ(p->ActiveHandle(), c.iHandle) << c.pWhat;
    }

    // From an oblique camera every translate handle lies apart: the centre is hit alone.
    Camera().SetPosition(Vector(6.0f, 5.0f, 8.0f));
    Camera().SetTarget(Vector(), Vector(0.0f, 1.0f, 0.0f));
    Repaint(); // the camera takes its new view
    for (int i = -1; i < 3; ++i)
    {
        auto p = Make(TM::mTranslate);
        PickAt(*p, At(i < 0 ? p->Centre() : p->HandleEnd(i)));
        EXPECT_EQ(p->ActiveHandle(), i + 1);
    }
    // Without a transformation nothing is picked.
    TM cBare;
    EXPECT_FALSE(cBare.IsHandleHit());
}

TEST_F(TransformationManipulatorTest, TranslateDrags)
{
    // The centre: the object follows the cursor in the screen plane at its depth, without a
    // jump at the first move.
    auto pCentre = Make(TM::mTranslate);
    Camera().SetPosition(Vector(6.0f, 5.0f, 8.0f));
    Camera().SetTarget(Vector(), Vector(0.0f, 1.0f, 0.0f));
    Repaint(); // the camera takes its new view
    pCentre->UpdateHandles();
    const Vector cBefore = Camera().Project(Vector());
    const QPointF cPress = Snap(At(Vector()) + QPointF(0.01, 0.005));
    PickAt(*pCentre, cPress);
    ASSERT_EQ(pCentre->ActiveHandle(), TM::hCentre);
    DragTo(*pCentre, cPress);
    EXPECT_NEAR((Camera().Project(m_pPlacement->Position()) - cBefore).Length(), 0.0f, 1e-4f) << "no jump";
    const QPointF cTo = Snap(cPress + QPointF(0.1, -0.05));
    DragTo(*pCentre, cTo);
    const Vector c = Camera().Project(m_pPlacement->Position());
    EXPECT_NEAR(c.x - cBefore.x, 2.0 * (cTo.x() - cPress.x()), 1e-4);
    EXPECT_NEAR(c.y - cBefore.y, -2.0 * (cTo.y() - cPress.y()), 1e-4);
    EXPECT_NEAR(c.z, cBefore.z, 1e-4f) << "the depth is kept";

    // An axis: (m − 1) × the handle along it, m measured on screen: twice the pick distance
    // from the centre moves it by one handle length.
    Reset();
    Camera().SetPosition(Vector(0.0f, 0.0f, 10.0f));
    Camera().SetTarget(Vector(), Vector(0.0f, 1.0f, 0.0f));
    Repaint(); // the camera takes its new view
    auto pAxis = Make(TM::mTranslate);
    const QPointF cCentre = At(Vector()), cEnd = At(pAxis->HandleEnd(0));
    PickAt(*pAxis, cEnd);
    ASSERT_EQ(pAxis->ActiveHandle(), TM::hX);
    // The centre lies on a pixel (the camera looks at it), so these are pixels too.
    DragTo(*pAxis, cCentre + 3.0 * (cEnd - cCentre) + QPointF(0.0, 0.03));
    EXPECT_NEAR((m_pPlacement->Position() - Vector(1.0f, 0.0f, 0.0f)).Length(), 0.0f, 1e-4f) << "m 3: two handles";

    // The Z axis points at the camera: its end projects onto the centre and gives no ratio;
    // the drag leaves the transformation as it is.
    Reset();
    auto pToCamera = Make(TM::mTranslate);
    PickAt(*pToCamera, cCentre);
    ASSERT_EQ(pToCamera->ActiveHandle(), TM::hZ);
    DragTo(*pToCamera, QPointF(0.7, 0.6));
    EXPECT_EQ(m_pPlacement->Position(), Vector());
}

TEST_F(TransformationManipulatorTest, RotateDrags)
{
    // A pivot off the origin stays where it is in every step.
    m_pPlacement->SetPivot(Vector(0.1f, 0.05f, 0.0f));
    const Vector cPivot = m_pPlacement->TransformToWorld(m_pPlacement->Pivot(), 1.0f);

    // Free: −5 radians per view width about the camera's up axis.
    auto pFree = Make(TM::mRotate);
    PickAt(*pFree, QPointF(0.9, 0.9));
    ASSERT_EQ(pFree->ActiveHandle(), TM::hCentre);
    DragTo(*pFree, QPointF(1.0, 0.9));
    const Vector cX = m_pPlacement->TransformToWorld(Vector(1, 0, 0), 0.0f);
    EXPECT_NEAR(AngleBetween(cX, Vector(1, 0, 0)), 0.5f, 1e-3f);
    EXPECT_NEAR(AngleBetween(m_pPlacement->TransformToWorld(Vector(0, 1, 0), 0.0f), Vector(0, 1, 0)), 0.0f, 1e-3f);
    EXPECT_NEAR((m_pPlacement->TransformToWorld(m_pPlacement->Pivot(), 1.0f) - cPivot).Length(), 0.0f, 1e-4f);
    pFree->EndDrag();

    // The Z ring: turning from 45° to about 75° on the ring (the cursor at whole pixels)
    // turns the object about z by the angle between the two points the cursor rays meet.
    m_pPlacement->SetRotation(Vector());
    m_pPlacement->SetPosition(Vector());
    m_pPlacement->SetPivot(Vector());
    auto pRing = Make(TM::mRotate);
    const QPointF cFrom = At(OnRing(Vector(1, 0, 0), Vector(0, 1, 0), 0.5f, 0.25f * s_fGizmoPi));
    const QPointF cTo = At(OnRing(Vector(1, 0, 0), Vector(0, 1, 0), 0.5f, 75.0f * s_fGizmoPi / 180.0f));
    PickAt(*pRing, cFrom);
    ASSERT_EQ(pRing->ActiveHandle(), TM::hZ);
    DragTo(*pRing, cTo);
    const float fTurn = AngleBetween(OnPlane(cFrom, Vector(0, 0, 1), 0.0f), OnPlane(cTo, Vector(0, 0, 1), 0.0f));
    EXPECT_NEAR(fTurn, s_fGizmoPi / 6.0f, 0.05f);
    const Vector cTurnedX = m_pPlacement->TransformToWorld(Vector(1, 0, 0), 0.0f);
    EXPECT_NEAR(AngleBetween(cTurnedX, Vector(1, 0, 0)), fTurn, 1e-3f);
    EXPECT_GT(cTurnedX.y, 0.0f) << "the object turns with the cursor";
    EXPECT_NEAR(AngleBetween(m_pPlacement->TransformToWorld(Vector(0, 0, 1), 0.0f), Vector(0, 0, 1)), 0.0f, 1e-3f);

    // The X ring is seen edge-on: cursor rays run along its plane and meet it nowhere; the
    // angle holds instead of turning into NaN.
    m_pPlacement->SetRotation(Vector());
    auto pEdge = Make(TM::mRotate);
    PickAt(*pEdge, At(Vector(0.0f, 0.3536f, 0.3536f)));
    ASSERT_EQ(pEdge->ActiveHandle(), TM::hX);
    DragTo(*pEdge, QPointF(0.5, 0.3));
    EXPECT_TRUE(IsFiniteVector(m_pPlacement->Rotation()));
}

TEST_F(TransformationManipulatorTest, ScaleDrags)
{
    // Uniform: a tenth of the width to the right enlarges by 10%; far left and down stops
    // just above a factor of 0.01. Turned, the Z box leaves the centre; the pivot is off the
    // origin and stays where it is.
    {
        auto pOnCentre = Make(TM::mScale);
        PickAt(*pOnCentre, At(Vector()));
        EXPECT_EQ(pOnCentre->ActiveHandle(), TM::hZ) << "unturned, the Z box lies on the centre, and wins";
    }
    m_pPlacement->SetRotation(Vector(60.0f, 30.0f, 0.0f));
    m_pPlacement->SetPivot(Vector(0.1f, 0.05f, 0.0f));
    const Vector cPivot = m_pPlacement->TransformToWorld(m_pPlacement->Pivot(), 1.0f);
    const QPointF cCentre = At(cPivot);
    auto pCentre = Make(TM::mScale);
    PickAt(*pCentre, cCentre);
    ASSERT_EQ(pCentre->ActiveHandle(), TM::hCentre);
    DragTo(*pCentre, cCentre + QPointF(0.1, 0.0)); // 32 pixels
    EXPECT_NEAR(m_pPlacement->Scale().x, 1.1f, 1e-5f);
    EXPECT_NEAR(m_pPlacement->Scale().z, 1.1f, 1e-5f);
    EXPECT_NEAR((m_pPlacement->TransformToWorld(m_pPlacement->Pivot(), 1.0f) - cPivot).Length(), 0.0f, 1e-4f);
    pCentre->EndDrag();
    PickAt(*pCentre, cCentre);
    DragTo(*pCentre, cCentre + QPointF(-0.4875, 0.4875)); // dx − dy = −0.975
    EXPECT_NEAR(m_pPlacement->Scale().y, 1.1f * 0.025f, 1e-5f);
    DragTo(*pCentre, cCentre + QPointF(-0.5, 0.5)); // −1 in all: refused
    EXPECT_NEAR(m_pPlacement->Scale().y, 1.1f * 0.025f, 1e-5f);
    EXPECT_NEAR((m_pPlacement->TransformToWorld(m_pPlacement->Pivot(), 1.0f) - cPivot).Length(), 0.0f, 1e-4f);
    pCentre->EndDrag();

    // One axis: m times the scale at the pick on that axis; past the centre it mirrors, and
    // at the centre it keeps a tiny scale of the same sign instead of none.
    struct Case
    {
        double fAlong; ///< cursor at centre + along × (end − centre) on screen
        float fExpected;
    } const aCases[] = {{2.0, 2.0f}, {3.0, 3.0f}, {-1.0, -1.0f}, {0.0, 1e-4f}};
    for (const Case &c : aCases)
    {
        Reset();
        auto p = Make(TM::mScale);
        const QPointF cC = At(Vector()), cEnd = At(p->HandleEnd(0));
        PickAt(*p, cEnd);
        ASSERT_EQ(p->ActiveHandle(), TM::hX);
        DragTo(*p, cC + c.fAlong * (cEnd - cC)); // whole pixels: the centre lies on one
        EXPECT_NEAR(m_pPlacement->Scale().x, c.fExpected, 1e-5f) << c.fAlong;
        EXPECT_FLOAT_EQ(m_pPlacement->Scale().y, 1.0f);
        EXPECT_FLOAT_EQ(m_pPlacement->Scale().z, 1.0f);
        EXPECT_NEAR((m_pPlacement->TransformToWorld(m_pPlacement->Pivot(), 1.0f) - Vector()).Length(), 0.0f, 1e-4f);
    }
}

/// Tells which renderer heard of changed vertices.
class RecordingRenderer : public MeshRenderer
{
public:
    void OnVertexPositionChange(unsigned iVertex, unsigned iSecond) override { m_aCalls.push_back({iVertex, iSecond}); }
    std::vector<std::pair<unsigned, unsigned>> m_aCalls;
};

TEST_F(TransformationManipulatorTest, EndDragTurnsTheNormalsOfEveryLevelAfterAOneAxisScaleOnly)
{
    XGeometry *pCube = m_pView->m_cScene.AddGeometry(Cube(), 2);
    XTransformation *pPlacement = pCube->TransformationImpl();
    const Vector cTilted = Vector(1.0f, 0.0f, 1.0f).Normalized();
    std::vector<std::unique_ptr<RecordingRenderer>> aRenderers;
    for (unsigned l = 0; l < pCube->LevelCount(); ++l)
    {
        aRenderers.push_back(std::make_unique<RecordingRenderer>());
        pCube->Level(l)->AddChild(aRenderers.back().get(), false);
    }
    ASSERT_EQ(pCube->LevelCount(), 2u);

    struct Case
    {
        const char *pWhat;
        int iMode;
        Vector cScale; ///< the scale at the end of the drag, from 1
        Vector cNormal;
        bool bTold;
    } const aCases[] = {
        // x scaled by 2: the normal takes (1/2)² on x and is normalised again.
        {"one axis", TM::mScale, Vector(2.0f, 1.0f, 1.0f), Vector(0.25f, 0.0f, 1.0f).Normalized(), true},
        {"uniform", TM::mScale, Vector(3.0f, 3.0f, 3.0f), cTilted, false},
        {"rotation", TM::mRotate, Vector(1.0f, 1.0f, 1.0f), cTilted, false},
    };
    for (const Case &c : aCases)
    {
        pPlacement->SetScale(Vector(1.0f, 1.0f, 1.0f));
        for (unsigned l = 0; l < pCube->LevelCount(); ++l)
        {
            Mesh *pLevel = pCube->Level(l);
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
                pLevel->SetVertexNormal(v, cTilted);
            aRenderers[l]->m_aCalls.clear();
        }
        TM cManipulator(pPlacement, c.iMode, 0.0f, TM::hX); // a drag in progress on the X handle
        cManipulator.Pick();
        pPlacement->SetScale(c.cScale);
        cManipulator.EndDrag();
        EXPECT_EQ(cManipulator.ActiveHandle(), TM::hNone);
        for (unsigned l = 0; l < pCube->LevelCount(); ++l)
        {
            Mesh *pLevel = pCube->Level(l);
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
                ASSERT_NEAR((pLevel->VertexNormal(v) - c.cNormal).Length(), 0.0f, 1e-3f) << c.pWhat << " level " << l;
            const std::vector<std::pair<unsigned, unsigned>> aAll = {{~0u, ~0u}};
            EXPECT_EQ(aRenderers[l]->m_aCalls, c.bTold ? aAll : decltype(aAll){}) << c.pWhat << " level " << l;
        }
    }
    for (unsigned l = 0; l < pCube->LevelCount(); ++l)
        pCube->Level(l)->RemoveChild(aRenderers[l].get());
}

} // namespace
} // namespace kalvex::test
