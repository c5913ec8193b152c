// The transformation manipulator on a real scene: a small square seen by the scene's
// perspective camera from 10 units away, so the handles are 0.5 units long.
#include "FunctionBlockFixture.h"

#include "Manipulator.h"
#include "foundation/XTransformation.h"
#include "interaction/Function.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtGui/QImage>

#include <cmath>

namespace kalvex {
namespace {

constexpr float s_fPi = 3.14159265f;

float Angle(const Vector &a, const Vector &b)
{
    return std::acos(std::clamp(a.Normalized() | b.Normalized(), -1.0f, 1.0f));
}

bool IsFinite(const Vector &v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class ManipulatorTest : public test::FunctionBlockFixture
{
protected:
    ManipulatorTest()
    {
        if (!m_bDisplay)
            return;
        Camera().SetPosition(Vector(0.0f, 0.0f, 10.0f));
        Camera().SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
        m_pGeometry = m_pView->AddSquare(1, 0.02f);
        m_pPlacement = m_pGeometry->TransformationImpl();
        Repaint(); // the camera takes its new view
    }
    ~ManipulatorTest() override
    {
        if (m_pInterface)
            m_pInterface->SetCurrentManipulator(nullptr);
    }

    QImage Repaint()
    {
        Camera().RequestRedraw();
        return m_pView->Paint();
    }
    std::unique_ptr<Manipulator> Make(int iMode, int iStart = Manipulator::None)
    {
        return std::unique_ptr<Manipulator>(Manipulator::Create(m_pPlacement, iMode, 1.0f, iStart, nullptr));
    }
    /// The normalised view position (x right, y down, 0 to 1) of a world point.
    QPointF At(const Vector &cWorld)
    {
        const Vector c = Camera().Project(cWorld);
        return QPointF(0.5 * (c.x + 1.0), 0.5 * (1.0 - c.y));
    }
    /// The cursor goes to the point (its change since the last position is kept), then the
    /// manipulator hears the move.
    void MoveTo(Manipulator &cManipulator, QPointF cAt)
    {
        I().SetNormalizedCursor(float(cAt.x()), float(cAt.y()));
        cManipulator.Move(float(cAt.x()), float(cAt.y()));
    }
    void PressAt(Manipulator &cManipulator, QPointF cAt)
    {
        I().SetNormalizedCursor(float(cAt.x()), float(cAt.y()));
        I().SetNormalizedCursor(float(cAt.x()), float(cAt.y()));
        cManipulator.Press(float(cAt.x()), float(cAt.y()));
    }
    /// The point on the ring of the axis (world, radius r about the origin) at angle t from
    /// the reference direction.
    static Vector OnRing(const Vector &cReference, const Vector &cSecond, float r, float t)
    {
        return (cReference * std::cos(t) + cSecond * std::sin(t)) * r;
    }

    XGeometry *m_pGeometry = nullptr;
    XTransformation *m_pPlacement = nullptr;
};

TEST_F(ManipulatorTest, HandlesKeepAShareOfTheCameraDistance)
{
    {
        auto pGizmo = Make(Manipulator::mPosition);
        EXPECT_FALSE(I().ShowsBrushCursor()) << "no brush cursor while a manipulator exists";
        EXPECT_FLOAT_EQ(pGizmo->ReferenceSize(), 1.0f);
        EXPECT_NEAR(pGizmo->HandleLength(), 0.5f, 1e-4f); // 0.05 × 10 / 1
        EXPECT_NEAR((pGizmo->HandleEnd(0) - Vector(0.5f, 0.0f, 0.0f)).Length(), 0.0f, 1e-4f);
        EXPECT_NEAR((pGizmo->HandleEnd(2) - Vector(0.0f, 0.0f, 0.5f)).Length(), 0.0f, 1e-4f);

        // Moved to ten times its distance, the handles grow with it.
        m_pPlacement->SetPosition(Vector(0.0f, 0.0f, -90.0f));
        pGizmo->Layout();
        EXPECT_NEAR((pGizmo->HandleEnd(1) - pGizmo->Centre()).Length(), 5.0f, 1e-3f);
    }
    EXPECT_TRUE(I().ShowsBrushCursor());

    // Scale and rotation handles follow the object's own axes, position handles the world's.
    m_pPlacement->SetPosition(Vector(0.0f, 0.0f, 0.0f));
    m_pPlacement->SetScale(Vector(2.0f, 2.0f, 2.0f));
    m_pPlacement->SetRotation(Vector(0.0f, 0.0f, 90.0f));
    auto pScale = Make(Manipulator::mScale);
    auto pMove = Make(Manipulator::mPosition);
    const Vector cLocalX = m_pPlacement->TransformToWorld(Vector(1.0f, 0.0f, 0.0f), 0.0f).Normalized();
    EXPECT_NEAR(Angle(pScale->HandleEnd(0) - pScale->Centre(), cLocalX), 0.0f, 1e-3f);
    EXPECT_NEAR((pScale->HandleEnd(0) - pScale->Centre()).Length(), 0.5f, 1e-3f);
    EXPECT_NEAR((pMove->HandleEnd(0) - pMove->Centre() - Vector(0.5f, 0.0f, 0.0f)).Length(), 0.0f, 1e-3f);
}

TEST_F(ManipulatorTest, PressGrabsTheHandleUnderTheCursor)
{
    // The Z handle points at the camera, so its end lies on the centre: the later one wins.
    struct Case
    {
        Vector cWorld;
        int iHandle;
    } const aCases[] = {
        {Vector(0.5f, 0.0f, 0.0f), Manipulator::X},
        {Vector(0.0f, 0.5f, 0.0f), Manipulator::Y},
        {Vector(0.0f, 0.0f, 0.0f), Manipulator::Z},
        {Vector(0.3f, 0.3f, 0.0f), Manipulator::None},
    };
    for (const Case &c : aCases)
    {
        auto pGizmo = Make(Manipulator::mPosition);
        PressAt(*pGizmo, At(c.cWorld));
        EXPECT_EQ(pGizmo->HandleState(), c.iHandle) << c.cWorld.x << " " << c.cWorld.y;
    }

    // Rotation: the X ring stands edge-on (a vertical line), the Y ring too (a horizontal
    // one); the Z ring (r 0.5) and the view ring (r 0.6) are circles, 0.04 apart on screen.
    const float r = 0.5f;
    const Case aRings[] = {
        {Vector(0.0f, 0.3536f, 0.3536f), Manipulator::X},
        {OnRing(Vector(1, 0, 0), Vector(0, 1, 0), r, 0.25f * s_fPi), Manipulator::Z},
        {OnRing(Vector(1, 0, 0), Vector(0, 1, 0), 1.2f * r, 0.25f * s_fPi), Manipulator::ViewRing},
        {Vector(1.5f, 1.5f, 0.0f), Manipulator::Free},
    };
    for (const Case &c : aRings)
    {
        auto pGizmo = Make(Manipulator::mRotation);
        PressAt(*pGizmo, At(c.cWorld));
        EXPECT_EQ(pGizmo->HandleState(), c.iHandle) << c.cWorld.x << " " << c.cWorld.y << " " << c.cWorld.z;
    }
}

TEST_F(ManipulatorTest, PressBesideEveryHandleChangesNothingButStillRecordsAStep)
{
    auto pGizmo = Make(Manipulator::mPosition);
    PressAt(*pGizmo, QPointF(0.9, 0.9));
    ASSERT_EQ(pGizmo->HandleState(), Manipulator::None);
    MoveTo(*pGizmo, QPointF(0.2, 0.2));
    EXPECT_EQ(m_pPlacement->Position(), Vector());
    I().ClearUndoHistory();
    pGizmo->Release(0.2f, 0.2f);
    EXPECT_FALSE(I().UndoBuffer()->IsEmpty());
    EXPECT_EQ(pGizmo->HandleState(), Manipulator::None) << "a persistent gizmo stays";
}

TEST_F(ManipulatorTest, ScaleDrags)
{
    // Free: each move multiplies by (1 + dx − dy), compounding; a factor of 0 keeps the scale.
    auto pFree = Make(Manipulator::mScale, Manipulator::Free);
    PressAt(*pFree, QPointF(0.5, 0.5));
    MoveTo(*pFree, QPointF(0.6, 0.5));
    MoveTo(*pFree, QPointF(0.7, 0.5));
    EXPECT_NEAR(m_pPlacement->Scale().x, 1.21f, 1e-4f);
    EXPECT_NEAR(m_pPlacement->Scale().z, 1.21f, 1e-4f);
    MoveTo(*pFree, QPointF(0.2, 0.5)); // dx − dy = −0.5
    MoveTo(*pFree, QPointF(0.2, 1.0)); // −0.5 again: half of 0.605
    EXPECT_NEAR(m_pPlacement->Scale().y, 0.3025f, 1e-4f);
    I().SetNormalizedCursor(0.0f, 0.0f);
    MoveTo(*pFree, QPointF(0.0f, 1.0)); // dy = 1: a factor of 0
    EXPECT_NEAR(m_pPlacement->Scale().y, 0.3025f, 1e-4f) << "a zero scale is refused";
    pFree.release()->Release(0.0f, 1.0f);

    // Along X: twice the press distance from the centre on screen doubles x only.
    m_pPlacement->SetScale(Vector(1.0f, 1.0f, 1.0f));
    auto pGizmo = Make(Manipulator::mScale);
    const QPointF cCentre = At(Vector()), cEnd = At(pGizmo->HandleEnd(0));
    PressAt(*pGizmo, cEnd);
    ASSERT_EQ(pGizmo->HandleState(), Manipulator::X);
    MoveTo(*pGizmo, cCentre + 2.0 * (cEnd - cCentre));
    EXPECT_NEAR(m_pPlacement->Scale().x, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_pPlacement->Scale().y, 1.0f);
    EXPECT_FLOAT_EQ(m_pPlacement->Scale().z, 1.0f);
}

TEST_F(ManipulatorTest, RotationDrags)
{
    // Free: −5 dx about the camera's up.
    auto pFree = Make(Manipulator::mRotation, Manipulator::Free);
    PressAt(*pFree, QPointF(0.5, 0.5));
    MoveTo(*pFree, QPointF(0.6, 0.5));
    const Vector cX = m_pPlacement->TransformToWorld(Vector(1, 0, 0), 0.0f);
    EXPECT_NEAR(Angle(cX, Vector(1, 0, 0)), 0.5f, 1e-3f);
    EXPECT_NEAR(Angle(m_pPlacement->TransformToWorld(Vector(0, 1, 0), 0.0f), Vector(0, 1, 0)), 0.0f, 1e-3f);
    pFree.release()->Release(0.6f, 0.5f); // a one-drag manipulator deletes itself

    // The Z ring: from 45° to 75° on the ring turns 30° about z.
    m_pPlacement->SetRotation(Vector(0.0f, 0.0f, 0.0f));
    auto pGizmo = Make(Manipulator::mRotation);
    PressAt(*pGizmo, At(OnRing(Vector(1, 0, 0), Vector(0, 1, 0), 0.5f, 0.25f * s_fPi)));
    ASSERT_EQ(pGizmo->HandleState(), Manipulator::Z);
    MoveTo(*pGizmo, At(OnRing(Vector(1, 0, 0), Vector(0, 1, 0), 0.5f, 75.0f * s_fPi / 180.0f)));
    EXPECT_NEAR(Angle(m_pPlacement->TransformToWorld(Vector(1, 0, 0), 0.0f), Vector(1, 0, 0)), s_fPi / 6.0f, 2e-3f);
    EXPECT_NEAR(Angle(m_pPlacement->TransformToWorld(Vector(0, 0, 1), 0.0f), Vector(0, 0, 1)), 0.0f, 1e-3f);
    pGizmo->Release(0.0f, 0.0f);

    // The X ring is seen edge-on: rays along it run parallel to its plane and give no angle;
    // the rotation holds instead of turning into NaN.
    m_pPlacement->SetRotation(Vector(0.0f, 0.0f, 0.0f));
    auto pEdge = Make(Manipulator::mRotation);
    PressAt(*pEdge, At(Vector(0.0f, 0.3536f, 0.3536f)));
    ASSERT_EQ(pEdge->HandleState(), Manipulator::X);
    MoveTo(*pEdge, QPointF(0.5, 0.3));
    EXPECT_TRUE(IsFinite(m_pPlacement->Rotation()));
}

TEST_F(ManipulatorTest, PositionAndPivotDrags)
{
    // Free: the centre follows the cursor at its depth, the object with it.
    auto pFree = Make(Manipulator::mPosition, Manipulator::Free);
    PressAt(*pFree, QPointF(0.5, 0.5));
    MoveTo(*pFree, QPointF(0.6, 0.45));
    const Vector c = Camera().Project(m_pPlacement->WorldPosition());
    EXPECT_NEAR(c.x, 0.2f, 1e-3f);
    EXPECT_NEAR(c.y, 0.1f, 1e-3f);
    EXPECT_NEAR(m_pPlacement->WorldPosition().z, 0.0f, 1e-3f) << "the depth is kept";
    pFree.release()->Release(0.6f, 0.45f);

    // Along X: only x changes.
    m_pPlacement->SetPosition(Vector());
    auto pGizmo = Make(Manipulator::mPosition);
    const QPointF cEnd = At(pGizmo->HandleEnd(0));
    PressAt(*pGizmo, cEnd);
    ASSERT_EQ(pGizmo->HandleState(), Manipulator::X);
    MoveTo(*pGizmo, cEnd + QPointF(0.05, 0.03));
    EXPECT_GT(m_pPlacement->Position().x, 0.1f);
    EXPECT_FLOAT_EQ(m_pPlacement->Position().y, 0.0f);
    EXPECT_FLOAT_EQ(m_pPlacement->Position().z, 0.0f);
    pGizmo->Release(0.0f, 0.0f);

    // A press on the Z end, which lies on the projected centre, has no screen direction: the
    // drag holds still instead of moving to NaN.
    m_pPlacement->SetPosition(Vector());
    auto pToCamera = Make(Manipulator::mPosition);
    PressAt(*pToCamera, At(Vector()));
    ASSERT_EQ(pToCamera->HandleState(), Manipulator::Z);
    MoveTo(*pToCamera, QPointF(0.7, 0.6));
    EXPECT_EQ(m_pPlacement->Position(), Vector());
    pToCamera->Release(0.0f, 0.0f);

    // Pivot: the pivot moves, the object stays.
    auto pPivot = Make(Manipulator::mPivot, Manipulator::Free);
    PressAt(*pPivot, QPointF(0.5, 0.5));
    MoveTo(*pPivot, QPointF(0.55, 0.5));
    EXPECT_GT(m_pPlacement->Pivot().x, 0.1f);
    EXPECT_NEAR(m_pPlacement->TransformToWorld(Vector(), 1.0f).Length(), 0.0f, 1e-4f);
}

TEST_F(ManipulatorTest, ReleaseRescalesNormalsAfterANonUniformScaleAndStoresOneStep)
{
    XSubdivisionLevel &cLevel = *m_pGeometry->GetLowestLevel();
    const Vector cTilted = Vector(1.0f, 0.0f, 1.0f).Normalized();
    auto ScaleDrag = [&](const Vector &cScale) {
        m_pPlacement->SetScale(Vector(1.0f, 1.0f, 1.0f));
        for (unsigned i = 0; i < cLevel.VertexCount(); ++i)
            cLevel.SetVertexNormal(i, cTilted);
        auto pFree = Make(Manipulator::mScale, Manipulator::Free);
        PressAt(*pFree, QPointF(0.5, 0.5));
        m_pPlacement->SetScale(cScale);
        pFree.release()->Release(0.5f, 0.5f);
        return cLevel.VertexNormal(0);
    };
    // x scaled by 2: the normal takes (1/2)² on x and is normalised again.
    const Vector cExpected = Vector(0.25f, 0.0f, 1.0f).Normalized();
    EXPECT_NEAR((ScaleDrag(Vector(2.0f, 1.0f, 1.0f)) - cExpected).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR((ScaleDrag(Vector(3.0f, 3.0f, 3.0f)) - cTilted).Length(), 0.0f, 1e-3f) << "uniform: untouched";
    EXPECT_NEAR((ScaleDrag(Vector(0.0f, 1.0f, 1.0f)) - cTilted).Length(), 0.0f, 1e-3f) << "no infinite normals";

    // The step restores the placement of the press, and only one undo is needed.
    m_pPlacement->SetScale(Vector(1.0f, 1.0f, 1.0f));
    I().ClearUndoHistory();
    auto pGizmo = Make(Manipulator::mPosition);
    const QPointF cEnd = At(pGizmo->HandleEnd(0));
    PressAt(*pGizmo, cEnd);
    MoveTo(*pGizmo, cEnd + QPointF(0.1, 0.0));
    ASSERT_GT(m_pPlacement->Position().x, 0.1f);
    pGizmo->Release(0.6f, 0.5f);
    EXPECT_GT(m_pPlacement->Position().x, 0.1f) << "stored, not executed";
    I().UndoFrom(I().UndoBuffer());
    EXPECT_EQ(m_pPlacement->Position(), Vector());
    EXPECT_TRUE(I().UndoBuffer()->IsEmpty());
}

TEST_F(ManipulatorTest, AOneDragManipulatorGivesThePreviousOneBack)
{
    Manipulator *pGizmo = Manipulator::Create(m_pPlacement, Manipulator::mRotation, 1.0f, Manipulator::None, nullptr);
    I().SetCurrentManipulator(pGizmo);
    GUI::Function *pTool = Run(GUI::FunctionEvent::Press, "Manipulate position");
    ASSERT_NE(pTool, nullptr);
    auto *pDrag = dynamic_cast<Manipulator *>(pTool);
    ASSERT_NE(pDrag, nullptr);
    EXPECT_EQ(I().CurrentManipulator(), pDrag);
    EXPECT_EQ(pDrag->Previous(), pGizmo);
    EXPECT_EQ(pDrag->Mode(), Manipulator::mPosition);
    EXPECT_EQ(pDrag->HandleState(), Manipulator::Free);
    EXPECT_NEAR(pDrag->Size(), 0.5f, 1e-4f); // 0.05 × 10

    m_pPlacement->SetPosition(Vector(1.0f, 0.0f, 0.0f)); // the gizmo must be laid out again
    pTool->Press(0.5f, 0.5f);
    pTool->Release(0.5f, 0.5f);
    EXPECT_EQ(I().CurrentManipulator(), pGizmo);
    EXPECT_NEAR((pGizmo->Centre() - Vector(1.0f, 0.0f, 0.0f)).Length(), 0.0f, 1e-4f);
}

TEST_F(ManipulatorTest, DrawsItsHandlesOverTheView)
{
    // A narrow view from the side, so the handles are large and apart.
    Camera().SetPosition(Vector(6.0f, 5.0f, 8.0f));
    Camera().SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    Camera().SetFOV(Camera().FOV() * 0.25f);
    auto Pixel = [&](const QImage &cImage, const Vector &cWorld) {
        const QPointF p = At(cWorld);
        return cImage.pixel(int(p.x() * cImage.width()), int(p.y() * cImage.height()));
    };
    auto Dominant = [](QRgb c, int iChannel) {
        const int a[3] = {qRed(c), qGreen(c), qBlue(c)};
        return a[iChannel] > 120 && a[(iChannel + 1) % 3] < 60 && a[(iChannel + 2) % 3] < 60;
    };

    const QImage cEmpty = Repaint();
    Manipulator *pGizmo = Manipulator::Create(m_pPlacement, Manipulator::mPosition, 1.0f, Manipulator::None, nullptr);
    I().SetCurrentManipulator(pGizmo);
    const QImage cPosition = Repaint();
    const QRgb cCentre = Pixel(cPosition, pGizmo->Centre());
    EXPECT_GT(std::min({qRed(cCentre), qGreen(cCentre), qBlue(cCentre)}), 150) << "a white sphere at the pivot";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Dominant(Pixel(cPosition, pGizmo->HandleEnd(i)), i)) << "cone " << i;

    I().SetCurrentManipulator(Manipulator::Create(m_pPlacement, Manipulator::mScale, 1.0f, Manipulator::None, nullptr));
    const QImage cScale = Repaint();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Dominant(Pixel(cScale, I().CurrentManipulator()->HandleEnd(i)), i)) << "box " << i;

    // Rotation: the view ring is black; a point on the Z ring is blue.
    I().SetCurrentManipulator(Manipulator::Create(m_pPlacement, Manipulator::mRotation, 1.0f, Manipulator::None, nullptr));
    const QImage cRotation = Repaint();
    Manipulator &cRings = *I().CurrentManipulator();
    const float r = (cRings.HandleEnd(0) - cRings.Centre()).Length();
    const Vector cForward = Camera().Forward();
    const Vector cAcross = (cForward & Vector(0, 1, 0)).Normalized();
    // The ring is one pixel wide: look at a few pixels around its projected point.
    const QPointF cOnViewRing = At(cRings.Centre() + cAcross * (1.2f * r));
    auto Darkest = [&](const QImage &cImage) {
        int iDarkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
            {
                const QRgb c = cImage.pixel(int(cOnViewRing.x() * cImage.width()) + dx,
                                            int(cOnViewRing.y() * cImage.height()) + dy);
                iDarkest = std::min(iDarkest, std::max({qRed(c), qGreen(c), qBlue(c)}));
            }
        return iDarkest;
    };
    EXPECT_GT(Darkest(cEmpty), 60) << "the background there is not dark";
    EXPECT_LT(Darkest(cRotation), 40);

    // A target that holds no geometry is not drawn by the view.
    XTransformation cBare;
    I().SetCurrentManipulator(Manipulator::Create(&cBare, Manipulator::mPosition, 1.0f, Manipulator::None, nullptr));
    EXPECT_EQ(Repaint(), cEmpty);
    I().SetCurrentManipulator(nullptr);

    // Every state the drawing changed is back.
    m_pView->m_pView->makeCurrent();
    test::LogCapture cLog;
    Kernel()->GLCheckStates("manipulator test", "draw", 1);
    const QString sBefore = cLog.Text();
    cLog.Clear();
    pGizmo = Manipulator::Create(m_pPlacement, Manipulator::mRotation, 1.0f, Manipulator::None, nullptr);
    pGizmo->Draw(false);
    Kernel()->GLCheckStates("manipulator test", "draw", 1);
    EXPECT_EQ(cLog.Text(), sBefore);
    delete pGizmo;
    m_pView->m_pView->doneCurrent();
}

TEST_F(ManipulatorTest, HandlesSnapBackOnceTheSizeChangedTwofold)
{
    auto pGizmo = Make(Manipulator::mScale);
    m_pPlacement->SetScale(Vector(1.5f, 1.5f, 1.5f));
    pGizmo->Draw(false); // outside a paint: only the sizes are kept
    EXPECT_FLOAT_EQ(pGizmo->ReferenceSize(), 1.0f) << "within twice: the handles grow with the object";
    m_pPlacement->SetScale(Vector(3.5f, 3.5f, 3.5f));
    pGizmo->Draw(false);
    EXPECT_NEAR(pGizmo->ReferenceSize(), 3.5f, 1e-4f);
    pGizmo->Layout();
    EXPECT_NEAR((pGizmo->HandleEnd(0) - pGizmo->Centre()).Length(), 0.5f, 1e-3f) << "5% of 10 again";
}

} // namespace
} // namespace kalvex
