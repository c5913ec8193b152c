// The alternative application style: its check marks, tree branches, menu items and tool-button
// labels.
#include "gui/styles/CheckMarkImages.h"
#include "gui/styles/KalvexStyle.h"
#include "gui/widgets/MixColors.h"

#include "RecordingStyle.h"
#include "StyleTestSupport.h"

#include <QtGui/QPainter>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

// Puts the style under test on top of a recording base style, so a test can check both the pixels
// the style paints itself and the calls it hands down. Google Test builds a new fixture for each
// test, so nothing carries over.
class KalvexStyleTest : public StyleTest
{
protected:
    KalvexStyleTest() : m_pRecorder(new RecordingStyle)
    {
        m_cStyle.setBaseStyle(m_pRecorder);
        // The greys for window, text and base lie apart, so their blends can be recognised. Dark
        // and ButtonText are pure blue, which sets lines and label text off from them.
        m_cPalette.setColor(QPalette::Window, Grey(68));
        m_cPalette.setColor(QPalette::Text, Grey(200));
        m_cPalette.setColor(QPalette::Base, Grey(42));
        m_cPalette.setColor(QPalette::Dark, QColor(0, 0, 255));
        m_cPalette.setColor(QPalette::Highlight, QColor(40, 120, 200));
        m_cPalette.setColor(QPalette::ButtonText, QColor(0, 0, 255));
    }

    template <typename TDraw>
    QImage Render(int iWidth, int iHeight, TDraw fDraw) const
    {
        QImage cImage = TransparentCanvas(iWidth, iHeight);
        QPainter cPainter(&cImage);
        fDraw(&cPainter);
        return cImage;
    }

    GUI::KalvexStyle m_cStyle;
    RecordingStyle *m_pRecorder;
    QPalette m_cPalette;
};

TEST_F(KalvexStyleTest, FullAndPartialMarksDifferInRowSevenOnly)
{
    const QImage cFull = FullCheckMarkImage();
    const QImage cPartial = PartialCheckMarkImage();
    ASSERT_EQ(cFull.size(), QSize(9, 9));
    // Nine bytes cover the nine one-byte pixels of a row; image rows are padded to a multiple of
    // four bytes, here 12, and the padding is left out. Comparing with y != 7 makes the test fail
    // if another row differs and also if row 7 becomes equal.
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(memcmp(cFull.constScanLine(y), cPartial.constScanLine(y), 9) == 0, y != 7) << "row " << y;
    // The images differ in their colour tables as well: entry 0 is dark grey in one and black in
    // the other. Entry 3 is transparent, so the background shows through there.
    EXPECT_EQ(cFull.color(0), qRgb(0x52, 0x52, 0x52));
    EXPECT_EQ(cPartial.color(0), qRgb(0, 0, 0));
    EXPECT_EQ(cFull.color(2), qRgb(0xa7, 0xa7, 0xa7));
    EXPECT_EQ(qAlpha(cFull.color(3)), 0);
}

TEST_F(KalvexStyleTest, CheckBoxUsesTheShadedMarks)
{
    const QColor cWindow = m_cPalette.color(QPalette::Window);
    const QColor cText = m_cPalette.color(QPalette::Text);
    // lighter(250) multiplies the brightness by 2.5 and stops at white: window grey 68 becomes
    // 170, and text grey 200 would be 500, so it ends at 255. The partial mark's basic colour
    // blends these two.
    const QColor cPartial = MixColors(cWindow.lighter(250), cText.lighter(250), 50);
    QStyleOptionButton cOption;
    // A 9-pixel mark in a 13-pixel box leaves (13 - 9) / 2 = 2 pixels on each side.
    cOption.rect = QRect(0, 0, 13, 13);
    cOption.palette = m_cPalette;
    // Mark pixel (x, y) lands at (x + 2, y + 2).
    cOption.state = QStyle::State_Enabled | QStyle::State_On;
    const QImage cChecked = Render(13, 13, [&](QPainter *p) { m_cStyle.drawPrimitive(QStyle::PE_IndicatorCheckBox, &cOption, p); });
    EXPECT_TRUE(ColorNear(PixelAt(cChecked, 10, 2), cText));                           // entry 0
    EXPECT_TRUE(ColorNear(PixelAt(cChecked, 10, 3), MixColors(cWindow, cText, 50)));  // entry 1
    EXPECT_TRUE(ColorNear(PixelAt(cChecked, 2, 4), QColor(0xa7, 0xa7, 0xa7)));         // entry 2
    // Mark pixel (2, 7) holds entry 0 in the full mark and entry 1 in the partial one, so it tells
    // which of the two images was drawn.
    EXPECT_TRUE(ColorNear(PixelAt(cChecked, 4, 9), cText));                            // row 7: "..00"

    cOption.state = QStyle::State_Enabled | QStyle::State_NoChange;
    const QImage cPartly = Render(13, 13, [&](QPainter *p) { m_cStyle.drawPrimitive(QStyle::PE_IndicatorCheckBox, &cOption, p); });
    EXPECT_TRUE(ColorNear(PixelAt(cPartly, 10, 2), cPartial));
    EXPECT_TRUE(ColorNear(PixelAt(cPartly, 4, 9), cPartial.lighter(130)));  // row 7: "..10"
    EXPECT_TRUE(ColorNear(PixelAt(cPartly, 2, 4), cPartial.lighter(110)));
}

TEST_F(KalvexStyleTest, BranchesDrawBoxSignAndLines)
{
    // A 21 × 21 branch cell has its centre at (10, 10); lines are blue (Dark).
    const QColor cBlue(0, 0, 255);
    const QColor cBorder = m_cPalette.color(QPalette::Window).darker(178);
    const QColor cSign = MixColors(m_cPalette.color(QPalette::Window), m_cPalette.color(QPalette::Text), 50);
    struct Row
    {
        QStyle::State iState;
        bool bBox;
        bool bPlus;
    };
    const QStyle::State iItem = QStyle::State_Item;
    // State_Children alone decides on the box, and State_Open turns its plus into a minus. The
    // third row has a box but no line to the bottom.
    const Row aTable[] = {
        {iItem | QStyle::State_Sibling | QStyle::State_Children, true, true},
        {iItem | QStyle::State_Sibling | QStyle::State_Children | QStyle::State_Open, true, false},
        {iItem | QStyle::State_Children, true, true},
        {iItem | QStyle::State_Sibling, false, false},
        {iItem, false, false},
    };
    for (const Row &cRow : aTable)
    {
        SCOPED_TRACE(int(cRow.iState));
        QStyleOption cOption;
        cOption.rect = QRect(0, 0, 21, 21);
        cOption.palette = m_cPalette;
        cOption.state = cRow.iState;
        const QImage cImage = Render(21, 21, [&](QPainter *p) { m_cStyle.drawPrimitive(QStyle::PE_IndicatorBranch, &cOption, p); });
        const bool bSibling = cRow.iState & QStyle::State_Sibling;
        const bool bOpen = cRow.iState & QStyle::State_Open;
        EXPECT_TRUE(ColorNear(PixelAt(cImage, 20, 10), cBlue));            // branch line to the right edge
        EXPECT_TRUE(ColorNear(PixelAt(cImage, 10, 0), cBlue));             // line from the top
        // Both sides of the comparison are truth values, so a line that should be absent is
        // checked as strictly as one that should be there.
        EXPECT_EQ(PixelAt(cImage, 10, 20) == cBlue, bSibling);            // sibling line to the bottom
        EXPECT_EQ(PixelAt(cImage, 11, 20) == cBlue, bOpen);               // child line of an open item
        if (cRow.bBox)
        {
            // The box reaches from 7 to 15 across, so its middle is 11, one pixel past the cell's
            // centre. That is why the sign is probed on row 11 and on column 11.
            EXPECT_TRUE(ColorNear(PixelAt(cImage, 10, 7), cBorder));        // top of the box, cy - 3
            EXPECT_TRUE(ColorNear(PixelAt(cImage, 15, 12), cBorder));       // right side, cx + 5
            EXPECT_TRUE(ColorNear(PixelAt(cImage, 7, 7), MixColors(m_cPalette.color(QPalette::Window), cBorder, 50)));
            EXPECT_TRUE(ColorNear(PixelAt(cImage, 9, 11), cSign));          // minus stroke
            EXPECT_EQ(PixelAt(cImage, 11, 9) == cSign, cRow.bPlus);          // vertical stroke of the plus
            EXPECT_TRUE(ColorNear(PixelAt(cImage, 16, 10), cBlue));         // branch starts beyond the box
        }
        else
        {
            EXPECT_TRUE(ColorNear(PixelAt(cImage, 11, 10), cBlue));
            EXPECT_EQ(PixelAt(cImage, 10, 7) == cBorder, false);
        }
    }
}

TEST_F(KalvexStyleTest, CheckableMenuItemDrawsItsBoxMirroredForRightToLeft)
{
    const QColor cBorder = m_cPalette.color(QPalette::Window).darker(178);
    struct Row
    {
        Qt::LayoutDirection eDirection;
        // Mirroring maps x to 199 - x in a 200-pixel item, so a box from 7 to 19 lands on 180 to
        // 192.
        int iBoxLeft;
    };
    // A 200 × 24 item has cy = 11: the box spans x 7 to 19 (180 to 192 mirrored), y 5 to 17.
    for (const Row &cRow : {Row{Qt::LeftToRight, 7}, Row{Qt::RightToLeft, 180}})
    {
        SCOPED_TRACE(cRow.iBoxLeft);
        QStyleOptionMenuItem cItem;
        cItem.rect = QRect(0, 0, 200, 24);
        cItem.palette = m_cPalette;
        cItem.direction = cRow.eDirection;
        cItem.state = QStyle::State_Enabled;
        // One item covers both features: NonExclusive and checked ask for the box with its mark,
        // and SubMenu asks for the arrow at the far end.
        cItem.checkType = QStyleOptionMenuItem::NonExclusive;
        cItem.checked = true;
        cItem.menuItemType = QStyleOptionMenuItem::SubMenu;
        const QImage cImage = Render(200, 24, [&](QPainter *p) { m_cStyle.drawControl(QStyle::CE_MenuItem, &cItem, p); });
        EXPECT_NE(m_pRecorder->LastControl(QStyle::CE_MenuItem), nullptr);  // the base drew first
        const int x = cRow.iBoxLeft;
        EXPECT_TRUE(ColorNear(PixelAt(cImage, x + 1, 5), cBorder));
        EXPECT_TRUE(ColorNear(PixelAt(cImage, x + 12, 10), cBorder));
        EXPECT_TRUE(ColorNear(PixelAt(cImage, x + 6, 17), cBorder));
        // The mark sits 2 pixels inside the box and is not mirrored itself, hence the same offset
        // in both directions: 2 + 8 = 10.
        EXPECT_TRUE(ColorNear(PixelAt(cImage, x + 10, 7), m_cPalette.color(QPalette::Text)));  // mark (8, 0)
        EXPECT_TRUE(ColorNear(PixelAt(cImage, x + 2, 15), m_cPalette.color(QPalette::Base)));
        EXPECT_TRUE(ColorNear(PixelAt(cImage, 100, 1), m_cPalette.color(QPalette::Window).lighter(103)));

        const bool bRightToLeft = cRow.eDirection == Qt::RightToLeft;
        const RecordedStyleCall *pArrow =
            m_pRecorder->LastPrimitive(bRightToLeft ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight);
        ASSERT_NE(pArrow, nullptr);
        EXPECT_EQ(pArrow->m_rRect.height(), 24 / 2 - 3);
        // QRect::right() is the last column inside the rectangle. With columns 0 to 199 a margin
        // of 8 gives 191, which mirrors to 199 - 191 = 8.
        if (bRightToLeft)
            EXPECT_EQ(pArrow->m_rRect.left(), 8);
        else
            EXPECT_EQ(pArrow->m_rRect.right(), 199 - 8);
    }
}

TEST_F(KalvexStyleTest, SelectedMenuItemUsesTheHighlightGradientAndLines)
{
    const QColor cHighlight = m_cPalette.color(QPalette::Highlight);
    QStyleOptionMenuItem cItem;
    cItem.rect = QRect(0, 0, 100, 20);
    cItem.palette = m_cPalette;
    cItem.state = QStyle::State_Enabled | QStyle::State_Selected;
    const QImage cImage = Render(100, 20, [&](QPainter *p) { m_cStyle.drawControl(QStyle::CE_MenuItem, &cItem, p); });
    EXPECT_TRUE(ColorNear(PixelAt(cImage, 50, 0), cHighlight.lighter(110)));
    EXPECT_TRUE(ColorNear(PixelAt(cImage, 50, 19), cHighlight.darker(115)));
    EXPECT_TRUE(ColorNear(PixelAt(cImage, 50, 1), cHighlight.lighter(105), 4));
}

class KalvexToolButtonTest : public KalvexStyleTest
{
protected:
    /// A 60 × 40 tool button with a red 16 × 16 icon and blue text.
    QImage DrawLabel(Qt::ToolButtonStyle eLayout, QStyleOptionToolButton *pButton = nullptr)
    {
        // Used when the caller passes no option of its own. A caller's option keeps its arrow
        // type, features and state flags, while the rectangle, palette, layout, icon size, text
        // and font size are set here.
        QStyleOptionToolButton cButton;
        if (!pButton)
            pButton = &cButton;
        pButton->rect = QRect(0, 0, 60, 40);
        pButton->palette = m_cPalette;
        pButton->state |= QStyle::State_Enabled;
        pButton->toolButtonStyle = eLayout;
        pButton->iconSize = QSize(16, 16);
        QPixmap cIcon(16, 16);
        cIcon.fill(Qt::red);
        if (!(pButton->features & QStyleOptionToolButton::Arrow))
            pButton->icon = QIcon(cIcon);
        pButton->text = QStringLiteral("W");
        pButton->font.setPixelSize(12);
        return Render(60, 40, [&](QPainter *p) { m_cStyle.drawControl(QStyle::CE_ToolButtonLabel, pButton, p); });
    }
    /// The bounding box of pixels that match the predicate.
    template <typename TPredicate>
    static QRect Bounds(const QImage &cImage, TPredicate fMatches)
    {
        // A default QRect is null, and uniting it with a rectangle gives that rectangle. It
        // therefore stays null when no pixel matches, which the tests read as not drawn.
        QRect rBounds;
        for (int y = 0; y < cImage.height(); ++y)
            for (int x = 0; x < cImage.width(); ++x)
                if (fMatches(cImage.pixelColor(x, y)))
                    rBounds |= QRect(x, y, 1, 1);
        return rBounds;
    }
    static bool IsIcon(const QColor &c) { return c == QColor(Qt::red); }
    // Anti-aliased letter edges are partly transparent but still more blue than red, so they count
    // as text.
    static bool IsText(const QColor &c) { return c.alpha() > 0 && c.blue() > c.red(); }
};

TEST_F(KalvexToolButtonTest, LabelsAreLaidOutByTheButtonStyle)
{
    const QImage cTextOnly = DrawLabel(Qt::ToolButtonTextOnly);
    EXPECT_TRUE(Bounds(cTextOnly, IsIcon).isNull());
    EXPECT_FALSE(Bounds(cTextOnly, IsText).isNull());

    const QImage cIconOnly = DrawLabel(Qt::ToolButtonIconOnly);
    EXPECT_EQ(Bounds(cIconOnly, IsIcon), QRect(22, 12, 16, 16));
    EXPECT_TRUE(Bounds(cIconOnly, IsText).isNull());

    const QImage cUnder = DrawLabel(Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(Bounds(cUnder, IsIcon), QRect(22, 3, 16, 16));
    // The icon covers rows 3 to 18, so the text must start below row 18. It may reach row 37 at
    // most.
    EXPECT_GT(Bounds(cUnder, IsText).top(), 3 + 16 - 1);
    EXPECT_LE(Bounds(cUnder, IsText).bottom(), 40 - 3);

    const QImage cBeside = DrawLabel(Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(Bounds(cBeside, IsIcon), QRect(0, 12, 16, 16));
    EXPECT_GE(Bounds(cBeside, IsText).left(), 16 + 7);
}

TEST_F(KalvexToolButtonTest, PressedLabelsShiftAndArrowsReplaceIcons)
{
    QStyleOptionToolButton cPressed;
    cPressed.state = QStyle::State_Sunken;
    const QImage cImage = DrawLabel(Qt::ToolButtonIconOnly, &cPressed);
    EXPECT_EQ(Bounds(cImage, IsIcon), QRect(22, 12, 16, 16).translated(2, 2));  // the base's shift metrics

    QStyleOptionToolButton cArrow;
    cArrow.features = QStyleOptionToolButton::Arrow;
    cArrow.arrowType = Qt::UpArrow;
    // The image is not needed here: the arrow goes to the base style as a primitive, and its
    // recorded rectangle is the place an icon would take.
    DrawLabel(Qt::ToolButtonIconOnly, &cArrow);
    const RecordedStyleCall *pCall = m_pRecorder->LastPrimitive(QStyle::PE_IndicatorArrowUp);
    ASSERT_NE(pCall, nullptr);
    EXPECT_EQ(pCall->m_rRect, QRect(22, 12, 16, 16));
}

} // namespace
