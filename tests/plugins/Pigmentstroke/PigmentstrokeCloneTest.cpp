// The clone source records: a Ctrl dab sets the source, the first dab after it fixes the
// offset that later dabs and strokes keep, each mirror side has its own records, a dab without
// a source asks for a Ctrl-click, and Blur samples under the brush with a zero offset.
#include "PaintSceneFixture.h"

#include "Camera.h"
#include "app/MainWindowParts.h"

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

/// A camera whose screen projection is an affine map of known values.
class AffineCamera : public Camera
{
public:
    // The shifts 7 and 9 cancel in a difference of two projected points, so a screen offset
    // depends on the scales alone. Points 3 apart in x and y give (300, 150, 0). The unequal
    // scales expose swapped axes, and the constant depth keeps the offset's z at 0.
    Vector Project(const Vector &v) const override { return Vector(100.0f * v.x + 7.0f, 50.0f * v.y + 9.0f, 0.5f); }
};

/// The capture's projection of the test: scale 10 and a shift, so no dab projects to the origin.
Matrix CaptureProjection()
{
    Matrix m;
    m.SetIdentity();
    m(0, 0) = m(1, 1) = m(2, 2) = 10.0f;
    // The shift matters because a record of zero counts as no source, which the test with the
    // source at the origin relies on.
    m(0, 3) = 3.0f;
    m(1, 3) = 4.0f;
    return m;
}

/// A clone scene: the camera, the projection, empty records, the status line recorded.
struct CloneScene : test::PaintSceneFixture
{
    // The clone records and the status list are static and outlive a scene, so each scene empties
    // them before its first dab.
    CloneScene()
    {
        m_pScene->m_pCamera = &m_cCamera;
        Pigmentstroke::ClearClonePositions();
        s_aStatus.clear();
        // The lambda captures nothing and therefore writes to the static list. Type and text are
        // joined, so a message of type 2 is recorded as "2 " followed by its text.
        detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
            s_aStatus << QStringLiteral("%1 %2").arg(iType).arg(sText);
        };
        m_pBrush->SetActiveConfiguration(m_cTools.Named("Clone"));
    }
    // The scene's camera pointer refers to a member of this struct, which is destroyed before the
    // base fixture, so it must be cleared here. The status hook is shared by the whole program and
    // is cleared too.
    ~CloneScene()
    {
        detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
        Pigmentstroke::ClearClonePositions();
        m_pScene->m_pCamera = nullptr;
    }
    /// One dab on the face, on the mirror side; whether the dab handed faces to paint.
    bool Dab(unsigned iFace, unsigned iSide = 0)
    {
        test::TouchingPigmentstroke &b = *m_pBrush;
        // Emptied first, so the result speaks for this dab alone and not for earlier ones of the
        // stroke.
        b.m_aOperated.clear();
        b.m_cProjection = CaptureProjection();
        // The mirror side is read from the shared current sample. It goes back to 0 after the dab
        // so that later code does not inherit side 1.
        BrushOperation::CurrentSample().m_iSide = iSide;
        const SurfacePoint cPoint = Point(iFace);
        AxisAlignedBoundingBox cDirty;
        b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.6f, 1.0f, b.BrushStrength(), cDirty);
        BrushOperation::CurrentSample().m_iSide = 0;
        return !b.m_aOperated.empty();
    }
    Vector Local(unsigned iFace) const { return Point(iFace).LocalPosition(); }
    // Uses the same matrix that Dab gives the brush, so expected values and records are in the
    // same space.
    Vector Captured(unsigned iFace) const { return CaptureProjection().ProjectedTransform(Local(iFace), 1.0f); }

    static inline QStringList s_aStatus;
    test::PaintTools m_cTools;
    AffineCamera m_cCamera;
};

constexpr auto s_eCtrl = BrushOperation::Modifier(2);
const Vector s_vZero(0.0f, 0.0f, 0.0f);

void ExpectNear(const Vector &a, const Vector &b, const char *pWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << pWhat;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << pWhat;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << pWhat;
}

} // namespace

TEST(PigmentstrokeClone, CtrlSetsTheSourceAndTheFirstDabFixesTheOffset)
{
    CloneScene s;
    test::TouchingPigmentstroke &b = *s.m_pBrush;
    b.BeginStroke(s.m_pLevel, s_eCtrl, BrushOperation::ttDefault);
    // Both dabs belong to one Ctrl stroke. The records checked below must be those of face 18, the
    // last one, and not of face 9.
    EXPECT_FALSE(s.Dab(9)) << "a Ctrl dab paints nothing";
    EXPECT_FALSE(s.Dab(18)) << "a Ctrl drag moves the source";
    b.EndStroke();
    // There is a record for each of the two mirror sides, even though only side 0 was dabbed.
    ASSERT_EQ(Pigmentstroke::s_aCloneProjected.ItemCount(), 2u);
    // Until a painting dab follows, this record holds the source's own screen point. The first
    // painting dab replaces it with the screen offset, as checked further down.
    ExpectNear(Pigmentstroke::s_aCloneScreen[0], s.m_cCamera.Project(s.Local(18)), "screen record");
    ExpectNear(Pigmentstroke::s_aCloneProjected[0], s.Captured(18), "source record");
    EXPECT_EQ(Pigmentstroke::s_aCloneOffset[0], s_vZero);

    b.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_TRUE(s.Dab(45));
    // The offset is dab minus source. Faces are unit quads, eight in a row, so 18 is column 2, row
    // 2 and 45 is column 5, row 5. That gives (30, 30, 0) in the capture and (300, 150, 0) on the
    // screen.
    const Vector vOffset = s.Captured(45) - s.Captured(18);
    const Vector vScreen = s.m_cCamera.Project(s.Local(45)) - s.m_cCamera.Project(s.Local(18));
    ExpectNear(Pigmentstroke::s_aCloneOffset[0], vOffset, "offset fixed by the first dab");
    ExpectNear(Pigmentstroke::s_aCloneScreen[0], vScreen, "screen offset");
    EXPECT_EQ(b.OverlayIcon(), QStringLiteral("Icons/sourcepicker.png"));
    // The overlay is placed from the brush back to the source, hence the minus signs: (-300, -150)
    // here.
    EXPECT_EQ(b.OverlayOffset(), QPoint(int(-vScreen.x), int(-vScreen.y)));
    // The dab under the brush reads the capture where the source lies.
    const TC cRead = b.StencilCoordinates(s.Local(45));
    // Captured(45) minus the offset is Captured(18), so the read lands on the source.
    EXPECT_NEAR(cRead.u, s.Captured(18).x, 1e-4f);
    EXPECT_NEAR(cRead.v, s.Captured(18).y, 1e-4f);
    EXPECT_TRUE(s.Dab(46));
    b.EndStroke();
    EXPECT_TRUE(b.OverlayIcon().isEmpty()) << "the stroke's end clears the icon";
    EXPECT_EQ(b.OverlayOffset(), QPoint());

    // A second stroke without Ctrl must reuse the offset. Had face 20 fixed a new one, the
    // comparison with vOffset below would fail.
    b.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_TRUE(s.Dab(20));
    b.EndStroke();
    ExpectNear(Pigmentstroke::s_aCloneOffset[0], vOffset, "later dabs and strokes keep the offset");
    EXPECT_TRUE(CloneScene::s_aStatus.isEmpty());
}

TEST(PigmentstrokeClone, WithoutASourceTheDabAsksForACtrlClick)
{
    for (const bool bZeroSource : {false, true})
    {
        SCOPED_TRACE(bZeroSource ? "source at the origin" : "no records");
        CloneScene s;
        if (bZeroSource)
            for (Store<Vector> *pRecords :
                 {&Pigmentstroke::s_aCloneScreen, &Pigmentstroke::s_aCloneProjected, &Pigmentstroke::s_aCloneOffset})
            {
                // Records that exist but are all zero must be refused just like missing ones, so a
                // check of the item count alone would not do.
                pRecords->SetItemCount(2, false);
                (*pRecords)[0] = (*pRecords)[1] = s_vZero;
            }
        s.m_pBrush->BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        EXPECT_FALSE(s.Dab(27));
        s.m_pBrush->EndStroke();
        // Comparing the whole list also proves that the message came exactly once for the stroke.
        EXPECT_EQ(CloneScene::s_aStatus,
                  QStringList{QStringLiteral(
                      "2 To use the Clone Tool, you must first Ctrl-click on the point you want to clone from.")});
    }
}

TEST(PigmentstrokeClone, EachMirrorSideKeepsItsOwnSourceAndOffset)
{
    CloneScene s;
    test::TouchingPigmentstroke &b = *s.m_pBrush;
    b.BeginStroke(s.m_pLevel, s_eCtrl, BrushOperation::ttDefault);
    // Faces 9 and 14 lie in columns 1 and 6 of the same row, mirrored about the plane's middle.
    s.Dab(9, 0);
    s.Dab(14, 1);
    b.EndStroke();
    b.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_TRUE(s.Dab(41, 0));
    EXPECT_TRUE(s.Dab(46, 1));
    b.EndStroke();
    ExpectNear(Pigmentstroke::s_aCloneProjected[0], s.Captured(9), "side 0 source");
    ExpectNear(Pigmentstroke::s_aCloneProjected[1], s.Captured(14), "side 1 source");
    ExpectNear(Pigmentstroke::s_aCloneOffset[0], s.Captured(41) - s.Captured(9), "side 0 offset");
    // Both offsets are (0, 40, 0), four rows up. Measured against side 0's source by mistake, side
    // 1 would get (50, 40, 0).
    ExpectNear(Pigmentstroke::s_aCloneOffset[1], s.Captured(46) - s.Captured(14), "side 1 offset");
}

TEST(PigmentstrokeClone, BlurSamplesUnderTheBrushWithAZeroOffset)
{
    CloneScene s;
    test::TouchingPigmentstroke &b = *s.m_pBrush;
    // Replaces the Clone tool that the scene selected.
    b.SetActiveConfiguration(s.m_cTools.Named("Blur"));
    b.BeginStroke(s.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_TRUE(s.Dab(27)) << "the first dab sets the source and paints";
    ExpectNear(Pigmentstroke::s_aCloneProjected[0], s.Captured(27), "source at the first dab");
    EXPECT_TRUE(s.Dab(36));
    b.EndStroke();
    // Checked after a dab on another face: Clone would have stored the distance from face 27 to
    // face 36 here, while Blur must leave zero.
    EXPECT_EQ(Pigmentstroke::s_aCloneOffset[0], s_vZero);
    const TC cRead = b.StencilCoordinates(s.Local(36));
    EXPECT_NEAR(cRead.u, s.Captured(36).x, 1e-4f) << "reads under the brush";
    EXPECT_TRUE(b.OverlayIcon().isEmpty());
    EXPECT_TRUE(CloneScene::s_aStatus.isEmpty());
}
