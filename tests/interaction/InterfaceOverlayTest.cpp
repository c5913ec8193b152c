// The controller's own part of the overlay and of cursor tracking: the cursor icon of a
// plug-in brush, a brush that draws its own cursor, the marks reaching the canvas, the
// tracking step over the controller's state and the stroke smoothing that snapping turns off.
#include "InterfaceFixture.h"

#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "interaction/CursorEnvironment.h"
#include "interaction/ToolOverlay.h"

#include <QtGui/QImage>

using namespace kalvex;

namespace {

// Counts what reaches the view.
class CountingCanvas : public GUI::OverlayCanvas
{
public:
    int Width() const override { return 800; }
    int Height() const override { return 600; }
    void SetColor(float, float, float, float) override {}
    void DrawCircle(const Vector &, const Vector &, float, int, bool) override { ++m_iDrawings; }
    void DrawLine(const Vector &, const Vector &, bool) override { ++m_iDrawings; }
    void DrawRectangle(float, float, float, float, bool) override { ++m_iDrawings; }
    void DrawTriangle(const Vector &, const Vector &, const Vector &, bool) override { ++m_iDrawings; }
    void EndOverlay(bool) override { ++m_iEnds; }
    void LoadIdentityMatrices() override {}
    Vector ProjectToNormalized(const Vector &w) const override { return w; }
    Vector ProjectToPixels(const Vector &w) const override { return w; }
    Vector CameraForward() const override { return Vector(0, 0, 1); }
    Vector CameraUp() const override { return Vector(0, 1, 0); }
    int m_iDrawings = 0;
    int m_iEnds = 0;
};

// A plug-in brush with a cursor icon and, when asked, a cursor of its own.
class IconBrushOperation : public test::FakeBrushOperation
{
public:
    QString OverlayIcon() override { return m_sIcon; }
    QPoint OverlayOffset() override { return QPoint(1, -1); }
    bool HasCustomCursor() override { return m_bCustomCursor; }
    QString m_sIcon;
    bool m_bCustomCursor = false;
};

// An 800 × 600 view with a curve to snap to, picking nothing.
class SnappingView : public GUI::CursorEnvironment
{
public:
    bool ViewRectangle(QRect &outRectangle) const override
    {
        outRectangle = QRect(0, 0, 800, 600);
        return true;
    }
    void PickInView(PickerLS &outHits, float, float) override { outHits.Clear(); }
    void RedrawView() override {}
    void RedrawActiveCamera() override {}
    const NURBSCurve *SnapCurve() const override { return m_bCurve ? &m_cCurve : nullptr; }
    bool HasSelectedFaces() const override { return false; }
    bool SelectsPicked() const override { return false; }
    bool m_bCurve = false;
    NURBSCurve m_cCurve;
};

class ControllerOverlay : public test::InterfaceFixture
{
protected:
    ControllerOverlay() : m_pPrevious(GUI::Interface::SetOverlayCanvas(&m_cCanvas))
    {
        I().SetCurrentBrush(&m_cPluginBrush);
    }
    ~ControllerOverlay() override
    {
        I().SetCurrentBrush(nullptr);
        GUI::Interface::SetOverlayCanvas(m_pPrevious);
    }
    IconBrushOperation *UseOperation()
    {
        auto *pOperation = new IconBrushOperation;
        I().SetBrushOperation(pOperation);
        return pOperation;
    }

    CountingCanvas m_cCanvas;
    GUI::OverlayCanvas *m_pPrevious;
    Brush m_cPluginBrush{QStringLiteral("Plugged"), QStringLiteral("Plugged"), Brush::s_iClassBrushType};
};

} // namespace

TEST_F(ControllerOverlay, APluginBrushWithoutOperationDrawsNothing)
{
    I().DrawToolOverlay(0);
    EXPECT_EQ(m_cCanvas.m_iDrawings + m_cCanvas.m_iEnds, 0);
}

TEST_F(ControllerOverlay, TheOperationsIconIsShownOrHiddenAndACustomCursorStopsTheMarks)
{
    IconBrushOperation *pOperation = UseOperation();
    I().Icon().m_bShown = true;
    I().DrawToolOverlay(0);
    EXPECT_FALSE(I().Icon().m_bShown) << "no icon";
    EXPECT_EQ(m_cCanvas.m_iEnds, 1);

    QImage cImage(4, 4, QImage::Format_ARGB32);
    cImage.fill(Qt::red);
    pOperation->m_sIcon = m_cFolder.filePath("icon.png");
    ASSERT_TRUE(cImage.save(pOperation->m_sIcon));
    pOperation->m_bCustomCursor = true;
    I().DrawToolOverlay(0);
    EXPECT_TRUE(I().Icon().m_bShown);
    EXPECT_EQ(I().Icon().m_sFileName, pOperation->m_sIcon);
    EXPECT_EQ(I().Icon().m_fOpacity, 1.0f);
    EXPECT_EQ(I().Icon().m_fOffsetX, 1.0f);
    EXPECT_EQ(I().Icon().m_fOffsetY, -1.0f);
    EXPECT_EQ(m_cCanvas.m_iEnds, 1) << "the brush draws its own cursor";
}

TEST_F(ControllerOverlay, TheFramesPairNamesThePass)
{
    UseOperation();
    I().SetBrushCursorShown(true);
    // The plug-in brush works in screen space: a ring and two dots in pass 0; pass 1 has no
    // mirrored point to mark.
    I().DrawToolOverlay(1, 0);
    EXPECT_EQ(m_cCanvas.m_iDrawings, 3);
    I().DrawToolOverlay(0, 1);
    EXPECT_EQ(m_cCanvas.m_iDrawings, 3);
    EXPECT_EQ(m_cCanvas.m_iEnds, 2);
}

TEST_F(ControllerOverlay, TheRollIndicatorIsDrawnInTheCursorPassWhileShown)
{
    // The plug-in brush without an operation draws no marks of its own.
    I().ShowRollIndicator(QStringLiteral("icons/roll.png"), 0.5f);
    I().DrawToolOverlay(1);
    EXPECT_EQ(m_cCanvas.m_iDrawings + m_cCanvas.m_iEnds, 0) << "mirror passes show no indicator";
    I().DrawToolOverlay(0);
    EXPECT_GT(m_cCanvas.m_iDrawings, 0);
    EXPECT_EQ(m_cCanvas.m_iEnds, 1);

    I().HideRollIndicator();
    m_cCanvas.m_iDrawings = m_cCanvas.m_iEnds = 0;
    I().DrawToolOverlay(0);
    EXPECT_EQ(m_cCanvas.m_iDrawings + m_cCanvas.m_iEnds, 0);
}

TEST_F(ControllerOverlay, TrackingMovesTheControllersCursorAndSnappingStopsSmoothing)
{
    UseOperation();
    SnappingView cView;
    GUI::CursorEnvironment *pPrevious = GUI::CursorEnvironment::Install(&cView);
    I().CursorMoved(400, 150);
    EXPECT_FLOAT_EQ(I().CursorX(), 0.5f);
    EXPECT_FLOAT_EQ(I().CursorY(), 0.25f);
    EXPECT_TRUE(I().UsesStrokeSmoothing());
    cView.m_bCurve = true;
    EXPECT_TRUE(I().IsSnappingToCurve());
    EXPECT_FALSE(I().UsesStrokeSmoothing());
    I().SetSnapToCurve(false, 60);
    EXPECT_TRUE(I().UsesStrokeSmoothing());
    GUI::CursorEnvironment::Install(pPrevious);
}
