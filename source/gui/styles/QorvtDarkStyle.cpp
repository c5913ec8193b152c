/*
 * Draws the dark grey look by adjusting what reaches Qt's Fusion style, rather than painting most
 * things itself. For several primitives, drawPrimitive builds a modified palette and hands it to
 * DrawPrimitiveWithPalette, which calls Fusion with a copy of the option; other elements are
 * painted here or passed on unchanged. standardPalette supplies the greys, and polish and
 * styleHint read them back from it, so a change there also reaches tab bars and table grid lines.
 * A second, plain common style held by the object serves push-button sizes, icon modes other than
 * Active and hot-box menu labels.
 */
#include "QorvtDarkStyle.h"

#include "CheckBoxIndicator.h"
#include "CheckMarkImages.h"
#include "StylePaletteOverride.h"
#include "gui/widgets/MixColors.h"

#include <QtGui/QFontInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QCommonStyle>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

namespace {

// A palette stores its brushes separately for each group, so a role that must look the same in all
// states is written once per entry here.
constexpr QPalette::ColorGroup s_aDarkPaletteGroups[] = {QPalette::Disabled, QPalette::Active, QPalette::Inactive};

QColor DarkGrey(int iValue)
{
    return QColor(iValue, iValue, iValue);
}

// False for a null widget, so a true result also tells the caller that pWidget can be
// dereferenced. A property that holds the value false still counts as present.
bool IsHotBoxMenuBar(const QWidget *pWidget)
{
    return pWidget && pWidget->property(QorvtDarkStyle::s_pHotBoxMenuBarProperty).isValid();
}

/// The palette with its current group's Button and Window brushes exchanged in every group:
/// tab bars read as lighter buttons on a darker strip.
QPalette SwapButtonAndWindow(const QPalette &cPalette)
{
    // Both brushes are read from the untouched argument and not from the copy, so the first write
    // cannot feed into the second. The disabled group receives the current group's brushes too and
    // loses its own.
    QPalette cSwapped = cPalette;
    const QBrush cWindow = cPalette.window();
    const QBrush cButton = cPalette.button();
    for (QPalette::ColorGroup eGroup : s_aDarkPaletteGroups)
    {
        cSwapped.setBrush(eGroup, QPalette::Button, cWindow);
        cSwapped.setBrush(eGroup, QPalette::Window, cButton);
    }
    return cSwapped;
}

/// The dark mark: entry 0 in the mark colour, entry 1 its shade; a pressed or partly checked
/// box takes the partial colour and two lighter steps of it instead.
QImage DarkCheckMark(bool bPartial, const CheckMarkColors &cColors)
{
    // The mark is recoloured through its colour table, without touching pixels. Entry 2 is
    // replaced only for the partial mark; otherwise it keeps the colour stored in the image.
    QImage cImage = DarkCheckMarkImage();
    if (bPartial)
    {
        cImage.setColor(0, cColors.m_cPartial.rgba());
        cImage.setColor(1, cColors.m_cPartial.lighter(130).rgba());
        cImage.setColor(2, cColors.m_cPartial.lighter(110).rgba());
    }
    else
    {
        cImage.setColor(0, cColors.m_cMark.rgba());
        cImage.setColor(1, cColors.m_cShade.rgba());
    }
    return cImage;
}

/// Raises the value of every pixel brighter than 30 by 50 (to at most 255), keeping hue,
/// saturation and alpha: icons under the mouse stand out on the dark grey.
QPixmap BrightenedIcon(const QPixmap &cPixmap)
{
    // This format holds 32 bits per pixel with colour not multiplied by alpha, which lets the loop
    // read a scan line as QRgb and change the value without disturbing translucent edges.
    QImage cImage = cPixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cImage.height(); ++y)
    {
        auto *pLine = reinterpret_cast<QRgb *>(cImage.scanLine(y));
        for (int x = 0; x < cImage.width(); ++x)
        {
            const QColor cPixel = QColor::fromRgba(pLine[x]);
            int iHue, iSaturation, iValue, iAlpha;
            cPixel.getHsv(&iHue, &iSaturation, &iValue, &iAlpha);
            if (iValue <= 30)
                continue;
            // The limit is tested before adding, so the value stays in 0 to 255: 31 becomes 81,
            // 204 becomes 254, and 205 or more becomes 255.
            iValue = iValue >= 205 ? 255 : iValue + 50;
            pLine[x] = QColor::fromHsv(iHue, iSaturation, iValue, iAlpha).rgba();
        }
    }
    QPixmap cResult = QPixmap::fromImage(cImage);
    // Keeps the logical size of high-density icons: 32 pixels at ratio 2 still cover 16 units.
    cResult.setDevicePixelRatio(cPixmap.devicePixelRatio());
    return cResult;
}

} // namespace

const char *const QorvtDarkStyle::s_pHotBoxMenuBarProperty = "isQtavrinHotBoxMenuBar";

// QProxyStyle takes ownership of the Fusion style passed to it, while the common style belongs to
// this object.
QorvtDarkStyle::QorvtDarkStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_pCommonStyle(std::make_unique<QCommonStyle>())
{
}

QorvtDarkStyle::~QorvtDarkStyle() = default;

// The base runs first, so the palette set here has the last word. inherits also matches classes
// derived from QTabBar.
void QorvtDarkStyle::polish(QWidget *pWidget)
{
    QProxyStyle::polish(pWidget);
    // An explicit palette: tab bars keep their swapped colours when the application's
    // palette changes later.
    if (pWidget && pWidget->inherits("QTabBar"))
        pWidget->setPalette(SwapButtonAndWindow(standardPalette()));
}

// Starts from Fusion's palette, so roles not set below, such as the highlight, keep its colours.
// The disabled group also keeps Fusion's WindowText, BrightText and ButtonText.
QPalette QorvtDarkStyle::standardPalette() const
{
    QPalette cPalette = QProxyStyle::standardPalette();
    for (QPalette::ColorGroup eGroup : s_aDarkPaletteGroups)
    {
        const bool bDisabled = eGroup == QPalette::Disabled;
        if (!bDisabled)
        {
            cPalette.setColor(eGroup, QPalette::WindowText, DarkGrey(200));
            cPalette.setColor(eGroup, QPalette::BrightText, DarkGrey(37));
            cPalette.setColor(eGroup, QPalette::ButtonText, DarkGrey(200));
        }
        cPalette.setColor(eGroup, QPalette::Button, DarkGrey(bDisabled ? 80 : 100));
        cPalette.setColor(eGroup, QPalette::Light, DarkGrey(97));
        cPalette.setColor(eGroup, QPalette::Midlight, DarkGrey(59));
        cPalette.setColor(eGroup, QPalette::Dark, DarkGrey(37));
        cPalette.setColor(eGroup, QPalette::Mid, DarkGrey(45));
        cPalette.setColor(eGroup, QPalette::Base, DarkGrey(42));
        // Base must be set before it is read here, because two roles derive from it. With 42,
        // disabled text at 250 percent comes to about 105, well below the 200 of enabled text, and
        // alternate rows at 110 percent come to about 46.
        const QColor cBase = cPalette.color(eGroup, QPalette::Base);
        cPalette.setColor(eGroup, QPalette::Text, bDisabled ? cBase.lighter(250) : DarkGrey(200));
        cPalette.setColor(eGroup, QPalette::AlternateBase, cBase.lighter(110));
        cPalette.setColor(eGroup, QPalette::Window, DarkGrey(68));
        cPalette.setColor(eGroup, QPalette::Shadow, DarkGrey(0));
    }
    return cPalette;
}

void QorvtDarkStyle::drawPrimitive(PrimitiveElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                                   const QWidget *pWidget) const
{
    // Ends in the base style's drawPrimitive, so each case that uses it returns instead of
    // breaking; falling through to the call at the end would draw the element twice.
    const auto DrawWith = [&](const QPalette &cPalette) {
        DrawPrimitiveWithPalette(*this, eElement, pOption, cPalette, pPainter, pWidget);
    };
    switch (eElement)
    {
    case PE_FrameTabWidget:
        DrawWith(SwapButtonAndWindow(pOption->palette));
        return;
    case PE_PanelButtonTool:
        // Only tool buttons that are both enabled and checked get the altered palette, which is
        // why the disabled group is left alone below. The others break out to Fusion.
        if ((pOption->state & State_Enabled) && (pOption->state & State_On))
        {
            QPalette cPalette = pOption->palette;
            const QColor cWindow = cPalette.highlight().color().lighter(200);
            for (QPalette::ColorGroup eGroup : {QPalette::Active, QPalette::Inactive})
            {
                cPalette.setColor(eGroup, QPalette::Button, QColor(100, 100, 100));
                cPalette.setColor(eGroup, QPalette::Window, cWindow);
            }
            DrawWith(cPalette);
            return;
        }
        break;
    case PE_FrameLineEdit:
    case PE_PanelLineEdit:
    case PE_IndicatorRadioButton:
    {
        QPalette cPalette = pOption->palette;
        // The new shadow follows the option's own window colour: with the standard 68, 144 percent
        // gives about 98, where standardPalette has a Shadow of 0.
        const QColor cShadow = cPalette.window().color().lighter(144);
        for (QPalette::ColorGroup eGroup : s_aDarkPaletteGroups)
            cPalette.setColor(eGroup, QPalette::Shadow, cShadow);
        DrawWith(cPalette);
        return;
    }
    case PE_IndicatorBranch:
    {
        QPalette cPalette = pOption->palette;
        // Derived from the active Light role for both groups, so branches keep their colour when
        // the window loses focus. The standard 97 at 160 percent gives about 155.
        const QColor cDark = cPalette.color(QPalette::Active, QPalette::Light).lighter(160);
        cPalette.setColor(QPalette::Active, QPalette::Dark, cDark);
        cPalette.setColor(QPalette::Inactive, QPalette::Dark, cDark);
        DrawWith(cPalette);
        return;
    }
    case PE_IndicatorCheckBox:
        // The custom box is drawn only for a real button option; an option of another kind goes to
        // Fusion. DarkCheckMark is passed as a callback that supplies the mark image.
        if (qstyleoption_cast<const QStyleOptionButton *>(pOption))
        {
            DrawCheckBoxIndicator(pOption, pPainter, pWidget, &DarkCheckMark);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(eElement, pOption, pPainter, pWidget);
}

void QorvtDarkStyle::drawControl(ControlElement eElement, const QStyleOption *pOption, QPainter *pPainter,
                                 const QWidget *pWidget) const
{
    switch (eElement)
    {
    case CE_DockWidgetTitle:
    {
        // A font given in pixels has no point size of its own; the title takes the one it
        // resolves to.
        QFont cFont = pPainter->font();
        // The font is set without save and restore because the base style, reached through the
        // break, must draw the title with it.
        cFont.setPointSize(QFontInfo(cFont).pointSize());
        pPainter->setFont(cFont);
        break;
    }
    case CE_FocusFrame:
        pPainter->save();
        pPainter->setPen(QColor(130, 130, 130));
        pPainter->setBrush(Qt::NoBrush);
        // A one-pixel pen strokes one pixel beyond the rectangle's size, so it is shrunk by one to
        // stay inside: a 10-pixel-wide rect is outlined on columns 0 to 9.
        pPainter->drawRect(pOption->rect.adjusted(0, 0, -1, -1));
        pPainter->restore();
        return;
    case CE_MenuBarItem:
        if (IsHotBoxMenuBar(pWidget))
        {
            DrawHotBoxMenuBarItem(pOption, pPainter, pWidget);
            return;
        }
        break;
    case CE_ShapedFrame:
        // Only the Box shape is flattened; lines, panels and other shapes stay with Fusion.
        if (const auto *pFrame = qstyleoption_cast<const QStyleOptionFrame *>(pOption);
            pFrame && pFrame->frameShape == QFrame::Box)
        {
            pPainter->save();
            pPainter->setPen(pOption->palette.color(QPalette::Active, QPalette::Window).darker(200));
            pPainter->setBrush(Qt::NoBrush);
            pPainter->drawRect(pOption->rect.adjusted(0, 0, -1, -1));
            pPainter->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(eElement, pOption, pPainter, pWidget);
}

// Paints the background first and then the label over it. pWidget must not be null, since its
// background role is read; drawControl ensures this by calling only after IsHotBoxMenuBar has
// returned true.
void QorvtDarkStyle::DrawHotBoxMenuBarItem(const QStyleOption *pOption, QPainter *pPainter,
                                           const QWidget *pWidget) const
{
    const QPalette &cPalette = pOption->palette;
    QColor cBorder = cPalette.window().color().darker(178);
    // Keeps the outline visible when the window colour is nearly transparent: an alpha of 20 is
    // raised to 100, while 255 stays.
    if (cBorder.alpha() < 100)
        cBorder.setAlpha(100);
    const QColor cCorner = MixColors(cPalette.color(pWidget->backgroundRole()), cBorder, 50);
    const QColor cButton = cPalette.button().color();
    const QColor cLight = cButton.lighter(104);
    const QColor cShade = cButton.darker(105);
    const QRect &rRect = pOption->rect;
    const int w = rRect.width();
    const int h = rRect.height();

    // The size test matters because a pixmap without area is null and cannot be painted on.
    // Disabled items get no highlight even when selected.
    if ((pOption->state & State_Selected) && (pOption->state & State_Enabled) && w > 0 && h > 0)
    {
        const bool bPressed = pOption->state & (State_Sunken | State_On);
        QPixmap cPixmap(w, h);
        cPixmap.fill(QColor(0, 0, 0, 0));
        QPainter cPainter(&cPixmap);
        cPainter.setPen(cBorder);
        // A one-pixel pen strokes a rectangle one pixel larger: this outline runs along the
        // pixmap's outermost pixels.
        cPainter.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
        // The corner pixels are painted over the outline in a blend of background and border,
        // which makes the corners look slightly rounded.
        cPainter.setPen(cCorner);
        cPainter.drawPoint(0, 0);
        cPainter.drawPoint(w - 1, 0);
        cPainter.drawPoint(0, h - 1);
        cPainter.drawPoint(w - 1, h - 1);
        // An idle highlight has a light top and left edge and a darker bottom and right edge. When
        // pressed, all four edges are darker than the button, the top and left most, so the item
        // looks sunken.
        cPainter.setPen(bPressed ? cButton.darker(118) : cLight);
        cPainter.drawLine(1, 1, w - 2, 1);
        cPainter.drawLine(1, 2, 1, h - 3);
        cPainter.setPen(bPressed ? cButton.darker(114) : cShade.darker(102));
        cPainter.drawLine(1, h - 2, w - 2, h - 2);
        cPainter.drawLine(w - 2, 1, w - 2, h - 3);
        // Painting on the pixmap must end before the pixmap is drawn with the other painter.
        cPainter.end();
        pPainter->drawPixmap(rRect.topLeft(), cPixmap);
    }
    else
    {
        pPainter->fillRect(rRect, QColor(0, 0, 0, 0));
    }

    if (const auto *pItem = qstyleoption_cast<const QStyleOptionMenuItem *>(pOption))
    {
        QStyleOptionMenuItem cItem = *pItem;
        // The common style draws this label in ButtonText. If the option's palette does not set
        // that role explicitly, the window text colour replaces it in a copy, so the caller's
        // option is untouched.
        if (!cItem.palette.isBrushSet(cItem.palette.currentColorGroup(), QPalette::ButtonText))
        {
            const QBrush cWindowText = cItem.palette.windowText();
            for (QPalette::ColorGroup eGroup : s_aDarkPaletteGroups)
                cItem.palette.setBrush(eGroup, QPalette::ButtonText, cWindowText);
        }
        m_pCommonStyle->drawControl(CE_MenuBarItem, &cItem, pPainter, pWidget);
    }
}

int QorvtDarkStyle::pixelMetric(PixelMetric eMetric, const QStyleOption *pOption, const QWidget *pWidget) const
{
    switch (eMetric)
    {
    case PM_MenuBarPanelWidth:
    case PM_FocusFrameVMargin:
    case PM_FocusFrameHMargin:
        return 0;
    case PM_MenuBarVMargin:
        return IsHotBoxMenuBar(pWidget) ? 4 : 1;
    case PM_MenuBarHMargin:
        return IsHotBoxMenuBar(pWidget) ? 3 : 0;
    default:
        return QProxyStyle::pixelMetric(eMetric, pOption, pWidget);
    }
}

QSize QorvtDarkStyle::sizeFromContents(ContentsType eType, const QStyleOption *pOption, const QSize &cContentsSize,
                                       const QWidget *pWidget) const
{
    if (eType != CT_PushButton)
        return QProxyStyle::sizeFromContents(eType, pOption, cContentsSize, pWidget);
    const auto *pButton = qstyleoption_cast<const QStyleOptionButton *>(pOption);
    if (!pButton)
        return cContentsSize;
    // The common style's size is only a starting point; the minimums below can enlarge it but
    // never shrink it.
    QSize cSize = m_pCommonStyle->sizeFromContents(eType, pOption, cContentsSize, pWidget);
    const bool bAutoDefault = pButton->features & QStyleOptionButton::AutoDefaultButton;
    const int iIndicator = bAutoDefault ? 2 * pixelMetric(PM_ButtonDefaultIndicator, pOption, pWidget) : 0;
    // The minimum width applies only to auto-default buttons with text, so icon-only ones may stay
    // narrow; the minimum height applies to all. With an indicator metric of 3, the minimums are
    // 81 by 29.
    if (bAutoDefault && !pButton->text.isEmpty())
        cSize.setWidth(qMax(cSize.width(), 75 + iIndicator));
    cSize.setHeight(qMax(cSize.height(), 23 + iIndicator));
    return cSize;
}

int QorvtDarkStyle::styleHint(StyleHint eHint, const QStyleOption *pOption, const QWidget *pWidget,
                              QStyleHintReturn *pReturnData) const
{
    // Called before the switch so that whatever the base writes to pReturnData is there even for
    // hints whose number is replaced.
    const int iBase = QProxyStyle::styleHint(eHint, pOption, pWidget, pReturnData);
    switch (eHint)
    {
    case SH_EtchDisabledText:
    case SH_Button_FocusPolicy:
        return 0;
    case SH_Table_GridLineColor:
        // The hint carries a colour as an int holding its ARGB bits: opaque grey 68 is 0xff444444,
        // which is negative as an int and must be cast back to QRgb.
        return int(standardPalette().color(QPalette::Active, QPalette::Window).rgba());
    default:
        return iBase;
    }
}

QPixmap QorvtDarkStyle::generatedIconPixmap(QIcon::Mode eMode, const QPixmap &cPixmap,
                                            const QStyleOption *pOption) const
{
    if (eMode == QIcon::Active)
        return BrightenedIcon(cPixmap);
    return m_pCommonStyle->generatedIconPixmap(eMode, cPixmap, pOption);
}
