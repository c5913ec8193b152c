/*
 * Keeps a line edit and a slider button on one strength value. Typing and sliding both go through
 * setValue, which rounds and stores the value before opacityChanged is emitted, so listeners
 * receive exactly what is shown.
 */
#include "OpacityEditor.h"

#include "PushButtonSlider.h"

#include "Kernel.h"
#include "Scene.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr int s_iButtonWidth = 15;
constexpr double s_dLowest = 0.0;
constexpr double s_dHighest = 100.0;

} // namespace

OpacityEditor::OpacityEditor(QWidget *pParent)
    : QWidget(pParent)
    , lineEdit(new QLineEdit(this))
    , sliderButton(new PushButtonSlider(this, Qt::Vertical))
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pLayout->addWidget(lineEdit, 1);
    sliderButton->setFixedWidth(s_iButtonWidth);
    sliderButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pLayout->addWidget(sliderButton, 0);
    connect(lineEdit, &QLineEdit::editingFinished, this, &OpacityEditor::editingFinished);
    connect(sliderButton, &PushButtonSlider::valueChanged, this, &OpacityEditor::valueChanged);
}

void OpacityEditor::setValue(double dValue)
{
    QString sText = QString::number(dValue, 'f', 1);
    if (sText.endsWith(QLatin1String(".0")))
        sText.chop(2);
    // Reading the text back makes the stored value equal the shown one: 37.46 becomes "37.5" and
    // 37.5, and 50.04 becomes "50" and 50. The slider is rounded from dValue itself, so 37.46
    // gives it 37.
    currentValue = sText.toDouble();
    lineEdit->setText(sText);
    sliderButton->setValue(QString::number(dValue, 'f', 0).toInt());
}

void OpacityEditor::valueChanged(int iValue)
{
    setValue(iValue);
    emit opacityChanged(currentValue);
}

void OpacityEditor::editingFinished()
{
    bool bNumber = false;
    const double dTyped = lineEdit->text().toDouble(&bNumber);
    if (!bNumber || !std::isfinite(dTyped))
    {
        // Nothing usable was typed: the value stays, and so does every layer's strength.
        setValue(currentValue);
        return;
    }
    setValue(std::clamp(dTyped, s_dLowest, s_dHighest));
    emit opacityChanged(currentValue);
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        pScene->ContentChanged();
}
