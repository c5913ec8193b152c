/*
 * Keeps a text field and a slider on one float; the slider stores the value and the range. A move
 * of the slider runs through setValue, which rewrites the field, and is then passed on as
 * valueChanged. A typed number goes from textChanged into setValue and on to the slider.
 * m_bInSetValue breaks the circle between the two directions.
 */
#include "TextSlider.h"

#include "gui/dialogs/FloatSlider.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>

namespace GUI {

// The slider is built from the clamped decimals, which relies on m_iDecimals being declared ahead
// of m_pSlider.
TextSlider::TextSlider(int iDecimals, QWidget *pParent, const QString &sName)
    : QWidget(pParent)
    , m_iDecimals(std::clamp(iDecimals, 0, 6))
    , m_pSlider(new FloatSlider(m_iDecimals, this))
    , m_pField(new QLineEdit(this))
{
    if (!sName.isEmpty())
        setObjectName(sName);
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setSpacing(4);
    pLayout->setContentsMargins(2, 2, 2, 2);
    pLayout->addWidget(m_pField);
    pLayout->addWidget(m_pSlider);

    m_pField->setValidator(new QDoubleValidator(this));
    // Room for the widest usual number ("199.99" for two decimals) and the frame.
    QString sWidest = QStringLiteral("199");
    if (m_iDecimals > 0)
        sWidest += QLatin1Char('.') + QString(m_iDecimals, QLatin1Char('9'));
    m_pField->setMaximumWidth(m_pField->fontMetrics().horizontalAdvance(sWidest) + 8);
    m_pSlider->setMaximumWidth(100);

    connect(m_pSlider, &FloatSlider::sliderPressed, this, &TextSlider::sliderPressed);
    connect(m_pSlider, &FloatSlider::sliderReleased, this, &TextSlider::sliderReleased);
    connect(m_pField, &QLineEdit::editingFinished, this, &TextSlider::textChanged);
    // The field first, so that listeners of the value read the new text.
    connect(m_pSlider, qOverload<float>(&FloatSlider::valueChanged), this, &TextSlider::setValue);
    connect(m_pSlider, qOverload<float>(&FloatSlider::valueChanged), this, &TextSlider::valueChanged);
    connect(m_pSlider, &FloatSlider::doubleClicked, this, &TextSlider::doubleClicked);
}

TextSlider::~TextSlider() = default;

void TextSlider::SetRange(float fMinimum, float fMaximum)
{
    m_pSlider->SetRange(fMinimum, fMaximum);
}

float TextSlider::Minimum() const
{
    return m_pSlider->Minimum();
}

float TextSlider::Maximum() const
{
    return m_pSlider->Maximum();
}

float TextSlider::Value() const
{
    return m_pSlider->Value();
}

void TextSlider::setValue(float fValue)
{
    // NaN and infinity are dropped before they reach the field or the range.
    if (m_bInSetValue || !std::isfinite(fValue))
        return;
    m_bInSetValue = true;
    // The value held is the one the field shows.
    const float fSteps = FloatSlider::Scale(m_iDecimals);
    // With a scale of 100, 1.236 becomes 123.6, rounds to 124 and is held as 1.24.
    fValue = std::round(fValue * fSteps) / fSteps + 0.0f; // + 0 makes -0 read "0.00"
    m_pField->setText(QString::number(double(fValue), 'f', m_iDecimals));
    // The range has to widen before the slider gets the value: with 0 to 10, a 12 first makes it 0
    // to 12.
    if (m_bAdjustRange)
    {
        if (fValue < Minimum())
            SetRange(fValue, Maximum());
        else if (fValue > Maximum())
            SetRange(Minimum(), fValue);
    }
    else if (fValue > Maximum())
    {
        m_pField->setText(QString::number(double(Maximum()), 'f', m_iDecimals));
    }
    // Listeners of valueChanged run inside this call with the flag still set, so a setValue they
    // make on this widget is ignored.
    m_pSlider->setValue(fValue);
    m_bInSetValue = false;
}

void TextSlider::textChanged()
{
    if (m_bInSetValue)
        return;
    const QString sText = m_pField->text();
    bool bNumber = false;
    // The default locale is tried first, then the C locale, in which QString::number writes the
    // field.
    float fTyped = QLocale().toFloat(sText, &bNumber);
    if (!bNumber)
        fTyped = sText.toFloat(&bNumber);
    if (!bNumber)
        return;
    emit sliderPressed();
    setValue(fTyped);
    emit sliderReleased();
}

} // namespace GUI
