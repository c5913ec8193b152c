#include "gui/dialogs/VectorComponentText.h"

#include <QtCore/QLocale>

namespace kalvex::detail {

QString VectorComponentText(float fValue)
{
    return QLocale().toString(double(fValue), 'f', 3);
}

float ReadVectorComponent(const QString &sText, float fPrevious)
{
    const QLocale cLocale;
    QString sPlain = sText;
    sPlain.remove(cLocale.groupSeparator());
    bool bRead = false;
    float fValue = cLocale.toFloat(sPlain, &bRead);
    if (!bRead)
        fValue = sPlain.toFloat(&bRead);
    return bRead ? fValue : fPrevious;
}

} // namespace kalvex::detail
