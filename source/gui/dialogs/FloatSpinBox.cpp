/*
 * Shows and edits a scaled integer as a decimal number on top of Qt's integer spin box. Value and
 * setValue convert between float and steps with FloatSlider::Scale, while Text and FromText
 * convert between steps and text. Qt calls the three overrides at the end, which lead to the same
 * two static functions, so display, typing and validation agree.
 */
#include "FloatSpinBox.h"

#include "FloatSlider.h"
#include "Kernel.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace GUI {

// The range stays Qt's default of 0 to 99 steps until the owner sets another; with 2 decimals that
// is 0 to 0.99.
FloatSpinBox::FloatSpinBox(int iDecimals, QWidget *pParent, const QString &sName)
    : QSpinBox(pParent)
    , m_iDecimals(iDecimals)
{
    setObjectName(sName);
    setMaximumWidth(70);
    // The class has a float signal of the same name, so the integer one is picked by its argument
    // type.
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, [this] { emit valueChanged(Value()); });
}

float FloatSpinBox::Value() const
{
    return float(value()) / FloatSlider::Scale(m_iDecimals);
}

void FloatSpinBox::setValue(float fValue)
{
    const double fSteps = std::trunc(double(FloatSlider::Scale(m_iDecimals) * fValue));
    // NaN differs from itself, so it fails this test and the old value stays. An infinite value is
    // clamped to the int limits first, since converting it directly would be undefined.
    if (fSteps == fSteps)
        QSpinBox::setValue(int(std::clamp(fSteps, double(INT_MIN), double(INT_MAX))));
}

void FloatSpinBox::OnEnter()
{
    if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
        pWindow->setFocus(Qt::OtherFocusReason);
}

QString FloatSpinBox::Text(int iValue, int iDecimals)
{
    if (iDecimals <= 0)
        return QString::number(iValue);
    // A negative value is the sign and the text of its magnitude, so that it reads back.
    const qint64 iWhole = iValue;
    // With 2 decimals, -5 becomes "-" and the text of 5, "-0.05"; plain division would give 0 and
    // lose the sign. The magnitude is formed in 64 bits because that of INT_MIN does not fit an
    // int; it is capped at INT_MAX.
    if (iWhole < 0)
        return QLatin1Char('-') + Text(int(std::min<qint64>(-iWhole, INT_MAX)), iDecimals);
    const qint64 iSteps = qint64(std::trunc(FloatSlider::Scale(iDecimals)));
    // The padding keeps the zeros after the point: 1205 with 2 decimals has the remainder 5, shown
    // as "05", hence "12.05".
    const QString sFraction = QString::number(iWhole % iSteps).rightJustified(iDecimals, QLatin1Char('0'));
    return QStringLiteral("%1.%2").arg(iWhole / iSteps).arg(sFraction);
}

int FloatSpinBox::FromText(const QString &sText, int iDecimals, bool *pOk)
{
    bool bOk = false;
    const double fNumber = sText.trimmed().toDouble(&bOk);
    if (pOk)
        *pOk = bOk && std::isfinite(fNumber);
    if (!bOk || !std::isfinite(fNumber))
        return 0;
    // The text has at most a few decimals: a product within rounding error of a whole
    // number is that number (12.34 · 100 is 1233.9999… in binary), anything else truncates.
    const double fSteps = fNumber * double(FloatSlider::Scale(iDecimals));
    const double fNearest = std::round(fSteps);
    // With 2 decimals, "12.34" gives 1234 through rounding, while "12.349" is 1234.9 steps and
    // truncates to 1234. The tolerance grows with the number of steps.
    const double fWhole = std::abs(fSteps - fNearest) <= 1e-6 * std::max(1.0, std::abs(fSteps)) ? fNearest : std::trunc(fSteps);
    return int(std::clamp(fWhole, double(INT_MIN), double(INT_MAX)));
}

QString FloatSpinBox::textFromValue(int iValue) const
{
    return Text(iValue, m_iDecimals);
}

int FloatSpinBox::valueFromText(const QString &sText) const
{
    return FromText(sText, m_iDecimals);
}

QValidator::State FloatSpinBox::validate(QString &sText, int &) const
{
    const QString sTrimmed = sText.trimmed();
    if (sTrimmed.isEmpty() || sTrimmed == QLatin1String("-") || sTrimmed == QLatin1String("+") ||
        sTrimmed == QLatin1String(".") || sTrimmed == QLatin1String("-."))
        return QValidator::Intermediate;
    bool bOk = false;
    const int iValue = FromText(sTrimmed, m_iDecimals, &bOk);
    if (!bOk)
        return QValidator::Invalid;
    // A number outside the range is only intermediate, so that the user can go on typing. The test
    // uses truncated steps: with 2 decimals and a maximum of 99, "0.999" is accepted as 99.
    return iValue >= minimum() && iValue <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

} // namespace GUI
