// The layer row delegate: cells painted into pictures and probed, the row height, the two
// in-place editors, and what committing them does.
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerViewDelegate.h"
#include "gui/layers/OpacityEditor.h"

#include "GuiApplication.h"
#include "IconFolder.h"
#include "support/ServiceFixture.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyleFactory>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex::test;

namespace {

// These colours lie far apart, so one probed pixel tells which part painted it. White also fails
// both the panel test and the ink test below, which keeps bare background out of every count.
const QColor s_cBackground(255, 255, 255);
const QColor s_cHighlight(0, 160, 0);         // active highlight
const QColor s_cInactiveHighlight(230, 230, 0);
const QColor s_cButton(240, 200, 160);        // active button: the name panel, warm
const QColor s_cDisabledText(60, 60, 120);   // darker(200) is (30, 30, 60)
const QColor s_cLock(255, 0, 0);
const QColor s_cEye(0, 0, 255);
const QColor s_cIcon(255, 0, 255);

/// Where cells are painted in the picture: 10 pixels in and 5 down, so that a cell drawn from
/// the picture's corner instead of its own shows.
constexpr int s_iLeft = 10;
constexpr int s_iTop = 5;
// A cell covers picture rows 5 to 34 and starts at column 10. Probes and ink limits are given
// relative to the cell, so the tests add s_iLeft and s_iTop before they compare.
constexpr int s_iHeight = 30;

/// A layer model whose rows can all be made disabled, as a panel sees rows it cannot use.
class SwitchModel : public LayerModel
{
public:
    using LayerModel::LayerModel;
    // Clears only the enabled bit, so the other flags stay as the base class gives them. The
    // switch holds for all rows at once and announces no change; that is enough here, since each
    // Render paints from scratch.
    Qt::ItemFlags flags(const QModelIndex &cIndex) const override
    {
        const Qt::ItemFlags eFlags = LayerModel::flags(cIndex);
        return m_bDisabled ? eFlags & ~Qt::ItemIsEnabled : eFlags;
    }
    bool m_bDisabled = false;
};

// Compares channel by channel with the tolerance included: 8 apart still matches, 9 does not.
// Alpha is ignored.
bool Near(const QColor &cA, const QColor &cB, int iTolerance = 8)
{
    return std::abs(cA.red() - cB.red()) <= iTolerance && std::abs(cA.green() - cB.green()) <= iTolerance &&
           std::abs(cA.blue() - cB.blue()) <= iTolerance;
}

using ColorTest = std::function<bool(const QColor &)>;
ColorTest Is(const QColor &cExpected)
{
    // The colour is captured by value because the returned function outlives the call and is kept
    // in the probe table.
    return [cExpected](const QColor &c) { return c == cExpected; };
}
ColorTest Not(const QColor &cUnexpected)
{
    return [cUnexpected](const QColor &c) { return c != cUnexpected; };
}
ColorTest Nearly(const QColor &cExpected)
{
    return [cExpected](const QColor &c) { return Near(c, cExpected); };
}

/// The name panel: the style shades the button colour, but its warm tint stays.
bool IsPanel(const QColor &cColor)
{
    // The plain button colour gives 240 - 160 = 80, while white, the icon's magenta and the green
    // highlight give 0 or less. The red of the lock would pass as well, so the test suits only
    // cells of the name column.
    return cColor.red() - cColor.blue() > 25;
}

/// Text ink: every channel dark, so that panel, icon and highlight do not count.
bool IsInk(const QColor &cColor)
{
    // The button (240), icon (255) and active highlight (160) each have a channel at 130 or above
    // and drop out. The disabled text colour, at most 120, still counts, as does its darker form.
    // Pale antialiased edges of glyphs are left out.
    return std::max({cColor.red(), cColor.green(), cColor.blue()}) < 130;
}

// What a picture tells about the text in it: where it starts and ends, how heavy it is and its
// colour. Columns are those of the picture, not of the cell.
struct Ink
{
    int m_iFirst = -1; ///< leftmost inked column, -1 for none
    int m_iLast = -1;
    int m_iPixels = 0;
    QColor m_cDarkest; ///< the inked pixel with the least brightness
};

// Searches the cell's rows over the full width of the picture, so text that leaves the cell
// sideways is found too. The scan goes column by column from the left; the first hit is therefore
// the leftmost column and the latest hit the rightmost.
Ink InkOf(const QImage &cImage)
{
    Ink cInk;
    // Above the largest possible sum of three channels, 765, so the first inked pixel always
    // becomes the darkest one.
    int iDarkest = 1000;
    for (int x = 0; x < cImage.width(); ++x)
        for (int y = s_iTop; y < s_iTop + s_iHeight; ++y)
        {
            const QColor cPixel = cImage.pixelColor(x, y);
            if (!IsInk(cPixel))
                continue;
            if (cInk.m_iFirst < 0)
                cInk.m_iFirst = x;
            cInk.m_iLast = x;
            ++cInk.m_iPixels;
            // The plain sum of the channels serves as brightness. The darkest pixel lies in the
            // core of a stroke, where antialiasing has not mixed in the background, so it comes
            // closest to the pen colour.
            const int iSum = cPixel.red() + cPixel.green() + cPixel.blue();
            if (iSum < iDarkest)
                iDarkest = iSum, cInk.m_cDarkest = cPixel;
        }
    return cInk;
}

// Builds one small tree for all tests, a channel holding a layer holding a mask, with a geometry
// row beside the channel, and paints single cells of it without any view.
class LayerViewDelegateTest : public testing::Test
{
protected:
    LayerViewDelegateTest()
    {
        m_cIcons.Add(QStringLiteral("lockSmall.png"), s_cLock);
        m_cIcons.Add(QStringLiteral("visibilityOn.png"), s_cEye);
        m_cIcons.Add(QStringLiteral("visibilityOff.png"), s_cEye);
        m_cIcons.Add(QStringLiteral("row.png"), s_cIcon, 16, 16);
        // A named style keeps the panel's shading and metrics from depending on the platform's
        // default style. QWidget::setStyle does not take ownership, so the fixture holds the style
        // itself.
        m_pStyle.reset(QStyleFactory::create(QStringLiteral("Fusion")));
        m_cParent.setStyle(m_pStyle.get());
        // A size in pixels does not scale with the screen's resolution, which the column limits in
        // the text tests rely on.
        m_cFont.setPixelSize(13);

        m_cChannel = Add(QModelIndex(), KindChannel, QStringLiteral("Hill Hill"));
        m_cLayer = Add(m_cChannel, KindLayer, QStringLiteral("Hill Hill"));
        m_cMask = Add(m_cLayer, KindMask, QStringLiteral("Hill Hill"));
        // Column 1 is what makes the lock appear in the probes, and column 4 supplies the text for
        // the test of the plain columns. Both are set for this layer alone.
        m_cPaint.setData(m_cLayer.siblingAtColumn(1), true);
        m_cPaint.setData(m_cLayer.siblingAtColumn(4), QStringLiteral("Hill Hill"), Qt::EditRole);
        m_cGeometry = Add(QModelIndex(), KindGeometry, QStringLiteral("Hill Hill"));
    }

    // Appends a row of the given kind under the parent and marks it visible through column 2;
    // tests hide a row by writing 0 there. Rows are only ever appended, so the plain indexes the
    // fixture keeps still point at their rows after later calls.
    QModelIndex Add(const QModelIndex &cParent, LayerItemKind eKind, const QString &sName)
    {
        const int iRow = m_cPaint.rowCount(cParent);
        m_cPaint.insertRow(iRow, cParent);
        const QModelIndex cRow = m_cPaint.index(iRow, 0, cParent);
        m_cPaint.setData(cRow, sName, Qt::DisplayRole);
        m_cPaint.setData(cRow, int(eKind), Qt::UserRole);
        m_cPaint.setData(cRow, QStringLiteral("Icons/row.png"), Qt::DecorationRole);
        m_cPaint.setData(cRow.siblingAtColumn(2), 1);
        return cRow;
    }

    /// The view's option for a cell of the width; an inactive palette group, as in a view
    /// without focus.
    QStyleOptionViewItem Option(int iWidth, bool bSelected = false) const
    {
        // State_Enabled is set whatever the model says. A test that disables rows through the
        // model thus checks that the delegate asks the model's flags and not just this state.
        QStyleOptionViewItem cOption;
        cOption.rect = QRect(s_iLeft, s_iTop, iWidth, s_iHeight);
        cOption.state = QStyle::State_Enabled | (bSelected ? QStyle::State_Selected : QStyle::State_None);
        cOption.font = m_cFont;
        cOption.decorationSize = QSize(16, 16);
        cOption.textElideMode = Qt::ElideRight;
        QPalette cPalette;
        cPalette.setColor(QPalette::Active, QPalette::Highlight, s_cHighlight);
        cPalette.setColor(QPalette::Inactive, QPalette::Highlight, s_cInactiveHighlight);
        cPalette.setColor(QPalette::Active, QPalette::Button, s_cButton);
        cPalette.setColor(QPalette::Disabled, QPalette::Text, s_cDisabledText);
        // From here on a lookup without a colour group yields the inactive colours. A delegate
        // that took the highlight that way would paint (230, 230, 0), and the probes for the
        // active green would fail.
        cPalette.setCurrentColorGroup(QPalette::Inactive);
        cOption.palette = cPalette;
        return cOption;
    }

    QImage Render(const LayerViewDelegate &cDelegate, const QStyleOptionViewItem &cOption,
                  const QModelIndex &cIndex) const
    {
        // Leaves the same margin on both sides and above and below: a cell 300 wide gives a
        // picture of 320 × 40. Paint that strays out of the cell lands in the margin, where it can
        // be seen, instead of being cut off by the picture's edge.
        QImage cImage(cOption.rect.right() + 1 + s_iLeft, s_iHeight + 2 * s_iTop, QImage::Format_ARGB32);
        cImage.fill(s_cBackground);
        QPainter cPainter(&cImage);
        cDelegate.paint(&cPainter, cOption, cIndex);
        return cImage;
    }
    QImage Render(const QModelIndex &cIndex, int iWidth, bool bSelected = false) const
    {
        return Render(m_cDelegate, Option(iWidth, bSelected), cIndex);
    }

    QApplication &m_cApplication = GuiApplication(); // before the widgets
    IconFolder m_cIcons;
    ServiceFixture m_cServices;
    // Declared before the widget that uses it, so it is destroyed after that widget.
    std::unique_ptr<QStyle> m_pStyle;
    QWidget m_cParent;
    // The parent widget is where the delegate gets the style for the name panel. Being declared
    // after its parent, the delegate is destroyed first and takes itself off the parent's list of
    // children, so the parent never tries to delete a member.
    LayerViewDelegate m_cDelegate{&m_cParent};
    QFont m_cFont;
    SwitchModel m_cPaint{LayerModel::SystemPaint};
    LayerModel m_cSculpt{LayerModel::SystemSculpt};
    QModelIndex m_cChannel, m_cLayer, m_cMask, m_cGeometry;
};

} // namespace

// The band is checked on its own, before any painting. A wide layer cell gives columns 5 to 200,
// hence a width of 196, and a mask 5 to 185, hence 181. In a cell 100 wide both stop at column 95,
// four short of the cell's last column. Kind 7 gets the whole cell, like channels and geometry.
TEST_F(LayerViewDelegateTest, NameBandTakesThePanelOfLayersAndMasksAndTheWholeCellOtherwise)
{
    const struct
    {
        int m_iWidth;
        int m_iKind;
        int m_iLeft;
        int m_iBandWidth;
    } aCases[] = {
        {300, KindLayer, 5, 196}, {300, KindMask, 5, 181},   {100, KindLayer, 5, 91}, {100, KindMask, 5, 91},
        {300, KindChannel, 0, 300}, {300, KindGeometry, 0, 300}, {300, 7, 0, 300},
    };
    for (const auto &c : aCases)
    {
        // The cell does not start at 0, so a band computed without the cell's own origin would
        // miss the expected left and top.
        const QRect cCell(40, 20, c.m_iWidth, 30);
        const QRect cBand = LayerViewDelegate::NameBand(cCell, c.m_iKind);
        EXPECT_EQ(cBand.left(), 40 + c.m_iLeft) << c.m_iWidth << " kind " << c.m_iKind;
        EXPECT_EQ(cBand.width(), c.m_iBandWidth) << c.m_iWidth << " kind " << c.m_iKind;
        EXPECT_EQ(cBand.top(), cCell.top());
        EXPECT_EQ(cBand.bottom(), cCell.bottom());
    }
}

TEST_F(LayerViewDelegateTest, CellsArePaintedWhereTheirPartsBelong)
{
    const int iMiddle = s_iTop + s_iHeight / 2;
    // Integer arithmetic as in QRect::center: (5 + 34) / 2 is 19, less half the icon gives 11.
    // Relative to the cell the icon covers rows 6 to 21.
    const int iIconTop = (s_iTop + s_iTop + s_iHeight - 1) / 2 - 8;
    // A second layer is hidden so that m_cLayer stays visible for the other probes. Its icon probe
    // wants a colour that is not the magenta, yet has red and blue close together. The second
    // condition rules out the warm panel, so something must have been drawn over it.
    const QModelIndex cHiddenLayer = Add(m_cChannel, KindLayer, QStringLiteral("Hidden"));
    m_cPaint.setData(cHiddenLayer.siblingAtColumn(2), 0);
    const struct
    {
        const char *m_pWhat;
        QModelIndex m_cIndex;
        int m_iWidth;
        bool m_bSelected;
        int m_iX, m_iY; ///< relative to the cell's top-left corner
        // A test instead of a colour, because not every part can be matched exactly: flat fills
        // and the lock are compared for equality, the eye within a tolerance, and the style's
        // shaded panel only by its tint.
        ColorTest m_fExpected;
    } aProbes[] = {
        // The active highlight in every column, though the palette's current group is inactive.
        {"selected name", m_cLayer, 300, true, 1, 1, Is(s_cHighlight)},
        {"selected lock", m_cLayer.siblingAtColumn(1), 40, true, 1, 1, Is(s_cHighlight)},
        {"selected eye", m_cLayer.siblingAtColumn(2), 40, true, 1, 1, Is(s_cHighlight)},
        {"selected strength", m_cLayer.siblingAtColumn(3), 80, true, 1, 1, Is(s_cHighlight)},
        {"unselected", m_cLayer.siblingAtColumn(3), 80, false, 1, 1, Is(s_cBackground)},
        // Lock and eye: 12 × 12 around the centre of a 40 × 30 cell, (14, 9) to (25, 20).
        {"lock top left", m_cLayer.siblingAtColumn(1), 40, false, 14, 9, Is(s_cLock)},
        {"lock bottom right", m_cLayer.siblingAtColumn(1), 40, false, 25, 20, Is(s_cLock)},
        {"left of lock", m_cLayer.siblingAtColumn(1), 40, false, 13, 15, Is(s_cBackground)},
        {"below lock", m_cLayer.siblingAtColumn(1), 40, false, 20, 21, Is(s_cBackground)},
        {"eye top left", m_cLayer.siblingAtColumn(2), 40, false, 15, 10, Nearly(s_cEye)},
        {"eye bottom right", m_cLayer.siblingAtColumn(2), 40, false, 24, 19, Nearly(s_cEye)},
        {"right of eye", m_cLayer.siblingAtColumn(2), 40, false, 27, 15, Is(s_cBackground)},
        // The name panel from left + 5 to left + 200 (layers) or + 185 (masks).
        {"before panel", m_cLayer, 300, false, 3, 15, Is(s_cBackground)},
        {"layer panel end", m_cLayer, 300, false, 196, 15, IsPanel},
        {"after layer panel", m_cLayer, 300, false, 202, 15, Is(s_cBackground)},
        {"mask panel end", m_cMask, 300, false, 181, 15, IsPanel},
        {"after mask panel", m_cMask, 300, false, 187, 15, Is(s_cBackground)},
        {"narrow panel end", m_cLayer, 100, false, 92, 15, IsPanel},
        {"after narrow panel", m_cLayer, 100, false, 97, 15, Is(s_cBackground)},
        {"no panel on geometry", m_cGeometry, 300, false, 150, 15, Is(s_cBackground)},
        // The 16 × 16 icon at band left + 2.
        {"layer icon top left", m_cLayer, 300, false, 7, iIconTop - s_iTop, Is(s_cIcon)},
        {"layer icon bottom right", m_cLayer, 300, false, 22, iIconTop - s_iTop + 15, Is(s_cIcon)},
        {"right of layer icon", m_cLayer, 300, false, 23, 15, Not(s_cIcon)},
        {"geometry icon", m_cGeometry, 300, false, 2, iIconTop - s_iTop, Is(s_cIcon)},
        {"left of geometry icon", m_cGeometry, 300, false, 1, 15, Is(s_cBackground)},
        {"no channel icon", m_cChannel, 300, false, 8, 15, Not(s_cIcon)},
        {"hidden layer's icon disabled", cHiddenLayer, 300, false, 14, iMiddle - s_iTop,
         [](const QColor &c) { return c != s_cIcon && std::abs(c.red() - c.blue()) < 30; }},
    };
    for (const auto &p : aProbes)
    {
        const QImage cImage = Render(p.m_cIndex, p.m_iWidth, p.m_bSelected);
        // The lock's corner at (14, 9) in the cell, for example, is read at (24, 14) in the
        // picture.
        const QColor cPixel = cImage.pixelColor(s_iLeft + p.m_iX, s_iTop + p.m_iY);
        EXPECT_TRUE(p.m_fExpected(cPixel)) << p.m_pWhat << ": " << cPixel.name().toStdString();
    }

    // A delegate whose parent is no widget has no style to draw the panel with.
    QObject cOwner;
    const LayerViewDelegate cWithoutWidget(&cOwner);
    // This is the very pixel that the probe for the end of the layer panel expects to be panel.
    EXPECT_EQ(Render(cWithoutWidget, Option(300), m_cLayer).pixelColor(s_iLeft + 196, s_iTop + 15), s_cBackground);
}

// Each row is painted twice: with its short name to find where text starts, and with a name too
// long for the cell to find where it must end.
TEST_F(LayerViewDelegateTest, NameTextStartsAfterTheIconAndEndsInsideTheBand)
{
    const QModelIndex cPlain = Add(QModelIndex(), KindGeometry, QStringLiteral("Hill"));
    m_cPaint.setData(cPlain, QString(), Qt::DecorationRole);
    const QString sLong(60, QLatin1Char('H'));
    const struct
    {
        const char *m_pWhat;
        QModelIndex m_cIndex;
        int m_iFirst; ///< text rectangle's left, relative to the cell
        int m_iEnd;   ///< the last column ink may reach, relative to the cell
    } aCases[] = {
        {"channel", m_cChannel, 0, 300 - 5},
        {"layer", m_cLayer, 16 + 8, 200 - 9},
        {"mask", m_cMask, 16 + 8, 185 - 9},
        {"geometry", m_cGeometry, 16 + 4, 300 - 5},
        {"without icon", cPlain, 10, 300 - 5},
    };
    for (const auto &c : aCases)
    {
        const Ink cShort = InkOf(Render(c.m_cIndex, 300));
        EXPECT_GE(cShort.m_iFirst, s_iLeft + c.m_iFirst) << c.m_pWhat;
        // Three pixels of slack for the blank space a font leaves before its first glyph.
        EXPECT_LE(cShort.m_iFirst, s_iLeft + c.m_iFirst + 3) << c.m_pWhat;

        const QString sName = c.m_cIndex.data().toString();
        m_cPaint.setData(c.m_cIndex, sLong);
        const Ink cLong = InkOf(Render(c.m_cIndex, 300));
        m_cPaint.setData(c.m_cIndex, sName);
        EXPECT_LE(cLong.m_iLast, s_iLeft + c.m_iEnd) << c.m_pWhat;
        // The lower limit catches a text rectangle that is too narrow. For a layer the last ink
        // must fall in picture columns 177 to 201: not past the limit of 191 in the cell, but
        // within 25 pixels of it.
        EXPECT_GT(cLong.m_iLast, s_iLeft + c.m_iEnd - 25) << c.m_pWhat << ": elided, not cut short";
    }
}

TEST_F(LayerViewDelegateTest, NameWeightAndColourFollowKindSelectionAndVisibility)
{
    // Weight is judged by counting inked pixels of the same text in the same cell. Bold must add
    // more than 15 percent, while equal weight may differ by at most 5 percent.
    const int iNormal = InkOf(Render(m_cLayer, 300)).m_iPixels;
    EXPECT_GT(InkOf(Render(m_cLayer, 300, true)).m_iPixels, iNormal * 1.15) << "a selected layer is bold";
    const int iChannel = InkOf(Render(m_cChannel, 300)).m_iPixels;
    m_cPaint.m_bDisabled = true;
    const int iDisabledChannel = InkOf(Render(m_cChannel, 300)).m_iPixels;
    EXPECT_GT(iChannel, iDisabledChannel * 1.15) << "an enabled channel is bold, a disabled one not";
    EXPECT_NEAR(InkOf(Render(m_cLayer, 300, true)).m_iPixels, iNormal, iNormal * 0.05)
        << "a disabled selected layer stays normal";
    // Reset before the colour checks, so that being hidden is the only thing that sets these rows
    // apart.
    m_cPaint.m_bDisabled = false;

    // Hidden rows: layers and masks in the darkened disabled text colour, channels unchanged.
    m_cPaint.setData(m_cLayer.siblingAtColumn(2), 0);
    m_cPaint.setData(m_cChannel.siblingAtColumn(2), 0);
    // Hidden layers take the disabled colour (60, 60, 120) and halve it to (30, 30, 60). The
    // tolerance of 12 is small enough to tell the two apart.
    EXPECT_TRUE(Near(InkOf(Render(m_cLayer, 300)).m_cDarkest, s_cDisabledText.darker(200), 12))
        << InkOf(Render(m_cLayer, 300)).m_cDarkest.name().toStdString();
    EXPECT_TRUE(Near(InkOf(Render(m_cChannel, 300)).m_cDarkest, Qt::black, 12));
}

TEST_F(LayerViewDelegateTest, OtherColumnsDrawPlainClippedTextThreePixelsIn)
{
    const QModelIndex cMode = m_cLayer.siblingAtColumn(4);
    const Ink cPlain = InkOf(Render(cMode, 200));
    EXPECT_GE(cPlain.m_iFirst, s_iLeft + 3);
    EXPECT_LE(cPlain.m_iFirst, s_iLeft + 6);
    EXPECT_TRUE(Near(cPlain.m_cDarkest, Qt::black, 12));

    // Only the option's font changes. The ink must stay within 5 percent of the plain picture, so
    // the delegate has to set the weight itself.
    QStyleOptionViewItem cBold = Option(200);
    cBold.font.setWeight(QFont::Bold);
    EXPECT_NEAR(InkOf(Render(m_cDelegate, cBold, cMode)).m_iPixels, cPlain.m_iPixels, cPlain.m_iPixels * 0.05)
        << "normal weight whatever the option's font";

    // A text as wide as the cell is shifted 3 pixels but never drawn past the cell.
    m_cPaint.setData(cMode, QString(40, QLatin1Char('H')), Qt::EditRole);
    // The cell covers picture columns 10 to 69. A text rectangle moved by 3 without being narrowed
    // would reach column 72, which is still inside the 80-pixel picture and would be counted.
    EXPECT_LE(InkOf(Render(cMode, 60)).m_iLast, s_iLeft + 59);

    m_cPaint.setData(m_cLayer.siblingAtColumn(2), 0);
    // Outside the name column a hidden row uses the disabled colour as it is, (60, 60, 120),
    // without the darkening that the name gets.
    EXPECT_TRUE(Near(InkOf(Render(m_cLayer.siblingAtColumn(3), 200)).m_cDarkest, s_cDisabledText, 12));
}

TEST_F(LayerViewDelegateTest, EveryRowIsThirtyPixelsHighAtTheBaseWidth)
{
    // A stock delegate supplies the expected width, so the test holds no number that depends on
    // the font.
    const QItemDelegate cBase;
    for (const QModelIndex &cIndex : {m_cChannel, m_cLayer.siblingAtColumn(2), m_cMask.siblingAtColumn(9)})
    {
        const QSize cHint = m_cDelegate.sizeHint(Option(100), cIndex);
        EXPECT_EQ(cHint.height(), 30);
        EXPECT_EQ(cHint.width(), cBase.sizeHint(Option(100), cIndex).width());
    }
}

TEST_F(LayerViewDelegateTest, NameAndStrengthColumnsGetTheirEditorsInPlace)
{
    m_cPaint.setData(m_cLayer.siblingAtColumn(3), 42.0);
    QWidget cHost;
    const QStyleOptionViewItem cOption = Option(120);

    // The editor has two owners, the host as its parent and this pointer. The pointer is declared
    // later and so deletes the editor first, which also removes it from the host's children.
    std::unique_ptr<QWidget> pName(m_cDelegate.createEditor(&cHost, cOption, m_cLayer));
    auto *pEdit = qobject_cast<QLineEdit *>(pName.get());
    ASSERT_TRUE(pEdit);
    EXPECT_EQ(pEdit->font().weight(), QFont::Bold);

    std::unique_ptr<QWidget> pStrength(m_cDelegate.createEditor(&cHost, cOption, m_cLayer.siblingAtColumn(3)));
    auto *pOpacity = qobject_cast<OpacityEditor *>(pStrength.get());
    ASSERT_TRUE(pOpacity);
    // The value is already there after createEditor; no call to setEditorData is needed.
    EXPECT_EQ(pOpacity->value(), 42.0);
    for (int iColumn : {1, 2, 4, 9})
        EXPECT_EQ(m_cDelegate.createEditor(&cHost, cOption, m_cLayer.siblingAtColumn(iColumn)), nullptr) << iColumn;

    // Another model's strength cell gets an editor left at 0.
    QStandardItemModel cPlain(1, 4);
    // The cell does hold 42, so the 0 expected below shows that the delegate does not take the
    // strength from a model of another class.
    cPlain.setData(cPlain.index(0, 3), 42.0);
    std::unique_ptr<QWidget> pOther(m_cDelegate.createEditor(&cHost, cOption, cPlain.index(0, 3)));
    EXPECT_EQ(qobject_cast<OpacityEditor *>(pOther.get())->value(), 0.0);

    // Placement: the name editor 15 pixels in on a sculpt model and 30 on a paint model.
    m_cSculpt.insertRow(0);
    const QModelIndex cSculptRow = m_cSculpt.index(0, 0);
    const QRect cCell = cOption.rect;
    // A geometry that no placement can produce. Column 4 must leave it untouched.
    const QRect cElsewhere(1, 2, 3, 4);
    const struct
    {
        // The indent moves only the left edge and the right edge stays. The cell (10, 5, 120 × 30)
        // becomes (25, 5, 105 × 30) for the sculpt row and (40, 5, 90 × 30) for the paint layer.
        QModelIndex m_cIndex;
        QRect m_cExpected;
    } aPlaces[] = {
        {cSculptRow, cCell.adjusted(15, 0, 0, 0)},
        {m_cLayer, cCell.adjusted(30, 0, 0, 0)},
        {m_cLayer.siblingAtColumn(3), cCell},
        {m_cLayer.siblingAtColumn(4), cElsewhere},
    };
    for (const auto &c : aPlaces)
    {
        // The same line edit serves every case, so it is moved away first; otherwise the placement
        // of the case before could pass for a new one.
        pEdit->setGeometry(cElsewhere);
        m_cDelegate.updateEditorGeometry(pEdit, cOption, c.m_cIndex);
        EXPECT_EQ(pEdit->geometry(), c.m_cExpected) << c.m_cIndex.column();
    }
}

TEST_F(LayerViewDelegateTest, RenameIsStoredTrimmedOnlyWhenAListenerAcceptsIt)
{
    QLineEdit cEdit;
    cEdit.setText(QStringLiteral("  Skin  "));
    const struct
    {
        const char *m_pWhat;
        int m_iListener; ///< 0 none, 1 refusing, 2 accepting
        QString m_sStored;
    } aCases[] = {
        {"no listener", 0, QStringLiteral("Hill Hill")},
        {"refused", 1, QStringLiteral("Hill Hill")},
        {"accepted", 2, QStringLiteral("Skin")},
    };
    for (const auto &c : aCases)
    {
        // The accepted case changes the name, so every case starts by putting it back.
        m_cPaint.setData(m_cLayer, QStringLiteral("Hill Hill"));
        // A new delegate for each case starts without listeners, which the first case depends on.
        LayerViewDelegate cDelegate(&m_cParent);
        QStringList aProposed;
        if (c.m_iListener > 0)
            QObject::connect(&cDelegate, &LayerViewDelegate::updateItemName,
                             [&](const QModelIndex &cIndex, const QString &sName, bool &bAccepted) {
                                 EXPECT_EQ(cIndex, m_cLayer);
                                 // The answer comes back through the reference and starts as
                                 // false, so a listener that does not touch it refuses the name.
                                 // This works only with a direct connection, where the slot has
                                 // run before setModelData reads the answer.
                                 EXPECT_FALSE(bAccepted);
                                 aProposed << sName;
                                 bAccepted = c.m_iListener == 2;
                             });
        cDelegate.setModelData(&cEdit, &m_cPaint, m_cLayer);
        EXPECT_EQ(m_cLayer.data().toString(), c.m_sStored) << c.m_pWhat;
        // The listener already sees the trimmed name, so it judges exactly the text that would be
        // stored.
        EXPECT_EQ(aProposed, c.m_iListener ? QStringList{QStringLiteral("Skin")} : QStringList()) << c.m_pWhat;
    }
}

TEST_F(LayerViewDelegateTest, StrengthChangesAreReportedAndNeverWrittenIntoTheModel)
{
    m_cPaint.setData(m_cLayer.siblingAtColumn(3), 42.0);
    QSignalSpy cReported(&m_cDelegate, &LayerViewDelegate::opacityChanged);
    QWidget cHost;
    std::unique_ptr<QWidget> pEditor(m_cDelegate.createEditor(&cHost, Option(80), m_cLayer.siblingAtColumn(3)));
    auto *pOpacity = qobject_cast<OpacityEditor *>(pEditor.get());

    // Emits the editor's signal by hand, as a user's change would. The connection tested here was
    // made by createEditor.
    pOpacity->valueChanged(70);
    ASSERT_EQ(cReported.count(), 1) << "an open editor's change is relayed at once";
    EXPECT_EQ(cReported[0][0].toDouble(), 70.0);

    // Setting the value from code must not report anything by itself: the count below is 2, not 3,
    // so only the commit adds a report.
    pOpacity->setValue(55);
    m_cDelegate.setModelData(pOpacity, &m_cPaint, m_cLayer.siblingAtColumn(3));
    ASSERT_EQ(cReported.count(), 2);
    EXPECT_EQ(cReported[1][0].toDouble(), 55.0);
    // The model keeps its old strength after both reports; storing a new one is left to whoever
    // listens.
    EXPECT_EQ(m_cLayer.siblingAtColumn(3).data(Qt::EditRole).toDouble(), 42.0);
}
