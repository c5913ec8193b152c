// The dark style: its palette, the tab-bar swap, metrics, hints, push-button sizes, icon
// brightening, the cached check box, frames, hot-box menu-bar items and dock titles.
#include "gui/styles/QorvtDarkStyle.h"
#include "gui/styles/StyleCacheKey.h"
#include "gui/widgets/MixColors.h"

#include "RecordingStyle.h"
#include "StyleTestSupport.h"

#include <QtCore/QDir>
#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QCommonStyle>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex::test;

namespace {

constexpr QPalette::ColorGroup s_aDarkStyleGroups[] = {QPalette::Disabled, QPalette::Active, QPalette::Inactive};

/// A dark style whose base only records: tests read the palette the style handed on.
struct RecordingDarkStyle
{
    // setBaseStyle() hands the recorder to the style, which deletes it. The raw pointer is only
    // for reading the calls and must not be deleted or used after the style is gone.
    RecordingDarkStyle() : m_pRecorder(new RecordingStyle) { m_cStyle.setBaseStyle(m_pRecorder); }
    QorvtDarkStyle m_cStyle;
    RecordingStyle *m_pRecorder;
};

// Each test gets a new fixture and with it a new style, so a change made to the style in one test
// cannot reach another.
class QorvtDarkStyleTest : public StyleTest
{
protected:
    QorvtDarkStyle m_cStyle;
};

TEST_F(QorvtDarkStyleTest, StandardPaletteIsOpaqueGreyAndKeepsTheBaseHighlightAndTooltips)
{
    struct Row
    {
        QPalette::ColorRole eRole;
        int iActive;    // Active and Inactive
        int iDisabled;  // -1: the base style's colour
    };
    const Row aTable[] = {
        {QPalette::WindowText, 200, -1}, {QPalette::Button, 100, 80}, {QPalette::Light, 97, 97},
        {QPalette::Midlight, 59, 59},    {QPalette::Dark, 37, 37},    {QPalette::Mid, 45, 45},
        {QPalette::Text, 200, 105},      {QPalette::BrightText, 37, -1}, {QPalette::ButtonText, 200, -1},
        {QPalette::Base, 42, 42},        {QPalette::AlternateBase, 46, 46}, {QPalette::Window, 68, 68},
        {QPalette::Shadow, 0, 0},
    };
    const QPalette cPalette = m_cStyle.standardPalette();
    // A separate Fusion style supplies the reference for the colours that the dark style leaves to
    // its base.
    std::unique_ptr<QStyle> pFusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette cBase = pFusion->standardPalette();
    for (const Row &cRow : aTable)
    {
        SCOPED_TRACE(cRow.eRole);
        EXPECT_TRUE(ColorNear(cPalette.color(QPalette::Active, cRow.eRole), Grey(cRow.iActive)));
        EXPECT_TRUE(ColorNear(cPalette.color(QPalette::Inactive, cRow.eRole), Grey(cRow.iActive)));
        // -1 marks the roles whose Disabled colour is not overridden: WindowText, BrightText and
        // ButtonText must still show Fusion's disabled colour, while their Active and Inactive
        // colours are the dark style's.
        const QColor cDisabled = cRow.iDisabled < 0 ? cBase.color(QPalette::Disabled, cRow.eRole) : Grey(cRow.iDisabled);
        EXPECT_TRUE(ColorNear(cPalette.color(QPalette::Disabled, cRow.eRole), cDisabled));
    }
    // These roles are compared exactly and in all three groups, because they must come through
    // unchanged.
    for (QPalette::ColorRole eKept : {QPalette::Highlight, QPalette::HighlightedText, QPalette::Link,
                                      QPalette::LinkVisited, QPalette::ToolTipBase, QPalette::ToolTipText})
        for (QPalette::ColorGroup eGroup : s_aDarkStyleGroups)
            EXPECT_EQ(cPalette.color(eGroup, eKept), cBase.color(eGroup, eKept)) << eKept;
}

TEST_F(QorvtDarkStyleTest, TabBarKeepsItsSwappedPaletteWhenTheApplicationPaletteChanges)
{
    // The application palette is shared by the whole process, so it is saved here and put back
    // below; otherwise the red one would reach later tests.
    const QPalette cApplicationPalette = QApplication::palette();
    QTabBar cTabBar;
    cTabBar.setStyle(&m_cStyle);
    // A widget is normally polished when it is first shown. This one stays hidden, so the call
    // makes the style polish it, which is when the tab bar can receive its own palette.
    cTabBar.ensurePolished();
    QPalette cRed(QColor(200, 0, 0));
    // A new application palette flows into every role that a widget has not set itself. The greys
    // survive only if the style set them explicitly for each group. They are swapped: Button has
    // the 68 that is Window in the standard palette, and Window has Button's 100.
    QApplication::setPalette(cRed);
    for (QPalette::ColorGroup eGroup : s_aDarkStyleGroups)
    {
        EXPECT_TRUE(ColorNear(cTabBar.palette().color(eGroup, QPalette::Button), Grey(68))) << eGroup;
        EXPECT_TRUE(ColorNear(cTabBar.palette().color(eGroup, QPalette::Window), Grey(100))) << eGroup;
    }
    QApplication::setPalette(cApplicationPalette);
    // A widget does not own its style, so the bar lets go of it while m_cStyle still exists.
    cTabBar.setStyle(nullptr);
}

TEST_F(QorvtDarkStyleTest, HintsOverrideOnlyEtchingFocusAndGridColour)
{
    EXPECT_EQ(m_cStyle.styleHint(QStyle::SH_EtchDisabledText), 0);
    EXPECT_EQ(m_cStyle.styleHint(QStyle::SH_Button_FocusPolicy), 0);
    // styleHint() returns an int, and an opaque colour has its top bit set, which makes that int
    // negative. The cast to QRgb restores the unsigned value before the comparison.
    EXPECT_EQ(QRgb(m_cStyle.styleHint(QStyle::SH_Table_GridLineColor)), qRgba(68, 68, 68, 255));
    std::unique_ptr<QStyle> pFusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // A hint that the style does not override must give the same answer as Fusion.
    EXPECT_EQ(m_cStyle.styleHint(QStyle::SH_Menu_SubMenuPopupDelay), pFusion->styleHint(QStyle::SH_Menu_SubMenuPopupDelay));
}

TEST_F(QorvtDarkStyleTest, MenuBarMarginsDependOnTheHotBoxProperty)
{
    QMenuBar cHotBox;
    cHotBox.setProperty(QorvtDarkStyle::s_pHotBoxMenuBarProperty, false);  // presence counts, not the value
    QMenuBar cPlain;
    struct Row
    {
        const QWidget *pWidget;
        int iVertical;
        int iHorizontal;
    };
    // pixelMetric() may be called without a widget, so the null row matters: the property cannot
    // be read there, and the plain margins 1 and 0 apply.
    for (const Row &cRow : {Row{&cHotBox, 4, 3}, Row{&cPlain, 1, 0}, Row{nullptr, 1, 0}})
    {
        EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, cRow.pWidget), cRow.iVertical);
        EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, cRow.pWidget), cRow.iHorizontal);
        EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, cRow.pWidget), 0);
    }
    EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_FocusFrameVMargin), 0);
    EXPECT_EQ(m_cStyle.pixelMetric(QStyle::PM_FocusFrameHMargin), 0);
}

TEST_F(QorvtDarkStyleTest, PushButtonsGetAMinimumSizeFromThePlainCommonSize)
{
    // The sizes are measured against a plain QCommonStyle and not against Fusion, the style that
    // supplies the base palette.
    QCommonStyle cCommon;
    const QSize cContents(10, 8);
    // The default indicator runs around the whole button, so its width counts twice in each
    // direction.
    const int iIndicator = 2 * m_cStyle.pixelMetric(QStyle::PM_ButtonDefaultIndicator);
    struct Row
    {
        bool bAutoDefault;
        const char *pText;
        int iMinimumWidth;   // 0: the common size's width
        int iMinimumHeight;
    };
    // Only an auto-default button with a text gets the minimum width. Without a text it keeps the
    // common width, and without auto-default the indicator is left out of the minimum height as
    // well, which is then 23.
    const Row aTable[] = {
        {true, "OK", 75 + iIndicator, 23 + iIndicator},
        {true, "", 0, 23 + iIndicator},
        {false, "OK", 0, 23},
    };
    for (const Row &cRow : aTable)
    {
        QStyleOptionButton cOption;
        cOption.text = QString::fromLatin1(cRow.pText);
        cOption.features = cRow.bAutoDefault ? QStyleOptionButton::AutoDefaultButton : QStyleOptionButton::None;
        const QSize cCommonSize = cCommon.sizeFromContents(QStyle::CT_PushButton, &cOption, cContents);
        const QSize cSize = m_cStyle.sizeFromContents(QStyle::CT_PushButton, &cOption, cContents);
        // The larger of the two sizes wins, so the minimum can make a button bigger but never
        // smaller than the common size.
        EXPECT_EQ(cSize.width(), qMax(cCommonSize.width(), cRow.iMinimumWidth)) << cRow.bAutoDefault << cRow.pText;
        EXPECT_EQ(cSize.height(), qMax(cCommonSize.height(), cRow.iMinimumHeight)) << cRow.bAutoDefault << cRow.pText;
    }
    // The element says push button but the option is a plain QStyleOption. Its features cannot be
    // read, so the contents size has to come back unchanged, 10 × 8.
    QStyleOption cOtherKind;
    EXPECT_EQ(m_cStyle.sizeFromContents(QStyle::CT_PushButton, &cOtherKind, cContents), cContents);
}

TEST_F(QorvtDarkStyleTest, ActiveIconsAreBrightenedKeepingHueSaturationAndAlpha)
{
    // One row of pixels: value 30 stays, 31 → 81, 100 → 150, 205 → 255, a green keeps its hue
    // and saturation, and a translucent pixel keeps its alpha.
    const QColor aInput[] = {Grey(30), Grey(31), Grey(100), Grey(205), QColor::fromHsv(120, 200, 100),
                             QColor::fromHsv(0, 0, 100, 200)};
    // Above a value of 30 the brightening adds 50, and 30 itself is left alone. 205 reaches
    // exactly 255, the highest value a channel can hold.
    const QColor aExpected[] = {Grey(30), Grey(81), Grey(150), Grey(255), QColor::fromHsv(120, 200, 150),
                                QColor::fromHsv(0, 0, 150, 200)};
    QImage cImage(int(std::size(aInput)), 1, QImage::Format_ARGB32);
    for (int i = 0; i < int(std::size(aInput)); ++i)
        cImage.setPixelColor(i, 0, aInput[i]);
    // The option is null because brightening an active icon needs none. The result is converted
    // back, since a pixmap may hold its pixels in another format than the input image.
    const QImage cResult = m_cStyle.generatedIconPixmap(QIcon::Active, QPixmap::fromImage(cImage), nullptr)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32);
    // The opaque greys must match exactly. The green and the translucent pixel may be off by 2,
    // because conversion through HSV and multiplication by alpha both round.
    for (int i = 0; i < int(std::size(aInput)); ++i)
        EXPECT_TRUE(ColorNear(cResult.pixelColor(i, 0), aExpected[i], i < 4 ? 0 : 2)) << i;

    QCommonStyle cCommon;
    // QCommonStyle takes the disabled look from the option's palette, so this mode needs a real
    // option, unlike the active one above.
    QStyleOption cOption;
    const QPixmap cPixmap = QPixmap::fromImage(cImage);
    EXPECT_EQ(m_cStyle.generatedIconPixmap(QIcon::Disabled, cPixmap, &cOption).toImage(),
              cCommon.generatedIconPixmap(QIcon::Disabled, cPixmap, &cOption).toImage());
}

class QorvtDarkCheckBoxTest : public QorvtDarkStyleTest
{
protected:
    // The pixel positions in the tests count from this size: with 13 the last column is 12 and the
    // inner lines stand at 1 and 11.
    static constexpr int s_iSize = 13;

    // Enabled is added to every state, and the palette is the style's own, so expected colours can
    // be computed from standardPalette().
    QStyleOptionButton Option(QStyle::State iState) const
    {
        QStyleOptionButton cOption;
        cOption.rect = QRect(0, 0, s_iSize, s_iSize);
        cOption.palette = m_cStyle.standardPalette();
        cOption.state = iState | QStyle::State_Enabled;
        return cOption;
    }
    // Every call paints on a new transparent canvas, so whatever is visible comes from this one
    // drawing.
    QImage Render(const QStyleOptionButton &cOption, const QWidget *pWidget = nullptr) const
    {
        QImage cImage = TransparentCanvas(s_iSize, s_iSize);
        QPainter cPainter(&cImage);
        m_cStyle.drawPrimitive(QStyle::PE_IndicatorCheckBox, &cOption, &cPainter, pWidget);
        return cImage;
    }
};

TEST_F(QorvtDarkCheckBoxTest, BorderCornersFillAndMarkFollowTheState)
{
    const QPalette cPalette = m_cStyle.standardPalette();
    const QColor cWindow = cPalette.color(QPalette::Window);
    // Dividing the Window grey 68 by 1.78 gives a border of about 38.
    const QColor cBorder = cWindow.darker(178);
    const QColor cBase = cPalette.color(QPalette::Base);
    const QColor cText = cPalette.color(QPalette::Text);
    // lighter(250) turns the Window grey 68 into 170, while the Text grey 200 stops at the limit
    // 255; the mark of a partly checked box is mixed from these two.
    const QColor cPartial = MixColors(cWindow.lighter(250), cText.lighter(250), 50);

    const QImage cPlain = Render(Option(QStyle::State_Off));
    EXPECT_TRUE(ColorNear(PixelAt(cPlain, 1, 0), cBorder));
    EXPECT_TRUE(ColorNear(PixelAt(cPlain, s_iSize - 1, 5), cBorder));
    // The corner pixel lies between the window and the border colour, which makes the square
    // outline look rounded.
    EXPECT_TRUE(ColorNear(PixelAt(cPlain, 0, 0), MixColors(cWindow, cBorder, 50)));
    // The fill runs from top to bottom, from 42 / 1.01 to 42 / 1.06, or about 41.6 to 39.6. Steps
    // that small need the tolerance of 1 for rounding.
    EXPECT_TRUE(ColorNear(PixelAt(cPlain, 6, 1), cBase.darker(101), 1));
    EXPECT_TRUE(ColorNear(PixelAt(cPlain, 6, s_iSize - 2), cBase.darker(106), 1));

    // The mark's pixel (8, 0) and (0, 4) sit at (10, 2) and (2, 6); its (0, 0) is transparent.
    struct Row
    {
        QStyle::State iState;
        QColor cMark;
    };
    // A pressed box shows the mark in the same colour as a partly checked one. Pixel (2, 2) must
    // equal the empty box in each state, which proves that the mark is laid over the fill without
    // erasing it.
    for (const Row &cRow : {Row{QStyle::State_On, cText}, Row{QStyle::State_NoChange, cPartial},
                            Row{QStyle::State_Sunken, cPartial}})
    {
        const QImage cImage = Render(Option(cRow.iState));
        EXPECT_TRUE(ColorNear(PixelAt(cImage, 10, 2), cRow.cMark)) << int(cRow.iState);
        EXPECT_TRUE(ColorNear(PixelAt(cImage, 2, 6), cRow.cMark)) << int(cRow.iState);
        EXPECT_EQ(PixelAt(cImage, 2, 2), PixelAt(cPlain, 2, 2)) << int(cRow.iState);
    }
    // An empty box has no mark: the fill changes only from row to row, so two neighbours in one
    // row must be equal.
    EXPECT_EQ(PixelAt(cPlain, 10, 2), PixelAt(cPlain, 9, 2));
}

TEST_F(QorvtDarkCheckBoxTest, HoverDrawsTheHoverGradientAndInnerLines)
{
    const QPalette cPalette = m_cStyle.standardPalette();
    const QColor cHighlight = cPalette.color(QPalette::Highlight);
    const QColor cButton = cPalette.color(QPalette::Button);
    // Hovering adds two inner lines, both mixed from button and highlight: the outer one with 35,
    // the inner one with 58. On the left they stand at x = 1 and 2, on the right at 11 and 10,
    // there darkened by 110.
    const QColor cDark = MixColors(cButton, cHighlight, 35);
    const QColor cLight = MixColors(cButton, cHighlight, 58);
    const QImage cImage = Render(Option(QStyle::State_MouseOver));
    EXPECT_TRUE(ColorNear(PixelAt(cImage, 1, 6), cDark));
    EXPECT_TRUE(ColorNear(PixelAt(cImage, 6, 1), cDark));
    EXPECT_TRUE(ColorNear(PixelAt(cImage, 2, 6), cLight));
    EXPECT_TRUE(ColorNear(PixelAt(cImage, s_iSize - 2, 6), cDark.darker(110)));
    EXPECT_TRUE(ColorNear(PixelAt(cImage, s_iSize - 3, 6), cLight.darker(110)));
    // The button grey has equal channels, so more blue than red can only come from the highlight.
    EXPECT_GT(PixelAt(cImage, 6, 6).blue(), PixelAt(cImage, 6, 6).red());  // tinted towards the highlight
}

TEST_F(QorvtDarkCheckBoxTest, EqualBoxesWithOnePaletteShareOneCacheEntry)
{
    const QStyleOptionButton cFirst = Option(QStyle::State_On);
    const QString sKey = StyleCacheKey(QStringLiteral("checkbox"), &cFirst, cFirst.rect.size());
    // The key holds the name, the state, the active sub-controls, the palette's cache key and the
    // size. A plain option has no sub-controls and puts 0 there. The position is left out, so
    // equal boxes in different places can share an entry.
    EXPECT_EQ(sKey, QStringLiteral("checkbox-%1-0-%2-13x13").arg(uint(cFirst.state)).arg(cFirst.palette.cacheKey()));
    QPixmap cCached;
    // The entry must be missing before the first drawing, or finding it afterwards would prove
    // nothing.
    EXPECT_FALSE(QPixmapCache::find(sKey, &cCached));
    const QImage cImage = Render(cFirst);
    ASSERT_TRUE(QPixmapCache::find(sKey, &cCached));

    // The second box, elsewhere and with a copy of the palette, is drawn from the cached pixmap:
    // overwrite it and the second box shows the overwrite.
    cCached.fill(Qt::red);
    QPixmapCache::insert(sKey, cCached);
    QStyleOptionButton cSecond = cFirst;
    EXPECT_EQ(StyleCacheKey(QStringLiteral("checkbox"), &cSecond, cSecond.rect.size()), sKey);
    EXPECT_TRUE(ColorNear(PixelAt(Render(cSecond), 6, 6), QColor(Qt::red)));
    // The first drawing was made before the overwrite and is not red, so the red in the second one
    // can only come from the cache.
    EXPECT_NE(PixelAt(cImage, 6, 6), QColor(Qt::red));

    QStyleOptionComplex cComplex;
    // For a complex option the third part of the key is its active sub-controls; boxes that differ
    // only in the pressed part would otherwise share one picture.
    cComplex.activeSubControls = QStyle::SC_ScrollBarSlider;
    EXPECT_TRUE(StyleCacheKey(QStringLiteral("x"), &cComplex, QSize(2, 3))
                    .startsWith(QStringLiteral("x-%1-%2-").arg(uint(cComplex.state)).arg(uint(QStyle::SC_ScrollBarSlider))));
}

TEST_F(QorvtDarkCheckBoxTest, TranslucentWidgetStartsFromTransparent)
{
    QStyleOptionButton cOption = Option(QStyle::State_Off);
    // The border is derived from Window and keeps its alpha, so a transparent Window makes it
    // invisible. Pixel (1, 0) then shows what the picture was filled with before drawing, and that
    // must be nothing for a translucent widget.
    cOption.palette.setColor(QPalette::Window, Qt::transparent);
    QWidget cTranslucent;
    cTranslucent.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_EQ(PixelAt(Render(cOption, &cTranslucent), 1, 0).alpha(), 0);
}

TEST_F(QorvtDarkStyleTest, FocusAndBoxFramesAreOnePixelOutlines)
{
    QImage cImage = TransparentCanvas(20, 12);
    QStyleOptionFocusRect cFocus;
    // The rectangle covers x 2..11 and y 2..7, so its four corners lie on the outline. (12, 2) and
    // (2, 8) are one pixel outside and must stay empty, like the inside at (6, 4).
    cFocus.rect = QRect(2, 2, 10, 6);
    {
        QPainter cPainter(&cImage);
        m_cStyle.drawControl(QStyle::CE_FocusFrame, &cFocus, &cPainter);
    }
    for (const QPoint &cPoint : {QPoint(2, 2), QPoint(11, 2), QPoint(2, 7), QPoint(11, 7), QPoint(6, 2)})
        EXPECT_TRUE(ColorNear(cImage.pixelColor(cPoint), Grey(130))) << cPoint.x() << "," << cPoint.y();
    for (const QPoint &cPoint : {QPoint(6, 4), QPoint(12, 2), QPoint(2, 8)})
        EXPECT_EQ(cImage.pixelColor(cPoint).alpha(), 0) << cPoint.x() << "," << cPoint.y();

    // With the recorder as base, a call that the style passes on is counted, and one that it draws
    // itself is not. The Box frame must be drawn here and the StyledPanel passed on.
    RecordingDarkStyle cRecording;
    QStyleOptionFrame cFrame;
    cFrame.rect = QRect(0, 0, 8, 8);
    cFrame.palette = m_cStyle.standardPalette();
    cFrame.frameShape = QFrame::Box;
    QImage cBox = TransparentCanvas(8, 8);
    {
        QPainter cPainter(&cBox);
        cRecording.m_cStyle.drawControl(QStyle::CE_ShapedFrame, &cFrame, &cPainter);
        cFrame.frameShape = QFrame::StyledPanel;
        cRecording.m_cStyle.drawControl(QStyle::CE_ShapedFrame, &cFrame, &cPainter);
    }
    EXPECT_TRUE(ColorNear(cBox.pixelColor(0, 0), Grey(34)));
    EXPECT_TRUE(ColorNear(cBox.pixelColor(7, 4), Grey(34)));
    EXPECT_EQ(cBox.pixelColor(4, 4).alpha(), 0);
    ASSERT_EQ(cRecording.m_pRecorder->m_aCalls.size(), 1u);  // only the styled panel reached the base
}

TEST_F(QorvtDarkStyleTest, PrimitivesReachTheBaseWithTheirAdjustedPalette)
{
    RecordingDarkStyle cRecording;
    const QPalette cStandard = m_cStyle.standardPalette();
    const QColor cBrightHighlight = cStandard.color(QPalette::Highlight).lighter(200);
    struct Row
    {
        QStyle::PrimitiveElement eElement;
        QStyle::State iState;
        QPalette::ColorRole eRole;
        QPalette::ColorGroup eGroup;
        QColor cExpected;
    };
    // Line edits and radio buttons get 98 as Shadow in place of the standard 0. A tool button gets
    // the bright highlight as Window only while it is on. Branch lines are lightened to 155 when
    // active but stay at 37 when disabled, and tab widgets swap Button and Window as the tab bar
    // does.
    const Row aTable[] = {
        {QStyle::PE_PanelButtonTool, QStyle::State_Enabled | QStyle::State_On, QPalette::Button, QPalette::Active, Grey(100)},
        {QStyle::PE_PanelButtonTool, QStyle::State_Enabled | QStyle::State_On, QPalette::Window, QPalette::Inactive, cBrightHighlight},
        {QStyle::PE_PanelButtonTool, QStyle::State_Enabled, QPalette::Window, QPalette::Active, Grey(68)},
        {QStyle::PE_FrameLineEdit, QStyle::State_Enabled, QPalette::Shadow, QPalette::Disabled, Grey(98)},
        {QStyle::PE_PanelLineEdit, QStyle::State_Enabled, QPalette::Shadow, QPalette::Active, Grey(98)},
        {QStyle::PE_IndicatorRadioButton, QStyle::State_Enabled, QPalette::Shadow, QPalette::Inactive, Grey(98)},
        {QStyle::PE_IndicatorBranch, QStyle::State_Enabled, QPalette::Dark, QPalette::Active, Grey(155)},
        {QStyle::PE_IndicatorBranch, QStyle::State_Enabled, QPalette::Dark, QPalette::Disabled, Grey(37)},
        {QStyle::PE_FrameTabWidget, QStyle::State_Enabled, QPalette::Button, QPalette::Disabled, Grey(68)},
        {QStyle::PE_FrameTabWidget, QStyle::State_Enabled, QPalette::Window, QPalette::Active, Grey(100)},
    };
    QImage cImage = TransparentCanvas(4, 4);
    QPainter cPainter(&cImage);
    for (const Row &cRow : aTable)
    {
        QStyleOptionFrame cOption;  // the base must still see the option's own kind
        cOption.palette = cStandard;
        cOption.state = cRow.iState;
        cRecording.m_cStyle.drawPrimitive(cRow.eElement, &cOption, &cPainter);
        // The recorder keeps every call, so the last one for this element is taken; the
        // tool-button and tab-widget rows would otherwise read the palette of an earlier row.
        const RecordedStyleCall *pCall = cRecording.m_pRecorder->LastPrimitive(cRow.eElement);
        ASSERT_NE(pCall, nullptr) << cRow.eElement;
        // The style must change the palette in a copy of the full option. A copy made as a plain
        // QStyleOption would carry SO_Default, and the base could no longer cast it to a frame
        // option.
        EXPECT_EQ(pCall->m_iOptionType, int(QStyleOption::SO_Frame));
        EXPECT_TRUE(ColorNear(pCall->m_cPalette.color(cRow.eGroup, cRow.eRole), cRow.cExpected))
            << cRow.eElement << " role " << cRow.eRole << " group " << cRow.eGroup;
    }
}

TEST_F(QorvtDarkStyleTest, HotBoxMenuBarItemsAreTransparentUnlessSelected)
{
    QMenuBar cHotBox;
    cHotBox.setProperty(QorvtDarkStyle::s_pHotBoxMenuBarProperty, true);
    const QPalette cPalette = m_cStyle.standardPalette();
    const int w = 30;
    const int h = 16;
    QStyleOptionMenuItem cItem;
    cItem.rect = QRect(0, 0, w, h);
    cItem.palette = cPalette;
    cItem.state = QStyle::State_Enabled;
    QImage cIdle = TransparentCanvas(w, h);
    {
        QPainter cPainter(&cIdle);
        m_cStyle.drawControl(QStyle::CE_MenuBarItem, &cItem, &cPainter, &cHotBox);
    }
    // An item that is neither selected nor labelled must leave the canvas untouched, background
    // included.
    EXPECT_EQ(cIdle, TransparentCanvas(w, h));

    cItem.state |= QStyle::State_Selected;
    QImage cSelected = TransparentCanvas(w, h);
    {
        QPainter cPainter(&cSelected);
        m_cStyle.drawControl(QStyle::CE_MenuBarItem, &cItem, &cPainter, &cHotBox);
    }
    const QColor cBorder = cPalette.color(QPalette::Window).darker(178);
    const QColor cButton = cPalette.color(QPalette::Button);
    EXPECT_TRUE(ColorNear(PixelAt(cSelected, 5, 0), cBorder));
    EXPECT_TRUE(ColorNear(PixelAt(cSelected, w - 1, 5), cBorder));
    // The corner is mixed with the colour of the menu bar's own background role, so the style has
    // to take that role from the widget it is given.
    EXPECT_TRUE(ColorNear(PixelAt(cSelected, 0, 0),
                          MixColors(cPalette.color(cHotBox.backgroundRole()), cBorder, 50)));
    // Inside the border only thin lines are drawn: a lighter one at the top and a darker one at
    // the bottom, y = 14. The middle stays transparent.
    EXPECT_TRUE(ColorNear(PixelAt(cSelected, 5, 1), cButton.lighter(104)));
    EXPECT_TRUE(ColorNear(PixelAt(cSelected, 5, h - 2), cButton.darker(105).darker(102)));
    EXPECT_EQ(PixelAt(cSelected, 5, 5).alpha(), 0);

    // The label is written in WindowText, not ButtonText.
    cItem.state = QStyle::State_Enabled;
    cItem.text = QStringLiteral("MMM");
    cItem.font.setPixelSize(14);
    cItem.rect = QRect(0, 0, 60, 24);
    // Pure green and pure red let the pixels tell which role wrote the label, even where smoothing
    // makes them translucent.
    cItem.palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    cItem.palette.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    cItem.palette.setResolveMask(0);  // ButtonText counts as not set explicitly
    QImage cLabel = TransparentCanvas(60, 24);
    {
        QPainter cPainter(&cLabel);
        cPainter.setFont(cItem.font);
        m_cStyle.drawControl(QStyle::CE_MenuBarItem, &cItem, &cPainter, &cHotBox);
    }
    int iGreen = 0;
    int iRed = 0;
    for (int y = 0; y < cLabel.height(); ++y)
        for (int x = 0; x < cLabel.width(); ++x)
        {
            const QColor cPixel = cLabel.pixelColor(x, y);
            // Comparing the two channels instead of testing for an exact colour also counts the
            // smoothed edges of the letters; each comparison adds 0 or 1.
            iGreen += cPixel.alpha() > 0 && cPixel.green() > cPixel.red();
            iRed += cPixel.alpha() > 0 && cPixel.red() > cPixel.green();
        }
    EXPECT_GT(iGreen, 0);
    EXPECT_EQ(iRed, 0);
}

TEST_F(QorvtDarkStyleTest, OtherMenuBarsAndDockTitlesGoToTheBase)
{
    RecordingDarkStyle cRecording;
    QMenuBar cPlain;
    QStyleOptionMenuItem cItem;
    QImage cImage = TransparentCanvas(8, 8);
    QPainter cPainter(&cImage);
    // This bar lacks the hot-box property, so the item must reach the base even with an empty
    // option.
    cRecording.m_cStyle.drawControl(QStyle::CE_MenuBarItem, &cItem, &cPainter, &cPlain);
    EXPECT_NE(cRecording.m_pRecorder->LastControl(QStyle::CE_MenuBarItem), nullptr);

    // A title font given in pixels reaches the base with the point size it resolves to.
    QFont cFont = cPainter.font();
    // A font set in pixels answers -1 for pointSize(). The base must therefore receive a font with
    // a real point size, the one that QFontInfo resolves for it.
    cFont.setPixelSize(20);
    cPainter.setFont(cFont);
    QStyleOptionDockWidget cTitle;
    cRecording.m_cStyle.drawControl(QStyle::CE_DockWidgetTitle, &cTitle, &cPainter);
    const RecordedStyleCall *pCall = cRecording.m_pRecorder->LastControl(QStyle::CE_DockWidgetTitle);
    ASSERT_NE(pCall, nullptr);
    EXPECT_GT(pCall->m_cPainterFont.pointSize(), 0);
    EXPECT_EQ(pCall->m_cPainterFont.pointSize(), QFontInfo(cFont).pointSize());
}

TEST_F(QorvtDarkStyleTest, MainWindowBackgroundIsDarkGrey)
{
    auto *pStyle = new QorvtDarkStyle;
    QMainWindow cWindow;
    cWindow.setStyle(pStyle);
    // Setting a style on a single widget does not bring the style's palette with it, so the
    // palette is set separately.
    cWindow.setPalette(pStyle->standardPalette());
    cWindow.resize(200, 120);
    const QImage cShot = cWindow.grab().toImage();
    // The picture is kept in the working directory for viewing; its saving is not checked, and the
    // test does not depend on it.
    cShot.save(QDir::current().filePath(QStringLiteral("dark-style-main-window.png")));
    EXPECT_TRUE(ColorNear(cShot.pixelColor(100, 60), Grey(68)));
    // The window outlives the delete below, so it must let go of the style first; otherwise its
    // destructor would run with a pointer to a deleted style.
    cWindow.setStyle(nullptr);
    delete pStyle;
}

} // namespace
