// The rectangle selection tool with its rubber band, the colour picking tool with the screen
// colour grab, and the functions that start the manipulator and selection drags, on a real
// scene and 3D view.
#include "FunctionBlockFixture.h"

#include "BrushOperation.h"
#include "Manipulator.h"
#include "PickerLS.h"
#include "Preferences.h"
#include "app/Interactivity.h"
#include "brush/Brush.h"
#include "foundation/XTransformation.h"
#include "gui/brushes/colour/QtavrinColorGrabWidget.h"
#include "interaction/Brusher.h"
#include "interaction/ColorPicker.h"
#include "interaction/RectangleSelector.h"
#include "mesh/XGeometry.h"
#include "objectmodel/OperationBuffer.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <memory>

namespace kalvex {
namespace {

/// A brush operation with a colour, kept as the text the tools write.
class ColouredOperation : public BrushOperation
{
public:
    // The colour is text with four numbers, so red reads "1 0 0 1". The attribute's own name is
    // "Color", whatever the member is called.
    AttributeInstance<QString> m_sColour{this, QStringLiteral("Color")};
};

/// The controller with two brush operations of its own: the one of the brush picked last
/// and, after a return to the previous brush, that brush's.
class PickingInterface : public GUI::Interface
{
public:
    using GUI::Interface::SelectBrush;
    // Null until the first SelectBrush, since m_pActive is set nowhere else.
    BrushOperation *ActiveBrushOperation() const override { return m_pActive; }
    // The using declaration above keeps the base class's other SelectBrush overloads visible,
    // which this override would otherwise hide.
    void SelectBrush(::Brush *pBrush, bool bUpdate) override
    {
        GUI::Interface::SelectBrush(pBrush, bUpdate);
        // While m_pPainting is null, or for a null brush, the test fails and the picking operation
        // is chosen. A test must therefore set m_pPainting before it selects that brush.
        m_pActive = pBrush && pBrush == m_pPainting ? &m_cPaintingOperation : m_pPickingOperation;
    }

    ::Brush *m_pPainting = nullptr;
    ColouredOperation m_cPaintingOperation;
    ColouredOperation m_cColouredPicking;
    BrushOperation m_cPlainPicking;
    // Can be pointed at m_cPlainPicking to test an operation that has no colour. The change takes
    // effect at the next SelectBrush.
    BrushOperation *m_pPickingOperation = &m_cColouredPicking;
    BrushOperation *m_pActive = nullptr;
};

class DragTools : public test::FunctionBlockFixture
{
protected:
    // Replaces the fixture's controller with a PickingInterface, makes four brushes and places the
    // camera. Without a display it does nothing, and the destructor leaves early on the same
    // condition.
    DragTools()
    {
        if (!m_bDisplay)
            return;
        // Destroys the old controller before the new one is built. The assignment alone would
        // construct the second while the first still lived.
        m_pInterface.reset();
        m_pInterface = std::make_unique<PickingInterface>();
        // The screen colour grab runs over the main window.
        m_pMainWindow = std::make_unique<QWidget>();
        detail::SetMainWindow(m_pMainWindow.get());
        // The first entry spells out std::pair and fixes the element type; the other entries are
        // converted to it. The number is the brush kind, by which the tools tell face, object and
        // other brushes apart.
        for (const auto &[pName, iKind] : {std::pair{"Paint", 1}, {"Faces", 6}, {"Objects", 5}, {"Picker", 27}})
            ::Brush::Create(-1, QLatin1String(pName), QLatin1String(pName), QString(), iKind, QStringLiteral("texturing"),
                            QString(), 0, 10.0f, 10.0f, true, true, true, false);
        // Ten units in front of the origin, looking along negative z. The manipulator test counts
        // its distance of 100 from here.
        Camera().SetPosition(Vector(0.0f, 0.0f, 10.0f));
        Camera().SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
    }
    ~DragTools() override
    {
        if (!m_bDisplay)
            return;
        // The manipulator is let go while the controller that refers to it still exists.
        m_pInterface->SetCurrentManipulator(nullptr);
        m_pInterface.reset();
        ::Brush::DeleteAll();
        // Preferences, presenter and main window live outside the fixture and would carry over
        // into the next test.
        Kernel()->Preferences()->faceselectionmode = 0;
        // One test's presenter captures a local variable by reference, which is gone by now, so
        // the function must not stay installed.
        QtavrinColorGrabWidget::SetPresenter({});
        // m_pMainWindow is destroyed after this body, so the global pointer has to be cleared
        // first.
        detail::SetMainWindow(nullptr);
    }
    // The cast is unchecked and holds because the constructor put a PickingInterface into
    // m_pInterface.
    PickingInterface &P() { return static_cast<PickingInterface &>(*m_pInterface); }
    std::unique_ptr<QWidget> m_pMainWindow;
    void Use(const char *pBrush) { I().SetCurrentBrush(::Brush::ByName(QLatin1String(pBrush))); }
    // Requests a redraw before painting, so that two pictures taken in turn can be compared for
    // what the tools add to the view.
    QImage Repaint()
    {
        Camera().RequestRedraw();
        return m_pView->Paint();
    }
};

TEST_F(DragTools, RectangleSelectorWorksOnlyWithASelectionBrush)
{
    Use("Paint");
    auto *pIdle = new GUI::RectangleSelector(0);
    pIdle->Press(0.2f, 0.2f);
    // -1 lies outside the normalised range and marks a selector that has no start point. The press
    // left it as it was because "Paint" is not a selection brush.
    EXPECT_EQ(pIdle->startX, -1.0f);
    // Even an idle selector registers itself as the active one, and its release has to clear that
    // entry.
    EXPECT_EQ(GUI::RectangleSelector::Active(), pIdle);
    const QImage cEmpty = Repaint();
    I().SetNormalizedCursor(0.8f, 0.8f);
    EXPECT_EQ(Repaint(), cEmpty) << "an inactive selector draws no band";
    pIdle->Release(0.8f, 0.8f);
    EXPECT_EQ(GUI::RectangleSelector::Active(), nullptr);

    // The rectangle in normalised device coordinates, whichever way it was dragged.
    Use("Faces");
    // The other selectors come from new and end with Release. This one lives on the stack and is
    // given no Release.
    GUI::RectangleSelector cSelector(2);
    cSelector.Press(0.8f, 0.9f);
    EXPECT_TRUE(cSelector.faces);
    // Each coordinate c becomes 2c - 1 and the pairs are then sorted. The drag goes from (0.8,
    // 0.9) to (0.2, 0.1), so x gives 0.6 and -0.6, and y gives 0.8 and -0.8; the smaller values
    // become left and bottom.
    const auto c = cSelector.RectangleTo(0.2f, 0.1f);
    EXPECT_FLOAT_EQ(c.m_fLeft, -0.6f);
    EXPECT_FLOAT_EQ(c.m_fBottom, -0.8f);
    EXPECT_FLOAT_EQ(c.m_fRight, 0.6f);
    EXPECT_FLOAT_EQ(c.m_fTop, 0.8f);
    Use("Objects");
    // A second press reads the current brush again, so the flag from the face brush does not
    // stick.
    cSelector.Press(0.1f, 0.1f);
    EXPECT_FALSE(cSelector.faces);
}

TEST_F(DragTools, RectanglePressBesideTheSurfaceClearsTheFaceSelection)
{
    XSubdivisionLevel &cLevel = *m_pView->AddSquare(2, 1.0f)->GetLowestLevel();
    Kernel()->Preferences()->faceselectionmode = 1;
    Use("Faces");
    // Selects face 0, makes a press and release with or without a hit under the cursor, and tells
    // whether the face is still selected.
    auto SelectedAfterPress = [&](bool bOverSurface) {
        cLevel.SetFaceSelected(0, true, false, false);
        I().ClearCursorHits();
        // A default PickHit is enough here: what counts is whether the hit list is empty.
        if (bOverSurface)
            I().CursorHits().m_aHits.push_back(std::make_unique<PickHit>());
        // Cleared after the face was selected, so that whatever the undo buffer holds afterwards
        // comes from the tool.
        I().ClearUndoHistory();
        auto *pSelector = new GUI::RectangleSelector(0);
        pSelector->Press(0.5f, 0.5f);
        pSelector->Release(0.6f, 0.6f);
        return cLevel.IsFaceSelected(0);
    };
    EXPECT_TRUE(SelectedAfterPress(true));
    EXPECT_TRUE(I().UndoBuffer()->IsEmpty());
    EXPECT_FALSE(SelectedAfterPress(false));
    EXPECT_FALSE(I().UndoBuffer()->IsEmpty()) << "one undo step";
    I().ClearCursorHits();
}

TEST_F(DragTools, TheViewDrawsTheRubberBand)
{
    Use("Faces");
    // The cursor is at the same place for both pictures, which leaves the band as their
    // difference.
    I().SetNormalizedCursor(0.75f, 0.75f);
    const QImage cEmpty = Repaint();
    auto *pSelector = new GUI::RectangleSelector(0);
    pSelector->Press(0.25f, 0.25f);
    // The band runs from the press point to the current cursor, here from (0.25, 0.25) to (0.75,
    // 0.75).
    I().SetNormalizedCursor(0.75f, 0.75f);
    const QImage cBand = Repaint();
    pSelector->Release(0.75f, 0.75f);
    EXPECT_EQ(Repaint(), cEmpty) << "the band goes with the release";
    // The lines lie on pixel edges moved by −0.375: look at the pixels around each point.
    auto Brightest = [](const QImage &cImage, double x, double y) {
        // Takes the largest channel of each of three pixels and returns the smallest of these, so
        // one dark pixel is enough to find the line. The pixels lie on a diagonal, which crosses
        // horizontal and vertical lines alike.
        int iDarkest = 255;
        for (int d = -1; d <= 1; ++d)
        {
            const QRgb c = cImage.pixel(int(x * cImage.width()) + d, int(y * cImage.height()) + d);
            iDarkest = std::min(iDarkest, std::max({qRed(c), qGreen(c), qBlue(c)}));
        }
        return iDarkest;
    };
    // One point on each side of the square. The square is symmetric about the centre, so the
    // points hit its sides whichever way the image's y axis runs.
    for (const auto &[x, y] : {std::pair{0.5, 0.25}, {0.25, 0.5}, {0.75, 0.6}, {0.6, 0.75}})
    {
        EXPECT_GT(Brightest(cEmpty, x, y), 60);
        EXPECT_LT(Brightest(cBand, x, y), 20) << x << ", " << y;
    }
    // A point inside the band keeps its colour: the band is an outline and not a filled area.
    EXPECT_EQ(cBand.pixel(int(0.4 * cBand.width()), int(0.4 * cBand.height())),
              cEmpty.pixel(int(0.4 * cEmpty.width()), int(0.4 * cEmpty.height())));
}

TEST_F(DragTools, ColourPickGoesToTheCurrentOperationThenToThePreviousBrush)
{
    // A red window in the screen's top left corner, grabbed by a release there.
    QWidget cRed;
    // Without a frame the red area starts exactly at the corner, so the screen point (20, 20) is
    // its middle.
    cRed.setWindowFlags(Qt::FramelessWindowHint);
    cRed.setAutoFillBackground(true);
    cRed.setPalette(QPalette(Qt::red));
    cRed.setGeometry(0, 0, 40, 40);
    cRed.show();
    // Until the display shows it there: a fresh X server maps the window a little later.
    QElapsedTimer cWaited;
    cWaited.start();
    QScreen *pScreen = QGuiApplication::primaryScreen();
    // Reads one screen pixel until it is red, for at most five seconds. Without a screen the first
    // half of the condition keeps the loop from using a null pointer. A timeout just ends the
    // wait, and the colour checks below then decide.
    while (cWaited.elapsed() < 5000 &&
           (!pScreen || pScreen->grabWindow(0, 20, 20, 1, 1).toImage().pixelColor(0, 0) != QColor(Qt::red)))
    {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    // The button is named as the one released while the set of held buttons is empty, as Qt
    // reports a release. sendEvent delivers at once and does not take ownership, so the event can
    // live on the stack.
    auto Release = [](QtavrinColorGrabWidget &cGrab) {
        QMouseEvent cEvent(QEvent::MouseButtonRelease, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(&cGrab, &cEvent);
    };
    auto Escape = [](QtavrinColorGrabWidget &cGrab) {
        QKeyEvent cEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&cGrab, &cEvent);
    };

    ColouredOperation &cPicking = P().m_cColouredPicking;
    // Set before the selection, because SelectBrush compares against it. Selecting "Paint" and
    // then "Picker" makes "Paint" the previous brush, to which the tool returns.
    P().m_pPainting = ::Brush::ByName(QStringLiteral("Paint"));
    P().m_cPaintingOperation.m_sColour.SetValue(QStringLiteral("0 0 1 1"), 0);
    I().SelectBrush(P().m_pPainting, true);
    I().SelectBrush(::Brush::ByName(QStringLiteral("Picker")), true);
    ASSERT_EQ(I().ActiveBrushOperation(), &cPicking);

    // Escape keeps every colour; the release still returns to the painting brush.
    QtavrinColorGrabWidget::SetPresenter(Escape);
    // Green in the picking operation and blue in the painting one: the later check can tell a
    // carried colour from one left alone.
    cPicking.m_sColour.SetValue(QStringLiteral("0 1 0 1"), 0);
    auto *pTool = new GUI::ColorPicker();
    pTool->Press(0.5f, 0.5f);
    // The presenter has already run inside Press, so the result can be checked before Release
    // deletes the tool.
    EXPECT_EQ(cPicking.m_sColour.Value(), QStringLiteral("0 1 0 1"));
    pTool->Release(0.5f, 0.5f);
    EXPECT_EQ(I().CurrentBrush(), P().m_pPainting);
    EXPECT_EQ(P().m_cPaintingOperation.m_sColour.Value(), QStringLiteral("0 1 0 1")) << "the unchanged colour is carried";

    // The last release made "Paint" current, so the picker has to be chosen again, which also
    // makes "Paint" the previous brush once more.
    I().SelectBrush(::Brush::ByName(QStringLiteral("Picker")), true);
    QtavrinColorGrabWidget::SetPresenter(Release);
    pTool = new GUI::ColorPicker();
    pTool->Press(0.5f, 0.5f);
    EXPECT_EQ(cPicking.m_sColour.Value(), QStringLiteral("1 0 0 1"));
    pTool->Release(0.5f, 0.5f);
    EXPECT_EQ(I().CurrentBrush(), P().m_pPainting);
    EXPECT_EQ(P().m_cPaintingOperation.m_sColour.Value(), QStringLiteral("1 0 0 1"));
}

TEST_F(DragTools, ColourPickerWithoutAColourOrAPreviousBrush)
{
    bool bGrabbed = false;
    QtavrinColorGrabWidget::SetPresenter([&bGrabbed](QtavrinColorGrabWidget &) { bGrabbed = true; });

    // The picking brush chosen first: the release only deletes the tool.
    P().m_pPickingOperation = &P().m_cPlainPicking;
    // The fixture's controller is new and has had no brush selected, so this first selection
    // leaves no previous brush.
    I().SelectBrush(::Brush::ByName(QStringLiteral("Picker")), true);
    ASSERT_EQ(I().PreviousBrush(), nullptr);
    auto *pTool = new GUI::ColorPicker();
    pTool->Press(0.5f, 0.5f);
    EXPECT_FALSE(bGrabbed) << "an operation without a colour opens no grab";
    pTool->Release(0.5f, 0.5f);
    EXPECT_EQ(I().CurrentBrush(), ::Brush::ByName(QStringLiteral("Picker")));

    // With a previous brush the release returns to it even without a colour.
    P().m_pPainting = ::Brush::ByName(QStringLiteral("Paint"));
    I().SelectBrush(P().m_pPainting, true);
    I().SelectBrush(::Brush::ByName(QStringLiteral("Picker")), true);
    pTool = new GUI::ColorPicker();
    pTool->Press(0.5f, 0.5f);
    pTool->Release(0.5f, 0.5f);
    EXPECT_EQ(I().CurrentBrush(), P().m_pPainting);
}

TEST_F(DragTools, ManipulateFunctionsTakeTheFirstTarget)
{
    EXPECT_EQ(Run(GUI::FunctionEvent::Press, "Manipulate position"), nullptr) << "no geometry, no manipulator";
    EXPECT_EQ(I().CurrentManipulator(), nullptr);

    XGeometry *pA = m_pView->AddSquare(1, 1.0f);
    XGeometry *pB = m_pView->AddSquare(1, 1.0f);
    // The camera stands at z = 10, hence 10 + 90 = 100.
    pB->TransformationImpl()->SetPosition(Vector(0.0f, 0.0f, -90.0f)); // 100 from the camera
    Repaint();
    // pB has a selected face while pA is the active geometry. The target check below shows that
    // the selected face wins.
    pB->GetLowestLevel()->SetFaceSelected(0, true, false, false);
    I().SetActiveGeometry(pA);
    auto *pTool = dynamic_cast<Manipulator *>(Run(GUI::FunctionEvent::Press, "Manipulate scale"));
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->Target(), pB->TransformationImpl());
    EXPECT_EQ(pTool->Mode(), Manipulator::mScale);
    // At a distance of 100 the expected size is 5, a twentieth of it.
    EXPECT_NEAR(pTool->Size(), 5.0f, 1e-3f);
    EXPECT_EQ(I().CurrentManipulator(), pTool);
    EXPECT_EQ(Run(GUI::FunctionEvent::Release, "Manipulate scale"), nullptr);

    // The modes are written as plain numbers, and the functions are run with Menu here, so they
    // must start a manipulator from a menu as well as from a key press.
    struct
    {
        const char *pName;
        int iMode;
    } const aModes[] = {{"Manipulate rotation", 2}, {"Manipulate position", 0}, {"Manipulate pivot", 3}};
    for (const auto &c : aModes)
    {
        auto *pMade = dynamic_cast<Manipulator *>(Run(GUI::FunctionEvent::Menu, c.pName));
        ASSERT_NE(pMade, nullptr) << c.pName;
        EXPECT_EQ(pMade->Mode(), c.iMode) << c.pName;
    }
}

TEST_F(DragTools, SelectionDragsSwapToTheOtherToolForBrushShapedFaceSelection)
{
    // iMode is compared with the rectangle selector's operation or the brusher's modifier,
    // whichever tool comes out, so both must share one numbering.
    struct
    {
        const char *pName;
        bool bRectangle; // the usual tool
        int iMode;
    } const aDrags[] = {{"Draw inverse", false, 2}, {"Rectangular select", true, 0}, {"Rectangular unselect", true, 2},
                        {"Rectangular toggle", true, 1}};
    for (const int iSelectionMode : {0, 1})
        for (const char *pBrush : {"Faces", "Objects"})
        {
            Kernel()->Preferences()->faceselectionmode = iSelectionMode;
            Use(pBrush);
            // The tools swap only if the selection mode is 1 and the face brush is current; the
            // other three combinations keep the usual tool.
            const bool bSwapped = iSelectionMode == 1 && QLatin1String(pBrush) == QLatin1String("Faces");
            for (const auto &c : aDrags)
            {
                SCOPED_TRACE(testing::Message() << c.pName << ", " << pBrush << ", mode " << iSelectionMode);
                // These tools get no Release that would delete them, so the pointer owns them and
                // frees them at the end of the round.
                const std::unique_ptr<GUI::Function> pTool(Run(GUI::FunctionEvent::Press, c.pName));
                // Unequal flags mean a rectangle: "Draw inverse" (false) when swapped (true), or
                // "Rectangular select" (true) when not swapped. Equal flags mean the brusher.
                if (c.bRectangle != bSwapped)
                {
                    auto *pRectangle = dynamic_cast<GUI::RectangleSelector *>(pTool.get());
                    ASSERT_NE(pRectangle, nullptr);
                    EXPECT_EQ(pRectangle->operation, c.iMode);
                }
                else
                {
                    auto *pBrusher = dynamic_cast<GUI::Brusher *>(pTool.get());
                    ASSERT_NE(pBrusher, nullptr);
                    EXPECT_EQ(pBrusher->modifier, c.iMode);
                }
                EXPECT_EQ(Run(GUI::FunctionEvent::Release, c.pName), nullptr);
            }
        }
}

} // namespace
} // namespace kalvex
