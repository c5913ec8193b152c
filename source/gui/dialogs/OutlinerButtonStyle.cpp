#include "gui/dialogs/OutlinerButtonStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolButton>

namespace GUI {

namespace {

constexpr int s_iIconSize = 12;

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
    const QPixmap cPixmap = pButton->icon().pixmap(s_iIconSize, s_iIconSize, QIcon::Normal, QIcon::Off);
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
