/*
 * Stacks a floating-point and an integer RGB editor and relays the signals of both as its own.
 * Colours coming in go to both editors, whichever is visible, so changing the range only flips the
 * page and converts nothing. An edit on one page is only reported outwards; the other page follows
 * when the colour comes back through newColor.
 */
#include "gui/brushes/colour/QorvtRGBInputWidget.h"

#include "gui/brushes/colour/ColourForm.h"
#include "gui/brushes/colour/QorvtRgbFloatValueInputGrp.h"
#include "gui/brushes/colour/QorvtRgbIntValueInputGrp.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStackedLayout>

QorvtRGBInputWidget::QorvtRGBInputWidget(QWidget *pParent)
    : QWidget(pParent), m_pFloat(new QorvtRgbFloatValueInputGrp), m_pInteger(new QorvtRgbIntValueInputGrp),
      m_pRange(new QComboBox)
{
    auto *pGrid = new QGridLayout(this);
    auto *pPages = new QStackedLayout;
    pPages->setContentsMargins(0, 0, 0, 0);
    // The page order must match the order of the range entries below, because the box's index is
    // used directly as the page index.
    pPages->addWidget(m_pFloat);
    pPages->addWidget(m_pInteger);
    pGrid->addLayout(pPages, 0, 0, 1, 2);
    m_pRange->addItem(QorvtTr("0 to 1.0"));
    m_pRange->addItem(QorvtTr("0 to 255"));
    m_pRange->setCurrentIndex(0);
    m_pRange->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    pGrid->addLayout(ColourForm({{QorvtTr("Range:"), m_pRange}}, 2), 1, 1);
    pGrid->setColumnStretch(0, 10);
    pGrid->setColumnStretch(1, 1);
    // activated fires only when the user chooses an entry, so the preset index 0 relies on the
    // first page added being the current one.
    connect(m_pRange, &QComboBox::activated, pPages, &QStackedLayout::setCurrentIndex);
    connect(m_pFloat, &QorvtRgbFloatValueInputGrp::colorChanged, this, &QorvtRGBInputWidget::colorChanged);
    connect(m_pFloat, &QorvtRgbFloatValueInputGrp::interactiveEdit, this, &QorvtRGBInputWidget::interactiveEdit);
    connect(m_pInteger, &QorvtRgbIntValueInputGrp::colorChanged, this, &QorvtRGBInputWidget::colorChanged);
    connect(m_pInteger, &QorvtRgbIntValueInputGrp::interactiveEdit, this, &QorvtRGBInputWidget::interactiveEdit);
}

void QorvtRGBInputWidget::newColor(const QorvtColor &cColor)
{
    m_pInteger->newColor(cColor);
    m_pFloat->newColor(cColor);
}

void QorvtRGBInputWidget::setInitialColor(const QorvtColor &cColor)
{
    m_pInteger->setInitialColor(cColor);
    m_pFloat->setInitialColor(cColor);
}
