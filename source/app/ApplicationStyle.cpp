#include "app/ApplicationStyle.h"

#include "gui/styles/QorvtDarkStyle.h"

#include <QtWidgets/QApplication>

namespace kalvex::detail {

QStyle *InstallApplicationStyle()
{
    QStyle *pStyle = new QorvtDarkStyle;
    QApplication::setStyle(pStyle);
    return pStyle;
}

} // namespace kalvex::detail
