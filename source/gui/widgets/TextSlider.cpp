#include "TextSlider.h"

#include <QtCore/QEvent>
#include <QtCore/QSignalBlocker>
#include <QtGui/QDoubleValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace GUI {

TextSlider::TextSlider(int iDecimals, QWidget *pParent, const QString &sName)
    : QWidget(pParent)
    , m_iDecimals(std::clamp(iDecimals, 0, 6))
    , m_pField(new QLineEdit(this))
    , m_pSlider(new QSlider(Qt::Horizontal, this))
{
    if (!sName.isEmpty())
        setObjectName(sName);
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pField);
    pLayout->addWidget(m_pSlider, 1);

    auto *pValidator = new QDoubleValidator(m_pField);
    pValidator->setDecimals(m_iDecimals);
    pValidator->setNotation(QDoubleValidator::StandardNotation);
    m_pField->setValidator(pValidator);
    // Room for the widest usual number ("199.99" for two decimals) and the frame.
    QString sWidest = QStringLiteral("199");
    if (m_iDecimals > 0)
        sWidest += QLatin1Char('.') + QString(m_iDecimals, QLatin1Char('9'));
    m_pField->setMaximumWidth(m_pField->fontMetrics().horizontalAdvance(sWidest) + 8);
    m_pSlider->setMaximumWidth(100);

    SetRange(m_fMinimum, m_fMaximum);
    ShowValue();
    m_pField->installEventFilter(this);
    m_pSlider->installEventFilter(this);
    connect(m_pField, &QLineEdit::returnPressed, this, &TextSlider::textChanged);
    connect(m_pField, &QLineEdit::editingFinished, this, &TextSlider::textChanged);
    connect(m_pSlider, &QSlider::valueChanged, this, &TextSlider::OnSliderMoved);
    connect(m_pSlider, &QSlider::sliderPressed, this, &TextSlider::sliderPressed);
    connect(m_pSlider, &QSlider::sliderReleased, this, &TextSlider::sliderReleased);
}

TextSlider::~TextSlider() = default;

float TextSlider::StepsPerUnit() const
{
    return std::pow(10.0f, float(m_iDecimals));
}

void TextSlider::SetRange(float fMinimum, float fMaximum)
{
    m_fMinimum = std::min(fMinimum, fMaximum);
    m_fMaximum = std::max(fMinimum, fMaximum);
    const float fSteps = StepsPerUnit();
    const QSignalBlocker cQuiet(m_pSlider);
    m_pSlider->setRange(int(std::lround(m_fMinimum * fSteps)), int(std::lround(m_fMaximum * fSteps)));
    m_pSlider->setValue(int(std::lround(std::clamp(m_fValue, m_fMinimum, m_fMaximum) * fSteps)));
}

void TextSlider::setValue(float fValue)
{
    if (!std::isfinite(fValue))
        return;
    // The value held is the one the field shows.
    fValue = std::round(fValue * StepsPerUnit()) / StepsPerUnit();
    if (m_bAdjustRange && (fValue < m_fMinimum || fValue > m_fMaximum))
        SetRange(std::min(fValue, m_fMinimum), std::max(fValue, m_fMaximum));
    else
        fValue = std::clamp(fValue, m_fMinimum, m_fMaximum);
    const bool bChanged = fValue != m_fValue;
    m_fValue = fValue;
    ShowValue();
    if (bChanged)
        emit valueChanged(m_fValue);
}

void TextSlider::textChanged()
{
    bool bNumber = false;
    const float fTyped = QLocale().toFloat(m_pField->text(), &bNumber);
    if (!bNumber)
    {
        const float fPlain = m_pField->text().toFloat(&bNumber);
        if (!bNumber)
        {
            ShowValue();
            return;
        }
        setValue(fPlain);
        return;
    }
    setValue(fTyped);
}

void TextSlider::ShowValue()
{
    const QSignalBlocker cQuietField(m_pField);
    const QSignalBlocker cQuietSlider(m_pSlider);
    m_pField->setText(QString::number(double(m_fValue), 'f', m_iDecimals));
    m_pSlider->setValue(int(std::lround(m_fValue * StepsPerUnit())));
}

void TextSlider::OnSliderMoved(int iPosition)
{
    const float fValue = float(iPosition) / StepsPerUnit();
    if (fValue == m_fValue)
        return;
    m_fValue = fValue;
    {
        const QSignalBlocker cQuiet(m_pField);
        m_pField->setText(QString::number(double(m_fValue), 'f', m_iDecimals));
    }
    emit valueChanged(m_fValue);
}

bool TextSlider::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pEvent->type() == QEvent::MouseButtonDblClick && (pWatched == m_pField || pWatched == m_pSlider))
        emit doubleClicked();
    return QWidget::eventFilter(pWatched, pEvent);
}

} // namespace GUI
