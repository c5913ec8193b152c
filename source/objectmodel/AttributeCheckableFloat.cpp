/*
 * Turns a checkable float into text such as "true 0.25" and back, and picks editors for the single
 * value and for the array form. Both editors try their special widget first and fall back to the
 * generic one.
 */
#include "AttributeCheckableFloat.h"

#include "AttributeWidgetFactories.h"

namespace kalvex {

// Ignores the flags, so the text has the same form in every locale.
QString AttributeCheckableFloat::AsString(unsigned) const
{
    return QStringLiteral("%1 %2").arg(m_tValue.State() ? QStringLiteral("true") : QStringLiteral("false"),
                                       ShortNumberText(m_tValue.Value()));
}

void AttributeCheckableFloat::SetFromString(const QString &sText, unsigned)
{
    const QStringList aSections = sText.split(QLatin1Char(' '));
    // Anything but "true" in the first section switches the state off.
    m_tValue.SetState(aSections.value(0) == QLatin1String("true"));
    // A missing or unreadable number becomes 0, so "true" alone gives an enabled 0. Both parts are
    // written straight into m_tValue, not through SetValue.
    m_tValue.SetValue(SectionNumber(aSections, 1));
}

AttributeWidget *AttributeCheckableFloat::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    if (AttributeWidget *pWidget = CreateNewCheckableFloatWidget(pParent, iWidth, this))
        return pWidget;
    return Attribute::CreateEditorWidget(pParent, iWidth);
}

AttributeWidget *AttributeCheckableFloatArray::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    if (AttributeWidget *pWidget = CreateNewCheckableFloatArrayWidget(pParent, iWidth, this))
        return pWidget;
    return Attribute::CreateEditorWidget(pParent, iWidth);
}

} // namespace kalvex
