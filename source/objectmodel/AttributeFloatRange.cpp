/*
 * Keeps a float with a range, edit limits and a display factor. The stored value is unscaled:
 * AsString multiplies by the factor and SetFromString divides by it. When a value change is
 * announced, StartEvent first stretches the range to include the value, so the range follows the
 * value instead of clamping it. The five settings appear as parameters after the base ones.
 */
#include "AttributeFloatRange.h"

#include "AttributeSliderbox.h"

#include "Error.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

#include <algorithm>
#include <limits>

namespace kalvex {
namespace {

// The order must match aValues in ParameterValue and aFields in SetParameterValue, as an index or
// name is mapped by position.
const char *const s_aOwnParameters[] = {"min", "max", "factor", "softmin", "softmax"};
constexpr unsigned s_iOwnCount = 5;

[[noreturn]] void ThrowBadIndex(const char *pFunction)
{
    throw new Error(QStringLiteral("%1: %2").arg(QLatin1String(pFunction),
                                                  QCoreApplication::translate("kalvex::AttributeFloatRange", "Invalid parameter index")),
                    Error::ecGeneral, pFunction, __FILE__, __LINE__);
}

} // namespace

// The edit limits start at the full float range, so they restrict nothing until set. lowest() is
// needed for the lower one, because min() is the smallest positive normal float.
AttributeFloatRange::AttributeFloatRange(Node *pOwner, const QString &sID, float fMin, float fMax, float fFactor, int iDecimals)
    : AttributeInstance<float>(pOwner, sID), m_fMin(fMin), m_fMax(fMax), m_fEditMin(std::numeric_limits<float>::lowest()),
      m_fEditMax(std::numeric_limits<float>::max()), m_fFactor(fFactor), m_iDecimals(iDecimals)
{
}

QString AttributeFloatRange::AsString(unsigned iFlags) const
{
    // Zero decimals wins; otherwise values strictly between -0.01 and 0.01 get six, so that small
    // ones do not show as 0. The test uses the unscaled value: with factor 100 and two decimals,
    // 0.5 shows as 50.00 but 0.005 as 0.500000.
    const int iDecimals = m_iDecimals == 0 ? 0 : (m_tValue > -0.01f && m_tValue < 0.01f) ? 6 : m_iDecimals;
    const double dShown = double(m_fFactor * m_tValue);
    return ((iFlags & tfLocalized) ? QStringLiteral("%L1") : QStringLiteral("%1")).arg(dShown, 0, 'f', iDecimals);
}

void AttributeFloatRange::SetFromString(const QString &sText, unsigned iFlags)
{
    float fShown = 0.0f;
    if (iFlags & tfLocalized)
    {
        QString sPlain = sText;
        // Group separators are taken out before the locale reads the number.
        sPlain.remove(QLocale().groupSeparator());
        fShown = QLocale().toFloat(sPlain);
    }
    else
        fShown = sText.toFloat();
    // Undoes the display factor: 50 with factor 100 stores 0.5. A factor of 0 is treated as 1 to
    // avoid dividing by zero. Unreadable text stores 0.
    SetValue(fShown / (m_fFactor == 0.0f ? 1.0f : m_fFactor), iFlags);
}

void AttributeFloatRange::StartEvent(NodeEventType eType)
{
    // Done before the event is passed on, so receivers find the new value inside the range. With a
    // maximum of 1, a value of 3 raises the maximum to 3; the range does not shrink again here.
    if (eType == etValueChanged)
    {
        m_fMin = std::min(m_fMin, m_tValue);
        m_fMax = std::max(m_fMax, m_tValue);
    }
    AttributeInstance<float>::StartEvent(eType);
}

AttributeWidget *AttributeFloatRange::CreateEditorWidget(QWidget *pParent, int iWidth)
{
    return new AttributeSliderbox(pParent, iWidth, this);
}

// 9 base parameters and 5 own ones make 14.
unsigned AttributeFloatRange::ParameterCount() const
{
    return Attribute::ParameterCount() + s_iOwnCount;
}

QString AttributeFloatRange::ParameterName(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterName(iIndex);
    if (iIndex - iBase >= s_iOwnCount)
        ThrowBadIndex("kalvex::AttributeFloatRange::ParameterName");
    return QString::fromLatin1(s_aOwnParameters[iIndex - iBase]);
}

QString AttributeFloatRange::ParameterValue(unsigned iIndex) const
{
    const unsigned iBase = Attribute::ParameterCount();
    if (iIndex < iBase)
        return Attribute::ParameterValue(iIndex);
    // Same order as s_aOwnParameters, so index 11 is the factor.
    const float aValues[] = {m_fMin, m_fMax, m_fFactor, m_fEditMin, m_fEditMax};
    if (iIndex - iBase >= s_iOwnCount)
        ThrowBadIndex("kalvex::AttributeFloatRange::ParameterValue");
    return QString::number(double(aValues[iIndex - iBase]), 'f', 6);
}

void AttributeFloatRange::SetParameterValue(const QString &sName, const QString &sValue)
{
    float *aFields[] = {&m_fMin, &m_fMax, &m_fFactor, &m_fEditMin, &m_fEditMax};
    // A name matches at most one field. Unreadable text sets that field to 0, and the current
    // value is not adjusted to the new limits.
    for (unsigned i = 0; i < s_iOwnCount; ++i)
        if (sName == QLatin1String(s_aOwnParameters[i]))
            *aFields[i] = sValue.toFloat();
    Attribute::SetParameterValue(sName, sValue);
}

AttributeFloatRange &AttributeFloatRange::operator=(const AttributeFloatRange &cOther)
{
    // The value goes first, so that if setting it stretches the range, the limits copied below
    // still end up equal to those of cOther.
    SetValue(cOther.m_tValue, tfSilent);
    m_fMin = cOther.m_fMin;
    m_fMax = cOther.m_fMax;
    m_fEditMin = cOther.m_fEditMin;
    m_fEditMax = cOther.m_fEditMax;
    m_fFactor = cOther.m_fFactor;
    m_iDecimals = cOther.m_iDecimals;
    return *this;
}

} // namespace kalvex
