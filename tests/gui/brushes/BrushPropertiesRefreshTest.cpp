// The brush page shows the model: the conversions of each value, the mirror and direction
// rows, the visibility and enabled rules by kind, category and name, the stamp preview, and
// the way back through `Update`.
#include "gui/brushes/BrushPageFixture.h"
#include "gui/brushes/CountingImage.h"

#include "gui/dialogs/CollapsableFrame.h"
#include "CurveEditor.h"
#include "objectmodel/DialogServices.h"
#include "gui/widgets/TextSlider.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

namespace kalvex::test {
namespace {

using BrushPropertiesRefresh = BrushPageFixture;

// Reads the number a text slider displays, so comparisons are in display units and not in the
// units the brush stores.
float Shown(BrushPageFixture &cFixture, const char *pName)
{
    return cFixture.Find<GUI::TextSlider>(pName)->Value();
}

// Each stored value is chosen so that its factor shows in the result: stroke quality and build-up
// rate are shown times 100 (0.0625 gives 6.25), lazy mouse distance times 200 (0.02 gives 4).
TEST_F(BrushPropertiesRefresh, ValuesAreShownInDisplayUnits)
{
    // Size and strength both go through this unit factor: 2.5 is shown as 25 and 3.0 as 30.
    Prefs().unitlinear.SetValue(0, 0); // factor 10
    m_cBrush.m_bSharedSize = false;
    m_cBrush.m_fSize = 2.5f;
    m_cBrush.m_fStrength = 3.0f;
    m_cBrush.m_fStrokeQuality = 0.0625f;
    m_cBrush.m_fLazyMouseDistance = 0.02f;
    m_cBrush.m_fFastBuildUpRate = 0.4f;
    kalvex::StampConfiguration cConfiguration;
    cConfiguration.m_fScaleJitter = 0.355f;
    m_cBrush.m_aStampConfiguration.SetValue(cConfiguration, 0);
    // The overlay stamp exists once the page has been built, so this call has to come before the
    // stamp is dereferenced. The stamp values set afterwards need the explicit refresh to be
    // shown.
    Page();
    I().OverlayStamp()->m_fVisibility = 0.5f;
    I().OverlayStamp()->m_fFirstValue = 1.5707964f;
    Page().Refresh();

    EXPECT_FLOAT_EQ(Shown(*this, "Size"), 25.0f);
    EXPECT_FLOAT_EQ(Find<GUI::TextSlider>("Size")->Maximum(), 1000.0f);
    EXPECT_FLOAT_EQ(Shown(*this, "Strength"), 30.0f);
    EXPECT_FLOAT_EQ(Find<GUI::TextSlider>("Strength")->Maximum(), 1000.0f);
    EXPECT_FLOAT_EQ(Shown(*this, "StrokeQuality"), 6.25f);
    EXPECT_FLOAT_EQ(Shown(*this, "LazyMouseDistance"), 4.0f);
    EXPECT_FLOAT_EQ(Shown(*this, "BriskcarveBuildupRate"), 40.0f);
    // The slider holds whole numbers: 0.355 is 35.5 percent and is shown as 35.
    EXPECT_EQ(Find<QSlider>("ScaleJitter")->value(), 35);
    EXPECT_EQ(Find<QSlider>("RotateJitter")->value(), 35);
    EXPECT_FLOAT_EQ(Shown(*this, "StampVisibility"), 50.0f);
    // The stamp angle is stored in radians and shown in degrees: 1.5707964 is a quarter turn, so
    // 90. The tolerance of half a degree allows for rounding.
    EXPECT_NEAR(Shown(*this, "StampRotate"), 90.0f, 0.5f);
    EXPECT_EQ(m_pDialog->windowTitle(), QStringLiteral("Properties: Sculpt"));
}

TEST_F(BrushPropertiesRefresh, MissingStampIsMadeAndSwatchShowsOpaqueColour)
{
    // Guards the premise of the test: without this check, a stamp that already existed would let
    // the later expectation pass for nothing.
    ASSERT_EQ(I().OverlayStamp(), nullptr);
    // The alpha of 0.1 is there to be ignored: the swatch must come out with alpha 1 while red,
    // green and blue are kept.
    m_cBrush.m_cColor = Color(0.25f, 0.5f, 1.0f, 0.1f);
    Page();
    EXPECT_NE(I().OverlayStamp(), nullptr);
    const QColor cShown = Find<QFrame>("Color")->palette().color(Find<QFrame>("Color")->backgroundRole());
    // The tolerance leaves room for 8-bit colour channels: 0.25 becomes 64 of 255, which is 0.251.
    EXPECT_NEAR(cShown.redF(), 0.25f, 0.01f);
    EXPECT_NEAR(cShown.greenF(), 0.5f, 0.01f);
    EXPECT_NEAR(cShown.blueF(), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(cShown.alphaF(), 1.0f);
}

TEST_F(BrushPropertiesRefresh, MirrorRowFollowsThePreferences)
{
    struct Case
    {
        int m_iPlanes;
        Vector m_cNormal;
        bool m_bLocal;
        const char *m_pRow;
    };
    // A plane count of 0 gives "Off" and -1 gives "Tangent". With one plane the row is the axis of
    // the normal, with "Local" in front when the local preference is set. With two planes the
    // local flag has no effect on the row: normal (0, 1, 0) with local set shows "Y", where one
    // plane shows "Local Y".
    const Case aCases[] = {
        {0, Vector(1, 0, 0), false, "Off"},      {-1, Vector(0, 0, 0), false, "Tangent"},
        {1, Vector(0, 1, 0), true, "Local Y"},   {2, Vector(0, 1, 0), true, "Y"},
        {1, Vector(1, 0, 0), false, "X"},        {1, Vector(0, 0, 1), true, "Local Z"},
    };
    for (const Case &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pRow);
        Prefs().mirrorplanes.SetValue(cCase.m_iPlanes, 0);
        Prefs().mirrorlocal.SetValue(cCase.m_bLocal, 0);
        // Entry 0 is added if the list is empty and overwritten otherwise, so each case is judged
        // by its own normal and not by one left from the case before.
        if (Prefs().m_aMirrorNormals.ItemCount() == 0)
            Prefs().m_aMirrorNormals.Add(cCase.m_cNormal);
        else
            Prefs().m_aMirrorNormals[0u] = cCase.m_cNormal;
        Page().Refresh();
        EXPECT_EQ(Find<QComboBox>("Mirror")->currentText(), QString::fromLatin1(cCase.m_pRow));
    }
}

TEST_F(BrushPropertiesRefresh, DirectionListAndRowFollowTheKind)
{
    struct Case
    {
        int m_iKind;
        int m_iDirection;
        int m_iCount;
        const char *m_pShown;
    };
    // For kind 3 the stored direction is not a row index: 11 and 12 select "XZ" and "YZ" in a list
    // of five rows, while 5 and 9 both show "Screen". Kinds 1 and 7 have nine rows. The step from
    // kind 3 to kind 1 also makes the same page replace its short list with the long one.
    const Case aCases[] = {{3, 11, 5, "XZ"}, {3, 5, 5, "Screen"}, {3, 9, 5, "Screen"}, {3, 12, 5, "YZ"},
                           {1, 4, 9, "Right"}, {7, 8, 9, "Camera"}};
    for (const Case &cCase : aCases)
    {
        // Packs both numbers into one trace value: kind 3 with direction 11 is reported as 311.
        SCOPED_TRACE(cCase.m_iKind * 100 + cCase.m_iDirection);
        m_cBrush.m_iOperationType = cCase.m_iKind;
        m_cBrush.m_iDirection = cCase.m_iDirection;
        Page().Refresh();
        auto *pDirection = Find<QComboBox>("Direction");
        EXPECT_EQ(pDirection->count(), cCase.m_iCount);
        EXPECT_EQ(pDirection->currentText(), QString::fromLatin1(cCase.m_pShown));
    }
}

TEST_F(BrushPropertiesRefresh, SelectionModeComesFromThePreferenceOfTheKind)
{
    // The two preferences get different values, so reading the wrong one for a kind would give the
    // wrong row: kind 6 must show the face mode, 1, and kind 5 the object mode, 0.
    Prefs().faceselectionmode.SetValue(1, 0);
    Prefs().objectselectionmode.SetValue(0, 0);
    m_cBrush.m_iOperationType = 6;
    Page().Refresh();
    EXPECT_EQ(Find<QComboBox>("SelectionMode")->currentIndex(), 1);
    m_cBrush.m_iOperationType = 5;
    Page().Refresh();
    EXPECT_EQ(Find<QComboBox>("SelectionMode")->currentIndex(), 0);
}

// One brush configuration and the controls it must show (+), hide (-), enable (e) and
// disable (d).
struct RuleCase
{
    const char *m_pTrace;
    int m_iKind;
    const char *m_pCategory;
    const char *m_pID;
    int m_iMode;
    QStringList m_aShown;
    QStringList m_aHidden;
    QStringList m_aEnabled;
    QStringList m_aDisabled;
    // The flags from here on have defaults, so a row can stop after its four lists. The values are
    // positional: to change a later flag, a row must also spell out the ones before it.
    bool m_bStampDrag = false;
    bool m_bPreventOverlap = false;
    bool m_bStrength = true;
    bool m_bCurved = false;
    // When false, the test checks just that the page is hidden and skips the four lists, so they
    // can stay empty.
    bool m_bPageShown = true;
};

TEST_F(BrushPropertiesRefresh, RulesShowAndEnableByKindCategoryAndName)
{
    // Checked in each case that shows the page, even where the control is expected to be enabled:
    // the plane kind enables "FlattenOffset" although it stays out of sight. Visibility and
    // enabled state are therefore separate rules.
    const QStringList aAlwaysHidden = {
        "SelectionMode_label", "SelectionMode", "FloodFromCamera", "ChRed", "ChGreen", "ChBlue", "ChAlpha",
        "Mode_label", "Mode", "BriskcarveBuildup", "BriskcarveBuildupSpace", "ProjectThrough", "ProjectThroughSpace",
        "PreventOverlap", "PreventOverlapSpace", "RadiusPercentage", "RadiusPercentage_label", "SnapToCurve",
        "SnapToCurveSpace", "SnapDistance_label", "SnapDistance", "UpdatePlaneSpace", "WholeStrokeSpace",
        "FlattenOffset_label", "FlattenOffset", "BuildupRate_label", "BuildupRate", "StampDrag", "StretchStamp"};
    // Neighbouring rows isolate one input each. Category "transform" hides the page for kind 1,
    // and kind 27 hides it for category "sculpting". "Imprint" differs from a plain kind 1 brush
    // by its name. Mode 6 on kind 25 swaps the colour controls for the blur radius. With strength
    // switched off, the selection row expects the strength control hidden, while the deform row
    // expects it shown but disabled.
    const RuleCase aCases[] = {
        {"transform hides the page", 1, "transform", "Move", 0, {}, {}, {}, {}, false, false, true, false, false},
        {"kind 27 hides the page", 27, "sculpting", "Pick", 0, {}, {}, {}, {}, false, false, true, false, false},
        {"imprint", 1, "sculpting", "Imprint", 0, {"StrokeQuality_label", "Direction", "Falloff"},
         {"CurvedStroke", "StrokeQuality", "LazyMouse", "LazyMouseDistance", "Flood", "UpdatePlane"},
         {"PreventOverlap", "BuildupRate", "Direction_label", "MinSize"}, {"RadiusPercentage", "StrokeQuality"}},
        {"blur mode on the colour kind", 25, "texturing", "Paint", 6, {"BlurRadius", "BlurRadius_label"},
         {"Color", "Color_label", "InvertFunction", "Direction", "SmoothValues"}, {}, {"ProjectThrough"}},
        {"colour kind", 25, "texturing", "Paint", 0, {"Color", "Color_label", "CurvedStroke", "StrokeQuality"},
         {"BlurRadius"}, {"StrokeQuality"}, {"ProjectThrough"}, false, false, true, true},
        {"plane kind", 17, "sculpting", "Flatten", 0, {"UpdatePlane", "WholeStroke", "Direction"},
         {"FlattenOffset"}, {"UpdatePlane", "WholeStroke", "FlattenOffset", "FlattenOffset_label"},
         {"ProjectThrough", "PreventOverlap"}},
        {"smooth", 2, "sculpting", "Smooth", 0, {"Flood", "AffectAllLayers", "AffectAllLayersSpace"},
         {"Direction", "Direction_label"}, {"AffectAllLayers"}, {"Direction", "UpdatePlane"}},
        {"kind 3", 3, "sculpting", "Grab", 0, {"Direction"}, {"Flood"}, {"Direction"},
         {"Flood", "FloodFromCamera", "InvertFunction", "MinSize", "MinStrength_label"}},
        {"selection kind 5", 5, "selection", "Select", 0, {},
         {"Falloff", "Strength", "Strength_label", "PenPressure_label", "MinSize", "PenPressureSep1", "LazyMouse",
          "CurvedStroke", "StrokeQuality_label"},
         {}, {"Size", "Size_label", "MinSize"}, false, false, false},
        {"deform", 8, "deform", "Wave", 0, {"Flood", "BriskcarveBuildupRate", "Strength"},
         {"MinStrength", "PenPressureSep2", "InvertFunction"}, {}, {"Strength", "Strength_label"}, false, false,
         false},
        {"prop paint", 18, "propPaint", "Props", 0, {"Flood", "SmoothValues", "SmoothAndPaintSpace"}, {}, {}, {}},
        {"stamp drag", 1, "sculpting", "Sculpt", 0, {"Flood"}, {},
         {"StampVisibility", "StretchStamp", "RadiusPercentage_label"}, {}, true, true},
    };
    // Unfolded, so that what the rules show is visible to the page.
    for (auto *pFrame : Page().findChildren<GUI::CollapsableFrame *>())
        if (pFrame->IsCollapsable() && !pFrame->IsOpen())
            pFrame->OnToggle();
    // One page serves all cases in turn, so a refresh must also undo what the previous case hid or
    // disabled. After the two rows that hide the page, "imprint" needs it shown again, and
    // "smooth" needs the "Flood" control that "imprint" hid.
    for (const RuleCase &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pTrace);
        m_cBrush.m_iOperationType = cCase.m_iKind;
        m_cBrush.m_sKind = QString::fromLatin1(cCase.m_pCategory);
        m_cBrush.SetStringID(QString::fromLatin1(cCase.m_pID));
        m_cBrush.m_iMode = cCase.m_iMode;
        m_cBrush.m_bPatchesAtRelease = cCase.m_bStampDrag;
        m_cBrush.m_bPreventOverlap = cCase.m_bPreventOverlap;
        m_cBrush.m_bStrengthEnabled = cCase.m_bStrength;
        m_cBrush.m_bCurvedStroke = cCase.m_bCurved;
        Page().Refresh();
        // Asks whether the page would be visible if the dialog were, so the test does not depend
        // on the dialog being on screen.
        EXPECT_EQ(Page().isVisibleTo(m_pDialog.get()), cCase.m_bPageShown);
        if (!cCase.m_bPageShown)
            continue;
        // What a rule shows is not hidden itself (a label inside a hidden group box stays out
        // of sight with the box).
        for (const QString &sName : cCase.m_aShown)
            EXPECT_FALSE(Page().findChild<QWidget *>(sName)->isHidden()) << sName.toStdString();
        // Unlike `isHidden`, this also counts a control as out of sight when a parent between it
        // and the page is hidden. Each name must be the object name of a child of the page, since
        // `findChild` gives null for an unknown one.
        for (const QString &sName : cCase.m_aHidden + aAlwaysHidden)
            EXPECT_FALSE(Page().findChild<QWidget *>(sName)->isVisibleTo(&Page())) << sName.toStdString();
        // Qt reports a widget as enabled only if its parents are enabled too, so this also covers
        // the group box around a control.
        for (const QString &sName : cCase.m_aEnabled)
            EXPECT_TRUE(Page().findChild<QWidget *>(sName)->isEnabled()) << sName.toStdString();
        for (const QString &sName : cCase.m_aDisabled)
            EXPECT_FALSE(Page().findChild<QWidget *>(sName)->isEnabled()) << sName.toStdString();
    }
}

TEST_F(BrushPropertiesRefresh, StampPreviewLoadsOnceAndIsMadeOpaque)
{
    CountingImageClass cImages;
    Page();
    auto *pPreview = Find<QLabel>("Image");
    // A stamp without an image gives an empty preview, an empty name and a disabled group box.
    // These are checked first so that the later expectations show a real change.
    EXPECT_TRUE(pPreview->pixmap().isNull());
    EXPECT_TRUE(Find<QLineEdit>("ImageName")->text().isEmpty());
    EXPECT_FALSE(Find<QGroupBox>("Use Stamp Image")->isEnabled());

    ::Stamp &cStamp = *I().OverlayStamp();
    // `reset` hands the new image over to the stamp, which owns it from here on.
    cStamp.m_pImage.reset(dynamic_cast<Image *>(CountingImage::CreateInstances(1)));
    // The path tests two things at once: the upper-case extension must still be loaded through the
    // image class, and the name field must drop both folder and extension, leaving "rock".
    cStamp.m_sFileName = QStringLiteral("/stamps/rock.TIF");
    // The second refresh meets the same file name and must reuse what the first one loaded, so the
    // load count stays at 1.
    Page().Refresh();
    Page().Refresh();
    EXPECT_EQ(CountingImage::s_iLoads, 1);
    EXPECT_EQ(Find<QLineEdit>("ImageName")->text(), QStringLiteral("rock"));
    EXPECT_TRUE(Find<QGroupBox>("Use Stamp Image")->isEnabled());
    const QImage cShown = pPreview->pixmap().toImage();
    ASSERT_EQ(cShown.size(), QSize(75, 75));
    // The sample points lie on the middle row, well inside the left and right halves, away from
    // the border where scaling may blend red and blue.
    EXPECT_EQ(cShown.pixelColor(10, 37), QColor(255, 0, 0, 255));
    EXPECT_EQ(cShown.pixelColor(65, 37), QColor(0, 0, 255, 255));
}

TEST_F(BrushPropertiesRefresh, StampPreviewTurnsAndFlipsAsConfigured)
{
    CountingImageClass cImages;
    Page();
    ::Stamp &cStamp = *I().OverlayStamp();
    cStamp.m_pImage.reset(dynamic_cast<Image *>(CountingImage::CreateInstances(1)));
    cStamp.m_sFileName = QStringLiteral("rock.tga");
    struct Case
    {
        float m_fRotation;
        bool m_bFlipX;
        bool m_bFlipY;
        QColor m_cLeft; ///< the preview's left middle
    };
    // The unturned picture is red on the left and blue on the right, so one sample on the left
    // tells the cases apart. A half turn (3.1415927) exchanges the sides just as the Y flip does,
    // while the X flip leaves the left side red.
    const Case aCases[] = {{0.0f, false, false, Qt::red},
                           {0.0f, false, true, Qt::blue},  // the Y flip mirrors left and right
                           {0.0f, true, false, Qt::red},   // the X flip mirrors top and bottom
                           {3.1415927f, false, false, Qt::blue}};
    for (const Case &cCase : aCases)
    {
        // A fresh configuration for each case keeps a flip or rotation from carrying over into the
        // next.
        kalvex::StampConfiguration cConfiguration;
        cConfiguration.m_fRotation = cCase.m_fRotation;
        cConfiguration.m_bFlipX = cCase.m_bFlipX;
        cConfiguration.m_bFlipY = cCase.m_bFlipY;
        m_cBrush.m_aStampConfiguration.SetValue(cConfiguration, 0);
        // Each case gets its own name, "rock0.tga" to "rock3.tga", because a refresh with an
        // unchanged name need not load the picture again.
        cStamp.m_sFileName = QStringLiteral("rock%1.tga").arg(&cCase - aCases);
        Page().Refresh();
        const QImage cShown = Find<QLabel>("Image")->pixmap().toImage();
        const QColor cLeft = cShown.pixelColor(5, cShown.height() / 2);
        // Thresholds replace exact colours because turning and scaling may shift them. Red and
        // blue are both checked, so a blend of the two would fail.
        EXPECT_EQ(cLeft.red() > 200, cCase.m_cLeft == Qt::red) << (&cCase - aCases);
        EXPECT_EQ(cLeft.blue() > 200, cCase.m_cLeft == Qt::blue) << (&cCase - aCases);
    }
}

TEST_F(BrushPropertiesRefresh, ImageServiceFailureFallsBackToQtAndUnreadableGivesEmptyPreview)
{
    CountingImageClass cImages;
    QTemporaryDir cFolder;
    const QString sBroken = cFolder.filePath(QStringLiteral("broken.tif"));
    // A single flat colour survives the scaling from 4 by 4 pixels unchanged, which allows the
    // exact comparison at the centre of the preview.
    QImage cPicture(4, 4, QImage::Format_RGB32);
    cPicture.fill(Qt::green);
    // PNG content under a name the image service reads: Qt finds the format by content.
    ASSERT_TRUE(cPicture.save(sBroken, "PNG"));
    Page();
    ::Stamp &cStamp = *I().OverlayStamp();
    cStamp.m_pImage.reset(dynamic_cast<Image *>(CountingImage::CreateInstances(1)));
    cStamp.m_sFileName = sBroken;
    LogCapture cLog;
    Page().Refresh();
    // The failure has to be logged with the full path even though the preview is then filled by
    // the fallback.
    EXPECT_TRUE(cLog.Text().contains(
        QStringLiteral("BrushProperties::Refresh: Image (%1) caught an exception loading\n").arg(sBroken)));
    EXPECT_EQ(Find<QLabel>("Image")->pixmap().toImage().pixelColor(37, 37), QColor(Qt::green));

    // The previous refresh left a green picture, so this also proves that a file that cannot be
    // read clears the preview instead of leaving the old one.
    cStamp.m_sFileName = cFolder.filePath(QStringLiteral("missing.png"));
    Page().Refresh();
    EXPECT_TRUE(Find<QLabel>("Image")->pixmap().isNull());
}

TEST_F(BrushPropertiesRefresh, UpdateWritesTheControlsBack)
{
    Page();
    LogCapture cLog;
    // Setting the slider is enough: its change signal makes the page write to the model, so no
    // test line calls `Update` itself.
    auto Set = [&](const char *pName, float fValue) { Find<GUI::TextSlider>(pName)->setValue(fValue); };
    Set("LazyMouseDistance", 4.0f);
    // The inverse of the display conversion: 4 divided by 200 is 0.02.
    EXPECT_FLOAT_EQ(m_cBrush.m_fLazyMouseDistance, 0.02f);
    Set("StrokeQuality", 12.5f);
    EXPECT_FLOAT_EQ(m_cBrush.m_fStrokeQuality, 0.125f);
    Find<QSlider>("PositionJitter")->setValue(35);
    EXPECT_FLOAT_EQ(m_cBrush.m_aStampConfiguration.Value().m_fPositionXJitter, 0.35f);
    Find<QCheckBox>("RememberSize")->setChecked(true);
    // This box and "AffectAllLayers" are the inverse of the flags they write: checked stores
    // false.
    EXPECT_FALSE(m_cBrush.m_bSharedSize);
    Find<QCheckBox>("AffectAllLayers")->setChecked(false);
    EXPECT_TRUE(m_cBrush.m_bNotAllLayers);
    Find<QCheckBox>("AffectAllLayers")->setChecked(true);
    EXPECT_FALSE(m_cBrush.m_bNotAllLayers);
    Set("BuildupRate", 17.0f);
    // Not every control writes to the brush: the build-up rate goes to the preferences, "Snap" to
    // a static of the curve editor, and the stamp visibility to the overlay stamp.
    EXPECT_EQ(Prefs().builduprate.Value(), 17);
    Find<QCheckBox>("Snap")->setChecked(true);
    EXPECT_TRUE(CurveEditor::s_bSnap);
    // Besides testing the way back, this leaves the static flag off, so it does not carry over
    // into later tests.
    Find<QCheckBox>("Snap")->setChecked(false);
    EXPECT_FALSE(CurveEditor::s_bSnap);
    Set("StampVisibility", 40.0f);
    EXPECT_FLOAT_EQ(I().OverlayStamp()->m_fVisibility, 0.4f);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("BrushProperties::Update\n")));

    // Values that only the dedicated slots write are not read.
    const int iDirection = m_cBrush.m_iDirection;
    // Changing the row from code leaves the brush alone. The "MinSize" change that follows does
    // run `Update`, which must skip the direction although the box now shows another row.
    Find<QComboBox>("Direction")->setCurrentIndex(3);
    Set("MinSize", 60.0f);
    EXPECT_EQ(m_cBrush.m_iDirection, iDirection);
    // `Update` ended with a refresh, which showed the brush again.
    EXPECT_EQ(Find<QComboBox>("Direction")->currentIndex(), iDirection);
}

TEST_F(BrushPropertiesRefresh, RefreshWritesNothingBack)
{
    Page();
    // Changed after the page was built, so the refresh has to move the sliders. If their change
    // signals still reached `Update` at that point, the log would show it.
    m_cBrush.m_fLazyMouseDistance = 0.013f;
    m_cBrush.m_iSizeBias = 33;
    LogCapture cLog;
    Page().Refresh();
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("BrushProperties::Update")));
    EXPECT_FLOAT_EQ(m_cBrush.m_fLazyMouseDistance, 0.013f);
    EXPECT_EQ(m_cBrush.m_iSizeBias, 33);
}

TEST_F(BrushPropertiesRefresh, BrushRequestThroughTheServicesRefreshesThePage)
{
    Page();
    m_cBrush.m_iSizeBias = 44;
    kalvex::detail::DialogServices::Current().ShowType(QStringLiteral("Brush"), nullptr);
    EXPECT_FLOAT_EQ(Shown(*this, "MinSize"), 44.0f);
    // A second value makes sure that the other request refreshes the page too and does not pass on
    // the 44 already shown.
    m_cBrush.m_iSizeBias = 45;
    kalvex::detail::DialogServices::Current().ShowPropertiesType(QStringLiteral("Brush"));
    EXPECT_FLOAT_EQ(Shown(*this, "MinSize"), 45.0f);
}

TEST_F(BrushPropertiesRefresh, WithoutBrushNothingChanges)
{
    Page();
    // From here on the page has no brush, while `m_cBrush` still exists and serves to detect stray
    // writes.
    I().SetCurrentBrush(nullptr);
    Find<GUI::TextSlider>("MinSize")->setValue(90.0f);
    Find<GUI::TextSlider>("Size")->setValue(90.0f);
    Page().Refresh();
    EXPECT_EQ(m_cBrush.m_iSizeBias, 25);
    // Without a brush a refresh leaves the controls as they are, so the 90 set by hand stays.
    EXPECT_FLOAT_EQ(Shown(*this, "MinSize"), 90.0f);
    for (const char *pSlot : {"OnBrowse()", "OnActive()", "OnSizeReset()", "OnStrengthReset()", "Update()", "OnFlood()",
                              "OnFloodFromCamera()", "ResetFalloff()", "KeepFalloff()", "SetTopology()", "DeleteCP()",
                              "BrushChangeStart()", "BrushChangeEnd()", "OnStampRotate()", "OnStampFlipX()",
                              "OnStampFlipY()"})
    {
        // `invokeMethod` wants the bare name, so the two brackets are cut off: "OnFlood()" becomes
        // "OnFlood".
        const QByteArray aName = QByteArray(pSlot).chopped(2);
        // The result is false when no such slot can be called, so this catches a renamed slot as
        // well as running each one without a brush.
        EXPECT_TRUE(QMetaObject::invokeMethod(&Page(), aName.constData())) << pSlot;
    }
    // These slots take an index. The kind must still be 1 afterwards, although `UpdateOperation`
    // was given 3.
    for (const char *pSlot : {"UpdateMirror", "ShowMirrorAxis", "UpdateSelection", "UpdateDir", "UpdateOperation"})
        EXPECT_TRUE(QMetaObject::invokeMethod(&Page(), pSlot, Q_ARG(int, 3))) << pSlot;
    EXPECT_EQ(m_cBrush.m_iOperationType, 1);
    EXPECT_TRUE(BrushPageDispatched().isEmpty());
}

} // namespace
} // namespace kalvex::test
