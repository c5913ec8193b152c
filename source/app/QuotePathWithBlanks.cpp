#include "app/QuotePathWithBlanks.h"

#include <QtCore/QDir>

namespace kalvex {

void QuotePathWithBlanks(QString &sPath)
{
    sPath = QDir::toNativeSeparators(sPath);
    if (!sPath.contains(u' '))
        return;
    if (!sPath.startsWith(u'"'))
        sPath.prepend(u'"');
    if (!sPath.endsWith(u'"'))
        sPath.append(u'"');
}

} // namespace kalvex
