// The brush page's form: the controls by name with their kind, text, range and grid cell,
// the frames, the tool tips, the live connections, the what's-this texts, the event filter
// on the colour swatch and the two "Store To" buttons, and the page's end.
#include "gui/brushes/BrushColorDialog.h"
#include "gui/brushes/BrushPageFixture.h"

#include "gui/dialogs/CollapsableFrame.h"
#include "CurveEditor.h"
#include "gui/dialogs/MirrorComboBox.h"
#include "gui/widgets/DisclosureTriangleWidget.h"
#include "gui/widgets/TextSlider.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

namespace kalvex::test {
namespace {

using BrushPropertiesForm = BrushPageFixture;

// The grid below the layout that holds the widget, or null.
QGridLayout *GridOf(QLayout *pLayout, QWidget *pWidget)
{
    // Ends the recursion: an item that holds a widget or a spacer has no layout, and that null is
    // passed in here.
    if (!pLayout)
        return nullptr;
    // indexOf sees just the items placed directly in this layout and gives -1 for others, so a
    // widget in a nested grid is left to the loop below.
    if (auto *pGrid = qobject_cast<QGridLayout *>(pLayout); pGrid && pGrid->indexOf(pWidget) >= 0)
        return pGrid;
    // Goes depth first through nested layouts but never into the layout of a child widget, so a
    // frame's inner grid is not mistaken for the grid the frame stands in.
    for (int i = 0; i < pLayout->count(); ++i)
        if (QGridLayout *pGrid = GridOf(pLayout->itemAt(i)->layout(), pWidget))
            return pGrid;
    return nullptr;
}

// The cell of the widget in the grid that holds it, or (-1, -1).
std::pair<int, int> Cell(QWidget *pWidget)
{
    // A layout places the children of the widget it is set on, so the search starts at the
    // parent's layout. A widget without a parent has no cell.
    QGridLayout *pGrid = pWidget->parentWidget() ? GridOf(pWidget->parentWidget()->layout(), pWidget) : nullptr;
    if (!pGrid)
        return {-1, -1};
    int iRow = 0, iColumn = 0, iRows = 0, iColumns = 0;
    // getItemPosition also reports how many rows and columns the widget spans; these are dropped,
    // so the result is the top left cell.
    pGrid->getItemPosition(pGrid->indexOf(pWidget), &iRow, &iColumn, &iRows, &iColumns);
    return {iRow, iColumn};
}

// Each kind keeps its text under a different name. QAbstractButton covers check boxes, push
// buttons and tool buttons; a widget of another kind gives a null string.
QString Text(QWidget *pWidget)
{
    if (auto *pLabel = qobject_cast<QLabel *>(pWidget))
        return pLabel->text();
    if (auto *pButton = qobject_cast<QAbstractButton *>(pWidget))
        return pButton->text();
    if (auto *pGroup = qobject_cast<QGroupBox *>(pWidget))
        return pGroup->title();
    return QString();
}

TEST_F(BrushPropertiesForm, ControlsHaveTheirKindTextAndCell)
{
    // A row names one control by its object name. The class is compared for all rows, the text and
    // the cell just where the row gives them.
    struct Row
    {
        const char *m_pName;
        const char *m_pClass;
        const char *m_pText; ///< null: not checked
        int m_iRow;          ///< −1: not in a grid of its own frame
        int m_iColumn;
    };
    // Cells count within the grid that holds the widget, so the same cell occurs for several
    // controls: BlurRadius_label, OrientToStroke and stamp_label are each at (0, 0) of their own
    // grid. Moving a control to another row here shifts what the tests expect of its neighbours
    // too.
    const Row aRows[] = {
        {"BlurRadius_label", "QLabel", "Blur Radius", 0, 0},
        {"BlurRadius", "GUI::TextSlider", nullptr, 0, 1},
        {"Color_label", "QLabel", "Colour", 0, 0},
        {"Color", "QFrame", nullptr, 0, 1},
        {"Mode_label", "QLabel", "Mode", 1, 0},
        {"Mode", "QComboBox", nullptr, 1, 1},
        {"ChRed", "QCheckBox", "R", -1, -1},
        {"ChAlpha", "QCheckBox", "A", -1, -1},
        {"Size_label", "QLabel", "Size", 3, 0},
        {"Size", "GUI::TextSlider", nullptr, 3, 1},
        {"Strength", "GUI::TextSlider", nullptr, 4, 1},
        {"Mirror", "kalvex::MirrorComboBox", nullptr, 5, 1},
        {"InvertFunction", "QCheckBox", "Invert Function", 6, 1},
        {"Use Stamp Image", "QGroupBox", "Use Stamp Image", -1, -1},
        {"OrientToStroke", "QToolButton", nullptr, 0, 0},
        {"RotateStamp", "QToolButton", nullptr, 0, 2},
        {"FlipXStamp", "QToolButton", nullptr, 0, 3},
        {"FlipYStamp", "QToolButton", nullptr, 0, 4},
        {"Image", "QLabel", nullptr, 1, 0},
        {"Randomize", "QGroupBox", "Randomize", -1, -1},
        {"RotateJitter", "QSlider", nullptr, 0, 0},
        {"PositionJitter", "QSlider", nullptr, 0, 1},
        {"DummyJitter", "QSlider", nullptr, 0, 2},
        {"ScaleJitter", "QSlider", nullptr, 0, 3},
        {"StrengthJitter", "QSlider", nullptr, 0, 4},
        {"FlipRandomizeX", "QCheckBox", "Horizontal Flips", 2, 0},
        {"FlipRandomizeY", "QCheckBox", "Vertical Flips", 3, 0},
        {"CurvedStroke", "QGroupBox", "Stamp Spacing", -1, -1},
        {"StrokeQuality_label", "QLabel", "Distance", 0, 0},
        {"StrokeQuality", "GUI::TextSlider", nullptr, 0, 1},
        {"LazyMouse", "QGroupBox", "Steady Stroke", -1, -1},
        {"LazyMouseDistance", "GUI::TextSlider", nullptr, 0, 1},
        {"BriskcarveBuildupSpace", "QWidget", nullptr, 0, 0},
        {"BriskcarveBuildup", "QCheckBox", "Brisk Carve buildup", 0, 1},
        {"BriskcarveBuildupRate_label", "QLabel", "Buildup", 1, 0},
        {"BriskcarveBuildupRate", "GUI::TextSlider", nullptr, 1, 1},
        {"Flood", "QPushButton", "Flood", -1, -1},
        {"FloodFromCamera", "QPushButton", "Flood From Camera", -1, -1},
        {"Falloff", "GUI::CollapsableFrame", nullptr, -1, -1},
        {"FalloffCurve", "kalvex::CurveEditor", nullptr, 1, 0},
        {"Snap", "QCheckBox", "Snap", -1, -1},
        {"FalloffStore", "QPushButton", "Store To", -1, -1},
        {"RememberSize", "QCheckBox", "Remember Size", 0, 1},
        {"OrientToSurface", "QCheckBox", "Orient To Surface", 1, 1},
        {"ProjectThroughSpace", "QWidget", nullptr, 2, 0},
        {"ProjectThrough", "QCheckBox", "Project Through", 2, 1},
        {"AffectAllLayers", "QCheckBox", "Affect All Layers", 3, 1},
        {"PreventOverlap", "QCheckBox", "Prevent Overlap", 4, 1},
        {"RadiusPercentage_label", "QLabel", "Radius %", 5, 0},
        {"SnapToCurve", "QCheckBox", "Snap To Curve", 6, 1},
        {"SnapDistance", "GUI::TextSlider", nullptr, 7, 1},
        {"UpdatePlane", "QCheckBox", "Update Plane", 8, 1},
        {"WholeStroke", "QCheckBox", "Whole Stroke", 9, 1},
        {"SmoothValues", "QCheckBox", "Smooth Values", 10, 1},
        {"SmoothAndPaint", "QCheckBox", "Smooth&&Paint Values", 11, 1},
        {"FlattenOffset_label", "QLabel", "Flatten Offset", 12, 0},
        {"FlattenOffset", "GUI::TextSlider", nullptr, 12, 1},
        {"BuildupRate_label", "QLabel", "Buildup Rate", 13, 0},
        {"SelectionMode", "QComboBox", nullptr, 14, 1},
        {"PenPressureSep1", "QGroupBox", nullptr, 15, 0},
        {"PenPressureSep2", "QGroupBox", nullptr, 15, 1},
        {"PenPressure_label", "QLabel", "Pen Pressure:", 16, 0},
        {"MinSize_label", "QLabel", "Min Size %", 17, 0},
        {"MinStrength", "GUI::TextSlider", nullptr, 18, 1},
        {"Direction_label", "QLabel", "Direction ", 19, 0},
        {"Direction", "QComboBox", nullptr, 19, 1},
        {"stamp_label", "QLabel", "", 0, 0},
        {"ImageName_label", "QLabel", "Image", 1, 0},
        {"ImageName", "QLineEdit", nullptr, 2, 0},
        {"ImportButton", "QPushButton", "Import", -1, -1},
        {"StampStore", "QPushButton", "Store To", -1, -1},
        {"StampRotate", "GUI::TextSlider", nullptr, 6, 0},
        {"StampVisibility", "GUI::TextSlider", nullptr, 8, 0},
        {"StampDrag", "QCheckBox", "Stamp Drag", 1, 0},
        {"StretchStamp", "QCheckBox", "Stretch Stamp", 3, 0},
    };
    for (const Row &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pName);
        QList<QWidget *> aFound = Page().findChildren<QWidget *>(QLatin1String(cRow.m_pName));
        // Exactly one match, because the tests reach the controls by name and a second widget with
        // the same name would make that lookup ambiguous.
        ASSERT_EQ(aFound.size(), 1);
        QWidget *pWidget = aFound.front();
        // The exact class is compared, namespace included. A cast would also accept a derived
        // class: Mirror has to be a kalvex::MirrorComboBox, and not just some QComboBox.
        EXPECT_STREQ(pWidget->metaObject()->className(), cRow.m_pClass);
        if (cRow.m_pText)
        {
            EXPECT_EQ(Text(pWidget), QString::fromUtf8(cRow.m_pText));
        }
        if (cRow.m_iRow >= 0)
        {
            EXPECT_EQ(Cell(pWidget), std::make_pair(cRow.m_iRow, cRow.m_iColumn));
        }
    }
    auto *pSmoothAndPaint = Find<QCheckBox>("SmoothAndPaint");
    // In Qt a single ampersand marks the shortcut letter, so the text needs two to show one:
    // Smooth&Paint Values. Taking the pair out and finding SmoothPaint Values left shows that both
    // are there.
    EXPECT_EQ(pSmoothAndPaint->text().remove(QStringLiteral("&&")), QStringLiteral("SmoothPaint Values"));
}

TEST_F(BrushPropertiesForm, SlidersCombosAndSizesAreAsBuilt)
{
    // m_bGrow is compared with the slider's m_bAdjustRange. Where it is true, a larger number
    // raises the maximum, as for StrokeQuality above 100; where it is false, as for
    // RadiusPercentage, the number is held at the end of the range.
    struct Slider
    {
        const char *m_pName;
        int m_iDecimals;
        float m_fMinimum;
        float m_fMaximum;
        bool m_bGrow;
    };
    // Ranges the page's refresh leaves alone (the form's).
    const Slider aSliders[] = {
        {"StrokeQuality", 2, 0.0f, 100.0f, true},     {"LazyMouseDistance", 2, 0.0f, 10.0f, true},
        {"BriskcarveBuildupRate", 0, 1.0f, 100.0f, false}, {"RadiusPercentage", 0, 1.0f, 100.0f, false},
        {"SnapDistance", 0, 1.0f, 100.0f, false},      {"FlattenOffset", 3, -10.0f, 10.0f, false},
        {"BuildupRate", 0, 1.0f, 50.0f, false},        {"MinSize", 0, 0.0f, 100.0f, true},
        {"StampRotate", 0, 0.0f, 360.0f, true},        {"StampVisibility", 0, 0.0f, 100.0f, true},
        {"Size", 3, 0.0f, 100.0f, true},               {"BlurRadius", 3, 1.0f, 50.0f, true},
    };
    for (const Slider &cSlider : aSliders)
    {
        SCOPED_TRACE(cSlider.m_pName);
        auto *pSlider = Find<GUI::TextSlider>(cSlider.m_pName);
        // Fatal, since the checks that follow read through the pointer.
        ASSERT_NE(pSlider, nullptr);
        EXPECT_EQ(pSlider->Decimals(), cSlider.m_iDecimals);
        EXPECT_FLOAT_EQ(pSlider->Minimum(), cSlider.m_fMinimum);
        EXPECT_FLOAT_EQ(pSlider->Maximum(), cSlider.m_fMaximum);
        EXPECT_EQ(pSlider->m_bAdjustRange, cSlider.m_bGrow);
    }
    // Gathers the rows from top to bottom. Joined with commas, one comparison then covers the
    // texts, their number and their order.
    auto Items = [](QComboBox *pCombo) {
        QStringList aItems;
        for (int i = 0; i < pCombo->count(); ++i)
            aItems << pCombo->itemText(i);
        return aItems;
    };
    EXPECT_EQ(Items(Find<QComboBox>("Mode")).join(u','), QStringLiteral("Normal,Difference,Lighten,Darken,Erase"));
    // The order matters as well as the texts, because the combo box's highlighted signal carries
    // the row number and not the text.
    EXPECT_EQ(Items(Find<QComboBox>("Mirror")).join(u','),
              QStringLiteral("Off,X,Y,Z,Local X,Local Y,Local Z,Tangent"));
    EXPECT_EQ(Items(Find<QComboBox>("SelectionMode")).join(u','), QStringLiteral("Paint,Rectangle"));
    // These are plain integer sliders, unlike the number sliders above, so their range is read in
    // whole steps from 0 to 100.
    for (const char *pJitter : {"RotateJitter", "PositionJitter", "DummyJitter", "ScaleJitter", "StrengthJitter"})
    {
        auto *pSlider = Find<QSlider>(pJitter);
        EXPECT_EQ(pSlider->minimum(), 0);
        EXPECT_EQ(pSlider->maximum(), 100);
        EXPECT_EQ(pSlider->height(), 50);
        // The icon under the slider carries its tool tip.
        auto *pGrid = qobject_cast<QGridLayout *>(pSlider->parentWidget()->layout());
        // Where the slider stands in its grid, needed to find the icon that belongs to it.
        const auto [iRow, iColumn] = Cell(pSlider);
        // The icon is in the next row of the same column: PositionJitter is at (0, 1), so its icon
        // is at (1, 1).
        auto *pIcon = qobject_cast<QLabel *>(pGrid->itemAtPosition(iRow + 1, iColumn)->widget());
        ASSERT_NE(pIcon, nullptr);
        EXPECT_EQ(pIcon->toolTip(), pSlider->toolTip());
    }
    EXPECT_EQ(Find<QFrame>("Color")->size(), QSize(60, 16));
    EXPECT_EQ(Find<QFrame>("Color")->frameShape(), QFrame::Box);
    EXPECT_EQ(Find<QLabel>("Image")->size(), QSize(75, 75));
    EXPECT_EQ(Find<kalvex::CurveEditor>("FalloffCurve")->size(), QSize(130, 130));
    EXPECT_EQ(Find<QPushButton>("FalloffStore")->size(), QSize(64, 20));
    EXPECT_EQ(Find<QPushButton>("StampStore")->size(), QSize(64, 20));
    EXPECT_TRUE(Find<QToolButton>("OrientToStroke")->isCheckable());
    // The check mark of this group box is what switches the stamp on and off.
    EXPECT_TRUE(Find<QGroupBox>("Use Stamp Image")->isCheckable());
}

TEST_F(BrushPropertiesForm, FramesAndLayoutOfThePage)
{
    auto *pLayout = Page().layout();
    EXPECT_EQ(pLayout->spacing(), 3);
    EXPECT_EQ(pLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(pLayout->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(pLayout->alignment(), Qt::AlignTop);

    // Takes the frames that are direct items of the page's layout, in the order they stand on the
    // page. The checks below address them by position, so a frame added or moved there changes
    // what each index means.
    QList<GUI::CollapsableFrame *> aFrames;
    for (int i = 0; i < pLayout->count(); ++i)
        if (auto *pFrame = qobject_cast<GUI::CollapsableFrame *>(pLayout->itemAt(i)->widget()))
            aFrames << pFrame;
    // Untitled, buildup, "Falloff", "Advanced", "Stamp", "Stroke".
    ASSERT_EQ(aFrames.size(), 6);
    // These two have no title, so folding them away would leave nothing on the page to open them
    // with.
    for (GUI::CollapsableFrame *pUntitled : {aFrames[0], aFrames[1]})
    {
        // Its header row exists (a frame always has one) but the page hides it.
        ASSERT_NE(pUntitled->findChild<QWidget *>(QStringLiteral("hbox")), nullptr);
        EXPECT_FALSE(pUntitled->findChild<QWidget *>(QStringLiteral("hbox"))->isVisibleTo(pUntitled));
        // Called directly because the hidden header offers no triangle to click. The frame stays
        // open, as one without a title cannot fold.
        pUntitled->OnToggle();
        EXPECT_TRUE(pUntitled->IsOpen());
    }
    // Falloff and Advanced start folded, and one click on the triangle must change both the
    // frame's state and the triangle's.
    for (GUI::CollapsableFrame *pFolded : {aFrames[2], aFrames[3]})
    {
        EXPECT_FALSE(pFolded->IsOpen());
        auto *pTriangle = pFolded->findChild<GUI::DisclosureTriangleWidget *>(QStringLiteral("button"));
        ASSERT_NE(pTriangle, nullptr);
        pTriangle->click();
        EXPECT_TRUE(pFolded->IsOpen());
        EXPECT_TRUE(pTriangle->isOpen());
    }
    // The refresh fits the page to the fixture's brush, and for that brush the stamp and stroke
    // frames are not shown.
    Page().Refresh();
    EXPECT_FALSE(aFrames[4]->isVisibleTo(&Page()));
    EXPECT_FALSE(aFrames[5]->isVisibleTo(&Page()));
    // Hidden and folded are separate states: the stroke frame is out of sight but still open, so
    // it appears unfolded when a refresh shows it again.
    EXPECT_TRUE(aFrames[5]->IsOpen());
}

TEST_F(BrushPropertiesForm, RichToolTipsHoldTitleAndDescription)
{
    // The title goes into a black bar and the description into a paragraph after it. The paragraph
    // is left unclosed, since the pattern is compared with the beginning of a tip and not with the
    // whole.
    const QString sPattern = QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>%2");
    struct Tip
    {
        const char *m_pName;
        const char *m_pTitle;
        const char *m_pStart; ///< the description's first words
    };
    const Tip aTips[] = {
        {"Use Stamp Image", "Use Stamp Image", "Use a stamp (image) to control the imprint of your brush.\n<p>"},
        {"OrientToStroke", "Orient To Stroke", "Make the stamp orientation follow your brush stroke."},
        {"RotateJitter", "Randomize Stamp Rotation", "Randomly rotate the stamps along the stroke."},
        {"PositionJitter", "Randomize Stamp Horizontal Position", "Randomly offset the stamps horizontally"},
        {"DummyJitter", "Randomize Stamp Vertical Position", "Randomly offset the stamps vertically"},
        {"ScaleJitter", "Randomize Stamp Size", "Randomly vary the stamp size as you stroke."},
        {"StrengthJitter", "Randomize Stamp Strength", "Randomly vary the stamp strength as you stroke."},
        {"CurvedStroke", "Stamp Spacing", "Turn this on to force the stamps to be spread out"},
        {"StrokeQuality_label", "Stamp Spacing Distance", "<p>Adjust the minimum space between stamps\n"},
        {"LazyMouse", "Steady Stroke", "Turn this on to get fine control over the brush stroke."},
        {"Flood", "Flood", "Apply the brush to the whole mesh at the same time.\n<p>\n<img"},
    };
    for (const Tip &cTip : aTips)
    {
        SCOPED_TRACE(cTip.m_pName);
        const QString sTip = Find<QWidget>(cTip.m_pName)->toolTip();
        // Both texts are passed in one arg() call, which fills the two places in a single pass, so
        // a percent sign inside the title would not be taken for a place to fill.
        EXPECT_TRUE(sTip.startsWith(sPattern.arg(QString::fromUtf8(cTip.m_pTitle), QString::fromUtf8(cTip.m_pStart))))
            << sTip.toStdString();
    }
    // The table above checks how this tip begins; this checks how it ends, after the picture.
    EXPECT_TRUE(Find<QWidget>("Flood")->toolTip().endsWith(
        QStringLiteral("<br>The basic head model (left), flooded with the\n<br>sculpt brush (right).")));
    // The slider's label carries the tip of the whole group, so resting the pointer on either
    // explains the same thing.
    EXPECT_EQ(Find<QWidget>("LazyMouseDistance_label")->toolTip(), Find<QWidget>("LazyMouse")->toolTip());
}

TEST_F(BrushPropertiesForm, WhatsThisComesFromTheHelpPageWithoutLabelSuffix)
{
    QTemporaryDir cFolder;
    const QString sPrevious = QDir::currentPath();
    // The help pages are looked up relative to the current directory, so it has to point at the
    // temporary folder before the page is built.
    QDir::setCurrent(cFolder.path());
    QDir().mkpath(QStringLiteral("help/whatsthis"));
    // The properties window names its pages after the kind it shows.
    QFile cPage(QStringLiteral("help/whatsthis/Brush.Size.html"));
    ASSERT_TRUE(cPage.open(QIODevice::WriteOnly));
    cPage.write("How large the brush is.");
    // Closing writes the text out, so it is complete on disk when the page reads it.
    cPage.close();
    // The first use of the page in this test, placed between the two directory changes because the
    // help texts are read while the page is being built. An earlier call would have built it
    // without finding the file.
    Page();
    // Put back before cFolder is removed at the end of the test, since some systems refuse to
    // delete the current directory.
    QDir::setCurrent(sPrevious);
    EXPECT_EQ(Find<QWidget>("Size")->whatsThis(), QStringLiteral("How large the brush is."));
    // The label has no help page of its own. Its name without the suffix _label is Size, so it
    // takes the text of Brush.Size.html.
    EXPECT_EQ(Find<QWidget>("Size_label")->whatsThis(), QStringLiteral("How large the brush is."));
    // No page was written for Strength; a missing file leaves the text empty.
    EXPECT_TRUE(Find<QWidget>("Strength")->whatsThis().isEmpty());
}

TEST_F(BrushPropertiesForm, ConnectionsMadeLastReachTheirSlots)
{
    m_cBrush.m_bSharedSize = false;
    Page();
    // Building the page may have dispatched functions too, so the list starts empty for the
    // comparison below.
    BrushPageDispatched().clear();
    auto *pSize = Find<GUI::TextSlider>("Size");
    // Goes the same way as a typed number: the slider emits valueChanged and the page's slot
    // stores the value in the brush.
    pSize->setValue(40.0f);
    EXPECT_FLOAT_EQ(m_cBrush.Size(), 40.0f);
    auto *pSlider = pSize->findChild<QSlider *>();
    // Emitted on the inner slider, so the signal must pass through the number slider to the page's
    // slot.
    emit pSlider->sliderPressed();
    // The whole list is compared, so besides showing that the press dispatched Change brush, it
    // shows that setting the value to 40 dispatched nothing.
    EXPECT_EQ(BrushPageDispatched(), QStringList{QStringLiteral("5 Change brush")});
    Find<GUI::TextSlider>("MinSize")->setValue(70.0f);
    // The control is named MinSize, but the brush keeps the number as an integer in m_iSizeBias.
    EXPECT_EQ(m_cBrush.m_iSizeBias, 70);
    Find<GUI::TextSlider>("Strength")->setValue(12.0f);
    EXPECT_FLOAT_EQ(m_cBrush.Strength(), 12.0f);
    emit Find<GUI::TextSlider>("Strength")->doubleClicked();
    // The limit comes down to the value set just before, 12, and for the size below to 40.
    EXPECT_FLOAT_EQ(m_cBrush.m_fMaxStrength, 12.0f);
    emit pSize->doubleClicked();
    EXPECT_FLOAT_EQ(m_cBrush.m_fMaxSize, 40.0f);
}

// Notes what the replaced colour window functions are asked to do. The members are static because
// the lambdas put in their place capture nothing and cannot reach the test's variables.
struct ColourWindowCalls
{
    static inline int s_iOpened = 0;
    static inline ::Brush *s_pBrush = nullptr;
    static inline QStringList s_aOrder;
};

TEST_F(BrushPropertiesForm, SwatchReleaseOpensTheColourWindowAndTheEndClosesIt)
{
    // Statics keep their contents from one test to the next, and from a repeated run of this one,
    // so they are reset first.
    ColourWindowCalls::s_iOpened = 0;
    ColourWindowCalls::s_aOrder.clear();
    // Both functions are kept in static members of the page's class, so the replacements would act
    // on later tests too; the old values are saved here and put back at the end.
    const auto pOpen = GUI::BrushProperties::s_pOpenColorDialog;
    const auto pClose = GUI::BrushProperties::s_pCloseColorDialog;
    GUI::BrushProperties::s_pOpenColorDialog = [](GUI::BrushProperties *, ::Brush *pBrush) {
        ++ColourWindowCalls::s_iOpened;
        ColourWindowCalls::s_pBrush = pBrush;
    };
    GUI::BrushProperties::s_pCloseColorDialog = [] { ColourWindowCalls::s_aOrder << QStringLiteral("closed"); };
    auto *pSwatch = Find<QFrame>("Color");
    QTest::mousePress(pSwatch, Qt::LeftButton);
    // The press alone opens nothing; the window comes with the release.
    EXPECT_EQ(ColourWindowCalls::s_iOpened, 0);
    QTest::mouseRelease(pSwatch, Qt::LeftButton);
    EXPECT_EQ(ColourWindowCalls::s_iOpened, 1);
    // The brush passed on is the fixture's own object, so the colour window works on the brush the
    // page shows.
    EXPECT_EQ(ColourWindowCalls::s_pBrush, &m_cBrush);

    // destroyed is emitted from the QObject destructor, so the entry marks the moment when the
    // page's own part is already gone.
    QObject::connect(&Page(), &QObject::destroyed, [] { ColourWindowCalls::s_aOrder << QStringLiteral("page gone"); });
    m_pDialog.reset();
    // The order is the point: the colour window is closed while the page still exists, so it is
    // not left open over a page that is gone.
    EXPECT_EQ(ColourWindowCalls::s_aOrder, (QStringList{QStringLiteral("closed"), QStringLiteral("page gone")}));
    GUI::BrushProperties::s_pOpenColorDialog = pOpen;
    GUI::BrushProperties::s_pCloseColorDialog = pClose;
}

TEST_F(BrushPropertiesForm, TheSwatchOpensTheBrushColourDialogForItsBrush)
{
    // The release alone is enough, and this time the page's usual open function runs, so a real
    // dialog appears.
    QTest::mouseRelease(Find<QFrame>("Color"), Qt::LeftButton);
    // Fatal on failure, because the next line reads through the pointer.
    ASSERT_NE(GUI::BrushColorDialog::s_pDialog, nullptr);
    EXPECT_TRUE(GUI::BrushColorDialog::s_pDialog->isVisible());
    EXPECT_EQ(GUI::BrushColorDialog::s_pBrush, &m_cBrush);
    // Destroys the dialog that holds the page, and the page closes the colour dialog on its way
    // out.
    m_pDialog.reset();
    EXPECT_EQ(GUI::BrushColorDialog::s_pDialog, nullptr) << "the page's end closes it";
}

TEST_F(BrushPropertiesForm, StampStorePressWithoutImageIsSwallowed)
{
    auto *pStore = Find<QPushButton>("StampStore");
    // Sent as a bare press with no release after it, because pressing is what would open the
    // store's menu.
    QMouseEvent cPress(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    // sendEvent returns what the handler or event filter answered; true means that the press was
    // taken.
    EXPECT_TRUE(QCoreApplication::sendEvent(pStore, &cPress));
    // With no stamp image there is nothing to store, so no popup may be open after the press.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
} // namespace kalvex::test
