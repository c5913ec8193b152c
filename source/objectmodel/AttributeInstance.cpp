// Text forms of the plain value types and the one copy of the common attribute instances.
#include "AttributeInstance.h"

#include "AttributeWidgetFactories.h"
#include "Node.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

namespace kalvex {
namespace {

// The locale's integer text without its group separators, for the automatic-base reading.
QString WithoutGroupSeparators(const QString &sText)
{
    QString sResult = sText;
    sResult.remove(QLocale().groupSeparator());
    return sResult;
}

} // namespace

QString AttributeValueTraits<int>::ToText(int iValue, unsigned iFlags)
{
    return (iFlags & Attribute::tfLocalized) ? QLocale().toString(iValue) : QString::number(iValue);
}

TextApply AttributeValueTraits<int>::FromText(const QString &sText, unsigned iFlags, int &iValue)
{
    iValue = (iFlags & Attribute::tfLocalized) ? WithoutGroupSeparators(sText).toInt(nullptr, 0) : sText.toInt();
    return TextApply::ThroughSetValue;
}

AttributeWidget *AttributeValueTraits<int>::CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<int> &cAttribute)
{
    return CreateNewIntWidget(pParent, iWidth, cAttribute);
}

QString AttributeValueTraits<float>::ToText(float fValue, unsigned iFlags)
{
    return (iFlags & Attribute::tfLocalized) ? QLocale().toString(double(fValue), 'g', 6) : QString::number(double(fValue), 'f', 6);
}

TextApply AttributeValueTraits<float>::FromText(const QString &sText, unsigned iFlags, float &fValue)
{
    fValue = (iFlags & Attribute::tfLocalized) ? QLocale().toFloat(WithoutGroupSeparators(sText)) : sText.toFloat();
    return TextApply::ThroughSetValue;
}

QString AttributeValueTraits<bool>::ToText(bool bValue, unsigned iFlags)
{
    if (iFlags & Attribute::tfLocalized)
        return bValue ? QCoreApplication::translate("kalvex::abool", "True") : QCoreApplication::translate("kalvex::abool", "False");
    return bValue ? QStringLiteral("true") : QStringLiteral("false");
}

TextApply AttributeValueTraits<bool>::FromText(const QString &sText, unsigned iFlags, bool &bValue)
{
    bool bMatched = false;
    auto Match = [&](bool bWhen, bool bTo) {
        if (bWhen)
        {
            bValue = bTo;
            bMatched = true;
        }
    };
    if (iFlags & Attribute::tfLocalized)
    {
        Match(QString::localeAwareCompare(sText, QCoreApplication::translate("kalvex::abool", "True")) == 0, true);
        Match(QString::localeAwareCompare(sText, QCoreApplication::translate("kalvex::abool", "False")) == 0, false);
    }
    Match(sText == QLatin1String("true"), true);
    Match(sText == QLatin1String("false"), false);
    return bMatched ? TextApply::ThroughSetValue : TextApply::Ignore;
}

AttributeWidget *AttributeValueTraits<bool>::CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<bool> &cAttribute)
{
    return CreateNewBoolWidget(pParent, iWidth, cAttribute);
}

template class AttributeInstance<int>;
template class AttributeInstance<float>;
template class AttributeInstance<bool>;
template class AttributeInstance<QString>;
template class AttributeInstance<Node *>;

} // namespace kalvex
