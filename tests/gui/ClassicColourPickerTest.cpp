// The classic chooser's strip and square pickers and its dialog: the mappings, picking by mouse
// with the signals it sends and the areas it repaints, the cached pictures probed by pixel, the
// dialog's grid and wiring, "Add to Palette" and the starting swatch.
#include "gui/brushes/colour/ColourDisplay.h"
#include "gui/brushes/colour/ColourLabel.h"
#include "gui/brushes/colour/ColourLineEdit.h"
#include "gui/brushes/colour/HorizPicker.h"
#include "gui/brushes/colour/ModeComboBox.h"
#include "gui/brushes/colour/SquarePicker.h"
#include "gui/dialogs/ColourPicker.h"
#include "gui/dialogs/ModalDialogRunner.h"

#include "GuiApplication.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

// Each pair is an axis kind and its largest value: axis 0 runs across the square, axis 1 up the
// square, axis 2 along the strip. The colour is set first, because syncFromHsv at the end brings
// the remaining values into line with it.
Colour WithAxes(QColor c, int iKind0, int iMax0, int iKind1, int iMax1, int iKind2, int iMax2)
{
    Colour cColour;
    cColour.color = c;
    cColour.setAxes(iKind0, iMax0, iKind1, iMax1, iKind2, iMax2);
    cColour.syncFromHsv();
    return cColour;
}

// Hue ends at 359 and not 255, since 360 would be the same hue as 0.
Colour HueStrip(QColor c)
{
    return WithAxes(c, Colour::Saturation, 255, Colour::Value, 255, Colour::Hue, 359);
}

// An empty spy gives a default Colour, so a signal that never came fails the comparison instead of
// reading past the end of the list.
Colour LastColour(const QSignalSpy &cSpy)
{
    return cSpy.isEmpty() ? Colour() : cSpy.last().at(0).value<Colour>();
}

/// Regions of the paint events a widget receives, with the count of a spy at that moment.
struct PaintRegionLog : QObject
{
    // The filter sees an event before the widget does, so the spy count it notes is the one from
    // before the painting. The spy is not owned and has to outlive the log.
    explicit PaintRegionLog(QWidget *pWidget, const QSignalSpy *pSpy) : m_pSpy(pSpy) { pWidget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
        {
            // Both lists grow together, so entry i of one belongs to entry i of the other.
            aRegions << static_cast<QPaintEvent *>(pEvent)->region();
            aSignalsBefore << int(m_pSpy->size());
        }
        // Returning false passes the event on, so the widget still paints.
        return false;
    }
    QList<QRegion> aRegions;
    QList<int> aSignalsBefore;
    const QSignalSpy *m_pSpy;
};

// A move reports no button as its cause, only the left one as held. sendEvent returns after the
// widget has handled it, so spies can be read at once, and the position may lie outside the
// widget.
void MoveHeld(QWidget *pWidget, QPoint p)
{
    QMouseEvent cMove(QEvent::MouseMove, p, pWidget->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &cMove);
}

// Used as a base class because bases are built before members: the application then exists before
// the widgets that the fixtures hold as members.
struct ClassicPickerApplication
{
    ClassicPickerApplication() { kalvex::test::GuiApplication(); }
};

class HorizPickerTest : public testing::Test, private ClassicPickerApplication
{
protected:
    // A widget that is never shown gets no layout, so the size the mapping is tested with is set
    // here.
    HorizPickerTest() { m_cStrip.resize(265, 25); }
    HorizPicker m_cStrip;
    // Connects on construction, so it has to be declared after the strip.
    QSignalSpy m_cSpy{&m_cStrip, &HorizPicker::newC};
};

class SquarePickerTest : public testing::Test, private ClassicPickerApplication
{
protected:
    // The size hint of an unframed square is 255 by 255, which gives pixel indices from 0 to 254
    // on both axes.
    SquarePickerTest() { m_cSquare.resize(m_cSquare.sizeHint()); }
    SquarePicker m_cSquare;
    QSignalSpy m_cSpy{&m_cSquare, &SquarePicker::newC};
};

} // namespace

TEST_F(HorizPickerTest, ShapeAndMapping)
{
    EXPECT_EQ(m_cStrip.minimumSize(), QSize(265, 25));
    EXPECT_TRUE(m_cStrip.testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_EQ(m_cStrip.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(m_cStrip.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    m_cStrip.setC(HueStrip(QColor(10, 20, 30)));
    // The values agree with (x - 10) * 359 / 255 cut toward zero: x = 137 gives 127 * 359 / 255 =
    // 178.8, so 178, and x = 0 gives -14. valueAt does not clamp; picking does.
    const struct
    {
        int x, iValue;
    } aValues[] = {{10, 0}, {265, 359}, {137, 178}, {0, -14}, {300, 408}};
    for (const auto &c : aValues)
        EXPECT_EQ(m_cStrip.valueAt(c.x), c.iValue) << c.x;
    // The marker goes the other way, from 9 on: 178 * 255 / 359 = 126.4, so 126 + 9 = 135. It lies
    // one pixel left of the x that picks the lowest value, which is 10.
    const struct
    {
        int iValue, x;
    } aMarkers[] = {{0, 9}, {359, 264}, {178, 135}};
    for (const auto &c : aMarkers)
        EXPECT_EQ(m_cStrip.markerX(c.iValue), c.x) << c.iValue;
    // Without a strip range nothing is picked or divided by.
    HorizPicker cEmpty;
    cEmpty.resize(265, 25);
    // With a range of zero the marker rests at the left end, whatever value is asked for.
    EXPECT_EQ(cEmpty.markerX(5), 9);
    QSignalSpy cEmptySpy(&cEmpty, &HorizPicker::newC);
    QTest::mousePress(&cEmpty, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(cEmptySpy.isEmpty());
    // Grabbing makes the widget paint, which has to work without a picture too.
    EXPECT_FALSE(cEmpty.grab().isNull());
}

TEST_F(HorizPickerTest, PickingSendsOnlyChanges)
{
    // Hue 178 is what x = 137 maps to, so the press below hits the value already set and sends
    // nothing.
    const QColor cStart = QColor::fromHsv(178, 200, 100);
    m_cStrip.setC(HueStrip(cStart));
    QTest::mousePress(&m_cStrip, Qt::LeftButton, {}, QPoint(137, 10));
    EXPECT_TRUE(m_cSpy.isEmpty()) << "the current value";
    MoveHeld(&m_cStrip, QPoint(40, 10));
    ASSERT_EQ(m_cSpy.size(), 1);
    // 30 * 359 / 255 = 42.2, so the hue is 42.
    const int iHue = m_cStrip.valueAt(40);
    EXPECT_EQ(LastColour(m_cSpy).color, QColor::fromHsv(iHue, 200, 100));
    EXPECT_NEAR(LastColour(m_cSpy).h, iHue, 1e-2);
    // Only y differs, and the strip goes by x, so the value stays and no signal follows.
    MoveHeld(&m_cStrip, QPoint(40, 12));
    EXPECT_EQ(m_cSpy.size(), 1);
    // Beyond the left end every move sends the clamped value again.
    for (int i = 0; i < 3; ++i)
        MoveHeld(&m_cStrip, QPoint(-20 - i, 10));
    // One signal from before and three from the moves. At x = -20 the unclamped value is -42,
    // which differs from the held 0 each time, so the clamped 0 is sent again.
    ASSERT_EQ(m_cSpy.size(), 4);
    EXPECT_EQ(LastColour(m_cSpy).color.hue(), 0);
    // Far past the right end the mapping gives 549, which is clamped to 359.
    MoveHeld(&m_cStrip, QPoint(400, 10));
    EXPECT_EQ(LastColour(m_cSpy).color.hue(), 359);
    // A red strip keeps the doubles in RGB.
    m_cStrip.setC(WithAxes(QColor(10, 200, 30), Colour::Blue, 255, Colour::Green, 255, Colour::Red, 255));
    QTest::mousePress(&m_cStrip, Qt::LeftButton, {}, QPoint(265, 10));
    // x = 265 is the top of the range, so red becomes 255 while green and blue keep the values
    // they were set with.
    EXPECT_EQ(LastColour(m_cSpy).color, QColor(255, 200, 30));
    EXPECT_DOUBLE_EQ(LastColour(m_cSpy).r, 1.0);
}

TEST_F(HorizPickerTest, PictureAndMarker)
{
    m_cStrip.setC(WithAxes(QColor(10, 200, 30), Colour::Blue, 255, Colour::Green, 255, Colour::Red, 255));
    // grab renders the widget into a pixmap without showing it.
    QImage cImage = m_cStrip.grab().toImage();
    // A red strip runs from black to pure red whatever green and blue are.
    EXPECT_EQ(cImage.pixelColor(5, 5), QColor(0, 0, 0));
    const QColor cEnd = cImage.pixelColor(5 + 254, 5);
    // Column i of the picture lies at x = 5 + i and has the colour of valueAt(i). For column 254
    // that is 254 - 10 = 244 on a range of 255.
    EXPECT_EQ(cEnd.red(), m_cStrip.valueAt(254));
    EXPECT_EQ(cEnd.green() + cEnd.blue(), 0);
    for (int i : {0, 60, 128, 200})
        EXPECT_EQ(cImage.pixel(5 + i, 7), m_cStrip.colour().stripColour(m_cStrip.valueAt(i)).rgb()) << i;
    // The marker triangle under the current red (10) in the window-text colour, the area
    // beside it in the window colour.
    const int a = m_cStrip.markerX(10);
    // For red 10 the marker is at 9 + 10 = 19, so the probes fall on x = 15 inside the triangle
    // and x = 39 beside it, both in row 18.
    EXPECT_EQ(cImage.pixelColor(a - 4, 25 - 7), m_cStrip.palette().color(QPalette::WindowText));
    EXPECT_EQ(cImage.pixelColor(a + 20, 25 - 7), m_cStrip.palette().color(QPalette::Window));

    // Changing the strip's axis has to replace the cached picture. A hue strip is drawn at full
    // saturation and value, so the dull start colour does not show in it.
    m_cStrip.setC(HueStrip(QColor(10, 200, 30)));
    cImage = m_cStrip.grab().toImage();
    EXPECT_EQ(cImage.pixel(5, 5), QColor::fromHsv(0, 255, 255).rgb());
    EXPECT_EQ(cImage.pixel(5 + 128, 5), QColor::fromHsv(m_cStrip.valueAt(128), 255, 255).rgb());
}

TEST_F(SquarePickerTest, ShapeAndMapping)
{
    EXPECT_EQ(m_cSquare.sizeHint(), QSize(255, 255));
    SquarePicker cFramed;
    cFramed.setFrameStyle(QFrame::Box | QFrame::Plain);
    cFramed.setLineWidth(3);
    // The frame adds its width on both sides: 255 + 2 * 3 = 261.
    EXPECT_EQ(cFramed.sizeHint(), QSize(261, 261));
    EXPECT_TRUE(m_cSquare.testAttribute(Qt::WA_NoSystemBackground));

    m_cSquare.setC(HueStrip(QColor::fromHsv(100, 255, 0)));
    // Across, the index is scaled by 255 / 254 and cut, so 127 gives 127 and the last pixel 254
    // reaches 255. Upwards, that result is taken from 255, so 127 gives 128. Indices outside the
    // square are not clamped here.
    const struct
    {
        int i, x, y;
    } aCases[] = {{0, 0, 255}, {254, 255, 0}, {127, 127, 128}, {-10, -10, 265}};
    for (const auto &c : aCases)
    {
        EXPECT_EQ(m_cSquare.valueAtX(c.i), c.x) << c.i;
        EXPECT_EQ(m_cSquare.valueAtY(c.i), c.y) << c.i;
    }
    // Full saturation puts the marker at the right edge and value 0 at the bottom; the next case
    // is the opposite corner.
    EXPECT_EQ(m_cSquare.markerPos(), QPoint(254, 254));
    m_cSquare.setC(HueStrip(QColor::fromHsv(100, 0, 255)));
    EXPECT_EQ(m_cSquare.markerPos(), QPoint(0, 0));
}

TEST_F(SquarePickerTest, DraggingClampsRepaintsTheMarkerBoxesAndThenSends)
{
    m_cSquare.setC(HueStrip(QColor::fromHsv(100, 128, 128)));
    m_cSquare.show();
    // Paint events come only once the window is exposed, and the repaint check below depends on
    // them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_cSquare));
    // Left of and below the square, so both axes are clamped to 0; the move that follows leaves at
    // the opposite corner and clamps both to 255.
    QTest::mousePress(&m_cSquare, Qt::LeftButton, {}, QPoint(-30, 400));
    EXPECT_EQ(LastColour(m_cSpy).color.saturation(), 0);
    EXPECT_EQ(LastColour(m_cSpy).color.value(), 0);
    MoveHeld(&m_cSquare, QPoint(400, -30));
    EXPECT_EQ(LastColour(m_cSpy).color, QColor::fromHsv(100, 255, 255));

    // Installed after the window has been exposed and the earlier picks are done, so the log holds
    // the paint of the next move alone.
    PaintRegionLog cLog(&m_cSquare, &m_cSpy);
    const int iBefore = int(m_cSpy.size());
    const QPoint cOld = m_cSquare.markerPos();
    MoveHeld(&m_cSquare, QPoint(100, 60));
    ASSERT_EQ(m_cSpy.size(), iBefore + 1);
    const QPoint cNew = m_cSquare.markerPos();
    EXPECT_EQ(LastColour(m_cSpy).color, QColor::fromHsv(100, m_cSquare.valueAtX(100), m_cSquare.valueAtY(60)));
    // No event loop runs between the move and this check, so the widget has to repaint
    // synchronously; a paint merely scheduled would not be logged yet.
    ASSERT_EQ(cLog.aRegions.size(), 1) << "one repaint at once";
    // The two 20 × 20 boxes (the paint engine may hand them over as their bounding rectangle).
    const QRegion cBoxes = (QRegion(QRect(cOld - QPoint(9, 9), QSize(20, 20))) | QRect(cNew - QPoint(9, 9), QSize(20, 20))) & m_cSquare.rect();
    EXPECT_TRUE(cBoxes.boundingRect().contains(cLog.aRegions[0].boundingRect()));
    // QRegion::contains is already true for a rectangle that overlaps the region, so these two
    // checks ask that both boxes are touched, while the one above limits how far the paint may
    // reach.
    EXPECT_TRUE(cLog.aRegions[0].contains(*cBoxes.begin()));
    EXPECT_TRUE(cLog.aRegions[0].contains(*(cBoxes.end() - 1)));
    EXPECT_EQ(cLog.aSignalsBefore[0], iBefore) << "repainted before the colour is sent";
}

TEST_F(SquarePickerTest, PictureAndMarkerColour)
{
    m_cSquare.setC(HueStrip(QColor::fromHsv(100, 255, 200)));
    QImage cImage = m_cSquare.grab().toImage();
    // The bottom left pixel has saturation 0 and value 0, so it is black for every hue.
    EXPECT_EQ(cImage.pixel(0, 254), QColor::fromHsv(100, 0, 0).rgb());
    EXPECT_EQ(cImage.pixel(200, 50), QColor::fromHsv(100, m_cSquare.valueAtX(200), m_cSquare.valueAtY(50)).rgb());
    // The marker turns from white to black between value 80 and 81, so that it stands out against
    // the colour below it.
    const struct
    {
        int iValue;
        QColor cMarker;
    } aCases[] = {{80, Qt::white}, {81, Qt::black}, {200, Qt::black}, {0, Qt::white}};
    for (const auto &c : aCases)
    {
        m_cSquare.setC(HueStrip(QColor::fromHsv(100, 128, c.iValue)));
        cImage = m_cSquare.grab().toImage();
        const QPoint cMarker = m_cSquare.markerPos();
        // Probed two pixels right of and above the centre. With saturation 128 the marker is far
        // enough from the sides for both probes to lie inside the picture, also at value 0.
        EXPECT_EQ(cImage.pixelColor(cMarker + QPoint(2, 0)), c.cMarker) << c.iValue;
        EXPECT_EQ(cImage.pixelColor(cMarker + QPoint(0, -2)), c.cMarker) << c.iValue;
    }
    // A new strip value rebuilds the picture.
    m_cSquare.setC(HueStrip(QColor::fromHsv(200, 255, 200)));
    cImage = m_cSquare.grab().toImage();
    // The same pixel as in the first picture, so a stale cache would still show hue 100.
    EXPECT_EQ(cImage.pixel(200, 50), QColor::fromHsv(200, m_cSquare.valueAtX(200), m_cSquare.valueAtY(50)).rgb());
    // Without axis ranges there is no picture and nothing to pick.
    SquarePicker cEmpty;
    cEmpty.resize(255, 255);
    QSignalSpy cEmptySpy(&cEmpty, &SquarePicker::newC);
    QTest::mousePress(&cEmpty, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(cEmptySpy.isEmpty());
    EXPECT_FALSE(cEmpty.grab().isNull());
}

namespace {

class ClassicColourPickerTest : public testing::Test, private ClassicPickerApplication
{
protected:
    ClassicColourPickerTest()
    {
        // The dialog's widgets are looked up by type. The pointers belong to the dialog, and the
        // first test asserts that none of them is null.
        m_pStrip = m_cDialog.findChild<HorizPicker *>();
        m_pSquare = m_cDialog.findChild<SquarePicker *>();
        m_pFields = m_cDialog.findChild<ColourDisplay *>();
        m_pMode = m_cDialog.findChild<ModeComboBox *>();
        // Two labels share one type: the clickable one is the start swatch, the other shows the
        // current colour.
        for (ColourLabel *p : m_cDialog.findChildren<ColourLabel *>())
            (p->clickable ? m_pStart : m_pCurrent) = p;
        // The eye-dropper is recognised by having no text; a further button in the dialog would
        // upset this choice.
        for (QPushButton *p : m_cDialog.findChildren<QPushButton *>())
            (p->text().isEmpty() ? m_pDropper : m_pAdd) = p;
    }
    // The runner is global, so it is reset here to keep one test's answer from reaching the next.
    ~ClassicColourPickerTest() override { GUI::SetModalDialogRunner({}); }

    QString FieldText(int i) const
    {
        // The six fields fill column 1 and then column 3, three rows each, so field 4 is in row 1
        // of column 3. An index outside 0 to 5 has no field to read.
        auto *pGrid = qobject_cast<QGridLayout *>(m_pFields->layout());
        return qobject_cast<QLineEdit *>(pGrid->itemAtPosition(i % 3, i < 3 ? 1 : 3)->widget())->text();
    }
    /// Answers the name dialog with a text, or cancels it.
    void Answer(const QString &sName, bool bAccept)
    {
        // Captures by value, because the runner is called after Answer has returned and its
        // arguments may be gone.
        GUI::SetModalDialogRunner([=](QDialog &cDialog) {
            auto *pInput = qobject_cast<QInputDialog *>(&cDialog);
            EXPECT_TRUE(pInput);
            // A gtest ASSERT returns without a value and cannot be used in a lambda that returns
            // int, hence the EXPECT and the return by hand.
            if (!pInput)
                return int(QDialog::Rejected);
            EXPECT_EQ(pInput->windowTitle(), "Add To Palette");
            EXPECT_EQ(pInput->labelText(), "Colour:");
            EXPECT_TRUE(pInput->textValue().isEmpty());
            // The text is set even when the dialog is to be cancelled, so that a name that is
            // typed and then dropped is covered.
            pInput->setTextValue(sName);
            return int(bAccept ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    ColourPicker m_cDialog;
    HorizPicker *m_pStrip = nullptr;
    SquarePicker *m_pSquare = nullptr;
    ColourDisplay *m_pFields = nullptr;
    ModeComboBox *m_pMode = nullptr;
    ColourLabel *m_pCurrent = nullptr;
    ColourLabel *m_pStart = nullptr;
    QPushButton *m_pAdd = nullptr;
    QPushButton *m_pDropper = nullptr;
};

} // namespace

TEST_F(ClassicColourPickerTest, StartAndGrid)
{
    ASSERT_TRUE(m_pStrip && m_pSquare && m_pFields && m_pMode && m_pCurrent && m_pStart && m_pAdd && m_pDropper);
    EXPECT_EQ(m_cDialog.windowTitle(), "Color Chooser");
    EXPECT_TRUE(m_cDialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // The dialog starts at the smallest size its layout allows.
    EXPECT_EQ(m_cDialog.size(), m_cDialog.minimumSizeHint());
    EXPECT_EQ(m_pAdd->text(), "Add to Palette");
    EXPECT_TRUE(m_pDropper->text().isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FieldText(i), "150");
    const Colour cStart = m_pStart->colour();
    EXPECT_EQ(cStart.format, 0);
    EXPECT_EQ(cStart.color, QColor::fromHsv(150, 150, 150));
    EXPECT_EQ(cStart.axisKind(0), Colour::Saturation);
    EXPECT_EQ(cStart.axisKind(1), Colour::Value);
    EXPECT_EQ(cStart.axisKind(2), Colour::Hue);
    EXPECT_EQ(cStart.axisMax(2), 359);
    EXPECT_EQ(m_pSquare->colour().color, cStart.color);
    EXPECT_EQ(m_pStrip->colour().color, cStart.color);

    auto *pGrid = qobject_cast<QGridLayout *>(m_cDialog.layout());
    ASSERT_TRUE(pGrid);
    // An empty alignment means that the widget fills its cell. The two swatches share a parent,
    // and it is that parent that sits in the grid.
    const struct
    {
        QWidget *pWidget;
        int iRow, iColumn, iRowSpan, iColumnSpan;
        Qt::Alignment eAlignment;
    } aCells[] = {
        {m_pMode, 0, 0, 1, 3, Qt::AlignHCenter},   {m_pSquare, 1, 0, 3, 3, Qt::AlignHCenter},
        {m_pStrip, 4, 0, 1, 3, Qt::AlignHCenter},  {m_pCurrent->parentWidget(), 5, 0, 3, 1, {}},
        {m_pFields, 5, 1, 3, 2, {}},               {m_pAdd, 8, 0, 1, 2, {}},
        {m_pDropper, 8, 2, 1, 1, {}},
    };
    for (const auto &c : aCells)
    {
        const int iIndex = pGrid->indexOf(c.pWidget);
        ASSERT_GE(iIndex, 0) << c.iRow << "," << c.iColumn;
        int iRow, iColumn, iRowSpan, iColumnSpan;
        pGrid->getItemPosition(iIndex, &iRow, &iColumn, &iRowSpan, &iColumnSpan);
        // std::tie compares the four numbers as one tuple, so a moved widget fails once and not up
        // to four times.
        EXPECT_EQ(std::tie(iRow, iColumn, iRowSpan, iColumnSpan), std::tie(c.iRow, c.iColumn, c.iRowSpan, c.iColumnSpan));
        EXPECT_EQ(pGrid->itemAt(iIndex)->alignment(), c.eAlignment);
    }
    EXPECT_EQ(m_pStart->parentWidget(), m_pCurrent->parentWidget());
    // The eye-dropper button does nothing.
    QSignalSpy cSpy(&m_cDialog, &ColourPicker::newC);
    QTest::mouseClick(m_pDropper, Qt::LeftButton);
    EXPECT_TRUE(cSpy.isEmpty());
    EXPECT_EQ(m_pCurrent->colour().color, cStart.color);
}

TEST_F(ClassicColourPickerTest, WidgetsKeepEachOtherInStep)
{
    m_cDialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_cDialog));
    // Square → strip, fields, current swatch.
    QTest::mousePress(m_pSquare, Qt::LeftButton, {}, QPoint(1, 1));
    // Pixel 1 gives saturation 1 across and value 255 - 1 = 254 upwards; the hue 150 comes from
    // the start colour, since the square does not change it.
    const QColor cPicked = QColor::fromHsv(150, 1, 254);
    EXPECT_EQ(m_pCurrent->colour().color, cPicked);
    EXPECT_EQ(m_pStrip->colour().color, cPicked);
    EXPECT_EQ(FieldText(2), "254");
    QTest::mouseRelease(m_pSquare, Qt::LeftButton, {}, QPoint(1, 1));
    // Strip → square.
    QTest::mousePress(m_pStrip, Qt::LeftButton, {}, QPoint(10, 10));
    // x = 10 is the low end of the strip, so both pickers go to hue 0.
    EXPECT_EQ(m_pSquare->colour().color.hue(), m_pStrip->colour().color.hue());
    QTest::mouseRelease(m_pStrip, Qt::LeftButton, {}, QPoint(10, 10));
    // Fields → pickers, swatch.
    QTest::mouseClick(m_pFields->findChildren<QRadioButton *>().at(3), Qt::LeftButton);
    // The fourth radio button makes red the strip's channel, which leaves blue and green for the
    // square.
    EXPECT_EQ(m_pStrip->colour().axisKind(2), Colour::Red);
    EXPECT_EQ(m_pSquare->colour().axisKind(0), Colour::Blue);
    EXPECT_EQ(m_pStart->colour().axisKind(2), Colour::Red) << "the start swatch takes the channel choice";
    EXPECT_EQ(m_pStart->colour().color, QColor::fromHsv(150, 150, 150)) << "and keeps its colour";
    // Precision → fields.
    emit m_pMode->activated(1);
    // activated is what QComboBox sends when a user picks an entry, so emitting it takes the same
    // path without opening the list.
    EXPECT_EQ(m_pFields->colour().format, 1);
    EXPECT_EQ(m_pCurrent->colour().format, 1);

    // The start swatch restores everything, 8-bit precision too.
    QTest::mouseClick(m_pStart, Qt::LeftButton);
    const QColor cStart = QColor::fromHsv(150, 150, 150);
    // The axis stays red because the start swatch took over the channel choice earlier; restoring
    // brings back colour and precision, not the first channel.
    for (const Colour &c : {m_pStrip->colour(), m_pSquare->colour(), m_pFields->colour(), m_pCurrent->colour()})
    {
        EXPECT_EQ(c.color, cStart);
        EXPECT_EQ(c.format, 0);
        EXPECT_EQ(c.axisKind(2), Colour::Red);
    }
    EXPECT_EQ(m_pMode->currentIndex(), 0);
    // Field 3 holds red and field 0 hue, so both halves of the fields are checked.
    EXPECT_EQ(FieldText(3), QString::number(cStart.red()));
    EXPECT_EQ(FieldText(0), "150");
}

TEST_F(ClassicColourPickerTest, AddToPaletteNamesTheCurrentColour)
{
    QSignalSpy cSpy(&m_cDialog, &ColourPicker::newC);
    QTest::mousePress(m_pSquare, Qt::LeftButton, {}, QPoint(30, 30));
    const QColor cCurrent = m_pCurrent->colour().color;
    // The current colour has to differ from the start colour, or the test could not tell which of
    // the two was sent.
    ASSERT_NE(cCurrent, QColor::fromHsv(150, 150, 150));
    // An accepted empty name still adds the colour; only cancelling sends nothing.
    const struct
    {
        QString sName;
        bool bAccept;
    } aCases[] = {{"Moss", true}, {"", true}, {"Ignored", false}};
    for (const auto &c : aCases)
    {
        // Each case counts its signals from zero.
        cSpy.clear();
        // The runner has to be in place before the click, because the click brings up the name
        // dialog and waits for its answer.
        Answer(c.sName, c.bAccept);
        QTest::mouseClick(m_pAdd, Qt::LeftButton);
        ASSERT_EQ(cSpy.size(), c.bAccept ? 1 : 0) << qPrintable(c.sName);
        if (c.bAccept)
        {
            EXPECT_EQ(LastColour(cSpy).name, c.sName);
            EXPECT_EQ(LastColour(cSpy).color, cCurrent);
        }
    }
}
