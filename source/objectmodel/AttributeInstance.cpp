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
    // Needed because QString::toInt reads numbers in the C locale and rejects separators: where
    // the comma groups digits, "1,234" must become "1234".
    QString sResult = sText;
    sResult.remove(QLocale().groupSeparator());
    return sResult;
}

} // namespace

// Gives up to six significant digits without trailing zeros: 0.5 stays 0.5 and 1234567 becomes
// 1.23457e+06. The decimal sign is a point in every locale, so SectionNumber can read it back.
QString ShortNumberText(float fValue)
{
    return QString::number(double(fValue), 'g', 6);
}

// value() returns an empty string for a missing section and toFloat then gives 0, so short text
// needs no check by the callers.
float SectionNumber(const QStringList &aSections, qsizetype iIndex)
{
    return aSections.value(iIndex).toFloat();
}

// Writes red, green, blue and alpha in that order, for example "1 0.5 0 1"; FromText relies on the
// same order.
QString AttributeValueTraits<Color>::ToText(const Color &cValue, unsigned)
{
    return QStringList{ShortNumberText(cValue.r), ShortNumberText(cValue.g), ShortNumberText(cValue.b), ShortNumberText(cValue.a)}
        .join(QLatin1Char(' '));
}

TextApply AttributeValueTraits<Color>::FromText(const QString &sText, unsigned, Color &cValue)
{
    const QStringList aSections = sText.split(QLatin1Char(' '));
    // Missing parts become 0, so "1 0 0" gives an alpha of 0. Two spaces in a row leave an empty
    // section, which also reads as 0 and shifts the numbers after it.
    cValue = Color(SectionNumber(aSections, 0), SectionNumber(aSections, 1), SectionNumber(aSections, 2), SectionNumber(aSections, 3));
    return TextApply::InPlace;
}

// Like the other CreateEditor functions here, passes on what the widget factory returns and adds
// no fallback of its own.
AttributeWidget *AttributeValueTraits<Color>::CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<Color> &cAttribute)
{
    return CreateNewColorWidget(pParent, iWidth, &cAttribute);
}

QString AttributeValueTraits<Vector>::ToText(const Vector &cValue, unsigned)
{
    return QStringList{ShortNumberText(cValue.x), ShortNumberText(cValue.y), ShortNumberText(cValue.z)}.join(QLatin1Char(' '));
}

// Reads up to three numbers, with 0 for those missing, and ignores further sections.
TextApply AttributeValueTraits<Vector>::FromText(const QString &sText, unsigned, Vector &cValue)
{
    const QStringList aSections = sText.split(QLatin1Char(' '));
    cValue = Vector(SectionNumber(aSections, 0), SectionNumber(aSections, 1), SectionNumber(aSections, 2));
    return TextApply::InPlace;
}

AttributeWidget *AttributeValueTraits<Vector>::CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<Vector> &cAttribute)
{
    return CreateNewVectorWidget(pParent, iWidth, &cAttribute);
}

AttributeWidget *AttributeValueTraits<Vector4>::CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<Vector4> &cAttribute)
{
    return CreateNewVector4Widget(pParent, iWidth, &cAttribute);
}

// Lists the bytes as decimal numbers: the bytes 1, 0 and 255 become "1 0 255", and a size of 0
// gives empty text. The result follows the memory layout, so it depends on byte order and padding.
QString ByteFormText(const void *pValue, size_t iSize)
{
    QString sText;
    const auto *pBytes = static_cast<const unsigned char *>(pValue);
    for (size_t i = 0; i < iSize; ++i)
    {
        // Puts the space between bytes, so there is none at the start or end.
        if (i)
            sText += QLatin1Char(' ');
        sText += QString::number(pBytes[i]);
    }
    return sText;
}

QString AttributeValueTraits<CheckableFloatArray>::ToText(const CheckableFloatArray &cValue, unsigned)
{
    // The value's bytes as they lie in memory (text storage included), for display only.
    return ByteFormText(static_cast<const void *>(&cValue), sizeof(cValue));
}

AttributeWidget *AttributeValueTraits<StampConfiguration>::CreateEditor(QWidget *pParent, int iWidth,
                                                                        AttributeInstance<StampConfiguration> &cAttribute)
{
    return CreateNewStampConfigurationWidget(pParent, iWidth, &cAttribute);
}

AttributeWidget *AttributeValueTraits<MirrorConfiguration>::CreateEditor(QWidget *pParent, int iWidth,
                                                                         AttributeInstance<MirrorConfiguration> &cAttribute)
{
    return CreateNewMirrorConfigurationWidget(pParent, iWidth, &cAttribute);
}

// The localized form may contain group separators, which FromText removes again.
QString AttributeValueTraits<int>::ToText(int iValue, unsigned iFlags)
{
    return (iFlags & Attribute::tfLocalized) ? QLocale().toString(iValue) : QString::number(iValue);
}

TextApply AttributeValueTraits<int>::FromText(const QString &sText, unsigned iFlags, int &iValue)
{
    // Base 0 lets localized input choose its base by prefix: "0x10" reads as 16 and "010" as 8.
    // Plain text is read as decimal, so "0x10" fails there. A failed reading gives 0, which is
    // still handed on to be set.
    iValue = (iFlags & Attribute::tfLocalized) ? WithoutGroupSeparators(sText).toInt(nullptr, 0) : sText.toInt();
    return TextApply::ThroughSetValue;
}

AttributeWidget *AttributeValueTraits<int>::CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<int> &cAttribute)
{
    return CreateNewIntWidget(pParent, iWidth, &cAttribute);
}

QString AttributeValueTraits<float>::ToText(float fValue, unsigned iFlags)
{
    // The localized form has six significant digits, the plain one six fixed decimals: 0.5 is
    // written as 0.500000 and 0.0000001 as 0.000000, so very small values are lost in plain text.
    return (iFlags & Attribute::tfLocalized) ? QLocale().toString(double(fValue), 'g', 6) : QString::number(double(fValue), 'f', 6);
}

TextApply AttributeValueTraits<float>::FromText(const QString &sText, unsigned iFlags, float &fValue)
{
    // The locale decides the decimal sign for localized text; plain text needs a point. Unreadable
    // text gives 0 in both cases.
    fValue = (iFlags & Attribute::tfLocalized) ? QLocale().toFloat(WithoutGroupSeparators(sText)) : sText.toFloat();
    return TextApply::ThroughSetValue;
}

// The localized words are translated for display, while the plain ones are fixed, so stored text
// does not depend on the language.
QString AttributeValueTraits<bool>::ToText(bool bValue, unsigned iFlags)
{
    if (iFlags & Attribute::tfLocalized)
        return bValue ? QCoreApplication::translate("kalvex::abool", "True") : QCoreApplication::translate("kalvex::abool", "False");
    return bValue ? QStringLiteral("true") : QStringLiteral("false");
}

// Accepts exact words only. Other text leaves bValue untouched and returns Ignore, unlike the
// number forms, which turn unreadable text into 0.
TextApply AttributeValueTraits<bool>::FromText(const QString &sText, unsigned iFlags, bool &bValue)
{
    bool bMatched = false;
    // Records that a word was recognised, which bValue alone cannot show, as false is also a valid
    // result.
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
    // Tested for localized input as well, so the plain words work in every language. They come
    // last and would win over a translated word that matched.
    Match(sText == QLatin1String("true"), true);
    Match(sText == QLatin1String("false"), false);
    return bMatched ? TextApply::ThroughSetValue : TextApply::Ignore;
}

AttributeWidget *AttributeValueTraits<bool>::CreateEditor(QWidget *pParent, int iWidth, AttributeInstance<bool> &cAttribute)
{
    return CreateNewBoolWidget(pParent, iWidth, &cAttribute);
}

// Explicit instantiation emits the members of the class for these types here, used or not, so the
// traits of a type added to this list must offer what those members call.
template class AttributeInstance<int>;
template class AttributeInstance<float>;
template class AttributeInstance<bool>;
template class AttributeInstance<QString>;
template class AttributeInstance<Node *>;
template class AttributeInstance<Color>;
template class AttributeInstance<Vector>;
template class AttributeInstance<Vector4>;
template class AttributeInstance<CheckableFloat>;
template class AttributeInstance<CheckableFloatArray>;
template class AttributeInstance<StampConfiguration>;
template class AttributeInstance<MirrorConfiguration>;

} // namespace kalvex
