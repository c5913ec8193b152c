#include "app/ApplicationStyle.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

namespace kalvex::detail {

QStyle *InstallApplicationStyle()
{
    QStyle *pStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(pStyle);
    return pStyle;
}

} // namespace kalvex::detail
