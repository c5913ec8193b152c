#include "TextSlider.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace GUI {

TextSlider::TextSlider(QWidget *pParent)
    : QWidget(pParent)
    , m_pSlider(new QSlider(Qt::Horizontal, this))
    , m_pText(new QLabel(this))
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pSlider, 1);
    pLayout->addWidget(m_pText);
    m_pText->setNum(m_pSlider->value());
    connect(m_pSlider, &QSlider::valueChanged, this, [this](int iValue) {
        m_pText->setNum(iValue);
        emit valueChanged(float(iValue));
    });
}

TextSlider::~TextSlider() = default;

void TextSlider::SetRange(float fMinimum, float fMaximum)
{
    m_pSlider->setRange(int(std::lround(fMinimum)), int(std::lround(fMaximum)));
}

float TextSlider::Minimum() const
{
    return float(m_pSlider->minimum());
}

float TextSlider::Maximum() const
{
    return float(m_pSlider->maximum());
}

void TextSlider::SetValue(float fValue)
{
    const int iValue = int(std::lround(fValue));
    if (m_bAdjustRange && (iValue < m_pSlider->minimum() || iValue > m_pSlider->maximum()))
        m_pSlider->setRange(std::min(iValue, m_pSlider->minimum()), std::max(iValue, m_pSlider->maximum()));
    m_pSlider->setValue(iValue);
}

float TextSlider::Value() const
{
    return float(m_pSlider->value());
}

} // namespace GUI
