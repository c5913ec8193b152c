#include "gui/dialogs/OutlinerButtonStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>

namespace GUI {

namespace {

constexpr int s_iIconSize = 12;

/// The icons are dark drawings for a light list: on a dark list they are drawn in the list's
/// text colour instead, their shape kept, so that they stay visible.
QPixmap ReadablePixmap(const QPixmap &cPixmap, const QWidget &cButton)
{
    const QWidget *pList = cButton.parentWidget() ? cButton.parentWidget() : &cButton;
    const QPalette &cPalette = pList->palette();
    if (cPixmap.isNull() || cPalette.color(QPalette::Base).lightness() >= 128)
        return cPixmap;
    QPixmap cTinted = cPixmap;
    QPainter cPainter(&cTinted);
    cPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    cPainter.fillRect(cTinted.rect(), cPalette.color(QPalette::Text));
    return cTinted;
}

} // namespace

OutlinerButtonStyle::OutlinerButtonStyle(QObject *pOwner) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setParent(pOwner);
}

OutlinerButtonStyle::~OutlinerButtonStyle() = default;

void OutlinerButtonStyle::drawPrimitive(PrimitiveElement, const QStyleOption *pOption, QPainter *pPainter,
                                        const QWidget *pWidget) const
{
    const auto *pButton = qobject_cast<const QToolButton *>(pWidget);
    if (!pButton || !pOption || !pPainter)
        return;
    const QPixmap cPixmap = ReadablePixmap(pButton->icon().pixmap(s_iIconSize, s_iIconSize, QIcon::Normal, QIcon::Off), *pButton);
    const QRect &cArea = pOption->rect;
    const int iCentreX = (cArea.left() + cArea.right()) / 2;
    const int iCentreY = (cArea.top() + cArea.bottom()) / 2;
    const QRect cTarget(iCentreX - s_iIconSize / 2, iCentreY - s_iIconSize / 2, s_iIconSize, s_iIconSize);
    pPainter->save();
    pPainter->setRenderHint(QPainter::Antialiasing, true);
    pPainter->drawPixmap(cTarget, cPixmap);
    pPainter->restore();
}

} // namespace GUI
