/*
 * Converts floats to and from the text of line edits in the default locale, where the array
 * functions pass field after field through the single-value ones.
 */
#include "gui/dialogs/VectorComponentText.h"

#include <QtCore/QLocale>
#include <QtWidgets/QLineEdit>

namespace kalvex::detail {

QString VectorComponentText(float fValue)
{
    return QLocale().toString(double(fValue), 'f', 3);
}

float ReadVectorComponent(const QString &sText, float fPrevious)
{
    const QLocale cLocale;
    QString sPlain = sText;
    // With a comma as group separator, "1,234.500" becomes "1234.500" before it is parsed.
    sPlain.remove(cLocale.groupSeparator());
    bool bRead = false;
    float fValue = cLocale.toFloat(sPlain, &bRead);
    // Reached when, say, a comma-decimal locale cannot read the text.
    if (!bRead)
        fValue = sPlain.toFloat(&bRead);
    return bRead ? fValue : fPrevious;
}

void ShowVectorComponents(QLineEdit *aFields, const float *aValues, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        aFields[i].setText(VectorComponentText(aValues[i]));
}

void ReadVectorComponents(const QLineEdit *aFields, float *aValues, int iCount)
{
    for (int i = 0; i < iCount; ++i)
        aValues[i] = ReadVectorComponent(aFields[i].text(), aValues[i]);
}

} // namespace kalvex::detail
