/*
 * Tests the editor of a stamp configuration: the main group that switches the stamp, the buttons
 * and sliders that each map to one field, and the preview picture. A test usually puts a value
 * into the attribute, builds the editor, operates a control found by object name and reads the
 * attribute, the preview or the recorders back. The attribute holds the configuration as one
 * value, so every edit must keep the other fields. The picture tests also follow which reader
 * loads a file and how often, with a counting image class standing in front of the real ones.
 */
#include "AttributeInstance.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/AttributeStampConfigurationWidget.h"
#include "objectmodel/VectorDisplacementPreview.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include "EditorInterface.h"
#include "GuiApplication.h"
#include "brushes/CountingImage.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QTransform>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test::stampeditor {

namespace {

// %1 is the title and %2 the description. With an empty description the result ends in "<p>", so
// it also serves as the expected beginning of a longer tool tip.
const QString s_sTemplate = QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>%2");

/// A stamp editor of a configuration named "Stamp", with the counting image class in front
/// and an asymmetric picture "stamp.png" (a red corner top left on blue) in a folder.
class AttributeStampConfigurationWidget : public ::testing::Test
{
protected:
    AttributeStampConfigurationWidget()
    {
        GuiApplication();
        QImage cPicture(40, 20, QImage::Format_RGB32);
        cPicture.fill(Qt::blue);
        // The painter is a temporary that ends with this statement, so nothing is painting on the
        // picture when it is saved. The red part covers a quarter of each side, 10 of 40 and 5 of
        // 20, and its place shows any flip or turn.
        QPainter(&cPicture).fillRect(0, 0, 10, 5, Qt::red);
        m_sPng = m_cFolder.filePath(QStringLiteral("stamp.png"));
        cPicture.save(m_sPng);
    }

    // The caller owns the editor. The change count restarts after building and showing, so later
    // numbers cover only what the test does.
    std::unique_ptr<kalvex::AttributeStampConfigurationWidget> Make()
    {
        auto pEditor = std::make_unique<kalvex::AttributeStampConfigurationWidget>(nullptr, 0, &m_cAttribute);
        pEditor->show();
        m_cOwner.m_iChanges = 0;
        return pEditor;
    }
    /// The group's controls are disabled while the stamp is off.
    void SwitchOn()
    {
        StampConfiguration cValue = m_cAttribute.Value();
        cValue.m_bEnabled = true;
        // Silent, because it is meant for use before an editor exists; an open editor would not be
        // told. A click on a disabled button does nothing, so tests that click the stamp's buttons
        // need this first.
        m_cAttribute.SetValue(cValue, Attribute::tfSilent);
    }
    // Changes only the file name and notifies, so an open editor reloads its preview before this
    // returns and the tests can look at it at once.
    void SetFile(const QString &sFile)
    {
        StampConfiguration cValue = m_cAttribute.Value();
        cValue.m_sFileName = sFile;
        m_cAttribute.SetValue(cValue, 0);
    }
    // Finds a control at any depth by object name and type, and gives null if either does not
    // match.
    template <class T> static T *Child(QWidget &cEditor, const char *pName)
    {
        return cEditor.findChild<T *>(QLatin1String(pName));
    }
    static QImage Preview(QWidget &cEditor) { return Child<QLabel>(cEditor, "Image")->pixmap().toImage(); }

    ServiceFixture m_cServices;
    EditorInterface m_cInterface;
    CountingImageClass m_cImages;
    CountingOwner m_cOwner;
    // The attribute's name becomes the title of the main group.
    AttributeInstance<StampConfiguration> m_cAttribute{&m_cOwner, QStringLiteral("Stamp")};
    QTemporaryDir m_cFolder;
    QString m_sPng;
};

} // namespace

// Pins the object names, sizes and texts. The other tests find their controls by these names, so a
// renamed control fails here with its name in the message.
TEST_F(AttributeStampConfigurationWidget, LayoutNamesSizesAndToolTips)
{
    auto pEditor = Make();
    EXPECT_EQ(pEditor->minimumHeight(), 200);
    EXPECT_EQ(pEditor->maximumWidth(), 220);
    EXPECT_TRUE(pEditor->NameLabel().isHidden());
    QGroupBox *pMain = pEditor->MainGroup();
    EXPECT_TRUE(pMain->isCheckable());
    EXPECT_EQ(pMain->title(), QStringLiteral("Stamp"));
    EXPECT_EQ(pMain->minimumWidth(), 220);

    auto *pImage = Child<QLabel>(*pEditor, "Image");
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->minimumSize(), QSize(75, 75));
    EXPECT_EQ(pImage->maximumSize(), QSize(75, 75));
    EXPECT_EQ(pImage->frameShape(), QFrame::Box);

    auto *pRandomize = Child<QGroupBox>(*pEditor, "Randomize");
    ASSERT_NE(pRandomize, nullptr);
    EXPECT_EQ(pRandomize->title(), QStringLiteral("Randomize"));
    EXPECT_TRUE(pRandomize->isCheckable());
    EXPECT_EQ(pRandomize->toolTip(), QStringLiteral("Randomly vary the position or size of stamps along your stroke by "
                                                    "adjusting the controls below"));

    // Rotation is the one button that cannot be checked: it adds a turn with each click, while the
    // others hold a state.
    const struct
    {
        const char *m_pName;
        bool m_bCheckable;
        QString m_sToolTip;
    } aButtons[] = {
        {"OrientToStroke", true,
         s_sTemplate.arg(QStringLiteral("Orient To Stroke"),
                         QStringLiteral("Make the stamp orientation follow your brush stroke.\n<p><img "
                                        "src=\"./Icons/tooltips/orientA.png\">\n<br>Orient to Stroke OFF.\n<p><img "
                                        "src=\"./Icons/tooltips/orientB.png\">\n<br>Orient to Stroke ON."))},
        {"RotateStamp", false, QStringLiteral("Rotate stamp clockwise")},
        {"FlipXStamp", true, QStringLiteral("Flip stamp horizontally")},
        {"FlipYStamp", true, QStringLiteral("Flip stamp vertically")},
    };
    for (const auto &cButton : aButtons)
    {
        auto *pButton = Child<QToolButton>(*pEditor, cButton.m_pName);
        ASSERT_NE(pButton, nullptr) << cButton.m_pName;
        EXPECT_TRUE(pButton->autoRaise()) << cButton.m_pName;
        EXPECT_EQ(pButton->maximumWidth(), 15) << cButton.m_pName;
        EXPECT_EQ(pButton->isCheckable(), cButton.m_bCheckable) << cButton.m_pName;
        EXPECT_EQ(pButton->toolTip(), cButton.m_sToolTip) << cButton.m_pName;
        EXPECT_FALSE(pButton->icon().isNull()) << cButton.m_pName;
    }

    const struct
    {
        const char *m_pName;
        const char *m_pTitle;
        const char *m_pDescriptionStart;
    } aSliders[] = {
        {"RotateJitter", "Randomize Stamp Rotation", "Randomly rotate the stamps along the stroke.\n<br>Note:"},
        {"PositionXJitter", "Randomize Stamp Horizontal Position", "Randomly offset the stamps horizontally"},
        {"PositionYJitter", "Randomize Stamp Vertical Position", "Randomly offset the stamps vertically"},
        {"ScaleJitter", "Randomize Stamp Size", "Randomly vary the stamp size as you stroke."},
        {"StrengthJitter", "Randomize Stamp Strength", "Randomly vary the stamp strength as you stroke."},
    };
    for (const auto &cSlider : aSliders)
    {
        auto *pSlider = Child<QSlider>(*pEditor, cSlider.m_pName);
        ASSERT_NE(pSlider, nullptr) << cSlider.m_pName;
        EXPECT_EQ(pSlider->orientation(), Qt::Vertical);
        EXPECT_EQ(pSlider->minimum(), 0);
        EXPECT_EQ(pSlider->maximum(), 100);
        EXPECT_EQ(pSlider->maximumHeight(), 50);
        // The empty description leaves just the title block, so this checks the heading; the next
        // line checks the start of the text, and one tool tip is compared in full further down.
        EXPECT_TRUE(pSlider->toolTip().startsWith(s_sTemplate.arg(QLatin1String(cSlider.m_pTitle), QString())))
            << cSlider.m_pName;
        EXPECT_TRUE(pSlider->toolTip().contains(QLatin1String(cSlider.m_pDescriptionStart))) << cSlider.m_pName;
    }
    EXPECT_EQ(Child<QSlider>(*pEditor, "ScaleJitter")->toolTip(),
              s_sTemplate.arg(QStringLiteral("Randomize Stamp Size"),
                              QStringLiteral("Randomly vary the stamp size as you stroke.\n<p><img "
                                             "src=\"./Icons/tooltips/randomA.png\">\n<br>Randomize Stamp Size OFF\n<p><img "
                                             "src=\"./Icons/tooltips/randomSizeB.png\">\n<br>Randomize Stamp Size ON.")));
    // Each slider has its icon label below it, with the same tool tip.
    int iIconLabels = 0;
    // Adds 1 for each label whose tool tip equals the slider's. Exactly one shows that the icon
    // label exists and that no other label took the same text.
    for (QLabel *pLabel : pRandomize->findChildren<QLabel *>())
        iIconLabels += pLabel->toolTip() == Child<QSlider>(*pEditor, "StrengthJitter")->toolTip();
    EXPECT_EQ(iIconLabels, 1);

    auto *pFlipX = Child<QCheckBox>(*pEditor, "FlipRandomizeX");
    auto *pFlipY = Child<QCheckBox>(*pEditor, "FlipRandomizeY");
    ASSERT_NE(pFlipX, nullptr);
    ASSERT_NE(pFlipY, nullptr);
    EXPECT_EQ(pFlipX->text(), QStringLiteral("Horizontal Flips"));
    EXPECT_EQ(pFlipX->toolTip(), QStringLiteral("Randomly flip the stamp horizontally as you stroke"));
    EXPECT_EQ(pFlipY->text(), QStringLiteral("Vertical Flips"));
    EXPECT_EQ(pFlipY->toolTip(), QStringLiteral("Randomly flip the stamp vertically as you stroke"));
}

// Takes each control both ways: an edit must reach its field, and an outside change must reach the
// control without being written back. Fields without a control are set at the start and checked at
// the end.
TEST_F(AttributeStampConfigurationWidget, ControlsRoundTripTheirFields)
{
    StampConfiguration cStart;
    cStart.m_sFileName = QStringLiteral("kept.png");
    cStart.m_bThirdFlag = true;
    // Times 100 this is 35.5, which tells truncation (35) from rounding (36).
    cStart.m_fScaleJitter = 0.355f;
    cStart.m_bEnabled = true;
    cStart.m_bRandomize = true; // the random flips rest while it is off
    m_cAttribute.SetValue(cStart, Attribute::tfSilent);
    auto pEditor = Make();
    EXPECT_EQ(Child<QSlider>(*pEditor, "ScaleJitter")->value(), 35) << "truncated, not rounded";

    // Pairs each slider with its field by member pointer, so a slider wired to the wrong field
    // fails under its own name.
    const struct
    {
        const char *m_pSlider;
        float StampConfiguration::*m_pField;
    } aSliders[] = {{"RotateJitter", &StampConfiguration::m_fRotateJitter},
                    {"PositionXJitter", &StampConfiguration::m_fPositionXJitter},
                    {"PositionYJitter", &StampConfiguration::m_fPositionYJitter},
                    {"ScaleJitter", &StampConfiguration::m_fScaleJitter},
                    {"StrengthJitter", &StampConfiguration::m_fStrengthJitter}};
    for (const auto &cSlider : aSliders)
    {
        // The sliders run from 0 to 100 and the fields from 0 to 1, so 37 has to arrive as 0.37.
        // It also differs from the 35 that the scale slider shows at first, and a slider only
        // signals when its value changes.
        Child<QSlider>(*pEditor, cSlider.m_pSlider)->setValue(37);
        EXPECT_FLOAT_EQ(m_cAttribute.Value().*cSlider.m_pField, 0.37f) << cSlider.m_pSlider;
    }

    const struct
    {
        const char *m_pName;
        bool StampConfiguration::*m_pField;
    } aSwitches[] = {{"OrientToStroke", &StampConfiguration::m_bOrientToStroke},
                     {"FlipXStamp", &StampConfiguration::m_bFlipX},
                     {"FlipYStamp", &StampConfiguration::m_bFlipY},
                     {"FlipRandomizeX", &StampConfiguration::m_bFlipRandomizeX},
                     {"FlipRandomizeY", &StampConfiguration::m_bFlipRandomizeY},
                     {"Randomize", &StampConfiguration::m_bRandomize}};
    for (const auto &cSwitch : aSwitches)
    {
        QWidget *pControl = Child<QWidget>(*pEditor, cSwitch.m_pName);
        ASSERT_NE(pControl, nullptr) << cSwitch.m_pName;
        const bool bBefore = m_cAttribute.Value().*cSwitch.m_pField;
        // Tool buttons and check boxes are both QAbstractButton and can be clicked. A checkable
        // group box is not one, so it is switched by its setter.
        if (auto *pButton = qobject_cast<QAbstractButton *>(pControl))
            QTest::mouseClick(pButton, Qt::LeftButton);
        else
            static_cast<QGroupBox *>(pControl)->setChecked(!bBefore);
        EXPECT_EQ(m_cAttribute.Value().*cSwitch.m_pField, !bBefore) << cSwitch.m_pName;

        // And back from the value into the control, without writing.
        StampConfiguration cValue = m_cAttribute.Value();
        // Putting the old value back also keeps the group enabled for the controls that follow,
        // since "Randomize" itself is among the switches.
        cValue.*cSwitch.m_pField = bBefore;
        const int iChanges = m_cOwner.m_iChanges;
        m_cAttribute.SetValue(cValue, 0);
        // The outside change counts once; an editor that wrote back what it had just shown would
        // make it two.
        EXPECT_EQ(m_cOwner.m_iChanges, iChanges + 1) << "only the outside change itself";
        const bool bShown = qobject_cast<QAbstractButton *>(pControl) ? qobject_cast<QAbstractButton *>(pControl)->isChecked()
                                                                      : static_cast<QGroupBox *>(pControl)->isChecked();
        EXPECT_EQ(bShown, bBefore) << cSwitch.m_pName;
    }
    // The file name and the third flag have no control that was used here, so they survive only if
    // each edit starts from the complete stored value.
    EXPECT_EQ(m_cAttribute.Value().m_sFileName, QStringLiteral("kept.png"));
    EXPECT_TRUE(m_cAttribute.Value().m_bThirdFlag);
    EXPECT_TRUE(m_cInterface.m_aStampInUse.size() >= 1u);
}

// Covers the main group as the on/off switch of the stamp, and the rotation button, whose clicks
// add up.
TEST_F(AttributeStampConfigurationWidget, MainGroupSwitchesTheStampAndRotationAccumulates)
{
    auto pEditor = Make();
    // Has to come before the clicks, as the rotation button is disabled while the stamp is off.
    pEditor->MainGroup()->setChecked(true);
    EXPECT_TRUE(m_cAttribute.Value().m_bEnabled);
    auto *pRotate = Child<QToolButton>(*pEditor, "RotateStamp");
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(pRotate, Qt::LeftButton);
    // Four quarter turns of about 1.5708 give a full circle, and the sum is kept as it is.
    EXPECT_FLOAT_EQ(m_cAttribute.Value().m_fRotation, 6.28318f) << "no wrap to 0";

    pEditor->MainGroup()->setChecked(false);
    EXPECT_FALSE(m_cAttribute.Value().m_bEnabled);
    EXPECT_FALSE(pRotate->isEnabled()) << "the stamp's controls rest while it is off";
    // Two entries against six changes: switching on and off is reported to the interface, the four
    // turns are not.
    EXPECT_EQ(m_cInterface.m_aStampInUse, (std::vector<bool>{true, false}));
    // One for switching on, four for the turns and one for switching off.
    EXPECT_EQ(m_cOwner.m_iChanges, 6);
}

// Compares the preview pixel by pixel with the same steps done here, then checks one corner on its
// own, so that a mistake shared by both calculations would still show.
TEST_F(AttributeStampConfigurationWidget, APreviewIsThePictureFlippedThenTurned)
{
    StampConfiguration cValue;
    cValue.m_sFileName = m_sPng;
    cValue.m_bFlipX = true;
    cValue.m_fRotation = kalvex::AttributeStampConfigurationWidget::s_fQuarterTurn;
    m_cAttribute.SetValue(cValue, Attribute::tfSilent);
    auto pEditor = Make();

    // QTransform applies the operation added last first, so this mirrors the picture and then
    // turns it, although the turn is written first. The picture is scaled to 75 by 75 before that.
    // The trip through QPixmap gives the expected picture the same conversion as the one on the
    // label.
    const QImage cExpected = QPixmap::fromImage(
                                 QImage(m_sPng)
                                     .scaled(75, 75, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                     .transformed(QTransform().rotateRadians(cValue.m_fRotation).scale(-1, 1),
                                                  Qt::SmoothTransformation))
                                 .toImage();
    const QImage cShown = Preview(*pEditor);
    ASSERT_EQ(cShown.size(), cExpected.size());
    // Both sides are brought to one format, so the comparison is about pixels and not about how
    // they are stored.
    EXPECT_EQ(cShown.convertToFormat(QImage::Format_ARGB32), cExpected.convertToFormat(QImage::Format_ARGB32));
    // The red corner, top left in the file, is mirrored to the right and turned to the bottom.
    const QRgb iCorner = cShown.pixel(cShown.width() - 5, cShown.height() - 5);
    EXPECT_GT(qRed(iCorner), 200);
    EXPECT_LT(qBlue(iCorner), 60);
}

// Follows the load count through a series of edits to show when the cached picture is used, when
// it is dropped and which reader a file goes to.
TEST_F(AttributeStampConfigurationWidget, PicturesAreReadOnceAndByTheRightReader)
{
    SwitchOn();
    // The ending is in capitals, so the choice of reader must not depend on letter case.
    SetFile(QStringLiteral("stamp.TGA"));
    auto pEditor = Make();
    EXPECT_EQ(CountingImage::s_iLoads, 1) << "a TGA file goes through the image implementation";
    const QImage cFirst = Preview(*pEditor);
    ASSERT_FALSE(cFirst.isNull());
    // The preview forces full alpha, so a picture with an alpha channel is still visible.
    EXPECT_EQ(qAlpha(cFirst.pixel(10, 10)), 255) << "made opaque";

    QTest::mouseClick(Child<QToolButton>(*pEditor, "FlipYStamp"), Qt::LeftButton);
    QTest::mouseClick(Child<QToolButton>(*pEditor, "RotateStamp"), Qt::LeftButton);
    EXPECT_EQ(CountingImage::s_iLoads, 1) << "flips and turns reuse the cached picture";
    // With the count unchanged, a different picture proves that the cached one was transformed
    // anew and that the clicks did take effect.
    EXPECT_NE(Preview(*pEditor), cFirst);

    // An empty name clears the cache: the same file again is read again.
    SetFile(QString());
    EXPECT_TRUE(Preview(*pEditor).isNull());
    SetFile(QStringLiteral("stamp.TGA"));
    EXPECT_EQ(CountingImage::s_iLoads, 2);

    SetFile(m_sPng);
    // The count covers only loads by the image class, so an unchanged 2 together with a picture on
    // the label means that Qt did the reading.
    EXPECT_EQ(CountingImage::s_iLoads, 2) << "a PNG file is read by Qt";
    EXPECT_FALSE(Preview(*pEditor).isNull());

    // A missing file: an empty preview and nothing said.
    LogCapture cLog;
    SetFile(m_cFolder.filePath(QStringLiteral("missing.png")));
    EXPECT_TRUE(Preview(*pEditor).isNull());
    EXPECT_TRUE(m_cServices.m_cApplication.m_aMessageBoxes.empty());
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("caught an exception")));
}

// A failing image class must not leave the preview empty: the exception is caught and logged, and
// Qt gets its turn with the same file.
TEST_F(AttributeStampConfigurationWidget, AThrowingImageClassIsLoggedAndQtReadsTheFile)
{
    // A real picture under a name the image implementation handles, and that the counting
    // image refuses.
    const QString sBroken = m_cFolder.filePath(QStringLiteral("broken.tga"));
    // The format is given explicitly, because by default Qt would choose it from the ".tga" ending
    // when saving.
    QImage(m_sPng).save(sBroken, "PNG"); // Qt finds the format from the contents
    LogCapture cLog;
    SetFile(sBroken);
    auto pEditor = Make();
    // The attempt counts although it threw, which shows that the image class was asked before Qt.
    EXPECT_EQ(CountingImage::s_iLoads, 1);
    EXPECT_TRUE(cLog.Text().contains(
        QStringLiteral("BrushProperties::Refresh: Image (%1) caught an exception loading\n").arg(sBroken)));
    EXPECT_FALSE(Preview(*pEditor).isNull()) << "Qt read the file instead";
}

// The special preview needs both test mode and a vector displacement file name. The second half
// keeps such a name and drops only the mode, so the mode alone decides there.
TEST_F(AttributeStampConfigurationWidget, TestModeShowsTheVectorDisplacementPreview)
{
    detail::StartupOptions cOptions = detail::CurrentStartupOptions();
    cOptions.testMode = true;
    detail::SetStartupOptions(cOptions);
    // The counter is global, so the test compares with its starting value and not with 0.
    const int iPreviews = detail::VectorDisplacementPreviewCount();
    SetFile(QStringLiteral("rock_VDM.exr"));
    auto pEditor = Make();
    EXPECT_EQ(detail::VectorDisplacementPreviewCount(), iPreviews + 1);
    // The options apply to the whole process, so test mode is switched off again for the tests
    // that follow. The open editor has to read the options anew at the next file change.
    cOptions.testMode = false;
    detail::SetStartupOptions(cOptions);
    SetFile(QStringLiteral("other_vdm.exr"));
    EXPECT_EQ(detail::VectorDisplacementPreviewCount(), iPreviews + 1) << "outside test mode the file itself";
}

// Without an owner the clicks still reach the buttons, but neither the value nor the interface may
// notice.
TEST_F(AttributeStampConfigurationWidget, AnEditorWithoutALiveOwnerWritesNothing)
{
    StampConfiguration cOn;
    // Enabled from the start, as otherwise the buttons would be disabled and the unchanged fields
    // below would prove nothing.
    cOn.m_bEnabled = true;
    AttributeInstance<StampConfiguration> cLoose(nullptr, QStringLiteral("loose"), cOn);
    kalvex::AttributeStampConfigurationWidget cEditor(nullptr, 0, &cLoose);
    cEditor.show();
    QTest::mouseClick(Child<QToolButton>(cEditor, "FlipXStamp"), Qt::LeftButton);
    QTest::mouseClick(Child<QToolButton>(cEditor, "RotateStamp"), Qt::LeftButton);
    EXPECT_FALSE(cLoose.Value().m_bFlipX);
    EXPECT_FLOAT_EQ(cLoose.Value().m_fRotation, 0.0f);
    EXPECT_TRUE(m_cInterface.m_aStampInUse.empty());
}

} // namespace kalvex::test::stampeditor
