/*
 * Gives a colour attribute its text form, "C r g b a", and reads that form back, leaving the value
 * alone when the text does not fit.
 */
#include "Shadercoat/AttributeSurfaceColor.h"

#include <QtCore/QStringList>

namespace kalvex {

AttributeSurfaceColor::AttributeSurfaceColor(Node *pOwner, const QString &sID, const Color &cDefault)
    : AttributeInstance<Color>(pOwner, sID, cDefault)
{
    SetName(sID);
}

QString AttributeSurfaceColor::AsString(unsigned) const
{
    const Color &cColor = Value();
    // Six significant digits, so 0.12345678 is written as 0.123457 and reads back rounded.
    return QStringLiteral("C %1 %2 %3 %4")
        .arg(double(cColor.r), 0, 'g', 6)
        .arg(double(cColor.g), 0, 'g', 6)
        .arg(double(cColor.b), 0, 'g', 6)
        .arg(double(cColor.a), 0, 'g', 6);
}

void AttributeSurfaceColor::SetFromString(const QString &sText, unsigned iFlags)
{
    QStringList aParts = sText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!aParts.isEmpty() && aParts.first() == QLatin1String("C"))
        aParts.removeFirst();
    if (aParts.size() < 3 || aParts.size() > 4)
        return;
    // Alpha starts at 1, so "C 0.5 0.25 1" and "0.5 0.25 1" both give an opaque colour.
    float aValues[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (qsizetype i = 0; i < aParts.size(); ++i)
    {
        bool bNumber = false;
        aValues[i] = aParts[i].toFloat(&bNumber);
        if (!bNumber)
            return;
    }
    SetColor(Color(aValues[0], aValues[1], aValues[2], aValues[3]), iFlags);
}

} // namespace kalvex
