/*
 * Repaints check boxes, tree branches, menu items and tool-button labels over a Fusion base, and
 * leaves other elements to that base. The two overridden draw functions look at the element, check
 * the option's type where extra fields are needed, and pass the work to a private method or a
 * shared helper. Colours come from the option's palette at each call, mostly as darker, lighter or
 * blended steps of the window, button and highlight colours, so a palette change shows at the next
 * repaint. Positions are worked out left to right and mirrored with visualRect for right-to-left
 * menu items and text-beside-icon buttons.
 */
#include "KalvexStyle.h"

#include "CheckBoxIndicator.h"
#include "CheckMarkImages.h"
#include "gui/widgets/DrawCachedGradient.h"
#include "gui/widgets/MixColors.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

namespace GUI {

namespace {

/// The full mark in the text colour with its shade, or the partial mark in the partial colour
/// and two lighter steps of it.
QImage ApplicationCheckMark(bool bPartial, const CheckMarkColors &cColors)
{
    if (bPartial)
    {
        QImage cImage = PartialCheckMarkImage();
        // All three visible entries are replaced here, whereas the full mark below keeps its own
        // light grey in entry 2. Entry 3 must stay untouched in both, because it is the
        // transparent background.
        cImage.setColor(0, cColors.m_cPartial.rgba());
        cImage.setColor(1, cColors.m_cPartial.lighter(130).rgba());
        cImage.setColor(2, cColors.m_cPartial.lighter(110).rgba());
        return cImage;
    }
    QImage cImage = FullCheckMarkImage();
    cImage.setColor(0, cColors.m_cMark.rgba());
    cImage.setColor(1, cColors.m_cShade.rgba());
    return cImage;
}

/// The full mark as menus draw it: entry 0 the text colour, entry 1 text blended with window.
QImage MenuCheckMark(const QPalette &cPalette)
{
    QImage cImage = FullCheckMarkImage();
    cImage.setColor(0, cPalette.text().color().rgba());
    cImage.setColor(1, MixColors(cPalette.window().color(), cPalette.text().color(), 50).rgba());
    return cImage;
}

/// A one-pixel-wide or one-pixel-high run of pixels, both ends included.
void FillPixelRun(QPainter *pPainter, int x1, int y1, int x2, int y2, const QColor &cColor)
{
    // The ends may come in either order: (4, 7) to (4, 2) fills a run one pixel wide and six high.
    // Without the sorting, a reversed run would be an invalid rectangle.
    pPainter->fillRect(QRect(QPoint(qMin(x1, x2), qMin(y1, y2)), QPoint(qMax(x1, x2), qMax(y1, y2))), cColor);
}

/// A bevelled panel with cut corners: a gradient inside (when enabled), a dark outline, and an
/// inner highlight along the top and left with an inner shade along the bottom and right; the
/// colours darken when the panel is pressed or on.
void DrawButtonPanel(QPainter *pPainter, const QRect &r, const QPalette &cPalette, QStyle::State iState)
{
    const bool bPressed = iState & (QStyle::State_Sunken | QStyle::State_On);
    const QColor cButton = cPalette.button().color();
    const QColor cWindow = cPalette.window().color();
    const QColor cBorder = cWindow.darker(178);
    // A disabled panel gets no fill, so whatever is beneath shows inside its outline.
    if (iState & QStyle::State_Enabled)
    {
        DrawCachedGradient(pPainter, r.adjusted(1, 1, -1, -1), bPressed ? cButton.darker(114) : cButton.lighter(104),
                           bPressed ? cButton.darker(106) : cButton.darker(105), false);
    }
    pPainter->save();
    pPainter->setPen(cBorder);
    // The straight runs stop two pixels short of each corner, and one dark pixel set diagonally
    // inwards joins them. On a panel with columns 0 to 19 the top run covers 2 to 17 and the
    // joining pixels stand at 1 and 18.
    pPainter->drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
    pPainter->drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
    pPainter->drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 2);
    pPainter->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 2);
    pPainter->drawPoint(r.left() + 1, r.top() + 1);
    pPainter->drawPoint(r.right() - 1, r.top() + 1);
    pPainter->drawPoint(r.left() + 1, r.bottom() - 1);
    pPainter->drawPoint(r.right() - 1, r.bottom() - 1);
    pPainter->setPen(MixColors(cWindow, cBorder, 50));
    pPainter->drawPoint(r.topLeft());
    pPainter->drawPoint(r.topRight());
    pPainter->drawPoint(r.bottomLeft());
    pPainter->drawPoint(r.bottomRight());
    // Unpressed, the top and left are lighter than the bottom and right, which looks raised.
    // Pressed, the top and left become the darker pair, which looks sunken.
    pPainter->setPen(bPressed ? cButton.darker(118) : cButton.lighter(104));
    pPainter->drawLine(r.left() + 2, r.top() + 1, r.right() - 2, r.top() + 1);
    pPainter->drawLine(r.left() + 1, r.top() + 2, r.left() + 1, r.bottom() - 2);
    pPainter->setPen(bPressed ? cButton.darker(110) : cButton.darker(105).darker(102));
    pPainter->drawLine(r.left() + 2, r.bottom() - 1, r.right() - 2, r.bottom() - 1);
    pPainter->drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 2);
    pPainter->restore();
}

QStyle::PrimitiveElement ToolButtonArrowPrimitive(Qt::ArrowType eArrow)
{
    switch (eArrow)
    {
    case Qt::UpArrow:
        return QStyle::PE_IndicatorArrowUp;
    case Qt::LeftArrow:
        return QStyle::PE_IndicatorArrowLeft;
    case Qt::RightArrow:
        return QStyle::PE_IndicatorArrowRight;
    // Covers the down arrow and also a button without an arrow type.
    default:
        return QStyle::PE_IndicatorArrowDown;
    }
}

/// The width of the column that holds menu icons and check boxes.
constexpr int s_iMinimumMenuIconColumn = 20;
/// The gap between a tool button's icon and the text beside it.
constexpr int s_iToolButtonTextGap = 7;
/// The space above a tool button's icon and below its text when the text is under the icon.
constexpr int s_iToolButtonTextUnderMargin = 3;

} // namespace

// The proxy style takes ownership of the Fusion style created here.
KalvexStyle::KalvexStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

KalvexStyle::~KalvexStyle() = default;

void KalvexStyle::drawPrimitive(PrimitiveElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                                const QWidget *pWidget) const
{
    // The cast yields null for any other option type, and such a check box is left to Fusion.
    if (eElement == PE_IndicatorCheckBox && qstyleoption_cast<const QStyleOptionButton *>(pOption))
    {
        DrawCheckBoxIndicator(pOption, pPainter, pWidget, &ApplicationCheckMark);
        return;
    }
    // Branches need no cast, since DrawBranch reads only fields of the base option.
    if (eElement == PE_IndicatorBranch)
    {
        DrawBranch(pOption, pPainter);
        return;
    }
    QProxyStyle::drawPrimitive(eElement, pOption, pPainter, pWidget);
}

// Draws one indentation cell of a tree row: first the connecting lines, then the expand box when
// the item has children. A cell with the sibling flag but not the item flag gets just a vertical
// line, which carries an outer level past this row.
void KalvexStyle::DrawBranch(const QStyleOption *pOption, QPainter *pPainter) const
{
    const QRect &r = pOption->rect;
    const int cx = r.center().x();
    const int cy = r.center().y();
    const QStyle::State iState = pOption->state;
    const bool bChildren = iState & State_Children;
    const QColor cDark = pOption->palette.dark().color();

    // With children the line begins at the box's right border, cx + 5, which is painted over it
    // further down.
    if (iState & State_Item)
        FillPixelRun(pPainter, bChildren ? cx + 5 : cx, cy, r.right(), cy, cDark);
    if (iState & State_Sibling)
    {
        if (bChildren)
        {
            // The box sits between cy - 3 and cy + 5; the line stops short of it.
            FillPixelRun(pPainter, cx, r.top(), cx, cy - 4, cDark);
            FillPixelRun(pPainter, cx, cy + 5, cx, r.bottom(), cDark);
        }
        else
        {
            FillPixelRun(pPainter, cx, r.top(), cx, r.bottom(), cDark);
        }
    }
    else if (iState & State_Item)
    {
        // The last item of its parent: the line comes down to it only.
        FillPixelRun(pPainter, cx, r.top(), cx, bChildren ? cy - 4 : cy, cDark);
    }
    // An open item sends a line down towards its children from cx + 1, the middle column of the
    // box.
    if (bChildren && (iState & State_Open))
        FillPixelRun(pPainter, cx + 1, cy + 6, cx + 1, r.bottom(), cDark);

    if (!bChildren)
        return;
    const QColor cWindow = pOption->palette.window().color();
    const QColor cBorder = cWindow.darker(178);
    // The box is 9 × 9 and lies one pixel right of and below the cell's centre. For a centre of
    // (10, 10) it covers 7 to 15 both ways, and its sign is centred on (11, 11).
    FillPixelRun(pPainter, cx - 2, cy - 3, cx + 4, cy - 3, cBorder);
    FillPixelRun(pPainter, cx - 2, cy + 5, cx + 4, cy + 5, cBorder);
    FillPixelRun(pPainter, cx - 3, cy - 2, cx - 3, cy + 4, cBorder);
    FillPixelRun(pPainter, cx + 5, cy - 2, cx + 5, cy + 4, cBorder);
    const QColor cCorner = MixColors(cWindow, cBorder, 50);
    for (const QPoint &cPoint : {QPoint(cx - 3, cy - 3), QPoint(cx + 5, cy - 3), QPoint(cx - 3, cy + 5),
                                 QPoint(cx + 5, cy + 5)})
        FillPixelRun(pPainter, cPoint.x(), cPoint.y(), cPoint.x(), cPoint.y(), cCorner);
    const QColor cSign = MixColors(cWindow, pOption->palette.text().color(), 50);
    FillPixelRun(pPainter, cx - 1, cy + 1, cx + 3, cy + 1, cSign);
    // The horizontal bar alone is a minus; a closed item gets this second bar, which makes it a
    // plus.
    if (!(iState & State_Open))
        FillPixelRun(pPainter, cx + 1, cy - 1, cx + 1, cy + 3, cSign);
}

void KalvexStyle::drawControl(ControlElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                              const QWidget *pWidget) const
{
    if (eElement == CE_MenuItem)
    {
        // Fusion paints first and stays as the result if the option is not a menu item.
        // DrawMenuItem then paints its own row background over it, except for a separator, where
        // it adds only a line.
        QProxyStyle::drawControl(eElement, pOption, pPainter, pWidget);
        if (const auto *pItem = qstyleoption_cast<const QStyleOptionMenuItem *>(pOption))
            DrawMenuItem(pItem, pPainter, pWidget);
        return;
    }
    if (eElement == CE_ToolButtonLabel)
    {
        if (const auto *pButton = qstyleoption_cast<const QStyleOptionToolButton *>(pOption))
        {
            DrawToolButtonLabel(pButton, pPainter, pWidget);
            return;
        }
    }
    QProxyStyle::drawControl(eElement, pOption, pPainter, pWidget);
}

// Paints one row from back to front: background, check box or pressed panel, icon, texts and
// submenu arrow. The order matters because later parts lie on top of earlier ones.
void KalvexStyle::DrawMenuItem(const QStyleOptionMenuItem *pItem, QPainter *pPainter, const QWidget *pWidget) const
{
    const QRect &r = pItem->rect;
    const QPalette &cPalette = pItem->palette;
    const QColor cWindow = cPalette.window().color();
    const QColor cBorder = cWindow.darker(178);
    const QColor cHighlight = cPalette.highlight().color();
    const bool bSelected = pItem->state & State_Selected;
    const bool bEnabled = pItem->state & State_Enabled;
    const bool bCheckable = pItem->checkType != QStyleOptionMenuItem::NotCheckable;
    const int cy = r.center().y();

    pPainter->save();
    if (pItem->menuItemType == QStyleOptionMenuItem::Separator)
    {
        pPainter->setPen(MixColors(cWindow, cBorder, 50));
        pPainter->drawLine(r.left() + 5, r.top(), r.right() - 5, r.top());
        // The early return needs its own restore to balance the save above.
        pPainter->restore();
        return;
    }

    if (bSelected)
    {
        DrawCachedGradient(pPainter, r, cHighlight.lighter(105), cHighlight.darker(110), false);
        pPainter->setPen(cHighlight.lighter(110));
        pPainter->drawLine(r.topLeft(), r.topRight());
        pPainter->setPen(cHighlight.darker(115));
        pPainter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    else
    {
        pPainter->fillRect(r, cWindow.lighter(103));
    }

    // A widest icon of 16 gives a column of 20, one of 28 gives 28. The text starts after this
    // column, whether or not the item has an icon.
    const int iIconColumn = qMax(s_iMinimumMenuIconColumn, pItem->maxIconWidth);
    // In a right-to-left row with columns 0 to 199, the icon column 0 to 19 becomes 180 to 199.
    const QRect rIconColumn = visualRect(pItem->direction, r, QRect(r.left(), r.top(), iIconColumn, r.height()));
    // A checkable item without an icon shows a box even when unchecked. One with an icon shows its
    // state only when checked, as a pressed panel behind the icon.
    if (bCheckable && pItem->icon.isNull())
    {
        const QRect rBox =
            visualRect(pItem->direction, r, QRect(QPoint(r.left() + 7, cy - 6), QPoint(r.left() + 19, cy + 6)));
        pPainter->setPen(cBorder);
        pPainter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the 13 ×
        // 13 box is reduced first. The 9 × 9 mark placed at (2, 2) then has two pixels free on
        // every side.
        pPainter->drawRect(rBox.adjusted(0, 0, -1, -1));
        pPainter->setPen(MixColors(cBorder, bSelected ? cHighlight : cWindow, 50));
        pPainter->drawPoint(rBox.topLeft());
        pPainter->drawPoint(rBox.topRight());
        pPainter->drawPoint(rBox.bottomLeft());
        pPainter->drawPoint(rBox.bottomRight());
        pPainter->fillRect(rBox.adjusted(1, 1, -1, -1), cPalette.base());
        if (pItem->checked)
            pPainter->drawImage(rBox.topLeft() + QPoint(2, 2), MenuCheckMark(cPalette));
    }
    else if (bCheckable && pItem->checked)
    {
        DrawButtonPanel(pPainter, rIconColumn, cPalette, pItem->state | State_Sunken);
    }

    if (!pItem->icon.isNull())
    {
        // Disabled wins over selected, so a highlighted but disabled item keeps its disabled icon.
        const QIcon::Mode eMode = !bEnabled ? QIcon::Disabled : bSelected ? QIcon::Active : QIcon::Normal;
        const int iExtent = pixelMetric(PM_SmallIconSize, pItem, pWidget);
        const QPixmap cPixmap =
            pItem->icon.pixmap(QSize(iExtent, iExtent), pPainter->device()->devicePixelRatio(), eMode,
                               pItem->checked ? QIcon::On : QIcon::Off);
        // The pixmap may hold more pixels than layout units: 32 × 32 at a ratio of 2 counts as 16
        // × 16 here. Centring by raw pixels would misplace it on such screens.
        const QSize cSize = cPixmap.deviceIndependentSize().toSize();
        QRect rIcon(QPoint(0, 0), cSize);
        rIcon.moveCenter(rIconColumn.center());
        // The one-pixel shift makes the icon look pushed in together with its panel.
        if (pItem->checked)
            rIcon.translate(1, 1);
        pPainter->drawPixmap(rIcon.topLeft(), cPixmap);
    }

    QString sText = pItem->text;
    QString sShortcut;
    // "Open\tCtrl+O" splits into "Open" and "Ctrl+O". The shortcut must be copied before the text
    // is cut, and a text without a tab leaves it empty.
    if (const qsizetype iTab = sText.indexOf(QLatin1Char('\t')); iTab >= 0)
    {
        sShortcut = sText.mid(iTab + 1);
        sText.truncate(iTab);
    }
    // With columns 0 to 199, an icon column of 20 and 50 reserved for shortcuts, the text covers
    // 25 to 135 and the shortcut 136 to 199.
    const QRect rText(QPoint(r.left() + iIconColumn + 5, r.top() + 2),
                      QPoint(r.right() - pItem->reservedShortcutWidth - 14, r.bottom() - 2));
    const QRect rShortcut(QPoint(rText.right() + 1, rText.top()), QPoint(r.right(), rText.bottom()));
    int iFlags = int(visualAlignment(pItem->direction, Qt::AlignLeft)) | Qt::AlignVCenter | Qt::TextSingleLine;
    // Both flags take the ampersand out of the shown text; the style hint decides only whether the
    // letter after it is underlined.
    iFlags |= styleHint(SH_UnderlineShortcut, pItem, pWidget) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    QFont cFont = pItem->font;
    if (pItem->menuItemType == QStyleOptionMenuItem::DefaultItem)
        cFont.setWeight(QFont::Bold);
    pPainter->setFont(cFont);
    // The offset is applied before mirroring, so in a right-to-left menu a shift of one goes to
    // the left.
    const auto DrawTexts = [&](const QPoint &cOffset) {
        pPainter->drawText(visualRect(pItem->direction, r, rText.translated(cOffset)), iFlags, sText);
        if (!sShortcut.isEmpty())
            pPainter->drawText(visualRect(pItem->direction, r, rShortcut.translated(cOffset)), iFlags, sShortcut);
    };
    // The light copy gives disabled text an engraved look and must come first, so that the real
    // text lies over it. It is left out on a highlighted row.
    if (!bEnabled && !bSelected)
    {
        pPainter->setPen(cPalette.light().color());
        DrawTexts(QPoint(1, 1));
    }
    pPainter->setPen(bSelected ? cPalette.highlightedText().color() : cPalette.text().color());
    DrawTexts(QPoint(0, 0));

    if (pItem->menuItemType == QStyleOptionMenuItem::SubMenu)
    {
        // A row 22 high gives an arrow of 8 × 8, whose outer edge stays 8 pixels inside the row.
        const int iArrow = r.height() / 2 - 3;
        // The option is const and belongs to the caller, so the arrow's rectangle and colour go
        // into a copy.
        QStyleOptionMenuItem cArrow = *pItem;
        cArrow.rect = visualRect(pItem->direction, r,
                                 QRect(r.right() - 8 - iArrow + 1, cy - iArrow / 2, iArrow, iArrow));
        if (bSelected)
            cArrow.palette.setColor(QPalette::ButtonText, cPalette.highlightedText().color());
        drawPrimitive(pItem->direction == Qt::RightToLeft ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &cArrow,
                      pPainter, pWidget);
    }
    pPainter->restore();
}

// Settles the layout first, then fetches the icon, and finally places icon and text through two
// small lambdas that the layouts share.
void KalvexStyle::DrawToolButtonLabel(const QStyleOptionToolButton *pButton, QPainter *pPainter,
                                      const QWidget *pWidget) const
{
    QRect r = pButton->rect;
    // Everything below is placed relative to r, so this one shift moves icon and text together
    // while the button is pressed or on.
    if (pButton->state & (State_Sunken | State_On))
        r.translate(pixelMetric(PM_ButtonShiftHorizontal, pButton, pWidget),
                    pixelMetric(PM_ButtonShiftVertical, pButton, pWidget));
    const bool bEnabled = pButton->state & State_Enabled;
    const bool bArrow = pButton->features & QStyleOptionToolButton::Arrow;
    const bool bHasIcon = bArrow || !pButton->icon.isNull();
    Qt::ToolButtonStyle eLayout = pButton->toolButtonStyle;
    // Without an icon or arrow the text takes the whole button, whatever layout was asked for. An
    // arrow counts as an icon here.
    if (!bHasIcon && !pButton->text.isEmpty())
        eLayout = Qt::ToolButtonTextOnly;

    pPainter->save();
    pPainter->setFont(pButton->font);
    const auto DrawText = [&](const QRect &rText, int iAlignment) {
        drawItemText(pPainter, rText, iAlignment | Qt::TextShowMnemonic, pButton->palette, bEnabled, pButton->text,
                     QPalette::ButtonText);
    };
    if (eLayout == Qt::ToolButtonTextOnly)
    {
        DrawText(r, Qt::AlignCenter);
        pPainter->restore();
        return;
    }

    const QSize cIconSize = pButton->iconSize;
    QPixmap cPixmap;
    if (!bArrow)
    {
        QIcon::Mode eMode = QIcon::Normal;
        if (!bEnabled)
            eMode = QIcon::Disabled;
        else if ((pButton->state & State_AutoRaise) && (pButton->state & State_MouseOver))
            eMode = QIcon::Active;
        cPixmap = pButton->icon.pixmap(cIconSize, pPainter->device()->devicePixelRatio(), eMode,
                                       (pButton->state & State_On) ? QIcon::On : QIcon::Off);
    }
    // An icon may deliver a pixmap smaller than requested, so the layout uses the size really
    // shown. An arrow has no pixmap and takes the full icon size.
    const QSize cShown = bArrow ? cIconSize : cPixmap.deviceIndependentSize().toSize();
    const auto DrawIcon = [&](const QRect &rArea) {
        QRect rIcon(QPoint(0, 0), cShown);
        rIcon.moveCenter(rArea.center());
        if (bArrow)
        {
            QStyleOptionToolButton cArrow = *pButton;
            cArrow.rect = rIcon;
            drawPrimitive(ToolButtonArrowPrimitive(pButton->arrowType), &cArrow, pPainter, pWidget);
        }
        else
        {
            pPainter->drawPixmap(rIcon.topLeft(), cPixmap);
        }
    };

    if (eLayout == Qt::ToolButtonTextUnderIcon)
    {
        // In a button with rows 0 to 47 and an icon 24 high, the icon covers rows 3 to 26 and the
        // text 27 to 44.
        const QRect rIcon(r.left(), r.top() + s_iToolButtonTextUnderMargin, r.width(), cShown.height());
        DrawIcon(rIcon);
        const QRect rText(QPoint(r.left(), rIcon.bottom() + 1), QPoint(r.right(), r.bottom() - s_iToolButtonTextUnderMargin));
        // Text wider than the button is aligned left so that its beginning stays readable;
        // centred, it would lose both ends.
        const bool bFits = pPainter->fontMetrics().horizontalAdvance(pButton->text) <= rText.width();
        DrawText(rText, (bFits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    else if (eLayout == Qt::ToolButtonTextBesideIcon)
    {
        const QRect rIcon = visualRect(pButton->direction, r, QRect(r.left(), r.top(), cShown.width(), r.height()));
        DrawIcon(rIcon);
        // An icon 24 wide in a button starting at 0 covers columns 0 to 23, and the text starts at
        // 31. For right-to-left buttons the same rectangle is mirrored, which puts the text left
        // of the icon.
        const QRect rText = visualRect(pButton->direction, r, r.adjusted(cShown.width() + s_iToolButtonTextGap, 0, 0, 0));
        DrawText(rText, int(visualAlignment(pButton->direction, Qt::AlignLeft)) | Qt::AlignVCenter);
    }
    else
    {
        // The icon-only layout and any layout not handled above centre the icon and draw no text.
        DrawIcon(r);
    }
    pPainter->restore();
}

} // namespace GUI
